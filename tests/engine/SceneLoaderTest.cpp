// Scene data from files: references by absolute and relative path, includes, record lists, warnings
// for what is wrong, failures that name the file, the persistent singleton rule and scene changes.

#include "TestRuntime.h"

#include "engine/physics/Physics2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Bound through fields() for each JSON object in Holder's rewards list. Warnings about a record
// name it by list position, as in 'rewards[0]'.
struct Reward {
    std::string name;
    std::int32_t amount = 0;
    Ref<Element> icon;
    void fields(FieldVisitor& v)
    {
        v.field("name", name);
        v.field("amount", amount);
        v.field("icon", icon);
    }
};

// Collects what the components do, in the order they do it, so that a test can compare whole
// sequences of lines.
struct Journal {
    std::vector<std::string> lines;
    int keeperAwakes = 0;
};
// The loader creates components from type names, so the fixture cannot hand them its record; they
// reach it through this pointer instead. It is null outside a fixture's lifetime, and the code
// writing through it does not check.
Journal* journal = nullptr;

// Lives as a local in a coroutine. Its destructor runs when the coroutine's frame is destroyed,
// which makes the end of a routine that never returns visible in the journal.
struct Unwound {
    ~Unwound() { journal->lines.push_back("routine unwound"); }
};

// The count is kept in the journal, not in the component, so a duplicate that woke would still
// show after it was destroyed.
class Keeper final : public Component {
    PILLOWICK_COMPONENT(Keeper)
public:
    void awake() override { ++journal->keeperAwakes; }
};

// Mixes element and component references, a list of records, a list of references and plain
// values, so that one load exercises each kind of binding.
class Holder final : public Component {
    PILLOWICK_COMPONENT(Holder)
public:
    Ref<Element> absolute;
    Ref<Element> sibling;
    Ref<Element> child;
    Ref<Text> label;
    Ref<Keeper> keeper;
    std::vector<Reward> rewards;
    std::vector<Ref<Element>> items;
    std::int32_t count = 0;
    float ratio = 0;
    std::string title;
    Vec2 spot;
    Color tint;
    bool flag = false;
    // Not visited by fields(), so scene data cannot set it; it holds what awake() saw.
    std::string seenAtAwake;

    // These names are the keys accepted in the component's JSON object. A key that is not visited
    // here, such as "cuont", gives an unknown field warning.
    void fields(FieldVisitor& v) override
    {
        v.field("absolute", absolute);
        v.field("sibling", sibling);
        v.field("child", child);
        v.field("label", label);
        v.field("keeper", keeper);
        v.field("rewards", rewards);
        v.field("items", items);
        v.field("count", count);
        v.field("ratio", ratio);
        v.field("title", title);
        v.field("spot", spot);
        v.field("tint", tint);
        v.field("flag", flag);
    }
    // Reads a plain field and, through a reference, a component on another element. The result is
    // "7 500" for the main scene only if both were bound before this call.
    void awake() override
    {
        seenAtAwake = std::to_string(count) + " " + (label ? label->text : "no label");
        startRoutine(Wait());
    }
    void onDestroy() override { journal->lines.push_back("Holder onDestroy"); }

private:
    // The loop has no exit, so the guard is destroyed only when the suspended coroutine itself is
    // destroyed, as happens on a scene change.
    Routine Wait()
    {
        Unwound guard;
        for (;;)
            co_await nextFrame();
    }
};

// Calls loadSceneNow from inside the frame, where it must not pull the scene out from under itself.
class Switcher final : public Component {
    PILLOWICK_COMPONENT(Switcher)
public:
    // The call reports success although the switch is put off. The name read straight after it is
    // therefore still that of the running scene.
    void update() override
    {
        if (runtime().loadSceneNow("Other"))
            journal->lines.push_back("still in " + runtime().scene().name());
    }
};

// Relative paths start at the element that owns the component: from Canvas/Panel, "../Top" is
// Canvas/Top and "./Icon" is Canvas/Panel/Icon. Icon and Services stand after the Holder that
// refers to them, so references can be resolved only once the elements exist.
constexpr const char* kMainScene = R"({
  // comments are allowed in scene data
  "name": "Main",
  "gravity": [0, -500],
  "elements": [
    {"name": "Canvas", "children": [
      {"name": "Top", "children": [
        {"name": "Gold", "components": [{"type": "Text", "text": "500"}]}
      ]},
      {"name": "Panel", "position": [10, 20], "rotation": 30, "scale": [2, 2], "size": [300, 200], "tag": "Popup",
       "components": [
        {"type": "Holder", "absolute": "Canvas/Top/Gold", "sibling": "../Top", "child": "./Icon",
         "label": "Canvas/Top/Gold", "keeper": "Services",
         "rewards": [{"name": "gold", "amount": 50, "icon": "./Icon"}, {"name": "gem", "amount": 2, "icon": null}],
         "items": ["Canvas/Top", "./Icon", ""],
         "count": 7, "ratio": 0.25, "title": "Hi", "spot": [3, 4], "tint": [1, 0, 0, 0.5], "flag": true}
       ],
       "children": [{"name": "Icon", "active": false}]}
    ]},
    {"include": "shell/Overlay"},
    {"name": "Services", "persistent": true, "components": [{"type": "Keeper"}]}
  ]
})";

class SceneLoading : public ::testing::Test {
protected:
    // The journal pointer and the component types must be in place before a test loads "Main",
    // since loading looks types up by name and wakes components that write to the journal.
    // Switcher is not registered, as its test adds it in code and no scene data names it.
    SceneLoading() : test(folder.path())
    {
        journal = &record;
        test.registry.add<Holder>();
        test.registry.add<Keeper>();
        folder.write("Main", kMainScene);
        folder.write("shell/Overlay", R"({"elements": [{"name": "Overlay", "components": [{"type": "Image", "sprite": "frame"}]}]})");
        folder.write("Other", R"({"elements": [{"name": "Plain"}]})");
    }
    // This body runs before the members are destroyed, so the record is still there to take the
    // last lines. Clearing the pointer before shutdown would make onDestroy() and the routine
    // guard write through null.
    ~SceneLoading() override
    {
        test.shutdown(); // its components still write to the journal as they go
        journal = nullptr;
    }

    // The order of these members matters. The folder must exist before the runtime is given its
    // path, and destruction in reverse order ends the runtime before the folder and the record.
    Journal record;
    SceneFolder folder;
    TestRuntime test;
};

// References are compared by address with what find() returns, so a different element of the same
// name would not pass.
TEST_F(SceneLoading, BindsReferencesByPathAndSetsEveryFieldBeforeAwake)
{
    ASSERT_TRUE(test.runtime().loadSceneNow("Main"));
    Scene& scene = test.runtime().scene();
    auto* holder = scene.findComponent<Holder>();
    ASSERT_NE(holder, nullptr);

    EXPECT_EQ(holder->absolute.get(), scene.find("Canvas/Top/Gold"));
    EXPECT_EQ(holder->sibling.get(), scene.find("Canvas/Top"));
    EXPECT_EQ(holder->child.get(), scene.find("Canvas/Panel/Icon")) << "inactive elements are found too";
    EXPECT_EQ(holder->label.get(), scene.find("Canvas/Top/Gold")->get<Text>());
    EXPECT_EQ(holder->keeper.get(), test.runtime().persistentScene().findComponent<Keeper>())
        << "a path missing from the scene is looked up among the persistent elements";
    ASSERT_EQ(holder->rewards.size(), 2u);
    EXPECT_EQ(holder->rewards[0].name, "gold");
    EXPECT_EQ(holder->rewards[0].amount, 50);
    EXPECT_EQ(holder->rewards[0].icon.get(), scene.find("Canvas/Panel/Icon"));
    // A JSON null leaves the reference empty while the record itself stays in the list.
    EXPECT_EQ(holder->rewards[1].icon.get(), nullptr);
    ASSERT_EQ(holder->items.size(), 3u);
    EXPECT_EQ(holder->items[0].get(), scene.find("Canvas/Top"));
    EXPECT_EQ(holder->items[1].get(), scene.find("Canvas/Panel/Icon"));
    // An empty path also gives an empty reference, and it keeps its place: three entries in the
    // data make three items.
    EXPECT_EQ(holder->items[2].get(), nullptr);
    EXPECT_EQ(holder->count, 7);
    EXPECT_FLOAT_EQ(holder->ratio, 0.25f);
    EXPECT_EQ(holder->title, "Hi");
    EXPECT_EQ(holder->spot, (Vec2{3, 4}));
    EXPECT_EQ(holder->tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(holder->flag);
    // The 7 is Holder's own count and the 500 is the text on Gold, read through the label
    // reference.
    EXPECT_EQ(holder->seenAtAwake, "7 500");

    Element& panel = holder->element();
    EXPECT_EQ(panel.localPosition(), (Vec2{10, 20}));
    EXPECT_FLOAT_EQ(panel.localRotation(), 30);
    EXPECT_EQ(panel.localScale(), (Vec2{2, 2}));
    EXPECT_EQ(panel.size(), (Vec2{300, 200}));
    EXPECT_TRUE(panel.compareTag("Popup"));
    EXPECT_FALSE(scene.find("Canvas/Panel/Icon")->activeSelf());

    // The include's elements sit where the include stood; the persistent element has moved out.
    ASSERT_EQ(scene.root().childCount(), 2u);
    EXPECT_EQ(scene.root().child(1)->name(), "Overlay");
    EXPECT_EQ(scene.root().child(1)->get<Image>()->sprite, "frame");
    EXPECT_EQ(scene.physics().gravity(), (Vec2{0, -500}));
    EXPECT_EQ(scene.name(), "Main");
}

// Loads Main, then Other, then Main again. The second Main load meets its persistent Services
// entry while the first Keeper is still alive.
TEST_F(SceneLoading, APersistentElementSurvivesLoadsAndStaysSingle)
{
    ASSERT_TRUE(test.runtime().loadSceneNow("Main"));
    Keeper* first = test.runtime().find<Keeper>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->scene(), &test.runtime().persistentScene());

    ASSERT_TRUE(test.runtime().loadSceneNow("Other"));
    // Other has no Keeper, so the one found here can only be the survivor from the first load.
    EXPECT_EQ(test.runtime().find<Keeper>(), first);
    ASSERT_TRUE(test.runtime().loadSceneNow("Main"));

    EXPECT_EQ(test.runtime().persistentScene().findComponents<Keeper>().size(), 1u);
    EXPECT_EQ(test.runtime().find<Keeper>(), first);
    EXPECT_EQ(record.keeperAwakes, 1) << "the dropped duplicate woke";
    // The reloaded Holder must bind to the surviving Keeper, not to the dropped duplicate from its
    // own file.
    EXPECT_EQ(test.runtime().scene().findComponent<Holder>()->keeper.get(), first);
}

// The routine has to be suspended in Wait() when the scene goes, which is why some frames run
// first.
TEST_F(SceneLoading, ASceneChangeDestroysTheOldComponentsAndEndsTheirRoutines)
{
    ASSERT_TRUE(test.runtime().loadSceneNow("Main"));
    test.frames(3);
    // Taken before the change to show that a reference held from outside turns false once its
    // component is destroyed.
    Ref<Holder> old = test.runtime().scene().findComponent<Holder>();

    test.runtime().loadScene("Other"); // as game code does: at the end of the frame
    EXPECT_EQ(test.runtime().scene().name(), "Main");
    test.frames(1);

    EXPECT_EQ(test.runtime().scene().name(), "Other");
    EXPECT_FALSE(old);
    // The order is part of the check: onDestroy() runs while the routine is still alive, and the
    // routine is unwound after it.
    EXPECT_EQ(record.lines, (std::vector<std::string>{"Holder onDestroy", "routine unwound"}));
    EXPECT_EQ(test.runtime().scheduler().waitingRoutines(), 0u);
}

// The starting scene has an empty name, so the line Switcher records ends right after "still in ".
// One line means that update() ran once before the switch took place.
TEST_F(SceneLoading, LoadSceneNowFromGameCodeWaitsForTheEndOfTheFrame)
{
    test.root().createChild("Switch").add<Switcher>();

    test.frames(1);

    EXPECT_EQ(record.lines, (std::vector<std::string>{"still in "}));
    EXPECT_EQ(test.runtime().scene().name(), "Other");
    EXPECT_TRUE(test.log.contains("use loadScene"));
}

// Each mistake is of a different kind: misspelt keys on an element, a component and a record, an
// unknown type, a path to nothing, a value of the wrong type, a path climbing above the root, and
// an element lacking the wanted component.
TEST_F(SceneLoading, MistakesInTheDataAreWarningsNamingWhereTheyAre)
{
    folder.write("Faulty", R"({"elements": [
      {"name": "Box", "postion": [1, 2], "components": [
        {"type": "Nope"},
        {"type": "Holder", "cuont": 3, "absolute": "Missing/Path", "count": "seven", "sibling": "../../../Far",
         "label": "Box", "rewards": [{"name": "x", "amonut": 1}]}
      ]}
    ]})");

    // The load still succeeds, because such mistakes cost the one key or component and not the
    // scene.
    ASSERT_TRUE(test.runtime().loadSceneNow("Faulty"));

    std::vector<std::string> warnings;
    for (const LogLine& line : test.log.lines()) {
        if (line.level == LogLine::Level::Warning)
            warnings.push_back(line.text);
    }
    // True when a single warning contains all the given parts. Matching them within one message
    // keeps a place from one warning and a problem from another from passing together.
    auto warned = [&](const std::vector<std::string>& parts) {
        for (const std::string& text : warnings) {
            bool all = true;
            for (const std::string& part : parts)
                all = all && text.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(warned({"Faulty.json", "'Box'", "unknown key \"postion\""}));
    EXPECT_TRUE(warned({"Faulty.json", "'Box'", "unknown component type 'Nope'"}));
    EXPECT_TRUE(warned({"component 'Holder'", "unknown field 'cuont'"}));
    EXPECT_TRUE(warned({"scene 'Faulty'", "element 'Box'", "field 'absolute'", "Missing/Path"}));
    EXPECT_TRUE(warned({"field 'count'", "whole number", "\"seven\""}));
    EXPECT_TRUE(warned({"field 'sibling'", "../../../Far"}));
    EXPECT_TRUE(warned({"field 'label'", "has no component"}));
    EXPECT_TRUE(warned({"record 'rewards[0]'", "unknown field 'amonut'"}));

    auto* holder = test.runtime().scene().findComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    // A value of the wrong type leaves the field at its initial value.
    EXPECT_EQ(holder->count, 0);
    EXPECT_FALSE(holder->absolute);
}

// Other is loaded first so that after each failure there is a known scene that must still be
// running.
TEST_F(SceneLoading, AFileThatCannotBeReadOrParsedFailsTheLoadAndNamesIt)
{
    ASSERT_TRUE(test.runtime().loadSceneNow("Other"));
    folder.write("Broken", R"({"elements": [ {"name": "A",, } ]})");
    folder.write("BadInclude", R"({"elements": [ {"include": "shell/Gone"} ]})");
    // Includes itself, so the load has to notice the cycle and fail instead of recursing without
    // end.
    folder.write("Loop", R"({"elements": [ {"include": "Loop"} ]})");

    struct Case {
        const char* scene;
        const char* named;
    };
    // The second member is the text the error must contain. For BadInclude that is the included
    // file, Gone.json, not the scene that asked for it; "../Other" is a name that climbs out of
    // the scene folder.
    for (const Case& failing : {Case{"Absent", "Absent.json"}, Case{"Broken", "Broken.json"},
             Case{"BadInclude", "Gone.json"}, Case{"Loop", "Loop"}, Case{"../Other", "../Other"}}) {
        SCOPED_TRACE(failing.scene);
        EXPECT_FALSE(test.runtime().loadSceneNow(failing.scene));
        ASSERT_FALSE(test.log.lines().empty());
        EXPECT_EQ(test.log.lines().back().level, LogLine::Level::Error);
        EXPECT_NE(test.log.lines().back().text.find(failing.named), std::string::npos) << test.log.lines().back().text;
        EXPECT_EQ(test.runtime().scene().name(), "Other") << "a failed load replaced the scene";
    }
}

} // namespace
} // namespace engine::testing
