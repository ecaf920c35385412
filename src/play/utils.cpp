#include "play/utils.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/application.h"
#include "core/category_key.h"
#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "play/board_letters.h"
#include "play/letter.h"
#include "play/letter_field.h"
#include "core/sounds_controller.h"
#include "core/texture_scaler.h"
#include "presentation/coin_flights.h"
#include "engine/render/display.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {

namespace {

// Both a space and an underscore count as a gap in the answer.
bool IsBlank(const Glyph& g) { return g == " " || g == "_"; }

// Characters that come pre-filled in the answer fields and never get a tile to tap.
bool IsPrefilled(const Glyph& g) { return !IsBlank(g) && !IsBoardLetter(g); }

// Tiles and the answer list both hold tile faces: a tile matches only its own
// letter, so "E" never stands in for "É".
bool TileMatches(const Letter& tile, const Glyph& g) { return tile.Value() == g; }

void SetTileInteractable(Letter& tile, bool value) {
    if (auto* b = tile.button()) b->SetInteractable(value);
}

bool TileInteractable(const Letter& tile) {
    auto* b = tile.button();
    return b && b->interactable();
}

// The label is also found on an inactive child; a button without a text yields an empty string.
// The button itself must not be null.
std::string ButtonLabel(engine::Button* button) {
    auto* t = button->gameObject()->GetComponentInChildren<engine::Text>(true);
    return t ? t->text() : std::string();
}

// Hiding is left to the animator: the button object stays active, and one without an Animator is
// unchanged.
void HideOption(engine::Button* button) {
    if (auto* a = button->GetComponent<engine::Animator>()) a->SetBool("WrongHide", true);
}

std::int64_t LocalTicks() {
    using namespace std::chrono;
    // 100-ns units from 0001-01-01 to 1970-01-01.
    constexpr std::int64_t kEpochTicks = 621355968000000000LL;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const std::int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    // tm_gmtoff is in seconds and one second is 10,000,000 units, so an offset of two hours adds
    // 7200 * 10,000,000 = 72,000,000,000.
    return kEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 10000000LL;
}

// Only a bare file name from the preference store is ever deleted.
bool IsPlainFileName(const std::string& name) {
    // "screen1.png" passes; an empty name, "..", or anything with a slash or backslash does not,
    // so the joined path stays inside the data folder.
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

// The state of the question on show, null off the game screen.
QuestionState* ShownQuestion() {
    PlaySession* session = PlaySession::OnScreen();
    return session ? &session->question : nullptr;
}

}  // namespace

// ---- letter input ----

void Utils::LetterClick(Letter* tile, LetterFieldList& fields) {
    if (QuestionState* q = ShownQuestion()) q->isPaused = false;
    if (!tile) return;
    auto it = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f && f->isEmpty; });
    if (it == fields.end()) return;
    LetterField* field = it->get();
    tile->PlayClip("FadeOut");
    SetTileInteractable(*tile, false);
    field->SetValue(tile->Value());
    field->letterReference = tile;
    field->isEmpty = false;
    for (auto& f : fields)
        if (f) f->isLast = false;
    field->isLast = true;
    // The prompt points at the answer row the field sits in.
    Education::TryToEducate(LocalizationItemType::education_clear, field->gameObject()->parent());
    PlaySound("blup");
}

void Utils::Clear(LetterField* field) {
    // A revealed or pre-filled field has no tile to give back, so it is left alone. This also
    // makes a second call on the same field harmless.
    if (!field || field->isEmpty || !field->letterReference) return;
    Letter* tile = field->letterReference.get();
    tile->PlayClip("FadeIn");
    field->SetValue("");
    field->isEmpty = true;
    SetTileInteractable(*tile, true);
    field->letterReference.reset();
    field->isLast = false;
}

void Utils::ClearAll(LetterFieldList& fields) {
    for (auto& f : fields)
        if (f && f->letterReference && !f->isLocked) Clear(f.get());
    PlaySound("delete");
}

// Removes the most recently marked letter and passes the mark to the field on its left. With the
// mark on the third field, that field is emptied and the second becomes last. The loop runs left
// to right and has already passed that neighbour, so one call removes one letter.
void Utils::ClearField(LetterFieldList& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        LetterField* f = fields[i].get();
        if (!f || !f->isLast || !f->letterReference) continue;
        PlaySound("delete");
        Clear(f);
        if (i > 0 && fields[i - 1]) fields[i - 1]->isLast = true;
    }
}

// ---- hints on letters ----

void Utils::RevealLetter(LetterFieldList& fields, LetterList& tiles, std::vector<Glyph>& answer) {
    // Looks for the first tile that shows the next needed letter and reveals that one only. If no
    // tile matches, the letter stays at the front of the list.
    for (auto& tileRef : tiles) {
        Letter* tile = tileRef.get();
        if (!tile) continue;
        // Blanks and pre-filled characters already stand in their fields; a
        // revealed "-" would otherwise land in the next letter's field.
        while (!answer.empty() && (IsBlank(answer.front()) || IsPrefilled(answer.front())))
            answer.erase(answer.begin());
        if (answer.empty()) return;
        if (!TileMatches(*tile, answer.front())) continue;
        answer.erase(answer.begin());
        tile->PlayClip("FadeOut");
        SetTileInteractable(*tile, false);
        // The field is locked and gets no letterReference, which is what keeps Clear and ClearAll
        // from undoing the reveal.
        auto it = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f && f->isEmpty; });
        if (it != fields.end()) {
            (*it)->SetValue(tile->Value());
            (*it)->isEmpty = false;
            (*it)->isLocked = true;
        }
        // The emptied face keeps this tile from matching again on a later reveal. It must come
        // after the field has copied the value.
        tile->SetValue("");
        return;
    }
}

void Utils::RevealOneLetter(LetterFieldList& fields, LetterList& tiles, std::vector<Glyph>& answer) {
    // The reveal goes into the first empty field, so the player's own letters have to leave first;
    // otherwise the letter would land further right than it belongs.
    ClearAll(fields);
    RevealLetter(fields, tiles, answer);
}

void Utils::RemoveWrongLetters(LetterFieldList& fields, LetterList& tiles, std::vector<Glyph>& answer) {
    // Returning the placed letters makes their tiles interactable again, so the loop below can
    // judge them too.
    ClearAll(fields);
    // A working copy, crossed off one letter at a time so that repeats count: for "ANNA" two A
    // tiles and two N tiles are kept, and a third A is surplus. The caller's answer is not
    // changed.
    std::vector<Glyph> needed = answer;
    // The number of surplus tiles that may stay shrinks as the remaining answer grows: 3 letters
    // allow 3, 5 allow 2, and 8 allow 1.
    const size_t limit = answer.size() <= 3 ? 3 : (answer.size() <= 7 ? 2 : 1);
    size_t kept = 0;
    for (auto& tileRef : tiles) {
        Letter* tile = tileRef.get();
        // Tiles already used by a reveal or switched off earlier are neither matched nor counted.
        if (!tile || !TileInteractable(*tile)) continue;
        auto it = std::find_if(needed.begin(), needed.end(), [&](const Glyph& c) { return TileMatches(*tile, c); });
        if (it != needed.end()) {
            needed.erase(it);
            continue;
        }
        // Once the limit is reached, every further surplus tile is switched off. Before that a
        // random draw decides, so fewer than the limit may stay, even none.
        if (kept >= limit) {
            DisableButton(tile->button());
            ++kept;
        } else if (engine::Random::Range(0, 3) == 0) {
            ++kept;
        } else {
            DisableButton(tile->button());
        }
    }
}

void Utils::debugg(LetterFieldList& fields, LetterList& tiles, std::vector<Glyph>& answer) {
    // Placed letters go back first; revealed ones stay, and the rest of the
    // answer fills the remaining fields in order, so the entry always comes out
    // right, whatever was revealed before.
    ClearAll(fields);
    while (!answer.empty()) {
        // The size is the sign of progress. A pass that only drops blanks also shortens the list
        // and earns another pass; one that changes nothing ends the loop, which would otherwise
        // never finish.
        const size_t before = answer.size();
        RevealLetter(fields, tiles, answer);
        if (answer.size() == before) break;  // no tile left for the next character
    }
    // Locks pre-filled characters along with the revealed letters, so the whole entry is fixed.
    for (auto& f : fields)
        if (f && !f->Value().empty()) f->isLocked = true;
}

// ---- hints on options ----

namespace {
// An option already picked (and shown wrong) is no use to take away.
bool AlreadyPicked(const engine::Ref<engine::Button>& b) {
    auto* a = b->GetComponent<engine::Animator>();
    return a && a->HasParameter("ClickedFalse") && a->GetBool("ClickedFalse");
}
}  // namespace

std::string Utils::RemoveOneWrongAnswer(std::vector<engine::Ref<engine::Button>>& options) {
    std::erase_if(options, [](const engine::Ref<engine::Button>& b) { return !b || AlreadyPicked(b); });
    if (options.empty()) return {};
    Shuffle(options);
    engine::Button* button = options.front().get();
    const std::string text = ButtonLabel(button);
    HideOption(button);
    options.erase(options.begin());
    PlaySound("delete");
    return text;
}

std::vector<std::string> Utils::RemoveTwoWrongAnswers(std::vector<engine::Ref<engine::Button>>& options, QuizMode mode) {
    std::erase_if(options, [](const engine::Ref<engine::Button>& b) {
        if (!b || AlreadyPicked(b)) return true;
        auto* a = b->GetComponent<engine::Animator>();
        return a && a->HasParameter("WrongHide") && a->GetBool("WrongHide");
    });
    Shuffle(options);
    const bool capital = mode == QuizMode::Capital;
    const size_t count = std::min<size_t>(capital ? 3 : 2, options.size());
    std::vector<std::string> texts;
    for (size_t i = 0; i < count; ++i) {
        texts.push_back(ButtonLabel(options[i].get()));
        HideOption(options[i].get());
    }
    PlaySound("delete");
    return texts;
}

void Utils::ChanseToMistake(const std::vector<engine::Ref<engine::Animator>>& animators, bool value) {
    for (const auto& a : animators)
        if (a) a->SetBool("isLoop", value);
}

// ---- buttons and coins ----




bool Utils::EnoughCoinsForHint(Hint hint, bool isSoundNeeded) {
    const QuestionState* q = ShownQuestion();
    const std::int32_t price = q ? q->GetHintPrice(hint) : 0;
    auto* gc = GameController::Instance();
    const std::int32_t coins = gc ? gc->Coins() : 0;
    if (coins < price) {
        if (isSoundNeeded) PlaySound("wrong");
        SetCoinsText();
    }
    return coins >= price;
}

void Utils::SetCoinsText() {
    if (const QuestionState* q = ShownQuestion(); q && q->levelCompleted) return;
    engine::GameObject* coinText = engine::GameObject::FindWithTag("coinText");
    if (!coinText) return;
    if (auto* a = coinText->GetComponent<engine::Animator>();
        a && a->controller && a->controller->FindState("coinDrag") >= 0)
        a->Play("coinDrag", 0, 0);
    auto* text = coinText->GetComponent<engine::Text>();
    if (!text) text = coinText->GetComponentInChildren<engine::Text>(true);
    auto* gc = GameController::Instance();
    // Coins still flying to the counter are counted in as they land.
    if (text && gc) text->SetText(std::to_string(CoinFlights::Shown(gc->Coins())));
}

// ---- level flow ----

void Utils::OnLevelComplete() {
    engine::GameObject* root = getRootTransform();
    PlaySession* session = root ? &PlaySession::Of(*root) : nullptr;
    // A planned run goes on to its next question, or home after its last.
    if (session && session->IsPlanned()) {
        session->Continue();
        return;
    }
    const int levels = session ? session->RunLength() : 0;
    if ((session ? session->question.curle : 0) == levels) return;
    // A finished Letters run is over too: reloading would start a new run behind
    // the completion screen.
    if (session && session->question.lettersRunOver) return;
    LoadScene(1);
}




// ---- templates and screen ----





engine::Routine Utils::Share() {
    co_await engine::WaitForSecondsRealtime(0.1f);
    const std::string old = engine::PlayerPrefs::GetString("scr", kDefaultScreenshot);
    if (IsPlainFileName(old)) {
        const std::string oldPath = engine::DataFolder::Combine(old);
        if (engine::Files::Exists(oldPath)) {
            if (auto st = engine::Files::Delete(oldPath); !st) engine::Log::Warning(st.error());
        }
    }
    const std::string name = "screen" + std::to_string(LocalTicks()) + ".png";
    engine::PlayerPrefs::SetString("scr", name);
    if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Warning(st.error());
    if (auto st = engine::Display::CaptureScreenshot(engine::DataFolder::Combine(name)); !st)
        engine::Log::Error("Screenshot failed: " + st.error());
    co_await engine::WaitForSeconds(0.6f);
    if (QuestionState* q = ShownQuestion()) q->isPaused = false;
}



}  // namespace quiz
