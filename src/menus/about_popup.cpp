/*
 * Fills the popup as it opens: the frame title is a translated term, and the version line is a
 * translated pattern whose "version" slot takes GameVersion().
 */
#include "menus/about_popup.h"

#include "core/game_version.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "popups/popup_text.h"

namespace quiz {

void AboutPopup::Describe(engine::Fields&) {}
ENGINE_COMPONENT(AboutPopup);

void AboutPopup::OnOpen() {
    popup_text::SetFrameTitle(popup_text::Term("ui_pop_about_title"));
    popup_text::SetText(gameObject(), "Version",
                        popup_text::Fill(popup_text::Term("ui_pop_about_version"), "version", GameVersion()));
}

}  // namespace quiz
