#pragma once
// The text of the menu's first loading cover.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace quiz {

class FirstLoadingAnimation : public engine::Component {
public:
    engine::Ref<engine::Text> LoadingText;
    static inline engine::Ref<FirstLoadingAnimation> instance;

    void Start() override;
    static void Describe(engine::Fields& f);
};

}  // namespace quiz
