// The all-stages-finished window: the release date it announces (the schedule's next release, or
// a Friday more than a week ahead once the schedule has run out), its shown mark written as it
// starts to show, and its ways out.
#include "home/UIFinishAllStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "platform/text/DateTime.h"
#include "platform/time/Clocks.h"
#include "platform/ui/Text.h"
#include "player/GlobalVars.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using platform::DateTime;
using State_ = UIWindowManager::UIWindowState;

class FinishAllStage : public testing::WindowWorld {
protected:
    FinishAllStage() {
        // Releases every Friday from Friday 6 March 2026 on, four of them (the last on 27 March).
        settings.StageToRoomConfig.upgradeDate = "2026-02-27";
        settings.StageToRoomConfig.upgradePeriod = 1;
        settings.StageToRoomConfig.list = {{100, 5}, {120, 6}, {140, 7}, {160, 8}};
        TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
        LocalizationManager::m_LocalizationData["UIFinishAllStage_Tip"] = "New levels arrive on {0}!";
    }
    ~FinishAllStage() override {
        TovanesteApp::SettingData.reset();
        LocalizationManager::m_LocalizationData.erase("UIFinishAllStage_Tip");
    }
    void At(const DateTime& now) { host.runtime().clocks().setUtc(now); }

    TovanestSettingData settings;
};

TEST_F(FinishAllStage, TheDateIsTheNextReleaseOrAFridayMoreThanAWeekAheadOnceTheScheduleHasRunOut) {
    struct Case {
        const char* what;
        DateTime now;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"before the first release", DateTime(2026, 3, 4, 10, 0, 0), "Mar 06"},
        {"between releases", DateTime(2026, 3, 16, 10, 0, 0), "Mar 20"},
        {"run out, on a Wednesday: 9 days later", DateTime(2026, 5, 6, 10, 0, 0), "May 15"},
        {"run out, on a Friday: 14 days later", DateTime(2026, 5, 8, 10, 0, 0), "May 22"},
    };
    for (const Case& c : cases) {
        At(c.now);
        EXPECT_EQ(UIFinishAllStage::GetUpdateTime(), c.shown) << c.what;
    }
}

TEST_F(FinishAllStage, ShowingMarksItShownAtOnceAndEveryWayOutOnlyClosesIt) {
    At(DateTime(2026, 3, 4, 10, 0, 0));
    UIFinishAllStage* window = GetOnQuarterSecondShows<UIFinishAllStage>();
    for (const char* way : {"Panel/CloseBtn", "Panel/StartBtn", "back key"}) {
        SCOPED_TRACE(way);
        DB::DeleteKey("PopedUIFinishAllStage");
        manager->Pop(window);
        EXPECT_EQ(DB::GetInt("PopedUIFinishAllStage"), 1) << "marked as the show starts";
        EXPECT_FALSE(GlobalVars::NeedPopUIFinishAllStage());
        Step(3);
        ASSERT_EQ(window->State, State_::Show);
        EXPECT_EQ(window->m_tip->text(), "New levels arrive on Mar 06!");
        if (std::string(way) == "back key") {
            window->TriggerBackKey();
        } else {
            Click(*window, way);
        }
        Step(3);
        EXPECT_EQ(window->State, State_::Hide);
        EXPECT_EQ(manager->CurrentPop(), nullptr);
        Step(3);  // past the click debounce
    }
}

}  // namespace
}  // namespace tovanest
