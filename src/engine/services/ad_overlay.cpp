/*
 * Builds a banner and full-screen ads as UI trees under one persistent canvas and runs the
 * full-screen ones through their countdown. A single shared state holds the banner, the ad that is
 * up and the last finished ad of each kind. The Show functions build a tree, fill that state and
 * hook Tick into the frame; Tick measures unscaled time since the start, updates the labels and
 * bar, and reveals the close button. Taps and the back key arrive through Close and Skip, which
 * both finish in EndFullScreen. The state must be filled before the first Tick, because an ad
 * without its screen object counts as over.
 */
#include "engine/services/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/engine_loop.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/services/ad_simulation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"

namespace engine {

// Marks the overlay root in the tree dump; the work is done by AdOverlay::Tick.
class AdOverlayRoot : public Component {
public:
    static void Describe(Fields&) {}
};
ENGINE_COMPONENT(AdOverlayRoot);

namespace {

constexpr int kSortingOrder = 30000;  // above every scene canvas and popup

// The one full-screen ad that can be up. While kind is None the other fields mean nothing, and
// assigning a fresh FullScreen is how an ad is forgotten. The skip, fill and skipNote references
// stay empty for an interstitial, so they are tested before use.
struct FullScreen {
    AdOverlayKind kind = AdOverlayKind::None;
    Ref<GameObject> object;
    Ref<GameObject> close;
    Ref<GameObject> skip;
    Ref<Text> countdown;  // interstitial: "Close in 3"; video: "Reward in 4 s"
    Ref<GameObject> fill;
    Ref<Text> skipNote;  // video: what skipping costs, then that the reward is kept
    // Taken from unscaled time, so a changed or paused time scale does not hold up the countdown.
    double shownAt = 0;
    double length = 0;  // close delay or video length
    bool completed = false;
    AdOverlay::FullScreenCallbacks callbacks;
    AdLook look;
};

struct State {
    Ref<GameObject> root;
    Ref<GameObject> banner;
    // Looked up at the moment of the tap rather than bound into the button, so ShowBanner can
    // replace it on a banner that already exists.
    std::function<void()> bannerClick;
    FullScreen full;
    // The last full-screen ad of each kind stays, hidden, until the next one of its
    // kind: a script sees it go inactive once it is closed.
    Ref<GameObject> spentInterstitial;
    Ref<GameObject> spentRewarded;
    // True when the banner should come back once the full-screen ad closes: either it was visible
    // when the ad opened, or ShowBanner was called meanwhile. HideBanner clears it.
    bool bannerUnderFullScreen = false;
    FrameHooks::Id hook = 0;
    bool backKeySystem = false;
};

State& S() {
    static State s;
    return s;
}

// Characters, not bytes: the width a label needs.
float Glyphs(const std::string& text) {
    float n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes of a
    // multiplication sign count as one glyph.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Replaces the first {0} only, so "Close in {0}" with "3" gives "Close in 3"; a text without the
// marker comes back unchanged.
std::string Placeholder(std::string text, const std::string& value) {
    if (auto p = text.find("{0}"); p != std::string::npos) text.replace(p, 3, value);
    return text;
}

// With equal anchors, size is the box's own size. With stretched anchors it is added to the span
// between them, so {-80, -80} on a full stretch with a centred pivot leaves a margin of 40 on each
// side.
GameObject* Box(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent, true);
    RectTransform* rt = o->rectTransform();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return o;
}

GameObject* Stretch(GameObject* parent, const char* name) {
    return Box(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Image* Paint(GameObject* o, Color color, bool raycast) {
    auto* image = o->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

// Text shrinks to fit its box, from size down to two thirds of it but not below 12: 52 may drop to
// 34, and 18 to 12. It ignores raycasts so that a tap on a caption reaches the button behind it.
Text* Label(GameObject* o, std::string text, int size, Color color, TextAnchor align, bool bold) {
    auto* t = o->AddComponent<Text>();
    t->SetText(std::move(text));
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
    t->SetRaycastTarget(false);
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(std::max(12, size * 2 / 3));
    t->SetResizeTextMaxSize(size);
    return t;
}

// Call Paint on the object first: the Image found here becomes the button's target graphic, and
// without one the button is left without it.
Button* Clickable(GameObject* o, std::function<void()> action) {
    auto* button = o->AddComponent<Button>();
    if (auto* g = o->GetComponent<Image>()) button->SetTargetGraphic(g);
    button->onClick.AddListener(std::move(action));
    return button;
}

// Registers the system once per process. The flag is not cleared by Reset, so building a new root
// does not add a second handler.
void EnsureBackKeySystem() {
    if (S().backKeySystem) return;
    S().backKeySystem = true;
    // After the input system of the same phase: the back key pressed while a
    // full-screen ad is up belongs to the ad, never to the screen below.
    EngineLoop::AddSystem(Phase::Input, [] {
        if (AdOverlay::Showing() == AdOverlayKind::None) return;
        if (!Input::ConsumeKeyDown("escape")) return;
        // Close refuses while its button is hidden, and then Skip ends a video that is still
        // playing. During an interstitial's countdown both refuse, yet the key has already been
        // consumed, so it does nothing at all.
        if (!AdOverlay::Close()) AdOverlay::Skip();
    });
}

// Drops the previous registration before adding a new one, so showing ad after ad never leaves two
// Ticks running per frame.
void EnsureHook() {
    FrameHooks::Remove(S().hook);
    S().hook = FrameHooks::Add([] { AdOverlay::Tick(); });
}

// Created on first use, and again when the reference has gone empty, as after Reset. Callers
// should ask for it each time instead of keeping the pointer.
GameObject* Root() {
    auto& s = S();
    if (s.root) return s.root.get();
    GameObject* root = GameObject::Create("AdsOverlay", nullptr, true);
    root->AddComponent<AdOverlayRoot>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    SceneManager::DontDestroyOnLoad(root);
    s.root = Ref<GameObject>(root);
    EnsureBackKeySystem();
    return root;
}

// The "Ad" badge: every surface says plainly that it is an advert.
float Badge(GameObject* parent, const AdLook& look, Vec2 anchor, Vec2 pos, float height, int fontSize) {
    const std::string text = AdSimulation::Term("ads_sim_badge");
    // At least 1.6 times the height, wider for long words. At height 56 and font size 28, two
    // glyphs need about 66, so the minimum of 89.6 wins; six glyphs need about 142. The result is
    // returned so that the banner can lay its lines out beside the badge.
    const float width = std::max(height * 1.6f, Glyphs(text) * fontSize * 0.68f + fontSize);
    GameObject* badge = Box(parent, "Badge", anchor, anchor, anchor, pos, {width, height});
    Paint(badge, look.accent, false);
    Label(Stretch(badge, "Text"), text, fontSize, Color::White(), TextAnchor::MiddleCenter, true);
    return width;
}

// Title, body and the big picture block of a full-screen card.
void HouseAdContent(GameObject* card, const AdLook& look, const HouseAd& ad, std::function<void()> onClick) {
    GameObject* hero = Box(card, "Hero", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -200}, {800, 640});
    Paint(hero, look.accent, true);
    Clickable(hero, std::move(onClick));
    Label(Box(hero, "Mark", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80}), AdSimulation::Term(ad.titleTerm), 96,
          Color::White(), TextAnchor::MiddleCenter, true)
        ->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    Label(Box(card, "Body", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -900}, {820, 260}), AdSimulation::Term(ad.bodyTerm), 52,
          look.text, TextAnchor::UpperCenter, false);
}

// Builds what both ad kinds share and hands the card back through the reference parameter, while
// the return value is the whole screen. A visible banner is hidden first and marked for return.
GameObject* FullScreenCard(const char* name, const AdLook& look, GameObject*& card) {
    if (S().banner && S().banner->activeSelf()) {
        S().banner->SetActive(false);
        S().bannerUnderFullScreen = true;
    }
    // The name does double duty: it is the object's name in the tree and picks which finished ad
    // to discard. Anything other than "Interstitial" counts as rewarded.
    Ref<GameObject>& spent = std::string_view(name) == "Interstitial" ? S().spentInterstitial : S().spentRewarded;
    if (spent) GameObject::Destroy(spent.get());
    spent = {};
    GameObject* screen = Stretch(Root(), name);
    Paint(screen, look.backdrop, true);  // takes every tap while the ad is up
    card = Box(screen, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 1640});
    Paint(card, look.card, true);
    // The test label and badge take the corner opposite the close or skip button.
    const Vec2 labelAnchor = look.closeOnLeft ? Vec2{1, 1} : Vec2{0, 1};
    const Vec2 labelPos = look.closeOnLeft ? Vec2{-40, -40} : Vec2{40, -40};
    Label(Box(card, "Label", labelAnchor, labelAnchor, labelAnchor, labelPos, {460, 60}), AdSimulation::Term(look.labelTerm), 34,
          look.muted, look.closeOnLeft ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft, false);
    Badge(card, look, labelAnchor, {labelPos.x, -110}, 64, 34);
    return screen;
}

// The close or skip button in the card's corner.
GameObject* CornerButton(GameObject* card, const AdLook& look, const char* name, const std::string& text, float width,
                         std::function<void()> action) {
    // The given width is a minimum. Four glyphs need about 164, so a 260 button keeps its size;
    // ten need about 320 and widen it.
    width = std::max(width, Glyphs(text) * 42 * 0.62f + 60);
    const Vec2 anchor = look.closeOnLeft ? Vec2{0, 1} : Vec2{1, 1};
    const Vec2 pos = look.closeOnLeft ? Vec2{30, -30} : Vec2{-30, -30};
    GameObject* button = Box(card, name, anchor, anchor, anchor, pos, {width, 110});
    Paint(button, look.text, true);
    Label(Stretch(button, "Text"), text, 42, look.card, TextAnchor::MiddleCenter, true);
    Clickable(button, std::move(action));
    return button;
}

// The single way an ad ends with a callback. Since kind goes back to None, a second call returns
// early and onClosed runs once per ad.
void EndFullScreen(bool completed) {
    auto& f = S().full;
    if (f.kind == AdOverlayKind::None) return;
    // The banner steps aside while a full-screen ad is up.
    if (S().banner && S().bannerUnderFullScreen) S().banner->SetActive(true);
    S().bannerUnderFullScreen = false;
    // Moved out because the state is wiped below, before onClosed runs. By then Showing reports
    // None, so the callback may open the next full-screen ad without being refused or having its
    // state overwritten.
    auto callbacks = std::move(f.callbacks);
    if (f.object) {
        f.object->SetActive(false);
        (f.kind == AdOverlayKind::Interstitial ? S().spentInterstitial : S().spentRewarded) = f.object;
    }
    f = FullScreen{};
    if (callbacks.onClosed) callbacks.onClosed(completed);
}

void CompleteVideo() {
    auto& f = S().full;
    // Guards against a second reward: completed is set before the callback runs, so a nested or
    // later call stops here.
    if (f.kind != AdOverlayKind::Rewarded || f.completed) return;
    f.completed = true;
    if (f.fill) f.fill->rectTransform()->SetAnchorMax({1, 1});
    if (f.countdown) f.countdown->SetText(AdSimulation::Term("ads_sim_reward_earned"));
    // Nothing can be forfeited any more: the note says the reward is kept.
    if (f.skipNote) f.skipNote->SetText(AdSimulation::Term("ads_sim_reward_kept"));
    if (f.skip) f.skip->SetActive(false);
    if (f.close) f.close->SetActive(true);
    // The callback may end the ad itself; take it first.
    auto completed = f.callbacks.onCompleted;
    if (completed) completed();
}

}  // namespace

// An existing banner is reused with the look and house advert it was built with; only the click
// handler changes. A new look takes effect after DestroyBanner.
void AdOverlay::ShowBanner(const AdLook& look, std::function<void()> onClick) {
    auto& s = S();
    s.bannerClick = std::move(onClick);
    if (s.banner) {
        if (s.full.kind != AdOverlayKind::None)
            s.bannerUnderFullScreen = true;  // back once the full-screen ad is closed
        else
            s.banner->SetActive(true);
        return;
    }
    const HouseAd ad = AdSimulation::NextHouseAd();
    // Kept clear of the bottom corners, where screens put a round button.
    // Narrower than the screen by a fingertip's margin on each side, so the
    // buttons that share the bottom edge with it are not pressed by mistake.
    GameObject* banner = Box(Root(), "Banner", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 6}, {760, 112});
    Paint(banner, look.card, true);
    Clickable(banner, [] {
        // Works on a copy, so the handler may call DestroyBanner or ShowBanner, which overwrite
        // the stored function, while it is still running.
        if (auto click = S().bannerClick) click();
    });
    GameObject* line = Box(banner, "Line", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 6});
    Paint(line, look.accent, false);
    const Vec2 badgeAnchor = look.badgeOnRight ? Vec2{1, 0.5f} : Vec2{0, 0.5f};
    const float badge = Badge(banner, look, badgeAnchor, {look.badgeOnRight ? -20.f : 20.f, 0}, 56, 28);
    // Room kept on the badge's side: its 20 margin, its width and a gap of 20. A badge 89.6 wide
    // on the left gives left 129.6 and right 24, leaving 606.4 of the 760 for the text.
    const float left = look.badgeOnRight ? 24.f : badge + 40.f;
    const float right = look.badgeOnRight ? badge + 40.f : 24.f;
    GameObject* title = Box(banner, "Title", {0, 0.5f}, {1, 1}, {0, 0.5f}, {left, -4}, {-(left + right), -10});
    title->rectTransform()->SetPivot({0.5f, 0.5f});
    // With a centred pivot, the box must shift by half the difference of the insets: (129.6 - 24)
    // / 2 = 52.8 to the right.
    title->rectTransform()->SetAnchoredPosition({(left - right) / 2, -4});
    Label(title, AdSimulation::Term(ad.titleTerm), 36, look.text, TextAnchor::MiddleLeft, true);
    GameObject* body = Box(banner, "Body", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {(left - right) / 2, 6}, {-(left + right), -8});
    Label(body, AdSimulation::Term(ad.bodyTerm), 28, look.muted, TextAnchor::MiddleLeft, false)->SetResizeTextMinSize(16);
    // The network's test label sits above the badge, clear of the advert's lines:
    // it keeps to the badge's column, so a larger text size shrinks it there
    // instead of running into the title.
    const Vec2 labelAnchor = look.badgeOnRight ? Vec2{1, 1} : Vec2{0, 1};
    // The width is the badge-side inset less 28. With an inset of 129.6 the label is 101.6 wide,
    // runs from 20 to 121.6 and stops 8 short of the title.
    GameObject* label = Box(banner, "Label", labelAnchor, labelAnchor, labelAnchor, {look.badgeOnRight ? -20.f : 20.f, -8},
                            {(look.badgeOnRight ? right : left) - 28.f, 24});
    Label(label, AdSimulation::Term(look.labelTerm), 18, look.muted, look.badgeOnRight ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft,
          false);
    s.banner = Ref<GameObject>(banner);
}

void AdOverlay::HideBanner() {
    // Without this, closing a full-screen ad would bring back a banner that was hidden in the
    // meantime.
    S().bannerUnderFullScreen = false;
    if (S().banner) S().banner->SetActive(false);
}

void AdOverlay::DestroyBanner() {
    auto& s = S();
    if (s.banner) GameObject::Destroy(s.banner.get());
    s.banner = {};
    s.bannerClick = nullptr;
}

// Also false while a full-screen ad has pushed the banner aside.
bool AdOverlay::BannerShown() { return S().banner && S().banner->activeSelf(); }

bool AdOverlay::ShowInterstitial(const AdLook& look, double closeDelay, FullScreenCallbacks callbacks) {
    auto& f = S().full;
    // Refused before anything is built, so the running ad is untouched and the new callbacks are
    // dropped without being called.
    if (f.kind != AdOverlayKind::None) return false;
    GameObject* card = nullptr;
    GameObject* screen = FullScreenCard("Interstitial", look, card);
    HouseAdContent(card, look, AdSimulation::NextHouseAd(), [] {
        if (auto click = S().full.callbacks.onClick) click();
    });
    const Vec2 anchor = look.closeOnLeft ? Vec2{0, 1} : Vec2{1, 1};
    GameObject* countdown = Box(card, "Countdown", anchor, anchor, anchor, {look.closeOnLeft ? 40.f : -40.f, -50}, {360, 80});
    f.countdown = Ref<Text>(Label(countdown, "", 38, look.muted, look.closeOnLeft ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight, false));
    GameObject* close = CornerButton(card, look, "Close", "\xC3\x97  " + AdSimulation::Term("ads_sim_close"), 300, [] { AdOverlay::Close(); });
    close->SetActive(false);
    f.kind = AdOverlayKind::Interstitial;
    f.object = Ref<GameObject>(screen);
    f.close = Ref<GameObject>(close);
    f.shownAt = Time::unscaledTime();
    f.length = closeDelay;
    f.callbacks = std::move(callbacks);
    f.look = look;
    EnsureHook();
    // Sets the countdown text and close button at once instead of a frame later; with a delay of 0
    // the ad can be closed immediately.
    Tick();
    return true;
}

bool AdOverlay::ShowRewarded(const AdLook& look, double videoSeconds, FullScreenCallbacks callbacks) {
    auto& f = S().full;
    if (f.kind != AdOverlayKind::None) return false;
    GameObject* card = nullptr;
    GameObject* screen = FullScreenCard("Rewarded", look, card);
    HouseAdContent(card, look, AdSimulation::NextHouseAd(), [] {
        if (auto click = S().full.callbacks.onClick) click();
    });
    const float barY = look.progressOnTop ? -160.f : 200.f;
    const Vec2 barAnchor = look.progressOnTop ? Vec2{0.5f, 1} : Vec2{0.5f, 0};
    // At the top, the bar is centred 860 below the card's edge, in the gap between the picture,
    // which ends at 840, and the body text, which starts at 900. Otherwise it sits 200 above the
    // bottom edge, over the status line and skip note.
    GameObject* bar = Box(card, "Progress", barAnchor, barAnchor, {0.5f, 0.5f}, {0, look.progressOnTop ? -860.f : barY}, {820, 28});
    Paint(bar, look.muted, false)->SetColor({look.muted.r, look.muted.g, look.muted.b, 0.35f});
    // Starts with both horizontal anchors at 0, so it is empty; progress is shown by moving the
    // right anchor alone.
    GameObject* fill = Box(bar, "Fill", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Paint(fill, look.accent, false);
    GameObject* status = Box(card, "Status", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 110}, {820, 80});
    f.countdown = Ref<Text>(Label(status, "", 42, look.text, TextAnchor::MiddleCenter, true));
    GameObject* skip = CornerButton(card, look, "Skip", AdSimulation::Term("ads_sim_skip"), 260, [] { AdOverlay::Skip(); });
    GameObject* close = CornerButton(card, look, "Close", "\xC3\x97  " + AdSimulation::Term("ads_sim_close"), 300, [] { AdOverlay::Close(); });
    // Skip and Close occupy the same corner, so only one may be active; CompleteVideo swaps them.
    close->SetActive(false);
    GameObject* hint = Box(card, "SkipNote", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 40}, {820, 50});
    f.skipNote = Ref<Text>(Label(hint, AdSimulation::Term("ads_sim_skip_note"), 28, look.muted, TextAnchor::MiddleCenter, false));
    f.kind = AdOverlayKind::Rewarded;
    f.object = Ref<GameObject>(screen);
    f.close = Ref<GameObject>(close);
    f.skip = Ref<GameObject>(skip);
    f.fill = Ref<GameObject>(fill);
    f.shownAt = Time::unscaledTime();
    f.length = videoSeconds;
    f.callbacks = std::move(callbacks);
    f.look = look;
    EnsureHook();
    Tick();
    return true;
}

AdOverlayKind AdOverlay::Showing() { return S().full.kind; }

bool AdOverlay::Close() {
    auto& f = S().full;
    // Tied to the visible button, so neither the back key nor a direct call can cut the countdown
    // short.
    if (f.kind == AdOverlayKind::None || !f.close || !f.close->activeSelf()) return false;
    EndFullScreen(f.completed);
    return true;
}

// Ends only a video that is still playing, reporting false to onClosed and never running
// onCompleted. Once it has played, Close is the way out.
bool AdOverlay::Skip() {
    auto& f = S().full;
    if (f.kind != AdOverlayKind::Rewarded || f.completed) return false;
    EndFullScreen(false);
    return true;
}

void AdOverlay::Tick() {
    auto& f = S().full;
    if (f.kind == AdOverlayKind::None) return;
    if (!f.object) {  // taken away with a reset of the scene tree: the ad is over
        EndFullScreen(false);
        return;
    }
    EngineLoop::KeepAwake();  // countdowns and the progress bar move every frame
    const double elapsed = Time::unscaledTime() - f.shownAt;
    const double left = std::max(0.0, f.length - elapsed);
    // Rounds up, so 2.7 seconds left reads "3". Subtracting the tiny tolerance keeps a remainder a
    // hair above 3 from reading "4".
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left - 1e-6)));
    if (f.kind == AdOverlayKind::Interstitial) {
        const bool canClose = left <= 1e-6;
        if (f.close && f.close->activeSelf() != canClose) f.close->SetActive(canClose);
        if (f.countdown) f.countdown->SetText(canClose ? "" : Placeholder(AdSimulation::Term("ads_sim_close_in"), seconds));
        return;
    }
    // A finished video stays up with its final texts until it is closed.
    if (f.completed) return;
    // The elapsed share of the video becomes the right anchor: 7.5 of 30 seconds gives 0.25, or
    // 205 of the bar's 820.
    if (f.fill) f.fill->rectTransform()->SetAnchorMax({static_cast<float>(std::clamp(elapsed / f.length, 0.0, 1.0)), 1});
    if (f.countdown) f.countdown->SetText(Placeholder(AdSimulation::Term("ads_sim_reward_in"), seconds));
    // Kept as the last step, because the completion callback may end this ad and clear the state
    // that f refers to.
    if (left <= 1e-6) CompleteVideo();
}

void AdOverlay::Reset() {
    auto& s = S();
    if (s.root) GameObject::Destroy(s.root.get());
    s.root = {};
    s.banner = {};
    s.bannerClick = nullptr;
    // Overwritten rather than passed through EndFullScreen, so no callback runs. The frame hook
    // stays registered, but Tick returns at once while kind is None.
    s.full = FullScreen{};
    s.spentInterstitial = {};
    s.spentRewarded = {};
}

}  // namespace engine
