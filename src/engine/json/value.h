#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine::json {

struct Member;

// A parsed JSON document as a small tree. Objects keep their members in text
// order; the record serializer goes through this type so that game headers never
// pull in the JSON library itself (only value.cpp does).
class Value {
public:
    enum class Kind { Null, Bool, Int, Double, String, Array, Object };

    Value();  // null
    static Value MakeBool(bool b);
    static Value MakeInt(std::int64_t i);
    static Value MakeDouble(double d);
    static Value MakeString(std::string s);
    static Value MakeArray();
    static Value MakeObject();

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsInt() const { return kind_ == Kind::Int; }
    bool IsDouble() const { return kind_ == Kind::Double; }
    bool IsNumber() const { return IsInt() || IsDouble(); }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // Typed reads; a value of another kind reads as the fallback.
    bool AsBool(bool fallback = false) const;
    std::int64_t AsInt(std::int64_t fallback = 0) const;  // integers only
    double AsDouble(double fallback = 0.0) const;         // any number
    const std::string& AsString() const;                  // "" unless a string

    // Arrays.
    const std::vector<Value>& Items() const;
    Value& Push(Value item);
    // Objects. Find returns the last member of that name (like most parsers, a
    // repeated key wins), or nullptr; operator[] gives a null value instead.
    const std::vector<Member>& Members() const;
    const Value* Find(std::string_view key) const;
    const Value& operator[](std::string_view key) const;
    Value& Add(std::string key, Value value);  // appends, no de-duplication

    std::size_t size() const;  // items or members; 0 for scalars

private:
    Kind kind_ = Kind::Null;
    union {
        bool b_;
        std::int64_t i_;
        double d_;
    };
    std::string s_;
    std::vector<Value> items_;
    std::vector<Member> members_;
};

struct Member {
    std::string key;
    Value value;
};

// Any JSON whitespace; nesting deeper than 512 levels is refused rather than
// risking the stack. The error text is the parser's message.
Result<Value> Parse(std::string_view text);
// Compact form has no spaces at all; pretty uses four-space indentation.
// Strings that are not valid UTF-8 get U+FFFD in place of the bad bytes.
std::string Dump(const Value& value, bool pretty = false);

}  // namespace engine::json
