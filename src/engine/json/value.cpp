#include "engine/json/value.h"

#include <nlohmann/json.hpp>

namespace engine::json {

namespace {

constexpr std::size_t kMaxDepth = 512;

const Value& NullValue() {
    static const Value null;
    return null;
}

const std::string& EmptyString() {
    static const std::string empty;
    return empty;
}

// Builds the tree straight from the parser's events: no intermediate document, and
// the depth is checked before a deep input can exhaust the stack later on.
class TreeBuilder : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    Value root;
    std::string error;

    bool null() override { return Insert(Value()); }
    bool boolean(bool b) override { return Insert(Value::MakeBool(b)); }
    bool number_integer(number_integer_t i) override { return Insert(Value::MakeInt(i)); }
    bool number_unsigned(number_unsigned_t u) override {
        if (u > static_cast<number_unsigned_t>(INT64_MAX))
            return Insert(Value::MakeDouble(static_cast<double>(u)));
        return Insert(Value::MakeInt(static_cast<std::int64_t>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override {
        return Insert(Value::MakeDouble(d));
    }
    bool string(string_t& s) override { return Insert(Value::MakeString(std::move(s))); }
    bool binary(binary_t&) override { return Insert(Value()); }
    bool start_object(std::size_t) override { return Open(Value::MakeObject()); }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(Value::MakeArray()); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }

private:
    Value* InsertRef(Value v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        Value* top = stack_.back();
        if (top->IsArray()) return &top->Push(std::move(v));
        return &top->Add(std::move(key_), std::move(v));
    }
    bool Insert(Value v) {
        InsertRef(std::move(v));
        return true;
    }
    bool Open(Value container) {
        if (stack_.size() >= kMaxDepth) {
            error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        stack_.push_back(InsertRef(std::move(container)));
        return true;
    }

    std::vector<Value*> stack_;
    std::string key_;
};

nlohmann::ordered_json ToDocument(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return v.AsBool();
        case Value::Kind::Int:
            return v.AsInt();
        case Value::Kind::Double:
            return v.AsDouble();
        case Value::Kind::String:
            return v.AsString();
        case Value::Kind::Array: {
            nlohmann::ordered_json a = nlohmann::ordered_json::array();
            auto& items = a.get_ref<nlohmann::ordered_json::array_t&>();
            items.reserve(v.size());
            for (const Value& item : v.Items()) items.push_back(ToDocument(item));
            return a;
        }
        case Value::Kind::Object: {
            nlohmann::ordered_json o = nlohmann::ordered_json::object();
            // Appended straight to the member list: going through operator[] searches
            // the list for every key, which is quadratic for big maps. A repeated key
            // (only possible in a parsed tree) is written twice and reads back the same.
            auto& members = o.get_ref<nlohmann::ordered_json::object_t&>();
            members.reserve(v.size());
            for (const Member& m : v.Members()) members.emplace_back(m.key, ToDocument(m.value));
            return o;
        }
    }
    return nullptr;
}

}  // namespace

Value::Value() : i_(0) {}

Value Value::MakeBool(bool b) {
    Value v;
    v.kind_ = Kind::Bool;
    v.b_ = b;
    return v;
}

Value Value::MakeInt(std::int64_t i) {
    Value v;
    v.kind_ = Kind::Int;
    v.i_ = i;
    return v;
}

Value Value::MakeDouble(double d) {
    Value v;
    v.kind_ = Kind::Double;
    v.d_ = d;
    return v;
}

Value Value::MakeString(std::string s) {
    Value v;
    v.kind_ = Kind::String;
    v.s_ = std::move(s);
    return v;
}

Value Value::MakeArray() {
    Value v;
    v.kind_ = Kind::Array;
    return v;
}

Value Value::MakeObject() {
    Value v;
    v.kind_ = Kind::Object;
    return v;
}

bool Value::AsBool(bool fallback) const { return IsBool() ? b_ : fallback; }

std::int64_t Value::AsInt(std::int64_t fallback) const { return IsInt() ? i_ : fallback; }

double Value::AsDouble(double fallback) const {
    if (IsDouble()) return d_;
    if (IsInt()) return static_cast<double>(i_);
    return fallback;
}

const std::string& Value::AsString() const { return IsString() ? s_ : EmptyString(); }

const std::vector<Value>& Value::Items() const { return items_; }

Value& Value::Push(Value item) {
    kind_ = Kind::Array;
    items_.push_back(std::move(item));
    return items_.back();
}

const std::vector<Member>& Value::Members() const { return members_; }

const Value* Value::Find(std::string_view key) const {
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        if (it->key == key) return &it->value;
    return nullptr;
}

const Value& Value::operator[](std::string_view key) const {
    const Value* v = Find(key);
    return v ? *v : NullValue();
}

Value& Value::Add(std::string key, Value value) {
    kind_ = Kind::Object;
    members_.push_back(Member{std::move(key), std::move(value)});
    return members_.back().value;
}

std::size_t Value::size() const {
    if (IsArray()) return items_.size();
    if (IsObject()) return members_.size();
    return 0;
}

Result<Value> Parse(std::string_view text) {
    TreeBuilder builder;
    bool ok = nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) return Result<Value>::Fail(builder.error.empty() ? "invalid JSON" : builder.error);
    return Result<Value>::Ok(std::move(builder.root));
}

std::string Dump(const Value& value, bool pretty) {
    return ToDocument(value).dump(pretty ? 4 : -1, ' ', false,
                                  nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine::json
