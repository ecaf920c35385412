#pragma once
// The statistics screen: right answers per region and mode, answers per day
// over the last 30 days, a world map coloured by what the player knows, the
// pairs mixed up most often with both flags, and the days played in a row.
// Built from the memory records each time it opens, into a scrolling list.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace quiz {

class StatsScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;  // the scroll view's content

    static constexpr int kDays = 30;
    static constexpr int kConfusionsShown = 10;

    void OnEnable() override;
    void Update() override;

    static void Describe(engine::Fields& f);

private:
    void Build();
    float Header(float y);
    float AccuracyCard(float y);
    float DaysCard(float y);
    float MasteryCard(float y);
    float ConfusionsCard(float y);
    float DailyCard(float y);
    bool pending_ = false;
};

}  // namespace quiz
