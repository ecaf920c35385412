/*
 * Runs the question screen. Awake publishes the screen to the session, picks the level colour and
 * connects the events; a routine begun in Start waits for the question and then fills the picture,
 * the captions and either the option buttons or the letter tiles and fields. For spelled answers
 * Update compares the fields with the right answer and starts the win or the wrong-word path.
 * Hints pass through UseHint, which tests their use and the coins, changes the board and reports
 * to the session. The session's isPaused flag, shared with the popups, holds back the word check
 * and the opening of windows.
 */
#include "play/level_frontend_controller.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "content/flag_sprites.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_system.h"
#include "content/level_data.h"
#include "engine/core/component_registry.h"
#include "core/category_key.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "play/board_letters.h"
#include "play/chose_an_answer_manager.h"
#include "play/reveal_mode.h"
#include "core/ui_utils.h"
#include "loading/game_startup.h"
#include "loading/resource.h"
#include "play/letter.h"
#include "play/letter_field.h"
#include "play/level_state_controller.h"
#include "play/life_manager.h"
#include "play/my_contr.h"
#include "play/pixel_offer.h"
#include "core/sounds_controller.h"
#include "core/title_case.h"
#include "play/utils.h"
#include "play/hint_popup.h"
#include "play/image_to_zoom.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/slider.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {
namespace {

using engine::PlayerPrefs;

GameController* Controller() { return GameController::Instance(); }

engine::Text* ChildText(engine::GameObject* o) {
    return o ? o->GetComponentInChildren<engine::Text>(true) : nullptr;
}

// Long names ("Papouasie-Nouvelle-Guinée") get narrower cells, so that the whole
// answer stays on screen; short ones keep the row's own cell size.
void FitFieldsToRow(engine::GameObject* row, std::size_t columns) {
    auto* grid = row ? row->GetComponent<engine::GridLayoutGroup>() : nullptr;
    auto* rect = row ? row->rectTransform() : nullptr;
    if (!grid || !rect || columns == 0) return;
    const float n = static_cast<float>(columns);
    // The room for cells is the row's width less the padding and the n - 1 gaps. A row 1000 wide
    // without padding, with gaps of 10 and 20 columns, leaves 810, so each cell becomes 40.5 wide.
    // Cells are only ever narrowed, and a width of at least 1 is kept when the gaps use up the
    // row.
    const float room = rect->size().x - static_cast<float>(grid->padding().horizontal()) - grid->spacing().x * (n - 1);
    if (room / n < grid->cellSize().x) grid->SetCellSize({std::max(1.f, room / n), grid->cellSize().y});
}

std::shared_ptr<engine::Sprite> WhiteSprite() {
    return engine::Resources::Load<engine::Sprite>("_ui/white");
}

}  // namespace

void LevelFrontendController::Awake() {
    // The other methods use session_ without a null test, so it has to be set before anything else
    // here, the early return included.
    session_ = &PlaySession::Of(*gameObject());
    session_->parts.frontend = this;
    session_->parts.levelScreen = this;
    session_->parts.levelMain = main;
    session_->question.levelCompleted = false;
    auto* gc = Controller();
    if (gc && gc->IsSettingsReady() && gc->UseSimpleMenu()) ActivateSimpleMenu(true);
    letterTemplate = engine::Prefab::Load("templates/Letter");
    letterFieldTemplate = engine::Prefab::Load("templates/LetterField");
    if (!gc || !gc->IsSettingsReady() || gc->LevelColors().empty()) {
        // Nothing sensible can be drawn without a colour; the screen stays idle.
        engine::Log::Error("LevelColors not specified");
        // Start and Update test this flag, so no task is spawned and no word is checked. The
        // return also skips SubscribeForEvents, which leaves the buttons unwired.
        failed_ = true;
        return;
    }
    // The animator is looked up on the picture's parent, not on the picture itself; IsImageReady
    // reads it later.
    if (taskImage && taskImage->gameObject()->parent())
        imageAnimator = taskImage->gameObject()->parent()->GetComponent<engine::Animator>();
    session_->parts.imageAnimator = imageAnimator;
    // The list is known to be non-empty by now. The index must stay below its size, so Range has
    // to leave out its upper bound. LevelColor reads the chosen colour in its own Start, so it
    // must be set before that.
    const auto& colors = gc->LevelColors();
    session_->question.levelColor =
        colors[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))];
    SubscribeForEvents();
    Utils::SetCoinsText();
    // Has to come before the level caption, because it fills prod_prog.
    LoadGame();
    if (taskLevel)
        taskLevel->SetText(prod_prog + "/" + std::to_string(session_->RunLength()));
}

void LevelFrontendController::Start() {
    if (!failed_) StartRoutine(SpawnTask());
}

void LevelFrontendController::OnDestroy() {
    connections_.clear();
    popupConnections_.clear();
}

void LevelFrontendController::SubscribeForEvents() {
    // The handler keeps a Ref and tests it at each raise, so it does nothing once the Ref reads as
    // null.
    engine::Ref<LevelFrontendController> self = this;
    popupConnections_.push_back(session_->OnHintPopupClicked.Connect([self](HintPopup* popup) {
        if (self) self->AddButtonsListeneres(popup);
    }));
    // Holds only the first missing button: with two absent, the log names the one that comes
    // earlier in this chain.
    const char* missing = nullptr;
    if (!letterDeleteButton)
        missing = "letterDeleteButton";
    else if (!letterClearButton)
        missing = "letterClearButton";
    else if (!hintsButton)
        missing = "hintsButton";
    using L = LevelFrontendController;
    engine::OnClick(letterDeleteButton.get(), this, [](L& l) { Utils::ClearField(l.letterFieldsList); });
    engine::OnClick(letterClearButton.get(), this, [](L& l) { Utils::ClearAll(l.letterFieldsList); });
    engine::OnClick(hintsButton.get(), this, [](L& l) { l.ShowHints(); });
    // Coins leave the balance here, when the session raises OnHintUsed. UseHint only tests that
    // there are enough, so a charge added there would be paid twice.
    connections_.push_back(session_->OnHintUsed.Connect([](const HintUse& use) {
        if (auto* gc = Controller()) gc->SpendCoins(use.hint);
    }));
    if (missing) engine::Log::Error(std::string("There is no reference to ") + missing);
}

void LevelFrontendController::ShowHints() {
    if (session_->question.isPaused || !hintsPopup) return;
    hintsPopup->SetActive(true);
    // Must follow the activation: HintPopup::OnEnable switches buttons by its own rules, and this
    // pass settles which of them stay lit.
    ShowHintAvailability();
}

void LevelFrontendController::LoadGame() {
    // A planned run knows its own index; any other run takes it from the queue stored under its
    // key, and starts at 1 when nothing is stored. Both indexes count from 0, so index 4 is shown
    // as 5.
    if (session_->IsPlanned()) {
        prod_prog = std::to_string(session_->PlannedIndex() + 1);
        return;
    }
    if (auto stored = QuestionQueueStore::Load(session_->RunKey()))
        prod_prog = std::to_string(stored->CurrentLevelIndex + 1);
    else
        prod_prog = "1";
}

engine::Routine LevelFrontendController::SpawnTask() {
    // Everything below reads the question's data, so the routine holds until the session marks it
    // ready. The condition copies the session pointer instead of capturing this.
    co_await engine::WaitUntil([s = session_] { return s->question.isLevelReady; });
    auto* gc = Controller();
    if (!gc) co_return;
    // The letter rows belong to spelled answers only; an option question with a
    // long name (an Oceania flag) keeps them hidden.
    const bool spelled = session_->question.currentLevel.wrongAnswers.size() <= 2;
    // A non-empty twoLineRightAnswer selects the two-row board, and CreateLetterFields tests the
    // same value to pick the parent of the fields, so the two must agree. For right-to-left words
    // the grid fills from its upper right corner.
    if (spelled && !session_->question.twoLineRightAnswer.empty()) {
        if (lettersFields) lettersFields->SetActive(false);
        if (lettersFields2Row) {
            lettersFields2Row->SetActive(true);
            if (gc->RightToLeftWords())
                if (auto* grid = lettersFields2Row->GetComponent<engine::GridLayoutGroup>())
                    grid->SetStartCorner(engine::GridLayoutGroup::Corner::UpperRight);
        }
    }
    const Level level = session_->question.currentLevel;
    // Hints already bought for this question. They go to the reveal mode and then to the option
    // manager or to SpawnLetters, so that a resumed question shows their effect again.
    const LevelInfo saved = session_->StoredHints();
    const bool capital = session_->Mode() == QuizMode::Capital;

    if (level.noImage) {
        std::shared_ptr<engine::Sprite> back;
        // The sprite stays null when no background is configured or when loading yields nothing;
        // the plain white one is used in both cases.
        if (!gc->BackgroundIfWithoutImage().empty())
            back = engine::Resources::Load<engine::Sprite>(gc->BackgroundIfWithoutImage());
        if (taskImage) taskImage->SetSprite(back ? back : WhiteSprite());
        if (country_text) {
            country_text->SetActive(true);
            if (auto* t = ChildText(country_text.get())) t->SetText(session_->category().currentLevel.rightAnswer);
        }
    } else if (level.gameType != GameMode::FourImages) {
        // In capital mode the flag is looked up by imageText, since the right answer is not the
        // name that the picture belongs to. Questions of the FourImages type skip this branch and
        // leave the task picture as it is.
        if (capital)
            ChangeImage(level.imageText);
        else
            ChangeImage(session_->question.rightAnswer);
    }
    if (fullTextArea) {
        fullTextArea->SetActive(level.noImage && !level.imageText.empty());
        if (auto* t = ChildText(fullTextArea.get())) t->SetText(level.imageText);
    }
    if (textArea) {
        // Visible in capital mode only, although the text is written whenever imageText is not
        // empty.
        textArea->SetActive(capital);
        if (auto* t = ChildText(textArea.get()); t && !level.imageText.empty())
            t->SetText(level.imageText);
    }
    // A picture that pixelates into itself (plain stripes) is not sold a pixel reveal.
    GameMode mode = level.gameType;
    // Only the local copy changes, level.gameType stays Pixel. The zoom test below must use the
    // copy too, so that a picture shown without its pixel cover can be zoomed.
    if (mode == GameMode::Pixel && !PixelOffer::WorthOffering(taskImage.get())) mode = GameMode::Default;
    InitializeGameType(saved, mode);
    // The question's picture zooms only when the player sees it whole: a plain
    // picture, not a text card or a picture under a reveal mode's cover.
    if (taskImage)
        if (auto* zoom = taskImage->GetComponent<ImageToZoom>())
            zoom->SetEnabled(!level.noImage && mode == GameMode::Default);

    // More than two wrong answers make an option question; two or fewer mean that the answer is
    // spelled with tiles. CheckForRightAnswer, AddButtonsListeneres and ShowHintAvailability draw
    // the same line, so a change to the limit has to reach all of them.
    if (level.wrongAnswers.size() > 2) {
        if (inputActions) inputActions->SetActive(false);
        if (taskImage)
            if (auto* mc = taskImage->GetComponent<ChoseAnAnswerManager>()) mc->Initialize(saved);
    } else {
        // CheckForRightAnswer compares words only while this key holds this value.
        PlayerPrefs::SetString("st", "st2");
        // The board parts stay hidden in option questions.
        if (lettersBoard) lettersBoard->SetActive(true);
        if (lettersFields && session_->question.twoLineRightAnswer.empty()) lettersFields->SetActive(true);
        // Both lists must be filled before SpawnLetters starts: it receives the tiles as an
        // argument but reads the fields from the member.
        letterList = CreateLetterList(session_->question.fullList);
        letterFieldsList = CreateLetterFields(session_->question.rightAnswerList);
        StartRoutine(SpawnLetters(letterList, saved));
    }
    if (topbar_slider)
        if (auto* slider = topbar_slider->GetComponent<engine::Slider>()) {
            // The range is set before the value, so that the value is measured against the new
            // maximum. It counts finished questions: on question 5 of 10 the slider stands at 4 of
            // 10.
            slider->SetMaxValue(static_cast<float>(session_->RunLength()));
            slider->SetValue(static_cast<float>(std::atoi(prod_prog.c_str()) - 1));
        }
    PlaySound("start");
}

void LevelFrontendController::InitializeGameType(const LevelInfo& saved, GameMode mode) {
    RevealParts parts;
    parts.screen = this;
    parts.picture = taskImage.get();
    parts.actions = gameActions.get();
    parts.action = gameAction.get();
    parts.actionIcon = gameActionIcon.get();
    parts.actionPrice = actionPrice.get();
    // A reveal mode reports its purchases through the session's HintEvent, the same way as the
    // hint buttons. The callback holds the session pointer, not this screen.
    parts.pay = [s = session_](const HintUse& use) { s->HintEvent(use); };
    RevealMode::Start(mode, *session_, parts, saved);
}

// Makes one tile per face. A copy that carries no Letter component is skipped, so the result can
// be shorter than the input, and it is empty when the template or the board is missing.
std::vector<engine::Ref<Letter>> LevelFrontendController::CreateLetterList(
    const std::vector<std::string>& letters) {
    std::vector<engine::Ref<Letter>> out;
    if (!letterTemplate || !lettersBoard) return out;
    engine::Ref<LevelFrontendController> self = this;
    for (const std::string& face : letters) {
        engine::GameObject* o = letterTemplate->Instantiate(lettersBoard.get());
        auto* tile = o ? o->GetComponent<Letter>() : nullptr;
        if (!tile) continue;
        tile->SetValue(face);
        // The fields are created after the tiles, so the handler reads letterFieldsList at the
        // time of the click instead of capturing it now.
        tile->Clicked.Add([self](Letter* t) {
            if (self) Utils::LetterClick(t, self->letterFieldsList);
        });
        out.push_back(tile);
    }
    return out;
}

std::vector<engine::Ref<LetterField>> LevelFrontendController::CreateLetterFields(
    const std::vector<std::string>& answer) {
    std::vector<engine::Ref<LetterField>> out;
    // This list has an object for each character, gaps included, while the returned one leaves the
    // gaps out. For "New York" that is 8 objects and 7 fields, which is why the joined field
    // values are compared with the answer without spaces.
    std::vector<engine::GameObject*> created;
    auto* gc = Controller();
    if (!letterFieldTemplate) return out;
    engine::GameObject* parent = session_->question.twoLineRightAnswer.empty()
                                     ? lettersFields.get()
                                     : lettersFields2Row.get();
    for (const std::string& c : answer) {
        engine::GameObject* o = letterFieldTemplate->Instantiate(parent);
        auto* field = o ? o->GetComponent<LetterField>() : nullptr;
        if (!field) continue;
        created.push_back(o);
        field->onClearDrag = [self = engine::Ref<LevelFrontendController>(this)] {
            if (self) self->ClearAll();
        };
        // The object of a gap stays in the row to take up its cell; only its image is switched
        // off, and it gets no click handler.
        if (c == " " || c == "_") {
            if (auto* img = field->image()) img->SetEnabled(false);
            continue;
        }
        out.push_back(field);
        // The button lets a press on the field take its letter back. It is added when the template
        // has none, and its transition is turned off so that a press does not tint the field.
        auto* button = o->GetComponent<engine::Button>();
        if (!button) button = o->AddComponent<engine::Button>();
        button->SetTransition(engine::Transition::None);
        engine::OnClick(button, field, [](LetterField& f) { Utils::Clear(&f); });
        // Characters that are not board letters, and so have no playable tile, are filled in at
        // once. SpawnLetters later marks these fields as occupied.
        if (!IsBoardLetter(c)) field->SetValue(c);
    }
    // With two rows each one takes half of the characters, so 24 of them are fitted as 12 columns.
    FitFieldsToRow(parent, session_->question.twoLineRightAnswer.empty() ? answer.size() : answer.size() / 2);
    // A short right-to-left word is mirrored by turning the sibling order round: of 4 objects the
    // first moves to index 3, the second to 2, and so on. Gaps are part of the list, so they move
    // with the letters. Longer answers are left to the grid's start corner, set in SpawnTask.
    if (gc && gc->RightToLeftWords() &&
        static_cast<std::int32_t>(answer.size()) <= gc->AddSecondLineAfterXLetters()) {
        const int count = static_cast<int>(created.size());
        for (int i = 0; i < count; ++i) created[i]->SetSiblingIndex(count - 1 - i);
    }
    return out;
}

// Both arguments are taken by value because the routine runs on over many frames, after SpawnTask
// and its local `saved` have ended.
engine::Routine LevelFrontendController::SpawnLetters(std::vector<engine::Ref<Letter>> tiles,
                                                      LevelInfo saved) {
    for (auto& field : letterFieldsList) {
        if (!field) continue;
        if (auto* a = field->animator()) a->Play("fade", 0, 0);
        const std::string v = field->Value();
        // A character filled in beforehand counts as placed and is drawn without the field's box.
        if (!v.empty() && !IsBoardLetter(v)) {
            field->isEmpty = false;
            if (auto* img = field->image()) img->SetEnabled(false);
        }
        // Commas and full stops are set at the bottom of the cell, near the baseline, instead of
        // at the height of the letters.
        if (v.find(',') != std::string::npos || v.find('.') != std::string::npos) {
            if (field->text) field->text->SetAlignment(engine::TextAnchor::LowerCenter);
            field->isEmpty = false;
            if (auto* img = field->image()) img->SetEnabled(false);
        }
    }
    for (auto& tile : tiles) {
        if (!tile) continue;
        // Tiles for characters that CreateLetterFields has already placed are made unclickable and
        // hidden, but they stay in letterList.
        if (!IsBoardLetter(tile->Value())) {
            if (auto* b = tile->button()) b->SetInteractable(false);
            tile->gameObject()->SetActive(false);
        } else {
            if (auto* img = tile->GetComponent<engine::Image>()) img->SetEnabled(true);
            if (tile->textField) tile->textField->SetEnabled(true);
            tile->PlayClip("FadeIn");
        }
        // Hidden tiles wait here as well. With 20 tiles the loop takes about 0.6 seconds, and the
        // pause after it brings the wait before the saved hints to about one second.
        co_await engine::WaitForSeconds(0.03f);
    }
    co_await engine::WaitForSeconds(0.4f);
    // Repeats the saved hints on the fresh board by calling Utils directly. Going through UseHint
    // or HintEvent would report them as new purchases. With lettersOppened at 2, two letters are
    // revealed.
    for (std::int32_t i = 0; i < saved.lettersOppened; ++i)
        Utils::RevealLetter(letterFieldsList, letterList, session_->question.rightAnswerList);
    if (saved.isLettersRemoved)
        Utils::RemoveWrongLetters(letterFieldsList, letterList,
                                  session_->question.rightAnswerList);
    session_->MarkQuestionShown();
    // CheckForRightAnswer and ShowHints turn back while the question is paused; clearing the flag
    // last keeps them away from a half-built board.
    session_->question.isPaused = false;
}

void LevelFrontendController::Update() {
    if (!failed_) CheckForRightAnswer();
}

void LevelFrontendController::CheckForRightAnswer() {
    auto* gc = Controller();
    // The check runs each frame, so these guards also cover open popups, option questions and the
    // time before the fields exist.
    if (session_->question.isPaused || !gc || session_->category().currentLevel.wrongAnswers.size() > 2 ||
        PlayerPrefs::GetString("st") != "st2" || letterFieldsList.empty())
        return;
    for (auto& f : letterFieldsList) {
        if (!f || f->Value().empty()) {
            session_->question.isAnswerEntered = false;
            // One empty field is enough to end the check and to arm the wrong-word reaction again.
            // A full wrong word therefore reacts once, and the player has to take a letter out
            // before the next reaction.
            shouldFireWrongAnswer = true;
            return;
        }
    }
    session_->question.isAnswerEntered = true;
    currentAnswer.clear();
    // Fields and the answer both hold what the player sees: the tile faces.
    for (auto& f : letterFieldsList) currentAnswer += f->Value();
    // Compares the strings exactly, case and accents included, so tile faces and the answer must
    // be written the same way.
    if (currentAnswer == session_->question.rightAnswerNoSpaces) {
        if (!wordAccepted_) {
            // The win popup is shown once; later frames with the same entry change nothing.
            wordAccepted_ = true;
            StartRoutine(LevelCompleted(0));
        }
        if (auto* ls = session_->parts.levelState.get()) ls->LettersCompleteLevel(lettersFields.get());
        for (auto& f : letterFieldsList) f->OnRightAnswer();
        return;
    }
    if (hintsButton)
        Education::TryToEducate(LocalizationItemType::education_hints,
                                           hintsButton->gameObject());
    currentAnswer.clear();
    if (shouldFireWrongAnswer) {
        shouldFireWrongAnswer = false;
        // A wrong word is heard and seen: the wrong pick's sound, the row shaken
        // (held still in calm motion) and its fields marked for a moment.
        PlaySound("error", 0.8f);
        for (engine::GameObject* row : {lettersFields.get(), lettersFields2Row.get()})
            if (row && row->activeSelf())
                if (auto* a = row->GetComponent<engine::Animator>()) a->Play("lettersFieldShake", 0, 0);
        for (auto& f : letterFieldsList) f->OnWrongAnswer();
        // LettersWrongWord decides whether this miss ends the question. On true the routine spells
        // the answer and moves on; otherwise the player can go on changing the fields.
        if (auto* ls = session_->parts.levelState.get(); ls && ls->LettersWrongWord())
            StartRoutine(ShowAnswerAndMoveOn());
    }
}

engine::Routine LevelFrontendController::LevelCompleted(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Waits for the end of the frame even when seconds is 0. CheckForRightAnswer starts this
    // routine before it calls LettersCompleteLevel, and the test for the completion screen below
    // has to see the result of that call.
    co_await engine::EndOfFrame();
    auto* gc = Controller();
    if (!gc) co_return;
    // The last answer of a category opens its completion screen: one popup at
    // a time, so no win popup over or under it.
    if (LifeManager* life = session_->parts.lives.get(); life && life->CompletionShown()) co_return;
    // The settings are tried in this order: no popup wins over the simplified one, and that one
    // over the full popup. Without a popup, the sounds are stopped and the level is completed
    // directly.
    if (gc->WithoutWinPopup()) {
        engine::AudioSystem::StopAll();
        Utils::OnLevelComplete();
    } else if (gc->SimplifiedWinPopup()) {
        if (simpleWinPopup) simpleWinPopup->SetActive(true);
    } else if (winPopup) {
        winPopup->SetActive(true);
    }
}

engine::Routine LevelFrontendController::ShowAnswerAndMoveOn() {
    // The board spells the answer, then the run goes on to its next question.
    session_->question.isPaused = true;
    // With the pause, this keeps the spelled answer from being taken for the player's own:
    // CheckForRightAnswer does not run while paused, and an accepted word starts no win popup.
    // IsHintUseful also refuses the letter hints from here on.
    wordAccepted_ = true;
    // The first wait leaves the wrong word on the board, the second gives time to read the answer
    // before the next question.
    co_await engine::WaitForSeconds(kShowAnswerSeconds);
    // A copy is passed on, so the question's own list stays as it was whatever the call does to
    // it.
    auto answer = session_->question.rightAnswerList;
    Utils::debugg(letterFieldsList, letterList, answer);
    co_await engine::WaitForSeconds(kShowAnswerSeconds);
    session_->Continue();
}

bool LevelFrontendController::IsImageReady() const {
    const engine::Animator* a = imageAnimator.get();
    if (!a) return false;
    // normalizedTime is 0.5 halfway through the state and passes 1 after one full play, so the
    // picture is ready once its animation has run through and no transition is under way. Without
    // an animator the answer is always false.
    return a->GetCurrentAnimatorStateInfo(0).normalizedTime > 1 && !a->IsInTransition(0);
}

void LevelFrontendController::ActivateSimpleMenu(bool taskShift) {
    if (topMenu) topMenu->SetActive(false);
    if (menuActions) menuActions->SetActive(true);
    if (coinsActions) coinsActions->SetActive(true);
    Utils::SetCoinsText();
    if (taskShift && task) {
        auto p = task->transform().localPosition();
        // The shift is added to the current position, so a second call with taskShift set would
        // move the task again.
        p.y += TASK_SHIFT;
        task->transform().SetLocalPosition(p);
    }
    using L = LevelFrontendController;
    // Old handlers are removed first; otherwise calling this twice would make one press act twice.
    for (engine::Button* b : {coinsAction.get(), hintAction.get(), menuAction.get()})
        if (b) b->onClick.RemoveAllListeners();
    engine::OnClick(coinsAction.get(), this, [](L&) { PlaySound("menus"); });
    engine::OnClick(hintAction.get(), this, [](L& l) { l.ShowHints(); });
    engine::OnClick(menuAction.get(), this, [](L& l) {
        // The pause is tested at the time of the press, so the menu does not open over another
        // window that holds the question paused.
        if (!l.session_->question.isPaused && l.menuPopup) l.menuPopup->SetActive(true);
    });
}

void LevelFrontendController::HidePicture() {
    if (!taskImage) return;
    auto c = taskImage->color();
    // The picture is made transparent rather than deactivated, so its object and the other
    // components on it stay active. Disabling the zoom also takes away its badge.
    c.a = 0;
    taskImage->SetColor(c);
    if (auto* zoom = taskImage->GetComponent<ImageToZoom>()) zoom->SetEnabled(false);
}

void LevelFrontendController::ShowCountryName(const std::string& name) {
    if (country_text)
        if (auto* t = country_text->GetComponentInChildren<engine::Text>(true)) t->SetText(name);
}

void LevelFrontendController::ShowTextArea(bool shown) {
    if (textArea) textArea->SetActive(shown);
}

void LevelFrontendController::ChangeImage(const std::string& country) {
    if (!taskImage) return;
    // The picture area of the question card: 480 units high at most.
    const float height = taskImage->rectTransform() ? taskImage->rectTransform()->rect().height : 0.f;
    // A rect without a height, or a missing one, gives 0 here; the area's full height of 480 is
    // then used to load the flag.
    taskImage->SetSprite(LoadFlag(country, height > 0 ? height : 480.f));
    // White flags (Japan, the Faroe Islands) keep their edge on the white card.
    taskImage->SetOutline(kFlagOutline, kFlagOutlineColor);
}

void LevelFrontendController::ChangeImageDesc(const std::string& c_text) {
    // Names arrive as the player reads them (ShownName); re-casing would spoil them.
    if (auto* t = ChildText(textArea.get())) t->SetText(c_text);
}

std::string LevelFrontendController::CapitalizeWords(const std::string& input) {
    return TitleCaseWords(input, DefaultSmallWords());
}

void LevelFrontendController::ClearAll() { Utils::ClearAll(letterFieldsList); }

bool LevelFrontendController::IsSpecialCharacter(char c) {
    static const std::string special = "!@#$%^&*()+-=[]{}|;:',.<>?/`~";
    // Works on single bytes. The cast matters where char is signed: the first UTF-8 byte of "é",
    // 0xC3, would be -61 and pass for a control character. Space and underscore do not count as
    // special.
    return special.find(c) != std::string::npos || (static_cast<unsigned char>(c) < 32) || c == 127;
}

bool LevelFrontendController::ContainsSpecialCharacters(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return IsSpecialCharacter(c); });
}

void LevelFrontendController::HintEvent(const HintUse& use) {
    session_->HintEvent(use);
}

void LevelFrontendController::CheckForSharing() {
    auto* gc = Controller();
    if (!gc || !gc->IsSharing) return;
    // The popup's share button sets IsSharing and hides the window, whose OnDisable lifts the
    // pause, so the pause is set again for the sharing. The flag is cleared before the routine
    // starts, so a further call does not start a second one.
    session_->question.isPaused = true;
    gc->IsSharing = false;
    StartRoutine(Utils::Share());
}

void LevelFrontendController::AddButtonsListeneres(HintPopup* popup) {
    if (session_->question.needRestart || !popup) return;
    const bool options = session_->category().currentLevel.wrongAnswers.size() > 2;
    // The slots carry different hints for options and for spelled words. ShowHintAvailability
    // builds the same table, and the two must keep the same order, or a button would be lit for
    // one hint and sell another.
    const Hint hints[3] = {options ? Hint::one_option : Hint::one_letter,
                           options ? Hint::two_options : Hint::excess,
                           options ? Hint::chance : Hint::complete};
    for (std::size_t i = 0; i < 3 && i < popup->buttons.size(); ++i) {
        const Hint h = hints[i];
        engine::OnClick(popup->buttons[i].get(), this, [h](LevelFrontendController& l) { l.UseHint(h); });
    }
}

namespace {

// An option can be hidden by its animator while its object is still active, so the flags are read
// as well. HasParameter comes first because not every animator has all four. An option without an
// animator counts as visible.
bool OptionHidden(const engine::Button* b) {
    auto* a = b ? b->GetComponent<engine::Animator>() : nullptr;
    if (!a) return false;
    for (const char* flag : {"WrongHide", "WrongAnswerHide", "WrongOnStart", "ClickedFalse"})
        if (a->HasParameter(flag) && a->GetBool(flag)) return true;
    return false;
}

}  // namespace

// Counts the wrong options that the player can still see; without an option manager the count is
// 0.
int LevelFrontendController::LiveWrongOptions() const {
    const ChoseAnAnswerManager* options = session_->parts.options.get();
    if (!options) return 0;
    int n = 0;
    for (const auto& b : options->wrongAnswers)
        if (b && b->gameObject()->activeInHierarchy() && !OptionHidden(b.get())) ++n;
    return n;
}

bool LevelFrontendController::IsHintUseful(Hint hint) const {
    const LevelInfo& record = session_->question.infoTosave;
    auto* gc = Controller();
    // The same answer decides whether a button is lit and whether UseHint sells the hint, so both
    // follow any change made here.
    switch (hint) {
        case Hint::one_option:
        case Hint::two_options:
        case Hint::chance: {
            if (!(session_->parts.options && session_->parts.options->optionsShowed())) return false;
            // With bets, nothing is sold before the stake is placed.
            if (gc && gc->UseBets() && record.levelBet == 0) return false;
            const int live = LiveWrongOptions();
            // Single removals stop after two, and one wrong option must remain. From 3 live
            // options the first leaves 2, the second leaves 1, and a third is refused. The counter
            // belongs to this screen and goes up in UseHint.
            if (hint == Hint::one_option) return countSingleHint < 2 && live >= 2;
            if (hint == Hint::two_options) {
                const bool capital = session_->Mode() == QuizMode::Capital;
                // With exactly two live wrong options the hint is refused in capital mode and
                // offered in the others.
                return live >= (capital ? 3 : 2);
            }
            // A planned question is answered once: there is no second pick to buy.
            if (session_->IsPlanned()) return false;
            // A second chance already bought for this question is not sold again.
            // Nor after a removal: the record keeps removed options and the
            // chance's spent pick in one list, so a chance bought then would
            // count as spent and take no mistake.
            // A "find it" map has no options, but the chance still takes a wrong tap.
            const ChoseAnAnswerManager* answers = session_->parts.options.get();
            return !record.chanseUsed && record.disclosedAnswers.empty() &&
                   (live >= 1 || (answers && answers->FindItMap()));
        }
        case Hint::one_letter:
        case Hint::complete: {
            // Once a word is accepted there is nothing left to reveal; before that, a single
            // unlocked field makes the hint worth selling.
            if (wordAccepted_) return false;
            for (const auto& f : letterFieldsList)
                if (f && !f->isLocked) return true;
            return false;
        }
        case Hint::excess: {
            if (wordAccepted_ || record.isLettersRemoved) return false;
            // Works on a copy, because each matched tile strikes one letter off it. That makes
            // duplicates count: for PERU with live tiles P, E, R, R and U, the second R finds no
            // match left and shows that there is a tile to remove. Tiles that cannot be pressed
            // are passed over.
            auto needed = session_->question.rightAnswerList;
            for (const auto& tile : letterList) {
                if (!tile || !tile->button() || !tile->button()->interactable()) continue;
                const std::string v = tile->Value();
                if (v.empty()) continue;
                // Tiles hold the answer's own letters (Utils matches them the same way).
                auto it = std::find(needed.begin(), needed.end(), v);
                if (it != needed.end())
                    needed.erase(it);
                else
                    return true;  // a tile the answer does not need
            }
            return false;
        }
        default:
            return true;
    }
}

void LevelFrontendController::ShowHintAvailability() {
    auto* popup = hintsPopup ? hintsPopup->GetComponent<HintPopup>() : nullptr;
    if (!popup) return;
    const bool options = session_->category().currentLevel.wrongAnswers.size() > 2;
    const Hint hints[3] = {options ? Hint::one_option : Hint::one_letter,
                           options ? Hint::two_options : Hint::excess,
                           options ? Hint::chance : Hint::complete};
    for (std::size_t i = 0; i < 3 && i < popup->buttons.size(); ++i) {
        engine::Button* b = popup->buttons[i].get();
        if (!b) continue;
        const bool useful = IsHintUseful(hints[i]);
        // The button is switched only when its state differs from the wanted one, so repeated
        // passes change nothing.
        if (useful && !b->interactable())
            Utils::EnableButton(b);
        else if (!useful && b->interactable())
            Utils::DisableButton(b);
        // A bought second chance says so instead of showing its price again.
        if (hints[i] == Hint::chance)
            if (auto* cost = b->gameObject()->Find("Image/cost"))
                if (auto* t = cost->GetComponent<engine::Text>()) {
                    // Both branches write the text, so the price returns when chanseUsed is false
                    // again. The word "On" stands in when the translation has no entry for the
                    // key.
                    if (session_->question.infoTosave.chanseUsed)
                        t->SetText(engine::Translation::Has("ui_hint_active") ? engine::Translation::Get("ui_hint_active")
                                                                             : std::string("On"));
                    else
                        t->SetText(std::to_string(session_->question.GetHintPrice(Hint::chance)));
                }
    }
}

void LevelFrontendController::UseHint(Hint hint) {
    // A hint that can do nothing here is not sold.
    if (!IsHintUseful(hint)) {
        // Usefulness is tested again at the press, since the board may have changed after the
        // buttons were last refreshed. The refusal costs nothing and updates their state.
        PlaySound("wrong");
        ShowHintAvailability();
        return;
    }
    if (!Utils::EnoughCoinsForHint(hint)) {
        // Say what is missing and offer the coin packs instead of doing nothing.
        auto* gc = Controller();
        // The shop is told how many coins are lacking: a price of 30 with 12 coins gives 18.
        // Without a controller the balance counts as 0. The hints window is closed first so that
        // the shop does not open underneath it.
        const std::int32_t missing = session_->question.GetHintPrice(hint) - (gc ? gc->Coins() : 0);
        if (hintsPopup) hintsPopup->SetActive(false);
        if (auto* shop = engine::GameObject::FindObjectOfType<MyContr>()) shop->Show_Shopping(missing);
        return;
    }
    // Every hint closes the window, so the player sees what it did.
    auto hideHints = [this] {
        if (hintsPopup) hintsPopup->SetActive(false);
    };
    auto& answer = session_->question.rightAnswerList;
    switch (hint) {
        case Hint::one_letter:
            // In each case the board changes first and the purchase is reported afterwards.
            Utils::RevealOneLetter(letterFieldsList, letterList, answer);
            HintEvent({.hint = hint});
            break;
        case Hint::excess:
            Utils::RemoveWrongLetters(letterFieldsList, letterList, answer);
            HintEvent({.hint = hint});
            break;
        case Hint::complete:
            // Only fills the fields and declares no win. When the window is hidden its OnDisable
            // lifts the pause, and the next Update finds the right word and finishes the level
            // just as for a typed one.
            Utils::debugg(letterFieldsList, letterList, answer);
            HintEvent({.hint = hint});
            break;
        case Hint::one_option: {
            ++countSingleHint;
            ChoseAnAnswerManager* options = session_->parts.options.get();
            if (!options) break;
            // The removal has to run first, because it returns the label of the option it took
            // away; the label travels in `disclosed` so that the record can keep it.
            HintEvent({.hint = hint, .disclosed = {Utils::RemoveOneWrongAnswer(options->wrongAnswers)}});
            break;
        }
        case Hint::two_options: {
            ChoseAnAnswerManager* options = session_->parts.options.get();
            if (!options) break;
            auto texts = Utils::RemoveTwoWrongAnswers(options->wrongAnswers, session_->Mode());
            HintEvent({.hint = hint, .disclosed = texts});
            break;
        }
        case Hint::chance:
            if (auto* options = session_->parts.options.get()) Utils::ChanseToMistake(options->animators, true);
            PlaySound("delete");
            HintEvent({.hint = hint});
            break;
        default:
            break;
    }
    hideHints();
    ShowHintAvailability();
}

void LevelFrontendController::Describe(engine::Fields& f) {
    using L = LevelFrontendController;
    // The strings are the keys by which a template fills these references, so a member renamed in
    // code should keep its string as long as templates use it.
    f.Field("country_text", &L::country_text);
    f.Field("country_image", &L::country_image);
    f.Field("taskImage", &L::taskImage);
    f.Field("taskLevel", &L::taskLevel);
    f.Field("border", &L::border);
    f.Field("task", &L::task);
    f.Field("main", &L::main);
    f.Field("lettersBoard", &L::lettersBoard);
    f.Field("lettersFields", &L::lettersFields);
    f.Field("lettersFields2Row", &L::lettersFields2Row);
    f.Field("letterDeleteButton", &L::letterDeleteButton);
    f.Field("letterClearButton", &L::letterClearButton);
    f.Field("menuButton", &L::menuButton);
    f.Field("hintsButton", &L::hintsButton);
    f.Field("topCoinsButton", &L::topCoinsButton);
    f.Field("hintsPopup", &L::hintsPopup);
    f.Field("menuPopup", &L::menuPopup);
    f.Field("winPopup", &L::winPopup);
    f.Field("simpleWinPopup", &L::simpleWinPopup);
    f.Field("gameActions", &L::gameActions);
    f.Field("inputActions", &L::inputActions);
    f.Field("menuActions", &L::menuActions);
    f.Field("coinsActions", &L::coinsActions);
    f.Field("topMenu", &L::topMenu);
    f.Field("gameAction", &L::gameAction);
    f.Field("gameActionIcon", &L::gameActionIcon);
    f.Field("menuAction", &L::menuAction);
    f.Field("hintAction", &L::hintAction);
    f.Field("coinsAction", &L::coinsAction);
    f.Field("actionPrice", &L::actionPrice);
    f.Field("balance", &L::balance);
    f.Field("aimBtn", &L::aimBtn);
    f.Field("pixelateBtn", &L::pixelateBtn);
    f.Field("textArea", &L::textArea);
    f.Field("fullTextArea", &L::fullTextArea);
    f.Field("topbar_slider", &L::topbar_slider);
}

ENGINE_COMPONENT(LevelFrontendController);

}  // namespace quiz
