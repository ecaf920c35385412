/*
 * Runs the export and import buttons of a settings row, using one fixed path in the data folder
 * for both. Each handler needs the save manager, does its work through ProgressTransfer and
 * reports in the note. Import also has to save both stores and reload the game controller, because
 * the transfer itself only changes values in memory.
 */
#include "menus/progress_transfer_row.h"

#include "core/game_controller.h"
#include "core/save_manager.h"
#include "core/sounds_controller.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/translation.h"
#include "engine/storage/files.h"
#include "engine/storage/player_prefs.h"
#include "menus/language_controller.h"
#include "menus/progress_transfer.h"
#include "presentation/ui_boxes.h"

namespace quiz {

void ProgressTransferRow::Describe(engine::Fields& f) {
    f.Field("exportButton", &ProgressTransferRow::exportButton);
    f.Field("importButton", &ProgressTransferRow::importButton);
    f.Field("note", &ProgressTransferRow::note);
}
ENGINE_COMPONENT(ProgressTransferRow);

void ProgressTransferRow::Awake() {
    engine::OnClick(exportButton.get(), this, [](ProgressTransferRow& r) { r.Export(); });
    engine::OnClick(importButton.get(), this, [](ProgressTransferRow& r) { r.Import(); });
}

void ProgressTransferRow::OnEnable() {
    // Clears the result of an earlier export or import, so it does not greet the player when the
    // row is shown again.
    if (note) note->SetText("");
}

void ProgressTransferRow::Export() {
    auto* gc = GameController::Instance();
    SaveManager* saves = gc ? gc->GetSaveManager() : nullptr;
    if (!saves) return;
    LanguageController::SyncTranslationLanguage();
    PlaySound("blup");
    const std::string path = ProgressTransfer::DefaultPath();
    // An atomic write leaves an earlier export intact if this one fails partway.
    const engine::Status st = engine::Files::WriteAtomic(path, ProgressTransfer::Export(*saves));
    if (!st) engine::Log::Error("Progress not exported: " + st.error());
    if (note) note->SetText(st ? UiBoxes::Term("ui_export_done", path) : UiBoxes::Term("ui_export_failed", st.error()));
}

void ProgressTransferRow::Import() {
    auto* gc = GameController::Instance();
    SaveManager* saves = gc ? gc->GetSaveManager() : nullptr;
    if (!saves) return;
    LanguageController::SyncTranslationLanguage();
    const std::string path = ProgressTransfer::DefaultPath();
    auto text = engine::Files::ReadAllText(path);
    // A file that cannot be read is passed on as empty text, which does not parse, so it ends in
    // the same failure message as a file of the wrong kind.
    const ImportReport report = ProgressTransfer::Import(text ? *text : std::string(), *saves);
    if (!report.read) {
        PlaySound("wrong");
        if (note) note->SetText(UiBoxes::Term("ui_import_failed", path));
        return;
    }
    PlaySound("blup");
    std::string line = UiBoxes::Term("ui_import_done", path);
    std::string notTaken;
    for (const auto* list : {&report.refused, &report.missing})
        for (const std::string& section : *list)
            notTaken += (notTaken.empty() ? "" : ", ") + engine::Translation::Get("ui_section_" + section);
    if (!notTaken.empty()) line += "\n" + UiBoxes::Term("ui_import_not_taken", notTaken);
    engine::Log::Info("Progress imported: " + std::to_string(report.taken.size()) + " sections taken, " +
                      std::to_string(report.refused.size() + report.missing.size()) + " left as they were");
    if (note) note->SetText(line);
    // Coins and runs as the file has them, on disk together, then the menus recomputed.
    saves->Save();
    if (auto st = engine::PlayerPrefs::Save(); !st) engine::Log::Error("Preferences not saved: " + st.error());
    // Comes after both saves, so the reload starts from the imported state already written out.
    gc->Reload();
}

}  // namespace quiz
