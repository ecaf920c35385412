/*
 * Turns JSON values into component field values and keeps two tables keyed by C++ type: enum names
 * and resource loaders. The readers that take an output check the value's shape first and write
 * only on success; otherwise they call FieldReader::Fail and the field keeps its value. References
 * and resources are returned instead, for the header's templates to store. FieldValue points at
 * JSON it does not own, so the parsed document must outlive it. Names and loaders have to be
 * registered before a read that needs them.
 */
#include "engine/core/fields.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

bool FieldValue::IsNull() const { return j_->is_null(); }
bool FieldValue::IsBool() const { return j_->is_boolean(); }
bool FieldValue::IsNumber() const { return j_->is_number(); }
// A float counts as an integer when it has no fraction, so 3.0 passes and 3.5 does not. The limit
// stays below 2^53, up to which a double holds whole numbers exactly, and keeps the cast in AsInt
// in range.
bool FieldValue::IsInteger() const {
    if (j_->is_number_integer()) return true;
    if (!j_->is_number_float()) return false;
    const double d = j_->get<double>();
    return std::floor(d) == d && std::fabs(d) < 9.0e15;
}
bool FieldValue::IsString() const { return j_->is_string(); }
bool FieldValue::IsArray() const { return j_->is_array(); }
bool FieldValue::IsObject() const { return j_->is_object(); }
bool FieldValue::AsBool() const { return j_->is_boolean() && j_->get<bool>(); }
double FieldValue::AsDouble() const { return j_->is_number() ? j_->get<double>() : 0.0; }
std::int64_t FieldValue::AsInt() const {
    // Unsigned comes first because is_number_integer() is true for unsigned values too. Anything
    // above INT64_MAX is clamped instead of turning negative.
    if (j_->is_number_unsigned()) {
        const auto u = j_->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
    }
    if (j_->is_number_integer()) return j_->get<std::int64_t>();
    return j_->is_number() ? static_cast<std::int64_t>(j_->get<double>()) : 0;
}
std::string FieldValue::AsString() const { return j_->is_string() ? j_->get<std::string>() : std::string(); }
std::size_t FieldValue::Size() const { return j_->is_array() || j_->is_object() ? j_->size() : 0; }
// The value must be an array and i below Size(); nothing is checked here. The result is a view
// into the same document, not a copy.
FieldValue FieldValue::At(std::size_t i) const { return FieldValue((*j_)[i]); }
std::string FieldValue::Dump() const {
    std::string s = j_->dump();
    // 57 characters plus the three dots keep a shortened text at 60.
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

namespace detail {

namespace {

// A function-local static is built on first use, so ENGINE_ENUM initialisers in other source files
// can register whatever order they run in.
std::map<std::type_index, std::vector<std::pair<std::string, std::int64_t>>>& EnumTables() {
    static std::map<std::type_index, std::vector<std::pair<std::string, std::int64_t>>> tables;
    return tables;
}

std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Loaders() {
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
    return loaders;
}

}  // namespace

void ReadBool(const FieldValue& v, bool& out, FieldReader& r) {
    if (v.IsBool()) {
        out = v.AsBool();
    } else if (v.IsInteger() && (v.AsInt() == 0 || v.AsInt() == 1)) {
        out = v.AsInt() == 1;  // prefabs written by hand use 0/1 as often as false/true
    } else {
        r.Fail("expected true or false, found " + v.Dump());
    }
}

// The bounds come from the field's own type and are tested before the header narrows the result:
// 300 for an 8-bit unsigned field fails with the range 0..255 instead of wrapping to 44.
void ReadInteger(const FieldValue& v, std::int64_t& out, std::int64_t min, std::int64_t max, FieldReader& r) {
    if (!v.IsInteger()) {
        r.Fail("expected an integer, found " + v.Dump());
        return;
    }
    const std::int64_t x = v.AsInt();
    if (x < min || x > max) {
        r.Fail(v.Dump() + " is out of range (" + std::to_string(min) + ".." + std::to_string(max) + ")");
        return;
    }
    out = x;
}

void ReadDouble(const FieldValue& v, double& out, FieldReader& r) {
    if (!v.IsNumber()) {
        r.Fail("expected a number, found " + v.Dump());
        return;
    }
    out = v.AsDouble();
}

void ReadString(const FieldValue& v, std::string& out, FieldReader& r) {
    if (v.IsString()) {
        out = v.AsString();
    } else if (v.IsNull()) {
        out.clear();
    } else {
        r.Fail("expected a string, found " + v.Dump());
    }
}

void ReadVec(const FieldValue& v, float* out, int n, FieldReader& r) {
    // [x, y] for a Vec2; a Vec3 accepts [x, y] too and keeps z.
    const std::size_t size = v.Size();
    bool ok = v.IsArray() && size >= 2 && size <= static_cast<std::size_t>(n);
    // Testing ok in the loop condition keeps At() from running on a non-array. The elements are
    // all checked before the first write, so a bad one cannot leave a half-changed vector.
    for (std::size_t i = 0; ok && i < size; ++i) ok = v.At(i).IsNumber();
    if (!ok) {
        r.Fail("expected [" + std::string(n == 2 ? "x, y" : "x, y, z") + "], found " + v.Dump());
        return;
    }
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<float>(v.At(i).AsDouble());
}

void ReadColor(const FieldValue& v, Color& out, FieldReader& r) {
    // A string that is no valid hex colour drops through to the shared Fail at the end.
    if (v.IsString()) {
        if (auto c = Color::FromHex(v.AsString())) {
            out = *c;
            return;
        }
    } else if (v.IsArray() && (v.Size() == 3 || v.Size() == 4)) {
        // Alpha starts at 1, so [1, 0, 0] gives opaque red.
        float c[4] = {0, 0, 0, 1};
        bool ok = true;
        for (std::size_t i = 0; i < v.Size(); ++i) {
            ok = ok && v.At(i).IsNumber();
            c[i] = static_cast<float>(v.At(i).AsDouble());
        }
        if (ok) {
            out = {c[0], c[1], c[2], c[3]};
            return;
        }
    }
    r.Fail("expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), found " + v.Dump());
}

void RegisterEnumNames(std::type_index type, std::vector<std::pair<std::string, std::int64_t>> names) {
    // Registering a type again replaces its earlier names.
    EnumTables()[type] = std::move(names);
}

const std::vector<std::pair<std::string, std::int64_t>>* EnumNames(std::type_index type) {
    auto it = EnumTables().find(type);
    return it == EnumTables().end() ? nullptr : &it->second;
}

void ReadEnum(const FieldValue& v, std::type_index type, std::int64_t& out, FieldReader& r) {
    const auto* names = EnumNames(type);
    // A number is taken as it is, without a look at the table, so enums without registered names
    // can still be set by number.
    if (v.IsInteger()) {
        out = v.AsInt();
        return;
    }
    if (v.IsString() && names) {
        const std::string s = v.AsString();
        for (auto& [n, value] : *names) {
            if (n == s) {
                out = value;
                return;
            }
        }
        std::string known;
        for (auto& [n, value] : *names) known += (known.empty() ? "" : ", ") + n;
        r.Fail("unknown value " + v.Dump() + " (one of " + known + ")");
        return;
    }
    r.Fail(std::string(names ? "expected a name or a number" : "expected a number") + ", found " + v.Dump());
}

std::optional<std::string> ReadReferencePath(const FieldValue& v, FieldReader& r) {
    if (v.IsNull()) return std::nullopt;
    if (v.IsString()) {
        std::string s = v.AsString();
        if (s.empty()) return std::nullopt;
        // "@ui/icon" gives "ui/icon". "@" alone gives an empty string, which means the root and
        // differs from nullopt, which means no reference.
        if (s.front() == '@') return s.substr(1);
    }
    r.Fail("expected a reference \"@path\", found " + v.Dump());
    return std::nullopt;
}

void RegisterResourceLoader(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> loader) {
    Loaders()[type] = std::move(loader);
}

// A null result has two meanings, and empty tells them apart: true when the value asks for no
// resource, false on failure. The caller clears its field only in the first case.
std::shared_ptr<void> LoadResource(const FieldValue& v, std::type_index type, FieldReader& r, bool& empty) {
    empty = false;
    if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
        empty = true;
        return nullptr;
    }
    if (!v.IsString()) {
        r.Fail("expected a resource path, found " + v.Dump());
        return nullptr;
    }
    // The lookup is by exact type: a loader registered for a derived class does not serve a field
    // that holds its base.
    auto it = Loaders().find(type);
    if (it == Loaders().end()) {
        r.Fail("no loader for resources of type " + ShortTypeName(type.name()));
        return nullptr;
    }
    const std::string path = v.AsString();
    auto p = it->second(path);
    if (!p) r.Fail("resource \"" + path + "\" not found");
    return p;
}

std::string ShortTypeName(const std::type_info& type) { return ShortTypeName(type.name()); }

std::string ShortTypeName(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts
    // null. On failure the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Strip namespaces (but not inside template arguments).
    const auto angle = name.find('<');
    // Searching backwards from the '<' turns engine::Ref<engine::GameObject> into
    // Ref<engine::GameObject>. Without a '<' the search covers the whole name.
    const auto colon = name.rfind("::", angle);
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace detail
}  // namespace engine
