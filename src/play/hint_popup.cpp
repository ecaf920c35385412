#include "play/hint_popup.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "core/category_names.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "play/utils.h"
#include "core/sounds_controller.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {

namespace {
GameController* Controller() { return GameController::Instance(); }

void HideCharacter(engine::GameObject* window, const char* name) {
    if (!Controller() || !Controller()->DisableCharacters()) return;
    // A window without that character only leaves a warning in the log.
    if (auto* man = window->FindChild(name))
        man->SetActive(false);
    else
        engine::Log::Warning("Character not founded");
}
}  // namespace

void HintPopup::Describe(engine::Fields& f) {
    f.Field("buttons", &HintPopup::buttons);
    f.Field("share", &HintPopup::share);
    f.Field("monetization", &HintPopup::monetization);
    f.Field("watchAd", &HintPopup::watchAd);
    f.Field("category", &HintPopup::category);
}

engine::Button* HintPopup::Button(int index) const {
    // An index outside the list gives null, so with two buttons Button(2) is null and callers test
    // before using it.
    if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<size_t>(index)].get();
}

void HintPopup::AllDisable() {
    for (int i = 0; i < 3; ++i) Utils::DisableButton(Button(i));
}

namespace {
// Icons and captions follow the kind of question on screen; the captions are
// the content's texts in the game's language.
void ShowHintFaces(HintPopup& popup) {
    using K = LocalizationItemType;
    static const char* const kOptionIcons[] = {"_ui/hint_one_option", "_ui/hint_two_options", "_ui/hint_chance"};
    static const K kOptionLabels[] = {K::remove_one_option, K::remove_two_options, K::chanse_to_mistake};
    static const char* const kLetterIcons[] = {"_ui/hint_one_letter", "_ui/hint_excess", "_ui/hint_complete"};
    static const K kLetterLabels[] = {K::reveal_one_letter, K::remove_excess, K::solve};
    const bool options = PlaySession::Of(*popup.gameObject()).question.currentLevel.AnswerType() == AnswerType::Variants;
    auto* controller = Controller();
    for (int i = 0; i < 3; ++i) {
        auto* button = popup.Button(i);
        if (!button) continue;
        if (auto* icon = button->gameObject()->Find("Icon"))
            if (auto* image = icon->GetComponent<engine::Image>())
                image->SetSprite(engine::Resources::Load<engine::Sprite>(options ? kOptionIcons[i] : kLetterIcons[i]));
        if (auto* label = button->gameObject()->Find("Label"))
            if (auto* text = label->GetComponent<engine::Text>(); text && controller)
                text->SetText(controller->GetLocalizedValue(options ? kOptionLabels[i] : kLetterLabels[i]));
    }
}

}  // namespace

void HintPopup::Awake() {
    if (auto* close = gameObject()->Find("Panel/Close"))
        engine::OnClick(close->GetComponent<engine::Button>(), this,
                        [](HintPopup& p) { p.gameObject()->SetActive(false); });
    if (!share) return;
    auto* controller = Controller();
    const bool sharing = controller && controller->Sharing();
    share->gameObject()->SetActive(sharing);
    if (!sharing) return;
    if (auto* label = share->GetComponentInChildren<engine::Text>(true)) {
        const std::string caption = controller->GetLocalizedValue(LocalizationItemType::sharing_button);
        // Without content texts (tests, a broken language file) the template's caption stays.
        if (!caption.empty() && caption != "Undefined") label->SetText(caption);
    }
    engine::OnClick(share.get(), this, [](HintPopup& p) {
        if (auto* c = Controller()) c->IsSharing = true;
        p.gameObject()->SetActive(false);
    });
}

// Once, after the first opening: the level screen wires the buttons, the level state writes the prices.
void HintPopup::Start() { PlaySession::Of(*gameObject()).OnHintPopupClicked.Raise(this); }

void HintPopup::OnEnable() {
    PlaySession& session = PlaySession::Of(*gameObject());
    session.question.needRestart = false;
    auto* controller = Controller();

    if (controller && controller->EnableCategoryNameInHintpopup() && category) {
        if (auto* parent = category->gameObject()->parent()) parent->SetActive(true);
        // The player reads the region and the mode, never the category's key words.
        std::string path;
        const Category& played = session.category();
        for (const auto& parentName : played.ParentsLocalizedNames()) path += parentName + " /\n";
        path += CategoryTitle(played.folderName, " / ");
        category->SetText(path);
    }

    HideCharacter(gameObject(), "HintMan");
    ShowHintFaces(*this);

    const LevelInfo saved = session.question.infoTosave;
    if (saved.isLettersRemoved && Button(1) && Button(1)->interactable()) Utils::DisableButton(Button(1));

    if (session.question.currentLevel.AnswerType() == AnswerType::Variants) {
        const bool useBets = controller && controller->UseBets();
        if (useBets && saved.levelBet == 0) {
            AllDisable();
        } else if (saved.levelBet != 0) {
            if (saved.chanseUsed) {
                AllDisable();
            } else if (saved.disclosedAnswers.size() == 1) {
                Utils::DisableButton(Button(1));
            } else if (saved.disclosedAnswers.empty()) {
                Utils::EnableButton(Button(1));
                if (Button(2))
                    Education::TryToEducate(LocalizationItemType::education_chance_to_mistake,
                                               Button(2)->gameObject());
            }
        }
    }

    session.question.isPaused = true;
    PlaySound("menus");
    FitPanel();
}

void HintPopup::FitPanel() {
    // The panel ends a little under its last row: the rows that are off (the
    // category line, the share button, the offers) leave no hole behind.
    engine::GameObject* panel = gameObject()->Find("Panel");
    engine::GameObject* rows = panel ? panel->Find("Buttons") : nullptr;
    engine::RectTransform* panelRect = panel ? panel->rectTransform() : nullptr;
    engine::RectTransform* rowsRect = rows ? rows->rectTransform() : nullptr;
    if (!panelRect || !rowsRect) return;
    if (!layoutKnown_) {
        layoutKnown_ = true;
        designedHeight_ = panelRect->sizeDelta().y;
        designedRowsTop_ = -rowsRect->anchoredPosition().y;
        if (auto* man = gameObject()->Find("HintMan"); man && man->rectTransform())
            designedManY_ = man->rectTransform()->anchoredPosition().y;
    }
    constexpr float kGap = 40;
    // Top: the hint rows sit under the category line, or under the title without it.
    float rowsTop = designedRowsTop_;
    engine::GameObject* categoryRow = panel->Find("Category");
    if (categoryRow && !categoryRow->activeSelf())
        if (auto* r = categoryRow->rectTransform()) rowsTop = -r->anchoredPosition().y;
    rowsRect->SetAnchoredPosition({rowsRect->anchoredPosition().x, -rowsTop});
    float rowsBottom = rowsTop;
    for (engine::GameObject* row : rows->children())
        if (row->activeSelf())
            if (auto* r = row->rectTransform())
                rowsBottom = std::max(rowsBottom, rowsTop - r->anchoredPosition().y + r->sizeDelta().y);
    // Bottom: the share button and the offers keep their places over the panel's bottom edge.
    float bottomBlock = kGap;
    for (const char* name : {"Share", "Offers"})
        if (engine::GameObject* o = panel->Find(name); o && o->activeSelf())
            if (auto* r = o->rectTransform())
                bottomBlock = std::max(bottomBlock, r->anchoredPosition().y + r->sizeDelta().y + kGap);
    const float height = std::min(designedHeight_, rowsBottom + bottomBlock);
    if (panelRect->sizeDelta().y == height) return;
    panelRect->SetSizeDelta({panelRect->sizeDelta().x, height});
    // The character sits on the panel's top edge, which came down by half.
    if (auto* man = gameObject()->Find("HintMan"); man && man->rectTransform())
        man->rectTransform()->SetAnchoredPosition(
            {man->rectTransform()->anchoredPosition().x, designedManY_ - (designedHeight_ - height) / 2});
}

void HintPopup::OnDisable() { PlaySession::Of(*gameObject()).question.isPaused = false; }

void HintPopup::Update() {
    // The game screen's keys handle the back key for every window on it (GameKeys).
    // The offers row may be switched on after the window opened.
    FitPanel();
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::HintPopup);
