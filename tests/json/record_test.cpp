/*
 * Pins down the JSON form of C++ records and how strictly they are read. A record lists its
 * members once, in Describe, and that list drives ToJson, FromJson and FromJsonInto alike. Sample
 * builds a Level with nearly every field away from its default, so a member lost on a round trip
 * shows up in ExpectSame. The read tests cover absent, null, repeated, ill-typed and out-of-range
 * members, the hook run after reading, and merging into a record that already holds values.
 */
#include "engine/json/record.h"

#include <gtest/gtest.h>

namespace {

using engine::json::FromJson;
using engine::json::FromJsonInto;
using engine::json::ToJson;

// The values have a gap, so the 7 expected in the JSON shows that the number is written and not
// the position or the name.
enum class Mode { Flag = 0, Capital = 1, Letters = 7 };

struct Hint {
    int price = 0;
    std::string text;
    int afterReads = 0;  // not serialized
    template <class F>
    void Describe(F& f) {
        f("price", price);
        f("text", text);
    }
    // Counts its own calls, which lets a test tell that the hook ran once for a record and not
    // twice.
    void OnAfterDeserialize() { ++afterReads; }
};

struct Level {
    std::string name;
    int coins = 0;
    std::vector<std::string> wrongAnswers;
    Hint hint{};
    Mode mode = Mode::Flag;
    float ratio = 0.f;
    double precise = 0.0;
    long long big = 0;
    bool done = false;
    std::map<std::string, int> counts;
    std::optional<std::string> note;
    std::vector<Hint> hints;
    // Older name of coins, folded in after reading.
    int cost = 0;

    // The order of these calls is the order of members in the output, and the quoted names are the
    // JSON keys. Members are passed by reference, so one list serves both writing and reading.
    template <class F>
    void Describe(F& f) {
        f("name", name);
        f("coins", coins);
        f("wrongAnswers", wrongAnswers);
        f("hint", hint);
        f("mode", mode);
        f("ratio", ratio);
        f("precise", precise);
        f("big", big);
        f("done", done);
        f("counts", counts);
        f("note", note);
        f("hints", hints);
        f("cost", cost);
    }
    void OnAfterDeserialize() {
        // A coins value other than 0 wins: 20 with a cost of 50 stays 20, while 0 with a cost of
        // 50 becomes 50. A written 0 cannot be told from a missing member here.
        if (coins == 0 && cost != 0) coins = cost;
    }
};

Level Sample() {
    Level l;
    // Non-ASCII letters must come out as they are, while the quotes must be escaped.
    l.name = "Франция \"FR\"";
    l.coins = -5;
    l.wrongAnswers = {"Spain", ""};
    l.hint = {30, "first letter"};
    l.mode = Mode::Letters;
    // The nearest float to 0.1 widens to about 0.10000000149 as a double, so the expected "0.1"
    // needs the shortest digits for a float.
    l.ratio = 0.1f;
    l.precise = 1.0 / 3.0;
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double would
    // end in 992 instead of 993.
    l.big = 9007199254740993LL;
    l.done = true;
    // Listed with b first, yet std::map sorts by key, so the output starts with a.
    l.counts = {{"b", 2}, {"a", 1}};
    l.note = "n";
    l.hints = {{1, "x"}, {2, ""}};
    l.cost = 0;
    return l;
}

// Leaves out afterReads, which differs by design: a record that was read has had its hook run, one
// built in code has not.
void ExpectSame(const Level& a, const Level& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.wrongAnswers, b.wrongAnswers);
    EXPECT_EQ(a.hint.price, b.hint.price);
    EXPECT_EQ(a.hint.text, b.hint.text);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.done, b.done);
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.note, b.note);
    // Must stop here on a mismatch, since the loop below indexes both vectors by the size of the
    // first.
    ASSERT_EQ(a.hints.size(), b.hints.size());
    for (std::size_t i = 0; i < a.hints.size(); ++i) {
        EXPECT_EQ(a.hints[i].price, b.hints[i].price);
        EXPECT_EQ(a.hints[i].text, b.hints[i].text);
    }
}

TEST(RecordWrite, CompactFormFollowsFieldOrder) {
    // An untouched record still writes each described member: an empty optional as null, empty
    // containers as [] and {}, and whole floating-point values with a trailing .0.
    EXPECT_EQ(ToJson(Level{}),
              R"({"name":"","coins":0,"wrongAnswers":[],"hint":{"price":0,"text":""},"mode":0,)"
              R"("ratio":0.0,"precise":0.0,"big":0,"done":false,"counts":{},"note":null,"hints":[],)"
              R"("cost":0})");
    EXPECT_EQ(ToJson(Sample()),
              R"({"name":"Франция \"FR\"","coins":-5,"wrongAnswers":["Spain",""],)"
              R"("hint":{"price":30,"text":"first letter"},"mode":7,"ratio":0.1,)"
              R"("precise":0.3333333333333333,"big":9007199254740993,"done":true,)"
              R"("counts":{"a":1,"b":2},"note":"n","hints":[{"price":1,"text":"x"},)"
              R"({"price":2,"text":""}],"cost":0})");
}

TEST(RecordWrite, PrettyFormIsIndentedAndReadsBack) {
    EXPECT_EQ(ToJson(Hint{3, "a"}, true), "{\n    \"price\": 3,\n    \"text\": \"a\"\n}");
    std::string pretty = ToJson(Sample(), true);
    auto back = FromJson<Level>(pretty);
    ASSERT_TRUE(back) << back.error();
    ExpectSame(*back, Sample());
}

TEST(RecordWrite, InvalidUtf8IsReplacedInsteadOfFailing) {
    // The bytes FF and FE never occur in UTF-8. Each becomes its own U+FFFD (EF BF BD), so two bad
    // bytes give two replacement characters and "ok" survives.
    Hint h{1, std::string("ok\xff\xfe")};
    std::string text = ToJson(h);
    auto back = FromJson<Hint>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->text, "ok\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(RecordRead, RoundTripKeepsEveryField) {
    auto back = FromJson<Level>(ToJson(Sample()));
    ASSERT_TRUE(back) << back.error();
    ExpectSame(*back, Sample());
}

TEST(RecordRead, MissingNullAndUnknownMembers) {
    struct Case {
        const char* text;
        std::string name;
        int coins;
        std::size_t wrong;
        int hintPrice;
    };
    // A null member reads like a missing one, even for a string, array or nested record, and
    // unknown members are skipped together with all they contain.
    const Case cases[] = {
        {"{}", "", 0, 0, 0},
        {R"({"coins":4})", "", 4, 0, 0},
        {R"({"name":null,"wrongAnswers":null,"hint":null,"coins":null})", "", 0, 0, 0},
        {R"({"zzz":[1,{"a":2}],"coins":4,"hint":{"price":2,"extra":true}})", "", 4, 0, 2},
        {" \t\r\n{ \"name\" :\n\"x\" , \"wrongAnswers\" : [ \"a\" ,\"b\" ] }\n ", "x", 0, 2, 0},
        {R"({"coins":1,"coins":2})", "", 2, 0, 0},  // a repeated member: the last wins
    };
    for (const Case& c : cases) {
        auto r = FromJson<Level>(c.text);
        ASSERT_TRUE(r) << c.text << ": " << r.error();
        EXPECT_EQ(r->name, c.name) << c.text;
        EXPECT_EQ(r->coins, c.coins) << c.text;
        EXPECT_EQ(r->wrongAnswers.size(), c.wrong) << c.text;
        EXPECT_EQ(r->hint.price, c.hintPrice) << c.text;
        EXPECT_FALSE(r->note.has_value()) << c.text;
    }
}

struct WithDefaults {
    int lives = 3;
    std::string lang = "en";
    template <class F>
    void Describe(F& f) {
        f("lives", lives);
        f("lang", lang);
    }
};

TEST(RecordRead, DefaultsOfTheRecordSurviveMissingMembers) {
    // The reader fills a record that is already constructed, so an absent member keeps its
    // initializer, not zero.
    auto r = FromJson<WithDefaults>(R"({"lang":"de"})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->lives, 3);
    EXPECT_EQ(r->lang, "de");
}

TEST(RecordRead, BadInputFailsWithAMessage) {
    struct Case {
        const char* text;
        const char* inError;
    };
    // Messages carry the path to the bad value, with array positions from 0: the 3 in ["a",3] is
    // reported at wrongAnswers[1]. The integer cases sit one past the limits of 32 bits, and 1.5
    // is refused rather than rounded.
    const Case cases[] = {
        {"", "parse error"},
        {"{", "parse error"},
        {R"({"coins":})", "parse error"},
        {R"({"coins":1,})", "parse error"},
        {R"({"name":"x"} trailing)", "parse error"},
        {"[1,2]", "expected an object"},
        {"null", "expected an object"},
        {R"({"coins":2147483648})", "coins: 2147483648 is out of range for a 32-bit integer"},
        {R"({"coins":-2147483649})", "out of range"},
        {R"({"coins":1e10})", "out of range"},
        {R"({"big":18446744073709551615})", "big: 1.8446744073709552e+19 is out of range"},
        {R"({"coins":1.5})", "coins: expected an integer, found 1.5"},
        {R"({"coins":"5"})", "coins: expected an integer"},
        {R"({"ratio":1e300})", "ratio: 1e+300 is out of range for a float"},
        {R"({"done":1})", "done: expected true or false"},
        {R"({"name":5})", "name: expected a string"},
        {R"({"wrongAnswers":"a"})", "wrongAnswers: expected an array"},
        {R"({"wrongAnswers":["a",3]})", "wrongAnswers[1]: expected a string"},
        {R"({"hints":[{},{"price":3000000000}]})", "hints[1].price: 3000000000 is out of range"},
        {R"({"counts":{"x":true}})", "counts.x: expected an integer"},
        {R"({"hint":[]})", "hint: expected an object"},
    };
    for (const Case& c : cases) {
        auto r = FromJson<Level>(c.text);
        ASSERT_FALSE(r) << c.text;
        // Matches a part of the message, so a case may give only the words it cares about.
        EXPECT_NE(r.error().find(c.inError), std::string::npos) << c.text << " -> " << r.error();
    }
}

TEST(RecordRead, Int32LimitsAreAccepted) {
    auto r = FromJson<Level>(R"({"coins":-2147483648,"hint":{"price":2147483647}})");
    ASSERT_TRUE(r) << r.error();
    // Written as a subtraction because 2147483648 alone does not fit a 32-bit int, and the minus
    // sign would be applied after it.
    EXPECT_EQ(r->coins, -2147483647 - 1);
    EXPECT_EQ(r->hint.price, 2147483647);
}

TEST(RecordRead, AfterDeserializeRunsForEveryRecordRead) {
    auto r = FromJson<Level>(R"({"cost":50,"hint":{},"hints":[{},{"price":1}]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->coins, 50);  // the legacy field was folded in
    // An empty object still counts as a record read, so the hook runs for it.
    EXPECT_EQ(r->hint.afterReads, 1);
    ASSERT_EQ(r->hints.size(), 2u);
    EXPECT_EQ(r->hints[0].afterReads, 1);
    EXPECT_EQ(r->hints[1].afterReads, 1);

    // Not when writing, and a present value is not overwritten.
    Level l;
    l.cost = 9;
    // If writing ran the hook, coins would come out as 9 here.
    EXPECT_NE(ToJson(l).find(R"("coins":0)"), std::string::npos);
    auto kept = FromJson<Level>(R"({"coins":20,"cost":50})");
    EXPECT_EQ(kept->coins, 20);
}

TEST(RecordRead, IntoOverwritesOnlyPresentMembers) {
    Level l = Sample();
    // Shows three ways of overwriting at once: the nested record keeps its unnamed price, the
    // array loses its old items, and null empties the optional that held "n".
    ASSERT_TRUE(FromJsonInto(R"({"coins":8,"hint":{"text":"new"},"wrongAnswers":["z"],"note":null})", l));
    EXPECT_EQ(l.coins, 8);
    EXPECT_EQ(l.name, Sample().name);
    EXPECT_EQ(l.hint.price, 30);  // nested record merged
    EXPECT_EQ(l.hint.text, "new");
    EXPECT_EQ(l.wrongAnswers, std::vector<std::string>{"z"});  // arrays replaced
    EXPECT_FALSE(l.note.has_value());
    EXPECT_EQ(l.hints.size(), 2u);
}

TEST(RecordRead, FailedIntoLeavesTheRecordUntouched) {
    Level l = Sample();
    // The valid name comes before the bad coins, so a reader that wrote straight into the record
    // would already have changed it when the error is met.
    EXPECT_FALSE(FromJsonInto(R"({"name":"changed","coins":"bad"})", l));
    EXPECT_FALSE(FromJsonInto(R"({"name":"changed")", l));
    ExpectSame(l, Sample());
}

TEST(RecordRead, TopLevelArraysOfRecords) {
    // The root need not be a record. Each element starts from its own defaults, so the second
    // writes a price of 0.
    auto r = FromJson<std::vector<Hint>>(R"([{"price":1},{"text":"t"}])");
    ASSERT_TRUE(r) << r.error();
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[1].text, "t");
    EXPECT_EQ(ToJson(*r), R"([{"price":1,"text":""},{"price":0,"text":"t"}])");
}

}  // namespace
