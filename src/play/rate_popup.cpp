/*
 * Decides when to ask the player for a rating and wires the three answers. IsDue is the gate: it
 * needs ready settings, a matching level index, a store address and a "rate" preference still at
 * 0. OnOpen then connects the buttons; "never" and "rate" write that preference through
 * NeverAgain, which closes the gate for later levels, while "later" leaves it open.
 */
#include "play/rate_popup.h"

#include "core/game_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/services/rate_prompt.h"
#include "engine/storage/player_prefs.h"
#include "loading/game_startup.h"
#include "popups/generic_popup_controller.h"
#include "popups/popup_text.h"

namespace quiz {

void RatePopup::Describe(engine::Fields& f) {
    f.Field("later", &RatePopup::later);
    f.Field("never", &RatePopup::never);
    f.Field("rate", &RatePopup::rate);
}
ENGINE_COMPONENT(RatePopup);

namespace {

void Close() {
    if (auto* popups = GameStartup::popup()) popups->Close();
}

void NeverAgain() {
    engine::PlayerPrefs::SetInt("rate", 1);
    (void)engine::PlayerPrefs::Save();
}

}  // namespace

std::string RatePopup::StoreAddress() { return popup_text::StoreAddress(); }

bool RatePopup::IsDue(std::int32_t levelIndex) {
    GameController* gc = GameController::Instance();
    if (!gc || !gc->IsSettingsReady() || !gc->IsRatePopupNeeded()) return false;
    const std::int32_t every = gc->AfterEeachLevel();
    // With an interval of 5, levels 5, 10 and 15 pass. The first test also keeps a zero interval
    // out of the modulo, and level 0, which would divide evenly, is refused.
    if (every <= 0 || levelIndex <= 0 || levelIndex % every != 0) return false;
    return engine::PlayerPrefs::GetInt("rate", 0) == 0 && !StoreAddress().empty();
}

void RatePopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_rate_title"));
    engine::OnClick(later.get(), this, [](RatePopup&) {
        popup_text::PlaySound("menus");
        Close();
    });
    engine::OnClick(never.get(), this, [](RatePopup&) {
        popup_text::PlaySound("menus");
        NeverAgain();
        Close();
    });
    const std::string store = StoreAddress();
    popup_text::Show(rate.get(), !store.empty());
    // The address is captured by value because the click comes after OnOpen has returned.
    engine::OnClick(rate.get(), this, [store](RatePopup&) {
        popup_text::PlaySound("menus");
        NeverAgain();
        (void)engine::RatePrompt::Request(store);
        Close();
    });
}

}  // namespace quiz
