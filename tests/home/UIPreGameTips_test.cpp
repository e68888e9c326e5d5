// The message box of the start-up on its built-in template under "PopUp": which buttons and labels
// each builder call leaves, presses by path (hide first, then the button's action once; the centre
// press then the added callbacks), drawing above its siblings, and unloading.
#include "home/UIPreGameTips.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/data/LocalizationManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

// Each test gets a new box under this world's pop-up layer, along with a list of the actions its
// buttons ran.
class PreGameTipsTest : public testing::WindowWorld {
protected:
    PreGameTipsTest() {
        // The language is chosen before the texts are loaded; the expected "Message", "OK" and
        // "Cancel" depend on both.
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        LocalizationManager::LoadLocal();
        // The box is shared through Instance, so one left by an earlier test is dropped before a
        // new one is built under the current layer.
        UIPreGameTips::Reset();
        box = &UIPreGameTips::Instance();
    }
    ~PreGameTipsTest() override {
        // Drops the box while the world it hangs in still exists, then empties the static text
        // table for the next test.
        UIPreGameTips::Reset();
        LocalizationManager::m_LocalizationData.clear();
    }
    // Which buttons show, as "L R C" with "-" for a hidden one.
    std::string Buttons() const {
        // A button that isn't there counts as hidden, so the lambda is usable on a box without its
        // parts.
        auto shown = [](const platform::Ref<platform::Button>& b, char c) {
            return b && b->gameObject().activeSelf() ? c : '-';
        };
        return std::string{shown(box->buttonLeft, 'L'), ' ', shown(box->buttonRight, 'R'), ' ',
                           shown(box->buttonCenter, 'C')};
    }
    std::function<void()> Logs(std::string what) {
        // The name gets " (box up)" added if the box still shows when the action runs. A check for
        // the bare name therefore also proves that the box was hidden first.
        return [this, what] { ran.push_back(what + (box->IsShowing() ? " (box up)" : "")); };
    }
    // A tap on the object at `path` below the box's root.
    void Press(std::string_view path) { testsupport::TapCentre(host, *box->transform, path, 0.005f, 0.005f); }

    UIPreGameTips* box = nullptr;
    std::vector<std::string> ran;
};

TEST_F(PreGameTipsTest, ItIsBuiltHiddenUnderPopUpAndShowsAboveItsSiblings) {
    ASSERT_NE(box->transform, nullptr);
    EXPECT_EQ(box->transform->parent(), manager->layerPopUp());
    EXPECT_FALSE(box->transform->gameObject().activeSelf());
    EXPECT_FALSE(UIPreGameTips::Unloaded);
    for (auto* part : {box->textTitle.get(), box->textTips.get(), box->textButtonLeft.get(), box->textButtonRight.get(),
                       box->textButtonCenter.get()}) {
        EXPECT_NE(part, nullptr);
    }
    // Created after the box, so it is the last child, drawn on top, until ShowMessage moves the
    // box behind it in the order.
    platform::SceneObject& sibling = host.runtime().scene().createObject("Later", manager->layerPopUp());
    (void)sibling;
    box->ShowMessage();
    EXPECT_TRUE(box->IsShowing());
    EXPECT_TRUE(box->transform->gameObject().activeSelf());
    const platform::Transform* popUp = manager->layerPopUp();
    EXPECT_EQ(&popUp->getChild(popUp->childCount() - 1), box->transform.get()) << "drawn last";
    box->Hide();
    EXPECT_FALSE(box->IsShowing());
    EXPECT_FALSE(box->transform->gameObject().activeSelf());
}

TEST_F(PreGameTipsTest, EachSetterLeavesItsButtonsAndLabels) {
    struct Case {
        const char* what;
        std::function<void(UIPreGameTips&)> setUp;
        std::string buttons;
        std::string left, right, centre;  // the labels after the set-up
    };
    // The cases follow from three rules: the centre button hides the left and right ones, the left
    // button hides the centre one but leaves the right alone, and SetNoButton hides all three.
    // Labels survive hiding, which is why "Cancel" and "OK" remain in the last case.
    const Case cases[] = {
        {"centre only, empty label", [](UIPreGameTips& b) { b.SetCenterButton({}); }, "- - C", "", "", "OK"},
        {"centre after left and right", [](UIPreGameTips& b) { b.SetLeftButton({}).SetRightButton({}).SetCenterButton({}, "Go"); },
         "- - C", "Cancel", "OK", "Go"},
        {"left after centre: the right one keeps its visibility",
         [](UIPreGameTips& b) { b.SetCenterButton({}).SetLeftButton({}, "Later"); }, "L - -", "Later", "", "OK"},
        {"a blank left label is the default, a blank right label stays",
         [](UIPreGameTips& b) { b.SetLeftButton({}, " ").SetRightButton({}, " "); }, "L R -", "Cancel", " ", ""},
        {"no button", [](UIPreGameTips& b) { b.SetLeftButton({}).SetRightButton({}).SetNoButton(); }, "- - -", "Cancel",
         "OK", ""},
    };
    for (const Case& c : cases) {
        // All cases share one box, so its buttons and labels are cleared first; whatever is seen
        // afterwards comes from the case's own calls.
        for (auto* b : {box->buttonLeft.get(), box->buttonRight.get(), box->buttonCenter.get()}) b->gameObject().setActive(false);
        for (auto* label : {box->textButtonLeft.get(), box->textButtonRight.get(), box->textButtonCenter.get()}) {
            label->setText("");
        }
        c.setUp(*box);
        EXPECT_EQ(Buttons(), c.buttons) << c.what;
        EXPECT_EQ(box->textButtonLeft->text(), c.left) << c.what;
        EXPECT_EQ(box->textButtonRight->text(), c.right) << c.what;
        EXPECT_EQ(box->textButtonCenter->text(), c.centre) << c.what;
    }
}

TEST_F(PreGameTipsTest, AnEmptyTitleIsTheLocalisedDefault) {
    // The named title comes first, so the test shows that an empty one replaces it with the
    // default instead of being ignored.
    box->SetTitle("named").SetTitle("").SetTips("tips");
    EXPECT_EQ(box->textTitle->text(), "Message");
    EXPECT_EQ(box->Title(), "Message");
    EXPECT_EQ(box->textTips->text(), "tips");
}

TEST_F(PreGameTipsTest, APressHidesTheBoxThenRunsItsActionOnce) {
    struct Case {
        const char* path;
        const char* ran;
    };
    for (const Case& c : {Case{"Panel/ButtonLeft", "left"}, Case{"Panel/ButtonRight", "right"}}) {
        SCOPED_TRACE(c.path);
        ran.clear();
        // All three are set in each pass, so a press that ran the wrong action, or the extra
        // callback too, would show up in `ran`.
        box->SetLeftButton(Logs("left")).SetRightButton(Logs("right")).AddCallback("extra", Logs("extra"));
        box->ShowMessage();
        Press(c.path);
        EXPECT_EQ(ran, std::vector<std::string>{c.ran}) << "hidden first; the callbacks stay with the centre button";
        // The press used up the action, so showing the box again without a new set-up leaves the
        // button with nothing to run.
        box->ShowMessage();
        Press(c.path);
        EXPECT_EQ(ran.size(), 1u) << "the action ran once";
        box->Hide();
        // "extra" was never run, as only the centre press runs callbacks; it is removed by hand so
        // that it doesn't stay for the next pass.
        box->callbackMap.clear();
    }
}

TEST_F(PreGameTipsTest, TheCentrePressRunsItsActionThenTheCallbacksOnce) {
    // The key "a" is added twice and the first entry stays: "a again" never runs. Callbacks then
    // run as "a", "b" after the button's own action.
    box->SetCenterButton(Logs("centre"))
        .AddCallback("a", Logs("a"))
        .AddCallback("b", Logs("b"))
        .AddCallback("a", Logs("a again"));
    box->ShowMessage();
    Press("Panel/ButtonCenter");
    EXPECT_EQ(ran, (std::vector<std::string>{"centre", "a", "b"}));
    EXPECT_FALSE(box->IsShowing());

    // Sets only a new action. That "centre 2" runs alone shows that the first press emptied the
    // callbacks.
    box->SetCenterButton(Logs("centre 2"));
    box->ShowMessage();
    Press("Panel/ButtonCenter");
    EXPECT_EQ(ran, (std::vector<std::string>{"centre", "a", "b", "centre 2"})) << "the callbacks ran once";
    // With neither an action nor callbacks left, a third press adds nothing to the four entries.
    box->ShowMessage();
    Press("Panel/ButtonCenter");
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(PreGameTipsTest, UnloadDestroysTheBoxAndALaterUseBuildsAFreshOne) {
    // Watches the old object, as the Ref turns null when it is destroyed. Unloaded is set at once,
    // but the Ref is checked only after a frame has been stepped.
    platform::Ref<platform::Transform> old = box->transform;
    box->SetTitle("old").ShowMessage();
    UIPreGameTips::Unload();
    EXPECT_TRUE(UIPreGameTips::Unloaded);
    Step();
    EXPECT_EQ(old, nullptr);

    // Asking for the instance builds a new box and clears Unloaded. The title "old" and the shown
    // state are not carried over, so callers must set the box up again.
    UIPreGameTips& fresh = UIPreGameTips::Instance();
    EXPECT_FALSE(UIPreGameTips::Unloaded);
    EXPECT_FALSE(fresh.IsShowing());
    EXPECT_EQ(fresh.Title(), "");
    ASSERT_NE(fresh.transform, nullptr);
    EXPECT_EQ(fresh.transform->parent(), manager->layerPopUp());
}

// Before there is a screen the box still keeps what it shows and its press works.
TEST(UIPreGameTipsWithoutScreen, EmptyTextsShowTheLocalisedDefaultsAndThePressRunsTheButtonOnce) {
    platform::TestHost host;
    UIPreGameTips::Reset();
    int pressed = 0;
    UIPreGameTips& box = UIPreGameTips::Instance();
    // With no window layer to hang it in, the box has no transform, so its texts are read through
    // Title and CenterText instead of text components.
    EXPECT_EQ(box.transform, nullptr);
    box.SetTitle("").SetTips("tips").SetCenterButton([&] { ++pressed; }, "").ShowMessage();
    EXPECT_TRUE(box.IsShowing());
    EXPECT_EQ(box.Title(), LocalizationManager::GetLocalizationStr("UI_Message"));
    EXPECT_EQ(box.CenterText(), LocalizationManager::GetLocalizationStr("UI_Btn_OK"));
    // The first click hides the box and uses up the action, so the second finds nothing to run and
    // `pressed` stays at 1.
    box.ClickCenter();
    box.ClickCenter();
    EXPECT_FALSE(box.IsShowing());
    EXPECT_EQ(pressed, 1);
    // The action refers to a local variable of this test, so the shared box is dropped before that
    // variable goes away.
    UIPreGameTips::Reset();
}

}  // namespace
}  // namespace tovanest
