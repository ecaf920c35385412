#pragma once
// Opens popups into one container: pages stack inside it (the back button steps
// back, and so does the back key), further popups wait in a queue until the open
// one closes, and the close button (or the back key on the first page) closes
// everything unless closing is blocked.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "popups/generic_popup_container.h"
#include "popups/i_generic_popup.h"
#include "popups/popup_queue_item.h"
#include "popups/popup_settings.h"

namespace quiz {

class GenericPopupController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> pages;
    engine::Ref<GenericPopupContainer> container;
    bool isOpened = false;
    int currentPage = 0;
    std::deque<PopupQueueItem> queue;

    static constexpr const char* kContainerTemplate = "templates/GenericPopups/GenericPopupContainer";
    // The content template of a popup class, by its registered name.
    static std::string TemplatePath(const std::string& className) { return "templates/GenericPopups/" + className; }

    template <class T>
    T* Open() {
        return As<T>(OpenPage(ClassName<T>()));
    }
    template <class T>
    T* Open(ThemeColorEnum color) {
        T* page = Open<T>();
        if (container) container->SetColor(color);
        return page;
    }
    template <class T>
    T* Open(const PopupSettings& settings) {
        T* page = Open<T>();
        if (container && settings.color) container->SetColor(*settings.color);
        if (container && !settings.title.empty()) container->SetTitle(settings.title);
        return page;
    }
    template <class T>
    T* OpenNextPage() {
        return As<T>(PushPage(ClassName<T>()));
    }
    template <class T>
    void EnqueuePopup(ThemeColorEnum color) {
        Enqueue(ClassName<T>(), color);
    }

    void OpenPreviousPage();
    void Close();

    bool CanBeClosed() const { return canBeClosed; }
    // A popup is on screen (its container may go with a scene change without a Close).
    bool IsShowing() const { return isOpened && container; }
    void SetCanBeClosed(bool value);

    void Awake() override;
    void Update() override;

    // The controller popups open further pages through: the one added last
    // (start-up adds a fresh one on the game controller at every start).
    static GenericPopupController* Current() { return current_.get(); }
    // A page by its content class's registered name, for screens that may not
    // see that class.
    engine::GameObject* OpenNextPage(const std::string& className) { return PushPage(className); }

private:
    template <class T>
    static std::string ClassName() {
        const auto* type = engine::ComponentRegistry::Find(typeid(T));
        return type ? type->name : engine::ComponentRegistry::StripNamespace(typeid(T).name());
    }
    template <class T>
    static T* As(engine::GameObject* page) {
        return page ? page->GetComponent<T>() : nullptr;
    }
    static IGenericPopup* PopupOf(engine::GameObject* page);

    engine::GameObject* OpenPage(const std::string& className);
    engine::GameObject* PushPage(const std::string& className);
    void Enqueue(const std::string& className, ThemeColorEnum color);
    void UpdateBackButton();
    engine::GameObject* Place(const std::shared_ptr<engine::Prefab>& popupTemplate);

    bool canBeClosed = true;
    // The frame's title of each page under the one on top.
    std::vector<std::string> titles_;
    static inline engine::Ref<GenericPopupController> current_;
};

}  // namespace quiz
