/*
 * Puts the pairs board into a small scene, plays it through harness taps and reads the outcome
 * back from the cards. A start method loads the board, hands the controller its pictures or texts,
 * and only then steps the frames in which the game begins, so content and settings must be in
 * place before Begin. The card queries go through the controller found by LoadBoard and need a
 * loaded board. Prefs, language, played sounds and time scale are global, so they are put back
 * around each test.
 */
#include "pairs_fixture.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace quiz::testing {

namespace {

constexpr const char* kScene = R"({"roots": [
  {"name": "Sound", "tag": "Sound", "components": [{"type": "AudioSource"}]},
  {"prefab": "templates/Pairs/Board"}
]})";

}  // namespace

void PairsFixture::SetUp() {
    engine::Log::SetPrintEnabled(false);
    // Tests compare exact pref keys and English labels such as "Round 1", so each one starts with
    // empty prefs and a known language.
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    engine::AudioSystem::ClearPlayed();
    engine::Translation::Reset();
    engine::Translation::SetLanguage("English");
}

void PairsFixture::TearDown() {
    engine::SceneManager::Reset();
    // One frame is run after the reset, while the harness still exists, to let the scene's removal
    // take effect.
    h.StepFrames(1);
    engine::Time::SetTimeScale(1);
    engine::PlayerPrefs::Close();
}

void PairsFixture::LoadBoard(const std::string& scene) {
    auto prefab = engine::Prefab::Parse(kScene, "scenes/pairs_test.json");
    ASSERT_TRUE(prefab);
    // The scene name is more than a label: the best score is stored under it, as in
    // "PairsAHighScore".
    engine::SceneManager::LoadSceneFromPrefab(*prefab, scene);
    game = engine::GameObject::FindObjectOfType<PairsGameController>();
    ASSERT_NE(game, nullptr);
    // With shuffling off, pairs are dealt in list order and tests can name the cards they expect.
    game->randomizePairs = false;
}

void PairsFixture::Begin() {
    h.StepFrames(2);
    // Drops what was played during the start, so later sound counts hold only what the test itself
    // caused.
    engine::AudioSystem::ClearPlayed();
}

void PairsFixture::StartWithPictures(int n, const std::string& scene, bool matchImageToName) {
    LoadBoard(scene);
    auto white = engine::Resources::Load<engine::Sprite>("_ui/white");
    ASSERT_NE(white, nullptr);
    for (int i = 1; i <= n; ++i) {
        // The sprites share one white texture and differ only in name, which is the text their
        // name cards show.
        auto s = engine::Sprite::Create(white->texture(), white->rect());
        s->SetName("P" + std::to_string(i));
        game->pairsImage.push_back(s);
    }
    game->matchImageToName = matchImageToName;
    Begin();
}

void PairsFixture::StartWithTexts(std::vector<std::string> texts, const std::string& scene) {
    LoadBoard(scene);
    game->pairsText = std::move(texts);
    Begin();
}

std::vector<engine::GameObject*> PairsFixture::CardsNamed(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (auto* c : Cards())
        if (c->name() == name) out.push_back(c);
    return out;
}

std::set<std::string> PairsFixture::PairNames() const {
    std::set<std::string> out;
    for (auto* c : Cards()) out.insert(c->name());
    return out;
}

std::multiset<std::string> PairsFixture::CardTexts() const {
    std::multiset<std::string> out;
    for (auto* c : Cards()) out.insert(CardText(c));
    return out;
}

std::string PairsFixture::CardText(const engine::GameObject* card) {
    auto* t = card->Find("CardFront/Text");
    return t ? t->GetComponent<engine::Text>()->text() : "";
}

bool PairsFixture::ShowsPicture(const engine::GameObject* card) {
    return card->Find("CardFront/Image")->activeSelf() &&
           !card->Find("CardFront/Text")->activeSelf();
}

void PairsFixture::Tap(engine::GameObject* card) {
    const std::string name = card->name();
    const auto same = CardsNamed(name);
    // Two cards share a name, so the path needs an index among them: the second card of pair "0"
    // is "PairsCanvas/Cards/0[1]". The card must still be on the table to be found.
    const int i = static_cast<int>(std::find(same.begin(), same.end(), card) - same.begin());
    ASSERT_TRUE(h.Tap("PairsCanvas/Cards/" + name + "[" + std::to_string(i) + "]"));
}

void PairsFixture::ClearLevel() {
    // The names are collected once before the first tap, so cards leaving the table cannot disturb
    // the loop.
    for (const std::string& name : PairNames()) {
        auto pair = CardsNamed(name);
        ASSERT_EQ(pair.size(), 2u) << name;
        Tap(pair[0]);
        Tap(pair[1]);
        h.Step(0.8f);
    }
    // Together with the 0.8 s above, this leaves 2 s after the last tap, enough for the next level
    // to be dealt.
    h.Step(1.2f);
}

int PairsFixture::UsableCards() const {
    int n = 0;
    for (auto* c : Cards())
        if (c->GetComponent<engine::Button>()->IsInteractable()) ++n;
    return n;
}

int PairsFixture::SoundsNamed(const std::string& clip) const {
    int n = 0;
    for (const auto& s : engine::AudioSystem::Played())
        if (s.clip == clip) ++n;
    return n;
}

}  // namespace quiz::testing
