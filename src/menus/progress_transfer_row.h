#pragma once
// The settings' export and import of progress (one file in the data folder),
// and the line that says how it went.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz {

class ProgressTransferRow : public engine::Component {
public:
    engine::Ref<engine::Button> exportButton;
    engine::Ref<engine::Button> importButton;
    engine::Ref<engine::Text> note;

    void Awake() override;
    void OnEnable() override;
    void Export();
    void Import();

    static void Describe(engine::Fields& f);
};

}  // namespace quiz
