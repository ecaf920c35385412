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
#include "play/life_manager.h"
#include "play/chose_an_answer_manager.h"
#include "play/hint_popup.h"
#include "play/level_frontend_controller.h"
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

// Rounds to the nearest integer, halves to the even neighbour.
std::int32_t RoundEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

size_t Length(const std::string& s) { return GlyphCount(s); }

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
    if (k == 0) return level == 0;
    return level % k == 0;
}

// The screen's LifeManager; it may not have started yet when a finished run is
// found during this component's creation.
LifeManager* Lives() {
    if (LifeManager::instance) return LifeManager::instance.get();
    return engine::GameObject::FindObjectOfType<LifeManager>(true);
}

template <class Connection>
std::shared_ptr<void> Keep(Connection&& c) {
    return std::make_shared<std::decay_t<Connection>>(std::forward<Connection>(c));
}

GameMode ModeOfLevel(const Category& category, std::int32_t index) {
    for (const Level& l : category.Levels)
        if (l.index == index) return l.gameType;
    return GameMode::Default;
}

}  // namespace

void LevelStateController::InstallSaveHandler() {
    // The level state raises its save event with the live hint record; the
    // controller of the moment writes it. One subscription serves every start.
    auto& startup = GameStartup::Hooks();
    if (startup.registerSaveHandler) return;
    startup.registerSaveHandler = [](GameController&) {
        static bool registered = false;
        if (registered) return;
        registered = true;
        OnDataSave.Add([](const LevelInfo& info) {
            if (GameController* controller = GameController::Instance()) controller->SaveGameState(info);
        });
    };
}

void LevelStateController::InstallHooks() {
    auto& hooks = GameController::Hooks();
    hooks.hintPrice = [](Hint h) { return GetHintPrice(h); };
    hooks.setCurrentProgress = [](const LevelInfo& info) { ResetDirectory(info); };
    hooks.isLevelReady = [] { return IsLevelReady(); };
    // Coins change on the game screen (picks, hints, continue): its counter follows.
    hooks.refreshCoinsDisplay = [] { Utils::SetCoinsText(); };
}

// ---- lifecycle ----

void LevelStateController::Awake() {
    session_ = &PlaySession::Of(*gameObject());
    isPaused = true;
    isLevelReady_ = false;
    subscriptions_.push_back(
        Keep(HintPopup::OnHintPopupClicked.Connect([this](HintPopup* popup) {
            std::vector<engine::GameObject*> objects;
            if (popup)
                for (const auto& b : popup->buttons) objects.push_back(b ? b->gameObject() : nullptr);
            ProvideHintsCost(objects);
        })));
    subscriptions_.push_back(
        Keep(LevelFrontendController::OnHintUsed.Connect([this](const HintUse& use) { SetLevelState(use); })));
    subscriptions_.push_back(
        Keep(ChoseAnAnswerManager::mistakeHappend.Connect([this](const HintUse& use) { SetLevelState(use); })));
    subscriptions_.push_back(Keep(LevelFrontendController::OnLevelComplete.Connect([] { SetNewGameState(); })));
    Initialize();
    instance = this;
}

void LevelStateController::OnDestroy() {
    SaveCurrentGameState();
    subscriptions_.clear();
    if (instance.get() == this) instance.reset();
}

void LevelStateController::OnApplicationPause(bool) { SaveCurrentGameState(); }

void LevelStateController::OnApplicationQuit() { SaveCurrentGameState(); }

void LevelStateController::Initialize() {
    bool finishedRun = false;
    lastAnswerReward = 0;
    try {
        GameController* gc = GameController::Instance();
        if (!gc) throw std::runtime_error("no game controller");
        const PlaySession& run = *session_;
        currentLevel = run.category().currentLevel;
        infoTosave = run.StoredHints();
        if (infoTosave.directoryName.empty() && !run.IsPlanned()) infoTosave.directoryName = run.RunKey();
        twoLineRightAnswer.clear();
        rightAnswer = currentLevel.rightAnswer;
        std::transform(rightAnswer.begin(), rightAnswer.end(), rightAnswer.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

        // A planned Letters question spells its own place; a category runs its queue.
        if (run.Mode() == QuizMode::Letters && !run.IsPlanned()) {
            PrepareLettersQueue();
            if (currentLevelIndex < static_cast<std::int32_t>(levels.size())) {
                rightAnswer = levels[static_cast<size_t>(currentLevelIndex)].CorrectAnswer;
                // A category that mixes picture modes gives each question the
                // mode of the level at its place in the run.
                if (run.category().useMixedTypes) currentLevel.gameType = ModeOfLevel(run.category(), currentLevelIndex + 1);
            } else
                finishedRun = true;
        }
        currentLevel.gameType = PictureModeFor(run.Mode(), currentLevel.gameType);
        if (!finishedRun) {
            // The board spells the name the player reads; the identifier stays the
            // flag's and the stored queue's key.
            shownAnswer = ShownName(rightAnswer);
            twoLineRightAnswer = GetSecondLine(shownAnswer, gc->AddSecondLineAfterXLetters());
            std::vector<std::string> noSpaces;
            for (auto& g : SplitGlyphs(TileFace(shownAnswer)))
                if (g != " ") noSpaces.push_back(std::move(g));
            if (gc->RightToLeftWords()) std::reverse(noSpaces.begin(), noSpaces.end());
            rightAnswerNoSpaces = JoinGlyphs(noSpaces);
            imageText = currentLevel.imageText;
            imageDescription = currentLevel.imageDescription;
            completeLvlCoins = kDefaultReward;

            hintsCost[Hint::complete] = gc->SolveTaskCost();
            hintsCost[Hint::pixelate] = gc->PixelateCost();
            hintsCost[Hint::plank] = gc->PlankCost();
            hintsCost[Hint::erasure] = gc->ErasureCost();
            PrepareSingleChoiceModeState(infoTosave.levelBet);
            PrepareInputModeState();

            const std::string& shown = twoLineRightAnswer.empty() ? shownAnswer : twoLineRightAnswer;
            rightAnswerList = SplitGlyphs(TileFace(shown));
            if (gc->RightToLeftWords()) std::reverse(rightAnswerList.begin(), rightAnswerList.end());
            fullList = CreateListOfLetters(rightAnswerNoSpaces, gc->RandomLetters());
            Utils::Shuffle(fullList);
        }
    } catch (const std::exception&) {
        engine::Log::Error(kBrokenStartMessage);
    }

    GameController* gc = GameController::Instance();
    if (gc && gc->EnableEducation()) educ = gameObject()->AddComponent<Education>();
    isLevelReady_ = true;
    if (gc) gc->StartRoutine(gc->prepareNextLevelData());
    StartRoutine(PrepareAds(currentLevel.index));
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

    if (engine::PlayerPrefs::HasKey(SaveKey())) LoadGame();
    // A damaged queue is dropped by the store; generate a new run then.
    if (!engine::PlayerPrefs::HasKey(SaveKey())) {
        levels.clear();
        for (const auto& c : countries) levels.push_back(LevelData{c, {}, c});
        currentLevelIndex = 0;
        SaveGame();
    }
    StartLevel();
}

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
        engine::PlayerPrefs::SetInt("stoper_letters", 0);
        engine::PlayerPrefs::SetString("curcor", q.CorrectAnswer);
        engine::PlayerPrefs::SetString("curimg", q.CorrectCountryImage);
        if (auto* screen = LevelFrontendController::instance.get()) screen->ChangeImage(q.CorrectCountryImage);
    } else if (LifeManager* lives = Lives()) {
        lives->Show_CompleteCategoryScreen();
    } else {
        engine::Log::Warning("Letters run finished but the screen has no LifeManager");
    }
}

std::string LevelStateController::SaveKey() const { return QuestionQueueStore::Key(current_cat()); }

std::string LevelStateController::current_cat() const { return session_->RunKey(); }

std::string LevelStateController::CurrentPlace() const {
    if (const PlannedQuestion* q = session_->PlannedQuestionNow()) return q->place;
    if (currentLevelIndex >= 0 && currentLevelIndex < static_cast<std::int32_t>(levels.size()))
        return levels[static_cast<size_t>(currentLevelIndex)].CorrectAnswer;
    return rightAnswer;
}

void LevelStateController::LettersCompleteLevel() {
    if (engine::PlayerPrefs::GetInt("stoper_letters") != 0) return;
    engine::PlayerPrefs::SetInt("stoper_letters", 1);
    // A planned question settled wrong shows its answer on the board: no pay.
    if (session_->QuestionSettled()) return;
    // A right word pays like a right pick; its coins fly from the answer row.
    if (auto* screen = LevelFrontendController::instance.get())
        CoinFlights::Fly(screen->lettersFields.get(), kDefaultReward);
    lastAnswerReward = kDefaultReward;
    const std::string place = CurrentPlace();
    AnswerEffects effects;
    effects.coins = kDefaultReward;
    effects.coinSound = true;
    effects.record = &infoTosave;
    LevelDataListWrapper queue;
    const bool queued = !session_->IsPlanned() && !levels.empty();
    if (queued) {
        ++currentLevelIndex;
        queue.Levels = levels;
        queue.CurrentLevelIndex = currentLevelIndex;
        effects.queue = &queue;
    }
    session_->Settle(place, completedByHint_ ? std::string() : place, true, effects);
    if (queued && currentLevelIndex >= static_cast<std::int32_t>(levels.size()))
        if (LifeManager* lives = Lives()) lives->Show_CompleteCategoryScreen();
}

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
    if (Length(first) < Length(tooLong) || Length(first) <= x) {
        const size_t len = std::max(Length(first), Length(second));
        return PadTo(first, len) + PadTo(second, len);
    }
    // The stopping word moves down. The board lays the cells out in two equal
    // rows, so the shorter row is padded even when it is the second one: an odd
    // total would push a letter of one row into the other.
    const std::string shorter = Join(words, 0, taken - 1);
    const size_t len = std::max(Length(shorter), Length(tooLong));
    return PadTo(shorter, len) + PadTo(tooLong, len);
}

std::vector<std::string> LevelStateController::CreateListOfLetters(const std::string& answerNoSpaces,
                                                                   const std::vector<std::string>& randomLetters) {
    std::vector<std::string> keyboard = SplitGlyphs(TileFace(answerNoSpaces));
    const int n = static_cast<int>(keyboard.size());
    const int fillers = std::max(0, n < 10 ? 16 - n : 24 - n);
    // Fillers are letters in the answer's case; anything else in the set would
    // make a tile that can never be placed.
    std::vector<std::string> set;
    for (const auto& l : randomLetters)
        for (auto& g : SplitGlyphs(TileFace(l)))
            if (IsBoardLetter(g)) set.push_back(std::move(g));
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

std::int32_t LevelStateController::GetHintPrice(Hint hint) {
    auto it = hintsCost.find(hint);
    return it == hintsCost.end() ? 0 : it->second;
}

void LevelStateController::PrepareSingleChoiceModeState(std::int32_t reward) {
    GameController* gc = GameController::Instance();
    const bool useBets = gc && gc->UseBets();
    hintsCost[Hint::bet] = reward;
    std::int32_t r = reward;
    if (reward == 0) {
        r = completeLvlCoins;
    } else if (useBets) {
        completeLvlCoins = 2 * reward;
    } else {
        infoTosave.levelBet = reward;
    }
    if (useBets) {
        const std::int32_t b = RoundEven(static_cast<float>(r) * 0.5f);
        hintsCost[Hint::one_option] = b;
        hintsCost[Hint::two_options] = RoundEven(static_cast<float>(b) * 1.8f);
        hintsCost[Hint::chance] = RoundEven(static_cast<float>(b) * 1.2f);
    } else {
        const float f = gc && gc->DeductCoinsWhenWrong() ? 1.2f : 1.0f;
        const std::int32_t b = RoundEven(static_cast<float>(r) * f / 2.8f);
        hintsCost[Hint::one_option] = b;
        hintsCost[Hint::two_options] = 30;
        hintsCost[Hint::chance] = RoundEven(static_cast<float>(b) * 1.2f);
    }
}

void LevelStateController::PrepareInputModeState() {
    const double p = GetHintPrice(Hint::complete);
    const double n = static_cast<double>(GlyphCount(rightAnswerNoSpaces));
    const auto capped = [p](double v) { return static_cast<std::int32_t>(std::min(p, v)); };
    // An empty answer has nothing to reveal letter by letter: the price is the solve price.
    if (p >= 100) {
        hintsCost[Hint::excess] = capped(std::ceil(p / 1.8 / 10) * 10);
        hintsCost[Hint::one_letter] = n > 0 ? capped(std::ceil(p * 2.5 / n / 10) * 10) : capped(p);
    } else {
        hintsCost[Hint::excess] = capped(std::ceil(p / 1.8));
        hintsCost[Hint::one_letter] = n > 0 ? capped(std::ceil(p * 2.5 / n)) : capped(p);
    }
}

void LevelStateController::ProvideHintsCost(const std::vector<engine::GameObject*>& buttons) {
    const bool options = currentLevel.wrongAnswers.size() > 2;
    std::int32_t prices[3];
    if (options) {
        prices[0] = GetHintPrice(Hint::one_option);
        prices[1] = GetHintPrice(Hint::two_options);
        prices[2] = GetHintPrice(Hint::chance);
        GameController* gc = GameController::Instance();
        if (gc && gc->UseBets() && infoTosave.levelBet == 0) prices[0] = prices[1] = prices[2] = 0;
    } else {
        prices[0] = GetHintPrice(Hint::one_letter);
        prices[1] = GetHintPrice(Hint::excess);
        prices[2] = GetHintPrice(Hint::complete);
    }
    for (size_t i = 0; i < 3 && i < buttons.size(); ++i) Utils::SetUpCost(buttons[i], prices[i]);
}

void LevelStateController::TryToEducate(LocalizationItemType type, engine::GameObject* objectTransform) {
    if (auto* education = dynamic_cast<Education*>(educ.get())) education->Try(type, objectTransform);
}

// ---- hint record ----

void LevelStateController::SetLevelState(const HintUse& use) {
    switch (use.hint) {
        case Hint::one_letter:
            ++infoTosave.lettersOppened;
            break;
        case Hint::excess:
            infoTosave.isLettersRemoved = true;
            break;
        case Hint::complete:
            completedByHint_ = true;
            break;
        case Hint::pixelate:
            ++infoTosave.openedPictures;
            break;
        case Hint::plank:
            if (!use.planks.empty()) infoTosave.openedPlanks = use.planks;
            break;
        case Hint::erasure:
            if (!use.maskPath.empty()) infoTosave.maskPath = use.maskPath;
            break;
        case Hint::one_option:
        case Hint::two_options:
            infoTosave.disclosedAnswers.insert(infoTosave.disclosedAnswers.end(), use.disclosed.begin(),
                                               use.disclosed.end());
            break;
        case Hint::chance:
            infoTosave.chanseUsed = true;
            break;
        case Hint::bet:
            infoTosave.levelBet = GetHintPrice(Hint::bet);
            break;
    }
}

void LevelStateController::SetNewGameState() {
    engine::Log::Debug("SetNewGameState, completeLvlCoins " + std::to_string(completeLvlCoins));
    isPaused = true;
    if (completeLvlCoins < 1) infoTosave.failedLevels.emplace_back(infoTosave.currentLevel, completeLvlCoins);
    ++infoTosave.currentLevel;
    infoTosave.ResetHints();
    if (auto* gc = GameController::Instance()) gc->EarnCoins(completeLvlCoins, false);
    SaveCurrentGameState();
}

void LevelStateController::ClearHintsAfterRightAnswer() {
    infoTosave.ResetHints();
    SaveCurrentGameState();
}

void LevelStateController::SaveCurrentGameState() {
    if (auto* self = instance.get(); self && self->session_)
        self->session_->SaveRecord(infoTosave);
    else
        OnDataSave.Raise(infoTosave);
}

void LevelStateController::ResetDirectory(const LevelInfo& data) { infoTosave = data; }

// ---- ads and popups ----

engine::Routine LevelStateController::PrepareAds(std::int32_t levelIndex) {
    co_await engine::WaitUntil([] { auto* screen = LevelFrontendController::instance.get();
        return !screen || screen->IsImageReady(); });
    GameController* gc = GameController::Instance();
    if (!gc || !gc->AnyAds() || !gc->IsAdsAllowed()) co_return;
    const std::int32_t k = gc->ShowAdAfterLevel();
    gc->shouldShowInterstitial = k > 0 && IsMultipleOf(levelIndex, k);
}

void LevelStateController::ShowDuePopups() {
    GameController* gc = GameController::Instance();
    if (!gc) return;
    const std::int32_t level = currentLevel.index;
    // Only with a store page to send the player to, and never before the first level is played.
    const bool rate = RatePopup::IsDue(level);
    const bool signIn = gc->GooglePlaySaves() && !gc->InstaLoginGpGames() &&
                        engine::PlayerPrefs::GetInt("gpgames") == 0 &&
                        IsMultipleOf(level, gc->SuggestToLoginToGPGamesAfterLevel());
    auto* popups = GameStartup::popup();
    if (!popups) return;
    if (rate && !popups->isOpened) popups->Open<RatePopup>(ThemeColorEnum::Positive);
    if (signIn) {
        if (popups->isOpened)
            popups->EnqueuePopup<SuggetGPGamesPopup>(ThemeColorEnum::Primary);
        else
            popups->Open<SuggetGPGamesPopup>(ThemeColorEnum::Primary);
    }
}

}  // namespace quiz
