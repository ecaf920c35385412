/*
 * Builds phrase-table keys for regions and modes and joins the translated parts into a title,
 * using the raw key text for a part that has no translation.
 */
#include "core/category_names.h"

#include <cctype>

#include "core/category_key.h"
#include "engine/services/translation.h"

namespace quiz {
namespace {

// An empty translation counts as a missing one, so a title never shows a blank part because of the
// table.
std::string Term(const std::string& key, const std::string& fallback) {
    if (engine::Translation::Has(key)) {
        std::string text = engine::Translation::Get(key);
        if (!text.empty()) return text;
    }
    return fallback;
}

}  // namespace

std::string RegionTermKey(const std::string& region) {
    std::string key = region;
    if (region == "all")
        key = "all_flags";
    else if (region == "na")
        key = "north_america";
    else if (region == "sa")
        key = "south_america";
    return "ui_" + key;
}

std::string ModeTermKey(const std::string& mode) {
    std::string key = mode;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "ui_" + key;
}

std::string CategoryTitle(const std::string& folderName, const std::string& separator) {
    const CategoryKey key = CategoryKey::Parse(folderName);
    const auto cut = folderName.find('_');
    // The mode's text is cut out again here because CategoryKey keeps only the enum, and an
    // unknown mode still has to be shown by its own word.
    const std::string mode = cut == std::string::npos ? folderName : folderName.substr(cut + 1);
    const std::string modeName = Term(ModeTermKey(mode), mode);
    if (key.region.empty()) return modeName;
    return Term(RegionTermKey(key.region), key.region) + separator + modeName;
}

}  // namespace quiz
