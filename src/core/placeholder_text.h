#pragma once
// Fills the double-brace placeholders of localized texts: {{category}} becomes the
// current category's name, {{some_key}} the text stored under that key.
#include <map>
#include <optional>
#include <string>

#include "core/localization_item_type.h"

namespace quiz {

using LocalizedTextMap = std::map<LocalizationItemType, std::string>;

// `renderingKey` is the key whose text is being rendered; a placeholder naming it
// renders empty, as does any unknown name.
std::string RenderPlaceholders(std::string text, std::optional<LocalizationItemType> renderingKey,
                               const LocalizedTextMap& texts, const std::string& categoryName);

}  // namespace quiz
