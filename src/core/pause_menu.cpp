/*
 * Keeps the pause window's switch icons and its height in step with the current settings and the
 * rows that are on. Awake wires the buttons and the change event, and OnEnable draws the icons and
 * lays out the rows. LayOut runs again on every update, measures the designed sizes once and works
 * out later sizes from those, so repeated runs do not drift.
 */
#include "core/pause_menu.h"

#include "core/sounds_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/image.h"

namespace quiz {

void PauseMenu::Describe(engine::Fields& f) {
    f.Field("panel", &PauseMenu::panel);
    f.Field("rows", &PauseMenu::rows);
    f.Field("music", &PauseMenu::music);
    f.Field("sounds", &PauseMenu::sounds);
    f.Field("musicOn", &PauseMenu::musicOn);
    f.Field("musicOff", &PauseMenu::musicOff);
    f.Field("soundsOn", &PauseMenu::soundsOn);
    f.Field("soundsOff", &PauseMenu::soundsOff);
}

void PauseMenu::Awake() {
    // A switch is a choice, kept at once rather than with the next commit of progress.
    engine::OnClick(music.get(), this, [](PauseMenu&) {
        SetMusicOn(!MusicOn());
        engine::PlayerPrefs::Save();
    });
    engine::OnClick(sounds.get(), this, [](PauseMenu&) {
        SetSoundsOn(!SoundsOn());
        engine::PlayerPrefs::Save();
    });
    // The connection is kept so that OnDestroy can end it, and the callback does nothing once its
    // Ref is empty.
    soundsChanged_ = SoundsController::Changed.Connect([self = engine::Ref<PauseMenu>(this)] {
        if (self) self->ShowSwitches();
    });
}

void PauseMenu::OnEnable() {
    ShowSwitches();
    LayOut();
}

// A screen may switch a row on or off while the menu is open (the debug row).
void PauseMenu::Update() { LayOut(); }

void PauseMenu::OnDestroy() { soundsChanged_.Disconnect(); }

void PauseMenu::ShowSwitches() {
    auto show = [](engine::Button* button, bool on, const std::shared_ptr<engine::Sprite>& onIcon,
                   const std::shared_ptr<engine::Sprite>& offIcon) {
        // A missing button, "Icon" child or image is passed over, and the other switch is still
        // drawn.
        if (!button) return;
        if (auto* icon = button->gameObject()->Find("Icon"))
            if (auto* image = icon->GetComponent<engine::Image>()) image->SetSprite(on ? onIcon : offIcon);
    };
    show(music.get(), MusicOn(), musicOn, musicOff);
    show(sounds.get(), SoundsOn(), soundsOn, soundsOff);
}

void PauseMenu::LayOut() {
    engine::RectTransform* panelRect = panel ? panel->rectTransform() : nullptr;
    engine::RectTransform* rowsRect = rows ? rows->rectTransform() : nullptr;
    if (!panelRect || !rowsRect) return;
    // The design must be read before the first resize below, or an adapted height would be taken
    // for the designed one.
    if (!designKnown_) {
        designKnown_ = true;
        designedHeight_ = panelRect->sizeDelta().y;
        // Rows are placed at negative y going down, so the sign is turned to get a distance from
        // the top.
        rowsTop_ = -rowsRect->anchoredPosition().y;
        // A panel 900 high with rows starting at 200 and taking 600 leaves 100 below them. If the
        // rows later need only 300, the panel becomes 600 high and the character moves down by
        // 150.
        bottomPadding_ = designedHeight_ - rowsTop_ - rowsRect->sizeDelta().y;
        if (auto* man = gameObject()->Find("MenuMan"); man && man->rectTransform())
            designedManY_ = man->rectTransform()->anchoredPosition().y;
    }
    float y = 0;
    for (engine::GameObject* row : rows->children()) {
        if (!row->activeSelf()) continue;
        engine::RectTransform* r = row->rectTransform();
        if (!r) continue;
        // Runs on every update, so a position is set only when it differs.
        if (r->anchoredPosition().y != -y) r->SetAnchoredPosition({r->anchoredPosition().x, -y});
        // Three rows of 100 land at 0, -130 and -260 and leave y at 390; taking off the last gap
        // gives 360 used.
        y += r->sizeDelta().y + kRowGap;
    }
    const float used = y > 0 ? y - kRowGap : 0;
    const float height = rowsTop_ + used + bottomPadding_;
    // The height differs from the rows' extent only by fixed amounts, so an unchanged height means
    // the rows' size and the character can stay too.
    if (panelRect->sizeDelta().y == height) return;
    rowsRect->SetSizeDelta({rowsRect->sizeDelta().x, used});
    panelRect->SetSizeDelta({panelRect->sizeDelta().x, height});
    // The character sits on the panel's top edge, which moved by half the change.
    if (auto* man = gameObject()->Find("MenuMan"); man && man->rectTransform())
        man->rectTransform()->SetAnchoredPosition(
            {man->rectTransform()->anchoredPosition().x, designedManY_ - (designedHeight_ - height) / 2});
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::PauseMenu);
