/*
 * Looks up the string for a component's key, changes its case if asked, and puts it on the text
 * element found in Awake. Start does this at once when the controller reports its data ready;
 * otherwise a routine waits for that and then calls the same SetValue. A component applies its
 * text a single time, so changing the key or the case flags afterwards has no effect. Case mapping
 * and placeholder rendering are free functions that need no component.
 */
#include "loading/localized_text.h"

#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "core/placeholder_text.h"

namespace quiz {

ENGINE_COMPONENT(LocalizedText);

// Templates name the key as content does ("play_button").
[[maybe_unused]] const bool kKeyNamesRegistered = [] {
    std::vector<std::pair<std::string, std::int64_t>> names;
    // Numbers from 0 up are cast straight to the enumeration, so its values must run without gaps
    // up to the count.
    for (int i = 0; i < kLocalizationItemTypeCount; ++i)
        names.emplace_back(ToString(static_cast<LocalizationItemType>(i)), i);
    engine::detail::RegisterEnumNames(typeid(LocalizationItemType), std::move(names));
    return true;
}();

namespace {

// Latin Extended-A pairs its letters upper-then-lower, starting on an even code
// point in some runs and on an odd one in others.
bool EvenUpper(char32_t c) { return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177); }
bool OddUpper(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

// Shifts a code point by the fixed distance between the cases in its block and returns it
// unchanged when no rule fits. In the paired runs the distance is one: U+0101 is odd in an
// even-upper run, so it becomes U+0100.
char32_t MapCase(char32_t c, bool upper) {
    if (upper) {
        if (c >= U'a' && c <= U'z') return c - 32;
        // U+00F7 here and U+00D7 below are the division and multiplication signs, which sit among
        // the letters but have no case.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
        if (c >= 0x430 && c <= 0x44F) return c - 32;
        if (c >= 0x450 && c <= 0x45F) return c - 80;
        // U+0130 and U+0131 are neighbours but not a case pair (dotted capital I, dotless small
        // i), so both directions leave them alone.
        if (EvenUpper(c) && (c & 1) && c != 0x131) return c - 1;
        if (OddUpper(c) && !(c & 1)) return c - 1;
        if (c == 0xFF) return 0x178;
    } else {
        if (c >= U'A' && c <= U'Z') return c + 32;
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
        if (c >= 0x410 && c <= 0x42F) return c + 32;
        if (c >= 0x400 && c <= 0x40F) return c + 80;
        if (EvenUpper(c) && !(c & 1) && c != 0x130) return c + 1;
        if (OddUpper(c) && (c & 1)) return c + 1;
        if (c == 0x178) return 0xFF;
    }
    return c;
}

// A mapped letter keeps its encoded length, so the output is as long as the input. For example, C3
// A9 decodes to U+00E9, maps to U+00C9 and is written as C3 89. A two-byte lead cut off at the end
// of the string is copied as it is.
std::string MapUtf8(const std::string& s, bool upper) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // Only one- and two-byte sequences hold letters we map; copy the rest.
        if (b < 0x80) {
            out += static_cast<char>(MapCase(b, upper));
            ++i;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < s.size()) {
            char32_t c = ((b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            c = MapCase(c, upper);
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
            i += 2;
        } else {
            out += s[i++];
        }
    }
    return out;
}

}  // namespace

std::string ToUpperUtf8(const std::string& text) { return MapUtf8(text, true); }
std::string ToLowerUtf8(const std::string& text) { return MapUtf8(text, false); }

std::string RenderMustache(const std::string& text, std::optional<LocalizationItemType> key) {
    GameController* controller = GameController::Instance();
    if (!controller) return RenderPlaceholders(text, key, {}, "");
    return RenderPlaceholders(text, key, controller->LocalizedText(), controller->CurrentCategory.localizedName);
}

void LocalizedText::Describe(engine::Fields& f) {
    f.Field("key", &LocalizedText::key);
    f.Field("toUpperCase", &LocalizedText::toUpperCase);
    f.Field("toLowerCase", &LocalizedText::toLowerCase);
}

void LocalizedText::Awake() { text_ = GetComponent<engine::Text>(); }

void LocalizedText::Start() {
    GameController* controller = GameController::Instance();
    if (controller && controller->IsDataReady())
        SetValue();
    else
        StartRoutine(WaitAndSet());
}

engine::Routine LocalizedText::WaitAndSet() {
    std::function<bool()> ready = [] {
        // Looked up again on each check, because the controller may not exist yet when the wait
        // begins.
        GameController* c = GameController::Instance();
        return c && c->IsDataReady();
    };
    engine::WaitUntil wait(std::move(ready));
    co_await wait;
    SetValue();
}

void LocalizedText::SetValue() {
    if (set_) return;
    set_ = true;
    GameController* controller = GameController::Instance();
    if (!controller || !text_) return;
    std::string value = controller->GetLocalizedValue(key);
    // Upper case wins when both flags are set.
    if (toUpperCase)
        value = ToUpperUtf8(value);
    else if (toLowerCase)
        value = ToLowerUtf8(value);
    text_->SetText(value);
}

}  // namespace quiz
