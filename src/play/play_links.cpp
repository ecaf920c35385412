/*
 * Forwards calls from the play code to the level screen, answer manager, hints window, tutorial
 * and sound service. Each optional header that is found defines a macro, and the functions compile
 * either the real call or a neutral result. Calls that need a live level screen also go through
 * Screen() and fall back when it returns null. The On... functions hand back a Subscription that
 * the caller must hold for as long as it wants the events.
 */
#include "play/play_links.h"

#include <type_traits>

#include "core/game_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "menus/sounds_controller.h"
#include "play/play_sounds.h"
#include "engine/ui/button.h"

#if __has_include("play/level_frontend_controller.h")
#include "play/level_frontend_controller.h"
// Presence is decided at compile time by whether the header is on the include path; whether an
// instance is alive is a separate test at run time.
#define GEOQUIZ_HAS_LEVEL_SCREEN 1
#endif
#if __has_include("play/chose_an_answer_manager.h")
#include "play/chose_an_answer_manager.h"
#define GEOQUIZ_HAS_ANSWER_MANAGER 1
#endif
#if __has_include("popups/hint_popup.h")
#include "popups/hint_popup.h"
#define GEOQUIZ_HAS_HINT_POPUP 1
#endif
#if __has_include("play/education.h")
#include "play/education.h"
#define GEOQUIZ_HAS_EDUCATION 1
#endif

namespace quiz::play_links {

namespace {

// Moves the connection into a shared_ptr of its concrete type, which then converts to
// shared_ptr<void>. The deleter remembers the real type, so releasing the last copy still runs the
// connection's own destructor.
template <class Connection>
Subscription Keep(Connection&& c) {
    return std::make_shared<std::decay_t<Connection>>(std::forward<Connection>(c));
}

// Accepts a Ref or a raw pointer. A Ref is unwrapped and passed round once more as a pointer; a
// GameObject pointer is returned as it is, any other gives its gameObject(), and null stays null.
template <class T>
engine::GameObject* ObjectOf(const T& ref) {
    if constexpr (std::is_pointer_v<T>) {
        if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, engine::GameObject>)
            return ref;
        else
            return ref ? ref->gameObject() : nullptr;
    } else {
        auto* p = ref.get();
        return ObjectOf(p);
    }
}

#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
LevelFrontendController* Screen() { return LevelFrontendController::instance.get(); }
#endif

}  // namespace

void ClearAllOnScreen() {
#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
    if (auto* s = Screen()) s->ClearAll();
#endif
}

bool LevelScreenCompleted() {
#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
    // This flag is static, so it can be read even when no level screen is alive.
    return LevelFrontendController::levelCompleted;
#else
    return false;
#endif
}

int LevelScreenCurle() {
#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
    if (auto* s = Screen()) return s->curle;
#endif
    return 0;
}

engine::GameObject* LettersFieldsObject() {
#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
    if (auto* s = Screen()) return ObjectOf(s->lettersFields);
#endif
    return nullptr;
}

void ChangeImage([[maybe_unused]] const std::string& country) {
#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
    if (auto* s = Screen()) s->ChangeImage(country);
#endif
}

bool IsImageReady() {
#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
    if (auto* s = Screen()) return s->IsImageReady();
#endif
    // Answers true so that code waiting for the picture does not wait forever without a screen.
    return true;
}

Subscription OnHintUsed([[maybe_unused]] std::function<void(Hint, const std::any&)> handler) {
#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
    // The generic lambda takes whatever payload type the event declares and wraps it in std::any.
    // A payload that is already a std::any is copied, not nested, so handlers cast to the original
    // type either way.
    return Keep(LevelFrontendController::OnHintUsed.Connect(
        [handler](Hint h, const auto& data) { handler(h, std::any(data)); }));
#else
    return nullptr;
#endif
}

Subscription OnLevelComplete([[maybe_unused]] std::function<void()> handler) {
#ifdef GEOQUIZ_HAS_LEVEL_SCREEN
    return Keep(LevelFrontendController::OnLevelComplete.Connect([handler] { handler(); }));
#else
    return nullptr;
#endif
}

Subscription OnMistakeHappend([[maybe_unused]] std::function<void(Hint, const std::any&)> handler) {
#ifdef GEOQUIZ_HAS_ANSWER_MANAGER
    return Keep(ChoseAnAnswerManager::mistakeHappend.Connect(
        [handler](Hint h, const auto& data) { handler(h, std::any(data)); }));
#else
    return nullptr;
#endif
}

Subscription OnHintPopupClicked(
    [[maybe_unused]] std::function<void(const std::vector<engine::GameObject*>&)> handler) {
#ifdef GEOQUIZ_HAS_HINT_POPUP
    return Keep(HintPopup::OnHintPopupClicked.Connect([handler](auto&& popup) {
        // The handler is called even for a null window, with an empty list. A missing button
        // becomes a null entry, so the positions of the others do not shift.
        std::vector<engine::GameObject*> objects;
        auto* window = popup;
        if (window)
            for (const auto& b : window->buttons) objects.push_back(ObjectOf(b));
        handler(objects);
    }));
#else
    return nullptr;
#endif
}

engine::Component* AddEducation([[maybe_unused]] engine::GameObject* host) {
#ifdef GEOQUIZ_HAS_EDUCATION
    if (host) return host->AddComponent<Education>();
#endif
    return nullptr;
}

void Educate([[maybe_unused]] engine::Component* educ, [[maybe_unused]] LocalizationItemType type,
             [[maybe_unused]] engine::GameObject* target) {
#ifdef GEOQUIZ_HAS_EDUCATION
    // The cast yields null for a null pointer or another kind of component, and then no prompt is
    // tried.
    if (auto* e = dynamic_cast<Education*>(educ); e && e->IsAlive()) e->Try(type, target);
#endif
}

void OpenPopup(const std::string& name, ThemeColorEnum color, bool queue) {
    // The game screen has no popup framework of its own yet; say what was due.
    engine::Log::Info(std::string(queue ? "Popup queued: " : "Popup due: ") + name + " (" + ToString(color) + ")");
}

void PlaySound(const std::string& name) { PlayGameSound(name); }

void StopSounds() {
    if (auto* sounds = SoundsController::instance.get()) sounds->StopAllSounds();
}

// The switches are the preference keys the sound service keeps; when the service
// is alive it applies a change to its players at once (and stores it).
bool MusicOn() {
    // The default of 1 means music is on until a choice has been stored.
    return engine::PlayerPrefs::GetInt("Music", 1) != 0;
}

bool SoundsOn() {
    return engine::PlayerPrefs::GetInt("Sounds", 1) != 0;
}

void SetMusic(bool on) {
    if (auto* sounds = SoundsController::instance.get()) return sounds->SetMusic(on);
    // With no live service only the key changes; MusicOn reads it back from there.
    engine::PlayerPrefs::SetInt("Music", on ? 1 : 0);
}

void SetSound(bool on) {
    if (auto* sounds = SoundsController::instance.get()) return sounds->SetSound(on);
    engine::PlayerPrefs::SetInt("Sounds", on ? 1 : 0);
}

}  // namespace quiz::play_links
