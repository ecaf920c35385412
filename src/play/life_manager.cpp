/*
 * Keeps a run's mistake count, shows it as lives left, and raises the loss screen once the count
 * reaches the limit. The lasting count is a preference keyed by the session's run, and
 * currentMistakes is its on-screen copy, so code that changes one has to keep the other in step.
 * Start reads the stored count back, which is how an unanswered loss returns. From the loss screen
 * the player either pays to clear the count, drops the run through Reset, or leaves with
 * everything still stored.
 */
#include "play/life_manager.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "content/level_data.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "monetization/ads_mister.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "engine/services/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "core/ui_utils.h"
#include "play/play_session.h"

namespace quiz {

ENGINE_COMPONENT(LifeManager);

namespace {

void SavePrefs() {
    if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Preferences not saved: " + st.error());
}

// Each flag is set only if the animator has a parameter of that name, so a screen whose animator
// has "open" but no "close" works too.
void SetScreenFlags(engine::GameObject* screen, bool open, bool close) {
    if (!screen) return;
    if (auto* a = screen->GetComponent<engine::Animator>()) {
        if (a->HasParameter("close")) a->SetBool("close", close);
        if (a->HasParameter("open")) a->SetBool("open", open);
    }
}

}  // namespace

void LifeManager::Describe(engine::Fields& f) {
    f.Field("Life_Amount", &LifeManager::Life_Amount);
    f.Field("Loose3MistakesPopUp", &LifeManager::Loose3MistakesPopUp);
    f.Field("CompleteCategoryPopUp", &LifeManager::CompleteCategoryPopUp);
    f.Field("SecondChance", &LifeManager::SecondChance);
    f.Field("chanceBadge", &LifeManager::chanceBadge);
}

void LifeManager::Start() {
    // Registered before the planned-run exit below, so the session can reach this component in
    // both kinds of run.
    session().parts.lives = this;
    // A planned run has no lives to lose: its counter stays out of sight.
    if (session().IsPlanned()) {
        if (engine::GameObject* counter = Life_Amount ? Life_Amount->gameObject()->parent() : nullptr)
            counter->SetActive(false);
        return;
    }
    LifeCheck();
}

void LifeManager::Update() {
    // The badge follows the record: bought, it shows; spent on a wrong pick, it
    // goes. A right answer leaves it unspent but of no more use: it stays out of
    // sight under the win popup.
    const bool armed = ChanceArmed() && !session().IsPlanned() && !session().QuestionSettled();
    // The comparison limits SetActive to real changes, although this runs on every update.
    if (chanceBadge && chanceBadge->activeSelf() != armed) chanceBadge->SetActive(armed);
}

bool LifeManager::ChanceArmed() const {
    const QuestionState& q = session().question;
    // The chance counts only for a Variants question, and only until the first entry lands in
    // disclosedAnswers. The purchase flag itself may stay set after that.
    return q.currentLevel.AnswerType() == AnswerType::Variants && q.infoTosave.chanseUsed &&
           q.infoTosave.disclosedAnswers.empty();
}

std::string LifeManager::CategoryKey() const { return session().RunKey(); }

std::string LifeManager::SaveKey() const { return QuestionQueueStore::Key(CategoryKey()); }

PlaySession& LifeManager::session() const {
    // Looked up on first use and then cached; the pointer is mutable because const methods such as
    // ChanceArmed need it.
    if (!session_) session_ = &PlaySession::Of(*gameObject());
    return *session_;
}

void LifeManager::ShowCount() {
    if (Life_Amount) Life_Amount->SetText(LivesText(currentMistakes));
}

std::string LifeManager::LivesText(std::int32_t mistakes) {
    // The heart counts what is left (3/3 down to 0/3): a count that rises reads as lives gained.
    const std::int32_t left = std::clamp<std::int32_t>(kMistakesAllowed - mistakes, 0, kMistakesAllowed);
    return std::to_string(left) + "/" + std::to_string(kMistakesAllowed);
}

void LifeManager::LifeCheck() {
    currentMistakes = engine::PlayerPrefs::GetInt(MistakesKey());
    ShowCount();
    // A loss the player has not answered yet (continue, home or restart) is still
    // there after a restart of the game: quitting on the loss screen escapes nothing.
    if (currentMistakes >= kMistakesAllowed) {
        // Only the copy in memory is capped. The preference keeps its value, so LossPending still
        // reports the loss.
        currentMistakes = kMistakesAllowed;
        Show_LooseScreen();
    } else if (currentMistakes < 0) {
        currentMistakes = 0;
        ShowCount();
    }
}

bool LifeManager::LossPending() const { return engine::PlayerPrefs::GetInt(MistakesKey()) >= kMistakesAllowed; }

void LifeManager::MakeMistake() {
    const std::int32_t count = session().StageMistake();
    // Saved before the screen reacts, so the count is already written when the loss screen opens.
    // A failed save is only logged and play goes on.
    SavePrefs();
    ShowMistakes(count);
}

// Stores nothing itself: the caller must already have recorded the count, because LossPending
// reads the preference and not currentMistakes.
void LifeManager::ShowMistakes(std::int32_t count) {
    currentMistakes = count;
    ShowCount();
    if (currentMistakes >= kMistakesAllowed) {
        engine::Log::Debug("END OF GAME");
        Show_LooseScreen();
    }
}

void LifeManager::Show_LooseScreen() {
    if (Loose3MistakesPopUp) {
        Loose3MistakesPopUp->SetActive(true);
        SetScreenFlags(Loose3MistakesPopUp.get(), true, false);
    }
    if (AdsMister* ads = AdsMister::instance.get()) ads->Check_R();
    CheckCoinsAfterLoose();
}

void LifeManager::CheckCoinsAfterLoose() {
    auto* gc = GameController::Instance();
    // Without a game controller the player counts as having 0 coins, so the button is disabled and
    // the label reports all 250 as missing.
    const std::int32_t coins = gc ? gc->Coins() : 0;
    engine::Log::Debug("coins " + std::to_string(coins));
    if (!SecondChance) return;
    // Usable exactly when the player can pay; otherwise it says how much is missing.
    const bool affordable = coins >= kContinuePrice;
    if (auto* b = SecondChance->GetComponent<engine::Button>()) b->SetInteractable(affordable);
    if (auto* label = SecondChance->FindChild("Label"))
        if (auto* text = label->GetComponent<engine::Text>()) {
            if (affordable) {
                text->SetText(engine::Translation::Has("ui_continue") ? engine::Translation::Get("ui_continue")
                                                                      : std::string("Continue"));
            } else {
                // With 180 coins this gives 70. The subtraction is done in 64 bits so that a very
                // negative balance cannot overflow it.
                const std::string missing = std::to_string(std::int64_t{kContinuePrice} - coins);
                std::string line = engine::Translation::Has("ui_coins_missing")
                                       ? engine::Translation::Get("ui_coins_missing")
                                       : std::string("Coins missing: {0}");
                // Replaces the first "{0}" only; a translation without the placeholder is shown as
                // it is.
                if (auto at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, missing);
                text->SetText(line);
            }
        }
}

void LifeManager::TryContinue() {
    auto* gc = GameController::Instance();
    // The price is checked again here, since the button's state dates from when the loss screen
    // was shown. On refusal nothing changes and the loss stays pending.
    if (!gc || gc->Coins() < kContinuePrice) {
        engine::Log::Debug("not enough coins");
        return;
    }
    gc->SpendCoins2(kContinuePrice);
    currentMistakes = 0;
    // Writing zero is what ends the pending loss; clearing currentMistakes alone would bring the
    // loss screen back at the next Start.
    engine::PlayerPrefs::SetInt(MistakesKey(), 0);
    SavePrefs();
    ShowCount();
    if (Loose3MistakesPopUp) {
        SetScreenFlags(Loose3MistakesPopUp.get(), false, true);
        Loose3MistakesPopUp->SetActive(false);
    }
}

void LifeManager::Show_CompleteCategoryScreen() {
    if (CompleteCategoryPopUp) {
        CompleteCategoryPopUp->SetActive(true);
        SetScreenFlags(CompleteCategoryPopUp.get(), true, false);
    }
    // This mark outlives the run: Reset clears the mistakes and the queue but leaves it in place.
    engine::PlayerPrefs::SetInt("comp_" + CategoryKey(), 1);
    currentMistakes = 0;
    engine::PlayerPrefs::SetInt(MistakesKey(), 0);
    SavePrefs();
    ShowCount();
    // The queue is dropped only after kResetDelay (1.5 seconds). GoHome and BackToList call Reset
    // themselves, so leaving sooner does not depend on this routine.
    StartRoutine(ResetLater());
}

engine::Routine LifeManager::ResetLater() {
    co_await engine::WaitForSeconds(kResetDelay);
    Reset();
}

void LifeManager::Reset() {
    engine::Log::Debug("SaveKey1 " + SaveKey());
    currentMistakes = 0;
    engine::PlayerPrefs::SetInt(MistakesKey(), 0);
    ShowCount();
    // Reset can run twice for one completed run, from the delayed routine and from a button, so a
    // queue key that is already gone is a normal case.
    if (engine::PlayerPrefs::HasKey(SaveKey())) {
        engine::PlayerPrefs::DeleteKey(SaveKey());
        engine::Log::Debug("load game");
    } else {
        engine::Log::Debug("no key");
    }
    SavePrefs();
}

void LifeManager::GoHome() {
    // Reset comes before the scene change because its preference keys are built from this scene's
    // session.
    Reset();
    UiUtils::LoadHome();
}

void LifeManager::BackToList() {
    Reset();
    engine::SceneManager::LoadScene(0);
}

// Deliberately without Reset: the stored count stays at the limit, so LifeCheck shows the loss
// screen again when the run is reopened.
void LifeManager::LeaveWithLossPending(bool home) {
    if (home)
        UiUtils::LoadHome();
    else
        engine::SceneManager::LoadScene(0);
}

void LifeManager::PlayAgain() {
    // Gives up a pending loss without charging coins: both the mistakes and the saved queue go,
    // unlike TryContinue, which keeps the queue.
    Reset();
    engine::SceneManager::LoadScene(0);
}

}  // namespace quiz
