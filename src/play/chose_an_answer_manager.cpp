/*
 * Builds the question queue for the session's region and mode, shows the current question and
 * settles the player's picks. Initialize leads, after an optional stake, to HandleBet, which calls
 * PrepareLevels to fill `levels` and show the picture, then deals the options. Button picks arrive
 * in AnswerButtonHandler and map taps in MapTapHandler; both share handlingPick_ and the session's
 * pause flag, so one pick is handled at a time. Right picks go to PayRightAnswer, wrong ones to
 * HandleWrongAnswer unless an armed chance hint takes the mistake.
 */
#include "play/chose_an_answer_manager.h"

#include <algorithm>

#include "content/flag_sprites.h"
#include "engine/assets/resources.h"
#include "content/list_shuffle.h"
#include "engine/core/component_registry.h"
#include "monetization/ads_mister.h"
#include "core/category_key.h"
#include "core/game_controller.h"
#include "core/memory_records.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/gfx/sprite.h"
#include "play/answer_box_helper.h"
#include "play/bet_box.h"
#include "play/chose_an_answer_box.h"
#include "play/country_source.h"
#include "play/level_screen.h"
#include "play/level_state_controller.h"
#include "play/life_manager.h"
#include "play/teaching_card.h"
#include "core/sounds_controller.h"
#include "core/title_case.h"
#include "play/utils.h"
#include "play/hint_popup.h"
#include "play/map_question.h"
#include "presentation/map_view.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {
namespace {

// The look-alike flags of a Country question: the ones this player has mixed
// up with it first, then the shipped look-alike set.
std::vector<std::string> CountryWrongAnswers(const std::string& place) {
    return MemoryRecords::PreferLookAlikes(MemoryRecords::LoadConfusions(), place, QuizMode::Country,
                                           PlayCountrySource().GetSimilarCountries(place));
}

using engine::PlayerPrefs;

GameController* Controller() { return GameController::Instance(); }

engine::Animator* AnimatorOf(engine::GameObject* o) {
    return o ? o->GetComponent<engine::Animator>() : nullptr;
}

void SetFlag(engine::GameObject* o, const char* name, bool value) {
    // A missing object, animator or parameter is skipped silently, so callers can set flags on
    // buttons whose animators differ.
    if (auto* a = AnimatorOf(o); a && a->HasParameter(name)) a->SetBool(name, value);
}

// A tick or a cross in the answered option's corner: right and wrong differ by
// shape, not by colour alone.
void ShowMark(engine::GameObject* button, bool right) {
    if (!button) return;
    // The mark is looked up by name first, so a button answered before gets a new sprite instead
    // of a second mark on top.
    engine::GameObject* mark = button->FindChild("Mark");
    if (!mark) {
        mark = engine::GameObject::Create("Mark", button, true);
        if (auto* rt = mark->rectTransform()) {
            // Anchors and pivot share the corner (1, 1), so the 72-unit square lies 10 units in
            // from both edges and reaches 82 units from the corner.
            rt->SetAnchorMin({1, 1});
            rt->SetAnchorMax({1, 1});
            rt->SetPivot({1, 1});
            rt->SetAnchoredPosition({-10, -10});
            rt->SetSizeDelta({72, 72});
        }
        auto* image = mark->AddComponent<engine::Image>();
        // The mark lies over the button and must not catch the taps meant for it.
        image->SetRaycastTarget(false);
    }
    if (auto* image = mark->GetComponent<engine::Image>())
        image->SetSprite(engine::Resources::Load<engine::Sprite>(right ? "_ui/mark_right" : "_ui/mark_wrong"));
    mark->SetActive(true);
}

}  // namespace

void ChoseAnAnswerManager::Awake() {
    session_ = &PlaySession::Of(*gameObject());
    map_.SetBoard(mapQuestion.get());
    session_->parts.options = this;
    wrongAnswers.clear();
    animators.clear();
    optionsShowed_ = false;
}

void ChoseAnAnswerManager::Start() {
    if (!listsReady_) InitLists();
}

void ChoseAnAnswerManager::OnDestroy() {
    // The buttons go with the scene; nothing may keep pointing at them.
    wrongAnswers.clear();
    animators.clear();
}

// Start and PrepareLevels both test listsReady_ before calling this, so the lists are built once,
// by whichever of the two comes first.
void ChoseAnAnswerManager::InitLists() {
    listsReady_ = true;
    CountryContent& lb = PlayCountrySource();
    // Every region's flag list first, then the rest, so the shuffles are drawn
    // in one fixed order whatever category is played.
    regionLists.clear();
    for (const char* region : kRegionKeys) regionLists[region].flags = lb.RegionList(region, RegionListKind::Flags);
    for (const char* region : kRegionKeys) {
        RegionLists& lists = regionLists[region];
        lists.countries = lb.RegionList(region, RegionListKind::Countries);
        lists.capitals = lb.RegionList(region, RegionListKind::Capitals);
        lists.similar = lb.RegionList(region, RegionListKind::Similar);
    }
}

std::string ChoseAnAnswerManager::CapitalizeWords(const std::string& input) {
    return TitleCaseWords(input, DefaultSmallWords());
}

// Opens a question. With bets on, no stake yet and a stake picker in the scene, it shows the
// picker and returns; OnBetConfirm then carries on with the same data. In the other cases
// HandleBet starts at once.
void ChoseAnAnswerManager::Initialize(LevelInfo data) {
    PlayerPrefs::SetString("st", "st1");
    auto* gc = Controller();
    // Settings that are not ready yet count as bets being off.
    const bool useBets = gc && gc->IsSettingsReady() && gc->UseBets();
    if (data.levelBet == 0 && useBets && betBox) {
        betBox->gameObject()->SetActive(true);
        for (auto& label : betBox->buttons) {
            if (!label) continue;
            auto* button = label->gameObject()->parent()
                               ? label->gameObject()->parent()->GetComponent<engine::Button>()
                               : nullptr;
            if (!button) continue;
            // The stake is read from the visible label: "250" gives 250, and a text that does not
            // begin with a number gives 0.
            const std::int32_t amount = std::atoi(label->text().c_str());
            engine::Ref<engine::Button> b = button;
            // The picker is wired again each time it opens; without this a second opening would
            // make one tap fire twice.
            button->onClick.RemoveAllListeners();
            engine::OnClick(button, this, [b, amount](ChoseAnAnswerManager& m) {
                if (b) m.OnBetAmount(b.get(), amount);
            });
        }
        if (betBox->betBut) {
            betBox->betBut->onClick.RemoveAllListeners();
            // The listener keeps its own copy of `data`, because Initialize has long returned when
            // the player confirms.
            engine::OnClick(betBox->betBut.get(), this, [data](ChoseAnAnswerManager& m) { m.OnBetConfirm(data); });
            Education::TryToEducate(LocalizationItemType::education_bet,
                                               betBox->betBut->gameObject());
        }
        session_->question.isPaused = false;
        return;
    }
    // Cleared here so that HandleBet skips its bet hint event. The picker path returned above and
    // leaves the flag as it was.
    freshStart = false;
    if (useBets) {
        StartRoutine(HandleBet(data));
    } else {
        // Without bets the state is prepared with a stake of 0 before HandleBet starts, the same
        // order that OnBetAmount and OnBetConfirm keep for a real stake.
        session_->question.PrepareSingleChoiceModeState(0);
        StartRoutine(HandleBet(data));
        session_->question.needRestart = true;
        // Without bets nothing else points the player at the hints.
        if (LevelScreen* screen = Screen())
            Education::TryToEducate(LocalizationItemType::education_hints, screen->HintsButtonObject());
    }
}

// Each tap prepares the question state again with the tapped amount, so after tapping 50 and then
// 100 the last preparation is the one with 100.
void ChoseAnAnswerManager::OnBetAmount(engine::Button* button, std::int32_t amount) {
    session_->question.PrepareSingleChoiceModeState(amount);
    auto tint = [](engine::Button* b, engine::Color c) {
        if (!b) return;
        if (auto* img = b->GetComponent<engine::Image>()) img->SetColor(c);
    };
    // The old choice gets its colour back before the new one is tinted. In the other order,
    // tapping the same button twice would wipe out its highlight.
    if (currentSelection) tint(currentSelection.get(), session_->question.levelColor);
    currentSelection = button;
    if (auto* gc = Controller()) {
        if (auto c = gc->GetColor(ThemeColorEnum::Positive)) tint(button, *c);
    }
    PlaySound("delete", 0.2f);
}

void ChoseAnAnswerManager::OnBetConfirm(LevelInfo data) {
    // Without enough coins or a chosen amount the confirm tap does nothing, and the picker stays
    // open.
    if (!Utils::EnoughCoinsForHint(Hint::bet) || !currentSelection) return;
    betBox->gameObject()->SetActive(false);
    if (LevelScreen* screen = Screen())
        Education::TryToEducate(LocalizationItemType::education_hints, screen->HintsButtonObject());
    StartRoutine(HandleBet(data));
    session_->question.needRestart = true;
    PlaySound("coins");
}

// Prepares the queue, then deals the current question's options to the buttons one after another.
// It suspends between buttons, so the question is marked as shown and optionsShowed_ is set when
// the last one is out.
engine::Routine ChoseAnAnswerManager::HandleBet(LevelInfo data) {
    PrepareLevels();
    const QuizMode mode = session_->Mode();
    // PrepareLevels can leave the index at the end of the queue; StartLevel has dealt with that
    // case, and there are no options to deal.
    if (currentLevelIndex >= static_cast<std::int32_t>(levels.size()) || !answerBox) co_return;
    // A copy, since the routine waits between buttons and `levels` may be replaced in the
    // meantime.
    const LevelData question = levels[static_cast<std::size_t>(currentLevelIndex)];
    if (mode == QuizMode::Map && IsFindIt(question)) {
        // The map is the board: no names to pick from.
        answerBox->gameObject()->SetActive(false);
        if (freshStart) session_->HintEvent({.hint = Hint::bet});
        // MapTapHandler ignores taps until this is set.
        optionsShowed_ = true;
        session_->MarkQuestionShown();
        session_->question.isPaused = false;
        co_return;
    }
    answerBox->gameObject()->SetActive(true);
    if (freshStart) session_->HintEvent({.hint = Hint::bet});

    // The right answer joins the wrong ones before the shuffle, and the loop below takes options
    // from the front of the list.
    answersList = question.WrongAnswers;
    answersList.push_back(question.CorrectAnswer);
    Utils::Shuffle(answersList);

    const bool capital = mode == QuizMode::Capital;
    // These counts match GetWrongAnswers: 5 wrong answers and the right one for capitals, 3 and
    // the right one for the other modes that use it.
    const std::size_t count = capital ? 6 : 4;
    auto* grid = answerBox->GetComponent<engine::GridLayoutGroup>();
    if (grid) grid->SetCellSize(capital ? engine::Vec2{450, 190} : engine::Vec2{450, 250});
    if (!capital) {
        // Four options need no third pair of buttons: with 6 children this hides numbers 4 and 5.
        // The lower bound of 0 covers a box with fewer than two children.
        const int n = answerBox->gameObject()->childCount();
        for (int k = std::max(0, n - 2); k < n; ++k)
            answerBox->gameObject()->GetChild(k)->SetActive(false);
    }
    // In Country mode the flags are the options. The labels turn transparent but keep their text,
    // because disclosed answers are recorded and compared by it.
    if (mode == QuizMode::Country) {
        for (auto* child : answerBox->gameObject()->children()) {
            auto* label = child->FindChild("a_text");
            if (auto* t = label ? label->GetComponent<engine::Text>() : nullptr)
                t->SetColor({0, 0, 0, 0});
        }
    }

    const LevelInfo& hints = session_->question.infoTosave;
    // The deal ends at the option count, at the last button or when the answers run out, whichever
    // comes first: two wrong answers fill three buttons.
    for (std::size_t i = 0; i < count && i < answerBox->buttons.size() && !answersList.empty();
         ++i) {
        engine::Text* label = answerBox->buttons[i].get();
        if (!label || !label->gameObject()->parent()) continue;
        engine::GameObject* buttonObject = label->gameObject()->parent();
        auto* button = buttonObject->GetComponent<engine::Button>();
        // The animators are collected for ChanseToMistake, which switches the chance hint's look
        // on and off for the dealt options.
        if (auto* a = AnimatorOf(buttonObject)) animators.push_back(a);

        const std::string a = answersList.front();
        label->SetText(ShownName(a));
        if (i < answerBox->images.size() && answerBox->images[i]) {
            engine::GameObject* picture = answerBox->images[i].get();
            if (mode == QuizMode::Country) {
                picture->SetActive(true);
                if (auto* img = picture->GetComponent<engine::Image>()) {
                    // A picture without a rect or with no height yet asks for a flag 206 units
                    // high instead of one of size zero.
                    const float height = picture->rectTransform() ? picture->rectTransform()->rect().height : 0.f;
                    img->SetSprite(LoadFlag(a, height > 0 ? height : 206.f));
                    img->SetOutline(LevelScreen::kFlagOutline, LevelScreen::kFlagOutlineColor);
                }
            } else {
                picture->SetActive(false);
            }
        }
        if (button) {
            // Right and wrong are decided by the content's own name, not by the label, which shows
            // the text from ShownName. optionIds_ keeps that name so a later pick can be settled
            // by it.
            const bool right = a == question.CorrectAnswer;
            optionIds_[button] = a;
            if (right)
                rightAnswerButton = button;
            else
                wrongAnswers.push_back(button);
            // The listener holds a Ref, not the bare pointer, so it can tell when the button is
            // gone.
            engine::Ref<engine::Button> b = button;
            button->onClick.RemoveAllListeners();
            engine::OnClick(button, this, [b, right](ChoseAnAnswerManager& m) {
                if (b) m.StartRoutine(m.AnswerButtonHandler(right, b.get()));
            });
        }
        answersList.erase(answersList.begin());
        // The short pause makes the options appear one after another. The scene may close during
        // it, so the button is tested before it is touched again.
        co_await engine::WaitForSeconds(0.01f);
        if (!buttonObject->IsAlive()) co_return;
        buttonObject->SetActive(true);

        // Disclosed answers hold shown texts, as both pick handlers raise them, so they are
        // compared with the label and not with the option's id.
        const auto& disclosed = data.disclosedAnswers;
        if (!disclosed.empty()) {
            const std::string& shown = label->text();
            // With the chance hint used, the first disclosed text is the mistake it took, so that
            // option comes back marked as wrong. Otherwise the disclosed texts are options that a
            // hint removed, and they are hidden again.
            if (hints.chanseUsed) {
                if (shown == disclosed.front()) {
                    SetFlag(buttonObject, "WrongOnStart", true);
                    ShowMark(buttonObject, false);
                }
            } else if (std::find(disclosed.begin(), disclosed.end(), shown) != disclosed.end()) {
                SetFlag(buttonObject, "WrongAnswerHide", true);
                // A removed option stays out of the removal hints' reach.
                wrongAnswers.erase(
                    std::remove_if(wrongAnswers.begin(), wrongAnswers.end(),
                                   [button](const auto& r) { return r.get() == button; }),
                    wrongAnswers.end());
            }
        }
    }
    // A used chance with nothing disclosed has not met a mistake yet, so the options get its look
    // back. The pick handlers apply the same test.
    if (hints.chanseUsed && data.disclosedAnswers.empty()) Utils::ChanseToMistake(animators, true);
    optionsShowed_ = true;
    session_->MarkQuestionShown();
    session_->question.isPaused = false;
}

// Starts the queue over through PrepareLevels, which has the last word on the index: 0 for a
// planned or new queue, the stored position for a saved one.
void ChoseAnAnswerManager::PlayAgain() {
    answersList.clear();
    currentLevelIndex = 0;
    PrepareLevels();
}

// Fills the lists for the session's region and mode, chooses the source of the questions and shows
// the current one. A planned question comes first, then a saved queue, then a newly drawn one.
void ChoseAnAnswerManager::PrepareLevels() {
    // The level screen may start a question before this component's Start.
    if (!listsReady_) InitLists();
    countries.clear();
    capitals.clear();

    const QuizMode mode = session_->Mode();
    // A region without lists leaves both vectors empty. A new queue then has no questions, and
    // StartLevel takes the branch for a finished category.
    if (auto it = regionLists.find(session_->Region()); it != regionLists.end()) {
        const RegionLists& lists = it->second;
        if (mode == QuizMode::Flag) {
            countries = lists.flags;
        } else if (mode == QuizMode::Capital) {
            // The two lists run in parallel: capitals[i] belongs to countries[i]. Sorting or
            // filtering one alone would pair countries with the wrong cities.
            countries = lists.countries;
            capitals = lists.capitals;
        } else if (mode == QuizMode::Country) {
            countries = lists.similar;
        } else if (mode == QuizMode::Map) {
            countries = lists.flags;
        }
    }

    // A planned question leaves the saved queue of a category untouched, since this branch neither
    // loads nor saves one.
    if (const PlannedQuestion* planned = session_->PlannedQuestionNow())
        PreparePlannedQuestion(*planned);
    else if (PlayerPrefs::HasKey(SaveKey()))
        LoadGame();
    else
        InitializeGame();
    StartLevel();
}

void ChoseAnAnswerManager::PreparePlannedQuestion(const PlannedQuestion& planned) {
    // One question, its options drawn the way its mode draws a category's.
    const QuizMode mode = session_->Mode();
    auto at = std::find(countries.begin(), countries.end(), planned.place);
    // A place outside the region's list is appended, so that i is a valid index into `countries`
    // for GetWrongAnswers.
    if (at == countries.end()) {
        countries.push_back(planned.place);
        if (mode == QuizMode::Capital) capitals.push_back(PlayCountrySource().GetSecondSeat(planned.place));
        // push_back may move the vector's storage, which makes the old iterator useless, so it is
        // taken again.
        at = countries.end() - 1;
    }
    const std::size_t i = static_cast<std::size_t>(at - countries.begin());
    LevelData level;
    level.CorrectCountryImage = planned.place;
    level.CorrectAnswer = mode == QuizMode::Capital && i < capitals.size() ? capitals[i] : planned.place;
    // Every other Map question of a run is a "find it" one, as in a category.
    if (!(mode == QuizMode::Map && session_->PlannedIndex() % 2 == 1))
        level.WrongAnswers =
            mode == QuizMode::Country ? CountryWrongAnswers(planned.place) : GetWrongAnswers(i);
    // The queue holds just this question. PayRightAnswer therefore skips both the queue step and
    // CompleteLevel for planned questions.
    levels = {std::move(level)};
    currentLevelIndex = 0;
}

// Draws a new queue with one question for each entry of `countries`, in list order. With four
// places in Map mode, questions 0 and 2 offer names, while 1 and 3 are answered on the map.
void ChoseAnAnswerManager::InitializeGame() {
    levels.clear();
    const QuizMode mode = session_->Mode();
    const bool capital = mode == QuizMode::Capital;
    const bool country = mode == QuizMode::Country;
    for (std::size_t i = 0; i < countries.size(); ++i) {
        LevelData level;
        correctAnswer =
            capital ? (i < capitals.size() ? capitals[i] : std::string()) : countries[i];
        correctAnswerImage = countries[i];
        level.CorrectAnswer = correctAnswer;
        level.CorrectCountryImage = correctAnswerImage;
        // Every other Map question is a "find it" one, which offers no names.
        if (mode == QuizMode::Map && i % 2 == 1)
            level.WrongAnswers.clear();
        else
            level.WrongAnswers =
                country ? CountryWrongAnswers(countries[i]) : GetWrongAnswers(i);
        levels.push_back(std::move(level));
    }
    currentLevelIndex = 0;
    // Saved at once, so the next PrepareLevels finds the key and brings back the same questions
    // and wrong answers instead of drawing new ones.
    SaveGame();
}

// Picks the wrong answers for entry i: takes the pool of the mode, removes whatever would also be
// right, shuffles the rest and keeps the first distinct names. A small pool gives a shorter list,
// and HandleBet then deals fewer options.
std::vector<std::string> ChoseAnAnswerManager::GetWrongAnswers(std::size_t i) {
    const QuizMode mode = session_->Mode();
    const bool capital = mode == QuizMode::Capital;
    const bool country = mode == QuizMode::Country;
    if (capital)
        possibleAnswers = capitals;
    else if (country)
        possibleAnswers =
            PlayCountrySource().GetSimilarCountries(i < countries.size() ? countries[i] : "");
    else
        possibleAnswers = countries;
    // The pool still has the order of its list here, so entry i is the right answer; this must
    // come before the shuffle. The look-alike pool of Country mode is not indexed by i and is left
    // out.
    if (!country && i < possibleAnswers.size()) {
        // Neither the right answer itself nor another entry that is just as
        // right may show up as wrong: the same text listed twice, another
        // capital of the same country, or the other seat of a two-seat capital.
        std::vector<std::string> right{possibleAnswers[i]};
        if (capital) {
            // If rows 4 and 5 name the same country with different capitals, the question from row
            // 4 also bars the capital of row 5.
            for (std::size_t j = 0; j < countries.size() && j < capitals.size(); ++j)
                if (j != i && countries[j] == countries[i]) right.push_back(capitals[j]);
            if (i < countries.size())
                if (std::string seat = PlayCountrySource().GetSecondSeat(countries[i]); !seat.empty())
                    right.push_back(std::move(seat));
        }
        possibleAnswers.erase(std::remove_if(possibleAnswers.begin(), possibleAnswers.end(),
                                             [&right](const std::string& p) {
                                                 return std::find(right.begin(), right.end(), p) !=
                                                        right.end();
                                             }),
                              possibleAnswers.end());
    }
    ShuffleFromEnd(possibleAnswers, [](std::size_t n) {
        return static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(n)));
    });
    // One less than the number of buttons HandleBet deals, which leaves room for the right answer.
    // Both numbers must change together.
    const std::size_t take = capital ? 5 : 3;
    // Distinct answers only: six buttons never show the same name twice.
    std::vector<std::string> out;
    // A repeated name is passed over and does not use up a place: with 3 to take, the pool A, A,
    // B, C gives A, B, C.
    for (const auto& p : possibleAnswers) {
        if (out.size() == take) break;
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
    return out;
}

// Publishes the current question and puts its picture, name or map on the level screen; the
// options come later, from HandleBet. An index at the end of the queue means the category is
// finished.
void ChoseAnAnswerManager::StartLevel() {
    if (currentLevelIndex >= static_cast<std::int32_t>(levels.size())) {
        if (auto* life = session_->parts.lives.get()) life->Show_CompleteCategoryScreen();
        return;
    }
    const LevelData& q = levels[static_cast<std::size_t>(currentLevelIndex)];
    PlayerPrefs::SetString("curcor", q.CorrectAnswer);
    // The flag of the question: for a capital, "curcor" names the city.
    PlayerPrefs::SetString("curimg", q.CorrectCountryImage);
    LevelScreen* screen = Screen();
    if (!screen) return;
    const QuizMode mode = session_->Mode();
    if (mode == QuizMode::Capital) {
        screen->ChangeImage(q.CorrectCountryImage);
        // A capital question shows the country's flag and name, since the city is what the player
        // has to find.
        screen->ChangeImageDesc(ShownName(q.CorrectCountryImage));
    } else if (mode == QuizMode::Country) {
        // The hidden picture is the answer's flag.
        screen->HidePicture();
        // The flags are on the buttons in this mode, so the name serves as the question.
        screen->ShowCountryName(ShownName(q.CorrectAnswer));
    } else if (mode == QuizMode::Map) {
        // Show may return no map, and then there is nothing to listen to. Each tap starts its own
        // MapTapHandler, which sorts out the taps that do not count.
        if (MapView* map = map_.Show(q, session_->Region(), screen))
            engine::Listen(map->onPlaceTapped, this,
                           [](ChoseAnAnswerManager& m, const std::string& id) { m.StartRoutine(m.MapTapHandler(id)); });
    } else {
        // In Flag mode the answer is the country itself, so its name also selects the picture.
        screen->ChangeImage(q.CorrectAnswer);
    }
}

LevelScreen* ChoseAnAnswerManager::Screen() const { return LevelScreen::Of(session_->parts.levelScreen); }

// Returns null when the index lies outside the queue, as it does after CompleteLevel has moved
// past the last question. The pointer leads into `levels` and must not be kept once the queue is
// replaced.
const LevelData* ChoseAnAnswerManager::CurrentQuestion() const {
    if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<std::int32_t>(levels.size())) return nullptr;
    return &levels[static_cast<std::size_t>(currentLevelIndex)];
}

MapView* ChoseAnAnswerManager::FindItMap() const { return map_.FindItMap(CurrentQuestion(), optionsShowed_); }

// The id is taken by value because the routine outlives the map event that delivered it. Taps
// during another pick, without an id or without a question are dropped.
engine::Routine ChoseAnAnswerManager::MapTapHandler(std::string id) {
    const LevelData* current = CurrentQuestion();
    if (handlingPick_ || id.empty() || !current) co_return;
    const LevelData q = *current;
    if (!IsFindIt(q) || !optionsShowed_) co_return;
    // While the question is paused, a tap just lifts the pause and does not count as an answer.
    if (session_->question.isPaused) {
        session_->question.isPaused = false;
        co_return;
    }
    const bool right = id == q.CorrectAnswer;
    // A place already shown wrong has cost its mistake and costs no other.
    if (!right && !map_.FirstTapOn(id)) co_return;
    handlingPick_ = true;
    session_->question.isPaused = true;
    PlaySound("blup");
    LevelInfo& hints = session_->question.infoTosave;
    // The chance is armed while it has been used and nothing is disclosed. The test is made before
    // the pick is handled, because the mistake event below can change what is disclosed.
    const bool chanceArmed = hints.chanseUsed && hints.disclosedAnswers.empty();
    if (right) {
        map_.ShowRightTap(q, id);
        // The reward is settled before the wait, so leaving the screen during that second does not
        // lose it.
        PayRightAnswer(chanceArmed, id);
        co_await engine::WaitForSeconds(1.f);
        PlaySound("trill", 0.8f);
        session_->question.isPaused = false;
        co_return;  // handlingPick_ stays set: the question is over
    }
    map_.ShowWrongTap(q, id);
    if (chanceArmed) {
        // An armed chance takes the mistake: it is reported as a disclosed option under its shown
        // name, and Settle is not called, so it costs no life here.
        session_->mistakeHappend.Raise({.hint = Hint::one_option, .disclosed = {ShownName(id)}});
        session_->question.isPaused = false;
        // Both flags are cleared before the wait, so the player can tap again while the sound is
        // still to come.
        handlingPick_ = false;
        co_await engine::WaitForSeconds(1.f);
        PlaySound("error", 0.8f);
        session_->question.isPaused = false;
        co_return;
    }
    // handlingPick_ is still set at this point. HandleWrongAnswer clears it once the mistake is
    // settled, or leaves it set for a planned question, which takes one answer.
    StartRoutine(HandleWrongAnswer(id));
    session_->question.isPaused = false;
}

// Settles a right pick from a button or the map. The reward, the hint record and the next queue
// position go into one Settle call, and the in-memory index moves after it.
void ChoseAnAnswerManager::PayRightAnswer(bool chanceArmed, const std::string& picked) {
    if (chanceArmed) {
        // A chance that met no mistake gives its price back: with 50 coins for the level and a
        // price of 30, the level ends at 80.
        session_->question.completeLvlCoins += session_->question.GetHintPrice(Hint::chance);
        Utils::ChanseToMistake(animators, false);
    }
    session_->question.lastAnswerReward = kRightAnswerReward;
    // The reward, the spent hints and the queue step reach the disk in one commit.
    AnswerEffects effects;
    effects.coins = kRightAnswerReward;
    effects.record = &session_->question.infoTosave;
    // `effects` holds the address of this queue, so it is declared outside the branch and lives
    // until Settle has returned.
    LevelDataListWrapper queue;
    const bool queued = !session_->IsPlanned();
    if (queued) {
        queue.Levels = levels;
        // The stored position is already the next question, while currentLevelIndex still names
        // the answered one: answering question 3 stores 4, and CompleteLevel then raises the index
        // to 4.
        queue.CurrentLevelIndex = currentLevelIndex + 1;
        effects.queue = &queue;
    }
    session_->Settle(QuestionPlace(), PickedPlace(picked), true, effects);
    // This must follow Settle, because QuestionPlace reads currentLevelIndex and would otherwise
    // name the next question.
    if (queued) CompleteLevel();
    if (AdsMister* ads = AdsMister::instance.get()) ads->Ads_Check();
    if (LevelScreen* screen = Screen()) screen->FinishLevel(1.f);
}

std::string ChoseAnAnswerManager::QuestionPlace() const {
    if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<std::int32_t>(levels.size())) return {};
    const LevelData& q = levels[static_cast<std::size_t>(currentLevelIndex)];
    // A capital question is about the country whose flag it shows.
    return session_->Mode() == QuizMode::Capital ? q.CorrectCountryImage : q.CorrectAnswer;
}

// Turns a picked option into the place it stands for. Outside Capital mode the option is the
// place; for capitals the city is traced back to its country, and a city found in no row is
// returned unchanged.
std::string ChoseAnAnswerManager::PickedPlace(const std::string& option) const {
    if (session_->Mode() != QuizMode::Capital) return option;
    // The right answer is matched first, so a city that appears in several rows counts for the
    // country being asked and not for the first row that lists it.
    if (currentLevelIndex >= 0 && currentLevelIndex < static_cast<std::int32_t>(levels.size()) &&
        option == levels[static_cast<std::size_t>(currentLevelIndex)].CorrectAnswer)
        return QuestionPlace();
    for (std::size_t j = 0; j < capitals.size() && j < countries.size(); ++j)
        if (capitals[j] == option) return countries[j];
    return option;
}

std::string ChoseAnAnswerManager::SaveKey() const { return QuestionQueueStore::Key(current_cat()); }

std::string ChoseAnAnswerManager::current_cat() const { return session_->RunKey(); }

// A button that was dealt no option in this scene gives an empty string.
std::string ChoseAnAnswerManager::OptionOf(const engine::Button* button) const {
    auto it = optionIds_.find(button);
    return it == optionIds_.end() ? std::string() : it->second;
}

// Restores the saved queue with its position, provided the game still knows the names in it. A
// queue with an unknown name is discarded as a whole, and that case and a failed load both end in
// a newly drawn queue.
void ChoseAnAnswerManager::LoadGame() {
    const std::string key = current_cat();
    if (auto stored = QuestionQueueStore::Load(key)) {
        // A name the game no longer knows would show as a blank button.
        const std::string unknown = QuestionQueueStore::FirstUnknownName(
            *stored, [this](const std::string& name) { return IsKnownName(name); });
        if (unknown.empty()) {
            levels = stored->Levels;
            currentLevelIndex = stored->CurrentLevelIndex;
            return;
        }
        QuestionQueueStore::Discard(key, "names an unknown answer \"" + unknown + "\"");
    }
    InitializeGame();
}

// The lists of the current question are tried first, then those of the other regions, because a
// look-alike need not belong to the region being played. An empty name counts as unknown.
bool ChoseAnAnswerManager::IsKnownName(const std::string& name) const {
    if (name.empty()) return false;
    const auto in = [&name](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    if (in(countries) || in(capitals)) return true;
    for (const auto& [region, lists] : regionLists)
        if (in(lists.flags) || in(lists.countries) || in(lists.capitals) || in(lists.similar)) return true;
    return false;
}

// Stores the queue at the current position. PayRightAnswer does not use this; it hands Settle its
// own copy, one question further on.
void ChoseAnAnswerManager::SaveGame() {
    LevelDataListWrapper queue;
    queue.Levels = levels;
    queue.CurrentLevelIndex = currentLevelIndex;
    QuestionQueueStore::Save(current_cat(), queue);
}

engine::Routine ChoseAnAnswerManager::AnswerButtonHandler(bool state, engine::Button* button) {
    // One pick at a time, and none after the right one: a tap during the
    // handling must not answer the question twice or pay twice.
    if (handlingPick_) co_return;
    // As on the map, a tap during a pause ends the pause and picks nothing.
    if (session_->question.isPaused) {
        session_->question.isPaused = false;
        co_return;
    }
    // An option taken away by a hint is faded out and can no longer be picked;
    // one already shown wrong has cost its mistake and costs no other.
    if (auto* a = AnimatorOf(button->gameObject());
        a && ((a->HasParameter("WrongHide") && a->GetBool("WrongHide")) ||
              (a->HasParameter("WrongAnswerHide") && a->GetBool("WrongAnswerHide")) ||
              (a->HasParameter("WrongOnStart") && a->GetBool("WrongOnStart")) ||
              (!state && a->HasParameter("ClickedFalse") && a->GetBool("ClickedFalse"))))
        co_return;
    handlingPick_ = true;
    session_->question.isPaused = true;
    PlaySound("blup");
    engine::Ref<engine::Button> pressed = button;
    LevelInfo& hints = session_->question.infoTosave;
    // On the first wrong pick with the chance used, nothing is disclosed yet and this is true.
    // Once that pick's text is in the list it is false, and the next miss is settled as a real
    // mistake.
    const bool chanceArmed = hints.chanseUsed && hints.disclosedAnswers.empty();
    if (state) {
        // Paid before the animation and the wait, so the reward does not depend on the player
        // staying for them.
        PayRightAnswer(chanceArmed, OptionOf(button));
        SetFlag(button->gameObject(), "ClickedRight", true);
        ShowMark(button->gameObject(), true);
        if (MaskAnim)
            if (auto* a = MaskAnim->GetComponent<engine::Animator>(); a && a->HasParameter("Hide"))
                a->SetBool("Hide", true);
        if (auto* helper = button->GetComponent<AnswerBoxHelper>()) helper->OnCollectButtonClick();
        co_await engine::WaitForSeconds(1.f);
        PlaySound("trill", 0.8f);
        session_->question.isPaused = false;
        co_return;  // handlingPick_ stays set: the question is over
    }
    // The flag is also a record: where the animator has it, the check above reads it back and
    // ignores a second tap on this option.
    SetFlag(button->gameObject(), "ClickedFalse", true);
    ShowMark(button->gameObject(), false);
    if (chanceArmed) {
        // The chance is spent with this mistake, so its look is taken off the options.
        Utils::ChanseToMistake(animators, false);
        auto* label = button->gameObject()->FindChild("a_text");
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        // The label's text is reported, not the option's id, because HandleBet looks for disclosed
        // answers by the text on the buttons.
        session_->mistakeHappend.Raise({.hint = Hint::one_option, .disclosed = {text ? text->text() : std::string()}});
        session_->question.isPaused = false;
        // Released before the wait, so the next pick need not wait for the sound.
        handlingPick_ = false;
        co_await engine::WaitForSeconds(1.f);
        PlaySound("error", 0.8f);
        session_->question.isPaused = false;
        co_return;
    }
    // The option's id goes along, not its label, since PickedPlace compares it with the names in
    // the content lists.
    StartRoutine(HandleWrongAnswer(OptionOf(button)));
    session_->question.isPaused = false;
    (void)pressed;
}

// Settles a mistake that no chance hint took. In a category the question stays open for another
// pick; a planned question shows its answer and moves on.
engine::Routine ChoseAnAnswerManager::HandleWrongAnswer(std::string picked) {
    auto* gc = Controller();
    const bool deduct = gc && gc->IsSettingsReady() && gc->DeductCoinsWhenWrong();
    const bool bets = gc && gc->IsSettingsReady() && gc->UseBets();
    // The level's coins turn into a loss when deduction is on and bets are off: 20 becomes -20.
    // With deduction off, or with bets on, they drop to 0.
    if (!deduct || bets)
        session_->question.completeLvlCoins = 0;
    else
        session_->question.completeLvlCoins = -session_->question.completeLvlCoins;
    AnswerEffects effects;
    effects.costsLife = true;
    const SettleResult settled = session_->Settle(QuestionPlace(), PickedPlace(picked), false, effects);
    if (session_->IsPlanned()) {
        // A planned question is answered once: the right answer shows, then the run moves on.
        pickedPlace_ = PickedPlace(picked);
        // The run moves on just when Settle reports that it took the answer. handlingPick_ stays
        // set, so no further pick counts on this question.
        if (settled.settled) StartRoutine(ShowAnswerAndMoveOn());
        co_return;
    }
    if (auto* life = session_->parts.lives.get()) life->ShowMistakes(settled.mistakes);
    // The mistake is settled: the next pick counts at once (buttons that look
    // usable are usable). A lost run's loss screen lies over the board.
    session_->question.isPaused = false;
    handlingPick_ = false;
    // The mistake has counted: unless it lost the run, the first miss of the
    // question teaches the right answer, and the question stays for the player to pick it.
    // Picks made while this one was handled may have lost the run since.
    auto* life = session_->parts.lives.get();
    const bool lost = settled.runLost || (life && life->LossPending());
    // taught_ takes the result of Show, so if no card appeared, the next miss tries again.
    if (!lost && !taught_) taught_ = TeachingCard::Show(QuestionPlace(), PickedPlace(picked), nullptr);
    co_await engine::WaitForSeconds(1.f);
    PlaySound("error", 0.8f);
}

// Ends a planned question after a miss: marks the right option or place, then continues through
// the teaching card or, when there is none, after a fixed delay.
engine::Routine ChoseAnAnswerManager::ShowAnswerAndMoveOn() {
    if (engine::Button* right = rightAnswerButton.get()) {
        SetFlag(right->gameObject(), "ClickedRight", true);
        ShowMark(right->gameObject(), true);
    }
    if (const LevelData* q = CurrentQuestion(); q && FindItMap()) map_.RevealAnswer(*q);
    co_await engine::WaitForSeconds(1.f);
    PlaySound("error", 0.8f);
    // The callback may run after this component is gone, so it holds a Ref and tests it before
    // reaching for the session.
    engine::Ref<ChoseAnAnswerManager> self(this);
    const std::string place = QuestionPlace();
    const std::string picked = pickedPlace_;
    auto moveOn = [self] {
        if (self) self->session_->Continue();
    };
    // A card that opens has been given moveOn, so the routine stops here; continuing below as well
    // would move the run on twice.
    if (TeachingCard::Show(place, picked, moveOn)) co_return;
    co_await engine::WaitForSeconds(kShowAnswerSeconds);
    session_->Continue();
}

// Moves to the next question in memory and copies the index to the session. In a queue of five,
// finishing index 4 makes it 5, which opens the complete-category screen.
void ChoseAnAnswerManager::CompleteLevel() {
    ++currentLevelIndex;
    session_->question.curle = currentLevelIndex;
    if (currentLevelIndex >= static_cast<std::int32_t>(levels.size()))
        if (auto* life = session_->parts.lives.get()) life->Show_CompleteCategoryScreen();
}

// The scene supplies these four references; the queue, the option lists and the pick state are
// built at run time and are not registered here.
void ChoseAnAnswerManager::Describe(engine::Fields& f) {
    f.Field("betBox", &ChoseAnAnswerManager::betBox);
    f.Field("answerBox", &ChoseAnAnswerManager::answerBox);
    f.Field("MaskAnim", &ChoseAnAnswerManager::MaskAnim);
    f.Field("mapQuestion", &ChoseAnAnswerManager::mapQuestion);
}

ENGINE_COMPONENT(ChoseAnAnswerManager);

}  // namespace quiz
