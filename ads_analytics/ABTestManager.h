#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/data/SerializableDictionary.h"
#include "platform/json/Record.h"

namespace tovanest {

// The A/B-test registry (a static class): the player's group in each test the game data
// declares, drawn at random the first time a feature asks and kept on the device. A user test's
// group is the player's for good; an event test's group is dropped at the next start once the
// test is no longer declared. Both lists go to the third analytics service as user properties
// ("ab_user_text", "ab_event_text": name + "_" + group).
class ABTestManager {
public:
    enum class TestType { User = 0, Event = 1 };

    // One test as the game data declares it: its name, which registry keeps its group, how many
    // groups it has (0 to GroupCount - 1) and the build version from which installs take part
    // (major * 10000 + minor * 100 + patch).
    struct ABTestHelper {
        std::string TestName;
        ABTestManager::TestType TestType = ABTestManager::TestType::User;
        int GroupCount = 2;
        int FirstVersion = 0;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(TestName), PJ_FIELD(TestType),
                                                                  PJ_FIELD(GroupCount), PJ_FIELD(FirstVersion)};
    };

    // Groups by test name, stored as {"keys": [...], "values": [...]}.
    using UserTestDic = SerializableDictionary<std::string, int>;
    using EventTestDic = SerializableDictionary<std::string, int>;

    static constexpr const char* kUserTestKey = "UserTestDic";
    static constexpr const char* kEventTestKey = "EventTestDic";

    ABTestManager() = delete;

    static UserTestDic& userTestDic();
    static EventTestDic& eventTestDic();

    // At every start: drops the event tests the game data no longer declares.
    static void Init();
    static void CheckClearEventTest();
    static UserTestDic LoadUserTestDic();
    static EventTestDic LoadEventTestDic();
    static void SaveUserTestDic();
    static void SaveEventTestDic();
    static void SetUserTestToTA();
    static void SetEventTestToTA();
    static std::vector<std::string> GetEventTestListToTA();
    static std::vector<std::string> GetUserTestList();
    static std::vector<std::string> GetEventTestList();
    static int CreateRandomGroup(int groupCount);

    // The first declared test of that name, or none.
    static const ABTestHelper* GetConfig(std::string_view testName);
    // The player's group of the named test as stored (0 when none is stored or no test has the
    // name); draws nothing.
    static int GetABTestGroup(std::string_view testName);
    // The developer's override; false (nothing stored) where the rules refuse it.
    static bool SetABTestGroup(std::string_view testName, int group);

    // The typed getters: a test record class T (ABTestHelper, or one derived from it) names the
    // first declared test that is a T. The game declares no class besides ABTestHelper, so the
    // first declared test answers.
    template <class T = ABTestHelper>
    static const T* GetConfig() {
        static_assert(std::is_base_of_v<ABTestHelper, T>);
        return FirstDeclared();
    }
    template <class T = ABTestHelper>
    static bool IsABTesting() {
        const T* config = GetConfig<T>();
        return config != nullptr && InstallVersion() >= config->FirstVersion;
    }
    // The group of T's test, drawn and stored (and reported) the first time it is asked for.
    template <class T = ABTestHelper>
    static int GetUserTestGroup() {
        const T* config = GetConfig<T>();
        return config ? DrawnGroup(*config, TestType::User) : 0;
    }
    template <class T = ABTestHelper>
    static int GetEventTestGroup() {
        const T* config = GetConfig<T>();
        return config ? DrawnGroup(*config, TestType::Event) : 0;
    }
    template <class T = ABTestHelper>
    static int GetABTestGroup() {
        const T* config = GetConfig<T>();
        if (config == nullptr) return 0;
        if (config->TestType == TestType::User) return GetUserTestGroup<T>();
        if (config->TestType == TestType::Event) return GetEventTestGroup<T>();
        return 0;
    }

    // Forgets the loaded dictionaries (a new process; tests).
    static void Reset();

private:
    static const ABTestHelper* FirstDeclared();
    static int InstallVersion();
    static int DrawnGroup(const ABTestHelper& config, TestType type);
};

}  // namespace tovanest
