/*
 * Keeps the group number the player holds in each A/B test, in one dictionary for user tests and
 * one for event tests. Each is read from DB on first use and then served from memory. DrawnGroup
 * returns the stored group or draws one, while the by-name GetABTestGroup just looks it up. A
 * change goes into the dictionary first, then to DB, then to analytics as a full list. Test
 * declarations come from ABTestSettingData, which must be loaded before Init: with no settings,
 * every stored event test counts as undeclared and is dropped.
 */
#include "ads_analytics/ABTestManager.h"

#include <optional>

#include "ads_analytics/ABTestSettingData.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"
#include "platform/text/Random.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "ABTestManager";

// An empty optional means not loaded yet, which differs from a loaded dictionary without entries.
struct Dictionaries {
    std::optional<ABTestManager::UserTestDic> user;
    std::optional<ABTestManager::EventTestDic> event;
};
Dictionaries& held() {
    static Dictionaries dictionaries;
    return dictionaries;
}

// The stored dictionary of the key; absent, empty or unreadable text gives an empty one (the last
// logged).
SerializableDictionary<std::string, int> Load(const char* key) {
    const std::string text = DB::GetString(key, "");
    if (text.empty()) return {};
    std::string error;
    if (auto read = platform::json::fromJson<SerializableDictionary<std::string, int>>(text, &error)) return std::move(*read);
    // Nothing is written here, so the unreadable text stays in DB until the next Save of this key
    // replaces it.
    GameDebug::LogError(kTag, std::string("the stored \"") + key + "\" cannot be read, its groups start anew: " + error);
    return {};
}

void Save(const char* key, SerializableDictionary<std::string, int>& dictionary) {
    DB::SetString(key, platform::json::toJson(dictionary));
}

std::vector<std::string> ReportList(const SerializableDictionary<std::string, int>& dictionary) {
    std::vector<std::string> list;
    list.reserve(dictionary.size());
    for (const auto& [name, group] : dictionary) list.push_back(name + "_" + std::to_string(group));
    return list;
}

std::vector<std::string> Names(const SerializableDictionary<std::string, int>& dictionary) {
    std::vector<std::string> names;
    for (const auto& entry : dictionary) names.push_back(entry.first);
    return names;
}

// Null until the settings object is loaded; callers treat that as no tests declared.
const std::vector<ABTestManager::ABTestHelper>* Declared() {
    const ABTestSettingData* settings = ABTestSettingData::Instance();
    return settings ? &settings->ABTests : nullptr;
}

}  // namespace

// Loads once; the returned reference stays good until Reset, which destroys the dictionary behind
// it.
ABTestManager::UserTestDic& ABTestManager::userTestDic() {
    if (!held().user) held().user = LoadUserTestDic();
    return *held().user;
}

ABTestManager::EventTestDic& ABTestManager::eventTestDic() {
    if (!held().event) held().event = LoadEventTestDic();
    return *held().event;
}

void ABTestManager::Init() { CheckClearEventTest(); }

void ABTestManager::CheckClearEventTest() {
    EventTestDic& events = eventTestDic();
    // Names are gathered first, because erasing an entry inside the loop would invalidate the
    // iterator the loop stands on.
    std::vector<std::string> gone;
    for (const auto& entry : events) {
        // The name alone is checked, so an entry stays while a test of either type is declared
        // under it.
        if (GetConfig(entry.first) == nullptr) gone.push_back(entry.first);
    }
    if (gone.empty()) return;
    for (const std::string& name : gone) events.erase(name);
    SaveEventTestDic();
    SetEventTestToTA();
}

ABTestManager::UserTestDic ABTestManager::LoadUserTestDic() { return Load(kUserTestKey); }
ABTestManager::EventTestDic ABTestManager::LoadEventTestDic() { return Load(kEventTestKey); }
// Saving goes through the accessor, so a save before any read loads the stored groups first
// instead of overwriting them with nothing.
void ABTestManager::SaveUserTestDic() { Save(kUserTestKey, userTestDic()); }
void ABTestManager::SaveEventTestDic() { Save(kEventTestKey, eventTestDic()); }

void ABTestManager::SetUserTestToTA() { VedidEdadedovAnalytics::SetUser_ab_user_text(ReportList(userTestDic())); }
void ABTestManager::SetEventTestToTA() { VedidEdadedovAnalytics::SetUser_ab_event_text(GetEventTestListToTA()); }
std::vector<std::string> ABTestManager::GetEventTestListToTA() { return ReportList(eventTestDic()); }
std::vector<std::string> ABTestManager::GetUserTestList() { return Names(userTestDic()); }
std::vector<std::string> ABTestManager::GetEventTestList() { return Names(eventTestDic()); }

// With one group or fewer there is nothing to draw, and the answer is group 0.
int ABTestManager::CreateRandomGroup(int groupCount) { return groupCount > 1 ? platform::Random::range(0, groupCount) : 0; }

const ABTestManager::ABTestHelper* ABTestManager::GetConfig(std::string_view testName) {
    const std::vector<ABTestHelper>* tests = Declared();
    if (tests == nullptr) return nullptr;
    for (const ABTestHelper& test : *tests) {
        if (test.TestName == testName) return &test;
    }
    return nullptr;
}

// The declared type picks the dictionary to search, so a group kept in the other one is not seen.
int ABTestManager::GetABTestGroup(std::string_view testName) {
    const ABTestHelper* config = GetConfig(testName);
    if (config == nullptr) return 0;
    const SerializableDictionary<std::string, int>* dictionary = nullptr;
    if (config->TestType == TestType::User) dictionary = &userTestDic();
    if (config->TestType == TestType::Event) dictionary = &eventTestDic();
    if (dictionary == nullptr) return 0;
    auto found = dictionary->find(config->TestName);
    return found == dictionary->end() ? 0 : found->second;
}

// The group must lie in 0 to GroupCount - 1: with GroupCount 2, groups 0 and 1 pass and 2 is
// refused. A user test is changed just where a group is already stored and differs from the new
// one. An event test takes the group either way, adding the entry if needed.
bool ABTestManager::SetABTestGroup(std::string_view testName, int group) {
    const ABTestHelper* config = GetConfig(testName);
    if (config == nullptr || group < 0 || group >= config->GroupCount) return false;
    if (config->TestType == TestType::User) {
        UserTestDic& users = userTestDic();
        auto found = users.find(config->TestName);
        if (found == users.end() || found->second == group) return false;
        found->second = group;
        SaveUserTestDic();
        SetUserTestToTA();
        return true;
    }
    if (config->TestType == TestType::Event) {
        eventTestDic()[config->TestName] = group;
        SaveEventTestDic();
        SetEventTestToTA();
        return true;
    }
    return false;
}

// Nothing is saved or erased in DB; the next access loads both dictionaries again from there.
void ABTestManager::Reset() { held() = Dictionaries{}; }

const ABTestManager::ABTestHelper* ABTestManager::FirstDeclared() {
    const std::vector<ABTestHelper>* tests = Declared();
    return tests == nullptr || tests->empty() ? nullptr : &tests->front();
}

int ABTestManager::InstallVersion() { return App::InstallVersion; }

// The caller's type, not config.TestType, picks the dictionary. A stored group is returned as it
// is, without a check against the present GroupCount; a new one is stored and saved before it is
// reported, so later calls give the same answer.
int ABTestManager::DrawnGroup(const ABTestHelper& config, TestType type) {
    SerializableDictionary<std::string, int>& dictionary =
        type == TestType::User ? static_cast<SerializableDictionary<std::string, int>&>(userTestDic()) : eventTestDic();
    auto found = dictionary.find(config.TestName);
    if (found != dictionary.end()) return found->second;
    const int group = CreateRandomGroup(config.GroupCount);
    dictionary.emplace(config.TestName, group);
    if (type == TestType::User) {
        SaveUserTestDic();
        SetUserTestToTA();
    } else {
        SaveEventTestDic();
        SetEventTestToTA();
    }
    return group;
}

}  // namespace tovanest
