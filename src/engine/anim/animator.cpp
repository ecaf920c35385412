/*
 * Turns controller JSON into a graph of states and transitions linked by index, then runs that
 * graph on a game object. Loading goes through FromValue, whether the JSON is a resource file or
 * sits inline in a prefab field. At run time the setters write floats into params_, and TickAll
 * calls Tick, which advances the clocks, looks for a transition whose conditions those floats
 * meet, and samples the clips last. current_ and next_ carry the state between frames: next_ is -1
 * unless a cross-fade is running, and current_ is -1 until a state is first entered.
 */
#include "engine/anim/animator.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/active_set.h"
#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;
using Controller = AnimatorController;

Result<std::shared_ptr<Controller>> Fail(const std::string& file, const std::string& what) {
    return Result<std::shared_ptr<Controller>>::Fail((file.empty() ? std::string("animator") : file) + ": " + what);
}

// Names are case-sensitive. An unknown name gives nullopt, which FromValue reports as a load
// error.
std::optional<Controller::ConditionMode> ModeFromName(const std::string& n) {
    if (n == "if") return Controller::ConditionMode::If;
    if (n == "ifNot") return Controller::ConditionMode::IfNot;
    if (n == "greater") return Controller::ConditionMode::Greater;
    if (n == "less") return Controller::ConditionMode::Less;
    if (n == "equals") return Controller::ConditionMode::Equals;
    if (n == "notEqual") return Controller::ConditionMode::NotEqual;
    return std::nullopt;
}

// Teaches Resources to decode a .json file into a controller. A parse failure is logged here with
// its reason, since the null result can't carry one. The decoder is registered for any thread, so
// it must not rely on running on the main thread.
bool RegisterControllerAsset() {
    Resources::RegisterType<Controller>(
        {"json"},
        [](const std::vector<unsigned char>& bytes, const std::string& file) -> std::shared_ptr<Controller> {
            auto c = Controller::FromJson(std::string(bytes.begin(), bytes.end()), file);
            if (!c) {
                Log::Error(c.error());
                return nullptr;
            }
            return *c;
        },
        DecodeThread::AnyThread);
    return true;
}
// Initializing this constant is what performs the registration, at static initialization and
// without an explicit call.
[[maybe_unused]] const bool kControllerAsset = RegisterControllerAsset();
}  // namespace

Result<std::shared_ptr<Controller>> Controller::FromJson(const std::string& json, const std::string& file) {
    // With the last argument false the parser doesn't throw on bad syntax; it returns a discarded
    // value, which is tested next.
    Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded()) return Fail(file, "not JSON");
    return FromValue(&j, file);
}

// The pointer must refer to an nlohmann::ordered_json, because the cast can't check it. The order
// of the passes matters: parameters and states are read before the transitions that look them up
// by name. The controller is handed out only after the whole object passed, so a caller doesn't
// get a half-built graph.
Result<std::shared_ptr<Controller>> Controller::FromValue(const void* value, const std::string& file) {
    const Json& j = *static_cast<const Json*>(value);
    if (!j.is_object()) return Fail(file, "an animator controller is an object");
    auto c = std::make_shared<Controller>();
    c->name = j.value("name", file);
    if (auto it = j.find("parameters"); it != j.end()) {
        if (!it->is_array()) return Fail(file, "\"parameters\" is a list");
        for (const Json& p : *it) {
            if (!p.is_object() || !p.contains("name")) return Fail(file, "a parameter needs a name");
            Parameter param;
            param.name = p["name"].get<std::string>();
            const std::string type = p.value("type", std::string("bool"));
            if (type == "bool") param.type = ParamType::Bool;
            else if (type == "trigger") param.type = ParamType::Trigger;
            else if (type == "float") param.type = ParamType::Float;
            else if (type == "int") param.type = ParamType::Int;
            else return Fail(file, "parameter " + param.name + " has unknown type \"" + type + "\"");
            // Parameters of all four types are kept as floats, so a boolean default becomes 1 or
            // 0.
            if (auto d = p.find("default"); d != p.end())
                param.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1.f : 0.f) : d->get<float>();
            if (c->FindParameter(param.name)) return Fail(file, "parameter " + param.name + " is listed twice");
            c->parameters.push_back(param);
        }
    }
    // At least one state is required, which is what makes the initial defaultState of 0 a valid
    // index.
    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty()) return Fail(file, "an animator needs states");
    for (const Json& s : *states) {
        if (!s.is_object() || !s.contains("name")) return Fail(file, "a state needs a name");
        State st;
        st.name = s["name"].get<std::string>();
        // Lookups return the first match, so a second state of the same name could not be reached
        // by name.
        if (c->FindState(st.name) >= 0) return Fail(file, "state " + st.name + " is listed twice");
        st.speed = s.value("speed", 1.f);
        if (auto cl = s.find("clip"); cl != s.end() && !cl->is_null()) {
            if (cl->is_object()) {
                auto clip = AnimationClip::FromValue(&*cl, file + " state " + st.name);
                if (!clip) return Result<std::shared_ptr<Controller>>::Fail(clip.error());
                st.clip = *clip;
                // An inline clip without a name takes the state's name. A clip loaded by path
                // keeps the name it came with.
                if (st.clip->name.empty()) st.clip->name = st.name;
            } else if (cl->is_string()) {
                st.clip = Resources::Load<AnimationClip>(cl->get<std::string>());
                if (!st.clip) return Fail(file, "state " + st.name + ": no clip at " + cl->get<std::string>());
            } else {
                return Fail(file, "state " + st.name + ": a clip is an object or a path");
            }
        }
        c->states.push_back(std::move(st));
    }
    // Without this key the first listed state is the default.
    if (auto d = j.find("defaultState"); d != j.end()) {
        c->defaultState = c->FindState(d->get<std::string>());
        if (c->defaultState < 0) return Fail(file, "no default state " + d->get<std::string>());
    }
    if (auto it = j.find("transitions"); it != j.end()) {
        if (!it->is_array()) return Fail(file, "\"transitions\" is a list");
        for (const Json& t : *it) {
            if (!t.is_object()) return Fail(file, "a transition is an object");
            Transition tr;
            // A missing "from" means any state. That word is reserved here, so a state that is
            // itself called "any" can't be named as a source.
            const std::string from = t.value("from", std::string("any"));
            const std::string to = t.value("to", std::string());
            tr.from = from == "any" ? -1 : c->FindState(from);
            tr.to = c->FindState(to);
            // -1 stands both for any state and for a failed lookup, so the name has to be tested
            // as well to tell the two apart.
            if (from != "any" && tr.from < 0) return Fail(file, "a transition comes from unknown state " + from);
            if (tr.to < 0) return Fail(file, "a transition goes to unknown state \"" + to + "\"");
            // A negative duration becomes 0, which Tick treats as an immediate cut.
            tr.duration = std::max(0.f, t.value("duration", 0.f));
            if (auto e = t.find("exitTime"); e != t.end() && e->is_number()) tr.exitTime = e->get<float>();
            tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
            if (auto cs = t.find("conditions"); cs != t.end()) {
                if (!cs->is_array()) return Fail(file, "\"conditions\" is a list");
                for (const Json& cj : *cs) {
                    Condition cond;
                    cond.param = cj.value("param", std::string());
                    const Parameter* p = c->FindParameter(cond.param);
                    if (!p) return Fail(file, "a condition uses unknown parameter \"" + cond.param + "\"");
                    // The default mode follows the parameter type. A condition that gives just a
                    // name means "is set" for a bool or trigger and, with the default threshold,
                    // "is above 0" for a float or int.
                    const bool flag = p->type == ParamType::Bool || p->type == ParamType::Trigger;
                    const std::string mode = cj.value("mode", std::string(flag ? "if" : "greater"));
                    auto m = ModeFromName(mode);
                    if (!m) return Fail(file, "unknown condition mode \"" + mode + "\"");
                    cond.mode = *m;
                    cond.threshold = cj.value("threshold", 0.f);
                    tr.conditions.push_back(cond);
                }
            }
            // With neither, the transition would pass its tests the first time Tick reached it, so
            // it is rejected at load.
            if (tr.conditions.empty() && !tr.exitTime)
                return Fail(file, "a transition to " + to + " needs conditions or an exit time");
            c->transitions.push_back(std::move(tr));
        }
    }
    return Result<std::shared_ptr<Controller>>::Ok(c);
}

int Controller::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the parameters vector and is valid until that vector changes. Null means
// there is no such parameter.
const Controller::Parameter* Controller::FindParameter(const std::string& n) const {
    for (const auto& p : parameters)
        if (p.name == n) return &p;
    return nullptr;
}

// Null clears the field, an object is parsed in place and a string is loaded as a resource path.
// On failure the error goes to the reader and out keeps its previous value.
void FieldType<std::shared_ptr<Controller>>::Read(const FieldValue& v, std::shared_ptr<Controller>& out,
                                                  FieldReader& r) {
    if (v.IsNull()) {
        out.reset();
        return;
    }
    if (v.IsObject()) {
        auto c = Controller::FromValue(&v.raw(), "inline animator");
        if (!c) {
            r.Fail(c.error());
            return;
        }
        out = *c;
        return;
    }
    if (!v.IsString()) {
        r.Fail("expected an animator controller or its path, found " + v.Dump());
        return;
    }
    auto c = Resources::Load<Controller>(v.AsString());
    if (!c) {
        r.Fail("no animator controller at " + v.AsString());
        return;
    }
    out = c;
}

void Animator::Describe(Fields& f) {
    f.Field("controller", &Animator::controller);
    f.Field("speed", &Animator::speed);
}
ENGINE_COMPONENT(Animator);

// Fills params_ once a controller is present. Without one the ready flag stays false, so a
// controller assigned later is still picked up; after that, Rebind is what makes it run again.
// Names already in the map keep their values, and triggers start unset whatever default the JSON
// gives.
void Animator::EnsureParams() {
    if (paramsReady_ || !controller) return;
    paramsReady_ = true;
    for (const auto& p : controller->parameters)
        if (!params_.count(p.name)) params_[p.name] = p.type == Controller::ParamType::Trigger ? 0.f : p.defaultValue;
}

namespace {
// The set is shared by the animators, so two objects with the same path get one warning between
// them.
void WarnMissing(const Animator& a, const std::string& name) {
    // Once per object and name: a missing flag set every frame would flood the log.
    static std::set<std::pair<std::string, std::string>> warned;
    const std::string path = a.gameObject()->Path();
    if (warned.insert({path, name}).second)
        Log::Warning("Animator on " + path + " has no parameter \"" + name + "\"");
}
}  // namespace

bool Animator::HasParameter(const std::string& name) const {
    return controller && controller->FindParameter(name) != nullptr;
}

// The bool, trigger and integer setters all end up here, so this is the one place that checks the
// name. With no controller assigned no name is known, and the call warns and stores nothing.
void Animator::SetFloat(const std::string& name, float value) {
    EnsureParams();
    if (!HasParameter(name)) {
        WarnMissing(*this, name);
        return;
    }
    params_[name] = value;
}

// Being const, this can't fill params_, so a name not stored yet falls back to the default in the
// controller. An unknown name reads as 0 without a warning.
float Animator::GetFloat(const std::string& name) const {
    auto it = params_.find(name);
    if (it != params_.end()) return it->second;
    if (controller)
        if (const auto* p = controller->FindParameter(name)) return p->defaultValue;
    return 0;
}

void Animator::SetBool(const std::string& name, bool value) { SetFloat(name, value ? 1.f : 0.f); }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0; }
void Animator::SetTrigger(const std::string& name) { SetFloat(name, 1); }
void Animator::ResetTrigger(const std::string& name) { SetFloat(name, 0); }
void Animator::SetInteger(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
// Rounds to the nearest integer instead of truncating, so a stored 2.9999 reads as 3.
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }

// The result is above zero for a bad index, an empty state and a zero-length clip alike, because
// Info and Tick divide by it.
float Animator::StateLength(int state) const {
    if (!controller || state < 0 || state >= static_cast<int>(controller->states.size())) return 1;
    const auto& clip = controller->states[state].clip;
    return clip && clip->length > 0 ? clip->length : 1.f;
}

// normalizedTime isn't wrapped: 0.75 s into a 0.3 s clip gives 2.5, meaning two full passes and a
// half. An index out of range returns the default info, with an empty name and length 0.
AnimatorStateInfo Animator::Info(int state, float time) const {
    AnimatorStateInfo info;
    if (!controller || state < 0 || state >= static_cast<int>(controller->states.size())) return info;
    const auto& st = controller->states[state];
    info.name = st.name;
    info.length = StateLength(state);
    info.loop = st.clip && st.clip->loop;
    info.normalizedTime = time / info.length;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    // Before the first Tick current_ is still -1, so the default state, the one about to start, is
    // reported.
    return Info(current_ < 0 && controller ? controller->defaultState : current_, time_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0 || next_ < 0) return {};
    return Info(next_, nextTime_);
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && next_ >= 0; }

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!controller) return;
    if (layer != 0) {
        Log::Warning("Animator on " + gameObject()->Path() + ": only layer 0 exists");
        return;
    }
    const int idx = controller->FindState(state);
    if (idx < 0) {
        Log::Warning("Animator on " + gameObject()->Path() + " has no state \"" + state + "\"");
        return;
    }
    if (normalizedTime < 0) {
        if (idx != current_) time_ = 0;
    } else {
        // Converts a fraction to seconds: 0.5 on a 0.3 s clip gives 0.15 s.
        time_ = normalizedTime * StateLength(idx);
    }
    current_ = idx;
    // Drops a running fade, which would otherwise go on and replace the state just chosen.
    next_ = -1;
    // Samples at once, so the new pose shows without waiting for the next Tick.
    Apply();
}

void Animator::CrossFade(const std::string& state, float duration, int layer) {
    if (!controller || layer != 0) return;
    const int idx = controller->FindState(state);
    if (idx < 0) return;
    // A fade needs a state to fade from; before the first Tick that is the default one.
    if (current_ < 0) current_ = controller->defaultState;
    if (duration <= 0) {
        current_ = idx;
        time_ = 0;
        next_ = -1;
        return;
    }
    // Starting a fade during another replaces its target. The source stays current_, and the
    // progress of the earlier target is dropped.
    next_ = idx;
    nextTime_ = 0;
    fade_ = 0;
    fadeDuration_ = duration;
}

// The ready flag must be cleared before EnsureParams, which would otherwise return early and leave
// the map empty. Nothing is sampled here; the object changes at the next Tick.
void Animator::Rebind() {
    params_.clear();
    paramsReady_ = false;
    EnsureParams();
    current_ = controller ? controller->defaultState : -1;
    time_ = 0;
    next_ = -1;
}

void Animator::Awake() { EnsureParams(); }
void Animator::OnEnable() { detail::ActiveSet<Animator>::Add(this); }
void Animator::OnDisable() { detail::ActiveSet<Animator>::Remove(this); }

// The conditions are joined by "and". An empty list holds, which is how a transition with just an
// exit time gets through.
bool Animator::ConditionsHold(const Controller::Transition& t) const {
    for (const auto& c : t.conditions) {
        const float v = GetFloat(c.param);
        bool ok = false;
        switch (c.mode) {
            case Controller::ConditionMode::If: ok = v != 0; break;
            case Controller::ConditionMode::IfNot: ok = v == 0; break;
            case Controller::ConditionMode::Greater: ok = v > c.threshold; break;
            case Controller::ConditionMode::Less: ok = v < c.threshold; break;
            case Controller::ConditionMode::Equals: ok = v == c.threshold; break;
            case Controller::ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only for the transition being taken, so a trigger stays set until some transition uses
// it, and one SetTrigger doesn't fire again on later frames. Other parameter types keep their
// values.
void Animator::ConsumeTriggers(const Controller::Transition& t) {
    for (const auto& c : t.conditions)
        if (const auto* p = controller->FindParameter(c.param); p && p->type == Controller::ParamType::Trigger)
            params_[c.param] = 0;
}

// The order matters: the current clip is written at full weight first, then the next one is
// blended over it. At 0.025 s into a 0.1 s fade the next clip has weight 0.25.
void Animator::Apply() {
    if (!controller || current_ < 0) return;
    if (const auto& clip = controller->states[current_].clip) clip->Sample(gameObject(), time_);
    if (next_ >= 0) {
        if (const auto& clip = controller->states[next_].clip)
            clip->Sample(gameObject(), nextTime_, fadeDuration_ > 0 ? fade_ / fadeDuration_ : 1.f);
    }
}

void Animator::Tick(float dt) {
    if (!controller || controller->states.empty()) return;
    EnsureParams();
    if (current_ < 0) {
        // The first Tick enters the default state at time 0 without adding dt, so the start of the
        // clip is shown.
        current_ = controller->defaultState;
        time_ = 0;
    } else {
        time_ += dt * speed * controller->states[current_].speed;
    }
    if (next_ >= 0) {
        nextTime_ += dt * speed * controller->states[next_].speed;
        // The fade runs on plain dt, so its length in seconds doesn't depend on the animator's or
        // the states' speed.
        fade_ += dt;
        if (fade_ >= fadeDuration_) {
            current_ = next_;
            // The target has been playing during the fade, so its clock is carried over; resetting
            // it would make the clip jump back.
            time_ = nextTime_;
            next_ = -1;
        }
    }
    // Transitions aren't tested while a fade runs, but they are in the same Tick in which one
    // ends.
    if (next_ < 0) {
        // The first transition whose conditions hold wins; one per frame.
        const float norm = time_ / StateLength(current_);
        for (const auto& t : controller->transitions) {
            // A source of -1 passes this test from whatever state is current.
            if (t.from >= 0 && t.from != current_) continue;
            // Without this, an "any" transition on a bool that stays true would restart its own
            // target on each frame.
            if (t.from < 0 && t.to == current_ && !t.canTransitionToSelf) continue;
            // The time isn't wrapped, so an exit time of 0.9 on a looping clip holds from 90% of
            // the first pass onwards, not just near the end of each loop.
            if (t.exitTime && norm < *t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            ConsumeTriggers(t);
            if (t.duration > 0) {
                next_ = t.to;
                nextTime_ = 0;
                fade_ = 0;
                fadeDuration_ = t.duration;
            } else {
                current_ = t.to;
                time_ = 0;
            }
            break;
        }
    }
    // Sampling comes after the transitions, so a cut shows its new state in the same frame.
    Apply();
}

void Animator::TickAll() {
    const float dt = Time::deltaTime();
    // Iterates over a snapshot and tests each entry again, because a Tick can switch objects off
    // through a clip's active curve and so change the live set.
    for (auto& a : detail::ActiveSet<Animator>::Snapshot())
        if (Animator* p = a.get(); p && p->isActiveAndEnabled()) p->Tick(dt);
}

}  // namespace engine
