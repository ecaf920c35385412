#pragma once
// Serialized fields of components: what a prefab may set and what Instantiate
// copies. A component lists them in a static Describe:
//
//     struct Badge : engine::Component {
//         int coins = 0; engine::Color tint; engine::Ref<engine::GameObject> target;
//         static void Describe(engine::Fields& f) {
//             f.Field("coins", &Badge::coins);
//             f.Field("tint", &Badge::tint);
//             f.Field("target", &Badge::target);
//         }
//     };
//     ENGINE_COMPONENT(Badge);  // in the .cpp
//
// Field types: bool, integers, float, double, std::string, enums (by registered
// name or by number, see ENGINE_ENUM), Color ("#RRGGBB", "#RRGGBBAA" or [r,g,b,a]),
// Vec2/Vec3 ([x,y] / [x,y,z]), Ref<GameObject> and Ref<AnyComponent> ("@path" from the
// prefab root; "@" alone is the root), std::shared_ptr<U> of registered resource types
// (a path) and std::vector of any of these. Other modules add types by specializing
// engine::FieldType<T> in their own headers.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class GameObject;

// A read-only view of one JSON value, so that headers stay free of the JSON library.
class FieldValue {
public:
    explicit FieldValue(const nlohmann::ordered_json& j) : j_(&j) {}
    bool IsNull() const;
    bool IsBool() const;
    bool IsNumber() const;
    bool IsInteger() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;
    bool AsBool() const;
    double AsDouble() const;
    std::int64_t AsInt() const;
    std::string AsString() const;
    std::size_t Size() const;  // array length
    FieldValue At(std::size_t i) const;
    std::string Dump() const;  // short JSON text for error messages
    const nlohmann::ordered_json& raw() const { return *j_; }

private:
    const nlohmann::ordered_json* j_;
};

// Per-instantiation state handed to the readers.
class FieldReader {
public:
    using Resolver = std::function<bool(GameObject* target, std::string& error)>;
    virtual ~FieldReader() = default;
    // Records a load error for the field being read (the value keeps its default).
    virtual void Fail(std::string message) = 0;
    // "@path" references are resolved once the whole tree exists; the resolver
    // stores the target (or explains why it cannot).
    virtual void DeferReference(std::string path, Resolver resolve) = 0;
};

// Maps originals to copies during Instantiate; pointers outside the copied tree
// map to themselves.
class CloneMap {
public:
    virtual ~CloneMap() = default;
    virtual GameObject* Map(GameObject* original) const = 0;
    virtual Component* Map(Component* original) const = 0;
};

// How one field type reads from JSON and copies. Specialize for new types:
//   template <> struct engine::FieldType<MyType> {
//       static void Read(const FieldValue& v, MyType& out, FieldReader& r);
//       static void Copy(const MyType& src, MyType& dst, const CloneMap&);  // optional
//   };
template <class T>
struct FieldType;

namespace detail {

void ReadBool(const FieldValue& v, bool& out, FieldReader& r);
void ReadInteger(const FieldValue& v, std::int64_t& out, std::int64_t min, std::int64_t max, FieldReader& r);
void ReadDouble(const FieldValue& v, double& out, FieldReader& r);
void ReadString(const FieldValue& v, std::string& out, FieldReader& r);
void ReadVec(const FieldValue& v, float* out, int n, FieldReader& r);
void ReadColor(const FieldValue& v, Color& out, FieldReader& r);
void ReadEnum(const FieldValue& v, std::type_index type, std::int64_t& out, FieldReader& r);
void RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, std::int64_t>> names);
const std::vector<std::pair<std::string, std::int64_t>>* EnumNames(std::type_index type);
// Checks that v is a "@path" (or empty / null, which clears the field).
std::optional<std::string> ReadReferencePath(const FieldValue& v, FieldReader& r);
std::shared_ptr<void> LoadResource(const FieldValue& v, std::type_index type, FieldReader& r, bool& empty);
void RegisterResourceLoader(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> loader);
std::string ShortTypeName(const std::type_info& type);
std::string ShortTypeName(const char* mangledName);

template <class T>
concept HasFieldCopy = requires(const T& a, T& b, const CloneMap& m) { FieldType<T>::Copy(a, b, m); };

template <class T>
void CopyField(const T& src, T& dst, const CloneMap& map) {
    if constexpr (HasFieldCopy<T>) {
        FieldType<T>::Copy(src, dst, map);
    } else {
        dst = src;
    }
}

template <class E>
bool RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<std::pair<std::string, std::int64_t>> table;
    for (auto& [n, v] : names) table.emplace_back(n, static_cast<std::int64_t>(v));
    RegisterEnumNames(typeid(E), std::move(table));
    return true;
}

}  // namespace detail

template <>
struct FieldType<bool> {
    static void Read(const FieldValue& v, bool& out, FieldReader& r) { detail::ReadBool(v, out, r); }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldType<T> {
    static void Read(const FieldValue& v, T& out, FieldReader& r) {
        std::int64_t x = static_cast<std::int64_t>(out);
        constexpr std::int64_t lo = static_cast<std::int64_t>(std::numeric_limits<T>::min());
        constexpr std::int64_t hi = std::numeric_limits<T>::max() > static_cast<std::uint64_t>(INT64_MAX)
                                        ? INT64_MAX
                                        : static_cast<std::int64_t>(std::numeric_limits<T>::max());
        detail::ReadInteger(v, x, lo, hi, r);
        out = static_cast<T>(x);
    }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldType<T> {
    static void Read(const FieldValue& v, T& out, FieldReader& r) {
        double x = out;
        detail::ReadDouble(v, x, r);
        out = static_cast<T>(x);
    }
};

template <>
struct FieldType<std::string> {
    static void Read(const FieldValue& v, std::string& out, FieldReader& r) { detail::ReadString(v, out, r); }
};

template <class E>
    requires std::is_enum_v<E>
struct FieldType<E> {
    static void Read(const FieldValue& v, E& out, FieldReader& r) {
        std::int64_t x = static_cast<std::int64_t>(out);
        detail::ReadEnum(v, typeid(E), x, r);
        out = static_cast<E>(x);
    }
};

template <>
struct FieldType<Vec2> {
    static void Read(const FieldValue& v, Vec2& out, FieldReader& r) { detail::ReadVec(v, &out.x, 2, r); }
};
template <>
struct FieldType<Vec3> {
    static void Read(const FieldValue& v, Vec3& out, FieldReader& r) { detail::ReadVec(v, &out.x, 3, r); }
};
template <>
struct FieldType<Color> {
    static void Read(const FieldValue& v, Color& out, FieldReader& r) { detail::ReadColor(v, out, r); }
};

// Ref<GameObject> and Ref<SomeComponent>: "@path" from the prefab root. A component
// reference takes the first component of that type on the object at the path.
template <class T>
struct FieldType<Ref<T>> {
    static void Read(const FieldValue& v, Ref<T>& out, FieldReader& r) {
        auto path = detail::ReadReferencePath(v, r);
        out.reset();
        if (!path) return;
        r.DeferReference(*path, [&out](GameObject* target, std::string& error) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = target;
                return true;
            } else {
                T* c = target->GetComponent<T>();
                if (!c) {
                    error = "has no " + detail::ShortTypeName(typeid(T));
                    return false;
                }
                out = c;
                return true;
            }
        });
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneMap& map) {
        T* s = src.get();
        if (!s) {
            dst.reset();
        } else if constexpr (std::is_same_v<T, GameObject>) {
            dst = map.Map(s);
        } else {
            dst = dynamic_cast<T*>(map.Map(static_cast<Component*>(s)));
        }
    }
};

template <class U>
struct FieldType<std::shared_ptr<U>> {
    static void Read(const FieldValue& v, std::shared_ptr<U>& out, FieldReader& r) {
        bool empty = false;
        auto p = detail::LoadResource(v, typeid(U), r, empty);
        if (p || empty) out = std::static_pointer_cast<U>(p);
    }
};

template <class E>
struct FieldType<std::vector<E>> {
    static void Read(const FieldValue& v, std::vector<E>& out, FieldReader& r) {
        if (v.IsNull()) {
            out.clear();
            return;
        }
        if (!v.IsArray()) {
            r.Fail("expected an array, found " + v.Dump());
            return;
        }
        // Sized once before reading: deferred references point into the elements.
        out.assign(v.Size(), E{});
        for (std::size_t i = 0; i < out.size(); ++i) FieldType<E>::Read(v.At(i), out[i], r);
    }
    static void Copy(const std::vector<E>& src, std::vector<E>& dst, const CloneMap& map) {
        dst.assign(src.size(), E{});
        for (std::size_t i = 0; i < src.size(); ++i) detail::CopyField(src[i], dst[i], map);
    }
};

// One serialized field of a registered component type.
struct FieldInfo {
    std::string name;
    std::function<void(Component& c, const FieldValue& v, FieldReader& r)> read;
    std::function<void(const Component& src, Component& dst, const CloneMap& map)> copy;
};

// The list a component type's Describe fills in.
class Fields {
public:
    template <class C, class M>
    void Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
        FieldInfo info;
        info.name = name;
        info.read = [member](Component& c, const FieldValue& v, FieldReader& r) {
            FieldType<M>::Read(v, static_cast<C&>(c).*member, r);
        };
        info.copy = [member](const Component& src, Component& dst, const CloneMap& map) {
            detail::CopyField(static_cast<const C&>(src).*member, static_cast<C&>(dst).*member, map);
        };
        list_.push_back(std::move(info));
    }

    // Resource types a field may hold as std::shared_ptr<U>, loaded from a path.
    template <class U>
    static void RegisterResourceType(std::function<std::shared_ptr<U>(const std::string& path)> loader) {
        detail::RegisterResourceLoader(typeid(U), [loader = std::move(loader)](const std::string& path) {
            return std::static_pointer_cast<void>(loader(path));
        });
    }

    std::vector<FieldInfo>& list() { return list_; }

private:
    std::vector<FieldInfo> list_;
};

}  // namespace engine

// Names for an enumeration used in fields: ENGINE_ENUM(Align, {{"Left", Align::Left}, ...});
// at namespace scope in a .cpp.
#define ENGINE_DETAIL_CAT2(a, b) a##b
#define ENGINE_DETAIL_CAT(a, b) ENGINE_DETAIL_CAT2(a, b)
#define ENGINE_ENUM(E, ...)                                                                                  \
    [[maybe_unused]] static const bool ENGINE_DETAIL_CAT(engine_enum_registered_, __COUNTER__) =             \
        ::engine::detail::RegisterEnum<E>(__VA_ARGS__)
