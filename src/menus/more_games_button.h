#pragma once
// A button that opens a more-games window of its own (not a popup page): a copy
// of `popupTemplate` under the main canvas. Without entries in the settings
// there is nothing to show, and the button hides itself.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/prefab.h"

namespace quiz {

class MoreGamesButton : public engine::Component {
public:
    std::shared_ptr<engine::Prefab> popupTemplate;

    void Start() override;

    static void Describe(engine::Fields& f);

private:
    bool started_ = false;
};

}  // namespace quiz
