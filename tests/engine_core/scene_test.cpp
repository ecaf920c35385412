/*
 * Exercises scene loading and object lookup through the engine's static interface. SceneTest
 * installs a small scene list backed by in-memory JSON and records every sceneLoaded event, so
 * tests can compare both the resulting roots and the order of loads. The timing matters: a load
 * asked for outside a frame happens at once, while one asked for during a frame or while a scene
 * is being built waits, and the tests call Frame to let it happen. LookupTest builds its trees by
 * hand and checks paths, tags, sibling order and component searches.
 */
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/note.h"
#include "core_fixture.h"

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

namespace scenetest {
// Asks for another scene while its own scene is being built, as a menu does
// that opens a category named on the command line.
struct LoadsOnAwake : engine::Component {
    // Static because the component dies with its scene; the test reads the result through the
    // class.
    static inline bool aliveAfterRequest = false;
    void Awake() override {
        // A Ref turns empty when its object is destroyed, so it can be asked after the request,
        // when a raw this might already dangle.
        Ref<LoadsOnAwake> self(this);
        SceneManager::LoadScene(1);
        aliveAfterRequest = static_cast<bool>(self) && GameObject::FindInScene("Canvas/Title") != nullptr;
    }
};
}  // namespace scenetest
ENGINE_COMPONENT(scenetest::LoadsOnAwake);

namespace {

class SceneTest : public coretest::CoreTest {
protected:
    // The base set-up comes first, then the files and the list that refers to them. A scene's
    // position in the list is the index LoadScene takes, so 2 is the one that cannot be parsed.
    void SetUp() override {
        CoreTest::SetUp();
        files["scenes/one"] = R"({"roots": [{"name": "Canvas", "children": [{"name": "Title"}]}, {"name": "Camera"}]})";
        files["scenes/two"] = R"({"roots": [{"name": "Board"}]})";
        files["scenes/broken"] = R"({"roots": [ nope ]})";
        SceneManager::SetSceneList({{"_One", "scenes/one"}, {"_Two", "scenes/two"}, {"_Broken", "scenes/broken"}});
        // The handler writes to this fixture's events. Members are destroyed in reverse order, so
        // the connection declared after events goes first.
        loaded = SceneManager::sceneLoaded.Connect([this](int i, const std::string& name) {
            events.push_back(std::to_string(i) + " " + name);
        });
    }

    // Roots() covers the loaded scene only; objects kept across loads are not in it.
    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (GameObject* r : SceneManager::Roots()) names.push_back(r->name());
        return names;
    }

    std::vector<std::string> events;
    engine::Event<int, const std::string&>::Connection loaded;
};

TEST_F(SceneTest, KeptObjectsSurviveTwoLoadsAndSceneObjectsDoNot) {
    SceneManager::LoadScene(0);  // outside a frame: at once
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Canvas", "Camera"}));
    auto* keeper = GameObject::Create("Keeper");
    GameObject::Create("Child", keeper);
    SceneManager::DontDestroyOnLoad(keeper->FindChild("Child"));  // keeps the whole root
    // Held as a Ref so that the test can see it become empty when the scene goes.
    Ref<GameObject> title = GameObject::FindInScene("Canvas/Title");
    ASSERT_TRUE(title);

    SceneManager::LoadScene(1);
    EXPECT_FALSE(title);
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "_One");
    EXPECT_TRUE(keeper->IsAlive());
    // Kept objects are still found by path, although the root list below leaves them out.
    EXPECT_EQ(GameObject::FindInScene("Keeper/Child"), keeper->FindChild("Child"));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Canvas", "Camera"}));
    EXPECT_EQ(events, (std::vector<std::string>{"0 _One", "1 _Two", "0 _One"}));
}

TEST_F(SceneTest, LoadDuringAFrameWaitsForItsEnd) {
    SceneManager::LoadScene(0);
    struct Loader : engine::Component {
        // Points to a local of the test, because the loader itself is gone by the time the result
        // is read.
        bool* sawOldScene = nullptr;
        void Update() override {
            SceneManager::LoadScene(1);
            *sawOldScene = GameObject::FindInScene("Canvas") != nullptr;
        }
    };
    bool sawOldScene = false;
    Ref<Loader> loader = GameObject::Create("L")->AddComponent<Loader>();
    loader->sawOldScene = &sawOldScene;
    // Update asks for scene 1 in the middle of this frame; the old scene must stay whole until the
    // frame ends.
    coretest::Frame();
    EXPECT_TRUE(sawOldScene);
    EXPECT_FALSE(loader);  // a scene object like any other
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Board"});
}

TEST_F(SceneTest, LoadAskedForWhileASceneIsBuiltWaitsForTheNextFrame) {
    files["scenes/opener"] = R"({"roots": [{"name": "Canvas", "components": [{"type": "LoadsOnAwake"}],
                                             "children": [{"name": "Title"}]}]})";
    SceneManager::SetSceneList({{"_Opener", "scenes/opener"}, {"_Two", "scenes/two"}});
    // Cleared first, so a value left by an earlier run can't make the check pass.
    scenetest::LoadsOnAwake::aliveAfterRequest = false;
    SceneManager::LoadScene(0);  // outside a frame, as a script's load-scene
    EXPECT_TRUE(scenetest::LoadsOnAwake::aliveAfterRequest) << "the scene was torn down under its own Awake";
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    // The request made in Awake is carried out here, which is why the index was still 0 before.
    coretest::Frame();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Board"});
    EXPECT_EQ(events, (std::vector<std::string>{"0 _Opener", "1 _Two"}));
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    auto op = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(op.IsDone());
    // -1 means that no scene has become active yet.
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), -1);
    coretest::Frame();
    ASSERT_TRUE(op.IsDone());
    EXPECT_TRUE(op.Result());
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Board"});

    // The list has three entries, so index 7 can't be loaded; the operation is finished at once
    // with a false result, and no frame is needed.
    auto bad = SceneManager::LoadSceneAsync(7);
    ASSERT_TRUE(bad.IsDone());
    EXPECT_FALSE(bad.Result());
}

TEST_F(SceneTest, BrokenSceneKeepsTheCurrentOne) {
    SceneManager::LoadScene(1);
    engine::LogCapture log;
    auto op = SceneManager::LoadSceneAsync(2);
    // The text fails to parse during this frame, before the current scene is given up, so scene 1
    // stays active with its roots.
    coretest::Frame();
    EXPECT_FALSE(op.Result());
    EXPECT_TRUE(log.Contains("scenes/broken.json"));
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Board"});
}

TEST_F(SceneTest, ShippedSceneListLoads) {
    engine::Prefab::SetLoader(nullptr);  // the real asset folder
    // Drops the three test scenes set by SetUp, so that the list checked next is the shipped one.
    SceneManager::Reset();
    ASSERT_EQ(SceneManager::SceneCount(), 5);
    EXPECT_EQ(SceneManager::SceneList()[0].name, "_MenuScene");
    EXPECT_EQ(SceneManager::SceneList()[1].name, "_GameScene");
    EXPECT_EQ(SceneManager::SceneList()[2].name, "_PairsMenu");
    EXPECT_EQ(SceneManager::SceneList()[3].name, "_PairsFlags");
    EXPECT_EQ(SceneManager::SceneList()[4].name, "_PairsCapitals");
    for (int i = 0; i < SceneManager::SceneCount(); ++i) {
        // A new capture for each scene, so a complaint is tied to the load that caused it.
        engine::LogCapture log;
        SceneManager::LoadScene(i);
        EXPECT_EQ(SceneManager::ActiveSceneIndex(), i);
        EXPECT_FALSE(SceneManager::Roots().empty());
        // Load errors name the scene file; the game's own start-up complaints don't.
        for (const auto& e : log.Entries()) {
            EXPECT_EQ(e.text.find(".json"), std::string::npos) << e.text;
        }
    }
}

class LookupTest : public coretest::CoreTest {};

TEST_F(LookupTest, PathsTagsAndIndexedSiblings) {
    auto* root = GameObject::Create("Root");
    auto* list = GameObject::Create("List", root);
    std::vector<GameObject*> items;
    // Three siblings with one name: a plain "Item" means the first, and "Item[2]" the last,
    // counting from zero.
    for (int i = 0; i < 3; ++i) items.push_back(GameObject::Create("Item", list));
    GameObject::Create("Label", items[2])->SetTag("Answer");
    items[1]->SetActive(false);
    auto* kept = GameObject::Create("Kept");
    SceneManager::DontDestroyOnLoad(kept);

    struct Case {
        GameObject* from;  // null: the whole scene
        const char* path;
        GameObject* expected;
    };
    // An index past the end and an unknown name both give null, and an empty path gives the
    // starting object. A leading "#" looks up a tag, and the path may go on below the object
    // found.
    const Case cases[] = {
        {root, "List/Item", items[0]},
        {root, "List/Item[2]/Label", items[2]->GetChild(0)},
        {root, "List/Item[1]", items[1]},  // inactive objects are found by path
        {root, "List/Item[3]", nullptr},
        {root, "List/Nope", nullptr},
        {root, "", root},
        {nullptr, "Root/List/Item[2]", items[2]},
        {nullptr, "Kept", kept},
        {nullptr, "#Answer", items[2]->GetChild(0)},
        {nullptr, "#Answer/Nothing", nullptr},
        {nullptr, "Nope", nullptr},
    };
    for (const Case& c : cases) {
        GameObject* got = c.from ? c.from->Find(c.path) : GameObject::FindInScene(c.path);
        EXPECT_EQ(got, c.expected) << c.path;
    }
    // Path() names the object so that a lookup finds exactly it again.
    for (GameObject* item : items) EXPECT_EQ(GameObject::FindInScene(item->Path()), item) << item->Path();
    EXPECT_EQ(items[2]->GetChild(0)->Path(), "Root/List/Item[2]/Label");

    EXPECT_EQ(GameObject::FindWithTag("Answer"), items[2]->GetChild(0));
    items[2]->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Answer"), nullptr);  // only active objects, like the type search
}

TEST_F(LookupTest, SiblingOrderAndComponentSearch) {
    struct Marker : engine::Component {};
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root);
    auto* b = GameObject::Create("B", root);
    auto* c = GameObject::Create("C", root);
    c->SetAsFirstSibling();
    // An index past the end is cut to the last place: after C moved to the front the order was C,
    // A, B, and now it is C, B, A.
    a->SetSiblingIndex(5);
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(root->GetChild(1), b);
    EXPECT_EQ(a->GetSiblingIndex(), 2);

    auto* mb = b->AddComponent<Marker>();
    auto* ma = a->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb);  // sibling order, not creation order
    // Inactive objects are skipped by default, so the search moves on to A; passing true includes
    // them again.
    b->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), mb);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), ma);
    // Leaf has no Marker of its own, so the search climbs to A.
    EXPECT_EQ(GameObject::Create("Leaf", a)->GetComponentInParent<Marker>(), ma);

    a->SetParent(b);
    // A moved below B, which leaves C and B under the root.
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_EQ(a->Path(), "Root/B/A");
    b->SetParent(a);  // a cycle: refused
    EXPECT_EQ(b->parent(), root);
}

}  // namespace
