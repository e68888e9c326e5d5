// The message box on the game's own template: which buttons and labels each builder call leaves,
// actions after the hide, the centre button's callbacks, and that the actions of one use never
// run on a later one. Clicks go through the canvas by path; frames are stepped by hand.
#include "ui/windows/UIMessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/data/LocalizationManager.h"
#include "platform/device/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using State_ = UIWindowManager::UIWindowState;

class MessageBoxTest : public testing::WindowWorld {
protected:
    MessageBoxTest() {
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        LocalizationManager::LoadLocal();  // the built-in English table
        box = GetOnQuarterSecondShows<UIMessageBox>();
    }
    ~MessageBoxTest() override { LocalizationManager::m_LocalizationData.clear(); }
    // Which buttons show, as "L R C" with "-" for a hidden one.
    std::string Buttons() const {
        auto shown = [](const platform::Ref<platform::Button>& b, char c) {
            return b && b->gameObject().activeSelf() ? c : '-';
        };
        return std::string{shown(box->buttonLeft, 'L'), ' ', shown(box->buttonRight, 'R'), ' ',
                           shown(box->buttonCenter, 'C')};
    }
    // Shows the box and lets the show finish.
    void Show() {
        box->ShowMessage();
        Step(3);
        ASSERT_EQ(box->State, State_::Show);
    }
    std::function<void()> Logs(std::string what) {
        return [this, what] { ran.push_back(what); };
    }

    UIMessageBox* box = nullptr;
    std::vector<std::string> ran;
};

TEST_F(MessageBoxTest, EachSetterLeavesItsButtonsAndLabels) {
    struct Case {
        const char* what;
        std::function<void(UIMessageBox&)> setUp;
        std::string buttons;
        std::string left, right, centre;  // the labels after the set-up
    };
    const Case cases[] = {
        {"centre only", [](UIMessageBox& b) { b.SetCenterButton({}); }, "- - C", "", "", "OK"},
        {"left and right after the centre",
         [](UIMessageBox& b) { b.SetCenterButton({}).SetLeftButton({}).SetRightButton({}); }, "L R -", "Cancel", "OK",
         "OK"},
        {"left alone after left and right: the right one stays with its label",
         [](UIMessageBox& b) { b.SetLeftButton({}, "No").SetRightButton({}, "Yes").SetLeftButton({}, "Later"); },
         "L R -", "Later", "Yes", ""},
        {"no button", [](UIMessageBox& b) { b.SetLeftButton({}).SetRightButton({}).SetNoButton(); }, "- - -",
         "Cancel", "OK", ""},
    };
    for (const Case& c : cases) {
        for (auto* b : {box->buttonLeft.get(), box->buttonRight.get(), box->buttonCenter.get()}) {
            b->gameObject().setActive(true);
        }
        for (auto* label : {box->textButtonLeft.get(), box->textButtonRight.get(), box->textButtonCenter.get()}) {
            label->setText("");
        }
        c.setUp(*box);
        EXPECT_EQ(Buttons(), c.buttons) << c.what;
        EXPECT_EQ(box->textButtonLeft->text(), c.left) << c.what;
        EXPECT_EQ(box->textButtonRight->text(), c.right) << c.what;
        EXPECT_EQ(box->textButtonCenter->text(), c.centre) << c.what;
    }

    box->SetTitle().SetTips("Something happened");
    EXPECT_EQ(box->textTitle->text(), "Message") << "the localised \"UI_Message\"";
    EXPECT_EQ(box->textTips->text(), "Something happened");
    box->SetTitle("Sale");
    EXPECT_EQ(box->textTitle->text(), "Sale");
}

TEST_F(MessageBoxTest, AButtonHidesTheBoxAndRunsItsActionWhenTheHideHasFinished) {
    box->SetTitle("Quit?").SetLeftButton(Logs("left")).SetRightButton(Logs("right"));
    Show();
    EXPECT_EQ(box->ShowMode, UIWindowManager::WindowMode::None) << "a plain show, never a pop";
    EXPECT_EQ(manager->CurrentPop(), nullptr);

    Click(*box, "Panel/ButtonRight");
    EXPECT_EQ(box->State, State_::Hiding);
    EXPECT_TRUE(ran.empty()) << "not before the hide has finished";
    Step(2);
    EXPECT_EQ(box->State, State_::Hide);
    EXPECT_EQ(ran, std::vector<std::string>{"right"});
}

TEST_F(MessageBoxTest, TheCentreButtonRunsItsActionThenTheCallbacksInOrderOnce) {
    box->SetCenterButton(Logs("centre"))
        .AddCallback("reward", Logs("reward"))
        .AddCallback("reward", Logs("second reward"))
        .AddCallback("close", Logs("close"));
    Show();
    Click(*box, "Panel/ButtonCenter");
    Click(*box, "Panel/ButtonCenter", 0.05f, 0.05f);  // within 0.3 s, and the box hides
    Step(4);
    EXPECT_EQ(ran, (std::vector<std::string>{"centre", "reward", "close"}))
        << "once; the first action under a key stays";

    // A failing callback stops the ones after it.
    ran.clear();
    box->SetCenterButton(Logs("centre"))
        .AddCallback("fails", [] { throw std::runtime_error("broken reward"); })
        .AddCallback("after", Logs("after"));
    Show();
    Step(1, 0.5f);
    Click(*box, "Panel/ButtonCenter");
    Step(4);
    EXPECT_EQ(ran, std::vector<std::string>{"centre"});
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "broken reward"));
    EXPECT_EQ(box->State, State_::Hide);
}

// The box is one window reused by every feature. Whatever an earlier use left behind (its other
// buttons' actions, its callbacks, an action dismissed with the back key) must not run when a later
// use is clicked; a click whose hide a later box cuts short still runs its own action, once.
TEST_F(MessageBoxTest, ActionsOfAnEarlierBoxNeverRunOnALaterOne) {
    struct Case {
        const char* what;
        std::function<void()> earlier;       // set up, shown and closed
        std::function<void()> later;         // set up before the later box is shown
        std::string click;                   // on the later box
        std::vector<std::string> expected;   // everything that ran
    };
    const Case cases[] = {
        {"dismissed with the back key",
         [&] {
             box->SetLeftButton(Logs("earlier left")).SetRightButton(Logs("earlier right"));
             Show();
             box->TriggerBackKey();
             Step(3);
         },
         [&] { box->SetTips("later"); }, "Panel/ButtonRight", {}},
        {"the other buttons of a clicked box",
         [&] {
             box->SetLeftButton(Logs("earlier left")).SetRightButton(Logs("earlier right"));
             box->AddCallback("reward", Logs("earlier reward"));
             Show();
             Click(*box, "Panel/ButtonLeft");
             Step(3);
         },
         [&] { box->SetCenterButton(Logs("later centre")); }, "Panel/ButtonCenter",
         {"earlier left", "later centre"}},
        {"a click whose hide the later box cuts short",
         [&] {
             box->SetCenterButton(Logs("earlier centre"));
             Show();
             Click(*box, "Panel/ButtonCenter");
             ASSERT_EQ(box->State, State_::Hiding);
         },
         [&] { box->SetLeftButton(Logs("later left")).SetRightButton(Logs("later right")); }, "Panel/ButtonRight",
         {"earlier centre", "later right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        Step(1, 0.5f);
        c.earlier();
        c.later();
        Show();
        Step(1, 0.5f);
        Click(*box, c.click);
        Step(3);
        EXPECT_EQ(box->State, State_::Hide);
        box->TriggerBackKey();  // nothing: the box is already hidden
        Step(3);
        EXPECT_EQ(ran, c.expected);
    }
}

}  // namespace
}  // namespace tovanest
