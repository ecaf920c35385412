#pragma once
// Keys of the user-interface texts held by each language's content asset.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiz {

enum class LocalizationItemType : std::int32_t {
    play_button = 0,
    about_button = 1,
    quit_button = 2,
    back_button = 3,
    about_text = 4,
    locked_text = 5,
    reveal_one_letter = 6,
    remove_excess = 7,
    get_answer = 8,
    get_coins = 9,
    watch_a_video = 10,
    buy = 11,
    continue_ = 12,  // "continue" in content; the word is taken by C++
    main_menu = 13,
    level_complete = 14,
    rate_text = 15,
    rate = 16,
    never = 17,
    later = 18,
    data_collection_consent = 19,
    personalized_ads = 20,
    ads_dialog = 21,
    yes = 22,
    no = 23,
    saved_progress_message = 24,
    wish_to_load = 25,
    gdpr_dialog = 26,
    gdpr_dialog_ads = 27,
    confirm = 28,
    learn_more = 29,
    remove_one_option = 30,
    remove_two_options = 31,
    chanse_to_mistake = 32,
    sharing_text = 33,
    sharing_title = 34,
    sharing_button = 35,
    bet = 36,
    education_hints = 37,
    education_clear = 38,
    education_erasure = 39,
    education_pixelate_button = 40,
    education_pixelate_image = 41,
    education_aim_button = 42,
    education_aim_image = 43,
    education_task_description = 44,
    education_bet = 45,
    more_games = 46,
    retry = 47,
    sharing_message = 48,
    settings = 49,
    googleplaygames = 50,
    privacy = 51,
    language = 52,
    sounds = 53,
    music = 54,
    privacy_policy = 55,
    ads_settings = 56,
    advertising = 57,
    my_data = 58,
    policy = 59,
    cloud_save = 60,
    no_thanks = 61,
    empty = 62,
    reload = 63,
    unable_to_continue = 64,
    buy_for = 65,
    get = 66,
    coins = 67,
    select_category = 68,
    suggest_gpgames = 69,
    education_chance_to_mistake = 70,
    bonus = 71,
    reveal = 72,
    remove = 73,
    solve = 74,
    main = 75,
    cat_name_all = 76,
    cat_name_europe = 77
};

inline constexpr int kLocalizationItemTypeCount = 78;

// The key's identifier as written in content ("play_button").
const char* ToString(LocalizationItemType key);
// Accepts a key's name or its number.
std::optional<LocalizationItemType> ParseLocalizationItemType(std::string_view text);
// English text a new content asset starts with; null for keys that start without one.
const char* StartingEnglishText(LocalizationItemType key);

struct LocalizationItem {
    LocalizationItemType key = LocalizationItemType::play_button;
    std::string value;
    LocalizationItem() = default;
    LocalizationItem(LocalizationItemType k, std::string v) : key(k), value(std::move(v)) {}
    bool operator==(const LocalizationItem&) const = default;
    template <class F>
    void Describe(F& f) {
        f("key", key);
        f("value", value);
    }
};

// The items a freshly created content asset holds, in key order.
std::vector<LocalizationItem> StartingLocalizationItems();

}  // namespace quiz
