#pragma once
// The real game scene with a Letters question in one of the picture-reveal
// modes: the category mixes modes and its first level has the mode asked for.
#include <algorithm>
#include <string>

#include "content/level_data.h"
#include "core/records.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/storage/files.h"
#include "engine/ui/button.h"
#include "play/erasure_manager.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "play_scene/scene_fixture.h"
#include "support/shown_session.h"

namespace quiz::testing {

class RevealFixture : public SceneFixture {
protected:
    static constexpr const char* kCategory = "europe_Letters";

    // Mask files go to this test's own folder, never the player's data folder,
    // and tests running side by side never read each other's masks.
    void SetUp() override {
        SceneFixture::SetUp();
        engine::DataFolder::SetPath(dir.string());
    }
    void TearDown() override {
        ErasureManager::FlushMaskWrites();
        SceneFixture::TearDown();
        engine::DataFolder::SetPath("");
    }

    // Opens the first question of the category in `mode`, with `saved` as its record.
    void OpenQuestion(GameMode mode, LevelInfo saved = {}, int coins = 200) {
        SetCategory(kCategory);
        gc->CurrentCategory.useMixedTypes = true;
        for (auto& l : gc->CurrentCategory.Levels.Edit()) l.gameType = l.index == 1 ? mode : GameMode::Default;
        saved.directoryName = kCategory;
        gc->CurrentCategory.savedData = saved;
        // A flag with detail: a plain tricolour is not offered a pixel reveal.
        LevelDataListWrapper queue;
        for (const char* country : {"spain", "portugal", "italy"}) queue.Levels.push_back(LevelData{country, {}, country});
        QuestionQueueStore::Save(kCategory, queue);
        SetCoins(coins);
        OpenGame();
        ASSERT_TRUE(h.StepUntil([] {
            auto* s = quiz::testing::ShownPart(&quiz::ScreenParts::frontend).get();
            return s && s->IsImageReady();
        }, 2.f));
        h.StepFrames(2);
        engine::AudioSystem::ClearPlayed();
    }

    engine::Image* Picture() const {
        auto* o = h.Find("GameCanvas/Level/Task/Picture/TaskImage");
        return o ? o->GetComponent<engine::Image>() : nullptr;
    }
    engine::Button* Action() const {
        auto* o = h.Find("GameCanvas/Level/Task/GameActions/Action");
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    std::string Price() const { return h.Text("GameCanvas/Level/Task/GameActions/Action/Price"); }
    int Count(const std::string& sound) const {
        const auto s = SoundsPlayed();
        return static_cast<int>(std::count(s.begin(), s.end(), sound));
    }
    // The record as the save store holds it after the last save.
    LevelInfo Saved() const { return quiz::testing::ShownQuestion().infoTosave; }
};

}  // namespace quiz::testing
