/*
 * Keeps the component types in one table that can be searched by short name or by C++ type. Add
 * fills both indexes, and the name index owns the entries while the type index points into it.
 * Entries are not removed, so pointers from Find stay valid while the table lives.
 */
#include "engine/core/component_registry.h"

#include <algorithm>
#include <map>

#include "engine/core/log.h"

namespace engine {

namespace {

struct Table {
    std::map<std::string, ComponentType, std::less<>> byName;
    std::map<std::type_index, const ComponentType*> byType;
};

// Registrations run as static initialisers in an unspecified order across files, so the table has
// to be built by whichever comes first.
Table& T() {
    static Table t;
    return t;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// "game::ui::Badge" becomes "Badge". Types that differ only in their namespace therefore collide
// in Add.
std::string ComponentRegistry::StripNamespace(std::string_view name) {
    const auto colon = name.rfind("::");
    std::string s(colon == std::string_view::npos ? name : name.substr(colon + 2));
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

bool ComponentRegistry::Add(ComponentType type) {
    auto& t = T();
    if (t.byName.count(type.name)) {
        // Static initialisers run before main, so the log is all we can do here.
        Log::Error("component type '" + type.name + "' is registered twice; the first one stays");
        return false;
    }
    // Both keys are copied out first, because the emplace below moves from type.
    const std::type_index key = type.type;
    const std::string name = type.name;
    auto [it, added] = t.byName.emplace(name, std::move(type));
    t.byType[key] = &it->second;  // std::map nodes do not move
    return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, type] : T().byName) out.push_back(&type);
    return out;
}

}  // namespace engine
