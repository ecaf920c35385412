/*
 * Fills in the full win popup when the component starts, from the state of the question just
 * answered. The coins recorded for that question steer much of it: below 1, a character that is
 * shown gets its losing sprite, and both the multiply offer and the fireworks are left out. Texts
 * and flag come from the session and from the preference keys "curcor" and "curimg", so these must
 * be set before the popup starts. The continue button hands control to Utils::OnLevelComplete,
 * which decides what follows.
 */
#include "play/win_popup.h"

#include "core/title_case.h"

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/component_registry.h"
#include "core/game_controller.h"
#include "engine/core/log.h"
#include "content/flag_sprites.h"
#include "monetization/ads_mister.h"
#include "play/image_to_zoom.h"
#include "play/level_state_controller.h"
#include "play/utils.h"
#include "core/sounds_controller.h"
#include "play/simple_win_popup.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "play/education.h"
#include "play/play_session.h"

namespace quiz {

namespace {
GameController* Controller() { return GameController::Instance(); }

// The flag card of the popup is about 420 units high.
std::shared_ptr<engine::Sprite> FlagOf(const std::string& id) { return LoadFlag(id, 420); }
}  // namespace

// The strings are the names under which the fields are filled from outside, so a renamed one no
// longer matches data that uses the old name. The firework entry names a prefab, which is loaded
// only at launch.
void WinPopup::Describe(engine::Fields& f) {
    f.Field("image", &WinPopup::image);
    f.Field("loseman", &WinPopup::loseman);
    f.Field("scaledCanvas", &WinPopup::scaledCanvas);
    f.Field("continueButton", &WinPopup::continueButton);
    f.Field("multiplyCoins", &WinPopup::multiplyCoins);
    f.Field("descriptionButton", &WinPopup::descriptionButton);
    f.Field("answer", &WinPopup::answer);
    f.Field("cost", &WinPopup::cost);
    f.Field("mainTransform", &WinPopup::mainTransform);
    f.Field("wincanvas", &WinPopup::wincanvas);
    f.Field("descriptionPopup", &WinPopup::descriptionPopup);
    f.Field("noImageBack", &WinPopup::noImageBack);
    f.Field("fireworksCanvas", &WinPopup::fireworksCanvas);
    f.Field("firework", &WinPopup::firework);
}

void WinPopup::Start() { Initialize(); }

void WinPopup::Initialize() {
    const QuestionState& q = PlaySession::Of(*gameObject()).question;
    auto* controller = Controller();
    const std::int32_t coins = q.completeLvlCoins;

    auto* man = gameObject()->FindChild("WinMan");
    // Without a controller the character counts as allowed. Hiding it takes precedence over the
    // sprite swap for a result without coins.
    if (controller && controller->DisableCharacters()) {
        if (man)
            man->SetActive(false);
        else
            engine::Log::Warning("Character not founded");
    } else if (coins < 1 && man) {
        if (auto* manImage = man->GetComponent<engine::Image>()) manImage->SetSprite(loseman);
    }

    const std::string text = q.imageDescription;
    if (!text.empty() && descriptionButton) {
        descriptionButton->gameObject()->SetActive(true);
        // The text is captured by value because the click comes after Initialize has returned and
        // its locals are gone. The button hides itself once used.
        engine::OnClick(descriptionButton.get(), this, [text](WinPopup& p) {
            if (p.descriptionPopup) {
                p.descriptionPopup->SetActive(true);
                if (auto* label = p.descriptionPopup->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
            }
            PlaySound("blup");
            if (p.descriptionButton) p.descriptionButton->gameObject()->SetActive(false);
        });
        Education::TryToEducate(LocalizationItemType::education_task_description,
                                   descriptionButton->gameObject());
    }

    const Level level = q.currentLevel;
    auto* animator = GetComponent<engine::Animator>();
    if (level.noImage) {
        // Only the Image component is switched off, so the card's object and its children stay
        // active.
        if (wincanvas)
            if (auto* card = wincanvas->GetComponent<engine::Image>()) card->SetEnabled(false);
        if (noImageBack) noImageBack->SetActive(true);
        if (animator) animator->SetBool("winPopup2", true);
    } else if (animator) {
        animator->SetBool("winPopup1", true);
    }

    // The four pictures are placed under the image's object, with two neighbouring cells spanning
    // 160 + 5 + 160 = 325 units. ShowAnswerAndCoins skips the flag in this mode, so no flag is set
    // behind them.
    if (level.gameType == GameMode::FourImages && image) {
        if (auto four = Utils::CreateFromTemplate("FourPictures")) {
            if (auto* pictures = four->Instantiate(image->gameObject()))
                if (auto* grid = pictures->GetComponent<engine::GridLayoutGroup>()) {
                    grid->SetCellSize({160, 160});
                    grid->SetSpacing({5, 5});
                }
        } else {
            engine::Log::Warning("FourPictures template not found");
        }
    }

    if (auto* coinText = engine::GameObject::FindWithTag("coinText"))
        if (auto* parent = coinText->parent())
            if (auto* canvas = parent->GetComponent<engine::Canvas>()) {
                // The override gives the coin counter's canvas a sorting order of its own instead
                // of the one it would inherit, so order 1 puts it above canvases at 0.
                canvas->SetOverrideSorting(true);
                canvas->SetSortingOrder(1);
            }

    ShowAnswerAndCoins();
    WireButtons();
    LaunchFireworks();
    PlaySound("finish");
}

// The lines and buttons the popup's own rules leave to the scene: the same answer
// and coin lines as the short popup, and the question's flag on the card.
void WinPopup::ShowAnswerAndCoins() {
    const QuestionState& q = PlaySession::Of(*gameObject()).question;
    const std::string id = engine::PlayerPrefs::GetString("curcor");
    if (answer) answer->SetText(ShownName(id));
    if (cost) cost->SetText(SimpleWinPopup::CostText(q));
    // The card's flag zooms; a text card or four pictures do not.
    bool zoomable = false;
    if (image && !q.currentLevel.noImage && q.currentLevel.gameType != GameMode::FourImages) {
        // The question's own flag first: for a capital, "curcor" names a city.
        auto flag = FlagOf(engine::PlayerPrefs::GetString("curimg"));
        // The answer's own identifier is tried next, then the level's image text. If none of the
        // three yields a flag, the image keeps the sprite it had and zooming stays off.
        if (!flag) flag = FlagOf(id);
        if (!flag) flag = FlagOf(q.currentLevel.imageText);
        if (flag) {
            image->SetSprite(flag);
            image->SetPreserveAspect(true);
            // The same thin neutral line as on the question's flag.
            image->SetOutline(4.f, {0.54f, 0.58f, 0.65f, 1});
            zoomable = true;
        }
    }
    if (image)
        if (auto* zoom = image->GetComponent<ImageToZoom>()) zoom->SetEnabled(zoomable);
}

void WinPopup::WireButtons() {
    engine::OnClick(continueButton.get(), this, [](WinPopup&) {
        // Effects stop first because the level flow may go straight to another question or scene.
        // It may also return without doing anything at the end of a run, and this handler does not
        // close the popup itself.
        StopEffects();
        Utils::OnLevelComplete();
    });
    if (multiplyCoins) {
        auto* gc = Controller();
        // The controller and its settings are tested before the reward setting is read, so the
        // order of the checks matters. If one condition fails, the button is hidden and gets no
        // handler here.
        const bool offer = gc && gc->IsSettingsReady() && gc->MultipleCoinsAdReward() &&
                           PlaySession::Of(*gameObject()).question.completeLvlCoins > 0 && AdsMister::VideosOffered();
        multiplyCoins->gameObject()->SetActive(offer);
        if (offer) SimpleWinPopup::WireMultiply(multiplyCoins.get(), cost.get());
    }
}

void WinPopup::LaunchFireworks() {
    auto* controller = Controller();
    // A missing controller does not hold the fireworks back, unlike the multiply offer, which
    // needs one. An empty prefab name or no canvas to put the burst under ends the launch quietly.
    if (!fireworksCanvas || firework.empty() || (controller && controller->DisableFireworks())) return;
    if (PlaySession::Of(*gameObject()).question.completeLvlCoins < 1) return;  // nothing to celebrate
    if (auto burst = engine::Prefab::Load(firework)) burst->Instantiate(fireworksCanvas.get());
}

}  // namespace quiz

ENGINE_COMPONENT(quiz::WinPopup);
