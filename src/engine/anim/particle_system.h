#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/gfx/sprite.h"

namespace engine {

class DrawList;

// Puffs, flakes and fireworks: particles emitted in bursts and/or at a rate from
// the object's position, flying at startSpeed within a cone of `spread` degrees
// around `direction`, pulled by gravity, fading out over their lifetime.
// Positions are simulated in world units.
class ParticleSystem : public Component {
public:
    unsigned UiRoles() const override { return kUiParticles; }
    struct MainModule {
        float duration = 1;
        bool loop = false;
        float startLifetime = 1;  // the constant maximum; each particle lives [lifetimeMin, 1] × this
        float lifetimeMin = 1;
        float startSpeed = 2;     // world units per second
        float speedMin = 1;       // fraction of startSpeed for the slowest particle
        float startSize = 0.1f;   // world units
        Color startColor = Color::White();
        float gravity = 0;        // world units per second² downwards
        int maxParticles = 500;
        bool playOnAwake = true;
        bool fadeOut = true;
        bool useUnscaledTime = false;
    };
    MainModule main;
    int burstCount = 10;     // emitted at the start of each cycle
    float rateOverTime = 0;  // particles per second while playing
    float spread = 360;      // degrees
    float direction = 90;    // degrees, 90 = up
    std::shared_ptr<Sprite> sprite;  // a soft round dot when none

    void Play();
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return playing_; }
    bool IsAlive() const;  // playing or particles left
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void Emit(int count);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Simulate(float dt);
    void Draw(DrawList& out, float alpha) const;

    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 0.1f;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    static void Describe(Fields& f);
    // The animation phase: every active system.
    static void TickAll();

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
    bool started_ = false;
};

}  // namespace engine
