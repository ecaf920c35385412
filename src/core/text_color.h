#pragma once
// A palette colour for the text on the same object.
#include "core/base_theme_color.h"

namespace quiz {

class TextColor : public BaseThemeColor {
public:
    void SetColor(engine::Color value) override;
    static void Describe(engine::Fields& f) { DescribeBase(f); }
};

}  // namespace quiz
