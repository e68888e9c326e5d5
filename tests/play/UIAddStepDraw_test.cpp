// The step wheel: how far each sector turns, the prize of a spin with the guaranteed tenth spin,
// the tables it accepts, and a whole spin on the window template paying a diamond prize.

#include "play/UIAddStepDraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/util/Timer.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "platform/anim/Animation.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/json/Json.h"
#include "play/AddStepDrawSetting.h"
#include "play/AnimationSpeed.h"
#include "play/UIAddStep.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "tests/player/PlayerTestSupport.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

CommonReward Money(int n) { return CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, n, 0}; }

// Sector i pays i + 1 diamonds on the paid table and 10 * (i + 1) on the ad table.
AddStepDrawSetting Tables(int entries) {
    AddStepDrawSetting setting;
    for (int i = 0; i < entries; ++i) {
        setting.m_configs.push_back({1, {Money(i + 1)}});
        setting.m_adsConfigs.push_back({1, {Money(10 * (i + 1))}});
    }
    return setting;
}

class StepWheel : public testing::WindowWorld {
protected:
    StepWheel() {
        platform::Animation::registerType();
        AnimationSpeed::registerType();  // the template's speed curve
        Timer::Reset();
        settings.addStepDrawConfig = Tables(8);
        TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
        auto scripted = std::make_unique<ScriptedFlags>();
        flags = scripted.get();
        CloudFlag::SetInstance(std::move(scripted));
        AddStepDrawSetting::Reset();
        DB::SetInt(UIAddStepDraw::kCountKey, 0);
    }
    ~StepWheel() override {
        AddStepDrawSetting::Reset();
        CloudFlag::SetInstance(nullptr);
        TovanesteApp::SettingData.reset();
        Timer::Reset();
    }

    TovanestSettingData settings;
    ScriptedFlags* flags = nullptr;
};

TEST_F(StepWheel, EachSectorTurnsTwoRoundsLessItsAngle) {
    const float expected[] = {720, 675, 630, 585, 540, 495, 450, 405};
    for (int sector = 0; sector < 8; ++sector) EXPECT_FLOAT_EQ(UIAddStepDraw::TurnAngle(sector), expected[sector]) << sector;
}

// r drawn from [0, total) picks the entry whose running weight passes it; the spin that finds the
// count at 10 pays the paid table's first prize on sector 0, ad spin or not, and starts the count
// again.
TEST_F(StepWheel, TheTenthSpinPaysTheFirstPaidPrizeAndResetsTheCount) {
    const AddStepDrawSetting tables = Tables(8);
    const struct {
        const char* name;
        int count;
        bool ads;
        int r;
        int sector;
        int diamonds;
        int countAfter;
    } cases[] = {
        {"first spin, paid", 1, false, 5, 5, 6, 1},
        {"ninth spin, ad", 9, true, 7, 7, 80, 9},
        {"tenth spin, paid", 10, false, 5, 0, 1, 0},
        {"tenth spin, ad", 10, true, 5, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DB::SetInt(UIAddStepDraw::kCountKey, c.count);
        const UIAddStepDraw::Spin spin = UIAddStepDraw::PickPrize(tables, c.ads, [&](int total) {
            EXPECT_EQ(total, 8);
            return c.r;
        });
        EXPECT_EQ(spin.angleIndex, c.sector);
        ASSERT_EQ(spin.reward.size(), 1u);
        EXPECT_EQ(spin.reward[0].count, c.diamonds);
        EXPECT_EQ(DB::GetInt(UIAddStepDraw::kCountKey, -1), c.countAfter);
    }
}

// The remote tables are outside input: a table with more entries than sectors would point past
// the wheel's angles, so such a record (or one that does not read, or has an empty table) leaves
// the packaged tables in use.
TEST_F(StepWheel, ARemoteTableMustFitTheEightSectors) {
    const struct {
        const char* name;
        std::string text;
        size_t paidEntries;
        const char* logged;
    } cases[] = {
        {"no flag", "", 8, nullptr},
        {"three entries", platform::json::toJson(Tables(3)), 3, nullptr},
        {"nine entries", platform::json::toJson(Tables(9)), 8, "needs 1 to 8 entries"},
        {"an empty ad table", R"({"m_configs":[{"weight":1,"rewards":[]}],"m_adsConfigs":[]})", 8, "needs 1 to 8 entries"},
        {"not JSON", "{oops", 8, "does not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Log::clear();
        flags->strings["AddStepDrawCloudConfig"] = c.text;
        AddStepDrawSetting::Init();
        EXPECT_EQ(AddStepDrawSetting::Instance().m_configs.size(), c.paidEntries);
        if (c.logged) {
            EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, c.logged));
        }
    }
    // A packaged table past eight entries is drawn from all the same, but never off the wheel.
    DB::SetInt(UIAddStepDraw::kCountKey, 1);
    const UIAddStepDraw::Spin spin = UIAddStepDraw::PickPrize(Tables(9), false, [](int) { return 8; });
    EXPECT_EQ(spin.angleIndex, 0);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "has no sector on the wheel"));
}

// The offer counted the spin and popped the wheel: it spins by itself once shown, for the time its
// curve gives the sector's angle at 18 degrees a second, then pays the ad table's diamonds and
// goes back to the offer.
TEST_F(StepWheel, AnAdSpinTurnsToItsSectorPaysItsDiamondsAndReturnsToTheOffer) {
    GameRewardManager rewards;
    LocalUser::Current().Money = 0;
    DB::SetInt(UIAddStepDraw::kCountKey, 1);
    UIAddStepDraw* wheel = manager->Get<UIAddStepDraw>();
    ASSERT_NE(wheel, nullptr);
    wheel->adsMode = true;
    wheel->Draw = [](int) { return 2; };  // sector 2: 630 degrees
    manager->Pop(wheel);
    Step(1, 0.5f);
    ASSERT_TRUE(wheel->Activite());
    EXPECT_EQ(wheel->angleIndex, 2);
    ASSERT_NE(wheel->animSpeed.get(), nullptr);
    const float duration = wheel->animSpeed->m_duration;
    EXPECT_NEAR(duration, 630.0f / 18.0f / wheel->animSpeed->DefiniteIntegralCurve(), 1e-3f);
    EXPECT_TRUE(wheel->IsEventLocked()) << "no clicks while it spins";
    EXPECT_EQ(LocalUser::Current().Money, 0);

    Step(static_cast<int>(duration / 0.25f) + 4, 0.25f);
    EXPECT_EQ(LocalUser::Current().Money, 30) << "the ad table's sector 2";
    Step(4, 0.5f);
    EXPECT_TRUE(manager->Get<UIAddStep>()->Activite()) << "back to the offer";
    EXPECT_FALSE(wheel->Activite());
}

// The wheel's template carries its speed curve (fast at the start, still at the end), and the spin
// clip it names really turns the wheel, faster early than late.
TEST_F(StepWheel, TheTemplatesCurveTurnsTheWheelFastThenSlow) {
    GameRewardManager rewards;
    DB::SetInt(UIAddStepDraw::kCountKey, 1);
    UIAddStepDraw* wheel = manager->Get<UIAddStepDraw>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "has no AnimationSpeed"));
    ASSERT_NE(wheel->animSpeed.get(), nullptr);
    const auto& keys = wheel->animSpeed->curve.keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FLOAT_EQ(keys.front().value, 15.0f);
    EXPECT_FLOAT_EQ(keys.back().value, 0.0f);
    wheel->adsMode = true;
    wheel->Draw = [](int) { return 7; };  // sector 7: 405 degrees
    manager->Pop(wheel);
    platform::Transform* disc = UIWindow::Find("Wheel", wheel->transform.get());
    ASSERT_NE(disc, nullptr);
    // The turn over the next quarter second, in degrees (the angle wraps at 360).
    auto turn = [&] {
        const float before = disc->localEulerAngles().z;
        Step(1, 0.25f);
        return std::fmod(disc->localEulerAngles().z - before + 360.0f, 360.0f);
    };
    Step(1, 0.5f);
    const float duration = wheel->animSpeed->m_duration;
    ASSERT_GT(duration, 2.0f);
    const float early = turn();
    EXPECT_GT(early, 10.0f) << "early in the spin";
    Step(static_cast<int>(duration / 0.25f) - 4, 0.25f);
    EXPECT_LT(turn(), early) << "slower near the end";
}

// A wheel whose template lost its animation would never stop turning and hold the level for good:
// it logs and pays at once.
TEST_F(StepWheel, AWheelWithoutItsAnimationPaysAtOnce) {
    GameRewardManager rewards;
    LocalUser::Current().Money = 0;
    DB::SetInt(UIAddStepDraw::kCountKey, 1);
    UIAddStepDraw* wheel = manager->Get<UIAddStepDraw>();
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->m_wheelAnim.get(), nullptr);
    platform::Scene::destroy(*wheel->m_wheelAnim);
    wheel->animSpeed->anim = nullptr;
    wheel->adsMode = false;
    wheel->Draw = [](int) { return 4; };
    manager->Pop(wheel);
    Step(2, 0.25f);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "the wheel has no animation to spin"));
    EXPECT_EQ(LocalUser::Current().Money, 5) << "the paid table's sector 4";
}

}  // namespace
}  // namespace tovanest
