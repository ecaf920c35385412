/*
 * Converts a GameSettings value to JSON and back, loads one from a text asset with failures passed
 * up as a Result, and keeps the single instance that editing tools share.
 */
#include "core/game_settings.h"

#include <memory>

#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/json/record.h"

namespace quiz {

std::string GameSettings::ToString() const { return engine::json::ToJson(*this); }

engine::Result<GameSettings> GameSettings::FromJson(std::string_view text) {
    return engine::json::FromJson<GameSettings>(text);
}

engine::Result<GameSettings> GameSettings::LoadAsset(const std::string& assetPath) {
    auto asset = engine::Resources::Load<engine::TextAsset>(assetPath);
    if (!asset) return engine::Result<GameSettings>::Fail("settings asset not found: " + assetPath);
    auto parsed = FromJson(asset->text());
    // The path goes in front so the parser's message names its asset, as in
    // "details/settings/Game: <parser error>".
    if (!parsed) return engine::Result<GameSettings>::Fail(assetPath + ": " + parsed.error());
    return parsed;
}

GameSettings& EditorController::EditorGamesettings() {
    // Built on the first call, from the member defaults alone.
    static GameSettings settings;
    return settings;
}

void EditorController::SetEditorGamesettings(GameSettings settings) { EditorGamesettings() = std::move(settings); }

}  // namespace quiz
