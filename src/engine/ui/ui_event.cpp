/*
 * Runs method calls that are bound by data rather than by code. Add fills a table keyed by
 * component and method name, the field reader turns a JSON object into a PersistentCall, and
 * Invoke looks the pair up and runs the action on the target's matching component. An action must
 * be added before a call to it is invoked; a call that can't be resolved logs a warning and does
 * nothing.
 */
#include "engine/ui/ui_event.h"

#include <nlohmann/json.hpp>
#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {
namespace {
std::map<std::pair<std::string, std::string>, UIActions::Action>& Table() {
    // Built on first use, so Add also works while other source files' statics are still being
    // initialised.
    static std::map<std::pair<std::string, std::string>, UIActions::Action> t;
    return t;
}
}  // namespace

bool UIActions::Add(const std::string& component, const std::string& method, Action action) {
    Table()[{component, method}] = std::move(action);
    return true;
}

const UIActions::Action* UIActions::Find(const std::string& component, const std::string& method) {
    auto it = Table().find({component, method});
    return it == Table().end() ? nullptr : &it->second;
}

void UIActions::Invoke(const PersistentCall& call) {
    GameObject* target = call.target.get();
    if (!target) {
        Log::Warning("A bound call to " + call.component + "." + call.method + " has no target");
        return;
    }
    const Action* action = Find(call.component, call.method);
    if (!action) {
        Log::Warning("No bindable method " + call.component + "." + call.method);
        return;
    }
    for (Component* c : target->components()) {
        // The first living component whose type name equals the stored one takes the call; later
        // ones of the same type are not called.
        if (c->IsAlive() && call.component == c->TypeName()) {
            (*action)(*c, call.arg);
            return;
        }
    }
    Log::Warning(target->Path() + " has no " + call.component + " for a bound call to " + call.method);
}

void FieldType<PersistentCall>::Read(const FieldValue& v, PersistentCall& out, FieldReader& r) {
    if (!v.IsObject()) {
        r.Fail("expected a call {\"target\", \"component\", \"method\"}, found " + v.Dump());
        return;
    }
    const auto& j = v.raw();
    auto str = [&](const char* k) -> std::string {
        auto it = j.find(k);
        if (it == j.end() || it->is_null()) return {};
        // A value that isn't a string is kept as its JSON text, so an arg of 5 becomes "5";
        // missing and null become empty.
        return it->is_string() ? it->get<std::string>() : it->dump();
    };
    out.component = str("component");
    out.method = str("method");
    out.arg = str("arg");
    if (out.component.empty() || out.method.empty()) r.Fail("a call needs a component and a method");
    if (auto it = j.find("target"); it != j.end()) {
        FieldType<Ref<GameObject>>::Read(FieldValue(*it), out.target, r);
    } else {
        r.Fail("a call needs a target");
    }
}

void FieldType<PersistentCall>::Copy(const PersistentCall& src, PersistentCall& dst, const CloneMap& map) {
    dst = src;
    FieldType<Ref<GameObject>>::Copy(src.target, dst.target, map);
}

}  // namespace engine
