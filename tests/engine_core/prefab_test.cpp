/*
 * Turns JSON templates into live object trees and checks the field values, references and error
 * messages that come out. Bag and Target are registered as component types so that the JSON texts
 * can name them, and Build parses a text, instantiates it and gathers load errors in a vector the
 * test then inspects. Nested templates come from the fixture's file map, which has to be filled
 * before a text that names them is built. Further tests cover overrides, copying a live tree, and
 * references between the roots of a scene.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "core_fixture.h"

using engine::Color;
using engine::Component;
using engine::GameObject;
using engine::Prefab;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace prefabtest {

// The gap before 7 shows that a number in JSON is matched by value and not by position: 7 gives
// Right, while 1 gives Center.
enum class Align { Left, Center, Right = 7 };
// These names are the accepted JSON spellings, and the error for an unknown one lists them in this
// order.
ENGINE_ENUM(Align, {{"Left", Align::Left}, {"Center", Align::Center}, {"Right", Align::Right}});

// Keeps just the path it was loaded with, so a test can tell which path reached the loader.
struct Picture {
    std::string path;
};

class Target : public Component {
public:
    int hits = 0;
    static void Describe(engine::Fields& f) { f.Field("hits", &Target::hits); }
};
// The JSON writes the type as plain "Target", without the namespace given here.
ENGINE_COMPONENT(prefabtest::Target);

// One field of every kind the prefab format knows.
class Bag : public Component {
public:
    bool flag = false;
    int count = 0;
    // A narrow type, to show that the loader checks the range: 200 fits, and 300 is reported
    // instead of wrapping round to 44.
    unsigned char small = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    Align align = Align::Left;
    Color tint;
    Vec2 offset;
    Vec3 spot;
    // Written as "@path" in JSON. This one takes the object itself, while a Ref<Target> takes the
    // Target component found on that object and gives an error if there is none.
    Ref<GameObject> other;
    Ref<Target> target;
    std::shared_ptr<Picture> picture;
    // Holds the loaded template, not an object; whoever uses the field calls Instantiate on it.
    std::shared_ptr<Prefab> spawn;
    std::vector<int> numbers;
    std::vector<Ref<Target>> targets;
    std::vector<std::shared_ptr<Picture>> pictures;
    // This counter and the flag below are left out of Describe, so neither JSON nor a copy carries
    // them over. That is why a copied Bag shows its own single Awake and not the source's count as
    // well.
    int awakeCount = 0;
    bool targetSetInAwake = false;

    void Awake() override {
        ++awakeCount;
        targetSetInAwake = static_cast<bool>(target);
    }

    // Each string is both the JSON key and the name shown after "Bag." in errors. A key with no
    // entry here is reported as an unknown field.
    static void Describe(engine::Fields& f) {
        f.Field("flag", &Bag::flag);
        f.Field("count", &Bag::count);
        f.Field("small", &Bag::small);
        f.Field("ratio", &Bag::ratio);
        f.Field("precise", &Bag::precise);
        f.Field("label", &Bag::label);
        f.Field("align", &Bag::align);
        f.Field("tint", &Bag::tint);
        f.Field("offset", &Bag::offset);
        f.Field("spot", &Bag::spot);
        f.Field("other", &Bag::other);
        f.Field("target", &Bag::target);
        f.Field("picture", &Bag::picture);
        f.Field("spawn", &Bag::spawn);
        f.Field("numbers", &Bag::numbers);
        f.Field("targets", &Bag::targets);
        f.Field("pictures", &Bag::pictures);
    }
};
ENGINE_COMPONENT(prefabtest::Bag);

// The constant exists for its initializer, which registers the Picture loader during static
// initialization, before the tests run.
[[maybe_unused]] const bool kPictures = [] {
    engine::Fields::RegisterResourceType<Picture>([](const std::string& path) -> std::shared_ptr<Picture> {
        // Lets a test provoke a failed load by choosing the path; the null result becomes a
        // "resource not found" error.
        if (path.find("missing") != std::string::npos) return nullptr;
        return std::make_shared<Picture>(Picture{path});
    });
    return true;
}();

class PrefabTest : public coretest::CoreTest {
protected:
    // A text that fails to parse fails the test here and gives null, so callers check the result
    // before using it. Load errors don't fail anything here: they are added to the vector, and
    // each test decides which ones it expects. The file name passed to Parse is the one those
    // errors begin with.
    GameObject* Build(const std::string& json, std::vector<std::string>& errors) {
        auto p = Prefab::Parse(json, "templates/test.json");
        EXPECT_TRUE(p.ok()) << p.error();
        return p ? (*p)->Instantiate(nullptr, &errors) : nullptr;
    }
};

TEST_F(PrefabTest, EveryFieldTypeAndReference) {
    // Keys carry no ".json" ending, just like the paths written in the templates; the messages add
    // it.
    files["templates/spawn"] = R"({"name": "Spawned"})";
    // Reference paths start at the root of this text, and "@" alone is the root itself. The Bag
    // refers to children that are written after it, so references can only be resolved once the
    // whole tree exists.
    const char* json = R"({
      "name": "Root",
      "components": [{
        "type": "Bag", "flag": true, "count": -12, "small": 200, "ratio": 0.5, "precise": 0.125,
        "label": "hello", "align": "Right", "tint": "#FF000080", "offset": [1, 2], "spot": [3, 4, 5],
        "other": "@Kids/Second", "target": "@Kids/First", "picture": "sprites/a", "spawn": "templates/spawn",
        "numbers": [1, 2, 3], "targets": ["@Kids/First", "@", "@Kids/Second"],
        "pictures": ["sprites/b", null]
      }, {"type": "Target"}],
      "children": [{"name": "Kids", "children": [
        {"name": "First", "components": [{"type": "Target", "hits": 3}]},
        {"name": "Second", "components": [{"type": "Target", "enabled": false}]}
      ]}]
    })";
    std::vector<std::string> errors;
    GameObject* root = Build(json, errors);
    ASSERT_NE(root, nullptr);
    // The message part is evaluated only on failure, when the vector has an entry, so front() is
    // not called on an empty one.
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* bag = root->GetComponent<Bag>();
    ASSERT_NE(bag, nullptr);
    GameObject* first = root->Find("Kids/First");
    GameObject* second = root->Find("Kids/Second");
    EXPECT_TRUE(bag->flag);
    EXPECT_EQ(bag->count, -12);
    EXPECT_EQ(bag->small, 200);
    EXPECT_FLOAT_EQ(bag->ratio, 0.5f);
    EXPECT_DOUBLE_EQ(bag->precise, 0.125);
    EXPECT_EQ(bag->label, "hello");
    EXPECT_EQ(bag->align, Align::Right);
    // The last pair of digits is alpha: hex 80 is 128, which gives 128/255, about 0.502.
    EXPECT_EQ(bag->tint, Color(1, 0, 0, 128 / 255.f));
    EXPECT_EQ(bag->offset, Vec2(1, 2));
    EXPECT_EQ(bag->spot, Vec3(3, 4, 5));
    EXPECT_EQ(bag->other.get(), second);
    EXPECT_EQ(bag->target.get(), first->GetComponent<Target>());
    EXPECT_EQ(first->GetComponent<Target>()->hits, 3);
    // "enabled" is accepted although Target doesn't describe it, because it belongs to components
    // in general.
    EXPECT_FALSE(second->GetComponent<Target>()->enabled());
    ASSERT_TRUE(bag->picture);
    EXPECT_EQ(bag->picture->path, "sprites/a");
    ASSERT_TRUE(bag->spawn);
    EXPECT_EQ(bag->spawn->Instantiate()->name(), "Spawned");
    EXPECT_EQ(bag->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(bag->targets.size(), 3u);
    EXPECT_EQ(bag->targets[0].get(), first->GetComponent<Target>());
    EXPECT_EQ(bag->targets[1].get(), root->GetComponent<Target>());
    EXPECT_EQ(bag->targets[2].get(), second->GetComponent<Target>());
    // A null in a list keeps its place as an empty pointer, so later entries don't shift.
    ASSERT_EQ(bag->pictures.size(), 2u);
    EXPECT_EQ(bag->pictures[1], nullptr);
    // Awake runs once, after the references are in.
    EXPECT_EQ(bag->awakeCount, 1);
    EXPECT_TRUE(bag->targetSetInAwake);
}

TEST_F(PrefabTest, AlternativeSpellingsOfValues) {
    struct Case {
        const char* field;
        // Raw JSON pasted into the text, so a string value has to bring its own quotes.
        const char* value;
        std::function<bool(const Bag&)> check;
    };
    // Values the loader accepts beside the usual form: an enum by number, a colour without alpha
    // (which becomes 1) or as an array, a whole number written as 4.0, and a two-part Vec3 whose z
    // stays 0. A null leaves the reference empty without an error.
    const Case cases[] = {
        {"align", "1", [](const Bag& b) { return b.align == Align::Center; }},
        {"align", "7", [](const Bag& b) { return b.align == Align::Right; }},
        {"tint", "\"#00ff00\"", [](const Bag& b) { return b.tint == Color(0, 1, 0, 1); }},
        {"tint", "[0, 0, 1, 0.5]", [](const Bag& b) { return b.tint == Color(0, 0, 1, 0.5f); }},
        {"flag", "1", [](const Bag& b) { return b.flag; }},
        {"count", "4.0", [](const Bag& b) { return b.count == 4; }},
        {"spot", "[1, 2]", [](const Bag& b) { return b.spot == Vec3(1, 2, 0); }},
        {"other", "null", [](const Bag& b) { return !b.other; }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // For the first case this gives {"components": [{"type": "Bag", "align": 1}]}. The object
        // has no name, which is not an error.
        GameObject* root = Build(std::string(R"({"components": [{"type": "Bag", ")") + c.field + "\": " + c.value + "}]}",
                                 errors);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(errors.empty()) << c.field << " " << c.value << ": " << errors.front();
        EXPECT_TRUE(c.check(*root->GetComponent<Bag>())) << c.field << " " << c.value;
    }
}

// Each error names the file, the object path and the field, and the rest loads.
TEST_F(PrefabTest, LoadErrorsNameFileObjectAndFieldAndLeaveTheRest) {
    struct Case {
        const char* node;  // goes into Root/Kids/<node>
        // Looked for anywhere in the message, so a row may leave out the file and object path.
        const char* expected;
    };
    // Each row must cause exactly one error, so a node should hold a single mistake. In the
    // "targets" row the first reference is good and only the second is reported. In the loop row
    // the message names the inner template's file, and the object path starts again at that
    // template's root.
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "Nope"}]})", "templates/test.json: Root/Kids/X: components[0]: unknown component type \"Nope\""},
        {R"({"name": "X", "components": [{"type": "Bag", "colour": "#fff"}]})", "Root/Kids/X: Bag.colour: unknown field"},
        {R"({"name": "X", "components": [{"type": "Bag", "count": "many"}]})", "Root/Kids/X: Bag.count: expected an integer"},
        {R"({"name": "X", "components": [{"type": "Bag", "small": 300}]})", "Root/Kids/X: Bag.small: 300 is out of range"},
        {R"({"name": "X", "components": [{"type": "Bag", "align": "Middle"}]})", "Bag.align: unknown value \"Middle\" (one of Left, Center, Right)"},
        {R"({"name": "X", "components": [{"type": "Bag", "tint": "#12345"}]})", "Bag.tint: expected a colour"},
        {R"({"name": "X", "components": [{"type": "Bag", "offset": [1]}]})", "Bag.offset: expected [x, y]"},
        {R"({"name": "X", "components": [{"type": "Bag", "other": "Kids"}]})", "Bag.other: expected a reference \"@path\""},
        {R"({"name": "X", "components": [{"type": "Bag", "other": "@Gone"}]})", "Root/Kids/X: Bag.other: reference \"@Gone\" not found"},
        {R"({"name": "X", "components": [{"type": "Bag", "target": "@Kids"}]})", "Bag.target: \"@Kids\" has no Target"},
        {R"({"name": "X", "components": [{"type": "Bag", "targets": ["@Kids/Ok", "@Nope"]}]})", "Bag.targets: reference \"@Nope\" not found"},
        {R"({"name": "X", "components": [{"type": "Bag", "picture": "sprites/missing"}]})", "Bag.picture: resource \"sprites/missing\" not found"},
        {R"({"name": "X", "components": [{"type": "Bag", "spawn": "templates/none"}]})", "Bag.spawn: resource \"templates/none\" not found"},
        {R"({"name": "X", "prefab": "templates/none"})", "Root/Kids/X: prefab: cannot load template \"templates/none\""},
        {R"({"name": "X", "prefab": "templates/loop"})", "templates/loop.json: Loop/Again: prefab: template \"templates/loop\" contains itself"},
        {R"({"name": "X", "rect": {"size": [1, 2], "sise": [3, 4]}})", "Root/Kids/X: rect.sise: unknown property"},
        {R"({"name": "X", "activ": false})", "Root/Kids/X: activ: unknown property"},
    };
    // The node X loads this template once, and its child Again asks for it a second time. That
    // request has to be refused, or the nesting would never end.
    files["templates/loop"] = R"({"name": "Loop", "children": [{"name": "Again", "prefab": "templates/loop"}]})";
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // The good sibling comes after the broken node, so it is only there if loading went on
        // past the error. It also serves as the "@Kids/Ok" target used by one of the rows.
        const std::string json = std::string(R"({"name": "Root", "children": [{"name": "Kids", "children": [)") + c.node +
                                 R"(, {"name": "Ok", "components": [{"type": "Target", "hits": 2}]}]}]})";
        GameObject* root = Build(json, errors);
        ASSERT_NE(root, nullptr) << c.node;
        ASSERT_EQ(errors.size(), 1u) << c.node << (errors.empty() ? "" : "\n" + errors[0] + "\n" + errors.back());
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        // The sibling after the broken node is complete.
        GameObject* ok = root->Find("Kids/Ok");
        ASSERT_NE(ok, nullptr) << c.node;
        EXPECT_EQ(ok->GetComponent<Target>()->hits, 2);
        // Removes this tree before the next case builds another one with the same names.
        GameObject::DestroyImmediate(root);
    }
}

TEST_F(PrefabTest, MalformedFilesFailToParse) {
    // Three ways to fail: text that breaks off, a top level that is not an object, and "roots"
    // that is not an array.
    for (const char* text : {"{\"name\": ", "[1, 2]", R"({"roots": {}})"}) {
        auto p = Prefab::Parse(text, "scenes/bad.json");
        ASSERT_FALSE(p.ok()) << text;
        // rfind with position 0 can match only at the start, so this checks that the error begins
        // with the file name.
        EXPECT_EQ(p.error().rfind("scenes/bad.json: ", 0), 0u) << p.error();
    }
    // Load has no error result to return: it gives null and writes the reason to the log, so the
    // capture must exist before the call.
    engine::LogCapture log;
    EXPECT_EQ(Prefab::Load("templates/absent"), nullptr);
    EXPECT_TRUE(log.Contains("templates/absent.json: not found"));
}

TEST_F(PrefabTest, NestedTemplatesWithOverrides) {
    // "@Icon" is meant from this button's own root, wherever the template is later nested.
    files["templates/button"] = R"({
      "name": "Button", "tag": "Btn", "rect": {"size": [200, 80]},
      "components": [{"type": "Bag", "label": "default", "count": 1, "target": "@Icon"}],
      "children": [{"name": "Icon", "components": [{"type": "Target", "hits": 1}]},
                   {"name": "Caption", "components": [{"type": "Bag", "label": "caption"}]}]
    })";
    // The same template twice, with the second one renamed so that an override path can tell them
    // apart.
    files["templates/panel"] = R"({
      "name": "Panel", "rect": {},
      "children": [{"prefab": "templates/button"}, {"prefab": "templates/button", "name": "Second"}]
    })";
    std::vector<std::string> errors;
    // Override keys are paths below the Menu object, so "Second/Icon" is the icon of the second
    // button. A reference inside an override is resolved from the text it is written in, which
    // makes "@Menu" start at Screen and not at the button.
    GameObject* root = Build(R"({
      "name": "Screen", "rect": {"size": [1080, 1920]},
      "children": [
        {"prefab": "templates/panel", "name": "Menu",
         "overrides": {"Second": {"components": [{"type": "Bag", "label": "changed", "other": "@Menu"}]},
                       "Second/Icon": {"active": false}}},
        {"prefab": "templates/button", "name": "Play", "rect": {"size": [300, 90]},
         "components": [{"type": "Target"}],
         "children": [{"name": "Extra"}]}
      ]
    })", errors);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();

    GameObject* first = root->Find("Menu/Button");
    GameObject* second = root->Find("Menu/Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetComponent<Bag>()->label, "default");
    // An override changes the named fields of the existing component only.
    auto* bag = second->GetComponent<Bag>();
    // The override names a type the object already has, so it is merged into that component and no
    // second Bag appears.
    EXPECT_EQ(second->GetComponents<Bag>().size(), 1u);
    EXPECT_EQ(bag->label, "changed");
    EXPECT_EQ(bag->count, 1);
    EXPECT_EQ(bag->other.get(), root->Find("Menu"));  // the outer file's root
    EXPECT_EQ(bag->target.get(), second->Find("Icon")->GetComponent<Target>());  // the template's own root
    EXPECT_FALSE(second->Find("Icon")->activeSelf());
    EXPECT_TRUE(first->Find("Icon")->activeSelf());

    GameObject* play = root->Find("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->tag(), "Btn");
    // The size given where the template is used replaces the template's 200 by 80.
    EXPECT_EQ(play->rectTransform()->sizeDelta(), Vec2(300, 90));
    EXPECT_NE(play->GetComponent<Target>(), nullptr);  // added
    // Icon and Caption come from the template, and the node's own child is appended after them at
    // index 2.
    EXPECT_EQ(play->childCount(), 3);
    EXPECT_EQ(play->GetChild(2)->name(), "Extra");
}

TEST_F(PrefabTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    std::vector<std::string> errors;
    GameObject* root = Build(R"({
      "name": "Card", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pos": [5, 6]},
      "components": [{"type": "Bag", "label": "card", "target": "@Face", "targets": ["@Face"]}],
      "children": [{"name": "Face", "components": [{"type": "Target", "hits": 9}]}]
    })", errors);
    ASSERT_TRUE(errors.empty());
    auto* outside = GameObject::Create("Outside");
    // Set by hand because a path in the JSON could not reach an object outside the tree.
    root->GetComponent<Bag>()->other = outside;
    // Has no ENGINE_COMPONENT entry, so Instantiate can't recreate it: the copy goes on without it
    // and the log says so.
    struct Unregistered : Component {};
    root->AddComponent<Unregistered>();

    engine::LogCapture log;
    auto* parent = GameObject::Create("Parent");
    GameObject* copy = GameObject::Instantiate(root, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_TRUE(log.Contains("not registered"));
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);

    auto* bag = copy->GetComponent<Bag>();
    ASSERT_NE(bag, nullptr);
    EXPECT_NE(bag, root->GetComponent<Bag>());
    EXPECT_EQ(bag->label, "card");
    EXPECT_EQ(bag->awakeCount, 1);
    // References that point inside the source tree must lead to the matching object in the copy,
    // both in a single field and in a list.
    EXPECT_EQ(bag->target.get(), copy->Find("Face")->GetComponent<Target>());
    EXPECT_EQ(bag->targets.at(0).get(), copy->Find("Face")->GetComponent<Target>());
    EXPECT_EQ(bag->other.get(), outside);  // outside the tree: the same object
    EXPECT_EQ(copy->Find("Face")->GetComponent<Target>()->hits, 9);
    EXPECT_EQ(copy->rectTransform()->anchoredPosition(), Vec2(5, 6));
    EXPECT_EQ(copy->rectTransform()->anchorMax(), Vec2(1, 1));

    // The copy lives on its own.
    GameObject::Destroy(root);
    // Lets the destruction take effect. If the copy's target still led to the source's Face, the
    // Ref would be empty after this.
    coretest::Frame();
    EXPECT_TRUE(bag->target);
}

TEST_F(PrefabTest, SceneRootsAndReferencesAcrossThem) {
    // With several roots, the first part of a path names a root. "@Canvas" means the first root of
    // that name and "@Canvas[1]" the second, since the index counts from zero among equal names.
    auto p = Prefab::Parse(R"({"roots": [
        {"name": "Logic", "components": [{"type": "Bag", "other": "@Canvas/Title", "target": "@Canvas[1]"}]},
        {"name": "Canvas", "children": [{"name": "Title"}]},
        {"name": "Canvas", "components": [{"type": "Target"}]}]})", "scenes/s.json");
    ASSERT_TRUE(p.ok());
    std::vector<std::string> errors;
    auto roots = (*p)->InstantiateRoots(nullptr, &errors);
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto* bag = roots[0]->GetComponent<Bag>();
    EXPECT_EQ(bag->other.get(), roots[1]->FindChild("Title"));
    EXPECT_EQ(bag->target.get(), roots[2]->GetComponent<Target>());
}

}  // namespace prefabtest
