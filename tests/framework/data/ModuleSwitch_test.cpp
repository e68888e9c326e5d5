/*
 * Checks when a SwitchItem counts as active: its remote flag, named "CloudSwitch" plus its
 * cloudKey, must be exactly 1, and the item's own state stands in when there is no flag. The
 * fixture installs a ScriptedFlags as the CloudFlag instance, through which tests set flag values
 * and see which names were asked for. DebugSwitch's AutoTest overrides even a flag of 1.
 */
#include "framework/data/ModuleSwitch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/CloudFlag.h"
#include "home/DebugSwitch.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "tests/support/ScriptedFlags.h"

namespace tovanest {
namespace {

using testsupport::ScriptedFlags;

class ModuleSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<ScriptedFlags>();
        // The raw pointer is taken before the move empties source. CloudFlag owns the object from
        // then on, so flags may be used only until TearDown replaces the instance.
        flags = source.get();
        CloudFlag::SetInstance(std::move(source));
    }
    void TearDown() override { CloudFlag::SetInstance(nullptr); }

    ScriptedFlags* flags = nullptr;
};

TEST_F(ModuleSwitchTest, SwitchReadsItsRemoteFlagWithTheStateAsDefault) {
    const struct {
        const char* what;
        std::string cloudKey;
        bool state;
        std::optional<int> flag;
        bool expected;
    } cases[] = {
        {"state on, no flag", "Ads", true, std::nullopt, true},
        {"state off, no flag", "Ads", false, std::nullopt, false},
        {"flag 0 turns it off", "Ads", true, 0, false},
        {"flag 2 is not on", "Ads", true, 2, false},
        {"flag 1 turns it on", "Ads", false, 1, true},
        {"empty key, flag 1", "", true, 1, false},
        {"empty key, no flag", "", true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        flags->ints.clear();
        flags->asked.clear();
        if (c.flag) flags->ints["CloudSwitch" + c.cloudKey] = *c.flag;
        ModuleSwitch::SwitchItem item{c.cloudKey, c.state};
        EXPECT_EQ(item.IsActive(), c.expected) << c.what;
        // An empty key is inactive even with state on and a flag stored under the bare prefix;
        // whether a flag is asked for then is left open.
        if (!c.cloudKey.empty()) {
            EXPECT_EQ(flags->asked, std::vector<std::string>{"CloudSwitch" + c.cloudKey}) << c.what;
        }
    }
}

TEST_F(ModuleSwitchTest, SwitchIsAskedAnewAtEveryCall) {
    ModuleSwitch::SwitchItem item{"Team", true};
    EXPECT_TRUE(item.IsActive());
    flags->ints["CloudSwitchTeam"] = 0;
    EXPECT_FALSE(item.IsActive());
    flags->ints["CloudSwitchTeam"] = 1;
    EXPECT_TRUE(item.IsActive());
}

TEST_F(ModuleSwitchTest, AutomatedTestFlagTurnsEverySwitchOff) {
    platform::TestHost host;
    auto& first = host.runtime().scene().createObject("Debug").addComponent<DebugSwitch>();
    auto& second = host.runtime().scene().createObject("Debug2").addComponent<DebugSwitch>();
    ASSERT_EQ(DebugSwitch::Instance.get(), &first);  // the first one created

    ModuleSwitch::SwitchItem item{"Rank", true};
    // With state and flag both on, only AutoTest can make the item inactive.
    flags->ints["CloudSwitchRank"] = 1;
    second.AutoTest = true;  // only the first one counts
    EXPECT_TRUE(item.IsActive());
    first.AutoTest = true;
    EXPECT_FALSE(item.IsActive());
    first.AutoTest = false;
    EXPECT_TRUE(item.IsActive());
}

TEST_F(ModuleSwitchTest, NoSettingsLoadedMeansNoSwitches) {
    EXPECT_EQ(ModuleSwitch::Instance(), nullptr);
}

}  // namespace
}  // namespace tovanest
