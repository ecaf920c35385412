// Simulated learners, to show what Review buys. Each place has a forgetting
// curve of its own (recall = exp(-t / s); a hidden difficulty sets where s
// starts and how fast it grows; growth is largest when recall was hard), seeded; a multiple-choice guess is right one time in four. A learner
// answers 20 questions a day for 60 days, either in today's order (the
// category's queue, answered in order and started over when done) or with
// Review first (the places the memory model says are due, as the Review run
// plans them, then the queue). Reported per order: mean recall of all places
// on day 60 and the questions it took until mean recall first reached 80%.
//
// The learner's true memory is deliberately not the scheduler's model, so the
// scheduler is judged against a world it does not know exactly.
//   build/release/bench_review --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "core/review_planner.h"

namespace {

using quiz::QuizMode;

constexpr int kPerDay = 20;
constexpr int kDays = 60;
constexpr int kLongestRun = 400;  // days simulated at most while waiting for 80%
constexpr double kTarget = 0.8;
constexpr double kGuess = 0.25;
constexpr std::int64_t kDaySeconds = 86400;

struct TruePlace {
    double difficulty = 0;  // 0 easy .. 1 hard
    double stability = 0;   // days; 0 = never met
    double lastSeen = 0;    // day
};

struct Learner {
    std::mt19937_64 random;
    std::vector<TruePlace> places;

    Learner(int count, std::uint64_t seed) : random(seed), places(count) {
        std::uniform_real_distribution<double> unit(0, 1);
        for (auto& p : places) p.difficulty = unit(random);
    }

    double Recall(const TruePlace& p, double day) const {
        return p.stability <= 0 ? 0 : std::exp(-(day - p.lastSeen) / p.stability);
    }
    double MeanRecall(double day) const {
        double sum = 0;
        for (const auto& p : places) sum += Recall(p, day);
        return sum / static_cast<double>(places.size());
    }

    // One question; the answer is shown either way. Returns whether the pick was right.
    bool Answer(int i, double day) {
        TruePlace& p = places[i];
        const double recall = Recall(p, day);
        std::uniform_real_distribution<double> unit(0, 1);
        const bool recalled = unit(random) < recall;
        const bool right = recalled || unit(random) < kGuess;
        // After one look at the answer: recall falls to 90% within two hours
        // (hard) to a day (easy).
        const double first = 1 + 9 * (1 - p.difficulty);
        if (recalled)  // effortful recall strengthens most; a repeat at once barely
            p.stability *= 1 + 6 * (1 - 0.6 * p.difficulty) * std::sqrt(1 - recall);
        else  // seen again as if new, keeping a little of what was there
            p.stability = std::max(first, 0.3 * p.stability);
        p.lastSeen = day;
        return right;
    }
};

// The category's queue: every place once in a shuffled order, shuffled anew
// when it starts over.
struct Queue {
    std::vector<int> order;
    std::size_t next = 0;
    Queue(int count, std::mt19937_64& random) : order(count) {
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
    }
    int Take(std::mt19937_64& random) {
        if (next == order.size()) {
            std::shuffle(order.begin(), order.end(), random);
            next = 0;
        }
        return order[next++];
    }
};

struct Outcome {
    double recallAtDay60 = 0;
    int questionsTo80 = 0;  // -1: not within kLongestRun days
};

Outcome Simulate(int count, std::uint64_t seed, bool review) {
    Learner learner(count, seed);
    Queue queue(count, learner.random);
    quiz::ReviewPlanner::Records records;
    auto& byPlace = records[QuizMode::Flag];
    auto name = [](int i) { return std::to_string(i); };

    Outcome out;
    out.questionsTo80 = -1;
    int asked = 0;
    for (int day = 0; day < kLongestRun; ++day) {
        std::vector<int> today;
        if (review) {
            const std::int64_t now = day * kDaySeconds;
            const auto plan = quiz::ReviewPlanner::Plan(
                "review", quiz::ReviewPlanner::Due(records, nullptr, now), {}, kPerDay);
            for (const auto& q : plan.questions) today.push_back(std::stoi(q.place));
        }
        while (static_cast<int>(today.size()) < kPerDay) today.push_back(queue.Take(learner.random));
        for (std::size_t k = 0; k < today.size(); ++k) {
            const int i = today[k];
            // A session of a few minutes in the evening.
            const double at = day + 0.75 + 0.002 * static_cast<double>(k);
            const bool right = learner.Answer(i, at);
            if (review) {
                quiz::MemoryRecord& r = byPlace[name(i)];
                const std::int64_t now = static_cast<std::int64_t>(at * kDaySeconds);
                const double elapsed = r.answers ? quiz::MemoryRecords::ElapsedDays(r.lastSeen, now) : 0;
                r.memory = quiz::MemoryModel::Next(r.memory, right, elapsed);
                r.answers += 1;
                r.rights += right;
                r.lastSeen = now;
                r.lastRight = right;
            }
            ++asked;
        }
        const double recall = learner.MeanRecall(day + 1);  // next morning
        if (day + 1 == kDays) out.recallAtDay60 = recall;
        if (out.questionsTo80 < 0 && recall >= kTarget) out.questionsTo80 = asked;
        if (day + 1 >= kDays && out.questionsTo80 >= 0) break;
    }
    return out;
}

// state.range(0): places (46: Europe, 197: all); range(1): 1 with Review.
void BM_SimulatedLearners(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool review = state.range(1) == 1;
    constexpr int kLearners = 30;
    double recall = 0;
    double questions = 0;
    int reached = 0;
    for (auto _ : state) {
        recall = questions = 0;
        reached = 0;
        for (int l = 0; l < kLearners; ++l) {
            const Outcome o = Simulate(count, 20270103 + l, review);
            recall += o.recallAtDay60;
            if (o.questionsTo80 >= 0) {
                questions += o.questionsTo80;
                ++reached;
            }
        }
    }
    state.counters["recall_day60_pct"] = 100 * recall / kLearners;
    state.counters["questions_to_80pct"] = reached ? questions / reached : -1;
    state.counters["learners_reaching_80pct"] = reached;
    state.SetLabel(review ? "review" : "queue order");
}
BENCHMARK(BM_SimulatedLearners)
    ->ArgsProduct({{46, 197}, {0, 1}})
    ->ArgNames({"places", "review"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
