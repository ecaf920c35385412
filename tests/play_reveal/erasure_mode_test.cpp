// Erasure mode on the real game scene: the film is scraped off with the mouse
// held down, paid per uncovered area, and the mask comes back from its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_system.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/files.h"
#include "play/erasure_manager.h"
#include "play/reveal_picture.h"
#include "reveal_fixture.h"
#include "support/stalled_writer.h"

namespace quiz::testing {
namespace {

// Drives the scraping through real input. Tests speak in shares of the picture, At turns these
// into world points, and Down, Move and Up project them to the screen, so strokes stay on the
// picture wherever it lies.
class ErasureMode : public RevealFixture {
protected:
    // Null while no picture is open, which lets a test wait for the picture after a scene load.
    ErasureManager* Manager() const { return Picture() ? Picture()->GetComponent<ErasureManager>() : nullptr; }
    engine::Rect Shown() const { return RevealPicture::ShownWorldRect(*Picture()); }
    // A world point at (fx, fy) of the shown picture (0..1 from its lower-left corner).
    engine::Vec2 At(float fx, float fy) const {
        // With a left edge of -2 and a width of 4, fx = 0.75 gives x = 1.
        const engine::Rect r = Shown();
        return {r.x + r.width * fx, r.y + r.height * fy};
    }
    void Down(engine::Vec2 w) {
        engine::Input::PostMouseButton(0, true, engine::Camera::WorldToScreenPoint({w.x, w.y, 0}));
        // One frame per event, so that the game handles the press, each move and the release
        // separately.
        h.StepFrames(1);
    }
    void Move(engine::Vec2 w) {
        engine::Input::PostMouseMove(engine::Camera::WorldToScreenPoint({w.x, w.y, 0}));
        h.StepFrames(1);
    }
    void Up(engine::Vec2 w) {
        engine::Input::PostMouseButton(0, false, engine::Camera::WorldToScreenPoint({w.x, w.y, 0}));
        h.StepFrames(1);
    }
    // A held stroke across the picture, left to right at height fy, in `steps` moves.
    void Stroke(float fy, int steps = 12, float from = 0.1f, float to = 0.9f) {
        Down(At(from, fy));
        // By default each move advances 0.8 / 12, about 0.067 of the width; the last one lands on
        // the point of release.
        for (int i = 1; i <= steps; ++i) Move(At(from + (to - from) * static_cast<float>(i) / steps, fy));
        Up(At(to, fy));
    }
    // Reads the mask under a world point: 255 where the film is scraped off, 0 where it still
    // covers. The point must lie on the picture, since it is used as a pixel index.
    std::uint8_t MaskAlpha(engine::Vec2 world) const {
        const engine::Vec2 p = Manager()->MaskPoint(world);
        return Manager()->maskTexture->GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y)).a;
    }
};

TEST(ErasurePen, PriceUnitsAndFlakesFollowThePensOpaquePixels) {
    struct Case {
        int opaque, faint;
        float huskFrequency;
        std::int32_t toPay, forHusk;
    };
    // The unit is 100 per opaque pen pixel, and a flake falls every unit / huskFrequency pixels,
    // rounded down: 40 opaque pixels give 4000, and 4000 / 3 gives 1333. A frequency of zero gives
    // 0 instead of a division.
    const Case cases[] = {
        {40, 0, 3, 4000, 1333},
        {40, 25, 3, 4000, 1333},  // faint pen pixels do not count
        {10, 0, 4, 1000, 250},
        {0, 30, 3, 100, 33},      // no opaque pixel: a unit of 100, never zero
        {40, 0, 0, 4000, 0},      // no flakes
    };
    engine::testing::Harness h;
    for (const Case& c : cases) {
        engine::GameObject* o = engine::GameObject::Create("Pen");
        auto* m = o->AddComponent<ErasureManager>();
        m->imageWidth = m->imageHeight = 960;  // the pen keeps its size
        m->huskFrequency = c.huskFrequency;
        engine::Texture pen(16, 16);
        // Cleared first, so that only the pixels set below can count.
        pen.Fill({255, 255, 255, 0});
        for (int i = 0; i < c.opaque; ++i) pen.SetPixel32(i % 16, i / 16, {255, 255, 255, 255});
        // Faint pixels start at row 8. Forty opaque ones reach only row 2, so the two kinds never
        // overwrite each other.
        for (int i = 0; i < c.faint; ++i) pen.SetPixel32(i % 16, 8 + i / 16, {255, 255, 255, 200});
        m->PreparePen(pen);
        EXPECT_EQ(m->pixelsToPay, c.toPay) << c.opaque;
        EXPECT_EQ(m->pixelsForHusk, c.forHusk) << c.opaque;
        engine::GameObject::Destroy(o);
    }
}

TEST(ErasureMaskPath, ANameThatCouldLeaveTheDataFolderIsRefused) {
    engine::testing::Harness h;
    for (const char* bad : {"", "..", "../europe_Letters", "a/b", "a\\b", "/etc/x", "c:x"}) {
        // A fresh capture for each name, so a refusal logged for an earlier one cannot satisfy
        // this check.
        engine::LogCapture logs;
        EXPECT_EQ(ErasureManager::MaskPath(bad), "") << bad;
        EXPECT_TRUE(logs.Contains("Mask file name refused")) << bad;
    }
    const std::string ok = ErasureManager::MaskPath("europe_Letters");
    // The suffix is joined straight onto the name, and the file lies directly in the data folder.
    EXPECT_EQ(std::filesystem::path(ok).filename(), "europe_Lettersmask.png");
    EXPECT_EQ(std::filesystem::path(ok).parent_path(), std::filesystem::path(engine::DataFolder::Path()));
}

TEST_F(ErasureMode, AStrokeScrapesAndIsPaidPerUnitWithFlakes) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    ErasureManager* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->UncoveredPixels(), 0);
    EXPECT_TRUE(h.Find("GameCanvas/Level/Task/Picture/Film")->activeSelf());
    for (float fy = 0.1f; fy < 0.95f; fy += 0.08f) Stroke(fy);
    const std::int32_t uncovered = m->UncoveredPixels();
    ASSERT_GT(uncovered, m->pixelsToPay);
    const int units = (m->pixelsCounter + m->pixelsToPay - 1) / m->pixelsToPay;
    EXPECT_EQ(m->stepsPaid, units);
    EXPECT_EQ(gc->Coins(), 100 - 5 * units);
    EXPECT_EQ(CoinsInFile(), 100 - 5 * units);
    EXPECT_EQ(Saved().maskPath, ErasureManager::MaskPath(kCategory));
    EXPECT_EQ(m->huskSteps, m->pixelsCounter / m->pixelsForHusk);
    EXPECT_FALSE(h.Find("GameCanvas/Level/Task/Picture/Spatula")->activeSelf());
    // Flakes go back to the pool once they have flown.
    h.Step(1.5f);
    EXPECT_FALSE(m->huskPool.empty());
    for (auto& f : m->huskPool) EXPECT_FALSE(f->activeSelf());
}

TEST_F(ErasureMode, ThePriceShowsBeforeTheFirstStrokeOnATagThatSellsNothingItself) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    EXPECT_TRUE(h.Find("GameCanvas/Level/Task/GameActions")->activeSelf());
    EXPECT_EQ(Price(), "5");
    // Pressing the tag buys nothing: only scraping the film does.
    EXPECT_FALSE(Action()->enabled());
    Tap(Action()->gameObject());
    h.StepFrames(2);
    EXPECT_EQ(gc->Coins(), 100);
}

TEST_F(ErasureMode, ATapScrapesASpotThePensSizeAndPaysForIt) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    ErasureManager* m = Manager();
    Down(At(0.5f, 0.5f));
    Up(At(0.5f, 0.5f));
    EXPECT_EQ(MaskAlpha(At(0.5f, 0.5f)), 255);
    EXPECT_EQ(MaskAlpha(At(0.2f, 0.5f)), 0);
    const auto opaque = std::count_if(m->pencil.begin(), m->pencil.end(), [](engine::Color32 c) { return c.a == 255; });
    EXPECT_EQ(m->UncoveredPixels(), opaque);
    EXPECT_EQ(gc->Coins(), 95);
    // Held still, the finger takes no more.
    Down(At(0.5f, 0.5f));
    h.StepFrames(10);
    Up(At(0.5f, 0.5f));
    EXPECT_EQ(m->UncoveredPixels(), opaque);
    EXPECT_EQ(gc->Coins(), 95);
}

TEST_F(ErasureMode, AStrokeThatStartsOffThePictureScrapesNothingUntilRestartedOnIt) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    const engine::Rect r = Shown();
    // The press lands 0.3 world units left of the picture. The moves then cross the picture with
    // the button held, yet scrape nothing, because where the press began decides.
    Down({r.x - 0.3f, r.center().y});
    for (float fx = 0.1f; fx <= 0.9f; fx += 0.1f) Move(At(fx, 0.5f));
    EXPECT_EQ(Manager()->UncoveredPixels(), 0);
    Up(At(0.9f, 0.5f));
    Stroke(0.5f);
    EXPECT_GT(Manager()->UncoveredPixels(), 0);
}

TEST_F(ErasureMode, TheScrapingPointIsMeasuredOnThePicturesOwnRectangle) {
    // Moved up and right, the picture's lower-left corner is at positive world
    // coordinates; the scraped pixels are still those under the pointer.
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    auto* task = h.Find("GameCanvas/Level/Task");
    auto p = task->transform().localPosition();
    task->transform().SetLocalPosition({p.x + 500, p.y + 300, 0});
    // Guards the setup: without a positive corner the test would not cover the case it is meant
    // for.
    ASSERT_GT(Shown().x, 0);
    ASSERT_GT(Shown().y, 0);
    // Runs through the upper right only, so (0.7, 0.75) is scraped, while the points at height
    // 0.25, left and right, must stay covered.
    Stroke(0.75f, 10, 0.55f, 0.85f);
    EXPECT_EQ(MaskAlpha(At(0.7f, 0.75f)), 255);
    EXPECT_EQ(MaskAlpha(At(0.3f, 0.25f)), 0);
    EXPECT_EQ(MaskAlpha(At(0.7f, 0.25f)), 0);
}

TEST_F(ErasureMode, AFingerScrapesAWorldUnitAboveItselfSoItDoesNotHideTheSpot) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    // On a picture 5 units high this is 0.2, so a finger at height 0.1 scrapes at 0.3.
    const float up = 1.f / Shown().height;  // the pen offset, as a share of the picture
    auto screen = [](engine::Vec2 w) { return engine::Camera::WorldToScreenPoint({w.x, w.y, 0}); };
    engine::Input::PostTouch(0, engine::TouchPhase::Began, screen(At(0.2f, 0.1f)));
    h.StepFrames(1);
    // Ten moves of 0.06 carry the finger from 0.2 to 0.8, so the point checked at 0.5 is well
    // inside the stroke.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::PostTouch(0, engine::TouchPhase::Moved, screen(At(0.2f + 0.06f * static_cast<float>(i), 0.1f)));
        h.StepFrames(1);
    }
    engine::Input::PostTouch(0, engine::TouchPhase::Ended, screen(At(0.8f, 0.1f)));
    h.StepFrames(2);
    EXPECT_EQ(MaskAlpha(At(0.5f, 0.1f + up)), 255);
    EXPECT_EQ(MaskAlpha(At(0.5f, 0.1f)), 0);
}

TEST_F(ErasureMode, AnUnpayableScrapePlaysWrongAndChangesNothing) {
    // Four coins are one short of a unit's price, so not even the first unit can begin. No mask
    // path is saved either, and the refusal sounds once for the whole stroke.
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 4));
    Stroke(0.5f);
    EXPECT_EQ(Count("wrong"), 1);
    EXPECT_EQ(Manager()->UncoveredPixels(), 0);
    EXPECT_EQ(gc->Coins(), 4);
    EXPECT_TRUE(Saved().maskPath.empty());
}

TEST_F(ErasureMode, ScrapingStopsWhereTheNextUnitCannotBePaid) {
    // Five coins pay for one unit, taken when scraping starts; scraping stops
    // where the second unit would begin.
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 5));
    for (float fy = 0.1f; fy < 0.95f; fy += 0.08f) Stroke(fy);
    ErasureManager* m = Manager();
    EXPECT_EQ(m->stepsPaid, 1);
    EXPECT_EQ(gc->Coins(), 0);
    EXPECT_LE(m->pixelsCounter, m->pixelsToPay);
    // The lower bound shows that the paid unit was largely used and that scraping did not stop at
    // the first touch.
    EXPECT_GT(m->pixelsCounter, m->pixelsToPay / 2);
    // Later strokes may be refused as well, so the exact number is left open.
    EXPECT_GE(Count("wrong"), 1);
}

TEST_F(ErasureMode, ThePaidMaskComesBackFromItsFile) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    for (float fy = 0.1f; fy < 0.95f; fy += 0.1f) Stroke(fy);
    ASSERT_GE(Manager()->stepsPaid, 2);
    const std::int32_t uncovered = Manager()->UncoveredPixels();
    const std::string file = ErasureManager::MaskPath(kCategory);
    h.LoadScene(1);
    h.StepFrames(3);
    // The mask goes through FileWriter, so pending writes are finished before the file is looked
    // for.
    engine::FileWriter::Flush();
    ASSERT_TRUE(engine::Files::Exists(file));
    // The picture need not be there right after the load; Manager() stays null until it is.
    ASSERT_TRUE(h.StepUntil([this] { return Manager() != nullptr; }, 2.f));
    // The same count as before the load shows that the mask came back whole. The steps already
    // paid follow from it, rounded up as when scraping.
    EXPECT_EQ(Manager()->UncoveredPixels(), uncovered);
    // Nothing already shown is charged again.
    EXPECT_EQ(Manager()->stepsPaid, (uncovered + Manager()->pixelsToPay - 1) / Manager()->pixelsToPay);
    const int coins = gc->Coins();
    // The first stroke before the reload ran at this height, so no new pixel is uncovered and no
    // coin is taken.
    Stroke(0.1f);  // over film already scraped off before the restart
    EXPECT_EQ(Manager()->UncoveredPixels(), uncovered);
    EXPECT_EQ(gc->Coins(), coins);
}

// The player leaves the question and comes straight back while the disk is
// slow: the film is as it was left, read from the save still waiting, and
// showing the question never waits for the writer thread.
TEST_F(ErasureMode, AMaskStillOnItsWayToDiskComesBackWithoutWaitingForIt) {
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    Stroke(0.2f);
    engine::FileWriter::Flush();  // the file holds the film after one stroke
    StalledWriter stall((dir / "stall").string());
    ASSERT_TRUE(stall.stalled());
    Stroke(0.5f);
    Stroke(0.8f);
    const std::int32_t uncovered = Manager()->UncoveredPixels();
    h.LoadScene(1);
    ASSERT_TRUE(h.StepUntil([this] { return Manager() != nullptr; }, 2.f));
    EXPECT_FALSE(stall.releasedByWatchdog()) << "showing the question waited for the writer";
    EXPECT_EQ(Manager()->UncoveredPixels(), uncovered) << "the film as it was left, not as the file had it";
}

TEST_F(ErasureMode, ThePaidMaskComesBackAfterTheDataFolderMoved) {
    namespace fs = std::filesystem;
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, {}, 100));
    for (float fy = 0.1f; fy < 0.95f; fy += 0.2f) Stroke(fy);
    const std::int32_t uncovered = Manager()->UncoveredPixels();
    ASSERT_GT(uncovered, 0);
    // The run ends: the game scene goes, saving the record and the mask.
    auto nothing = engine::Prefab::Parse(R"({"roots": []})", "scenes/nothing.json");
    ASSERT_TRUE(nothing.ok()) << nothing.error();
    engine::SceneManager::LoadSceneFromPrefab(*nothing, "nothing");
    h.StepFrames(2);
    ErasureManager::FlushMaskWrites();
    engine::FileWriter::Flush();
    ASSERT_EQ(gc->GetSaveManager()->GetDirectoryState(kCategory).maskPath, ErasureManager::MaskPath(kCategory));

    // Between two runs the folder moves (another --data-dir, a restored backup).
    const fs::path moved = dir.string() + "_moved";
    fs::remove_all(moved);
    fs::rename(dir, moved);
    engine::DataFolder::SetPath(moved.string());
    gc->CreateSaveManager((moved / "saves.json").string());
    const LevelInfo saved = gc->GetSaveManager()->GetDirectoryState(kCategory);
    EXPECT_EQ(saved.maskPath, (moved / (std::string(kCategory) + ErasureManager::kMaskSuffix)).string());
    EXPECT_TRUE(h.LogContains("is not in the data folder; using " + saved.maskPath));
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, saved, 100));
    EXPECT_FALSE(h.LogContains("Mask file refused"));
    EXPECT_EQ(Manager()->UncoveredPixels(), uncovered) << "the film came back whole";

    // Put back for the fixture to clear away.
    ErasureManager::FlushMaskWrites();
    engine::FileWriter::Flush();
    fs::remove_all(dir);
    fs::rename(moved, dir);
}

TEST_F(ErasureMode, AMaskPathThatIsNotTheQuestionsOwnIsNeitherReadNorWritten) {
    const std::filesystem::path outside = dir / "elsewhere.png";
    LevelInfo saved;
    saved.maskPath = outside.string();
    ASSERT_NO_FATAL_FAILURE(OpenQuestion(GameMode::Erasure, saved, 100));
    EXPECT_TRUE(h.LogContains("Mask file refused"));
    Stroke(0.5f);
    LevelInfo info = Saved();
    info.maskPath = outside.string();
    Manager()->SavePNG(info);
    engine::FileWriter::Flush();
    EXPECT_FALSE(std::filesystem::exists(outside));
}

}  // namespace
}  // namespace quiz::testing
