/*
 * Runs the life of a popup: OpenPage builds a fresh frame with its first page, PushPage stacks
 * further pages in it, OpenPreviousPage removes the top one, and Close ends them all and moves on
 * to the queue. The vectors pages and titles_ share indexes, with currentPage naming the page on
 * show. Each new page is placed and recorded before its OnOpen runs, so that call can already
 * reach the frame. Queued popups reuse the open frame instead of building another.
 */
#include "popups/generic_popup_controller.h"

#include "core/game_controller.h"
#include "core/sounds_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/input.h"

namespace quiz {

ENGINE_COMPONENT(GenericPopupController);

namespace {

engine::GameObject* MainCanvas() { return engine::GameObject::FindWithTag("main_canvas"); }

}  // namespace

IGenericPopup* GenericPopupController::PopupOf(engine::GameObject* page) {
    if (!page) return nullptr;
    // The interface is not itself a component, hence the cast; components no longer alive are
    // passed over, and the first match wins.
    for (engine::Component* c : page->components())
        if (auto* p = dynamic_cast<IGenericPopup*>(c); p && c->IsAlive()) return p;
    return nullptr;
}

engine::GameObject* GenericPopupController::Place(const std::shared_ptr<engine::Prefab>& popupTemplate) {
    if (!popupTemplate || !container) return nullptr;
    return container->SetContent(*popupTemplate);
}

engine::GameObject* GenericPopupController::OpenPage(const std::string& className) {
    isOpened = true;
    auto frame = engine::Prefab::Load(kContainerTemplate);
    engine::GameObject* root = frame ? frame->Instantiate(MainCanvas()) : nullptr;
    container = root ? root->GetComponent<GenericPopupContainer>() : nullptr;
    if (!container) {
        engine::Log::Error("Popup container template is missing: " + std::string(kContainerTemplate));
        if (root) engine::GameObject::Destroy(root);
        isOpened = false;
        return nullptr;
    }
    engine::GameObject* page = Place(engine::Prefab::Load(TemplatePath(className)));
    if (!page) engine::Log::Error("Popup template is missing: " + TemplatePath(className));
    pages.clear();
    titles_.clear();
    if (page) pages.push_back(page);
    currentPage = 0;
    // OnOpen may set the title and texts, so it runs once the container is assigned and before the
    // frame is fitted to the page.
    if (auto* popup = PopupOf(page)) popup->OnOpen();
    container->FitToContent();
    if (container->backButton) container->backButton->gameObject()->SetActive(false);
    // A fresh frame each time, so its arrows are wired once here.
    engine::OnClick(container->closeButton.get(), this, [](GenericPopupController& c) { c.Close(); });
    engine::OnClick(container->backButton.get(), this, [](GenericPopupController& c) { c.OpenPreviousPage(); });
    // Shown only once a caller allows closing.
    if (container->closeButton) container->closeButton->gameObject()->SetActive(false);
    return page;
}

engine::GameObject* GenericPopupController::PushPage(const std::string& className) {
    if (!container) return nullptr;
    // The page under keeps its title for when the player comes back to it.
    titles_.resize(pages.size());
    // The title is saved before the new page's OnOpen can replace it. With one page open, titles_
    // has one slot and slot 0 is filled; the new page then becomes index 1.
    if (currentPage >= 0 && currentPage < static_cast<int>(titles_.size()))
        titles_[static_cast<std::size_t>(currentPage)] = container->Title();
    container->Hide();
    if (currentPage >= 0 && currentPage < static_cast<int>(pages.size()) && pages[currentPage])
        pages[currentPage]->SetActive(false);
    engine::GameObject* page = Place(engine::Prefab::Load(TemplatePath(className)));
    if (!page) {
        engine::Log::Error("Popup template is missing: " + TemplatePath(className));
        return nullptr;
    }
    pages.push_back(page);
    currentPage = static_cast<int>(pages.size()) - 1;
    if (auto* popup = PopupOf(page)) popup->OnOpen();
    UpdateBackButton();
    container->Show();
    return page;
}

void GenericPopupController::UpdateBackButton() {
    if (!container || !container->backButton) return;
    container->backButton->gameObject()->SetActive(pages.size() > 1);
}

void GenericPopupController::OpenPreviousPage() {
    if (!container) return;
    container->Hide();
    // With two pages and currentPage 1, the second gets OnBack and is destroyed and erased,
    // currentPage becomes 0, and the first is shown again with titles_[0]. OnBack runs before
    // Destroy so the page can still use its own parts.
    if (currentPage >= 0 && currentPage < static_cast<int>(pages.size())) {
        if (engine::GameObject* leaving = pages[currentPage].get()) {
            if (auto* popup = PopupOf(leaving)) popup->OnBack();
            engine::GameObject::Destroy(leaving);
        }
        pages.erase(pages.begin() + currentPage);
    }
    currentPage = static_cast<int>(pages.size()) - 1;
    // Nothing is left to go back to, so Close takes over, either showing the next queued popup or
    // removing the frame.
    if (currentPage < 0) {
        Close();
        return;
    }
    PlaySound("menus");
    if (pages[currentPage]) pages[currentPage]->SetActive(true);
    if (static_cast<std::size_t>(currentPage) < titles_.size())
        container->SetTitle(titles_[static_cast<std::size_t>(currentPage)]);
    UpdateBackButton();
    container->Show();
}

void GenericPopupController::Close() {
    // A page's OnClose may close or open popups itself; work on a copy.
    auto closing = pages;
    // Emptied before the callbacks run, so a page's OnClose that calls Close again finds no pages
    // and cannot be notified twice.
    pages.clear();
    titles_.clear();
    for (auto& page : closing) {
        if (!page) continue;
        if (auto* popup = PopupOf(page.get())) popup->OnClose();
        engine::GameObject::Destroy(page.get());
    }
    // Without a frame a queued popup has nowhere to go, so the queue is left as it is and the
    // controller is just marked closed.
    if (queue.empty() || !container) {
        isOpened = false;
        if (container) engine::GameObject::Destroy(container->gameObject());
        container = nullptr;
        return;
    }
    container->Hide();
    // Copied, not referenced, because pop_front destroys the front item; it is removed before
    // OnOpen, which may itself change the queue.
    PopupQueueItem next = queue.front();
    queue.pop_front();
    engine::GameObject* page = Place(next.popupTemplate);
    if (page) pages.push_back(page);
    currentPage = 0;
    if (auto* popup = PopupOf(page)) popup->OnOpen();
    UpdateBackButton();
    container->Show();
}

void GenericPopupController::Enqueue(const std::string& className, ThemeColorEnum color) {
    // The template is loaded now, so a missing one is logged here and never enters the queue.
    // Queuing opens nothing by itself: items are taken in order by Close.
    auto popupTemplate = engine::Prefab::Load(TemplatePath(className));
    if (!popupTemplate) {
        engine::Log::Error("Popup template is missing: " + TemplatePath(className));
        return;
    }
    queue.push_back({popupTemplate, color});
}

// The flag limits the player only, through the button and the back key. Close does not check it,
// so code can still close a blocked popup.
void GenericPopupController::SetCanBeClosed(bool value) {
    canBeClosed = value;
    if (container && container->closeButton) container->closeButton->gameObject()->SetActive(value);
}

void GenericPopupController::Awake() { current_ = this; }

void GenericPopupController::Update() {
    // The popup on top takes the back key before the screen under it sees it;
    // on a later page the key does what the back arrow does.
    if (IsShowing() && engine::Input::KeyDownUnused("escape")) {
        // Consumed even when closing is blocked, so the screen underneath does not react to a key
        // the popup ignored. Stepping back from a later page works regardless of canBeClosed.
        engine::Input::ConsumeKeyDown("escape");
        if (pages.size() > 1)
            OpenPreviousPage();
        else if (canBeClosed)
            Close();
    }
}

}  // namespace quiz
