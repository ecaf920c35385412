#include "play/map_question.h"

#include <algorithm>

#include "core/title_case.h"
#include "engine/core/game_object.h"
#include "engine/services/translation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "play/level_screen.h"
#include "presentation/map_view.h"

namespace quiz {

namespace {

// A map term with the place's name in it ("Find on the map: {{name}}").
std::string MapTerm(const std::string& key, const std::string& name) {
    std::string text = engine::Translation::Has(key) ? engine::Translation::Get(key) : std::string("{{name}}");
    if (auto at = text.find("{{name}}"); at != std::string::npos) text.replace(at, 8, name);
    return text;
}

std::string FindPrompt(const LevelData& q) { return MapTerm("ui_map_find", ShownName(q.CorrectAnswer)); }

void PlaceRect(engine::GameObject* o, engine::Vec2 position, engine::Vec2 size) {
    if (auto* rt = o ? o->rectTransform() : nullptr) {
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
    }
}

}  // namespace

MapView* MapQuestion::View() const {
    engine::GameObject* view = board_ ? board_->FindChild("View") : nullptr;
    return view ? view->GetComponent<MapView>() : nullptr;
}

MapView* MapQuestion::Show(const LevelData& q, const std::string& region, LevelScreen* screen) {
    // The map stands in for the picture: the hidden flag would give the answer away.
    if (screen) screen->HidePicture();
    engine::GameObject* board = board_.get();
    if (!board) return nullptr;
    board->SetActive(true);
    MapView* view = View();
    if (!view) return nullptr;
    const bool findIt = IsFindIt(q);
    // A "find it" map takes the answers' room too: small places need space to be tapped.
    if (findIt)
        PlaceRect(view->gameObject(), {0, -150}, {1040, 1380});  // clear of the banner at the bottom
    else
        PlaceRect(view->gameObject(), {0, 420}, {820, 540});
    view->FitRegion(region);
    // A small place to find starts zoomed in on its neighbourhood.
    if (findIt) view->ZoomToFind(q.CorrectAnswer);
    // Zoom and pan buttons where the map is what the player answers on; a
    // highlighted place is shown whole and answered with the buttons below.
    if (engine::GameObject* controls = view->gameObject()->FindChild("Controls")) controls->SetActive(findIt);
    view->SetHighlight(findIt ? std::string() : q.CorrectAnswer);
    view->SetMarked({});
    wrongTaps_.clear();
    view->onPlaceTapped.RemoveAllListeners();
    // The line under the card asks which place is highlighted; a "find it" map covers it.
    if (screen) screen->ShowTextArea(!findIt);
    if (findIt) {
        SetPrompt(FindPrompt(q));
        return view;
    }
    SetPrompt({});
    if (screen) screen->ChangeImageDesc(engine::Translation::Get("ui_map_which"));
    return nullptr;
}

MapView* MapQuestion::FindItMap(const LevelData* question, bool shown) const {
    if (!board_ || !board_->activeInHierarchy() || !shown || !question || !IsFindIt(*question)) return nullptr;
    return View();
}

bool MapQuestion::FirstTapOn(const std::string& place) const {
    return std::find(wrongTaps_.begin(), wrongTaps_.end(), place) == wrongTaps_.end();
}

void MapQuestion::ShowRightTap(const LevelData& q, const std::string& place) {
    if (MapView* view = View()) {
        view->SetHighlight(place);
        view->SetMarked({});
    }
    SetPrompt(FindPrompt(q));
}

void MapQuestion::ShowWrongTap(const LevelData& q, const std::string& place) {
    wrongTaps_.push_back(place);
    if (MapView* view = View()) view->SetMarked(place);
    SetPrompt(FindPrompt(q) + "\n" + MapTerm("ui_map_tapped", ShownName(place)));
}

void MapQuestion::RevealAnswer(const LevelData& q) {
    if (MapView* view = View()) view->SetHighlight(q.CorrectAnswer);
}

void MapQuestion::SetPrompt(const std::string& text) {
    engine::GameObject* prompt = board_ ? board_->FindChild("Prompt") : nullptr;
    if (!prompt) return;
    prompt->SetActive(!text.empty());
    if (auto* t = prompt->GetComponentInChildren<engine::Text>(true)) t->SetText(text);
}

}  // namespace quiz
