/*
 * Checks the text scripts that drive a scene: commands that wait, compare, store preferences, dump
 * the object tree or quit. The fixture builds a small menu whose contents change over two seconds,
 * and each test runs a script against it through the harness and examines the status, the error
 * text or the captured output. The last test parses scripts without running them. Since the scene
 * moves on with time, the order and the length of waits within a test matter.
 */
#include "engine/testing/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::ScriptRunner;

namespace {

// Gives the scripts something to inspect: the text comparisons, the interactable condition and the
// tree dump get their values from these two debug methods.
class Label : public Component {
public:
    std::string text;
    std::optional<bool> interactable;
    std::string DebugText() const override { return text; }
    std::optional<bool> DebugInteractable() const override { return interactable; }
};

// A tiny screen: a title, a button that becomes usable after a second, and a
// panel that opens after two.
class Screenlet : public Component {
public:
    Label* title = nullptr;
    Label* button = nullptr;
    GameObject* panel = nullptr;
    void Start() override { StartRoutine(Open()); }
    // The scripts below rely on this timeline: "Loading" at first, the new title, the usable
    // button and the log line after one second, the panel after two.
    Routine Open() {
        title->text = "Loading";
        co_await WaitForSeconds(1.f);
        title->text = "Choose a region";
        button->interactable = true;
        Log::Info("menu ready");
        co_await WaitForSeconds(1.f);
        panel->SetActive(true);
    }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = GameObject::Create("Menu");
        root->SetTag("MainMenu");
        auto* title = GameObject::Create("Title", root)->AddComponent<Label>();
        auto* button = GameObject::Create("Play", root)->AddComponent<Label>();
        button->interactable = false;
        // Two siblings share a name on purpose, so that Row[1] must pick the second and a bare Row
        // the first.
        GameObject::Create("Row", root)->AddComponent<Label>()->text = "first";
        GameObject::Create("Row", root)->AddComponent<Label>()->text = "second";
        auto* panel = GameObject::Create("Panel", root);
        panel->SetActive(false);
        auto* s = root->AddComponent<Screenlet>();
        // Filled in before the first frame, because Start launches the routine and that uses the
        // title immediately.
        s->title = title;
        s->button = button;
        s->panel = panel;
        // These scenes have no UI: run without the input driver so taps and
        // screenshots take the "not available" path.
        h.SetInputDriver(nullptr);
        h.StepFrames(1);  // as in the app: scripts start once every component has started
    }
    // Quitting is a flag of the application, not of the harness, and one script sets it. Left
    // standing, it would carry over into the next test.
    void TearDown() override { Application::ResetQuit(); }
    Status Run(const std::string& script) { return ScriptRunner(h, out).Run(script, "menu.txt"); }

    Harness h;
    std::ostringstream out;
};

TEST_F(ScriptRunnerTest, APassingScriptDrivesTheScene) {
    // The button turns usable after one second, well inside its timeout of 3, and the panel is
    // still inactive when that is checked, as it opens a second later. Objects are addressed by
    // path, by quoted path with an index, by tag and with a leading slash. The line after quit
    // would fail if it ran, which proves that quit ends the script.
    const Status st = Run(R"(# the menu opens
expect-text Menu/Title Loading
wait-for Menu/Play interactable timeout 3
expect-text Menu/Title Choose a region
expect-text "Menu/Row[1]" second
expect-text #MainMenu/Row first
expect-log menu ready
expect-inactive Menu/Panel
wait-for Menu/Panel active
expect-active /Menu/Panel
set-pref coins int 250
set-pref volume float 0.5
set-pref name string Ann Lee
dump-tree
quit
expect-text Menu/Title never reached
)");
    ASSERT_TRUE(st) << st.error();
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    // The name was given without quotes, so the words after the type are joined into one value.
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann Lee");
    // The tree was written after the first title change and the opening of the panel, so it shows
    // the later state of each.
    const std::string tree = out.str();
    EXPECT_NE(tree.find("Menu [active] Screenlet"), std::string::npos) << tree;
    EXPECT_NE(tree.find("Menu/Title [active] Label text=\"Choose a region\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("Menu/Play [active] Label interactable=yes"), std::string::npos) << tree;
    EXPECT_NE(tree.find("Menu/Panel [active]"), std::string::npos) << tree;
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndWhatWasThere) {
    struct Case {
        const char* script;
        std::vector<std::string> inMessage;
    };
    // The cases share one scene and their time adds up: 0.1, 0.5 and 0.2 seconds come to about
    // 0.8, so the title still reads "Loading" in the third. A longer wait here, or a new one ahead
    // of it, could push the scene past one second and change the expected messages.
    const Case cases[] = {
        {"wait 0.1\nexpect-text Menu/Title Ready", {"menu.txt:2:", "expect-text Menu/Title Ready", "\"Loading\""}},
        {"wait-for Menu/Panel active timeout 0.5", {"menu.txt:1:", "timed out after 0.5 s", "Menu/Panel is inactive"}},
        {"wait-for Menu/Title text Done timeout 0.2", {"showing \"Done\"", "text \"Loading\""}},
        {"expect-inactive Menu/Pannel", {"no object at Menu/Pannel"}},
        {"expect-active Menu/Panel", {"expected it active", "Menu/Panel is inactive"}},
        {"expect-log nobody said this", {"no log line contains \"nobody said this\""}},
        {"tap Menu/Play", {"not available"}},
        {"tap Menu/Panel", {"Menu/Panel is inactive"}},
        {"screenshot out.png", {"not available"}},
        {"load-scene 7", {"there is no scene 7"}},
        {"clear-sounds\nexpect-sound coins", {"menu.txt:2:", "no sound \"coins\" was played", "nothing was"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Status st = Run(c.script);
        ASSERT_FALSE(st);
        for (const auto& part : c.inMessage) EXPECT_NE(st.error().find(part), std::string::npos) << st.error();
    }
}

TEST(ScriptParseTest, EveryBadLineIsReportedBeforeAnythingRuns) {
    const char* script = R"(wait 1
wiat 2
wait-for A inactive timeout soon
drag A 10
set-pref k int 1.5
set-pref k bool 1
expect-text "unclosed
wait-for A text
load-scene -1
wait-for A blinking
dump-tree now
key hyperspace
key escape
)";
    auto parsed = ScriptRunner::Parse(script, "bad.txt");
    ASSERT_FALSE(parsed);
    for (int line = 2; line <= 12; ++line)
        EXPECT_NE(parsed.error().find("bad.txt:" + std::to_string(line) + ":"), std::string::npos) << line;
    EXPECT_EQ(parsed.error().find("bad.txt:1:"), std::string::npos);
    EXPECT_EQ(parsed.error().find("bad.txt:13:"), std::string::npos);
    EXPECT_NE(parsed.error().find("unknown key 'hyperspace'; known keys: escape return"), std::string::npos)
        << parsed.error();

    auto good = ScriptRunner::Parse("  # only a comment\r\n\nwait-for \"Main Menu/Play\" text \"Go  on\" timeout 2\r\n", "ok.txt");
    ASSERT_TRUE(good) << good.error();
    ASSERT_EQ(good->size(), 1u);
    EXPECT_EQ((*good)[0].line, 3);
    // Quotes keep the double space in "Go  on", and the carriage return at the end does not stick
    // to the last argument.
    EXPECT_EQ((*good)[0].args, (std::vector<std::string>{"Main Menu/Play", "text", "Go  on", "timeout", "2"}));
}

}  // namespace
