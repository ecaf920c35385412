#pragma once
// The home screen's count of places due for review, over every region; a tap
// plays them. Hidden while nothing is due.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace quiz {

class DueBadge : public engine::Component {
public:
    engine::Ref<engine::GameObject> pill;  // what shows; this object stays active to count
    engine::Ref<engine::Text> label;

    void OnEnable() override;
    void Update() override;
    void Refresh();
    void Open();

    static void Describe(engine::Fields& f);

private:
    bool pending_ = false;
};

}  // namespace quiz
