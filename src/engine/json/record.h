#pragma once
// The record serializer. A record lists its fields, in order, from a member template:
//
//     struct Level {
//         std::string name; int coins = 0; std::vector<std::string> wrongAnswers;
//         template <class F> void Describe(F& f) {
//             f("name", name); f("coins", coins); f("wrongAnswers", wrongAnswers);
//         }
//         void OnAfterDeserialize();  // optional, runs after each read of a Level
//     };
//
// A .cpp that reads or writes records includes just this header; the JSON library
// itself stays inside value.cpp, so this is cheap to include anywhere.
//
// Supported field types: bool, integers (int, long long, ...), float, double,
// std::string, enums (written as their integer), std::vector and
// std::map<std::string, T> of any supported type, nested records and std::optional
// (written as null when empty).
//
// Writing: members in field order; empty strings as "" and empty arrays as [].
// Reading: missing members and members that are null keep the value they had
// (null clears an optional); unknown members are ignored; a value of the wrong
// JSON type, or an integer that does not fit its field, fails the whole read with a
// message naming the member, e.g. "levelsInfo[2].currentLevel: ...".
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <concepts>
#include <vector>

#include "engine/core/result.h"
#include "engine/json/value.h"

namespace engine::json {

namespace detail {

struct DescribeProbe {
    template <class V>
    void operator()(const char*, V&) {}
};

template <class T>
concept Record = std::is_class_v<T> && requires(T& t, DescribeProbe& p) { t.Describe(p); };

template <class T>
concept HasAfterDeserialize = requires(T& t) { t.OnAfterDeserialize(); };

// A type kept in another form than it is written: it converts to and from the
// written form (a copy-on-write list written as a plain array).
template <class T>
concept SerializedThrough = requires(const T& c, T& m, typename T::Serialized s) {
    { c.ToSerialized() } -> std::same_as<typename T::Serialized>;
    m.FromSerialized(std::move(s));
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class E, class C, class A>
struct IsStringMap<std::map<std::string, E, C, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

// The double whose shortest text is the float's shortest text, so 0.1f is written
// as 0.1 rather than 0.10000000149011612.
double FloatToDouble(float f);

// Where a read is in the document, for error messages.
class ReadContext {
public:
    struct Segment {
        std::string_view name;
        std::size_t index;
        bool isIndex;
    };
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    void Push(std::string_view name) { path_.push_back({name, 0, false}); }
    void PushIndex(std::size_t i) { path_.push_back({{}, i, true}); }
    void Pop() { path_.pop_back(); }
    void Fail(std::string_view what);  // "<path>: <what>", first failure wins

private:
    std::vector<Segment> path_;
    std::string error_;
};

std::string Describe(const Value& v);  // short text of a value for error messages

template <class V>
Value ToValue(const V& v);

struct Writer {
    Value object = Value::MakeObject();
    template <class V>
    void operator()(const char* name, V& field) {
        object.Add(name, ToValue(field));
    }
};

template <class V>
Value ToValue(const V& v) {
    using T = std::remove_cv_t<V>;
    if constexpr (std::is_same_v<T, bool>) {
        return Value::MakeBool(v);
    } else if constexpr (std::is_enum_v<T>) {
        return Value::MakeInt(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "64-bit unsigned fields are not supported");
        return Value::MakeInt(static_cast<std::int64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        return Value::MakeDouble(FloatToDouble(v));
    } else if constexpr (std::is_same_v<T, double>) {
        return Value::MakeDouble(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Value::MakeString(v);
    } else if constexpr (IsVector<T>::value) {
        Value a = Value::MakeArray();
        for (const auto& e : v) a.Push(ToValue<typename T::value_type>(e));
        return a;
    } else if constexpr (IsStringMap<T>::value) {
        Value o = Value::MakeObject();
        for (const auto& [key, e] : v) o.Add(key, ToValue(e));
        return o;
    } else if constexpr (IsOptional<T>::value) {
        return v ? ToValue(*v) : Value();
    } else if constexpr (SerializedThrough<T>) {
        return ToValue(v.ToSerialized());
    } else if constexpr (Record<T>) {
        Writer w;
        // Describe is written non-const so one list serves both directions; the
        // writer only reads the fields.
        const_cast<T&>(v).Describe(w);
        return std::move(w.object);
    } else {
        static_assert(kUnsupported<T>, "this field type cannot be serialized");
    }
}

template <class V>
void ReadValue(const Value& in, V& out, ReadContext& ctx);

struct Reader {
    const Value& object;
    ReadContext& ctx;
    template <class V>
    void operator()(const char* name, V& field) {
        if (ctx.failed()) return;
        const Value* m = object.Find(name);
        if (!m) return;
        ctx.Push(name);
        ReadValue(*m, field, ctx);
        ctx.Pop();
    }
};

template <class I>
void ReadInteger(const Value& in, I& out, ReadContext& ctx) {
    using Lim = std::numeric_limits<I>;
    auto outOfRange = [&] {
        ctx.Fail(Describe(in) + " is out of range for a " + std::to_string(sizeof(I) * 8) +
                 "-bit integer");
    };
    if (in.IsInt()) {
        std::int64_t i = in.AsInt();
        bool fits;
        if constexpr (std::is_signed_v<I>)
            fits = i >= static_cast<std::int64_t>(Lim::min()) &&
                   i <= static_cast<std::int64_t>(Lim::max());
        else
            fits = i >= 0 && static_cast<std::uint64_t>(i) <= Lim::max();
        if (!fits) return outOfRange();
        out = static_cast<I>(i);
    } else if (in.IsDouble()) {
        // Whole numbers too big for any integer arrive as doubles; say why they fail.
        double d = in.AsDouble();
        if (d > static_cast<double>(Lim::max()) || d < static_cast<double>(Lim::min()))
            return outOfRange();
        ctx.Fail("expected an integer, found " + Describe(in));
    } else {
        ctx.Fail("expected an integer, found " + Describe(in));
    }
}

template <class V>
void ReadValue(const Value& in, V& out, ReadContext& ctx) {
    using T = V;
    if constexpr (IsOptional<T>::value) {
        if (in.IsNull()) {
            out.reset();
            return;
        }
        typename T::value_type tmp{};
        ReadValue(in, tmp, ctx);
        if (!ctx.failed()) out = std::move(tmp);
        return;
    } else {
        if (in.IsNull()) return;  // same as absent
        if constexpr (std::is_same_v<T, bool>) {
            if (in.IsBool())
                out = in.AsBool();
            else
                ctx.Fail("expected true or false, found " + Describe(in));
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            ReadInteger(in, raw, ctx);
            if (!ctx.failed()) out = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            ReadInteger(in, out, ctx);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!in.IsNumber()) {
                ctx.Fail("expected a number, found " + Describe(in));
                return;
            }
            double d = in.AsDouble();
            if constexpr (std::is_same_v<T, float>) {
                if (d > std::numeric_limits<float>::max() || d < -std::numeric_limits<float>::max()) {
                    ctx.Fail(Describe(in) + " is out of range for a float");
                    return;
                }
            }
            out = static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (in.IsString())
                out = in.AsString();
            else
                ctx.Fail("expected a string, found " + Describe(in));
        } else if constexpr (IsVector<T>::value) {
            if (!in.IsArray()) {
                ctx.Fail("expected an array, found " + Describe(in));
                return;
            }
            T items;
            items.reserve(in.size());
            std::size_t i = 0;
            for (const Value& item : in.Items()) {
                typename T::value_type e{};
                ctx.PushIndex(i++);
                ReadValue(item, e, ctx);
                ctx.Pop();
                if (ctx.failed()) return;
                items.push_back(std::move(e));
            }
            out = std::move(items);
        } else if constexpr (IsStringMap<T>::value) {
            if (!in.IsObject()) {
                ctx.Fail("expected an object, found " + Describe(in));
                return;
            }
            T entries;
            for (const Member& m : in.Members()) {
                typename T::mapped_type e{};
                ctx.Push(m.key);
                ReadValue(m.value, e, ctx);
                ctx.Pop();
                if (ctx.failed()) return;
                entries.insert_or_assign(m.key, std::move(e));
            }
            out = std::move(entries);
        } else if constexpr (SerializedThrough<T>) {
            typename T::Serialized tmp{};
            ReadValue(in, tmp, ctx);
            if (!ctx.failed()) out.FromSerialized(std::move(tmp));
        } else if constexpr (Record<T>) {
            if (!in.IsObject()) {
                ctx.Fail("expected an object, found " + Describe(in));
                return;
            }
            Reader r{in, ctx};
            out.Describe(r);
            if constexpr (HasAfterDeserialize<T>) {
                if (!ctx.failed()) out.OnAfterDeserialize();
            }
        } else {
            static_assert(kUnsupported<T>, "this field type cannot be deserialized");
        }
    }
}

}  // namespace detail

// The value tree of a record (or of any supported type).
template <class T>
Value ToValue(const T& record) {
    return detail::ToValue(record);
}

// Reads into a copy of record and assigns it only if the whole read succeeds, so
// a failed read leaves record as it was.
template <class T>
Status FromValueInto(const Value& value, T& record) {
    T copy = record;
    detail::ReadContext ctx;
    detail::ReadValue(value, copy, ctx);
    if (ctx.failed()) return Status::Fail(ctx.error());
    record = std::move(copy);
    return Status::Ok();
}

template <class T>
Result<T> FromValue(const Value& value) {
    T record{};
    detail::ReadContext ctx;
    detail::ReadValue(value, record, ctx);
    if (ctx.failed()) return Result<T>::Fail(ctx.error());
    return Result<T>::Ok(std::move(record));
}

template <class T>
std::string ToJson(const T& record, bool pretty = false) {
    return Dump(ToValue(record), pretty);
}

template <class T>
Result<T> FromJson(std::string_view text) {
    Result<Value> parsed = Parse(text);
    if (!parsed) return Result<T>::Fail(parsed.error());
    if constexpr (detail::Record<T>) {
        // A document that is not an object is no record at all.
        if (!parsed->IsObject())
            return Result<T>::Fail("expected an object, found " + detail::Describe(*parsed));
    }
    return FromValue<T>(*parsed);
}

// Overwrites only the members present in text; nested records present are read
// into the existing ones, arrays and maps present are replaced.
template <class T>
Status FromJsonInto(std::string_view text, T& record) {
    Result<Value> parsed = Parse(text);
    if (!parsed) return Status::Fail(parsed.error());
    if constexpr (detail::Record<T>) {
        if (!parsed->IsObject())
            return Status::Fail("expected an object, found " + detail::Describe(*parsed));
    }
    return FromValueInto(*parsed, record);
}

}  // namespace engine::json
