/*
 * Plays clips on a game object by name and makes clips loadable as assets. Play picks a clip and
 * applies its first frame; from then on TickAll advances the enabled animations, and Sample writes
 * the values until a non-looping clip reaches its end and Stop clears it. One parser serves both
 * clips written inline in a field and clips loaded from JSON files.
 */
#include "engine/anim/animation.h"

#include "engine/anim/active_set.h"
#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// Failures are reported through the reader and leave out unchanged. An inline object goes to
// FromValue as an untyped pointer, so raw() must be the JSON type that function casts to.
void FieldType<std::shared_ptr<AnimationClip>>::Read(const FieldValue& v, std::shared_ptr<AnimationClip>& out,
                                                     FieldReader& r) {
    if (v.IsNull()) {
        out.reset();
        return;
    }
    if (v.IsObject()) {
        auto clip = AnimationClip::FromValue(&v.raw(), "inline clip");
        if (!clip) {
            r.Fail(clip.error());
            return;
        }
        out = *clip;
        return;
    }
    if (!v.IsString()) {
        r.Fail("expected a clip or a clip path, found " + v.Dump());
        return;
    }
    auto clip = Resources::Load<AnimationClip>(v.AsString());
    if (!clip) {
        r.Fail("no animation clip at " + v.AsString());
        return;
    }
    out = clip;
}

namespace {
bool RegisterClipAsset() {
    Resources::RegisterType<AnimationClip>(
        {"json"},
        [](const std::vector<unsigned char>& bytes, const std::string& file) -> std::shared_ptr<AnimationClip> {
            auto clip = AnimationClip::FromJson(std::string(bytes.begin(), bytes.end()), file);
            if (!clip) {
                Log::Error(clip.error());
                return nullptr;
            }
            return *clip;
        },
        DecodeThread::AnyThread);
    return true;
}
// Exists for its initialiser, which registers the loader without an explicit call.
[[maybe_unused]] const bool kClipAsset = RegisterClipAsset();
}  // namespace

void Animation::Describe(Fields& f) {
    f.Field("clips", &Animation::clips);
    f.Field("clip", &Animation::clip);
    f.Field("playAutomatically", &Animation::playAutomatically);
}
ENGINE_COMPONENT(Animation);

AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c && c->name == name) return c.get();
    if (clip && clip->name == name) return clip.get();
    return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c) {
    if (c) clips.push_back(std::move(c));
}

bool Animation::Play() {
    if (!clip && !clips.empty()) return Play(clips.front()->name);
    // Goes by name, so a listed clip of the same name is played in place of the default one.
    return clip ? Play(clip->name) : false;
}

bool Animation::Play(const std::string& name) {
    AnimationClip* c = GetClip(name);
    if (!c) {
        Log::Warning("The animation on " + gameObject()->Path() + " has no clip \"" + name + "\"");
        return false;
    }
    // Keep the clip alive while it plays, even if the list changes.
    for (const auto& p : clips)
        if (p.get() == c) hold_ = p;
    if (clip.get() == c) hold_ = clip;
    playing_ = c;
    time_ = 0;
    c->Sample(gameObject(), 0);
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    hold_.reset();
}

bool Animation::IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }

void Animation::Start() {
    if (playAutomatically) Play();
}

void Animation::OnEnable() { detail::ActiveSet<Animation>::Add(this); }
// Leaving the set only pauses: playing_ and time_ are kept, and playback resumes once enabled
// again.
void Animation::OnDisable() { detail::ActiveSet<Animation>::Remove(this); }

void Animation::Tick(float dt) {
    if (!playing_) return;
    time_ += dt;
    const AnimationClip* c = playing_;
    if (!c->loop && time_ >= c->length) {
        // Sample comes before Stop, which drops hold_ and may free the clip c points to.
        c->Sample(gameObject(), c->length);
        Stop();
        return;
    }
    c->Sample(gameObject(), time_);
}

void Animation::TickAll() {
    const float dt = Time::deltaTime();
    // An earlier tick may have destroyed or disabled a later entry, for instance through an
    // "active" curve, hence the second check.
    for (auto& a : detail::ActiveSet<Animation>::Snapshot())
        if (Animation* p = a.get(); p && p->isActiveAndEnabled()) p->Tick(dt);
}

}  // namespace engine
