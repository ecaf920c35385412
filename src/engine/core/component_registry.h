#pragma once
// One table of component types: prefab loading, Instantiate and the tree dump all
// read it. Register in the component's .cpp:
//     ENGINE_COMPONENT(Badge);
// The type is found by its class name without namespaces ("Badge"); it must be
// default-constructible, and its static Describe(engine::Fields&), if any, lists the
// serialized fields.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

class Component;

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component*()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

template <class T>
concept DescribesFields = requires(Fields& f) { T::Describe(f); };

class ComponentRegistry {
public:
    template <class T>
    static bool Register(std::string_view qualifiedName) {
        ComponentType t;
        t.name = StripNamespace(qualifiedName);
        t.type = typeid(T);
        t.create = [] { return static_cast<Component*>(new T()); };
        if constexpr (DescribesFields<T>) {
            Fields f;
            T::Describe(f);
            t.fields = std::move(f.list());
        }
        return Add(std::move(t));
    }

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();  // sorted by name

    static std::string StripNamespace(std::string_view name);

private:
    static bool Add(ComponentType type);
};

}  // namespace engine

#define ENGINE_COMPONENT(T)                                                                                 \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(engine_component_registered_, __COUNTER__) =        \
        ::engine::ComponentRegistry::Register<T>(#T)
