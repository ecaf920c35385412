// The popup queue, pages, close order and the back key, with two small popup
// classes that record what the framework calls on them.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/input.h"
#include "engine/ui/layout_group.h"

#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "popups/generic_popup_controller.h"
#include "engine/storage/files.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"

namespace popuptest {

// The log lives in a function-local static, so it outlives each test and SetUp has to clear it.
// The tests compare the whole list, so an extra call or a changed order fails them too.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct PageA : engine::Component, quiz::IGenericPopup {
    // A mark set by a test on one instance. A page that was recreated instead of kept would read 0
    // again.
    int id = 0;
    void OnOpen() override { Calls().push_back("open A"); }
    void OnClose() override { Calls().push_back("close A"); }
};
struct PageB : engine::Component, quiz::IGenericPopup {
    void OnOpen() override { Calls().push_back("open B"); }
    void OnClose() override { Calls().push_back("close B"); }
};
struct PageC : engine::Component, quiz::IGenericPopup {
    void OnOpen() override { Calls().push_back("open C"); }
    void OnClose() override { Calls().push_back("close C"); }
};
// A page as tall as the test asks, to drive the scroll area.
struct PageSized : engine::Component, quiz::IGenericPopup {
    // The prefab loader in SetUp reads this when it builds the PageSized template, so a test sets
    // it before opening the page. Being static, the value stays until the next scroll case
    // replaces it.
    static inline int height = 400;
    void OnOpen() override {}
    void OnClose() override {}
};
// The JSON templates name these classes as strings in "type", so each one is registered to let a
// prefab create it by name.
ENGINE_COMPONENT(PageSized);
ENGINE_COMPONENT(PageA);
ENGINE_COMPONENT(PageB);
ENGINE_COMPONENT(PageC);

namespace {

const char* kScene = R"({"roots": [
  {"name": "Canvas", "tag": "main_canvas", "components": [{"type": "Canvas"}]},
  {"name": "Popups", "components": [{"type": "GenericPopupController"}]}
]})";

// PageTemplate("PageA") gives {"name": "PageA", "components": [{"type": "PageA"}]}: one object
// whose only component is the page class.
std::string PageTemplate(const std::string& type) {
    return R"({"name": ")" + type + R"(", "components": [{"type": ")" + type + R"("}]})";
}

class Popups : public ::testing::Test {
protected:
    // The call log, the prefab cache and the loader are global, so they are put in order before
    // the scene loads. Clearing the cache matters for PageSized, whose template text changes with
    // its height under an unchanged path.
    void SetUp() override {
        Calls().clear();
        engine::Prefab::ClearCache();
        // The three recording pages are answered from memory by path, such as
        // "templates/GenericPopups/PageA". Paths other than these and PageSized are read from the
        // asset folder with ".json" added, and an unreadable file gives nullopt.
        engine::Prefab::SetLoader([](const std::string& path) -> std::optional<std::string> {
            for (const char* t : {"PageA", "PageB", "PageC"})
                if (path == std::string("templates/GenericPopups/") + t) return PageTemplate(t);
            // The rect is anchored along the top edge and spans the parent's width, so only the
            // height varies. A height of 1500 ends the rect with "size": [0, 1500].
            if (path == "templates/GenericPopups/PageSized")
                return R"({"name": "PageSized", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                           "pos": [0, 0], "size": [0, )" + std::to_string(PageSized::height) +
                       R"(]}, "components": [{"type": "PageSized"}]})";
            auto text = engine::Files::ReadAllText(std::string(GEOQUIZ_ASSET_DIR) + "/" + path + ".json");
            if (!text) return std::nullopt;
            return *text;
        });
        auto scene = engine::Prefab::Parse(kScene, "popups_test");
        ASSERT_TRUE(scene);
        engine::SceneManager::LoadSceneFromPrefab(*scene, "popups_test");
        h.StepFrames(1);
        popup = engine::GameObject::FindObjectOfType<quiz::GenericPopupController>();
        ASSERT_NE(popup, nullptr);
    }
    // The scene goes while the loader is still installed. Loader and cache are then reset, so a
    // later test cannot be served these in-memory pages.
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::Prefab::SetLoader(nullptr);
        engine::Prefab::ClearCache();
    }

    // Press and release get a frame each, so the press is seen on its own and the key is up again
    // before the next call.
    void BackKey() {
        engine::Input::PostKeyDown("escape");
        h.StepFrames(1);
        engine::Input::PostKeyUp("escape");
        h.StepFrames(1);
    }
    // Searches the scene instead of reading popup->container, so a container left behind counts
    // even if the controller has let go of its pointer.
    bool ContainerShown() const { return engine::GameObject::FindObjectOfType<quiz::GenericPopupContainer>() != nullptr; }

    engine::testing::Harness h;
    quiz::GenericPopupController* popup = nullptr;
};

// OpenNextPage leaves page A open beneath B, so Close has two pages to end. They end first opened
// first, "close A" before "close B", which is not the reverse order a stack would give.
TEST_F(Popups, CloseEndsEveryPageInOpeningOrderAndRemovesTheContainer) {
    ASSERT_NE(popup->Open<PageA>(), nullptr);
    ASSERT_NE(popup->OpenNextPage<PageB>(), nullptr);
    h.StepFrames(1);
    ASSERT_TRUE(popup->container);
    EXPECT_TRUE(popup->container->backButton->gameObject()->activeSelf());
    popup->Close();
    h.StepFrames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"open A", "open B", "close A", "close B"}));
    EXPECT_FALSE(popup->isOpened);
    EXPECT_FALSE(ContainerShown());
}

// Stepping back does not call OnClose: after A, B and C have opened and two pages have gone, the
// log holds three "open" entries and no "close".
TEST_F(Popups, BackStepsToTheKeptPageAndFromTheLastPageClosesIntoTheQueue) {
    PageA* first = popup->Open<PageA>();
    first->id = 7;
    popup->OpenNextPage<PageB>();
    // Queued while A and B are open, C must wait through the back step as well, because a page
    // remains after it.
    popup->EnqueuePopup<PageC>(quiz::ThemeColorEnum::Normal);
    popup->container->backButton->Press();
    h.StepFrames(1);
    ASSERT_EQ(popup->pages.size(), 1u);
    EXPECT_TRUE(popup->pages[0]->activeSelf());
    EXPECT_EQ(popup->pages[0]->GetComponent<PageA>()->id, 7) << "the page keeps its state";
    EXPECT_FALSE(popup->container->backButton->gameObject()->activeSelf());

    // The back button is hidden once a single page is left, so the step is made by a direct call.
    popup->OpenPreviousPage();  // the only page goes without OnClose; the queued popup follows
    h.StepFrames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"open A", "open B", "open C"}));
    EXPECT_TRUE(popup->isOpened);
    ASSERT_EQ(popup->pages.size(), 1u);
    EXPECT_NE(popup->pages[0]->GetComponent<PageC>(), nullptr);
}

// Opening A directly does not use up the queue, where B already waits. The three Close calls then
// end A, B and C in turn. No frame runs between them, so Close itself has to open the next queued
// popup before it returns.
TEST_F(Popups, QueuedPopupsWaitForACloseAndFollowInOrder) {
    popup->EnqueuePopup<PageB>(quiz::ThemeColorEnum::Normal);
    h.StepFrames(2);
    EXPECT_FALSE(popup->isOpened);
    EXPECT_TRUE(Calls().empty()) << "nothing shows while no popup is open";

    popup->Open<PageA>();
    popup->EnqueuePopup<PageC>(quiz::ThemeColorEnum::Positive);
    popup->Close();
    popup->Close();
    popup->Close();
    h.StepFrames(1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"open A", "close A", "open B", "close B", "open C", "close C"}));
    EXPECT_FALSE(popup->isOpened);
    EXPECT_FALSE(ContainerShown());
}

// The permission to close belongs to the controller and not to one popup, so it outlasts the popup
// it was set on.
TEST_F(Popups, BackKeyClosesOnlyWhileClosingIsAllowedAcrossPopups) {
    popup->Open<PageA>();
    h.StepFrames(1);
    popup->SetCanBeClosed(false);
    EXPECT_FALSE(popup->container->closeButton->gameObject()->activeSelf());
    BackKey();
    EXPECT_TRUE(popup->isOpened);

    // Close called from code ignores the block, which stops only the back key here and hides the
    // close button.
    popup->Close();
    popup->Open<PageB>();  // the block stays for later popups
    h.StepFrames(1);
    BackKey();
    EXPECT_TRUE(popup->isOpened);

    popup->SetCanBeClosed(true);
    EXPECT_TRUE(popup->container->closeButton->gameObject()->activeSelf());
    BackKey();
    EXPECT_FALSE(popup->isOpened);
}

// The back button is hidden because there is only one page. The close button stays hidden until
// SetCanBeClosed(true) shows it.
TEST_F(Popups, NewPopupHidesBothButtonsAndTheCloseButtonCloses) {
    popup->Open<PageA>();
    h.StepFrames(1);
    EXPECT_FALSE(popup->container->closeButton->gameObject()->activeSelf());
    EXPECT_FALSE(popup->container->backButton->gameObject()->activeSelf());
    popup->SetCanBeClosed(true);
    popup->container->closeButton->Press();
    h.StepFrames(1);
    EXPECT_FALSE(popup->isOpened);
}

// The container shows "Oops" for the first popup, and that text must not carry over to the second,
// which is opened without a title.
TEST_F(Popups, TitleComesOnlyFromANonEmptySetting) {
    popup->Open<PageA>(quiz::PopupSettings{quiz::ThemeColorEnum::Negative, "Oops", true});
    ASSERT_TRUE(popup->container->title);
    EXPECT_EQ(popup->container->title->text(), "Oops");
    EXPECT_TRUE(popup->container->title->enabled());
    popup->Close();

    popup->Open<PageA>(quiz::PopupSettings{std::nullopt, "", false});
    EXPECT_EQ(popup->container->title->text(), "") << "the template's title stays";
    // Unlike an empty setting, a direct SetTitle with an empty string switches the text component
    // off.
    popup->container->SetTitle("");
    EXPECT_FALSE(popup->container->title->enabled());
}

// The first alpha is read before a frame has run, so it shows the state that Open itself leaves
// behind. One frame later the wrapper is fully opaque.
TEST_F(Popups, ContainerIsInvisibleUntilItsFirstFrame) {
    popup->Open<PageA>();
    auto* group = popup->container->wrapper->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
}

// One run of the scroll test: pageHeight is the input, while viewportHeight and childrenStretched
// are the results expected once the layout has settled.
struct ScrollCase {
    const char* name;
    int pageHeight;
    float viewportHeight;
    bool childrenStretched;
};

class PopupScroll : public Popups, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(PopupScroll, ViewportFollowsThePageUpToItsLimitThenScrolls) {
    const auto& c = GetParam();
    // Must come before Open, because the loader writes this height into the template.
    PageSized::height = c.pageHeight;
    popup->Open<PageSized>();
    // Several frames pass because the viewport starts small and reaches its final height only
    // after layout has run.
    h.StepFrames(6);
    auto* scroll = popup->container->scrollView->GetComponent<engine::ScrollRect>();
    auto* group = popup->container->scrollView->GetComponent<engine::VerticalLayoutGroup>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(scroll->viewport()->size().y, c.viewportHeight);
    EXPECT_EQ(group->childControlHeight(), c.childrenStretched);
    EXPECT_FLOAT_EQ(scroll->content()->size().y, static_cast<float>(c.pageHeight));
    // The frame holds the scroll area and no more than a fixed margin around it.
    const float frame = popup->container->wrapper->rectTransform()->size().y;
    EXPECT_GT(frame, c.viewportHeight);
    EXPECT_LT(frame, c.viewportHeight + 300);

    // The wheel over the area scrolls a page that does not fit, and only that.
    engine::LayoutRebuilder::RebuildAll();
    const float before = scroll->content()->anchoredPosition().y;
    engine::RectTransform* viewport = scroll->viewport();
    // The viewport's centre goes from local to world to canvas space, and then to screen space,
    // which is what the mouse event takes.
    const engine::Vec2 centre =
        engine::Camera::WorldToCanvas(viewport->TransformPoint(viewport->rect().center()));
    engine::Input::PostMouseMove(engine::Input::CanvasToScreen(centre));
    engine::Input::PostMouseWheel({0, -1});
    h.StepFrames(1);
    // Both sides are booleans: the content must move by more than one unit exactly when the page
    // is taller than its viewport. For ShortPage 400 > 400 is false, so the wheel must leave it in
    // place.
    EXPECT_EQ(scroll->content()->anchoredPosition().y > before + 1, c.pageHeight > c.viewportHeight);

    // Opening a page starts the area small again; a tall page is clamped anew.
    popup->OpenNextPage<PageSized>();
    // Read without a frame in between, so OpenNextPage itself must have set the starting height.
    EXPECT_FLOAT_EQ(scroll->viewport()->size().y, quiz::GenericPopupContainer::kOpenViewportHeight);
    h.StepFrames(6);
    EXPECT_FLOAT_EQ(scroll->viewport()->size().y, c.viewportHeight);
}

// The short page fits and keeps its 400. The tall one is held at the container's own limit, so its
// expected height follows that constant.
const ScrollCase kScrollCases[] = {
    {"ShortPage", 400, 400, true},
    {"TallPage", 1500, quiz::GenericPopupContainer::kMaxViewportHeight, false},
};

// The case name becomes the end of the test name, as in
// Pages/PopupScroll.ViewportFollowsThePageUpToItsLimitThenScrolls/ShortPage. GoogleTest accepts
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Pages, PopupScroll, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Popups, ChangingPagesHidesTheFrameAndFadesItBackIn) {
    popup->Open<PageA>();
    h.StepFrames(2);
    auto* group = popup->container->wrapper->GetComponent<engine::CanvasGroup>();
    auto* animator = popup->container->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);

    // The order matters: the forward pass puts B over A, and the backward pass needs that second
    // page to have something to return to.
    for (bool forward : {true, false}) {
        if (forward)
            popup->OpenNextPage<PageB>();
        else
            popup->container->backButton->Press();
        h.StepFrames(1);
        // A small bound instead of exact zero leaves room for the fade to have begun within this
        // frame.
        EXPECT_LT(group->alpha(), 0.05f) << "the page swap is in sight";
        // Half a second must be enough for the animator to reach "Open" with full alpha and a
        // scale of 1.
        h.Step(0.5f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
        EXPECT_FLOAT_EQ(group->alpha(), 1.f);
        EXPECT_FLOAT_EQ(popup->container->wrapper->transform().localScale().x, 1.f);
    }
    EXPECT_FALSE(h.LogContains("parameter")) << "a trigger the animator does not know";
}

}  // namespace
}  // namespace popuptest
