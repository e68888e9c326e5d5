// The home screen's row of page buttons: six slots, the current page's button in a double one,
// everything sliding linearly to its new place in 0.2 s on a page change.
#include "ui/widgets/PageSelector.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace tovanest {
namespace {

constexpr float kX = 1080.0f;  // the row's width; one slot is 180
// Four of these steps make up the 0.2 s slide, so two of them land exactly halfway.
constexpr float kDt = 0.05f;

// Builds the row the selector expects, with its children found by name: Btn1 to Btn5, each with
// IconOpen and IconClose, and line1 to line4 between them. The helpers read positions and icons
// back from the scene, not from the selector's own fields.
class PageSelectorTest : public ::testing::Test {
protected:
    PageSelectorTest() {
        App::developMode = true;
        platform::SceneObject& row = Make("BottomGroup");
        row.transform().setSizeDelta({kX, 160.0f});
        for (int i = 1; i <= 5; ++i) {
            platform::SceneObject& btn = Make("Btn" + std::to_string(i), &row.transform());
            btn.addComponent<platform::UiImage>();
            btn.addComponent<platform::Button>();
            // Off the row's line on purpose: the first test expects Init() to bring the height
            // back to 0.
            btn.transform().setAnchoredPosition({0.0f, 40.0f});
            Make("IconOpen", &btn.transform()).addComponent<platform::UiImage>();
            Make("IconClose", &btn.transform()).addComponent<platform::UiImage>();
        }
        for (int i = 1; i <= 4; ++i) Make("line" + std::to_string(i), &row.transform());
        // Added after the children, so that they are all there when the selector starts in the
        // step below.
        selector = &row.addComponent<PageSelector>();
        host.step(1);
    }
    ~PageSelectorTest() override { App::developMode = false; }

    platform::SceneObject& Make(const std::string& name, platform::Transform* parent = nullptr) {
        platform::SceneObject& o = host.runtime().scene().createObject(name, parent);
        o.transform().makeRect();
        return o;
    }
    // The result of find() is used unchecked, so the path has to exist. That is why the test
    // without Btn3 asks for Btn5 directly and does not call Buttons().
    float X(const std::string& path) const { return selector->transform().find(path)->anchoredPosition().x; }
    std::vector<float> Buttons() const {
        std::vector<float> x;
        for (int i = 1; i <= 5; ++i) x.push_back(X("Btn" + std::to_string(i)));
        return x;
    }
    std::vector<float> Lines() const {
        std::vector<float> x;
        for (int i = 1; i <= 4; ++i) x.push_back(X("line" + std::to_string(i)));
        return x;
    }
    // Also checks that the two icons of a button are in opposite states; a button showing both or
    // neither fails here.
    std::vector<bool> Open() const {
        std::vector<bool> open;
        for (int i = 1; i <= 5; ++i) {
            const std::string btn = "Btn" + std::to_string(i);
            const bool shown = selector->transform().find(btn + "/IconOpen")->gameObject().activeSelf();
            EXPECT_NE(shown, selector->transform().find(btn + "/IconClose")->gameObject().activeSelf()) << btn;
            open.push_back(shown);
        }
        return open;
    }

    platform::TestHost host;
    PageSelector* selector = nullptr;
};

// In twelfths of the row's width.
std::vector<float> Twelfths(std::initializer_list<float> at) {
    // A twelfth is 90 and a slot is two of them, so single buttons are centred on odd twelfths and
    // the lines lie on even ones.
    std::vector<float> x;
    for (float a : at) x.push_back(a * kX / 12.0f);
    return x;
}

TEST_F(PageSelectorTest, TheCurrentPageTakesTwoOfSixSlots) {
    struct Case {
        int index;
        std::vector<float> buttons, lines;
        std::vector<bool> open;
    };
    // With page 2 current, the buttons before it are centred at 1 and 3, its own double slot spans
    // 4 to 8 with the centre at 6, and the rest follow at 9 and 11. The lines mark the borders at
    // 2, 4, 8 and 10.
    const Case cases[] = {
        {2, Twelfths({1, 3, 6, 9, 11}), Twelfths({2, 4, 8, 10}), {false, false, true, false, false}},
        {0, Twelfths({2, 5, 7, 9, 11}), Twelfths({4, 6, 8, 10}), {true, false, false, false, false}},
        {4, Twelfths({1, 3, 5, 7, 10}), Twelfths({2, 4, 6, 8}), {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        selector->curIndex = c.index;
        selector->Init();
        // 0.5 s, well past the end of the slide.
        host.step(10, kDt);
        EXPECT_FALSE(selector->m_moving);
        const std::vector<float> buttons = Buttons(), lines = Lines();
        for (size_t i = 0; i < buttons.size(); ++i) EXPECT_NEAR(buttons[i], c.buttons[i], 1e-3f) << "Btn" << i + 1;
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(lines[i], c.lines[i], 1e-3f) << "line" << i + 1;
        EXPECT_EQ(Open(), c.open);
        EXPECT_EQ(selector->transform().find("Btn1")->anchoredPosition().y, 0.0f);
    }
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, ""), 0u);
}

TEST_F(PageSelectorTest, AClickSlidesLinearlyAndClicksAreRefusedUntilTheSlideEnds) {
    // No index is set first: the selector starts out on page 2.
    selector->Init();
    host.step(10, kDt);
    EXPECT_FALSE(selector->CanClickBtn(2)) << "the current page";
    EXPECT_FALSE(selector->m_moving);

    // More than a question: when it returns true, the page has already changed and the slide is
    // running.
    ASSERT_TRUE(selector->CanClickBtn(4));
    EXPECT_EQ(selector->curIndex, 4);
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false, false, true})) << "the icons change at once";
    const std::vector<float> from = Twelfths({1, 3, 6, 9, 11}), to = Twelfths({1, 3, 5, 7, 10});
    host.step(2, kDt);  // 0.1 s of 0.2
    const std::vector<float> half = Buttons();
    // Btn4, for example, goes from 810 to 630 and is at 720 by now.
    for (size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], (from[i] + to[i]) / 2.0f, 1e-2f) << "Btn" << i + 1;
    EXPECT_FALSE(selector->CanClickBtn(0)) << "while sliding";
    EXPECT_EQ(selector->curIndex, 4);
    host.step(2, kDt);
    EXPECT_FALSE(selector->m_moving);
    const std::vector<float> end = Buttons();
    for (size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], to[i], 1e-3f) << "Btn" << i + 1;
    EXPECT_TRUE(selector->CanClickBtn(0));
}

TEST_F(PageSelectorTest, MissingButtonsAreLoggedAndTheRestStillSlides) {
    // The step lets the destruction finish before Init() looks the buttons up.
    platform::destroy(selector->transform().find("Btn3")->gameObject());
    host.step(1);
    selector->Init();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no Btn3 under BottomGroup"));
    host.step(10, kDt);
    // 990, the same place as with all five buttons: the missing one keeps its double slot.
    EXPECT_NEAR(X("Btn5"), 11 * kX / 12.0f, 1e-3f);
}

}  // namespace
}  // namespace tovanest
