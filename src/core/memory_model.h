#pragma once
// How well a player remembers one place in one mode, and how each answer
// changes that: the FSRS-4.5 memory model with its published default
// parameters, in its binary form (a right pick rates "Good", a wrong one
// "Again"), since a multiple-choice answer says nothing finer. docs/learning.md
// has the formulas and why this model.
//
// Pure arithmetic on days as doubles, no clock and no storage, so the
// scheduler, the bench's simulated learners and the tests share one copy.
namespace quiz {

struct MemoryState {
    double stability = 0;   // days until recall falls to 90%; 0 = never answered
    double difficulty = 0;  // 1 (easy) .. 10 (hard)
    bool operator==(const MemoryState&) const = default;
};

class MemoryModel {
public:
    // The published FSRS-4.5 defaults, w0 .. w16.
    static constexpr double kW[17] = {0.4872, 1.4003, 3.7145, 13.8206, 5.1618, 1.2298, 0.8975, 0.031, 1.6474,
                                      0.1367, 1.0461, 2.1072, 0.0793, 0.3246, 1.587,  0.2272, 2.8755};
    // Recall the schedule aims for: a place is due when its recall drops below it.
    static constexpr double kDesiredRetention = 0.9;

    // Probability of recall `elapsedDays` after the last answer: (1 + 19/81 t/S)^-0.5.
    static double Retrievability(double elapsedDays, double stability);
    // Days after the last answer at which recall reaches `retention`.
    static double Interval(double stability, double retention = kDesiredRetention);
    // The state after one answer given `elapsedDays` after the previous one
    // (ignored for the first answer).
    static MemoryState Next(const MemoryState& before, bool right, double elapsedDays);
};

}  // namespace quiz
