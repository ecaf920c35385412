#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace engine {

// Clip playback by name: Play("FadeIn") starts the clip from its beginning; the
// clip plays once (or loops) and then stops with its last frame applied.
class Animation : public Component {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = false;

    bool Play();  // the default clip
    bool Play(const std::string& name);  // false when there is no such clip
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const;
    void AddClip(std::shared_ptr<AnimationClip> c);
    AnimationClip* GetClip(const std::string& name) const;
    float time() const { return time_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The animation phase: every enabled animation.
    static void TickAll();
    // Advances by the frame's delta (the animation phase calls it).
    void Tick(float dt);

    static void Describe(Fields& f);

private:
    const AnimationClip* playing_ = nullptr;
    std::shared_ptr<AnimationClip> hold_;
    float time_ = 0;
};

}  // namespace engine
