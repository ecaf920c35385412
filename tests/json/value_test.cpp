/*
 * Covers the untyped JSON tree: parsing text into it, walking it, building one by hand and dumping
 * it back with members in their original order.
 */
#include "engine/json/value.h"

#include <gtest/gtest.h>

namespace {

using engine::json::Dump;
using engine::json::Parse;
using engine::json::Value;

TEST(JsonValue, ParsesAssetsKeepingMemberOrder) {
    auto v = Parse(R"({"z":1,"a":[true,null,2.5,"s"],"m":{"k":-3}})");
    ASSERT_TRUE(v) << v.error();
    ASSERT_TRUE(v->IsObject());
    ASSERT_EQ(v->size(), 3u);
    EXPECT_EQ(v->Members()[0].key, "z");
    EXPECT_EQ(v->Members()[1].key, "a");
    const Value& a = (*v)["a"];
    ASSERT_EQ(a.size(), 4u);
    EXPECT_TRUE(a.Items()[0].AsBool());
    EXPECT_TRUE(a.Items()[1].IsNull());
    EXPECT_EQ(a.Items()[2].AsDouble(), 2.5);
    EXPECT_EQ(a.Items()[3].AsString(), "s");
    EXPECT_EQ((*v)["m"]["k"].AsInt(), -3);
    // Missing members and wrong kinds read as fallbacks rather than failing.
    EXPECT_TRUE((*v)["missing"]["deeper"].IsNull());
    EXPECT_EQ((*v)["z"].AsString(), "");
    // 2.5 is not a whole number, so the given fallback 7 is returned rather than a rounded 2.
    EXPECT_EQ(a.Items()[2].AsInt(7), 7);
    EXPECT_EQ(Dump(*v), R"({"z":1,"a":[true,null,2.5,"s"],"m":{"k":-3}})");
}

TEST(JsonValue, DeepNestingIsRefusedNotACrash) {
    // The limit must lie somewhere from 500 levels up to below 100000, so that hostile depth ends
    // in an error and not in an exhausted stack.
    std::string deep(100000, '[');
    auto v = Parse(deep);
    ASSERT_FALSE(v);
    EXPECT_NE(v.error().find("deeper"), std::string::npos) << v.error();
    std::string ok = std::string(500, '[') + std::string(500, ']');
    EXPECT_TRUE(Parse(ok));
}

TEST(JsonValue, BuiltTreesDump) {
    Value o = Value::MakeObject();
    // Add hands back the stored value, so the Push lands in the list inside `o`.
    o.Add("list", Value::MakeArray()).Push(Value::MakeInt(1));
    o.Add("s", Value::MakeString("a\nb"));
    EXPECT_EQ(Dump(o), R"({"list":[1],"s":"a\nb"})");
    EXPECT_EQ(Dump(o, true), "{\n    \"list\": [\n        1\n    ],\n    \"s\": \"a\\nb\"\n}");
}

}  // namespace
