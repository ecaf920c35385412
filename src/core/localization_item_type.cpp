/*
 * Keeps two parallel tables, content names and English starting texts, both indexed by the numeric
 * value of a LocalizationItemType. Lookups go from key to name, from key to text, or from content
 * text back to a key, and a walk over the second table yields the items for a new asset. Position
 * is the only link between the enum and the tables, so all three must change together.
 */
#include "core/localization_item_type.h"

#include <charconv>

namespace quiz {
namespace {

// Slot n names the enumerator with value n. An extra entry fails to compile, but a forgotten one
// compiles: later names shift down and the last slot becomes a null pointer.
constexpr std::array<const char*, kLocalizationItemTypeCount> kNames = {
    "play_button",
    "about_button",
    "quit_button",
    "back_button",
    "about_text",
    "locked_text",
    "reveal_one_letter",
    "remove_excess",
    "get_answer",
    "get_coins",
    "watch_a_video",
    "buy",
    "continue",
    "main_menu",
    "level_complete",
    "rate_text",
    "rate",
    "never",
    "later",
    "data_collection_consent",
    "personalized_ads",
    "ads_dialog",
    "yes",
    "no",
    "saved_progress_message",
    "wish_to_load",
    "gdpr_dialog",
    "gdpr_dialog_ads",
    "confirm",
    "learn_more",
    "remove_one_option",
    "remove_two_options",
    "chanse_to_mistake",
    "sharing_text",
    "sharing_title",
    "sharing_button",
    "bet",
    "education_hints",
    "education_clear",
    "education_erasure",
    "education_pixelate_button",
    "education_pixelate_image",
    "education_aim_button",
    "education_aim_image",
    "education_task_description",
    "education_bet",
    "more_games",
    "retry",
    "sharing_message",
    "settings",
    "googleplaygames",
    "privacy",
    "language",
    "sounds",
    "music",
    "privacy_policy",
    "ads_settings",
    "advertising",
    "my_data",
    "policy",
    "cloud_save",
    "no_thanks",
    "empty",
    "reload",
    "unable_to_continue",
    "buy_for",
    "get",
    "coins",
    "select_category",
    "suggest_gpgames",
    "education_chance_to_mistake",
    "bonus",
    "reveal",
    "remove",
    "solve",
    "main",
    "cat_name_all",
    "cat_name_europe"
};

// A null entry marks a key without a starting text. It still needs its slot: without the null at
// 41, the text for education_aim_button would move from 42 to 41.
constexpr std::array<const char*, kLocalizationItemTypeCount> kStartingTexts = {
    "Play",
    "About",
    "Quit",
    "Back",
    "Get ready to solve some picture puzzles! Get stuck? Use hints! Earn coins by completing tasks or watching short videos! Have fun!",
    "locked",
    "Reveal one letter",
    "Remove excess",
    "Get the answer",
    "Get coins",
    "Watch a video",
    "Buy",
    "Continue",
    "Main menu",
    "Level complete!",
    "How do you like the gameplay so far? Please give us a feedback by rating the game in the store!",
    "Rate!",
    "Never",
    "Not now",
    "Data collection consent",
    "Personalized advertisements",
    "Allow AD networks too use collected data and show personalized advertisements",
    "Yes",
    "No",
    "Looks like you have a better progress!",
    "Do you wish to load it?",
    "Hello there! Just to let you know, we use your gameplay and device data with your consent to improve our game!",
    "Do you want us to present you relevant advertising that fits your interests?",
    "Confirm",
    "Learn more",
    "Remove one option",
    "Remove two options",
    "Chance to mistake",
    "Please help me to complete the level in the category «{{category}}»!",
    "Ask a friend for help",
    "Ask friends",
    "Bet",
    "Get stuck? Use hints!",
    "Press the letter to clear. Swipe the to clear the field.",
    "Scrape the film to reveal the image!",
    "Press to make the image more clear!",
    nullptr,
    "Press to start aiming. Press a second time to shoot!",
    nullptr,
    "Press to get usefull info about the task!",
    "How difficult this task is? Make a bet! If you answer incorrectly, then you will lose the bet, otherwise it will double",
    "More games",
    "Retry",
    nullptr,
    "Settings",
    "GP games",
    "Privacy",
    "Language",
    "Sounds",
    "Music",
    "Privacy policy",
    "Ads settings",
    "Advertising",
    "My data",
    "Policy",
    "Cloud save",
    "No, thanks",
    "",
    "Reload",
    "Unable to continue",
    "Buy for",
    "Get",
    "coins",
    "Select a category",
    "Do you want to use GooglePlayGames to save your game progress to keep it always sync?",
    "You can answer incorrectly and the game will continue. If you answer correctly, you will get back the spent coins",
    "bonus",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr
};

}  // namespace

// Keys outside the table can come from ParseLocalizationItemType, so they give an empty string
// here instead of an out-of-bounds read.
const char* ToString(LocalizationItemType key) {
    const auto i = static_cast<std::int32_t>(key);
    if (i < 0 || i >= kLocalizationItemTypeCount) return "";
    return kNames[static_cast<std::size_t>(i)];
}

// Names are tried before numbers, and case matters; RenderPlaceholders lowercases its text first
// for this reason. Both "buy" and "11" give key 11.
std::optional<LocalizationItemType> ParseLocalizationItemType(std::string_view text) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (text == kNames[i]) return static_cast<LocalizationItemType>(i);
    }
    std::int32_t n = 0;
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, n);
    // The number must fill the whole text: "12" gives continue_, while "12x" stops early and gives
    // nullopt, as does a value too large for 32 bits. It is not compared with the key count, so
    // the result may have no slot in the tables.
    if (!text.empty() && ec == std::errc() && p == end) return static_cast<LocalizationItemType>(n);
    return std::nullopt;
}

// Null stands both for a key outside the table and for an empty slot, so test it before building a
// string.
const char* StartingEnglishText(LocalizationItemType key) {
    const auto i = static_cast<std::int32_t>(key);
    if (i < 0 || i >= kLocalizationItemTypeCount) return nullptr;
    return kStartingTexts[static_cast<std::size_t>(i)];
}

std::vector<LocalizationItem> StartingLocalizationItems() {
    std::vector<LocalizationItem> items;
    for (std::size_t i = 0; i < kStartingTexts.size(); ++i) {
        // Null slots are skipped because a std::string cannot be built from a null pointer.
        // Positions therefore drift from keys: key 42 lands at position 41.
        if (kStartingTexts[i]) items.emplace_back(static_cast<LocalizationItemType>(i), kStartingTexts[i]);
    }
    return items;
}

}  // namespace quiz
