#pragma once
// One per run, kept across scene loads (a second copy removes itself): it hooks
// the theme into drawing before the first frame and keeps the main logo.
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace quiz {

class ColorThemeController : public engine::Component {
public:
    engine::Ref<engine::Image> mainLogo;

    static ColorThemeController* instance() { return instance_.get(); }

    void Awake() override;

    static void Describe(engine::Fields& f);

private:
    static inline engine::Ref<ColorThemeController> instance_;
};

}  // namespace quiz
