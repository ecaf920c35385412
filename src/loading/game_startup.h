#pragma once
// The start-up of the game controller: loading settings, language, resource
// manager, the loading pipeline and the popup controller, and the handler that
// installs what each step fetched. Holds what one start owns until the next.
#include <functional>
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "engine/core/routine.h"
#include "loading/loading_settings.h"
#include "loading/localization_data.h"
#include "loading/resources_manager.h"

namespace quiz {

class LoadingManager;
class ILoadingStep;
class GenericPopupController;

// Links to subsystems that come after loading, installed by the app
// (app/game.cpp); unset ones are skipped.
struct StartupHooks {
    // Hooks the controller's SaveGameState to the level state's save event once.
    std::function<void(GameController&)> registerSaveHandler;
    // Adds the purchase controller to the controller's object, or refreshes the
    // local prices of the one a previous start added.
    std::function<void(GameController&)> addPurchaseController;
};

class GameStartup {
public:
    static StartupHooks& Hooks();

    static quiz::LoadingSettings& LoadingSettings();
    static const Localization& CurrentLocalization();
    static std::shared_ptr<quiz::ResourcesManager> ResourcesManager();
    static quiz::LoadingManager* LoadingManager();
    static GenericPopupController* popup();
    // Tests that build a scene without the start-up routine install their own.
    static void SetPopup(GenericPopupController* popup);
    static std::shared_ptr<LocalizationData> localizationData();
    // The content step has been handled in this start.
    static bool IsContentInstalled();
    // Where the settings step creates the save store; empty: the default file.
    static void SetSavesPath(std::string path);

    // Picks the current language by the preferences "lang_chosen" and
    // "language"; a stored key the settings do not know falls back to the first
    // language, which is stored.
    static Localization ChooseLanguage(const quiz::LoadingSettings& settings);

    static engine::Routine Initialize(GameController& controller);
    static void OnStepCompleted(GameController& controller, ILoadingStep& step);

    // Installs the controller hooks (start-up, bundle unloading, next-level preload).
    static bool InstallControllerHooks();
};

}  // namespace quiz
