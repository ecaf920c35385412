/*
 * Runs the pairs mini-game in one scene, from the first deal to the end screen. Start picks the
 * content and UpdateLevel deals cards whose clicks reach SelectObject; the second pick starts
 * Compare, which scores or rejects the pair. A cleared table goes through LevelEnd to the next
 * deal or, when the content is used up, to EndGame; Update runs the clock and takes the other way
 * out through StartGameOver. The delayed steps are routines that share firstOfPair, pairsLeft and
 * isGameOver with the input code, so the order in which these are set matters.
 */
#include "pairs/pairs_game_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/sounds_controller.h"
#include "core/timed_play.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/services/translation.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "pairs/pairs_load_level.h"
#include "pairs/pairs_toggle_sound.h"
#include "pairs/pairs_focus.h"
#include "pairs/pairs_play_sound.h"

namespace quiz {

namespace {

// A comparison shows its result this long after the second tap ...
constexpr float kCompareDelay = 0.4f;
// ... and the cards can be used again this much later.
constexpr float kResultDelay = 0.3f;
// Must stay longer than kResultDelay: both waits start at the same match, and Compare has to reset
// the pick and free the cards before LevelEnd deals new ones.
constexpr float kLevelEndDelay = 0.5f;
// Keys do nothing during this wait, as Update ignores them until EndGame has set endShown_.
constexpr float kEndScreenDelay = 0.5f;

// "00000" pads to five digits; any other format shows the bare number.
std::string FormatScore(float value, const std::string& padding) {
    // Rounds up, so 12.3 shows 13; the small subtraction keeps float noise from adding a point, so
    // 10.00005 still shows 10.
    const long long n = static_cast<long long>(std::ceil(value - 1e-4f));
    std::string digits = std::to_string(n < 0 ? 0 : n);
    const bool zeros = !padding.empty() &&
                       std::all_of(padding.begin(), padding.end(), [](char c) { return c == '0'; });
    // With "00000", 120 becomes "00120". A number longer than the padding is not cut.
    if (zeros && digits.size() < padding.size())
        digits.insert(0, padding.size() - digits.size(), '0');
    return digits;
}

// 2.5 gives "2" and 3.5 gives "4".
std::string Whole(float value) {
    // Halves go to the even neighbour, the way the countdown has always shown them.
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

// The first object of that name below root, depth first.
engine::GameObject* FindDeep(engine::GameObject* root, const char* name) {
    // A null root is allowed: EndGame passes its screen on without checking that the scene has
    // one.
    if (!root) return nullptr;
    for (engine::GameObject* c : root->children()) {
        if (!c->IsAlive()) continue;
        if (c->name() == name) return c;
        if (auto* found = FindDeep(c, name)) return found;
    }
    return nullptr;
}

engine::Text* TextAt(engine::GameObject* root, const char* path) {
    engine::GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void Tint(engine::GameObject* card, const char* path, engine::Color c) {
    engine::GameObject* o = card->Find(path);
    if (!o) return;
    if (auto* img = o->GetComponent<engine::Image>()) {
        // Keeps the image's own alpha, so a tint changes the hue but not how transparent the part
        // is.
        c.a = img->color().a;
        img->SetColor(c);
    }
}

}  // namespace

// Covers the settings and object references; running state such as score, currentPair and
// pairsLeft is not listed.
void PairsGameController::Describe(engine::Fields& f) {
    f.Field("matchImageToName", &PairsGameController::matchImageToName);
    f.Field("pairsImage", &PairsGameController::pairsImage);
    f.Field("pairsText", &PairsGameController::pairsText);
    f.Field("cardObject", &PairsGameController::cardObject);
    f.Field("cardColors", &PairsGameController::cardColors);
    f.Field("cardsGridObject", &PairsGameController::cardsGridObject);
    f.Field("randomizePairs", &PairsGameController::randomizePairs);
    f.Field("bonusPerLevel", &PairsGameController::bonusPerLevel);
    f.Field("levelNamePrefix", &PairsGameController::levelNamePrefix);
    f.Field("pairsCount", &PairsGameController::pairsCount);
    f.Field("pairsIncrease", &PairsGameController::pairsIncrease);
    f.Field("pairsMaximum", &PairsGameController::pairsMaximum);
    f.Field("time", &PairsGameController::time);
    f.Field("pauseCanvas", &PairsGameController::pauseCanvas);
    f.Field("gameOverCanvas", &PairsGameController::gameOverCanvas);
    f.Field("victoryCanvas", &PairsGameController::victoryCanvas);
    f.Field("mainMenuLevelName", &PairsGameController::mainMenuLevelName);
    f.Field("soundSelect", &PairsGameController::soundSelect);
    f.Field("soundCorrect", &PairsGameController::soundCorrect);
    f.Field("soundWrong", &PairsGameController::soundWrong);
    f.Field("soundTimeUp", &PairsGameController::soundTimeUp);
    f.Field("soundLevelUp", &PairsGameController::soundLevelUp);
    f.Field("soundGameOver", &PairsGameController::soundGameOver);
    f.Field("soundVictory", &PairsGameController::soundVictory);
    f.Field("soundSourceTag", &PairsGameController::soundSourceTag);
    f.Field("confirmButton", &PairsGameController::confirmButton);
    f.Field("pauseButton", &PairsGameController::pauseButton);
    f.Field("levelNameTerm", &PairsGameController::levelNameTerm);
    f.Field("scoreTerm", &PairsGameController::scoreTerm);
    f.Field("highScoreTerm", &PairsGameController::highScoreTerm);
    f.Field("pauseMenuButton", &PairsGameController::pauseMenuButton);
    f.Field("resumeButton", &PairsGameController::resumeButton);
    f.Field("soundButton", &PairsGameController::soundButton);
    f.Field("restartButtons", &PairsGameController::restartButtons);
    f.Field("menuButtons", &PairsGameController::menuButtons);
}
ENGINE_COMPONENT(PairsGameController);

// One best score per scene: a scene named "Flags" uses "FlagsHighScore". Renaming a scene
// therefore starts its high score afresh.
std::string PairsGameController::HighScoreKey() {
    return engine::SceneManager::ActiveSceneName() + "HighScore";
}

// The fallback serves both an unset term and a term without a translation.
std::string PairsGameController::Term(const std::string& term, const std::string& fallback) const {
    if (!term.empty() && engine::Translation::Has(term)) return engine::Translation::Get(term);
    return fallback;
}

// A text pair takes two entries, so 7 texts make 3 pairs and the odd one is never dealt. Gives 0
// until Start has set pairsType.
int PairsGameController::PairsAvailable() const {
    if (pairsType == "Text") return static_cast<int>(pairsText.size() / 2);
    if (pairsType == "Image") return static_cast<int>(pairsImage.size());
    return 0;
}

// Pause and resume act on this controller; the sound, restart and menu buttons act on a component
// of the button itself, so each of those has to carry its own PairsToggleSound or PairsLoadLevel.
void PairsGameController::Awake() {
    engine::OnClick(pauseMenuButton.get(), this, [](PairsGameController& c) { c.Pause(true); });
    engine::OnClick(resumeButton.get(), this, [](PairsGameController& c) { c.Unpause(); });
    if (soundButton)
        engine::OnClick(soundButton.get(), soundButton->GetComponent<PairsToggleSound>(),
                        [](PairsToggleSound& t) { t.ToggleSound(); });
    for (const auto& button : restartButtons)
        if (button)
            engine::OnClick(button.get(), button->GetComponent<PairsLoadLevel>(),
                            [](PairsLoadLevel& l) { l.RestartLevel(); });
    for (const auto& button : menuButtons)
        if (button)
            engine::OnClick(button.get(), button->GetComponent<PairsLoadLevel>(),
                            [](PairsLoadLevel& l) { l.LoadLevel(); });
}

void PairsGameController::Start() {
    if (pauseCanvas) pauseCanvas->SetActive(false);
    if (gameOverCanvas) gameOverCanvas->SetActive(false);
    if (victoryCanvas) victoryCanvas->SetActive(false);

    if (auto* o = FindDeep(gameObject(), "ScoreText")) {
        scoreText = o->GetComponent<engine::Text>();
        // The label's initial text is its number format, so it has to be read before ShowScore
        // overwrites it.
        if (scoreText) scoreTextPadding = scoreText->text();
    }
    ShowScore();
    if (auto* o = FindDeep(gameObject(), "LevelText")) levelText = o->GetComponent<engine::Text>();
    // From here on the prefix holds the translated word, which UpdateLevel puts before the level
    // number.
    levelNamePrefix = Term(levelNameTerm, levelNamePrefix);
    highScore = engine::PlayerPrefs::GetFloat(HighScoreKey(), 0.f);
    if (auto* icon = FindDeep(gameObject(), "TimerIcon")) {
        // Kept even when the icon is hidden below: Update tests the reference, not its visibility,
        // so with timed play off the clock's speed still comes from TimedPlaySetting::Pace().
        timerIcon = icon;
        // With timed play off there is no clock to watch.
        if (TimedPlaySetting::Get() == TimedPlay::Off) icon->SetActive(false);
        if (auto* bar = icon->Find("Bar")) timerBar = bar->GetComponent<engine::Image>();
        if (auto* text = icon->Find("Text")) timerText = text->GetComponent<engine::Text>();
    }
    if (auto* c = gameObject()->FindChild("Cursor")) {
        cursor = c;
        c->SetActive(false);
    }
    timeLeft = time;
    soundSource = engine::GameObject::FindWithTag(soundSourceTag);

    // Images win when both kinds of content are set. The shuffle swaps each entry with itself or a
    // later one, which needs Range to exclude its upper bound: with 4 entries, entry 1 may swap
    // with 1, 2 or 3.
    if (!pairsImage.empty()) {
        pairsType = "Image";
        if (randomizePairs)
            for (size_t i = 0; i < pairsImage.size(); ++i)
                std::swap(pairsImage[i],
                          pairsImage[engine::Random::Range(static_cast<int>(i),
                                                           static_cast<int>(pairsImage.size()))]);
    } else if (pairsText.empty()) {
        ShowTimer();
        return;
    } else {
        pairsType = "Text";
        if (randomizePairs) {
            // Pairs move together, so a country keeps its capital.
            const int n = static_cast<int>(pairsText.size() / 2);
            for (int i = 0; i < n; ++i) {
                const int j = engine::Random::Range(i, n);
                // Pair 3, for example, is entries 6 and 7, and both are moved in the same step.
                std::swap(pairsText[2 * i], pairsText[2 * j]);
                std::swap(pairsText[2 * i + 1], pairsText[2 * j + 1]);
            }
        }
    }
    // Content without a single pair deals nothing, as with no content at all.
    if (PairsAvailable() == 0) {
        ShowTimer();
        return;
    }
    UpdateLevel();
}

// Gives a separate list in sibling order without the template, so callers may destroy or reorder
// the cards while walking through it.
std::vector<engine::GameObject*> PairsGameController::Cards() const {
    std::vector<engine::GameObject*> out;
    if (!cardsGridObject) return out;
    for (engine::GameObject* c : cardsGridObject->children())
        if (c->IsAlive() && c != cardObject.get()) out.push_back(c);
    return out;
}

// Deals one level from where the last deal stopped. Relies on pairsLeft being 0 on entry, since
// the cards' names are counted from it.
void PairsGameController::UpdateLevel() {
    if (!cardsGridObject || !cardObject) return;
    for (engine::GameObject* c : Cards()) {
        c->SetActive(false);
        engine::GameObject::Destroy(c);
    }
    matched_.clear();
    if (levelText) levelText->SetText(levelNamePrefix + " " + std::to_string(currentLevel));

    // The template is on while it is copied, as CreateCard does not activate the cards itself, and
    // goes off again after the deal.
    cardObject->SetActive(true);
    if (!cardColors.empty()) {
        if (cardColorIndex < 0 || cardColorIndex >= static_cast<int>(cardColors.size()))
            cardColorIndex = 0;
        // Tinting the template before copying gives the whole level one colour. The index then
        // moves on and wraps: three colours are used in the order 0, 1, 2, 0.
        const engine::Color c = cardColors[cardColorIndex];
        Tint(cardObject.get(), "CardFront", c);
        Tint(cardObject.get(), "CardFront/CardBack", c);
        cardColorIndex = (cardColorIndex + 1) % static_cast<int>(cardColors.size());
    }
    const int available = PairsAvailable();
    // currentPair carries over between levels, so an entry is not dealt twice. With 8 pairs
    // available, currentPair at 6 and pairsCount at 4, the level gets just pairs 6 and 7.
    for (int made = 0; made < pairsCount && currentPair < available; ++made) {
        if (pairsType == "Text") {
            // CreateCard reads its content position from index, so it must be set before the call.
            index = 2 * currentPair;
            CreateCard(true);
            index = 2 * currentPair + 1;
            CreateCard(true);
        } else {
            index = currentPair;
            CreateCard(false);
            // The partner shows the picture's name when matchImageToName is set, otherwise the
            // same picture again.
            CreateCard(matchImageToName);
        }
        ++currentPair;
        // Raised only after both cards exist: CreateCard names a card after pairsLeft, and this
        // shared name ("0", "0", "1", "1" ...) is what makes two cards a pair in Compare.
        ++pairsLeft;
    }
    cardObject->SetActive(false);
    firstOfPair = true;
    firstObject.reset();
    ShuffleGrid();
    // Keys start from the top-left card, wherever the deal put the last one made.
    if (auto cards = Cards(); !cards.empty())
        engine::EventSystem::SetSelectedGameObject(cards.front());

    // The level's clock starts now that its cards are on the table.
    timeLeft = time;
    // A deal without cards leaves the clock stopped, so it cannot also run into a time-out.
    timerRunning_ = pairsLeft > 0;
    ShowTimer();
    if (pairsLeft == 0 && !isGameOver) {
        // Nothing left to deal: a level without a pair cannot be played.
        isGameOver = true;
        // An empty deal, as with pairsCount at 0, ends as a victory.
        StartRoutine(EndGame(true, kEndScreenDelay));
    }
}

void PairsGameController::CreateCard(bool showName) {
    engine::GameObject* card =
        engine::GameObject::Instantiate(cardObject.get(), cardsGridObject.get());
    card->SetName(std::to_string(pairsLeft));
    card->transform().SetLocalScale(cardObject->transform().localScale());
    card->transform().SetLocalPosition({0, 0, 0});
    // The listener holds a Ref and tests it at the click, so it does not reach for a card that has
    // been destroyed.
    engine::OnClick(card->GetComponent<engine::Button>(), this,
                    [picked = engine::Ref<engine::GameObject>(card)](PairsGameController& c) {
                        if (picked) c.SelectObject(picked.get());
                    });
    std::string name;
    std::shared_ptr<engine::Sprite> picture;
    if (pairsType == "Text") {
        if (index >= 0 && index < static_cast<int>(pairsText.size())) name = pairsText[index];
    } else if (index >= 0 && index < static_cast<int>(pairsImage.size())) {
        picture = pairsImage[index];
        if (picture) name = picture->name();
    }
    engine::GameObject* image = card->Find("CardFront/Image");
    engine::GameObject* text = card->Find("CardFront/Text");
    // A card whose picture is missing falls back to its text side.
    if (showName || !picture) {
        if (image) image->SetActive(false);
        if (text) text->SetActive(true);
    } else {
        if (image) {
            image->SetActive(true);
            if (auto* img = image->GetComponent<engine::Image>()) img->SetSprite(picture);
        }
        if (text) text->SetActive(false);
    }
    // The text is set even on picture cards, where it is hidden, because PlayCardName takes the
    // clip's name from it.
    if (auto* t = text ? text->GetComponent<engine::Text>() : nullptr) t->SetText(name);
    engine::EventSystem::SetSelectedGameObject(card);
}

// Sends each card after the first to the front or the back with equal chance. From A B C D, moving
// B to the front, C to the back and D to the front gives D B A C.
void PairsGameController::ShuffleGrid() {
    auto cards = Cards();
    for (size_t i = 1; i < cards.size(); ++i) {
        if (engine::Random::value() < 0.5f)
            cards[i]->SetAsFirstSibling();
        else
            cards[i]->SetAsLastSibling();
    }
}

// A card without an Animator is passed over and stays fully playable.
void PairsGameController::PlayCardState(engine::GameObject* card, const char* state) {
    if (!card) return;
    if (auto* a = card->GetComponent<engine::Animator>()) a->Play(state, 0, 0);
}

// Matched cards stay locked even when the rest are switched on, so a solved pair cannot be picked
// again.
void PairsGameController::SetCardsInteractable(bool on) {
    for (engine::GameObject* c : Cards()) {
        auto* b = c->GetComponent<engine::Button>();
        if (!b) continue;
        const bool done = std::any_of(matched_.begin(), matched_.end(),
                                      [c](const auto& m) { return m.get() == c; });
        b->SetInteractable(on && !done);
    }
}

// The clip only supplies a name for the sound set. The quiz:: prefix is needed because this method
// hides the free function of the same name.
void PairsGameController::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    // The game's sound set, through the game's one effects switch.
    if (clip) quiz::PlaySound(clip->name());
}

// Looks up a clip called like the card's text, so the files have to be named in the language the
// cards show.
void PairsGameController::PlayCardName(engine::GameObject* card) {
    if (!soundSource) return;
    engine::Text* t = TextAt(card, "CardFront/Text");
    if (!t || t->text().empty()) return;
    // Name clips are optional content: look before loading, so a missing one stays quiet.
    const std::string path = "Sounds/" + t->text();
    // The text becomes part of a path, so it is checked before any lookup.
    if (!engine::Resources::IsSafePath(path) ||
        !engine::Resources::ResolvePath(path, {"wav", "ogg"}))
        return;
    auto clip = engine::Resources::Load<engine::AudioClip>(path);
    auto* src = soundSource->GetComponent<engine::AudioSource>();
    if (!clip || !src) return;
    // Not part of the sound set, so it plays on the scene's sound object, under the same switch.
    src->SetMute(!SoundsOn());
    // Stopping first cuts off the name of the card picked before.
    src->Stop();
    src->clip = clip;
    src->Play();
}

// The first pick is remembered and locked; the second locks the table and hands both to Compare.
// firstOfPair stays false until Compare has finished.
void PairsGameController::SelectObject(engine::GameObject* selectedObject) {
    if (!selectedObject || !selectedObject->IsAlive() || isGameOver || isPaused) return;
    auto* button = selectedObject->GetComponent<engine::Button>();
    if (firstOfPair) {
        if (button) button->SetInteractable(false);
        engine::EventSystem::SetSelectedGameObject(selectedObject);
        PlayCardState(selectedObject, "Select");
        firstObject = selectedObject;
        firstOfPair = false;
        PlaySound(soundSelect);
        if (auto* own = selectedObject->GetComponent<PairsPlaySound>()) own->PlaySoundCurrent();
    } else {
        // The first card's button is off already; this also stops a call that does not come
        // through the button, so a card cannot match itself.
        if (selectedObject == firstObject.get()) return;
        // Without this lock a third tap during the comparison would start a second Compare against
        // the same first card.
        SetCardsInteractable(false);
        PlayCardState(selectedObject, "Select");
        PlaySound(soundSelect);
        if (auto* own = selectedObject->GetComponent<PairsPlaySound>()) own->PlaySoundCurrent();
        StartRoutine(Compare(firstObject, engine::Ref<engine::GameObject>(selectedObject)));
    }
    PlayCardName(selectedObject);
}

// Both Refs are taken by value, so the routine keeps its own copies across the waits, whatever
// happens to firstObject.
engine::Routine PairsGameController::Compare(engine::Ref<engine::GameObject> first,
                                             engine::Ref<engine::GameObject> second) {
    co_await engine::WaitForSeconds(kCompareDelay);
    // Cards can be destroyed during the wait, so both are tested again.
    if (!first || !second) co_return;
    // Cards match by the deal number in their names, not by picture or text.
    if (first->name() == second->name()) {
        PlayCardState(first.get(), "Correct");
        PlayCardState(second.get(), "Correct");
        // A bonus of 100 gives 300 on level 3. Only the total jumps here; Update counts the
        // displayed score up to it.
        score += bonusPerLevel * static_cast<float>(currentLevel);
        for (engine::GameObject* c : {first.get(), second.get()}) {
            if (auto* b = c->GetComponent<engine::Button>()) {
                b->SetInteractable(false);
                b->onClick.RemoveAllListeners();
            }
            // Has to happen before SetCardsInteractable(true) below, which would otherwise unlock
            // the solved pair.
            matched_.emplace_back(c);
        }
        PlaySound(soundCorrect);
        if (--pairsLeft <= 0) {
            pairsLeft = 0;
            timerRunning_ = false;  // a cleared level cannot run out of time
            // LevelEnd runs alongside this routine, which still goes on to its own wait and
            // clean-up.
            StartRoutine(LevelEnd(kLevelEndDelay));
        }
    } else {
        PlayCardState(first.get(), "Wrong");
        PlayCardState(second.get(), "Wrong");
        PlaySound(soundWrong);
    }
    co_await engine::WaitForSeconds(kResultDelay);
    firstOfPair = true;
    firstObject.reset();
    // After a wrong pick this also frees the first card, locked since it was tapped.
    SetCardsInteractable(true);
    // Leaves the focus on the last usable card. A wrong second card then takes it back, so the
    // player goes on from there; with the table cleared, the focus stays where it was.
    for (engine::GameObject* c : Cards())
        if (pairs_focus::IsUsable(c)) engine::EventSystem::SetSelectedGameObject(c);
    if (second && pairs_focus::IsUsable(second.get()))
        engine::EventSystem::SetSelectedGameObject(second.get());
}

engine::Routine PairsGameController::LevelEnd(float delay) {
    // Shows a full clock while the cards are being removed.
    timeLeft = time;
    timerRunning_ = false;
    ShowTimer();
    for (engine::GameObject* c : Cards()) PlayCardState(c, "Remove");
    co_await engine::WaitForSeconds(delay);
    if (isGameOver) co_return;
    if (PairsAvailable() > currentPair) {
        ++currentLevel;
        // With 4 pairs, an increase of 2 and a maximum of 5, the next level asks for 5. A negative
        // result becomes 0.
        pairsCount = std::max(0, std::min(pairsCount + pairsIncrease, pairsMaximum));
        PlaySound(soundLevelUp);
        // Last, because the deal reads the new currentLevel and pairsCount.
        UpdateLevel();
    } else {
        // Set at once, not only inside EndGame, so that input is closed from this moment.
        isGameOver = true;
        StartRoutine(EndGame(true, kEndScreenDelay));
    }
}

void PairsGameController::StartGameOver() {
    // Once: the routines of the level stop, so a late match cannot deal a new level.
    isGameOver = true;
    timerRunning_ = false;
    StopAllRoutines();
    SetCardsInteractable(false);
    if (timerIcon)
        if (auto* anim = timerIcon->GetComponent<engine::Animation>()) anim->Play();
    PlaySound(soundTimeUp);
    // Must come after StopAllRoutines, which would stop this routine too.
    StartRoutine(EndGame(false, kEndScreenDelay));
}

// Closes the game to input at once, then shows the screen after the delay. A missing screen or
// text line is skipped, and the high score is stored all the same.
engine::Routine PairsGameController::EndGame(bool victory, float delay) {
    isGameOver = true;
    timerRunning_ = false;
    co_await engine::WaitForSeconds(delay);
    engine::GameObject* screen = victory ? victoryCanvas.get() : gameOverCanvas.get();
    if (cursor) cursor->SetActive(false);
    if (screen) screen->SetActive(true);
    engine::GameObject* lines = FindDeep(screen, "ScoreTexts");
    engine::Text* scoreLine = TextAt(lines, "TextScore");
    engine::Text* highLine = TextAt(lines, "TextHighScore");
    // An equal score writes nothing. The update comes before the texts, so a new record already
    // shows as the high score.
    if (score > highScore) {
        highScore = score;
        engine::PlayerPrefs::SetFloat(HighScoreKey(), highScore);
        engine::PlayerPrefs::Save();
    }
    // On a victory the lines are filled only when both exist; on a loss each is filled on its own.
    // They show score itself, not scoreCount, which may still be counting up.
    if (!victory || (scoreLine && highLine)) {
        if (scoreLine) scoreLine->SetText(Term(scoreTerm, "SCORE") + " " + FormatScore(score, ""));
        if (highLine)
            highLine->SetText(Term(highScoreTerm, "HIGH SCORE") + " " + FormatScore(highScore, ""));
    }
    PlaySound(victory ? soundVictory : soundGameOver);
    // From now on Update accepts keys for the end screen.
    endShown_ = true;
    if (screen)
        if (auto* first = pairs_focus::FirstUsable(screen))
            engine::EventSystem::SetSelectedGameObject(first);
}

// Shows scoreCount, the value on its way to score.
void PairsGameController::ShowScore() {
    if (scoreText) scoreText->SetText(FormatScore(scoreCount, scoreTextPadding));
}

void PairsGameController::ShowTimer() {
    // 15 seconds left of 60 fill a quarter of the bar; a time of 0 gives an empty bar instead of a
    // division by zero.
    if (timerBar) timerBar->SetFillAmount(time > 0 ? timeLeft / time : 0);
    if (timerText) timerText->SetText(Whole(std::max(0.f, timeLeft)));
}

// Limits the focus keys to the topmost screen: an open end or pause screen takes them away from
// the cards.
engine::GameObject* PairsGameController::ActiveScreen() const {
    for (const auto& s : {victoryCanvas, gameOverCanvas, pauseCanvas})
        if (s && s->activeInHierarchy()) return s.get();
    return cardsGridObject.get();
}

void PairsGameController::Update() {
    if (score > scoreCount) {
        // Closes part of the gap per frame: with a frame of 0.02 s a gap of 100 shrinks to 80,
        // then 64. The cap at 1 keeps a long frame from overshooting.
        scoreCount += (score - scoreCount) * std::min(1.f, engine::Time::deltaTime() * 10.f);
        // Easing alone would only creep closer, so the last hundredth is skipped.
        if (score - scoreCount < 0.01f) scoreCount = score;
        ShowScore();
    }

    // The cursor shows for keys and hides for the pointer.
    const engine::Vec2 axis = pairs_focus::AxisDown();
    if (axis.x != 0 || axis.y != 0) cursorShown_ = true;
    // Tested after the keys, so the pointer wins when both are used in one frame.
    if (pairs_focus::PointerUsed()) cursorShown_ = false;

    if (isGameOver) {
        if (!endShown_) return;
        if (pairs_focus::ButtonDown(pauseButton)) {
            // The time scale outlives the scene, so it is put back before the menu loads.
            engine::Time::SetTimeScale(1);
            engine::SceneManager::LoadScene(mainMenuLevelName);
            return;
        }
        // Confirm presses the focused button, the restart one unless the player moved.
        pairs_focus::HandleKeys(ActiveScreen());
        return;
    }

    // A scene without a TimerIcon has no time limit. isPaused is not tested here: a pause holds
    // the clock through the time scale of 0.
    if (timerRunning_ && timerIcon) {
        if (timeLeft > 0) timeLeft -= engine::Time::deltaTime() * TimedPlaySetting::Pace();
        ShowTimer();
        if (timeLeft <= 0) {
            timeLeft = 0;
            StartGameOver();
            return;
        }
    }

    if (pairs_focus::ButtonDown(pauseButton)) {
        if (isPaused)
            Unpause();
        else
            Pause(true);
        // Ends the frame here, so the press that opens or closes the pause screen does not also
        // act on a button in it.
        return;
    }
    pairs_focus::HandleKeys(ActiveScreen());
}

void PairsGameController::LateUpdate() { FollowFocus(); }

// Lays the cursor around the focused object, and hides it when there is no visible focus or the
// focus lies inside the cursor itself.
void PairsGameController::FollowFocus() {
    if (!cursor) return;
    engine::GameObject* focus = engine::EventSystem::currentSelectedGameObject();
    const bool show = cursorShown_ && focus && focus->IsAlive() && focus->activeInHierarchy() &&
                      focus->rectTransform() && !focus->IsChildOf(cursor.get());
    if (cursor->activeSelf() != show) cursor->SetActive(show);
    if (!show) return;
    auto* rt = cursor->rectTransform();
    auto* parent = rt ? rt->parentRect() : nullptr;
    if (!rt || !parent) return;
    const engine::Rect world = focus->rectTransform()->WorldRect();
    const engine::Vec3 scale = parent->lossyScale();
    // A zero scale counts as 1, since the size below is divided by it.
    const float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
    rt->SetPosition({world.x + world.width / 2, world.y + world.height / 2, 0});
    // World size becomes the parent's units plus a margin of 24: a card 200 wide under a scale of
    // 2 gives 124.
    rt->SetSizeDelta({world.width / sx + 24, world.height / sy + 24});
    // Last among its siblings, so it is drawn over them.
    cursor->SetAsLastSibling();
}

void PairsGameController::Pause(bool showMenu) {
    // A second call, such as the app going to the background with the pause screen open, must not
    // replace buttonBeforePause with a button of that screen.
    if (isPaused || isGameOver) return;
    isPaused = true;
    engine::Time::SetTimeScale(0);
    // Read before the focus moves to the pause screen; Unpause gives it back.
    buttonBeforePause = engine::EventSystem::currentSelectedGameObject();
    if (showMenu && pauseCanvas) {
        pauseCanvas->SetActive(true);
        if (auto* first = pairs_focus::FirstUsable(pauseCanvas.get()))
            engine::EventSystem::SetSelectedGameObject(first);
    }
}

void PairsGameController::Unpause() {
    if (!isPaused) return;
    isPaused = false;
    engine::Time::SetTimeScale(1);
    if (pauseCanvas) pauseCanvas->SetActive(false);
    if (buttonBeforePause && buttonBeforePause->IsAlive())
        engine::EventSystem::SetSelectedGameObject(buttonBeforePause.get());
}

// Coming back does not resume the game; the player leaves the pause by hand.
void PairsGameController::OnApplicationPause(bool paused) {
    if (paused) Pause(true);
}

void PairsGameController::OnDestroy() {
    // A scene left while paused must not leave the whole game frozen.
    if (isPaused) engine::Time::SetTimeScale(1);
}

}  // namespace quiz
