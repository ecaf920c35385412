// Which places a Review run asks, and in what order.
#include <gtest/gtest.h>

#include "core/review_planner.h"

namespace quiz {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 86400;

// A record last answered `daysAgo` with the stability a first right answer gives.
MemoryRecord Seen(double daysAgo, bool right = true, double stability = 3.7145) {
    // One answer, right or wrong, at a fixed difficulty of 5. Days may be fractions: 0.1 becomes
    // 8640 seconds before now.
    return {1, right ? 1 : 0, kNow - static_cast<std::int64_t>(daysAgo * kDay), {stability, 5}, right};
}

TEST(ReviewPlanner, DueAreMissesAndFadedMemoriesMostForgottenFirstWithinTheRegion) {
    ReviewPlanner::Records records;
    // With stability 3.7145, chile after 1 day is still remembered and not due, while peru after
    // 10 days is. Chad was seen most recently of all but missed, so it is due and comes first.
    records[QuizMode::Flag] = {{"peru", Seen(10)}, {"chile", Seen(1)}, {"chad", Seen(0.1, false)}};
    records[QuizMode::Capital] = {{"peru", Seen(5)}, {"spain", Seen(30)}};
    // A null region means no restriction. After the miss, the order follows the days passed: 30,
    // 10, then 5, as the stability is the same for all.
    const auto due = ReviewPlanner::Due(records, nullptr, kNow);
    std::vector<PlannedQuestion> order;
    for (const auto& d : due) order.push_back(d.question);
    const std::vector<PlannedQuestion> expected = {{QuizMode::Flag, "chad"},
                                                   {QuizMode::Capital, "spain"},
                                                   {QuizMode::Flag, "peru"},
                                                   {QuizMode::Capital, "peru"}};
    EXPECT_EQ(order, expected);

    const std::set<std::string> americas = {"peru", "chile"};
    // Peru counts twice, once for each mode, and chile lies in the region but isn't due.
    EXPECT_EQ(ReviewPlanner::Due(records, &americas, kNow).size(), 2u);
}

std::vector<DueQuestion> Questions(const std::vector<PlannedQuestion>& qs) {
    std::vector<DueQuestion> out;
    double recall = 0;
    // Recall rises by 0.01 with each question, so the list counts as sorted from most to least
    // forgotten in the order it was written.
    for (const auto& q : qs) out.push_back({q, recall += 0.01});
    return out;
}

TEST(ReviewPlanner, ARunInterleavesModesAndStopsAtItsLength) {
    const auto due = Questions({{QuizMode::Flag, "a"},
                                {QuizMode::Flag, "b"},
                                {QuizMode::Flag, "c"},
                                {QuizMode::Map, "d"},
                                {QuizMode::Capital, "e"},
                                {QuizMode::Flag, "f"}});
    const PlannedRun run = ReviewPlanner::Plan("review", due, {}, 5);
    EXPECT_EQ(run.key, "review");
    // Each pick is the first one left whose mode differs from the one before: a, then d past b and
    // c, back to b, then e, then c. The limit of 5 leaves f out.
    const std::vector<PlannedQuestion> expected = {{QuizMode::Flag, "a"},
                                                   {QuizMode::Map, "d"},
                                                   {QuizMode::Flag, "b"},
                                                   {QuizMode::Capital, "e"},
                                                   {QuizMode::Flag, "c"}};
    EXPECT_EQ(run.questions, expected);
}

TEST(ReviewPlanner, AConfusedPlaceComesRightAfterItsPartnerMovedOrAdded) {
    const std::vector<Confusion> confusions = {{QuizMode::Country, "chad", "romania", 3},
                                               {QuizMode::Flag, "monaco", "indonesia", 1}};
    const auto due = Questions({{QuizMode::Country, "romania"},
                                {QuizMode::Flag, "monaco"},
                                {QuizMode::Country, "peru"},
                                {QuizMode::Flag, "spain"},
                                {QuizMode::Country, "chad"}});
    // No length is given, so the default applies, and it leaves room for six. Romania pulls chad
    // up from the fifth place, though the pair was recorded the other way round. Indonesia wasn't
    // due at all and is added after monaco, turning five due questions into six. Partners stay
    // together in one mode, and the modes alternate around them.
    const PlannedRun run = ReviewPlanner::Plan("review_europe", due, confusions);
    const std::vector<PlannedQuestion> expected = {{QuizMode::Country, "romania"},
                                                   {QuizMode::Country, "chad"},  // moved up
                                                   {QuizMode::Flag, "monaco"},
                                                   {QuizMode::Flag, "indonesia"},  // added
                                                   {QuizMode::Country, "peru"},
                                                   {QuizMode::Flag, "spain"}};
    EXPECT_EQ(run.questions, expected);
}

}  // namespace
}  // namespace quiz
