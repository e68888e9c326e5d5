/*
 * Runs the dropdown on a 1080 × 1920 test screen, from clamping its value to opening, picking from
 * and closing its list. The fixture builds a small scene, records value notifications and steps
 * one frame so the canvas is placed before a test taps in screen pixels. Taps reach the dropdown
 * through the event system, and tests then read its value, caption and notifications. These pile
 * up over a whole test, so the tables of steps depend on their order.
 */
#include <functional>
#include <string>
#include <vector>

#include "events_fixture.h"
#include "platform/render/Texture.h"
#include "platform/scene/Template.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

// A dropdown at (540, 1500) sized 400 × 100 whose template hangs below it: an inactive
// "Template" holding a content rect with one 80-high item (toggle, checkmark, label).
class DropdownTest : public UiPointerTest {
protected:
    DropdownTest() {
        canvas = &overlayCanvas();
        // Spans x 340..740 and y 1450..1550 on screen. The template's centre (200, -200) counts
        // from the corner (340, 1450), so it lands at (540, 1250) and the template covers y
        // 1050..1450.
        UiImage& box = image("Dropdown", canvas->transform(), {540, 1500}, {400, 100});
        dropdown = &box.gameObject().addComponent<Dropdown>();
        caption = &make("Label", &box.transform()).addComponent<Text>();
        stretch(caption->gameObject());
        dropdown->setCaptionText(Ref<Graphic>(caption));

        // Template: 400 × 400 just below the dropdown (local to the dropdown's bottom-left).
        UiImage& tpl = image("Template", box.transform(), {200, -200}, {400, 400});
        // Content and item hang from the top, so a taller content grows downwards.
        SceneObject& content = make("Content", &tpl.transform());
        topRow(content, 0.0f);
        UiImage& item = image("Item", content.transform(), {0, 0}, {0, 0});
        topRow(item.gameObject(), -40.0f);
        UiImage& check = image("Item Checkmark", item.transform(), {20, 40}, {40, 40});
        make("Item Label", &item.transform()).addComponent<Text>();
        Toggle& toggle = item.gameObject().addComponent<Toggle>();
        toggle.setGraphic(Ref<Graphic>(&check));
        tpl.gameObject().setActive(false);

        dropdown->onValueChanged().add([this](int v) { changes.push_back(v); });
        ready();
    }

    // Full width of the parent, 80 high, its centre at `y` from the parent's top edge (0: its top edge
    // on the parent's).
    static void topRow(SceneObject& o, float y) {
        Transform& t = o.transform();
        t.makeRect();
        t.setAnchorMin({0.0f, 1.0f});
        t.setAnchorMax({1.0f, 1.0f});
        // With y = -40 the centre pivot puts an 80-high row flush with the parent's top edge. With
        // y = 0 the top pivot gives the same place, but a growing height then extends only
        // downwards.
        t.setPivot({0.5f, y == 0.0f ? 1.0f : 0.5f});
        t.setAnchoredPosition({0.0f, y});
        // The anchors span the parent's width, so a delta of 0 there means full width; in height
        // both anchors coincide and 80 is the height itself.
        t.setSizeDelta({0.0f, 80.0f});
    }

    // The text shown by every item of the open list, in order.
    std::vector<std::string> itemTexts() const {
        std::vector<std::string> out;
        SceneObject* list = dropdown->list().get();
        if (!list) return out;
        for (Toggle* t : list->getComponentsInChildren<Toggle>()) {
            // Relies on each item having a Text on or below its toggle, which the template's Item
            // Label provides.
            out.push_back(t->gameObject().getComponentInChildren<Text>()->text());
        }
        return out;
    }

    Canvas* canvas = nullptr;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> changes;
};

TEST_F(DropdownTest, ValueIsClampedAndNotifiesOnlyOnChange) {
    // The steps share one dropdown, each starting where the previous one ended, and `changes` is
    // the whole history so far. A step added in the middle alters the expectations after it.
    struct Step {
        const char* name;
        std::function<void()> act;
        int value;
        std::string caption;
        std::vector<int> changes;
    };
    const Step steps[] = {
        {"no options: setting does nothing", [&] { dropdown->setValue(2); }, 0, "", {}},
        {"options refresh the caption", [&] { dropdown->addOptions({"Local", "Test", "Release"}); }, 0, "Local", {}},
        {"setValue notifies", [&] { dropdown->setValue(2); }, 2, "Release", {2}},
        {"the same value again does not", [&] { dropdown->setValue(2); }, 2, "Release", {2}},
        {"without notify raises nothing", [&] { dropdown->setValueWithoutNotify(1); }, 1, "Test", {2}},
        {"too high is clamped", [&] { dropdown->setValue(9); }, 2, "Release", {2, 2}},
        {"negative is clamped", [&] { dropdown->setValue(-3); }, 0, "Local", {2, 2, 0}},
        {"fewer options pull the value in",
         [&] {
             // Index 2 is the last of three options; a list of one leaves only index 0. Neither
             // call may add to `changes`.
             dropdown->setValueWithoutNotify(2);
             dropdown->setOptions({{"A", nullptr}});
         },
         0, "A", {2, 2, 0}},
        {"clearing empties the caption", [&] { dropdown->clearOptions(); }, 0, "", {2, 2, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(dropdown->value(), s.value);
        EXPECT_EQ(caption->text(), s.caption);
        EXPECT_EQ(changes, s.changes);
    }
}

TEST_F(DropdownTest, ShowBuildsItemsAndATapSelectsAndHides) {
    dropdown->addOptions({"Local", "Test", "Release"});
    dropdown->setValueWithoutNotify(1);
    tap({540, 1500});
    ASSERT_TRUE(dropdown->isShown());
    // This reference and the toggles taken from it are good only until the list is torn down, so
    // they are not used after the tap that picks an item.
    SceneObject& list = *dropdown->list();
    EXPECT_EQ(list.name(), "Dropdown List");
    EXPECT_TRUE(list.activeInHierarchy());
    EXPECT_EQ(itemTexts(), (std::vector<std::string>{"Local", "Test", "Release"}));
    // The chosen option's toggle is on; items stack one item height apart.
    std::vector<Toggle*> toggles = list.getComponentsInChildren<Toggle>();
    ASSERT_EQ(toggles.size(), 3u);
    for (size_t i = 0; i < toggles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toggles[i]->isOn(), i == 1);
        // Gives -40, -120 and -200 for items 0 to 2, measured from the content's top edge.
        EXPECT_EQ(toggles[i]->transform().anchoredPosition().y, -40.0f - 80.0f * static_cast<float>(i));
    }
    EXPECT_TRUE(changes.empty());

    // Items in screen pixels: the template's top is at 1450, so item i is centred at 1410 - 80 i.
    tap({540, 1410 - 80 * 2});
    EXPECT_FALSE(dropdown->isShown());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "Release");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    host.step(1);  // the list is torn down
    EXPECT_EQ(canvas->transform().find("Dropdown")->find("Dropdown List"), nullptr);

    struct Case {
        const char* name;
        std::function<void()> act;
        bool shown;
    };
    // Runs in order on the dropdown left closed at value 2 by the part above; the second case
    // needs the list the first one opened.
    const Case cases[] = {
        {"a click opens", [&] { tap({540, 1500}); }, true},
        {"a second click on the dropdown closes", [&] { tap({540, 1500}); }, false},
        {"a press outside closes",
         [&] {
             tap({540, 1500});
             tap({100, 100});
         },
         false},
        {"tapping the chosen item closes without a change",
         [&] {
             // Item 2 is centred at 1410 - 160 = 1250 and is already the value, so picking it
             // closes the list without adding a second 2 to `changes`.
             tap({540, 1500});
             tap({540, 1410 - 80 * 2});
         },
         false},
        {"not interactable: a click does not open",
         [&] {
             dropdown->setInteractable(false);
             tap({540, 1500});
             dropdown->setInteractable(true);
         },
         false},
        {"disabling hides", [&] {
             dropdown->show();
             // The check runs after the dropdown is enabled again, so the list must also stay
             // closed then.
             dropdown->setEnabled(false);
             dropdown->setEnabled(true);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(dropdown->isShown(), c.shown);
        EXPECT_EQ(changes, (std::vector<int>{2}));
    }
}

TEST_F(DropdownTest, OptionImagesShowOnTheCaptionAndTheItems) {
    Texture texture(4, 4);
    auto flag = Sprite::create(&texture, Rect(0.0f, 0.0f, 4.0f, 4.0f), {0.5f, 0.5f});
    UiImage& captionImage = image("Flag", dropdown->transform(), {40, 50}, {40, 40});
    dropdown->setCaptionImage(Ref<UiImage>(&captionImage));
    // The image goes into the template's item before show(), because the items are built from it
    // and each then has an Item Image of its own. The path also has to reach into an inactive
    // object.
    Transform& item = *canvas->transform().find("Dropdown/Template/Content/Item");
    image("Item Image", item, {60, 40}, {40, 40});
    dropdown->setOptions({{"English", Ref<Sprite>(flag.get())}, {"Plain", nullptr}});
    EXPECT_EQ(captionImage.sprite().get(), flag.get());
    EXPECT_TRUE(captionImage.enabled());
    dropdown->setValue(1);
    EXPECT_EQ(captionImage.sprite(), nullptr);
    EXPECT_FALSE(captionImage.enabled());

    dropdown->show();
    ASSERT_TRUE(dropdown->isShown());
    std::vector<Toggle*> toggles = dropdown->list()->getComponentsInChildren<Toggle>();
    ASSERT_EQ(toggles.size(), 2u);
    UiImage* first = toggles[0]->transform().find("Item Image")->gameObject().getComponent<UiImage>();
    UiImage* second = toggles[1]->transform().find("Item Image")->gameObject().getComponent<UiImage>();
    EXPECT_EQ(first->sprite().get(), flag.get());
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(second->enabled());
    dropdown->hide();
}

TEST_F(DropdownTest, AMissingTemplateOpensNothing) {
    // The fixture sets no template reference on the dropdown, so the child's name is the only
    // link. After the rename show() has nothing to build from and must return with the list
    // closed.
    canvas->transform().find("Dropdown/Template")->gameObject().setName("Other");
    dropdown->addOptions({"a"});
    dropdown->show();
    EXPECT_FALSE(dropdown->isShown());
}

TEST_F(DropdownTest, ComesFromATemplate) {
    // The JSON names its components by strings, so the UI types are registered before it is
    // parsed.
    registerUiTypes();
    std::string error;
    auto tpl = Template::parse(R"({"name":"Panel","components":[{"type":"Canvas"}],
        "children":[{"name":"DropdownBundleServer","components":[{"type":"Image"},
            {"type":"Dropdown","fields":{"options":[{"text":"Local"},{"text":"Test"},{"text":"Release"}],
             "value":1,"captionText":{"ref":"DropdownBundleServer/Label","component":"Text"}}}],
            "children":[{"name":"Label","components":[{"type":"Text"}]}]}]})",
                               "Panel", {}, &error);
    ASSERT_TRUE(tpl) << error;
    SceneObject& panel = host.runtime().scene().instantiate(*tpl);
    Dropdown* d = panel.transform().find("DropdownBundleServer")->gameObject().getComponent<Dropdown>();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->options().size(), 3u);
    EXPECT_EQ(d->value(), 1);
    // The label has no text of its own in the JSON, so "Test" shows that the reference was
    // resolved and option 1 written to it. The downcast holds because the reference asks for the
    // Text component.
    EXPECT_EQ(static_cast<Text&>(*d->captionText()).text(), "Test");
}

}  // namespace
}  // namespace platform
