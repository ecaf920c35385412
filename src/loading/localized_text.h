#pragma once
// Shows one interface text of the current language on the text element of its
// object, once the content has loaded.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "core/localization_item_type.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace quiz {

class LocalizedText : public engine::Component {
public:
    LocalizationItemType key = LocalizationItemType::play_button;
    bool toUpperCase = false;
    bool toLowerCase = false;

    void Awake() override;
    void Start() override;
    void CodeValue(LocalizationItemType /*key*/) {}

    engine::Text* text() const { return text_.get(); }
    static void Describe(engine::Fields& f);

private:
    void SetValue();
    engine::Routine WaitAndSet();
    engine::Ref<engine::Text> text_;
    bool set_ = false;
};

// Placeholders in double braces: {{category}} is the current category's name,
// {{key}} another text of the current language.
std::string RenderMustache(const std::string& text, std::optional<LocalizationItemType> key = std::nullopt);

// Case mapping that also knows the accented Latin and the Cyrillic letters the
// game's languages use.
std::string ToUpperUtf8(const std::string& text);
std::string ToLowerUtf8(const std::string& text);

}  // namespace quiz
