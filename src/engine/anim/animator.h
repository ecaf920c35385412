#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/result.h"

namespace engine {

// A state machine for one layer. JSON:
// {"parameters": [{"name": "ClickedRight", "type": "bool"}, {"name": "hide", "type": "trigger"},
//                 {"name": "speed", "type": "float", "default": 1}],
//  "defaultState": "Idle",
//  "states": [{"name": "Idle", "clip": {clip json} | "anim/clip path", "speed": 1}],
//  "transitions": [{"from": "Idle" | "any", "to": "Right", "duration": 0.1,
//                   "exitTime": 0.9 (optional: only once the state's normalized time passed it),
//                   "conditions": [{"param": "ClickedRight", "mode": "if" | "ifNot" | "greater" | "less",
//                                   "threshold": 0}]}]}
// A state without a clip is empty (time still runs against a length of 1 s).
class AnimatorController {
public:
    enum class ParamType { Bool, Trigger, Float, Int };
    struct Parameter {
        std::string name;
        ParamType type = ParamType::Bool;
        float defaultValue = 0;
    };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        std::string param;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        float duration = 0;  // seconds of cross-fade
        std::optional<float> exitTime;
        std::vector<Condition> conditions;
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    static Result<std::shared_ptr<AnimatorController>> FromJson(const std::string& json, const std::string& file = "");
    static Result<std::shared_ptr<AnimatorController>> FromValue(const void* orderedJson, const std::string& file);
    int FindState(const std::string& stateName) const;  // -1 when missing
    const Parameter* FindParameter(const std::string& paramName) const;
};

// In a prefab a controller field holds a controller object inline or a resource path.
template <>
struct FieldType<std::shared_ptr<AnimatorController>> {
    static void Read(const FieldValue& v, std::shared_ptr<AnimatorController>& out, FieldReader& r);
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // keeps growing past 1 after a non-looping clip ended
    float length = 0;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

// Runs a controller on its object. Setting an unknown parameter logs a warning.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Jumps to a state (no cross-fade); normalizedTime < 0 keeps the current time
    // when the state is already playing, otherwise starts it from 0.
    void Play(const std::string& state, int layer = 0, float normalizedTime = -1);
    void CrossFade(const std::string& state, float duration, int layer = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // Restarts from the default state with parameters at their defaults.
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // The animation phase: every enabled animator.
    static void TickAll();
    // Advances by the frame's delta (the animation phase calls it): evaluates
    // transitions, then applies the clips.
    void Tick(float dt);

    static void Describe(Fields& f);

private:
    void EnsureParams();
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    void Apply();
    float StateLength(int state) const;
    AnimatorStateInfo Info(int state, float time) const;

    std::map<std::string, float> params_;
    bool paramsReady_ = false;
    int current_ = -1;
    float time_ = 0;  // seconds in the current state
    int next_ = -1;   // the state being faded to
    float nextTime_ = 0;
    float fade_ = 0, fadeDuration_ = 0;
};

}  // namespace engine
