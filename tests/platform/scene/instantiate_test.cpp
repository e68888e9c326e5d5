/*
 * Checks how live object trees are built, either by copying an existing object or by parsing a
 * JSON template and instantiating it. Both ways end in SceneGraph::instantiate, and the fields
 * listed in a component's jsonFields are the ones that carry values over. The fixture registers
 * Label and Button by name and captures the log, because the parsing tests look components up by
 * type name and count log entries. References are the main subject: those that point inside the
 * copied tree must move to the copy, and those that point outside must stay.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"

namespace platform {
namespace {

// The constructor values differ from those the tests set, so a copied field can be told from a
// freshly constructed one. Only members listed in jsonFields are read from JSON or copied.
struct Label : Behaviour {
    std::string text = "ctor";
    int size = 10;
    Vector2 offset{1, 1};
    std::string scratch = "ctor";  // not registered: copies get the constructor value
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(text), PJ_FIELD(size), PJ_FIELD(offset)};
};

// Holds one reference of each kind: to a component, an object, a transform, a list of objects and
// an asset. Each kind is resolved or remapped by its own declared type.
struct Button : Behaviour {
    Ref<Label> label;
    Ref<SceneObject> outer;
    Ref<Transform> frame;
    std::vector<Ref<SceneObject>> items;
    Ref<Object> icon;
    int clicks = 0;  // not registered
    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(label), PJ_FIELD(outer), PJ_FIELD(frame), PJ_FIELD(items), PJ_FIELD(icon)};
};

// Has no jsonFields and is never given to the registry, so a copy gets the component but not its
// value.
struct Unregistered : Behaviour {
    int value = 1;
};

// The registry and the log are reached through static calls and outlive a test, so TearDown takes
// back what SetUp put there. Log entries are cleared at the start because tests compare exact
// counts.
class Registered : public ::testing::Test {
protected:
    void SetUp() override {
        ComponentRegistry::registerComponent<Label>("Label");
        ComponentRegistry::registerComponent<Button>("Button");
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        ComponentRegistry::remove("Label");
        ComponentRegistry::remove("Button");
        Log::setCapture(false);
    }
    SceneGraph graph{std::string()};
};

TEST_F(Registered, InstantiateCopiesRegisteredFieldsAndRemapsInnerReferences) {
    // Lies beside Panel rather than under it, so references to it must survive the copy unchanged.
    SceneObject& outside = graph.createObject("Outside");
    SceneObject& panel = graph.createObject("Panel");
    SceneObject& labelObject = graph.createObject("Caption", &panel.transform());
    Label& label = labelObject.addComponent<Label>();
    label.text = "Hello";
    label.size = 3;
    label.offset = {4, 5};
    label.scratch = "changed";
    // The enabled flag is not in jsonFields, yet the copy must have it too.
    label.setEnabled(false);
    labelObject.addComponent<Unregistered>().value = 7;
    Button& button = panel.addComponent<Button>();
    button.label = &label;
    button.outer = &outside;
    button.frame = &panel.transform();
    // One entry points into the copied tree and one out of it, so remapping has to be decided for
    // each element of the list.
    button.items = {Ref<SceneObject>(&labelObject), Ref<SceneObject>(&outside)};
    button.clicks = 5;
    panel.transform().setLocalPosition({1, 2, 3});
    SceneObject& hiddenChild = graph.createObject("Hidden", &panel.transform());
    hiddenChild.setActive(false);

    SceneObject& copy = graph.instantiate(panel);

    EXPECT_EQ(copy.name(), "Panel(Clone)");
    ASSERT_EQ(copy.childCount(), 2u);
    EXPECT_EQ(copy.child(0).name(), "Caption");
    EXPECT_FALSE(copy.child(1).activeSelf()) << "activeSelf is copied";
    EXPECT_EQ(copy.transform().localPosition(), Vector3(1, 2, 3));
    auto* copyButton = copy.getComponent<Button>();
    auto* copyLabel = copy.child(0).getComponent<Label>();
    ASSERT_NE(copyButton, nullptr);
    ASSERT_NE(copyLabel, nullptr);
    // The copy must own a new Label; otherwise the remapping check below would also pass for a
    // shared one.
    EXPECT_NE(copyLabel, &label);

    EXPECT_EQ(copyButton->label.get(), copyLabel) << "inner reference remapped";
    EXPECT_EQ(copyButton->frame.get(), &copy.transform()) << "reference to the copied root remapped";
    EXPECT_EQ(copyButton->outer.get(), &outside) << "outer reference kept";
    ASSERT_EQ(copyButton->items.size(), 2u);
    EXPECT_EQ(copyButton->items[0].get(), &copy.child(0));
    EXPECT_EQ(copyButton->items[1].get(), &outside);

    EXPECT_EQ(copyLabel->text, "Hello");
    EXPECT_EQ(copyLabel->size, 3);
    EXPECT_EQ(copyLabel->offset, Vector2(4, 5));
    EXPECT_FALSE(copyLabel->enabled());
    EXPECT_EQ(copyLabel->scratch, "ctor") << "unregistered field takes its constructor value";
    EXPECT_EQ(copyButton->clicks, 0) << "unregistered field takes its constructor value";
    auto* copyUnregistered = copy.child(0).getComponent<Unregistered>();
    ASSERT_NE(copyUnregistered, nullptr) << "an unregistered type is still copied";
    EXPECT_EQ(copyUnregistered->value, 1);

    EXPECT_TRUE(copyButton->hasAwoken()) << "awake runs inside instantiate";
    EXPECT_TRUE(copyButton->isActiveAndEnabled());
    EXPECT_TRUE(copyLabel->hasAwoken()) << "disabled components are awoken too";
    EXPECT_FALSE(copyLabel->isActiveAndEnabled());

    // The source here is itself a child of Panel. The copy goes under the given parent, not next
    // to its original.
    SceneObject& nested = graph.instantiate(labelObject, &outside.transform());
    EXPECT_EQ(nested.name(), "Caption(Clone)");
    EXPECT_EQ(nested.transform().parent(), &outside.transform());
}

// A "ref" is a path of child names, with "." for the starting object. The optional "component"
// picks a component on the target; "frame" has none and still resolves to a Transform because of
// the field's type. Button refers to a Label that appears later in the text, so references can
// only be resolved once the children exist.
const char* kPanelTemplate = R"({
  "name":"Panel","active":true,"layer":"UI",
  "transform":{"position":{"x":1,"y":2,"z":0},"rotation":{"x":0,"y":0,"z":90},"scale":{"x":2,"y":2,"z":1}},
  "rect":{"anchorMin":{"x":0,"y":0},"anchorMax":{"x":1,"y":1},"sizeDelta":{"x":-10,"y":-20}},
  "components":[{"type":"Button","fields":{"label":{"ref":"Body/Caption","component":"Label"},
                                          "frame":{"ref":"."},
                                          "items":[{"ref":"Body"},null],
                                          "icon":{"asset":"coin"}}}],
  "children":[{"name":"Body","active":false,"children":[
      {"name":"Caption","components":[{"type":"Label","fields":{"text":"Hi","size":12,"offset":{"x":3,"y":4}}}]}]}]
})";

TEST_F(Registered, TemplateReadsTreeFieldsAndReferences) {
    // An empty object is enough for a valid template. It serves as the asset behind "icon" and has
    // to stay alive until the last check, since the lookup hands out a reference to it.
    std::unique_ptr<Template> coin = Template::parse("{}", "coin", nullptr);
    // An unknown key gives a null reference, which the parser treats as unresolved.
    auto lookup = [&coin](const std::string& key) { return key == "coin" ? Ref<Object>(coin.get()) : Ref<Object>(); };
    std::string error;
    auto tpl = Template::parse(kPanelTemplate, "PanelAsset", lookup, &error);
    ASSERT_TRUE(tpl) << error;
    EXPECT_EQ(Log::entries().size(), 0u) << "a clean template logs nothing";
    EXPECT_FALSE(tpl->root().isLive()) << "templates are inert";
    EXPECT_EQ(tpl->name(), "PanelAsset");

    SceneObject& live = graph.instantiate(*tpl);
    EXPECT_EQ(live.name(), "Panel(Clone)");
    // The template names the layer as "UI"; the object stores its number, 5.
    EXPECT_EQ(live.layer(), 5);
    // The "rect" member is what turns the plain transform into a rect transform.
    EXPECT_TRUE(live.transform().isRect());
    EXPECT_EQ(live.transform().sizeDelta(), Vector2(-10, -20));
    EXPECT_EQ(live.transform().anchorMax(), Vector2(1, 1));
    // Compared with a tolerance because the angle is read back from a rotation, which need not
    // return exactly 90.
    EXPECT_NEAR(live.transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(live.transform().localScale(), Vector3(2, 2, 1));
    ASSERT_EQ(live.childCount(), 1u);
    SceneObject& body = live.child(0);
    EXPECT_FALSE(body.activeSelf());
    auto* button = live.getComponent<Button>();
    auto* label = body.child(0).getComponent<Label>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Hi");
    EXPECT_EQ(label->size, 12);
    EXPECT_EQ(label->offset, Vector2(3, 4));
    EXPECT_EQ(button->label.get(), label);
    EXPECT_EQ(button->frame.get(), &live.transform());
    ASSERT_EQ(button->items.size(), 2u);
    EXPECT_EQ(button->items[0].get(), &body);
    // A JSON null keeps its place as a null entry, so the list still has two elements.
    EXPECT_TRUE(button->items[1] == nullptr);
    EXPECT_EQ(button->icon.get(), coin.get()) << "asset references are kept";
    // Caption is active itself, but its parent Body is not, and that is enough to hold awake back.
    EXPECT_FALSE(label->hasAwoken()) << "under an inactive child: not awoken yet";
    EXPECT_TRUE(button->hasAwoken());
}

// Each case has one fault that parsing survives: a template still comes back, the faulty part is
// dropped and a single entry is logged. An unknown component type is an error and the other cases
// are warnings. Text that is not a JSON object gives no template at all, which the end of the test
// covers.
TEST_F(Registered, TemplateReadingErrors) {
    struct Case {
        const char* name;
        const char* json;
        LogLevel level;
        const char* message;
        // Two Labels never occur, so this is 0 or 1. It shows that a fault does not take its valid
        // neighbours with it: after the unknown type 'Nope', the Label next to it remains.
        size_t labels;  // Label components that survive
    };
    const std::vector<Case> cases = {
        {"unknown component type", R"({"name":"T","components":[{"type":"Nope"},{"type":"Label"}]})",
         LogLevel::Error, "unknown component type 'Nope'", 1},
        {"unknown field", R"({"name":"T","components":[{"type":"Label","fields":{"colour":1,"text":"x"}}]})",
         LogLevel::Warning, "unknown field Label.colour", 1},
        {"unresolved path", R"({"name":"T","components":[{"type":"Button","fields":{"label":{"ref":"Missing"}}}]})",
         LogLevel::Warning, "unresolved reference", 0},
        {"component not on the target",
         R"({"name":"T","components":[{"type":"Button","fields":{"label":{"ref":".","component":"Label"}}}]})",
         LogLevel::Warning, "unresolved reference", 0},
        {"unknown asset", R"({"name":"T","components":[{"type":"Button","fields":{"icon":{"asset":"none"}}}]})",
         LogLevel::Warning, "unresolved reference", 0},
        {"components not a list", R"({"name":"T","components":{"type":"Label"}})", LogLevel::Warning,
         "\"components\" of 'T' is not an array", 0},
        {"children not a list", R"({"name":"T","components":[{"type":"Label"}],"children":{"name":"C"}})",
         LogLevel::Warning, "\"children\" of 'T' is not an array", 1},
    };
    for (const Case& c : cases) {
        // The counts below are exact, so entries from the previous case must go first.
        Log::clear();
        std::string error;
        auto tpl = Template::parse(c.json, "T", nullptr, &error);
        ASSERT_TRUE(tpl) << c.name << ": " << error;
        EXPECT_EQ(Log::count(c.level, c.message), 1u) << c.name;
        EXPECT_EQ(Log::entries().size(), 1u) << c.name << ": exactly one entry";
        SceneObject& live = graph.instantiate(*tpl);
        // Cases without a Button skip this. Where there is one, a reference that could not be
        // resolved must be null.
        if (auto* button = live.getComponent<Button>()) {
            EXPECT_TRUE(button->label == nullptr && button->icon == nullptr) << c.name;
        }
        EXPECT_EQ(live.getComponents<Label>().size(), c.labels) << c.name;
        if (c.labels == 1) {
            // The unknown-field case is the one that sets "text", so it reads "x"; the other
            // surviving Labels keep "ctor".
            EXPECT_EQ(live.getComponent<Label>()->text, std::string(c.name) == "unknown field" ? "x" : "ctor")
                << c.name << ": known fields are still read";
        }
    }

    std::string error;
    // Broken syntax returns null and the message carries the template's name, so the bad asset can
    // be found.
    EXPECT_EQ(Template::parse("{broken", "Bad", nullptr, &error), nullptr);
    EXPECT_NE(error.find("Bad"), std::string::npos);
    // Valid JSON, but an array at the top level is refused as well.
    EXPECT_EQ(Template::parse("[1]", "Arr", nullptr, &error), nullptr);
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
}

TEST_F(Registered, DestroyedTemplateAndOriginalCannotBeInstantiated) {
    SceneObject& o = graph.createObject("O");
    graph.destroy(o);
    // No frame is stepped after destroy(), so the object must count as destroyed at once.
    EXPECT_THROW(graph.instantiate(o), NullObjectError);
    auto tpl = Template::parse("{}", "T", nullptr);
    // The unique_ptr still owns the template; the mark alone must make instantiate throw.
    tpl->markDestroyed();
    EXPECT_THROW(graph.instantiate(*tpl), NullObjectError);
}

}  // namespace
}  // namespace platform
