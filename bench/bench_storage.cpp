/*
 * Times two storage paths: saving 200 changed preferences, and turning a progress record into JSON
 * text and back. The preference benchmark rewrites its keys with the timer paused and times the
 * save alone, in a temporary folder deleted at the end. The JSON benchmark builds its record once,
 * then writes and parses it in each pass, with the Describe methods naming the fields.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/json/record.h"
#include "engine/storage/player_prefs.h"

namespace {

void BM_PrefsSave200ChangedKeys(benchmark::State& state) {
    // mkdtemp writes the final name over the X characters, so it needs a mutable string.
    std::string dirTemplate = (std::filesystem::temp_directory_path() / "geoquiz-bench-XXXXXX").string();
    std::string dir = ::mkdtemp(dirTemplate.data());
    if (!engine::PlayerPrefs::Open(dir + "/prefs.db")) {
        state.SkipWithError("cannot open the preference store");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new round number changes the stored values, so no save repeats the last one: key_0
        // holds 1, then 2, and key_1 holds 0.5, then 1.0.
        ++round;
        for (int i = 0; i < 200; ++i) {
            std::string key = "key_" + std::to_string(i);
            switch (i % 3) {
                case 0: engine::PlayerPrefs::SetInt(key, round + i); break;
                case 1: engine::PlayerPrefs::SetFloat(key, static_cast<float>(round) * 0.5f); break;
                default: engine::PlayerPrefs::SetString(key, "value " + std::to_string(round)); break;
            }
        }
        state.ResumeTiming();
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave200ChangedKeys)->Unit(benchmark::kMicrosecond);

// Describe hands the visitor each field with its key; a field not listed there never reaches it.
struct Entry {
    std::string directoryName;
    int currentLevel = 0;
    int lettersOppened = 0;
    bool chanseUsed = false;
    std::vector<std::string> disclosedAnswers;
    template <class F>
    void Describe(F& f) {
        f("directoryName", directoryName);
        f("currentLevel", currentLevel);
        f("lettersOppened", lettersOppened);
        f("chanseUsed", chanseUsed);
        f("disclosedAnswers", disclosedAnswers);
    }
};

struct Progress {
    int coinsCount = 0;
    bool ads = true;
    std::vector<Entry> levelsInfo;
    template <class F>
    void Describe(F& f) {
        f("coinsCount", coinsCount);
        f("ads", ads);
        f("levelsInfo", levelsInfo);
    }
};

// The braces fill Entry in declaration order, so reordering its fields changes the data. Entry 41
// gets level 1, 1 letter and false.
Progress MakeProgress() {
    Progress p;
    p.coinsCount = 12345;
    for (int i = 0; i < 300; ++i)
        p.levelsInfo.push_back({"category_" + std::to_string(i), i % 40, i % 5, i % 2 == 0,
                                {"Portugal", "Brazil", "Angola"}});
    return p;
}

// The expected 300 must match the loop count in MakeProgress.
void BM_JsonRoundTripProgress300(benchmark::State& state) {
    const Progress p = MakeProgress();
    const bool pretty = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::json::ToJson(p, pretty);
        auto back = engine::json::FromJson<Progress>(text);
        if (!back || back->levelsInfo.size() != 300) state.SkipWithError("round trip failed");
        bytes = text.size();
        benchmark::DoNotOptimize(back);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonRoundTripProgress300)->Arg(0)->Arg(1)->ArgNames({"pretty"})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
