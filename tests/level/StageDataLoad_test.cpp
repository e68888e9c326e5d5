// Loading a level from the content bundle: the variant by the variant table, "CloudDimension",
// the A/B flag and the developer's choice; the fallback to variant 1; migration and checks on the
// way; the content's level version. The bundle is the packed fixture tests/fixtures/stages.

#include "board/stage/StageData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "tests/support/ScriptedFlags.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

using Flags = testsupport::ScriptedFlags;

class StageDataLoadTest : public ::testing::Test {
protected:
    static platform::TestHostOptions Options() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_STAGE_FIXTURE_DIR;
        return options;
    }
    void SetUp() override {
        App::developMode = true;
        App::ABUser = 0;
        App::DebugDimension = 0;
        App::Campaign.clear();
        App::MediaSource.clear();
        StageData::dimensions = Dimensions{};
        StageData::m_dimensionChange = false;
        auto flags = std::make_unique<Flags>();
        m_flags = flags.get();
        CloudFlag::SetInstance(std::move(flags));
        QuilloraPlugin::RuntimeInit();
        VedidEdadedovAnalytics::Reset();
        host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        bool done = false;
        GameBundleManager::LoadBundle("datas/stage").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        ASSERT_TRUE(host.pumpUntil([&] { return done; }, 60));
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        GameBundleManager::Reset();
        CloudFlag::SetInstance(nullptr);
        QuilloraPlugin::Reset();
        StageData::dimensions = Dimensions{};
        StageData::m_dimensionChange = false;
        App::developMode = false;
        App::ABUser = 0;
        App::DebugDimension = 0;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& e : QuilloraPlugin::GA()->Events()) names.push_back(e.name);
        return names;
    }

    platform::TestHost host{Options()};
    Flags* m_flags = nullptr;
};

TEST_F(StageDataLoadTest, StageBelowOneLoadsStageOne) {
    for (int stage : {0, -4}) {
        Log::clear();
        auto data = StageData::LoadStage(stage);
        ASSERT_NE(data, nullptr) << stage;
        EXPECT_EQ(data->StageNum, 1);
        EXPECT_TRUE(Log::contains(LogLevel::Error, "关卡数小于1")) << stage;
        EXPECT_EQ(StageData::DimensionCode, 1);
        EXPECT_EQ(GlobalVars::CurStageDimension, 1);
    }
}

TEST_F(StageDataLoadTest, TheVariantComesFromTheTableTheCloudFlagTheAbFlagAndTheDeveloper) {
    struct Case {
        const char* name;
        int ab;
        int cloud;
        int debug;
        int chosen;  // DimensionCode
        int loaded;  // GlobalVars::CurStageDimension
    };
    const Case cases[] = {
        {"A group", 0, 0, 0, 1, 1},
        {"B group", 1, 0, 0, 2, 2},
        {"cloud variant 2 for an A player", 0, 2, 0, 2, 2},
        {"developer variant", 0, 0, 2, 2, 2},
        {"cloud variant 5: no file, variant 1 instead", 0, 5, 0, 5, 1},
    };
    for (const auto& c : cases) {
        App::ABUser = c.ab;
        m_flags->ints["CloudDimension"] = c.cloud;
        App::DebugDimension = c.debug;
        Log::clear();
        auto data = StageData::LoadStage(1);
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(StageData::DimensionCode, c.chosen) << c.name;
        EXPECT_EQ(GlobalVars::CurStageDimension, c.loaded) << c.name;
        EXPECT_TRUE(Log::contains(LogLevel::Info, "DimensionCode：" + std::to_string(c.chosen))) << c.name;
    }
    // Stage 2 has only variant 1: a B player falls back to it, with the log line.
    App::ABUser = 1;
    m_flags->ints["CloudDimension"] = 0;
    App::DebugDimension = 0;
    Log::clear();
    ASSERT_NE(StageData::LoadStage(2), nullptr);
    EXPECT_EQ(GlobalVars::CurStageDimension, 1);
    EXPECT_TRUE(Log::contains(LogLevel::Info, "not found Dimension2stage 2file,use default stage"));
}

TEST_F(StageDataLoadTest, EveryActiveGroupIsHandledAndTheLastOneChooses) {
    DB::SetInt("AvailabeStage", 4);
    App::ABUser = 7;  // neither A nor B: the table's choice stands
    m_flags->strings["StageDimension"] =
        R"({"dimensions":[{"dimension":3,"analyticsTag":"g3","startStage":4,"endStage":9},)"
        R"({"dimension":4,"analyticsTag":"g4","startStage":4,"endStage":9},)"
        R"({"dimension":5,"analyticsTag":"quiet","startStage":4,"endStage":9,"activeToAll":1},)"
        R"({"dimension":6,"analyticsTag":"camp","startStage":4,"endStage":9,"campaign":"x","mediaSource":"y"},)"
        R"({"dimension":7,"analyticsTag":"ended","startStage":1,"endStage":3}]})";
    App::MediaSource = "Y";  // the campaign decides alone
    StageData::LoadStage(1);
    EXPECT_EQ(StageData::DimensionCode, 5);
    EXPECT_EQ(DB::GetInt("Dimensiong3"), 1);
    EXPECT_EQ(DB::GetInt("Dimensiong4"), 1);
    EXPECT_EQ(DB::GetInt("Dimensionquiet"), 1);
    EXPECT_FALSE(DB::HasKey("Dimensioncamp"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Stage:Dimension:g3", "Stage:Dimension:g4"}));
    EXPECT_TRUE(StageData::m_dimensionChange);

    // A later load keeps the groups and sends no event again; a passed start stage never joins.
    DB::SetInt("AvailabeStage", 5);
    App::Campaign = "X";
    StageData::LoadStage(1);
    EXPECT_EQ(StageData::DimensionCode, 5);
    EXPECT_FALSE(DB::HasKey("Dimensioncamp"));
    EXPECT_EQ(Events().size(), 2u);
}

TEST_F(StageDataLoadTest, AMalformedVariantTableIsLoggedAndLeftOut) {
    const char* texts[] = {
        "{not json",
        R"({"dimensions":5})",
        R"({"dimensions":[{"dimension":"x","analyticsTag":7}]})",
        R"([1,2])",
    };
    for (const char* text : texts) {
        StageData::m_dimensionChange = false;
        StageData::dimensions = Dimensions{};
        m_flags->strings["StageDimension"] = text;
        EXPECT_NO_THROW(StageData::LoadStage(1)) << text;
        EXPECT_EQ(StageData::DimensionCode, 1) << text;
    }
    // Group names become stored keys and event names: long or odd ones are dropped.
    auto table = Dimensions::FromRemote(std::string(R"({"dimensions":[{"analyticsTag":")") + std::string(33, 'a') +
                                        R"("},{"analyticsTag":"a:b"},{"analyticsTag":"ok_1-2"}]})");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->dimensions.size(), 1u);
    EXPECT_EQ(table->dimensions[0].analyticsTag, "ok_1-2");
    EXPECT_TRUE(Dimensions::IsValidTag(std::string(32, 'z')));
}

TEST_F(StageDataLoadTest, AnOlderFileIsMigratedAndARefusedFileCountsAsMissing) {
    // Stage 3 variant 1 was written with 10 slots, 4 flags and 60 element kinds.
    auto data = StageData::LoadStage(3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->MaxLayerCount, 11);
    EXPECT_EQ(data->MaxGridFlagCount, 5);
    EXPECT_EQ(data->MaxGameElementCount, 62);
    EXPECT_EQ(data->ElementFlyBombScore.size(), 62u);
    EXPECT_EQ(data->ElementFlyBombScore[5], 7);
    EXPECT_EQ(data->ElementFlyBombScore[61], 0);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 11; ++y)
            if (data->HasCell(x, y)) {
                EXPECT_EQ(data->Cell(x, y).Grids.size(), 11u);
            }
    for (const auto& flags : data->GridSettings)
        if (!flags.target.empty()) {
            EXPECT_EQ(flags.target.size(), 5u);
        }

    // Variant 2 of stage 3 has a curtain 2,000,000,000 columns long: refused, variant 1 instead.
    App::ABUser = 1;
    Log::clear();
    data = StageData::LoadStage(3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GlobalVars::CurStageDimension, 1);
    EXPECT_TRUE(data->Curtains.curtains.empty());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "关卡文件错误: Curtains"));

    // Stage 4 has only a refused file: nothing.
    App::ABUser = 0;
    Log::clear();
    EXPECT_EQ(StageData::LoadStage(4), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "the stage 4file is null"));
    // No file at all, after the fallback: nothing.
    App::ABUser = 1;
    Log::clear();
    EXPECT_EQ(StageData::LoadStage(40), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Not found StageData:40"));

    // A stale refill rule on a hole only warns: the level plays.
    App::ABUser = 0;
    ASSERT_NE(StageData::LoadStage(5), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Info, "关卡文件警告: dropData 的格子编号 0 是空洞"));
}

TEST_F(StageDataLoadTest, APathLevelLoadsAndItsLoopingVariantCountsAsMissing) {
    // Stage 6 fills along one drop path from its generator at (2,2): down, right, up, ... to (6,7).
    auto data = StageData::LoadStage(6);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->UsePathDrop);
    EXPECT_EQ(data->Cell(2, 2).Path->toGrid, 2 + 9 * 3);
    EXPECT_EQ(data->Cell(3, 7).Path->toGrid, 3 + 9 * 6) << "the second leg runs up";
    EXPECT_EQ(data->Cell(6, 7).Path->toGrid, -1);
    EXPECT_EQ(data->dropData.target.count(2 + 9 * 2), 1u);

    // Variant 2 leads the path's end back to (6,2): refused, variant 1 instead.
    App::ABUser = 1;
    Log::clear();
    data = StageData::LoadStage(6);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(GlobalVars::CurStageDimension, 1);
    EXPECT_EQ(data->Cell(6, 7).Path->toGrid, -1);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "关卡文件错误: 格子(6,2) 的掉落路径沿 toGrid 成环: (6,2) → (6,3)"));
}

TEST_F(StageDataLoadTest, TheLevelVersionIsStoredAndReported) {
    EXPECT_EQ(StageData::DataVersion(), 0);
    StageData::LoadStageVersion();
    EXPECT_EQ(StageData::DataVersion(), 12);
    EXPECT_EQ(VedidEdadedovAnalytics::UserProperties["data_ver"], "12");

    GameBundleManager::Reset();  // the bundle is gone: the version stays
    Log::clear();
    StageData::LoadStageVersion();
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Can not read StageVersion"));
    EXPECT_EQ(StageData::DataVersion(), 12);
}

}  // namespace
}  // namespace tovanest
