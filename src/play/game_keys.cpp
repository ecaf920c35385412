#include "play/game_keys.h"

#include <string_view>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/input.h"
#include "engine/ui/keyboard_navigation.h"
#include "monetization/ads_mister.h"
#include "play/chose_an_answer_manager.h"
#include "core/ui_utils.h"
#include "play/teaching_card.h"
#include "play/letter.h"
#include "play/life_manager.h"
#include "play/level_frontend_controller.h"
#include "play/level_state_controller.h"
#include "play/planks_manager.h"
#include "presentation/map_view.h"
#include "presentation/zoom_image.h"
#include "play/play_session.h"

namespace quiz {

ENGINE_COMPONENT(GameKeys);

namespace {

bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// A button that is unset or hidden is passed over, so a key cannot work a control the player does
// not see.
void Press(const engine::Ref<engine::Button>& b) {
    if (b && b->gameObject()->activeInHierarchy()) b->Press();
}

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0x41 is below 0x80, so 1; 0xD0 >> 5 is 6, so 2; 0xE2 >>
        // 4 is 0xE, so 3; the rest count as 4. substr stops at the end of the text if the last
        // character is cut short.
        const std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Three bytes at most are enough, since FoldCase passes on only what Decode built from up to
// three. 0x451 becomes 0xD1 0x91.
std::string Encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Drops the marker bits and joins the rest: 0xD0 0x81 gives (0x10 << 6) | 0x01 = 0x401. Empty or
// longer strings give 0, which FoldCase takes as "leave it as it is".
char32_t Decode(const std::string& s) {
    const auto b = [&s](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    if (s.size() == 1) return b(0);
    if (s.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (s.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return 0;
}

}  // namespace

std::string GameKeys::FoldCase(const std::string& character) {
    const char32_t c = Decode(character);
    if (c == 0) return character;
    char32_t lower = c;
    // Capitals lie a fixed distance below their small letters in each range: 0x41 + 32 = 0x61,
    // 0x401 + 80 = 0x451. 0xD7 is the multiplication sign amid the Latin-1 capitals, so it must
    // stay out.
    if (c >= U'A' && c <= U'Z') lower = c + 32;
    else if (c >= 0xC0 && c <= 0xDE && c != 0xD7) lower = c + 32;  // Latin-1 capitals
    else if (c >= 0x410 && c <= 0x42F) lower = c + 32;             // Cyrillic А..Я
    else if (c >= 0x400 && c <= 0x40F) lower = c + 80;             // Ѐ..Џ, Ё among them
    return lower == c ? character : Encode(lower);
}

void GameKeys::Describe(engine::Fields& f) {
    f.Field("answerBox", &GameKeys::answerBox);
    f.Field("hintsPopup", &GameKeys::hintsPopup);
    f.Field("menuPopup", &GameKeys::menuPopup);
    f.Field("shopWindow", &GameKeys::shopWindow);
    f.Field("shopHints", &GameKeys::shopHints);
    f.Field("winPopup", &GameKeys::winPopup);
    f.Field("simpleWinPopup", &GameKeys::simpleWinPopup);
    f.Field("loseScreen", &GameKeys::loseScreen);
    f.Field("completeScreen", &GameKeys::completeScreen);
    f.Field("hintsClose", &GameKeys::hintsClose);
    f.Field("menuLeave", &GameKeys::menuLeave);
    f.Field("shopClose", &GameKeys::shopClose);
    f.Field("shopHintsClose", &GameKeys::shopHintsClose);
    f.Field("winContinue", &GameKeys::winContinue);
    f.Field("simpleWinContinue", &GameKeys::simpleWinContinue);
    f.Field("loseHome", &GameKeys::loseHome);
    f.Field("completeHome", &GameKeys::completeHome);
}

void GameKeys::Update() {
    // The teaching card lies over the question: the back key and Space go on
    // (Enter presses its button), nothing else plays.
    if (TeachingCard::IsOpen()) {
        const bool back = engine::Input::ConsumeKeyDown("escape");
        if (engine::Input::ConsumeKeyDown("space") || back) TeachingCard::Close();
        return;
    }
    if (engine::Input::ConsumeKeyDown("escape")) {
        Back();
        return;
    }
    // Keys play the question only while nothing covers it.
    if (QuestionCovered()) return;
    // A due full-screen ad comes between windows: on the next question, with
    // nothing over it, never under or over a popup.
    if (AdsMister* ads = AdsMister::instance.get(); ads && ads->ShowDueInterstitial()) return;
    if (SteerMap()) return;
    if (!PickAnswer()) TypeLetters();
}

bool GameKeys::QuestionCovered() const {
    return ZoomImage::AnyOpen() || Shown(hintsPopup) || Shown(menuPopup) || Shown(shopWindow) || Shown(shopHints) ||
           Shown(winPopup) || Shown(simpleWinPopup) || Shown(loseScreen) || Shown(completeScreen);
}

bool GameKeys::SteerMap() {
    auto* answers = PlaySession::Of(*gameObject()).parts.options.get();
    MapView* view = answers ? answers->FindItMap() : nullptr;
    // A focus ring that Tab brought up keeps the arrows.
    if (!view || engine::KeyboardNavigation::focused()) return false;
    constexpr float kStep = 120;  // canvas units per arrow press
    engine::Vec2 move{0, 0};
    if (engine::Input::ConsumeKeyDown("left")) move.x -= kStep;
    if (engine::Input::ConsumeKeyDown("right")) move.x += kStep;
    if (engine::Input::ConsumeKeyDown("up")) move.y += kStep;
    if (engine::Input::ConsumeKeyDown("down")) move.y -= kStep;
    float zoom = 1;
    for (const char* in : {"=", "+", "keypad +"})
        if (engine::Input::ConsumeKeyDown(in)) zoom *= 1.25f;
    for (const char* out : {"-", "keypad -"})
        if (engine::Input::ConsumeKeyDown(out)) zoom /= 1.25f;
    if (move.x != 0 || move.y != 0 || zoom != 1) {
        view->ShowAim(true);
        // The arrows move the aim over the map, so the map goes the other way.
        if (move.x != 0 || move.y != 0) view->EasePan(move);
        if (zoom != 1) view->EaseZoomAt(view->CanvasCentre(), zoom);
    }
    // 0 goes back to the view the question opened with, as the frame button does.
    if (engine::Input::ConsumeKeyDown("0")) view->EaseHome();
    if (engine::Input::ConsumeKeyDown("space")) {
        view->ShowAim(true);
        view->PickAtCentre();
    }
    return true;
}

void GameKeys::Back() {
    // A zoomed picture lies over everything: back closes it and nothing else.
    if (ZoomImage::CloseTop()) return;
    // The sight of the planks mode goes away next, without a shot.
    PlaySession& session = PlaySession::Of(*gameObject());
    if (PlanksManager* planks = session.parts.planks.get(); planks && planks->CancelAimingIfAny()) return;
    if (Shown(shopHints)) return Press(shopHintsClose);
    if (Shown(shopWindow)) return Press(shopClose);
    if (Shown(hintsPopup)) return Press(hintsClose);
    if (Shown(winPopup)) return Press(winContinue);
    if (Shown(simpleWinPopup)) return Press(simpleWinContinue);
    // Back goes one level up, to the region's list, where the Home buttons go
    // home. Back on the loss screen keeps the loss pending: one key throws no run away.
    if (Shown(loseScreen)) return LeaveLoss();
    if (Shown(completeScreen)) return LeaveCompleted();
    // Back from the pause menu leaves the question; its progress is kept.
    if (Shown(menuPopup)) return UiUtils::LoadScene(0);
    if (menuPopup && !session.question.isPaused) menuPopup->SetActive(true);
}

void GameKeys::LeaveLoss() {
    if (LifeManager* life = PlaySession::Of(*gameObject()).parts.lives.get()) life->LeaveWithLossPending(false);
}

void GameKeys::LeaveCompleted() {
    if (LifeManager* life = PlaySession::Of(*gameObject()).parts.lives.get()) life->BackToList();
}

bool GameKeys::PickAnswer() {
    if (!answerBox || !answerBox->activeInHierarchy()) return false;
    int chosen = -1;
    // Stops at the first digit found, so 2 and 5 pressed together choose index 1.
    for (int k = 1; k <= 6 && chosen < 0; ++k) {
        const std::string digit = std::to_string(k);
        if (engine::Input::ConsumeKeyDown(digit) || engine::Input::ConsumeKeyDown("keypad " + digit)) chosen = k - 1;
    }
    if (chosen < 0) return false;
    std::vector<engine::Button*> shown;
    // Places are counted over active answers only: with the second of four switched off, key 2
    // presses the third.
    for (engine::GameObject* child : answerBox->children())
        if (child->activeSelf())
            if (auto* b = child->GetComponent<engine::Button>()) shown.push_back(b);
    // Key 5 with four answers shown gives index 4, which presses nothing but still counts as
    // handled.
    if (chosen < static_cast<int>(shown.size())) {
        engine::KeyboardNavigation::Hide();
        shown[static_cast<std::size_t>(chosen)]->Press();
    }
    return true;
}

void GameKeys::TypeLetters() {
    auto* screen = PlaySession::Of(*gameObject()).parts.frontend.get();
    if (!screen || screen->letterList.empty()) return;
    if (engine::Input::ConsumeKeyDown("backspace")) return Press(screen->letterDeleteButton);
    if (engine::Input::ConsumeKeyDown("delete")) return Press(screen->letterClearButton);
    for (const std::string& typed : Characters(engine::Input::inputString())) {
        const std::string want = FoldCase(typed);
        for (auto& tile : screen->letterList) {
            if (!tile || !tile->gameObject()->activeInHierarchy()) continue;
            auto* b = tile->button();
            if (!b || !b->IsInteractable() || FoldCase(tile->Value()) != want) continue;
            b->Press();
            break;
        }
    }
}

}  // namespace quiz
