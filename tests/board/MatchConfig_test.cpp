/*
 * Checks how match settings are parsed from JSON, served through one shared instance and written
 * back as text. Several tests flatten a record into a map from field name to number and compare it
 * whole with one table of defaults, so a changed, added or dropped number field shows up as a
 * difference. Problems in the settings are read back from the captured engine log, so the profile
 * and the capture have to be in place before anything is parsed. The shared instance, the
 * installed profile and the log outlive a single test, which is why the fixture resets them on
 * both sides.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>

#include "board/MatchConfig.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/json/Json.h"

namespace tovanest {
namespace {

class MatchConfigTest : public ::testing::Test {
protected:
    // The flag is set before the profile is installed, and the log is cleared once capture is on,
    // so a test starts from an empty log. The final reset drops settings an earlier test may have
    // put in the shared instance.
    void SetUp() override {
        profile.isEditor = true;  // errors reach the engine log
        platform::DeviceProfile::install(&profile);
        platform::Log::setCapture(true);
        platform::Log::clear();
        MatchConfig::ResetInstance();
    }
    // Runs while `profile` is still alive, so the address installed in SetUp does not stay
    // installed beyond the fixture's life.
    void TearDown() override {
        MatchConfig::ResetInstance();
        platform::Log::setCapture(false);
        platform::DeviceProfile::install(nullptr);
    }

    // Every number field of a record by name.
    static std::map<std::string, double> Numbers(const MatchConfig& config) {
        std::map<std::string, double> numbers;
        // The generic lambda is instantiated once per member type. `if constexpr` discards the
        // cast for the list members, which would not compile as a conversion to double.
        platform::json::forEachField(config, [&](std::string_view name, const auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            if constexpr (std::is_arithmetic_v<M>) numbers[std::string(name)] = static_cast<double>(member);
        });
        return numbers;
    }

    platform::DeviceProfile profile;
};

// Fractions carry the f suffix because the comparison is exact: a float 0.1f widened to double is
// about 0.10000000149, not 0.1, so a plain 0.1 here would never match a float field.
const std::map<std::string, double> kDefaults{
    {"FinishRewardCoins", 20},          {"FinishRewardHard", 100},
    {"FinishRewardSuperHard", 150},     {"ActivityRewardMultipleN", 1},
    {"ActivityRewardMultipleH", 3},     {"ActivityRewardMultipleVH", 5},
    {"SpecialToMoney", 3},              {"addStepDrawConfig", 400},
    {"BLOCKOFFSET", 0},                 {"DropSpace", 0.1f},
    {"DropAcc", 10},                    {"DropSpeed", 9},
    {"SlideSpeed", 10},                 {"EatTime", 0.3f},
    {"EatAniTime", 0.11f},              {"MoveTime", 0.2f},
    {"defaultStartDuration", 3},        {"ShowHelpTimeInterval", 3},
    {"ShowHelpAnimDuration", 2},        {"ShowNoPossibleExhangeTextTime", 1},
    {"CollectAnimationTimeScale", 1},   {"StepRewardInterval", 200},
    {"EatLineEffectInterval", 0.035f},  {"Line_Bomb_EffectInterval", 0.05f},
    {"Line_Bomb_EffectStartDelay", 0},  {"IceEffectInterval", 5},
    {"BombEffectInterval", 0.1f},       {"EatBigBombEffectStartDelay", 0.05f},
    {"FlyBombCrossEatDelay", 0.03f},    {"RainbowEatDelayTime", 1.07f},
    {"RainbowLineFireDelay", 0.3f},     {"RainbowLineFireTime", 0.2f},
    {"RainbowToBombInterval", 0.2f},    {"RainbowToFlyBombInterval", 0.2f},
    {"RainbowToLineBombInterval", 0.2f}, {"DoubleRainbowEatDelay", 0.99f},
    {"DoubleRainbowEatInterval", 0.1f}, {"DoubleRainbowCameraDelay", 1.667f},
    {"SuperEffectDuration", 0.6f},      {"SuperRainbowCameraDelay", 1},
};

// Walks the shared instance through defaults, installed settings and defaults again. Instance() is
// called afresh after each change instead of reusing the first reference.
TEST_F(MatchConfigTest, DefaultsServeUntilSettingsAreInstalled) {
    const MatchConfig& config = MatchConfig::Instance();
    EXPECT_EQ(Numbers(config), kDefaults);
    EXPECT_TRUE(config.bombCoinConfig.empty());
    EXPECT_TRUE(config.addStepConfig.empty());

    MatchConfig loaded;
    loaded.MoveTime = 0.5f;
    MatchConfig::SetInstance(loaded);
    EXPECT_FLOAT_EQ(MatchConfig::Instance().MoveTime, 0.5f);
    MatchConfig::ResetInstance();
    EXPECT_FLOAT_EQ(MatchConfig::Instance().MoveTime, 0.2f);
}

// Mixes good values, a value of the wrong type, an unknown key and an offer without extras; none
// of them may fail the parse. Both lists are filled because a missing one is itself logged as an
// error, and the test ends by expecting no error.
TEST_F(MatchConfigTest, PartialSettingsKeepDefaultsForMissingMembers) {
    const auto config = MatchConfig::FromJson(R"({
        "FinishRewardCoins": 30,
        "DropSpeed": 12.5,
        "MoveTime": "fast",
        "bombCoinConfig": [{"element": 4, "weight": 3}, {"element": 5, "weight": 1}],
        "addStepConfig": [{"price": 900, "step": 5, "extras": [{"item": 11, "count": 1}]}, {"price": 1900, "step": 10}],
        "SomethingElse": 1
    })");
    ASSERT_TRUE(config.has_value());

    // Starting from a copy of the full table means the untouched fields are compared too. 12.5
    // needs no f suffix, as it is exact in both float and double.
    auto expected = kDefaults;
    expected["FinishRewardCoins"] = 30;
    expected["DropSpeed"] = 12.5;
    EXPECT_EQ(Numbers(*config), expected);  // "fast" is no number: MoveTime keeps its default

    ASSERT_EQ(config->bombCoinConfig.size(), 2u);
    // Elements are stored in the JSON as their enum numbers: 4 reads as Bomb and 5 as Rainbow.
    EXPECT_EQ(config->bombCoinConfig[0].element, GameElements::Bomb);
    EXPECT_EQ(config->bombCoinConfig[0].weight, 3);
    EXPECT_EQ(config->bombCoinConfig[1].element, GameElements::Rainbow);
    ASSERT_EQ(config->addStepConfig.size(), 2u);
    EXPECT_EQ(config->addStepConfig[0].price, 900);
    EXPECT_EQ(config->addStepConfig[0].step, 5);
    ASSERT_EQ(config->addStepConfig[0].extras.size(), 1u);
    EXPECT_EQ(static_cast<int>(config->addStepConfig[0].extras[0].item), 11);
    EXPECT_EQ(config->addStepConfig[0].extras[0].count, 1);
    EXPECT_TRUE(config->addStepConfig[1].extras.empty());
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "MatchConfig"));
}

// Separates two grades of failure. Broken text or a top-level array gives no record at all, while
// a missing list still gives a usable record and logs an error naming that list, so a successful
// parse does not prove the settings complete.
TEST_F(MatchConfigTest, BadSettingsAreReported) {
    struct Case {
        const char* text;
        bool parses;
        const char* error;
    };
    const Case cases[] = {
        {R"({"MoveTime": 0.1,)", false, "MatchConfig"},
        {R"([1, 2])", false, "MatchConfig"},
        {R"({"addStepConfig": [{"price": 1, "step": 1}]})", true, "bombCoinConfig"},
        {R"({"bombCoinConfig": [{"element": 4, "weight": 1}]})", true, "addStepConfig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this the second case, which looks for the same word as the first, would pass on
        // the first case's message.
        platform::Log::clear();
        EXPECT_EQ(MatchConfig::FromJson(c.text).has_value(), c.parses);
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, c.error));
    }
}

// Element 4 appears with weights 3 and 9. The later entry is dropped and the order of the rest is
// kept, so three entries become two, with element 2 at index 1. The duplicate is logged but does
// not fail the parse.
TEST_F(MatchConfigTest, RepeatedRewardElementsKeepTheFirstEntry) {
    const auto config = MatchConfig::FromJson(R"({
        "bombCoinConfig": [{"element": 4, "weight": 3}, {"element": 2, "weight": 1}, {"element": 4, "weight": 9}],
        "addStepConfig": [{"price": 1, "step": 1}]
    })");
    ASSERT_TRUE(config.has_value());
    ASSERT_EQ(config->bombCoinConfig.size(), 2u);
    EXPECT_EQ(config->bombCoinConfig[0].element, GameElements::Bomb);
    EXPECT_EQ(config->bombCoinConfig[0].weight, 3);
    EXPECT_EQ(config->bombCoinConfig[1].element, GameElements::LineHorizontal);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "bombCoinConfig"));
}

// The fallback belongs to the OrDefault accessors, which answer for an empty list with one plain
// offer and four reward elements. A list with a single entry replaces the fallback entirely; the
// two are not merged.
TEST_F(MatchConfigTest, EmptyRewardAndOfferTablesAreReadAsTheirDefaults) {
    const auto config = MatchConfig::FromJson(R"({"MoveTime": 0.3})");
    ASSERT_TRUE(config.has_value());
    ASSERT_EQ(config->AddStepConfigOrDefault().size(), 1u);
    EXPECT_EQ(config->AddStepConfigOrDefault()[0].price, 900);
    EXPECT_EQ(config->AddStepConfigOrDefault()[0].step, 5);
    EXPECT_TRUE(config->AddStepConfigOrDefault()[0].extras.empty());
    ASSERT_EQ(config->BombCoinConfigOrDefault().size(), 4u);
    EXPECT_EQ(config->BombCoinConfigOrDefault()[2].element, GameElements::Bomb);

    const auto own = MatchConfig::FromJson(R"({
        "bombCoinConfig": [{"element": 5, "weight": 2}],
        "addStepConfig": [{"price": 1900, "step": 10}]
    })");
    ASSERT_TRUE(own.has_value());
    ASSERT_EQ(own->AddStepConfigOrDefault().size(), 1u);
    EXPECT_EQ(own->AddStepConfigOrDefault()[0].price, 1900);
    ASSERT_EQ(own->BombCoinConfigOrDefault().size(), 1u);
    EXPECT_EQ(own->BombCoinConfigOrDefault()[0].element, GameElements::Rainbow);
}

TEST_F(MatchConfigTest, WritesEveryFieldInDeclarationOrderAndReadsBack) {
    MatchConfig config;
    config.EatTime = 0.45f;
    config.bombCoinConfig = {{GameElements::FlyBomb, 2}};
    const std::string text = platform::json::toJson(config);
    // rfind with position 0 can match only at the start, so this is a prefix test and pins the
    // first two fields.
    EXPECT_EQ(text.rfind(R"({"FinishRewardCoins":20,"FinishRewardHard":100,)", 0), 0u) << text;
    EXPECT_NE(text.find(R"("bombCoinConfig":[{"element":6,"weight":2}],"addStepConfig":[],"addStepDrawConfig":400,)"),
              std::string::npos);
    // Floats are written as short decimals, 1.667 and not its longer float expansion, and a whole
    // float keeps its ".0" where an integer field such as 20 has none. The closing brace in the
    // pattern ties the last field to the end of an object.
    EXPECT_NE(text.find(R"("DoubleRainbowCameraDelay":1.667,"SuperEffectDuration":0.6,"SuperRainbowCameraDelay":1.0})"),
              std::string::npos)
        << text;

    // Comparing the maps exactly shows that the short decimals lose nothing: 0.45f and the
    // defaults come back as the same floats.
    const auto back = platform::json::fromJson<MatchConfig>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Numbers(*back), Numbers(config));
    EXPECT_EQ(back->bombCoinConfig.size(), 1u);
}

}  // namespace
}  // namespace tovanest
