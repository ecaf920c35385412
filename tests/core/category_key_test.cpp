/*
 * Checks CategoryKey::Parse against a table of keys: the mode must match in full and in case, and
 * an unknown mode still leaves the region readable.
 */
#include <gtest/gtest.h>

#include "core/category_key.h"

namespace quiz {
namespace {

TEST(CategoryKey, ParsesRegionAndMode) {
    struct Case {
        const char* key;
        CategoryKey expected;
    };
    const Case cases[] = {
        {"europe_Flag", {"europe", QuizMode::Flag}},
        {"all_Capital", {"all", QuizMode::Capital}},
        {"sa_Country", {"sa", QuizMode::Country}},
        {"oceania_Letters", {"oceania", QuizMode::Letters}},
        {"Capital", {"", QuizMode::Capital}},
        // Words inside other words are not modes.
        {"europe_Capitals", {"europe", QuizMode::Unknown}},
        {"asia_flag", {"asia", QuizMode::Unknown}},
        {"", {"", QuizMode::Unknown}},
    };
    for (const auto& c : cases) {
        // Adds the key to a failure message, since the comparison alone would not show which row
        // failed.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(CategoryKey::Parse(c.key), c.expected);
    }
}

}  // namespace
}  // namespace quiz
