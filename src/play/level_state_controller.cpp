/*
 * Prepares the state of one quiz question and keeps the player's record in step with what happens
 * on it. Awake takes the play session, connects to its hint, mistake and completion events, then
 * fills the shared QuestionState with the answer, its board rows, the letter tiles and the hint
 * prices. A Letters run that is not planned also walks a stored queue of places, and its index
 * moves on when a word is completed. Hint events change the record in memory; the session writes
 * it on completion, pause, quit and destruction. GameController reaches the current question
 * through hooks installed here.
 */
#include "play/level_state_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

#include "content/country_content.h"
#include "engine/core/component_registry.h"
#include "core/category_key.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "play/board_letters.h"
#include "play/country_source.h"
#include "play/education.h"
#include "play/hint_popup.h"
#include "play/life_manager.h"
#include "core/title_case.h"
#include "play/utils.h"
#include "presentation/coin_flights.h"
#include "loading/game_startup.h"
#include "play/rate_popup.h"
#include "play/sugget_gp_games_popup.h"
#include "popups/generic_popup_controller.h"
#include "engine/storage/player_prefs.h"

namespace quiz {

ENGINE_COMPONENT(LevelStateController);

namespace {

// Counts glyphs, not bytes, so a letter of several bytes takes one cell in the row arithmetic
// below.
size_t Length(const std::string& s) { return GlyphCount(s); }

// Joins words[from, to) with "_", which stands for the space between words on the board; an empty
// range gives an empty string.
std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        if (i > from) out += "_";
        out += words[i];
    }
    return out;
}

// One "_" at a time, alternately at the start and the end, starting at the start.
std::string PadTo(std::string row, size_t length) {
    // For example, "ab" padded to 5 becomes "_ab", "_ab_", then "__ab_": an odd remainder goes to
    // the front. A row already long enough comes back unchanged.
    bool front = true;
    while (Length(row) < length) {
        if (front)
            row.insert(row.begin(), '_');
        else
            row.push_back('_');
        front = !front;
    }
    return row;
}

// L counts as a multiple of k the way the level popups and ads expect: k 0 only
// matches level 0, k -1 matches every level.
bool IsMultipleOf(std::int32_t level, std::int32_t k) {
    if (k == -1) return true;
    // Handled apart because level % 0 is undefined. For any other k, level 0 counts as a multiple.
    if (k == 0) return level == 0;
    return level % k == 0;
}

// The screen's LifeManager; it may not have woken yet when a finished run is
// found during this component's creation.
LifeManager* Lives(const PlaySession& session) {
    if (session.parts.lives) return session.parts.lives.get();
    return engine::GameObject::FindObjectOfType<LifeManager>(true);
}

// Erases the connection's type so that connections of events with different signatures fit in one
// list. The shared_ptr still runs the real destructor when the list is cleared.
template <class Connection>
std::shared_ptr<void> Keep(Connection&& c) {
    return std::make_shared<std::decay_t<Connection>>(std::forward<Connection>(c));
}

// Looks the level up by its index field, not by its position in Levels; the first match wins, and
// no match gives GameMode::Default.
GameMode ModeOfLevel(const Category& category, std::int32_t index) {
    for (const Level& l : category.Levels)
        if (l.index == index) return l.gameType;
    return GameMode::Default;
}

}  // namespace

// The hooks capture nothing and look up the session on screen at each call, so they can outlive a
// level. With no session the price is 0, progress is dropped and the level counts as not ready.
void LevelStateController::InstallHooks() {
    auto& hooks = GameController::Hooks();
    hooks.hintPrice = [](Hint h) {
        const PlaySession* s = PlaySession::OnScreen();
        return s ? s->question.GetHintPrice(h) : 0;
    };
    hooks.setCurrentProgress = [](const LevelInfo& info) {
        if (PlaySession* s = PlaySession::OnScreen()) s->question.infoTosave = info;
    };
    hooks.isLevelReady = [] {
        const PlaySession* s = PlaySession::OnScreen();
        return s && s->question.isLevelReady;
    };
    // Coins change on the game screen (picks, hints, continue): its counter follows.
    hooks.refreshCoinsDisplay = [] { Utils::SetCoinsText(); };
}

// ---- lifecycle ----

void LevelStateController::Awake() {
    // Must come first: the subscriptions below connect to this session's events, and Initialize
    // reads the run from it.
    session_ = &PlaySession::Of(*gameObject());
    session_->parts.levelState = this;
    state().isPaused = true;
    state().isLevelReady = false;
    subscriptions_.push_back(
        Keep(session_->OnHintPopupClicked.Connect([this](HintPopup* popup) {
            std::vector<engine::GameObject*> objects;
            // A missing button still takes its place as null, because ProvideHintsCost matches
            // prices to buttons by position.
            if (popup)
                for (const auto& b : popup->buttons) objects.push_back(b ? b->gameObject() : nullptr);
            ProvideHintsCost(objects);
        })));
    subscriptions_.push_back(
        Keep(session_->OnHintUsed.Connect([this](const HintUse& use) { SetLevelState(use); })));
    // Mistakes go through the same handler as hints, so a HintUse changes the record in the same
    // way whichever event brought it.
    subscriptions_.push_back(
        Keep(session_->mistakeHappend.Connect([this](const HintUse& use) { SetLevelState(use); })));
    subscriptions_.push_back(Keep(session_->OnLevelComplete.Connect([this] { SetNewGameState(); })));
    Initialize();
}

// The record is written before the connections go, so changes made by the last events are kept.
void LevelStateController::OnDestroy() {
    SaveCurrentGameState();
    subscriptions_.clear();
}

void LevelStateController::OnApplicationPause(bool) { SaveCurrentGameState(); }

void LevelStateController::OnApplicationQuit() { SaveCurrentGameState(); }

// Builds the question in dependency order: stored record, answer, queue, picture mode, then rows,
// tiles and prices. An exception skips the rest of that block and is logged; the steps after it
// still run.
void LevelStateController::Initialize() {
    bool finishedRun = false;
    QuestionState& q = state();
    q.lastAnswerReward = 0;
    try {
        GameController* gc = GameController::Instance();
        if (!gc) throw std::runtime_error("no game controller");
        const PlaySession& run = *session_;
        q.currentLevel = run.category().currentLevel;
        q.infoTosave = run.StoredHints();
        // A new record has no directoryName yet, so it takes the run's key; a planned run leaves
        // it empty.
        if (q.infoTosave.directoryName.empty() && !run.IsPlanned()) q.infoTosave.directoryName = run.RunKey();
        q.twoLineRightAnswer.clear();
        q.rightAnswer = q.currentLevel.rightAnswer;
        // Lowercases byte by byte. The unsigned char parameter matters: passing a negative char to
        // tolower is undefined.
        std::transform(q.rightAnswer.begin(), q.rightAnswer.end(), q.rightAnswer.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

        // A planned Letters question spells its own place; a category runs its queue.
        if (run.Mode() == QuizMode::Letters && !run.IsPlanned()) {
            // Fills levels and currentLevelIndex, which the check below reads to pick the question
            // or to see that the run is over.
            PrepareLettersQueue();
            if (currentLevelIndex < static_cast<std::int32_t>(levels.size())) {
                q.rightAnswer = levels[static_cast<size_t>(currentLevelIndex)].CorrectAnswer;
                // A category that mixes picture modes gives each question the
                // mode of the level at its place in the run.
                if (run.category().useMixedTypes) q.currentLevel.gameType = ModeOfLevel(run.category(), currentLevelIndex + 1);
            } else
                finishedRun = true;
            NoteRunEnd();
        }
        // Runs after the queue step, since a mixed category may just have replaced gameType with
        // that of another level.
        q.currentLevel.gameType = PictureModeFor(run.Mode(), q.currentLevel.gameType);
        if (!finishedRun) {
            // The board spells the name the player reads; the identifier stays the
            // flag's and the stored queue's key.
            q.shownAnswer = ShownName(q.rightAnswer);
            // Empty when one row is enough; otherwise it holds both rows joined, each padded to
            // the same length.
            q.twoLineRightAnswer = GetSecondLine(q.shownAnswer, gc->AddSecondLineAfterXLetters());
            // The answer as the player has to spell it: tile faces without spaces, reversed for
            // right-to-left words. The tiles are made from this string, so the "_" cells of the
            // rows never become tiles.
            std::vector<std::string> noSpaces;
            for (auto& g : SplitGlyphs(TileFace(q.shownAnswer)))
                if (g != " ") noSpaces.push_back(std::move(g));
            if (gc->RightToLeftWords()) std::reverse(noSpaces.begin(), noSpaces.end());
            q.rightAnswerNoSpaces = JoinGlyphs(noSpaces);
            q.imageText = q.currentLevel.imageText;
            q.imageDescription = q.currentLevel.imageDescription;
            q.completeLvlCoins = kDefaultReward;

            q.hintsCost[Hint::complete] = gc->SolveTaskCost();
            q.hintsCost[Hint::pixelate] = gc->PixelateCost();
            q.hintsCost[Hint::plank] = gc->PlankCost();
            q.hintsCost[Hint::erasure] = gc->ErasureCost();
            // Needs the stored bet, so infoTosave has to be loaded before this.
            q.PrepareSingleChoiceModeState(q.infoTosave.levelBet);
            q.PrepareInputModeState();

            // The answer cells follow the two-row text when there is one, including its "_"
            // padding.
            const std::string& shown = q.twoLineRightAnswer.empty() ? q.shownAnswer : q.twoLineRightAnswer;
            q.rightAnswerList = SplitGlyphs(TileFace(shown));
            if (gc->RightToLeftWords()) std::reverse(q.rightAnswerList.begin(), q.rightAnswerList.end());
            q.fullList = CreateListOfLetters(q.rightAnswerNoSpaces, gc->RandomLetters());
            // CreateListOfLetters puts the answer's letters first and in order; without the
            // shuffle the board would spell the answer out.
            Utils::Shuffle(q.fullList);
        }
    } catch (const std::exception&) {
        engine::Log::Error(kBrokenStartMessage);
    }

    GameController* gc = GameController::Instance();
    if (gc && gc->EnableEducation()) session_->parts.educ = gameObject()->AddComponent<Education>();
    // Set for a finished run too, where the board data above was not prepared; lettersRunOver
    // tells the two apart.
    q.isLevelReady = true;
    if (gc) gc->StartRoutine(gc->prepareNextLevelData());
    StartRoutine(PrepareAds(q.currentLevel.index));
    ShowDuePopups();
}

// ---- Letters queue ----

void LevelStateController::PrepareLettersQueue() {
    CountryContent& content = PlayCountrySource();
    if (session_->Mode() == QuizMode::Letters)
        letters_countries = content.RegionList(session_->Region(), RegionListKind::Flags);
    else
        letters_countries.clear();
    countries.insert(countries.end(), letters_countries.begin(), letters_countries.end());

    // The key is checked again after loading because LoadGame reports nothing itself: a key that
    // is gone means a new queue is needed.
    if (engine::PlayerPrefs::HasKey(SaveKey())) LoadGame();
    // A damaged queue is dropped by the store; generate a new run then.
    if (!engine::PlayerPrefs::HasKey(SaveKey())) {
        levels.clear();
        for (const auto& c : countries) levels.push_back(LevelData{c, {}, c});
        currentLevelIndex = 0;
        // Saved at once, so coming back to the run finds the same order of places.
        SaveGame();
    }
    StartLevel();
}

// Leaves levels and currentLevelIndex untouched when the store returns nothing.
void LevelStateController::LoadGame() {
    if (auto queue = QuestionQueueStore::Load(current_cat())) {
        levels = queue->Levels;
        currentLevelIndex = queue->CurrentLevelIndex;
    }
}

void LevelStateController::SaveGame() {
    LevelDataListWrapper queue;
    queue.Levels = levels;
    queue.CurrentLevelIndex = currentLevelIndex;
    QuestionQueueStore::Save(current_cat(), queue);
}

void LevelStateController::StartLevel() {
    if (currentLevelIndex < static_cast<std::int32_t>(levels.size())) {
        const LevelData& q = levels[static_cast<size_t>(currentLevelIndex)];
        // Reopens the once-per-question gate that LettersCompleteLevel closes; left at 1, the next
        // right word would neither pay nor advance the queue.
        engine::PlayerPrefs::SetInt("stoper_letters", 0);
        engine::PlayerPrefs::SetString("curcor", q.CorrectAnswer);
        engine::PlayerPrefs::SetString("curimg", q.CorrectCountryImage);
        // The level screen shows the picture once the state is ready.
    } else if (LifeManager* lives = Lives(*session_)) {
        lives->Show_CompleteCategoryScreen();
    } else {
        engine::Log::Warning("Letters run finished but the screen has no LifeManager");
    }
}

// The index is one past the end when a run is over: with 5 places that is index 5. An empty queue
// does not count as over.
void LevelStateController::NoteRunEnd() {
    state().lettersRunOver = !levels.empty() && currentLevelIndex >= static_cast<std::int32_t>(levels.size());
}

std::string LevelStateController::SaveKey() const { return QuestionQueueStore::Key(current_cat()); }

std::string LevelStateController::current_cat() const { return session_->RunKey(); }

// A planned question's place wins, then the queue entry at the current index; the prepared answer
// is the fallback when the index is out of range.
std::string LevelStateController::CurrentPlace() const {
    if (const PlannedQuestion* q = session_->PlannedQuestionNow()) return q->place;
    if (currentLevelIndex >= 0 && currentLevelIndex < static_cast<std::int32_t>(levels.size()))
        return levels[static_cast<size_t>(currentLevelIndex)].CorrectAnswer;
    return state().rightAnswer;
}

// Pays and settles a completed word once. The gate is closed before anything else, so a second
// call for the same question returns at once.
void LevelStateController::LettersCompleteLevel(engine::GameObject* coinsFrom) {
    if (engine::PlayerPrefs::GetInt("stoper_letters") != 0) return;
    engine::PlayerPrefs::SetInt("stoper_letters", 1);
    // A planned question settled wrong shows its answer on the board: no pay.
    if (session_->QuestionSettled()) return;
    // A right word pays like a right pick; its coins fly from the answer row.
    if (coinsFrom) CoinFlights::Fly(coinsFrom, kDefaultReward);
    state().lastAnswerReward = kDefaultReward;
    // Read before the index moves on, or the next place in the queue would be settled instead.
    const std::string place = CurrentPlace();
    AnswerEffects effects;
    effects.coins = kDefaultReward;
    effects.coinSound = true;
    // effects holds pointers to the record and the local queue, so both must stay alive until
    // Settle returns.
    effects.record = &state().infoTosave;
    LevelDataListWrapper queue;
    const bool queued = !session_->IsPlanned() && !levels.empty();
    // The advanced index travels with the coins and the record in one Settle call, so the stored
    // queue moves on together with the reward.
    if (queued) {
        ++currentLevelIndex;
        queue.Levels = levels;
        queue.CurrentLevelIndex = currentLevelIndex;
        effects.queue = &queue;
    }
    // A word completed by the hint is settled as right but with an empty pick, so the place is not
    // passed as the player's own answer.
    session_->Settle(place, completedByHint_ ? std::string() : place, true, effects);
    NoteRunEnd();
    // With 3 places, completing the one at index 2 makes the index 3 and brings up the end screen.
    if (queued && currentLevelIndex >= static_cast<std::int32_t>(levels.size()))
        if (LifeManager* lives = Lives(*session_)) lives->Show_CompleteCategoryScreen();
}

// Settles the place as wrong with no coins, record or queue. Returns true when this call settled a
// planned question; for a queued one it is false whatever Settle reports.
bool LevelStateController::LettersWrongWord() {
    const SettleResult r = session_->Settle(CurrentPlace(), {}, false, {});
    return r.settled && session_->IsPlanned();
}

// ---- rules ----

std::string LevelStateController::GetSecondLine(const std::string& answer, std::int32_t maxLetters) {
    std::vector<std::string> words;
    {
        std::istringstream in(answer);
        for (std::string w; in >> w;) words.push_back(w);
    }
    const size_t x = maxLetters < 0 ? 0 : static_cast<size_t>(maxLetters);
    if (words.size() < 2 || Length(answer) <= x) return {};

    std::string second;
    std::string tooLong;
    size_t taken = words.size();  // words[taken..] form the second row
    // With a limit of 10, "united arab emirates" takes "emirates" (8) and stops at "arab_emirates"
    // (13), leaving taken at 2.
    while (taken > 0) {
        const std::string& w = words[taken - 1];
        std::string candidate = second.empty() ? w : w + "_" + second;
        if (Length(candidate) > x) {
            tooLong = std::move(candidate);
            break;
        }
        second = std::move(candidate);
        --taken;
    }
    if (taken == 0) return {};  // only when extra spaces made the text look longer

    const std::string first = Join(words, 0, taken);
    // The stopping word stays above if that row is shorter than the overfull second row, or fits
    // anyway. Here "united_arab" (11) is under 13, so the result is "united_arab" + "__emirates_".
    if (Length(first) < Length(tooLong) || Length(first) <= x) {
        const size_t len = std::max(Length(first), Length(second));
        return PadTo(first, len) + PadTo(second, len);
    }
    // The stopping word moves down. The board lays the cells out in two equal
    // rows, so the shorter row is padded even when it is the second one: an odd
    // total would push a letter of one row into the other.
    const std::string shorter = Join(words, 0, taken - 1);
    // With a limit of 8, "trinidad and tobago" stops at "and_tobago" (10) while the first row
    // would be "trinidad_and" (12), so it becomes "_trinidad_" + "and_tobago". At least one word
    // is left above, since a stop at the first word takes the branch before.
    const size_t len = std::max(Length(shorter), Length(tooLong));
    return PadTo(shorter, len) + PadTo(tooLong, len);
}

std::vector<std::string> LevelStateController::CreateListOfLetters(const std::string& answerNoSpaces,
                                                                   const std::vector<std::string>& randomLetters) {
    // The answer's letters come first, repeats included, so the word can always be spelled from
    // the tiles.
    std::vector<std::string> keyboard = SplitGlyphs(TileFace(answerNoSpaces));
    const int n = static_cast<int>(keyboard.size());
    // Fills the board to 16 tiles for answers under 10 letters and to 24 for longer ones: 7
    // letters get 9 fillers, 12 get 12, and 24 or more get none.
    const int fillers = std::max(0, n < 10 ? 16 - n : 24 - n);
    // Fillers are letters in the answer's case; anything else in the set would
    // make a tile that can never be placed.
    std::vector<std::string> set;
    for (const auto& l : randomLetters)
        for (auto& g : SplitGlyphs(TileFace(l)))
            if (IsBoardLetter(g)) set.push_back(std::move(g));
    // Draws without putting back and refills when empty, which spreads the fillers evenly: from 5
    // different letters, 9 fillers use each one once before any repeats. An empty set adds no
    // fillers.
    std::vector<std::string> pool;
    for (int i = 0; i < fillers && !set.empty(); ++i) {
        if (pool.empty()) pool = set;
        const int pos = engine::Random::Range(0, static_cast<int>(pool.size()));
        keyboard.push_back(pool[static_cast<size_t>(pos)]);
        pool.erase(pool.begin() + pos);
    }
    return keyboard;
}

// ---- prices ----

void LevelStateController::ProvideHintsCost(const std::vector<engine::GameObject*>& buttons) {
    // Three or more wrong answers mean a choice question; otherwise the letter hints are priced.
    // The buttons must come in the same order as the prices in each branch.
    const bool options = state().currentLevel.wrongAnswers.size() > 2;
    std::int32_t prices[3];
    if (options) {
        prices[0] = GetHintPrice(Hint::one_option);
        prices[1] = GetHintPrice(Hint::two_options);
        prices[2] = GetHintPrice(Hint::chance);
        GameController* gc = GameController::Instance();
        // In a game with bets, the option hints show as free until a bet is recorded for this
        // level.
        if (gc && gc->UseBets() && state().infoTosave.levelBet == 0) prices[0] = prices[1] = prices[2] = 0;
    } else {
        prices[0] = GetHintPrice(Hint::one_letter);
        prices[1] = GetHintPrice(Hint::excess);
        prices[2] = GetHintPrice(Hint::complete);
    }
    for (size_t i = 0; i < 3 && i < buttons.size(); ++i) Utils::SetUpCost(buttons[i], prices[i]);
}

// ---- hint record ----

void LevelStateController::SetLevelState(const HintUse& use) {
    LevelInfo& record = state().infoTosave;
    switch (use.hint) {
        case Hint::one_letter:
            ++record.lettersOppened;
            break;
        case Hint::excess:
            record.isLettersRemoved = true;
            break;
        case Hint::complete:
            // Kept outside the record: LettersCompleteLevel reads it to settle without a pick.
            completedByHint_ = true;
            break;
        case Hint::pixelate:
            ++record.openedPictures;
            break;
        case Hint::plank:
            if (!use.planks.empty()) record.openedPlanks = use.planks;
            break;
        case Hint::erasure:
            if (!use.maskPath.empty()) record.maskPath = use.maskPath;
            break;
        case Hint::one_option:
        case Hint::two_options:
            record.disclosedAnswers.insert(record.disclosedAnswers.end(), use.disclosed.begin(), use.disclosed.end());
            break;
        case Hint::chance:
            record.chanseUsed = true;
            break;
        case Hint::bet:
            // Stores the bet's price, not a flag; a nonzero levelBet is what tells
            // ProvideHintsCost that a bet was placed.
            record.levelBet = GetHintPrice(Hint::bet);
            break;
    }
}

void LevelStateController::SetNewGameState() {
    QuestionState& q = state();
    LevelInfo& record = q.infoTosave;
    engine::Log::Debug("SetNewGameState, completeLvlCoins " + std::to_string(q.completeLvlCoins));
    q.isPaused = true;
    // A reward below 1 marks the level as failed. It is noted before currentLevel goes up, so the
    // entry names the level just played.
    if (q.completeLvlCoins < 1) record.failedLevels.emplace_back(record.currentLevel, q.completeLvlCoins);
    ++record.currentLevel;
    record.ResetHints();
    if (auto* gc = GameController::Instance()) gc->EarnCoins(q.completeLvlCoins, false);
    // Saved last, so the stored record already has the new level number and cleared hints.
    SaveCurrentGameState();
}

void LevelStateController::SaveCurrentGameState() { session_->SaveRecord(state().infoTosave); }

// ---- ads and popups ----

engine::Routine LevelStateController::PrepareAds(std::int32_t levelIndex) {
    // The session pointer is copied into the condition, which is checked again until the picture
    // is ready.
    co_await engine::WaitUntil([s = session_] { return s->ImageReady(); });
    GameController* gc = GameController::Instance();
    if (!gc || !gc->AnyAds() || !gc->IsAdsAllowed()) co_return;
    const std::int32_t k = gc->ShowAdAfterLevel();
    // k > 0 keeps out the special values 0 and -1 of IsMultipleOf. With k 3, levels 3 and 6 ask
    // for an ad and level 4 clears the request.
    gc->shouldShowInterstitial = k > 0 && IsMultipleOf(levelIndex, k);
}

void LevelStateController::ShowDuePopups() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    const std::int32_t level = state().currentLevel.index;
    // Only with a store page to send the player to, and never before the first level is played.
    const bool rate = RatePopup::IsDue(level);
    // Offered when cloud saves are on, automatic sign-in is off, the "gpgames" setting is 0 and
    // the level matches the interval.
    const bool signIn = gc->GooglePlaySaves() && !gc->InstaLoginGpGames() &&
                        engine::PlayerPrefs::GetInt("gpgames") == 0 &&
                        IsMultipleOf(level, gc->SuggestToLoginToGPGamesAfterLevel());
    auto* popups = GameStartup::popup();
    if (!popups) return;
    // The rating popup gives way if another is open, while the sign-in one below waits in the
    // queue; its isOpened check therefore has to come after this line.
    if (rate && !popups->isOpened) popups->Open<RatePopup>(ThemeColorEnum::Positive);
    if (signIn) {
        if (popups->isOpened)
            popups->EnqueuePopup<SuggetGPGamesPopup>(ThemeColorEnum::Primary);
        else
            popups->Open<SuggetGPGamesPopup>(ThemeColorEnum::Primary);
    }
}

}  // namespace quiz
