#include "engine/ui/text.h"

#include "engine/ui/outline.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/texture.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"

namespace engine {

ENGINE_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                         {"UpperCenter", TextAnchor::UpperCenter},
                         {"UpperRight", TextAnchor::UpperRight},
                         {"MiddleLeft", TextAnchor::MiddleLeft},
                         {"MiddleCenter", TextAnchor::MiddleCenter},
                         {"MiddleRight", TextAnchor::MiddleRight},
                         {"LowerLeft", TextAnchor::LowerLeft},
                         {"LowerCenter", TextAnchor::LowerCenter},
                         {"LowerRight", TextAnchor::LowerRight}});
ENGINE_ENUM(HorizontalWrapMode, {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
ENGINE_ENUM(VerticalWrapMode, {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
ENGINE_ENUM(FontStyle, {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});

void Text::Describe(Fields& f) {
    DescribeGraphic(f);
    f.Field("text", &Text::text_);
    f.Field("font", &Text::font_);
    f.Field("fontSize", &Text::fontSize_);
    f.Field("fontStyle", &Text::fontStyle_);
    f.Field("alignment", &Text::alignment_);
    f.Field("horizontalOverflow", &Text::horizontalOverflow_);
    f.Field("verticalOverflow", &Text::verticalOverflow_);
    f.Field("bestFit", &Text::bestFit_);
    f.Field("minSize", &Text::minSize_);
    f.Field("maxSize", &Text::maxSize_);
    f.Field("lineSpacing", &Text::lineSpacing_);
    f.Field("breakAtHyphens", &Text::breakAtHyphens_);
}
ENGINE_COMPONENT(Text);

struct Text::Layout {
    std::vector<std::string> lines;
    int fontSize = 0;     // canvas units (after best fit)
    float widthPx = 0, heightPx = 0;
    float scale = 1;      // pixels per canvas unit it was made for
    int cutLines = 0;     // lines Truncate left out
    std::shared_ptr<Texture> texture;
};

struct Text::Inputs {
    std::uint64_t revision = 0;
    std::string font;
    int fontSize = 0, minSize = 0, maxSize = 0;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
    VerticalWrapMode vwrap = VerticalWrapMode::Truncate;
    bool bestFit = false, hyphens = false;
    float lineSpacing = 1, width = 0, height = 0, scale = 1, textScale = 1;
    bool operator==(const Inputs&) const = default;
};

namespace {

struct FontKey {
    std::string path;
    int style;
    int px;
    bool operator<(const FontKey& o) const { return std::tie(path, style, px) < std::tie(o.path, o.style, o.px); }
};

struct OpenFont {
    TTF_Font* font = nullptr;
    std::uint64_t used = 0;  // when it was last asked for
};

struct TextState {
    // Each open size holds a FreeType face and HarfBuzz's font, face and shaping
    // plans, 150-200 KB; best fit tries a handful of sizes per text, so a few
    // screens open fifty. The sizes asked for least recently close past kMaxFonts.
    std::map<FontKey, OpenFont> fonts;
    std::uint64_t fontUses = 0;
    static constexpr size_t kMaxFonts = 10;
    std::map<std::string, std::string> resolved;  // font name -> file
    std::unordered_map<std::string, std::shared_ptr<const Text::Layout>> cache;
    std::deque<std::string> order;
    std::uint64_t renders = 0;
    std::size_t cachedBytes = 0;  // pixels of the cached pictures
    bool ttfReady = false;
    // Measured widths per open font (a font's widths go when it closes, so a
    // pointer names one font, size and style). Layout asks for the same widths
    // every frame it runs.
    std::unordered_map<TTF_Font*, std::unordered_map<std::string, int>> widths;
    std::size_t widthCount = 0;
    static constexpr size_t kMaxWidths = 1u << 14;
    // Bounded by count and by picture bytes: a long list of texts (the learn
    // screen's cards) must not keep every picture it ever drew.
    static constexpr size_t kMaxCached = 1024;
    static constexpr size_t kMaxCachedBytes = 1u << 19;

    // The fonts stay open for the whole run; they go with the process. Each one
    // holds a FreeType face and HarfBuzz's font, face and shaping plans, so
    // leaving them to the exit would read as hundreds of leaks in a leak check.
    ~TextState() {
        widths.clear();
        for (auto& [key, open] : fonts)
            if (open.font) TTF_CloseFont(open.font);
        fonts.clear();
        if (ttfReady) TTF_Quit();
    }
};
TextState& TS() {
    static TextState s;
    return s;
}

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Tries the name as a file path, then as a resource, then falls back to the system font. The
// fallback is remembered too, so a missing font is warned about once per name until ClearCache
// forgets it.
std::string ResolveFontFile(const std::string& name) {
    auto& s = TS();
    if (auto it = s.resolved.find(name); it != s.resolved.end()) return it->second;
    std::string file;
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing.
    if (name.size() > 4 && std::filesystem::is_regular_file(name, ec)) {
        file = name;
    } else if (auto p = Resources::ResolvePath(name, {"ttf", "otf"})) {
        file = *p;
    } else {
        Log::Warning("Font " + name + " not found; using the system font");
        file = kSystemFont;
    }
    s.resolved[name] = file;
    return file;
}

// "fonts/DejaVuSans.ttf" -> "fonts/DejaVuSansCondensed-Bold.ttf" when that file exists.
std::string BoldSibling(const std::string& file) {
    const std::filesystem::path path(file);
    std::filesystem::path bold = path;
    bold.replace_filename(path.stem().string() + "Condensed-Bold" + path.extension().string());
    std::error_code ec;
    // An empty string tells GetFont that there is no bold face to open.
    return std::filesystem::is_regular_file(bold, ec) ? bold.string() : std::string();
}

TTF_Font* GetFont(const std::string& name, FontStyle style, int px) {
    auto& s = TS();
    if (!s.ttfReady) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text cannot start the font engine: ") + TTF_GetError());
            return nullptr;
        }
        s.ttfReady = true;
    }
    const std::string file = ResolveFontFile(name);
    // One open font per pixel size: resizing an open font leaks in this SDL_ttf.
    FontKey key{file, static_cast<int>(style), std::max(1, px)};
    if (auto it = s.fonts.find(key); it != s.fonts.end()) {
        it->second.used = ++s.fontUses;
        return it->second.font;
    }
    if (s.fonts.size() >= TextState::kMaxFonts) {
        auto oldest = std::min_element(s.fonts.begin(), s.fonts.end(),
                                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        if (auto w = s.widths.find(oldest->second.font); w != s.widths.end()) {
            s.widthCount -= w->second.size();
            s.widths.erase(w);
        }
        TTF_CloseFont(oldest->second.font);
        s.fonts.erase(oldest);
    }
    OpenFont& open = s.fonts[key];
    open.used = ++s.fontUses;
    TTF_Font*& font = open.font;
    {
        // Bold text uses a drawn bold face of the family ("<font>Condensed-Bold.ttf"
        // beside the regular one: about as wide as thickened regular text, so
        // lines wrap as before) where there is one. Thickening the regular
        // outlines runs small marks together: the two dots of ü or ë became a bar.
        const std::string boldFile = style == FontStyle::Bold ? BoldSibling(file) : std::string();
        if (!boldFile.empty()) font = TTF_OpenFont(boldFile.c_str(), std::max(1, px));
        const bool drawnBold = font != nullptr;
        if (!font) font = TTF_OpenFont(file.c_str(), std::max(1, px));
        if (!font && file != kSystemFont) font = TTF_OpenFont(kSystemFont, std::max(1, px));
        if (!font) {
            Log::Error("Cannot open font " + file + ": " + TTF_GetError());
            s.fonts.erase(key);
            return nullptr;
        }
        if (style == FontStyle::Bold && !drawnBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    return font;
}

// Width in pixels of one line, measured once per font and string. A failed measurement counts as
// 0.
int Width(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    auto& st = TS();
    auto& known = st.widths[f];
    if (auto it = known.find(s); it != known.end()) return it->second;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    // When full, all tables are emptied together, which needs no record of age. The strings still
    // in use are simply measured again.
    if (st.widthCount >= TextState::kMaxWidths) {
        for (auto& [font, table] : st.widths) table.clear();
        st.widthCount = 0;
    }
    st.widths[f].emplace(s, w);
    ++st.widthCount;
    return w;
}

// Steps from one character to the next by skipping UTF-8 continuation bytes (10xxxxxx): "ü" is two
// bytes, so index 0 gives 2. The index must lie inside the string.
size_t Utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Greedy word wrap; a word wider than the line is broken between characters,
// or after a hyphen first where the text allows it.
std::vector<std::string> WrapLines(TTF_Font* f, const std::string& text, float maxWidth, bool hyphens = false) {
    // The half pixel best fit allows too, so a word it sized to the line stays whole.
    const float fit = maxWidth + 0.5f;
    std::vector<std::string> lines;
    size_t start = 0;
    // One pass per paragraph. A newline at the end leaves an empty last paragraph, so "a\n" gives
    // two lines.
    while (true) {
        const size_t nl = text.find('\n', start);
        const std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A negative width means no wrapping; the paragraphs are returned as they are.
        if (maxWidth < 0) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            bool any = false;
            // The <= lets an empty paragraph run once and so produce its blank line.
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                std::string word = para.substr(i, sp - i);
                i = sp + 1;
                // Spaces inside a line survive, since an empty word between two spaces still adds
                // one. At the start of a line they are dropped, because an empty line takes the
                // next word without a space.
                std::string cand = line.empty() ? word : line + " " + word;
                if (Width(f, cand) <= fit) {
                    line = std::move(cand);
                    any = true;
                    continue;
                }
                if (!line.empty()) lines.push_back(line);
                line.clear();
                // The word alone, broken if it has to be: after a hyphen when one
                // fits ("Saint-Vincent-" / "et-les-Grenadines"), else between letters.
                while (Width(f, word) > fit && word.size() > 1) {
                    size_t cut = 0;
                    // Looks for the last hyphen whose left part still fits. A hyphen at the very
                    // end is left out, as cutting after it would leave nothing for the next line.
                    for (size_t h = hyphens ? word.find('-') : std::string::npos; h != std::string::npos && h + 1 < word.size();
                         h = word.find('-', h + 1)) {
                        if (Width(f, word.substr(0, h + 1)) > fit) break;
                        cut = h + 1;
                    }
                    if (cut == 0) {
                        size_t next = Utf8Next(word, 0);
                        // Grows the piece by whole characters, so a multi-byte one is not split.
                        while (next < word.size() && Width(f, word.substr(0, next)) <= fit) {
                            cut = next;
                            next = Utf8Next(word, next);
                        }
                    }
                    // Not even one character fits: take it anyway, so the word gets shorter on
                    // every pass and the loop ends.
                    if (cut == 0) cut = Utf8Next(word, 0);
                    lines.push_back(word.substr(0, cut));
                    word = word.substr(cut);
                }
                // What is left of the word opens the next line, and following words may still join
                // it.
                line = word;
                any = true;
            }
            if (any || lines.empty() || !line.empty()) lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// The widest piece a line can break into: its words, or with `hyphens` also
// the parts of a hyphenated word with their hyphens ("Saint-", "Vincent-", ...).
int LongestWord(TTF_Font* f, const std::string& line, bool hyphens = false) {
    int widest = 0;
    for (size_t i = 0; i <= line.size();) {
        size_t end = line.find_first_of(hyphens ? " -" : " ", i);
        if (end == std::string::npos) end = line.size();
        // A hyphen belongs to the piece before it and counts towards its width; a space does not.
        const size_t piece = end < line.size() && line[end] == '-' ? end + 1 : end;
        widest = std::max(widest, Width(f, line.substr(i, piece - i)));
        i = end + 1;
    }
    return widest;
}

// The first line takes the full font height and each further one a line skip times the spacing:
// height 20, skip 24, spacing 1.5 and three lines give 20 + 2 * 24 * 1.5 = 92. Zero lines must
// return early because n - 1 would wrap around.
float BlockHeight(TTF_Font* f, size_t n, float spacing) {
    if (n == 0) return 0;
    return static_cast<float>(TTF_FontHeight(f)) + (n - 1) * TTF_FontLineSkip(f) * spacing;
}

// Pixels per canvas unit, with the viewport height standing for 1920 units: at 1080 pixels the
// scale is 0.5625, so a font size of 40 becomes 22.5 pixels before rounding.
float PixelScale() { return Camera::Viewport().height / 1920.f; }

float textScale = 1;

int Scaled(int size) { return std::max(1, static_cast<int>(std::lround(size * textScale))); }

}  // namespace

float Text::TextScale() { return textScale; }

void Text::SetTextScale(float scale) {
    scale = std::clamp(scale, 0.5f, 3.f);
    if (scale == textScale) return;
    textScale = scale;
    // Every preferred size changes, so every tree lays out again.
    for (GameObject* root : SceneManager::Roots()) root->MarkLayoutDirty();
    for (GameObject* root : SceneManager::KeptRoots()) root->MarkLayoutDirty();
}

std::uint64_t Text::RenderCount() { return TS().renders; }

void Text::OnDisable() {
    // A hidden text lets its picture go; the cache brings it back if it is still there.
    layout_.reset();
    // Goes together with the layout, so the next Resolve takes a fresh snapshot and asks the
    // shared cache.
    lastInputs_.reset();
}

// Forgets layouts and resolved font names, but keeps fonts open and widths known, since the width
// tables are keyed by font pointer. Texts that hold a layout keep it alive and go on using it
// until their inputs change.
void Text::ClearCache() {
    auto& s = TS();
    s.cache.clear();
    s.order.clear();
    s.cachedBytes = 0;
    s.resolved.clear();
}

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    // The new revision is what makes Resolve see the change, as the snapshot does not hold the
    // text itself.
    ++revision_;
    LayoutChanged();
}

void Text::CurrentInputs(Inputs& in) const {
    in.revision = revision_;
    in.font = font_;
    in.fontSize = fontSize_;
    in.minSize = minSize_;
    in.maxSize = maxSize_;
    in.style = fontStyle_;
    in.alignment = alignment_;
    in.wrap = horizontalOverflow_;
    in.vwrap = verticalOverflow_;
    in.bestFit = bestFit_;
    in.hyphens = breakAtHyphens_;
    in.lineSpacing = lineSpacing_;
    if (const RectTransform* rt = gameObject()->rectTransform()) {
        const Vec2 sz = rt->rect().size();
        in.width = sz.x;
        in.height = sz.y;
    }
    in.scale = PixelScale();
    in.textScale = textScale;
}

const Text::Layout& Text::Resolve() {
    // Every text asks this every frame: the inputs go into one kept record, whose
    // font name keeps its buffer, so asking allocates nothing.
    static Inputs in;
    CurrentInputs(in);
    if (layout_ && lastInputs_ && *lastInputs_ == in) return *layout_;
    if (!lastInputs_) lastInputs_ = std::make_shared<Inputs>();
    *lastInputs_ = in;

    auto& s = TS();
    std::string key = text_;
    key += '\x1f' + font_ + '\x1f' + std::to_string(fontSize_) + ',' + std::to_string(minSize_) + ',' +
           std::to_string(maxSize_) + ',' + std::to_string(static_cast<int>(fontStyle_)) + ',' +
           std::to_string(static_cast<int>(alignment_)) + ',' + std::to_string(static_cast<int>(horizontalOverflow_)) +
           ',' + std::to_string(static_cast<int>(verticalOverflow_)) + ',' + (bestFit_ ? "b" : "-") + (breakAtHyphens_ ? "h" : "") + ',' +
           std::to_string(lineSpacing_) + ',' + std::to_string(in.width) + ',' + std::to_string(in.height) + ',' +
           std::to_string(in.scale) + ',' + std::to_string(textScale);
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        layout_ = it->second;
        return *layout_;
    }

    auto out = std::make_shared<Layout>();
    out->scale = in.scale;
    const float wrapPx = horizontalOverflow_ == HorizontalWrapMode::Wrap ? in.width * in.scale : -1.f;
    const float boxH = in.height * in.scale;
    auto layoutAt = [&](int size, TTF_Font*& font) {
        font = GetFont(font_, fontStyle_, static_cast<int>(std::lround(size * in.scale)));
        return font ? WrapLines(font, text_, wrapPx, breakAtHyphens_) : std::vector<std::string>{};
    };
    TTF_Font* font = nullptr;
    // The largest size in [lo, hi] whose lines fit the rect; lo when none does.
    auto fitBetween = [&](int lo, int hi) {
        int best = lo;
        const int smallest = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            std::vector<std::string> lines = layoutAt(mid, font);
            bool fits = font && BlockHeight(font, lines.size(), lineSpacing_) <= boxH + 0.5f;
            if (fits && wrapPx >= 0)
                for (const auto& l : lines) fits = fits && Width(font, l) <= wrapPx + 0.5f;
            // Shrink rather than break a word between its letters.
            if (fits && wrapPx >= 0 && mid > smallest)
                for (const auto& w : WrapLines(font, text_, -1)) fits = fits && LongestWord(font, w, breakAtHyphens_) <= wrapPx + 0.5f;
            if (fits && wrapPx < 0) {
                for (const auto& l : lines) fits = fits && Width(font, l) <= in.width * in.scale + 0.5f;
            }
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return best;
    };
    int size = fontSize_;
    if (bestFit_ && !text_.empty()) {
        const int lo = std::max(1, std::min(minSize_, maxSize_));
        size = fitBetween(lo, std::max(lo, Scaled(std::max(minSize_, maxSize_))));
    } else if (textScale > 1 && !text_.empty() && in.width > 1 && in.height > 1) {
        // Larger text grows as far as the box allows, never below its own size.
        size = fitBetween(fontSize_, std::max(fontSize_, Scaled(fontSize_)));
    } else {
        size = Scaled(fontSize_);
    }
    out->fontSize = size;
    out->lines = layoutAt(size, font);
    if (font && verticalOverflow_ == VerticalWrapMode::Truncate && out->lines.size() > 1) {
        // Whole lines only, but never nothing: a box a little short of one line still shows it.
        size_t keep = 1;
        while (keep < out->lines.size() && BlockHeight(font, keep + 1, lineSpacing_) <= boxH + 0.5f) ++keep;
        out->cutLines = static_cast<int>(out->lines.size() - keep);
        out->lines.resize(keep);
    }
    if (font && !text_.empty()) {
        std::vector<int> widths;
        int maxW = 0;
        for (const auto& l : out->lines) {
            widths.push_back(Width(font, l));
            maxW = std::max(maxW, widths.back());
        }
        const int h = static_cast<int>(std::ceil(BlockHeight(font, out->lines.size(), lineSpacing_)));
        out->widthPx = static_cast<float>(maxW);
        out->heightPx = static_cast<float>(h);
        if (maxW > 0 && h > 0) {
            auto tex = std::make_shared<Texture>(maxW, h, TextureFormat::RGBA32);
            tex->Fill({255, 255, 255, 0});
            auto& raw = tex->MutableRawData();
            const int col = static_cast<int>(alignment_) % 3;
            for (size_t i = 0; i < out->lines.size(); ++i) {
                if (out->lines[i].empty()) continue;
                SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, out->lines[i].c_str(), SDL_Color{255, 255, 255, 255});
                if (!glyphs) continue;
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(glyphs);
                if (!rgba) continue;
                const int x0 = col == 0 ? 0 : (col == 1 ? (maxW - widths[i]) / 2 : maxW - widths[i]);
                const int y0 = static_cast<int>(std::lround(i * TTF_FontLineSkip(font) * lineSpacing_));
                SDL_LockSurface(rgba);
                for (int y = 0; y < rgba->h && y0 + y < h; ++y) {
                    const auto* src = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
                    for (int x = 0; x < rgba->w && x0 + x < maxW; ++x) {
                        const size_t o = (static_cast<size_t>(y0 + y) * maxW + (x0 + x)) * 4;
                        raw[o + 3] = std::max(raw[o + 3], src[x * 4 + 3]);
                    }
                }
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
            }
            tex->SetName("text");
            out->texture = tex;
        }
        ++s.renders;
    }
    auto bytesOf = [](const std::shared_ptr<const Layout>& l) -> std::size_t {
        return l && l->texture ? l->texture->RawData().size() : 0;
    };
    if (auto [it, added] = s.cache.emplace(key, out); added) {
        s.order.push_back(key);
    } else {
        s.cachedBytes -= bytesOf(it->second);
        it->second = out;
    }
    s.cachedBytes += bytesOf(out);
    while (s.order.size() > 1 &&
           (s.order.size() > TextState::kMaxCached || s.cachedBytes > TextState::kMaxCachedBytes)) {
        if (auto it = s.cache.find(s.order.front()); it != s.cache.end()) {
            s.cachedBytes -= bytesOf(it->second);
            s.cache.erase(it);
        }
        s.order.pop_front();
    }
    layout_ = out;
    return *layout_;
}

int Text::resolvedFontSize() { return Resolve().fontSize; }
int Text::lineCount() { return static_cast<int>(Resolve().lines.size()); }
int Text::cutLineCount() { return Resolve().cutLines; }

Rect Text::InkRect() {
    RectTransform* rt = gameObject()->rectTransform();
    const Layout& l = Resolve();
    if (!rt || !l.texture || text_.empty()) return {};
    const Texture& tex = *l.texture;
    const auto& raw = tex.RawData();
    const int w = tex.width(), h = tex.height();
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (raw[(static_cast<std::size_t>(y) * w + x) * 4 + 3] > 32) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // The picture's place in the rect, as Draw puts it (texture rows run top down).
    const Rect r = rt->rect();
    const float pw = l.widthPx / l.scale, ph = l.heightPx / l.scale;
    const int colIdx = static_cast<int>(alignment_) % 3, rowIdx = static_cast<int>(alignment_) / 3;
    const float left = colIdx == 0 ? r.xMin() : (colIdx == 1 ? r.center().x - pw / 2 : r.xMax() - pw);
    const float bottom = rowIdx == 0 ? r.yMax() - ph : (rowIdx == 1 ? r.center().y - ph / 2 : r.yMin());
    const float top = bottom + ph;
    return Rect::MinMax(left + x0 / l.scale, top - (y1 + 1) / l.scale, left + (x1 + 1) / l.scale, top - y0 / l.scale);
}

Vec2 Text::preferredSize() {
    const float scale = PixelScale();
    TTF_Font* font = GetFont(font_, fontStyle_, static_cast<int>(std::lround(Scaled(fontSize_) * scale)));
    if (!font || text_.empty()) return {0, 0};
    float w = 0;
    for (const auto& l : WrapLines(font, text_, -1)) w = std::max(w, static_cast<float>(Width(font, l)));
    float wrapW = -1;
    if (horizontalOverflow_ == HorizontalWrapMode::Wrap)
        if (const RectTransform* rt = gameObject()->rectTransform()) wrapW = rt->rect().width * scale;
    const size_t n = WrapLines(font, text_, wrapW > 0 ? wrapW : -1, breakAtHyphens_).size();
    return {w / scale, BlockHeight(font, n, lineSpacing_) / scale};
}

void Text::Draw(DrawList& out, float alpha) {
    if (text_.empty()) return;
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    const Color c = DrawColor();
    const Color col{c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a * alpha};
    // Fully transparent text leaves before Resolve, so it costs no layout.
    if (col.a <= 0) return;
    const Layout& l = Resolve();
    if (!l.texture) return;
    const Rect r = rt->rect();
    // Uses the scale the layout was made for: 120 pixels at 0.5 are 240 canvas units.
    const float w = l.widthPx / l.scale, h = l.heightPx / l.scale;
    const int colIdx = static_cast<int>(alignment_) % 3, rowIdx = static_cast<int>(alignment_) / 3;
    const float x = colIdx == 0 ? r.xMin() : (colIdx == 1 ? r.center().x - w / 2 : r.xMax() - w);
    // y is the bottom edge of the picture and grows upwards, so the top row starts a text height
    // below yMax.
    const float y = rowIdx == 0 ? r.yMax() - h : (rowIdx == 1 ? r.center().y - h / 2 : r.yMin());
    const Affine2D m = rt->LocalToWorld();
    // The outline is four copies of the same picture, shifted to the diagonals and drawn first so
    // the text covers them. Their alpha follows the text's own, so both fade together.
    if (const auto* outline = GetComponent<Outline>()) {
        const Color e = outline->effectColor;
        const Color ec{e.r, e.g, e.b, e.a * c.a * alpha};
        const Vec2 d = outline->effectDistance;
        if (ec.a > 0)
            for (const Vec2 o : {Vec2{d.x, d.y}, Vec2{-d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, -d.y}}) {
                const Vec3 s[4] = {m.Apply({x + o.x, y + o.y, 0}), m.Apply({x + o.x, y + h + o.y, 0}),
                                   m.Apply({x + w + o.x, y + h + o.y, 0}), m.Apply({x + w + o.x, y + o.y, 0})};
                out.Quad(l.texture, s, {0, 0, 1, 1}, ec);
            }
    }
    // Corners run bottom left, top left, top right, bottom right, in the same order as the
    // outline's quads.
    const Vec3 q[4] = {m.Apply({x, y, 0}), m.Apply({x, y + h, 0}), m.Apply({x + w, y + h, 0}), m.Apply({x + w, y, 0})};
    out.Quad(l.texture, q, {0, 0, 1, 1}, col);
}

}  // namespace engine
