// Costs of the core state work that runs on every level save and at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/country_content.h"
#include "content/level_data.h"
#include "core/game_settings.h"
#include "core/category_progress.h"
#include "engine/core/log.h"
#include "core/save_manager.h"
#include "engine/storage/player_prefs.h"

namespace {

using namespace quiz;

const char* kRegions[] = {"all", "europe", "asia", "africa", "na", "sa", "oceania"};
const char* kModes[] = {"Flag", "Capital", "Country", "Letters"};

// Seven regions times four modes give 28 categories in seven groups, with one saved state per
// category under the same key.
struct Content {
    std::vector<Category> categories;
    std::vector<SubCategory> groups;
    SaveManager store{nullptr, (std::filesystem::temp_directory_path() / "geoquiz_bench_saves.json").string()};
};

// Each category gets the given number of levels and a saved position halfway through: 250 levels
// put currentLevel at 125.
Content MakeContent(int levels) {
    Content c;
    int index = 1;
    for (const char* r : kRegions) {
        // The group takes the index its first category is about to get, as only categories advance
        // the counter: "all" and all_Flag share 1, "europe" and europe_Flag share 5.
        SubCategory g(index, r, {});
        for (const char* m : kModes) {
            const std::string key = std::string(r) + "_" + m;
            c.categories.push_back(Category(key, levels, index++));
            g.subcategories.push_back(key);
            LevelInfo info;
            info.directoryName = key;
            info.currentLevel = levels / 2;
            c.store.SetDirectoryState(info);
        }
        c.groups.push_back(g);
    }
    return c;
}

void BM_UpdateCategories(benchmark::State& state) {
    Content c = MakeContent(250);
    GameSettings settings;
    settings.enableSubcategories = state.range(0) != 0;
    // The lookup holds c by reference, so c has to outlive every call made through it.
    SavedStateLookup lookup = [&](const std::string& n) { return c.store.GetDirectoryState(n); };
    for (auto _ : state) {
        auto lists = ComputeCategoryLists(c.categories, c.groups, settings, lookup);
        benchmark::DoNotOptimize(lists);
    }
}
BENCHMARK(BM_UpdateCategories)->Arg(0)->Arg(1)->ArgName("subcategories")->Unit(benchmark::kMicrosecond);

// What a level save costs the menus: the kept lists refreshed from the saved state.
void BM_RefreshCategories(benchmark::State& state) {
    Content c = MakeContent(250);
    GameSettings settings;
    settings.enableSubcategories = state.range(0) != 0;
    SavedStateLookup lookup = [&](const std::string& n) { return c.store.GetDirectoryState(n); };
    // Computed once outside the timed loop; each iteration then refreshes these same lists in
    // place, where BM_UpdateCategories builds new ones.
    CategoryLists lists = ComputeCategoryLists(c.categories, c.groups, settings, lookup);
    for (auto _ : state) {
        RefreshCategoryLists(lists, settings, lookup);
        benchmark::DoNotOptimize(lists);
    }
}
BENCHMARK(BM_RefreshCategories)->Arg(0)->Arg(1)->ArgName("subcategories")->Unit(benchmark::kMicrosecond);

// The "all_Capital" queue: every unique country with its capital and five
// other capitals, as the question generator builds it, then stored.
void BM_GenerateAllCapitalQueue(benchmark::State& state) {
    // Printing is switched off so that log output does not add to the measured time.
    engine::Log::SetPrintEnabled(false);
    CountryContent content;
    // The shipped lists, so the queue has the game's real size.
    content.Prepare([](const std::string& name) -> std::optional<std::string> {
        std::ifstream in(std::string(GEOQUIZ_ASSET_DIR) + "/" + name + ".json", std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    });
    // Every queue write is followed by a save of the preference store, so time it on disk.
    const auto prefsFile = std::filesystem::temp_directory_path() / "geoquiz_bench_prefs.db";
    // A store left by an earlier run would change what is being timed, so each run starts without
    // one. After a failed open the timed loop is skipped, but the clean-up below still runs.
    std::filesystem::remove(prefsFile);
    if (!engine::PlayerPrefs::Open(prefsFile.string())) state.SkipWithError("cannot open the preference store");
    for (auto _ : state) {
        // Fetching both lists is part of the timed work. They are read by the same index, so
        // capitals[i] must belong to countries[i].
        const auto countries = content.GetUniqueCountries();
        const auto capitals = content.GetUniqueCapitals();
        LevelDataListWrapper queue;
        queue.Levels.reserve(countries.size());
        for (std::size_t i = 0; i < countries.size(); ++i) {
            LevelData q{capitals[i], {}, countries[i]};
            // The wrong answers lie 7, 14, 21, 28 and 35 places further on, wrapping at the end of
            // the list. Question 0 takes capitals 7 to 35; with 200 capitals, question 190 takes
            // 197, 4, 11, 18 and 25.
            for (std::size_t k = 1; k <= 5; ++k) q.WrongAnswers.push_back(capitals[(i + k * 7) % capitals.size()]);
            queue.Levels.push_back(std::move(q));
        }
        QuestionQueueStore::Save("all_Capital", queue);
    }
    state.counters["questions"] = static_cast<double>(content.uniquePairs.size());
    // The store is closed before its file is removed.
    engine::PlayerPrefs::Close();
    std::filesystem::remove(prefsFile);
}
BENCHMARK(BM_GenerateAllCapitalQueue)->Unit(benchmark::kMicrosecond);

void BM_SaveProgress(benchmark::State& state) {
    Content c = MakeContent(250);
    GameSettings settings;
    settings.debugButton = state.range(0) != 0;
    // This second manager exists because the one in Content has no settings, and the debugButton
    // flag under test reaches Save through them. It writes to the same path and takes over the 28
    // saved states.
    SaveManager store(&settings, c.store.path);
    store.saveData = c.store.saveData;
    for (auto _ : state) benchmark::DoNotOptimize(store.Save());
    std::filesystem::remove(store.path);
}
BENCHMARK(BM_SaveProgress)->Arg(0)->Arg(1)->ArgName("plain")->Unit(benchmark::kMicrosecond);

}  // namespace
