/*
 * Carries one run of questions from opening to end and keeps its progress in the preferences. Open
 * chooses a planned run or a category; for a planned run, ResumePlanned restores the position and
 * PrepareQuestion wraps the current question in a category, so screens read both kinds the same
 * way. Settle stages every change, lets listeners add theirs and then commits once. Continue
 * reloads the game scene for the next question, where a new session picks up the stored position.
 */
#include "play/play_session.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/save_manager.h"
#include "core/settled_answer.h"
#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/json/record.h"
#include "engine/storage/player_prefs.h"
#include "play/country_source.h"

namespace quiz {

ENGINE_COMPONENT(PlaySessionOwner);

namespace {

using engine::PlayerPrefs;

// The setters only stage values; this writes them out. A failure is logged and play goes on.
void Commit() {
    if (auto st = PlayerPrefs::Save(); !st) engine::Log::Error("Preferences not saved: " + st.error());
}

// ResumePlanned compares these texts with the stored ones, so a change of format makes runs in
// progress start over.
std::string QuestionText(const PlannedQuestion& q) { return std::string(QuizModeName(q.mode)) + ":" + q.place; }

std::vector<std::string> QuestionTexts(const PlannedRun& run) {
    std::vector<std::string> out;
    for (const auto& q : run.questions) out.push_back(QuestionText(q));
    return out;
}

// The first region whose countries list holds `place`; "all" for none.
std::string RegionOf(const std::string& place) {
    CountryContent& content = PlayCountrySource();
    for (const char* region : kRegionKeys) {
        // "all" is the fallback, not a candidate: if searched, it could win over the place's real
        // region.
        if (std::string_view(region) == "all") continue;
        const auto list = content.RegionList(region, RegionListKind::Countries);
        if (std::find(list.begin(), list.end(), place) != list.end()) return region;
    }
    return "all";
}

// The mode's world category lends its settings; its level becomes the question.
Category PlannedCategory(const PlannedQuestion& q, std::int32_t index) {
    Category c;
    if (GameController* gc = GameController::Instance()) c = gc->GetCategoryByName(std::string("all_") + QuizModeName(q.mode));
    // Keeps a usable folder name even without a game controller or a matching category.
    if (c.folderName.empty()) c.folderName = std::string("all_") + QuizModeName(q.mode);
    Level level = c.Levels.empty() ? Level() : c.Levels.front();
    // The run counts from 0, levels from 1: the question at index 2 becomes level 3.
    level.index = index + 1;
    level.gameType = GameMode::Default;
    level.noImage = false;
    level.rightAnswer = q.place;
    level.imageText.clear();
    level.imageDescription.clear();
    // Option questions are told apart from spelled ones by their wrong answers;
    // the options themselves are drawn by the answer manager, as in a category.
    level.wrongAnswers.clear();
    if (q.mode != QuizMode::Letters) level.wrongAnswers = {q.place, q.place, q.place};
    c.useMixedTypes = false;
    c.currentLevel = level;
    return c;
}

}  // namespace

// ---- opening ----

std::unique_ptr<PlaySession> PlaySession::Open() {
    GameController* gc = GameController::Instance();
    // A planned run waiting on the controller takes precedence over "cat_name".
    if (gc && gc->plannedRun) return ForPlannedRun(*gc->plannedRun);
    std::string key = PlayerPrefs::GetString("cat_name");
    Category category;
    if (gc) {
        // The current category is preferred when it matches, because SaveRecord keeps its hint
        // record up to date.
        if (key.empty() || gc->CurrentCategory.folderName == key)
            category = gc->CurrentCategory;
        else
            category = gc->GetCategoryByName(key);
    }
    if (key.empty()) key = category.folderName;
    if (category.folderName.empty()) category.folderName = key;
    if (category.folderName != key) engine::Log::Warning("The game scene plays \"" + key + "\", not \"" + category.folderName + "\"");
    auto session = ForCategory(std::move(category));
    // ForCategory took the key from the folder name; the requested key replaces it, so mistakes
    // and queue are stored under that name even if the two differ.
    session->runKey_ = key;
    return session;
}

std::unique_ptr<PlaySession> PlaySession::ForCategory(Category category) {
    auto s = std::make_unique<PlaySession>();
    s->runKey_ = category.folderName;
    // Parsed before the category is moved from, when its folder name can still be read.
    const CategoryKey parsed = CategoryKey::Parse(category.folderName);
    s->mode_ = parsed.mode;
    s->region_ = parsed.region;
    s->category_ = std::move(category);
    s->shownAt_ = engine::Time::realtimeSinceStartup();
    return s;
}

std::unique_ptr<PlaySession> PlaySession::ForPlannedRun(PlannedRun run) {
    auto s = std::make_unique<PlaySession>();
    // The key is set first because ResumePlanned builds its preference name from it, and
    // PrepareQuestion in turn needs the index that ResumePlanned restores.
    s->runKey_ = run.key;
    s->planned_ = std::move(run);
    s->ResumePlanned();
    s->PrepareQuestion();
    s->shownAt_ = engine::Time::realtimeSinceStartup();
    return s;
}

void PlaySession::ResumePlanned() {
    const auto questions = QuestionTexts(*planned_);
    if (PlayerPrefs::HasKey(PlannedKey())) {
        auto stored = engine::json::FromJson<PlannedRunProgress>(PlayerPrefs::GetString(PlannedKey()));
        // The index may equal the number of questions: the last answer was committed but the run
        // not yet ended. PlaySessionOwner::Awake then finishes it.
        if (stored && stored->questions == questions && stored->index >= 0 &&
            stored->index <= static_cast<std::int32_t>(questions.size())) {
            progress_ = std::move(stored).value();
            // Brings the results to one per settled question: with index 3 and two results, a 0
            // (wrong) is added.
            progress_.rights.resize(static_cast<std::size_t>(progress_.index), 0);
            return;
        }
    }
    // A new run, or another one under the same key: it starts at its first question.
    progress_ = PlannedRunProgress{};
    progress_.questions = questions;
    // Only staged; it reaches the disk with the next commit.
    StageProgress(nullptr);
}

void PlaySession::PrepareQuestion() {
    const PlannedQuestion* q = PlannedQuestionNow();
    if (!q) {
        // With no question left, the last one's mode stands in, so the screen still has a mode
        // until the run is closed.
        mode_ = planned_ && !planned_->questions.empty() ? planned_->questions.back().mode : QuizMode::Unknown;
        region_ = "all";
        return;
    }
    mode_ = q->mode;
    region_ = RegionOf(q->place);
    category_ = PlannedCategory(*q, progress_.index);
    // Hints bought for this question go where a category run keeps its own, so the screens restore
    // both alike.
    category_.savedData = progress_.hints;
}

PlaySession& PlaySession::Of(engine::GameObject& object) {
    engine::GameObject* root = object.root();
    auto* owner = root->GetComponent<PlaySessionOwner>();
    // Components may ask before the root has an owner, so the first one to ask creates it.
    if (!owner) owner = root->AddComponent<PlaySessionOwner>();
    return owner->session();
}

bool PlaySession::ImageReady() const {
    if (!parts.frontend) return true;
    const engine::Animator* a = parts.imageAnimator.get();
    // A normalized time above 1 means the entrance has played through once; a transition still
    // counts as moving. A level screen without an animator reads as not ready.
    return a && a->GetCurrentAnimatorStateInfo(0).normalizedTime > 1 && !a->IsInTransition(0);
}

PlaySession* PlaySession::OnScreen() {
    engine::GameObject* root = engine::GameObject::FindWithTag("main_canvas");
    // Unlike Of, this adds no owner: a root without one gives null.
    auto* owner = root ? root->GetComponent<PlaySessionOwner>() : nullptr;
    return owner ? &owner->session() : nullptr;
}

void PlaySession::OpenPlannedRun(const PlannedRun& run) {
    GameController* gc = GameController::Instance();
    if (!gc) {
        engine::Log::Warning("OpenPlannedRun: no game controller to play \"" + run.key + "\"");
        return;
    }
    // One question without a mode or a place rejects the whole run before anything is handed over.
    for (const auto& q : run.questions)
        if (q.mode == QuizMode::Unknown || q.place.empty()) {
            engine::Log::Error("Planned run \"" + run.key + "\" has a question without a mode or a place");
            return;
        }
    if (run.questions.empty()) {
        engine::Log::Warning("Planned run \"" + run.key + "\" has no questions");
        return;
    }
    // Stays on the controller across scene loads, so Open finds the same run for each question
    // until FinishPlanned clears it.
    gc->plannedRun = run;
    engine::SceneManager::LoadScene(1);
}

// ---- the run ----

std::int32_t PlaySession::RunLength() const {
    if (planned_) return static_cast<std::int32_t>(planned_->questions.size());
    return category_.Length();
}

const PlannedQuestion* PlaySession::PlannedQuestionNow() const {
    if (!planned_ || progress_.index < 0 || progress_.index >= static_cast<std::int32_t>(planned_->questions.size()))
        return nullptr;
    return &planned_->questions[static_cast<std::size_t>(progress_.index)];
}

bool PlaySession::PlannedRunOver() const {
    return planned_ && progress_.index >= static_cast<std::int32_t>(planned_->questions.size());
}

LevelInfo PlaySession::StoredHints() const { return planned_ ? progress_.hints : category_.savedData; }

void PlaySession::MarkQuestionShown() { shownAt_ = engine::Time::realtimeSinceStartup(); }

std::int32_t PlaySession::Mistakes() const { return PlayerPrefs::GetInt(MistakesKey()); }

std::int32_t PlaySession::StageMistake() {
    // The count stays at the limit until the player answers the loss screen.
    const std::int32_t n = std::min(PlayerPrefs::GetInt(MistakesKey()) + 1, kMistakesAllowed);
    PlayerPrefs::SetInt(MistakesKey(), n);
    return n;
}

void PlaySession::StageProgress(const LevelInfo* record) {
    // A null record leaves the stored hints as they are.
    if (record) progress_.hints = *record;
    PlayerPrefs::SetString(PlannedKey(), engine::json::ToJson(progress_));
}

// ---- settling ----

SettleResult PlaySession::Settle(const std::string& place, const std::string& picked, bool right,
                                 const AnswerEffects& effects) {
    SettleResult result;
    // A second answer to a planned question leaves here with settled false, before any coins or
    // progress change.
    if (planned_ && (questionSettled_ || PlannedRunOver())) return result;
    result.settled = true;
    // A wrong answer in a category run leaves the question open; in a planned run either result
    // closes it.
    questionSettled_ = right || planned_.has_value();
    GameController* gc = GameController::Instance();
    SaveManager* store = gc ? gc->GetSaveManager() : nullptr;

    // Staged, in this order: the coins (into the progress journal), the hint
    // record, then the run's own progress.
    if (effects.coins != 0 && gc) gc->EarnCoins(effects.coins, effects.coinSound);
    // Done before the record is stored below, so the saved copy no longer holds the spent hints.
    if (right && effects.record) effects.record->ResetHints();
    if (planned_) {
        progress_.rights.push_back(right ? 1 : 0);
        // From here PlannedQuestionNow gives the next question, while mode_ and category_ still
        // describe the one just answered; the event below relies on that.
        ++progress_.index;
        progress_.hints = LevelInfo{};
        StageProgress(nullptr);
        result.runOver = PlannedRunOver();
    } else {
        if (effects.queue) QuestionQueueStore::Stage(runKey_, *effects.queue);
        if (!right && effects.costsLife) {
            result.mistakes = StageMistake();
            result.runLost = result.mistakes >= kMistakesAllowed;
        }
        if (right && effects.record && store) {
            store->SetDirectoryState(*effects.record);
            // Puts the record into the staged journal, so the one commit below covers it together
            // with the coins.
            store->StageJournal();
        }
    }

    SettledAnswer answer;
    answer.runKey = runKey_;
    answer.mode = mode_;
    answer.place = place;
    answer.picked = picked;
    answer.right = right;
    // Floored at zero, so listeners never get a negative time.
    answer.seconds = std::max(0.0, engine::Time::realtimeSinceStartup() - shownAt_);
    // Must come before Commit, or records staged by listeners would miss this write.
    SettledAnswer::Raised.Raise(answer);
    Commit();

    // saves.json follows the committed copy.
    if (!planned_ && right && effects.record)
        SaveRecord(*effects.record);
    else if (planned_ && store)
        store->Save();
    // Last, because it deletes the stored progress. If the game is killed before this, the
    // committed index marks the run as over, and it is ended when the run is opened again.
    if (result.runOver) FinishPlanned();
    return result;
}

void PlaySession::SaveRecord(const LevelInfo& record) {
    if (planned_) {
        // A planned run keeps its hints inside its progress, so the category path below, including
        // OnDataSave, is skipped.
        StageProgress(&record);
        if (GameController* gc = GameController::Instance(); gc && gc->GetSaveManager())
            gc->GetSaveManager()->Save();  // commits the staged progress with the coins
        else
            Commit();
        return;
    }
    if (GameController* gc = GameController::Instance()) gc->SaveGameState(record);
    OnDataSave.Raise(record);
    // The record is a value: the next screen of this category reads the copy
    // kept on the current category.
    if (category_.folderName == record.directoryName) category_.savedData = record;
    if (auto* gc = GameController::Instance(); gc && gc->CurrentCategory.folderName == record.directoryName)
        gc->CurrentCategory.savedData = record;
}

void PlaySession::HintEvent(const HintUse& use) {
    OnHintUsed.Raise(use);
    SaveRecord(question.infoTosave);
}

void PlaySession::FinishPlanned() {
    // Both Settle and Continue can get here; the flag lets the result go out once per session.
    if (!planned_ || finishedRaised_) return;
    finishedRaised_ = true;
    PlannedRunResult result;
    result.key = planned_->key;
    for (std::int32_t r : progress_.rights) result.rights.push_back(r != 0);
    const auto rights = std::count(result.rights.begin(), result.rights.end(), true);
    engine::Log::Info("Planned run \"" + result.key + "\" finished: " + std::to_string(rights) + " of " +
                      std::to_string(result.rights.size()) + " right");
    // Raised before the key is deleted, so whatever listeners stage is committed together with the
    // deletion.
    PlannedRunFinished.Raise(result);
    PlayerPrefs::DeleteKey(PlannedKey());
    Commit();
    // The key is compared because a listener may already have handed over another run, which must
    // not be dropped.
    if (GameController* gc = GameController::Instance(); gc && gc->plannedRun && gc->plannedRun->key == planned_->key)
        gc->plannedRun.reset();
}

void PlaySession::Continue() {
    // A finished planned run goes to scene 0, the menu; otherwise scene 1 is loaded again for the
    // next question.
    if (PlannedRunOver()) {
        FinishPlanned();
        engine::SceneManager::LoadScene(0);
        return;
    }
    engine::SceneManager::LoadScene(1);
}

// ---- owner ----

void PlaySessionOwner::Awake() {
    PlaySession& s = session();
    // Killed after a planned run's last answer was committed: it ends now.
    if (s.PlannedRunOver()) s.Continue();
}

PlaySession& PlaySessionOwner::session() {
    // Opened on first use, so the order in which components wake does not matter; a session given
    // through Adopt is kept.
    if (!session_) session_ = PlaySession::Open();
    return *session_;
}

}  // namespace quiz
