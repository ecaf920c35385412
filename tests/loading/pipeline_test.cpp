// Local starts through the real start-up routine, loading screen and popups.
#include <chrono>
#include <set>
#include <thread>

#include "core/game_settings.h"
#include "play/play_session.h"
#include "startup_fixture.h"
#include "engine/ui/input.h"

namespace loadingtest {
namespace {

using quiz::LoadingStepType;

// Drives local starts frame by frame and checks what the loading manager, the controller and the
// popup report on the way. A test first writes its world or settings files, and any stored
// preferences, and only then calls Start, so that the start finds them. After that it steps
// frames, by hand or through RunUntil, until the manager or the controller reports an end state.
// What the tests share comes from the fixture: the harness, the folders and the accessors for the
// running objects.
class Pipeline : public StartupFixture {};

TEST_F(Pipeline, ThreeCategoriesGiveTwoPlusSixStepsInOnePictureBatchAndReadinessWhenItIsDone) {
    WriteLocalWorld({MakeCategory("alpha", 5), MakeCategory("beta", 5), MakeCategory("gamma", 5)});
    WriteProgress({"alpha", "beta", "gamma"}, 3);
    Start();

    // Holds the address of the front step of the picture batch seen in each frame. A batch per
    // picture would put different steps at the front, so one entry at the end means one batch.
    std::set<const void*> pictureBatches;
    // Starts at a value the bar cannot have, so a run in which the content stage was missed fails
    // the check for 0.25 below.
    float contentTarget = -1;
    std::string contentMessage;
    bool readySeen = false;
    int frames = 0;
    // Files are read on worker threads, so the frame count to readiness depends on
    // the machine: bound the loop by wall time, not by a number of frames.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!readySeen && std::chrono::steady_clock::now() < until) {
        h->StepFrames(1);
        ++frames;
        // Every file read finishes before the next frame: a disk that keeps up.
        while (engine::Resources::InFlightAsync() > 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
        auto* m = Manager();
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(m->IsError());
        // A frame without steps still counts towards the frame limit, but front() must not be
        // called on an empty list.
        if (m->currentSteps.empty()) continue;
        const auto& step = *m->currentSteps.front();
        // Samples only while the pictures are not queued yet, which ties the target and the
        // message to the content stage. Later frames of that stage overwrite earlier ones, so the
        // last sample is kept.
        if (step.Type() == LoadingStepType::game_data && !m->isResourcesEnqueued()) {
            contentTarget = m->BarTarget();
            if (m->loadingText) contentMessage = m->loadingText->text();
        }
        if (step.Type() == LoadingStepType::resources) {
            pictureBatches.insert(&step);
            // Three categories with pictures give six steps: an icon and a level picture for each.
            EXPECT_EQ(m->currentSteps.size(), 6u) << "every picture step belongs to one batch";
        }
        if (m->IsReady()) {
            readySeen = true;
            // Looks at the steps in the very frame the manager turns ready. A check after the loop
            // could miss a readiness that came too early.
            for (const auto& s : m->currentSteps) EXPECT_TRUE(s->IsReady()) << "ready before a picture arrived";
        }
    }
    ASSERT_TRUE(readySeen);
    EXPECT_EQ(pictureBatches.size(), 1u);
    // The scene's first frame, then settings, content and the picture batch, each
    // handed over a frame after it is done and seen by the manager in the next:
    // seven frames. A frame per batch more, or a batch per picture, is far above.
    EXPECT_LE(frames, 7) << "ready batches must move on in the frame they are seen ready";
    auto* m = Manager();
    // Settings and content make two steps and the pictures six. The content target of 0.25 checked
    // next equals two of these eight.
    EXPECT_EQ(m->stepsCount, 8);
    EXPECT_FLOAT_EQ(contentTarget, 0.25f);
    EXPECT_EQ(contentMessage, "Loading Game Data...");
    EXPECT_FLOAT_EQ(m->BarTarget(), 1.f);
    EXPECT_TRUE(Controller()->IsDataReady());
    EXPECT_TRUE(Controller()->IsSettingsReady());
    EXPECT_EQ(Controller()->Categories().size(), 3u);

    // The loading screen lets taps through at once and fades out briefly.
    EXPECT_TRUE(Controller()->LoadingScreenClosed());
    // The screen counts as closed while its object still exists. It must be alive here, or the
    // check after the fade would prove nothing.
    ASSERT_TRUE(m->loadingScreen);
    h->Step(quiz::LoadingManager::kCloseFadeSeconds + 0.05f);
    EXPECT_FALSE(m->loadingScreen) << "the loading screen outlives its fade";
}

TEST_F(Pipeline, StepWithoutMessageShowsTheStartingMessage) {
    quiz::Localization english;
    auto& steps = english.messages.localizedLoadingSteps;
    // The enum value serves as a position, so this removes the intended message only while the
    // default list follows the order of the enum.
    steps.erase(steps.begin() + static_cast<int>(LoadingStepType::game_data));
    english.messages.startingMessage = "Off we go";
    WriteLocalWorld({MakeCategory("alpha", 2)}, {english});
    Start();
    std::string shown;
    ASSERT_TRUE(RunUntil([&] {
        auto* m = Manager();
        // Keeps the last text seen while the content step is in front. Once another step takes its
        // place, the value is no longer overwritten.
        if (m && !m->currentSteps.empty() && m->currentSteps.front()->Type() == LoadingStepType::game_data &&
            m->loadingText)
            shown = m->loadingText->text();
        return m && m->IsReady();
    }));
    EXPECT_EQ(shown, "Off we go");
}

// The parameter is the number of offered languages. The values 1 and 3 lie on either side of the
// point where flags are needed.
class LanguageFlags : public StartupFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LanguageFlags, OneFlagStepPerLanguageOnlyWhenThereIsAChoice) {
    const int languages = GetParam();
    std::vector<quiz::Localization> list;
    for (int i = 0; i < languages; ++i) list.push_back(MakeLanguage("lang" + std::to_string(i)));
    // A category without pictures queues its icon alone.
    WriteLocalWorld({MakeCategory("plain", 3, /*noImage=*/true)}, list);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Manager() && Manager()->IsReady(); }));
    const int flagSteps = languages >= 2 ? languages : 0;
    // Two steps for settings and content, one for the icon, then the flags: one language gives 3 +
    // 0 = 3 steps, three languages give 3 + 3 = 6.
    EXPECT_EQ(Manager()->stepsCount, 2 + 1 + flagSteps);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageFlags, ::testing::Values(1, 3));

TEST_F(Pipeline, WithNothingToFetchForTheMenusTheStartStillFinishes) {
    WriteLocalWorld({});
    Start();
    ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->IsDataReady(); }));
    // With no categories, no picture step joins settings and content, and the start must not wait
    // for a batch that never comes.
    EXPECT_EQ(Manager()->stepsCount, 2);
}

TEST_F(Pipeline, StoredLanguageThatIsNotOfferedFallsBackToTheFirstAndIsStored) {
    WriteLocalWorld({}, {MakeLanguage("german"), MakeLanguage("french")});
    engine::PlayerPrefs::SetInt("lang_chosen", 1);
    // Neither written language has this name, so the start has to choose for itself and takes
    // german, the first in the list.
    engine::PlayerPrefs::SetString("language", "klingon");
    Start();
    ASSERT_TRUE(RunUntil([&] { return Controller() && Controller()->IsDataReady(); }));
    EXPECT_EQ(quiz::GameStartup::CurrentLocalization().filename, "german");
    // The replacement must be stored too, or the unusable name would still be there at the next
    // start.
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "german");
}

TEST_F(Pipeline, LevelSavesReachTheControllerAfterAReload) {
    WriteLocalWorld({MakeCategory("alpha", 5)});
    WriteProgress({"alpha"}, 2);
    Start();
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsDataReady(); }));
    // A second start comes before the save, so a save path still tied to the objects of the first
    // one fails the checks below.
    Controller()->Reload();
    ASSERT_TRUE(RunUntil([&] { return Manager() && Controller()->IsDataReady(); }));

    quiz::LevelInfo info;
    info.directoryName = "alpha";
    // Differs from the progress of 2 written above, so the recomputed category has to show another
    // level index.
    info.currentLevel = 4;
    info.lettersOppened = 2;
    const int before = Controller()->Categories().front().currentLevel.index;
    quiz::Category alpha;
    alpha.folderName = "alpha";
    quiz::PlaySession::ForCategory(alpha)->SaveRecord(info);
    EXPECT_EQ(Controller()->GetSaveManager()->GetDirectoryState("alpha").lettersOppened, 2);
    EXPECT_NE(Controller()->Categories().front().currentLevel.index, before) << "categories not recomputed";
    const quiz::GameSettings settings;
    // A separate save manager reads the file again, so this check cannot be met by what the
    // controller holds in memory. It is given a pointer to the settings, which are therefore
    // declared first.
    quiz::SaveManager reread(&settings, (data / "saves.json").string());
    EXPECT_EQ(reread.GetDirectoryState("alpha").lettersOppened, 2) << "the save did not reach the file";
}

TEST_F(Pipeline, SceneTextsWaitForTheContentAndThenShowTheLanguagesTexts) {
    // Builds one scene node whose Text starts empty, so any words found in it later were put there
    // by the localization.
    auto label = [](const char* name, const char* fields) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Text", "text": ""},
            {"type": "LocalizedText", )" + fields + "}]}";
    };
    scene = std::string(R"({"roots": [
      {"name": "Canvas", "tag": "main_canvas", "components": [{"type": "Canvas"}], "children": [)") +
            label("Play", R"("key": "play_button", "toUpperCase": true)") + "," +
            label("Share", R"("key": "sharing_text")") + "," + label("Rate", R"("key": "rate", "toLowerCase": true)") +
            R"(]},
      {"name": "GameController", "components": [{"type": "GameController"}]}]})";

    quiz::LoadingSettings settings;
    settings.localizations = {MakeLanguage("russian")};
    WriteLoading(settings);
    quiz::LocalizationData content;
    // Cyrillic texts show that the case change works beyond ASCII. The sharing text names one
    // known key and one unknown key.
    content.gameItems = {{quiz::LocalizationItemType::play_button, "Играть"},
                         {quiz::LocalizationItemType::sharing_text, "{{play_button}}: {{nonsense}}!"},
                         {quiz::LocalizationItemType::rate, "Оцените {{RATE}}Нас"}};
    WriteContent("russian", content);
    Start();

    auto shown = [&](const char* name) { return h->Text("Canvas/" + std::string(name)); };
    h->StepFrames(1);
    // Guards the next check: had the content arrived within this first frame, an empty label would
    // no longer be the expected result.
    ASSERT_FALSE(Controller()->IsDataReady());
    EXPECT_EQ(shown("Play"), "") << "a text showed before the content loaded";
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsDataReady(); }));
    h->StepFrames(1);
    EXPECT_EQ(shown("Play"), "ИГРАТЬ");
    // The known placeholder becomes the stored text and the unknown one vanishes. The inserted
    // word keeps its own case, because toUpperCase belongs to the Play label alone.
    EXPECT_EQ(shown("Share"), "Играть: !");
    EXPECT_EQ(shown("Rate"), "оцените нас") << "a text naming itself renders that placeholder empty";
}

TEST_F(Pipeline, MissingContentShowsTheErrorPopupAndReloadStartsAfresh) {
    // A language the shipped assets do not have, so nothing stands in for it.
    WriteLocalWorld({MakeCategory("alpha", 2)}, {MakeLanguage("testland")});
    fs::remove(assets / "details" / "localizations" / "testland.json");
    Start();
    h->StepFrames(1);
    // A Ref turns empty when its object is destroyed, which lets the end of the test see that the
    // first manager is gone.
    engine::Ref<quiz::LoadingManager> first(Manager());
    ASSERT_TRUE(first);
    Controller()->Reload();  // refused: the start-up is under way
    ASSERT_TRUE(RunUntil([&] { return first && first->IsError(); }));
    EXPECT_EQ(Manager(), first.get());

    auto* popup = OpenErrorPopup();
    ASSERT_NE(popup, nullptr);
    const std::string expected =
        "Something went wrong while loading game data. Please try again later!";
    EXPECT_EQ(Controller()->errorMessage, expected);
    ASSERT_TRUE(popup->message);
    EXPECT_EQ(popup->message->text(), expected);
    EXPECT_EQ(h->Text(popup->reload->gameObject()->Find("Text")), "Reload");
    EXPECT_FALSE(quiz::GameStartup::popup()->CanBeClosed());
    // Nothing loads any more, so the loading screen's spinner has stopped.
    ASSERT_TRUE(first->loadingScreen);
    auto* spinner = first->loadingScreen->Find("Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->activeSelf());

    // The back key cannot dismiss it.
    engine::Input::PostKeyDown("escape");
    h->StepFrames(2);
    EXPECT_NE(OpenErrorPopup(), nullptr);

    // Kept for comparison only and never dereferenced, since the reload may destroy the object
    // behind it.
    const quiz::SaveManager* oldSaves = Controller()->GetSaveManager();
    // Writes the removed content again, so the start behind the Reload button can succeed.
    WriteLocalWorld({MakeCategory("alpha", 2)}, {MakeLanguage("testland")});
    popup->reload->Press();
    ASSERT_TRUE(RunUntil([&] { return Controller()->IsDataReady(); }));
    EXPECT_FALSE(first) << "a new start brings a new loading manager";
    EXPECT_NE(Controller()->GetSaveManager(), oldSaves);
    EXPECT_EQ(Controller()->Categories().size(), 1u);
}

}  // namespace
}  // namespace loadingtest
