#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Texture;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

// A UTF-8 string drawn with SDL_ttf (HarfBuzz shaping) inside its rect. Lines wrap
// at word boundaries (or overflow), extra lines are cut (Truncate) or spill
// (Overflow); with best fit the largest size between the minimum and maximum that
// fits the rect is used. The rendered picture is cached, so an unchanged text
// costs nothing per frame.
//
// A global text scale (the player's text size) multiplies every font size. A
// text grows only as far as its rect allows: where the scaled size would cut a
// line or spill out of a fixed box, it takes the largest size between its own
// and the scaled one that fits, so a larger setting never makes a text smaller
// than it is at 1. Best fit searches up to its maximum times the scale. Rects
// sized from the preferred size (layout groups, fitters) grow with the scale.
class Text : public Graphic {
public:
    static constexpr const char* kDefaultFont = "fonts/DejaVuSans";

    // 1 by default; changing it lays out every tree again.
    static float TextScale();
    static void SetTextScale(float scale);

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    Text() { color_ = Color{0.196f, 0.196f, 0.196f, 1}; }
    // Font asset path (without extension) in the resource store, or a .ttf file path.
    const std::string& font() const { return font_; }
    void SetFont(std::string f) { Put(font_, std::move(f)); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { Put(fontSize_, s > 1 ? s : 1); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { Put(fontStyle_, s); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { Put(horizontalOverflow_, m); }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool v) { bestFit_ = v; }
    int resizeTextMinSize() const { return minSize_; }
    int resizeTextMaxSize() const { return maxSize_; }
    void SetResizeTextMinSize(int s) { minSize_ = s; }
    void SetResizeTextMaxSize(int s) { maxSize_ = s; }
    float lineSpacing() const { return lineSpacing_; }
    bool breakAtHyphens() const { return breakAtHyphens_; }
    void SetBreakAtHyphens(bool v) { Put(breakAtHyphens_, v); }
    void SetLineSpacing(float v) { Put(lineSpacing_, v); }

    // After layout: the size used (best fit), the lines, and the text's extent in canvas units.
    int resolvedFontSize();
    int lineCount();
    Vec2 preferredSize();  // unwrapped width and the height of its lines at fontSize
    // Whole lines the box could not hold (Truncate), after layout; 0 when all show.
    int cutLineCount();
    // Where the glyphs' pixels lie, in the rect's local units (the ink, not the
    // line boxes); empty (zero size) when nothing is drawn.
    Rect InkRect();

    void Draw(DrawList& out, float alpha) override;
    void OnDisable() override;
    std::string DebugText() const override { return text_; }

    static void Describe(Fields& f);

    // Text pictures rendered since start-up (cache misses), for tests and benchmarks.
    static std::uint64_t RenderCount();
    static void ClearCache();

    struct Layout;  // the cached result (lines and picture)

private:
    struct Inputs;
    // What the layout asks of a text (its preferred size) changes with these.
    template <class T>
    void Put(T& field, T v) {
        if (field == v) return;
        field = std::move(v);
        LayoutChanged();
    }
    const Layout& Resolve();
    void CurrentInputs(Inputs& in) const;

    std::string text_;
    std::string font_ = kDefaultFont;
    int fontSize_ = 40;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    float lineSpacing_ = 1;
    // Long compounds ("Saint-Vincent-et-les-Grenadines") may wrap after a hyphen
    // before best fit shrinks them or a word breaks between letters.
    bool breakAtHyphens_ = false;
    std::shared_ptr<const Layout> layout_;
    std::uint64_t revision_ = 1;  // bumps when the string changes
    std::shared_ptr<Inputs> lastInputs_;
};

}  // namespace engine
