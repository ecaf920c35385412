/*
 * Emits simple 2D particles, moves them and draws each as a coloured square. Play starts the clock
 * and fires a burst; TickAll then calls Simulate on the enabled systems, which emits at the steady
 * rate, moves the particles and removes those past their lifetime. Draw only reads the result. The
 * particles_ vector is the shared state, and Emit is the one place that adds to it, so the
 * maxParticles limit is kept there.
 */
#include "engine/anim/particle_system.h"

#include <nlohmann/json.hpp>
#include <cmath>

#include "engine/anim/active_set.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/draw_list.h"

namespace engine {

namespace {
// The fallback image for systems without a sprite texture: a white dot, so that the particle
// colour tints it directly. It is built on first use and shared from then on.
std::shared_ptr<Texture> SoftDot() {
    static std::shared_ptr<Texture> dot = [] {
        constexpr int n = 32;
        auto t = std::make_shared<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Opacity falls from the centre to zero at the rim. At distance 0.75 the remainder
                // is 0.25, its root 0.5, and the alpha 128. Corner pixels lie further out than 1,
                // and the clamp keeps the root from getting a negative number.
                const float a = Clamp01(1 - d);
                t->SetPixel32(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(255 * std::sqrt(a)))});
            }
        t->SetName("particle");
        return t;
    }();
    return dot;
}
}  // namespace

template <>
struct FieldType<ParticleSystem::MainModule> {
    // {"duration": 1, "loop": false, "startLifetime": 1, "startSpeed": 2, "startSize": 0.1,
    //  "startColor": "#FFFFFF", "gravity": 0, ...}: every key optional.
    static void Read(const FieldValue& v, ParticleSystem::MainModule& m, FieldReader& r) {
        if (!v.IsObject()) {
            r.Fail("expected the main module as an object, found " + v.Dump());
            return;
        }
        const auto& j = v.raw();
        // An absent key leaves the field untouched, so the module's existing value serves as the
        // default.
        auto num = [&](const char* k, float& x) {
            if (auto it = j.find(k); it != j.end()) FieldType<float>::Read(FieldValue(*it), x, r);
        };
        auto flag = [&](const char* k, bool& x) {
            if (auto it = j.find(k); it != j.end()) FieldType<bool>::Read(FieldValue(*it), x, r);
        };
        num("duration", m.duration);
        flag("loop", m.loop);
        num("startLifetime", m.startLifetime);
        num("lifetimeMin", m.lifetimeMin);
        num("startSpeed", m.startSpeed);
        num("speedMin", m.speedMin);
        num("startSize", m.startSize);
        num("gravity", m.gravity);
        flag("playOnAwake", m.playOnAwake);
        flag("fadeOut", m.fadeOut);
        flag("useUnscaledTime", m.useUnscaledTime);
        if (auto it = j.find("startColor"); it != j.end()) FieldType<Color>::Read(FieldValue(*it), m.startColor, r);
        if (auto it = j.find("maxParticles"); it != j.end()) FieldType<int>::Read(FieldValue(*it), m.maxParticles, r);
    }
};

void ParticleSystem::Describe(Fields& f) {
    f.Field("burstCount", &ParticleSystem::burstCount);
    f.Field("rateOverTime", &ParticleSystem::rateOverTime);
    f.Field("spread", &ParticleSystem::spread);
    f.Field("direction", &ParticleSystem::direction);
    f.Field("sprite", &ParticleSystem::sprite);
    f.Field("main", &ParticleSystem::main);
}
ENGINE_COMPONENT(ParticleSystem);

void ParticleSystem::OnEnable() { detail::ActiveSet<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { detail::ActiveSet<ParticleSystem>::Remove(this); }

// Play sets started_ too, so a system that was played by hand before Start doesn't fire its burst
// a second time.
void ParticleSystem::Start() {
    if (main.playOnAwake && !started_) Play();
    started_ = true;
}

// Restarts the clock and the fractional carry. Particles still alive stay and count towards the
// limit for the new burst.
void ParticleSystem::Play() {
    started_ = true;
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

// Without clear, emission ends but live particles finish their flight, and IsAlive stays true
// until the last one is gone.
void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::IsAlive() const { return playing_ || !particles_.empty(); }

// Particles start at the object's position at this moment and don't follow it afterwards. Once
// maxParticles is reached, the rest of the request is dropped, not queued.
void ParticleSystem::Emit(int count) {
    const Vec3 origin = transform().position();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) {
        // Degrees are turned to radians, with 0 pointing along +x. A direction of 90 with a spread
        // of 30 gives angles from 75 to 105.
        const float angle = (direction + Random::Range(-spread / 2, spread / 2)) * 3.14159265f / 180.f;
        // speedMin is a fraction of startSpeed, not a speed: 0.5 with a startSpeed of 2 gives
        // speeds from 1 to 2. lifetimeMin works the same way.
        const float speed = main.startSpeed * Random::Range(Clamp01(main.speedMin), 1.f);
        Particle p;
        p.position = origin.xy();
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.lifetime = main.startLifetime * Random::Range(Clamp01(main.lifetimeMin), 1.f);
        p.size = main.startSize;
        p.color = main.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (playing_) {
        time_ += dt;
        if (rateOverTime > 0) {
            // The carry keeps fractions of a particle between frames, so the rate holds at any
            // frame time. At 6 per second and steps of 0.25 s, the first step adds 1.5, emits 1
            // and keeps 0.5; the second reaches 2 and emits 2.
            emitCarry_ += rateOverTime * dt;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= n;
            Emit(n);
        }
        if (time_ >= main.duration) {
            if (main.loop) {
                // Subtracting the duration, not zeroing the clock, keeps the overshoot, so loops
                // don't drift.
                time_ -= main.duration;
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    // Velocity changes before position, so gravity already acts within this step. Particles
    // emitted just above are moved and aged by the same dt.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= main.gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes last, so a particle that expired in this step isn't drawn.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Draw(DrawList& out, float alpha) const {
    if (particles_.empty()) return;
    std::shared_ptr<Texture> tex = sprite && sprite->texture() ? sprite->texture() : SoftDot();
    // A sprite may cover part of its texture, so its pixel rectangle is scaled to the 0 to 1
    // range: x 64 and width 32 in a texture 256 wide give 0.25 and 0.125. The fallback dot uses
    // the full range.
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture()) {
        const Rect r = sprite->rect();
        const float w = static_cast<float>(sprite->texture()->width()), h = static_cast<float>(sprite->texture()->height());
        uv = {r.x / w, r.y / h, r.width / w, r.height / h};
    }
    for (const Particle& p : particles_) {
        Color c = p.color;
        // Three factors multiply: the particle's own alpha, the caller's, and the remaining share
        // of its life when fadeOut is set. At a quarter of its lifetime that share is 0.75.
        c.a *= alpha * (main.fadeOut ? Clamp01(1 - p.age / p.lifetime) : 1.f);
        const float h = p.size / 2;
        // The corners go round the square in order, starting at the lowest x and y.
        const Vec3 q[4] = {{p.position.x - h, p.position.y - h, 0},
                           {p.position.x - h, p.position.y + h, 0},
                           {p.position.x + h, p.position.y + h, 0},
                           {p.position.x + h, p.position.y - h, 0}};
        out.Quad(tex, q, uv, c);
    }
}

void ParticleSystem::TickAll() {
    for (auto& r : detail::ActiveSet<ParticleSystem>::Snapshot()) {
        ParticleSystem* p = r.get();
        if (!p || !p->isActiveAndEnabled()) continue;
        // Each system picks its own clock, so one on unscaled time ignores the time scale.
        p->Simulate(p->main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

}  // namespace engine
