// The account login: the account name chosen at start-up, registration, token and password
// logins, the secret and the token kept out of the preferences, the public records, the merge
// once per login, the newer build's block, and the delayed upload with one save in flight.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudBackUpData.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudStore.h"
#include "cloud/CloudUserPublicData.h"
#include "framework/data/DB.h"
#include "platform/device/SystemInfo.h"
#include "platform/json/Document.h"
#include "platform/prefs/SecretStore.h"
#include "platform/scene/Phase.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::json::Value;
using testing::BackendEndpoint;
using testing::BackendKind;

// Plays starts of the game on one install. The preferences, the secret store and the test backend
// keep their contents between calls of Start, while the login manager is built anew, so a second
// Start in a test is the second launch of the same install.
class AccountLoginTest : public testing::CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        // The secret store is reached through static calls and outlasts a test. It is read anew
        // once the base set-up is done, and again after the base tear-down, so no test sees the
        // secrets of another.
        platform::SecretStore::reload();
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        Use(BackendKind::Kii);
        m_settings->Token.clear();  // the install has no session yet
        store = std::make_unique<CloudStore>();
        // The application's per-frame step of the manager.
        m_runtime->registerPhaseHook(platform::Phase::Update, [this] {
            // The hook stays registered while managers come and go, and set-up and some tests run
            // frames with none, so an empty pointer has to be passed over.
            if (login) login->Update();
        });
    }
    void TearDown() override {
        login.reset();
        store.reset();
        QuilloraPlugin::Reset();
        // A static flag that a login can set; without this a later test in the same process would
        // begin with it raised.
        CloudLoginManager::HighProbableLoseAccount = false;
        CloudTest::TearDown();
        platform::SecretStore::reload();
    }
    // A start of the game: a new manager on the same stored data, and its automatic login run to
    // its end.
    CloudLoginState Start() {
        // Assigning alone would build the new manager while the old one still lived. A restarted
        // game has only one.
        login.reset();
        login = std::make_unique<CloudLoginManager>();
        states.clear();
        // Added before AutoLogin, so that the first change, to Logining, is heard as well.
        login->AddLoginStateChange([this](CloudLoginState s) { states.push_back(s); });
        login->AutoLogin();
        // The result is not checked here: a login that never ends leaves the state at Logining,
        // which Start returns, so the comparison in the calling test fails.
        PumpUntil([&] { return login->CurrLoginState != CloudLoginState::Logining; });
        return login->CurrLoginState;
    }
    bool Tracked(const std::string& name) const {
        const auto& events = QuilloraPlugin::GA()->Events();
        return std::any_of(events.begin(), events.end(), [&](const GA::Event& e) { return e.name == name; });
    }
    // Frames of game time.
    void Wait(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::unique_ptr<CloudStore> store;
    std::unique_ptr<CloudLoginManager> login;
    std::vector<CloudLoginState> states;
};

class ZeroDeviceLoginTest : public AccountLoginTest {
protected:
    // Set in the constructor because GoogleTest calls SetUp only afterwards, so the profile is in
    // place when the base fixture starts the runtime.
    ZeroDeviceLoginTest() {
        m_deviceProfileJson = R"({"deviceUniqueIdentifier": "00000000-0000-0000-0000-000000000000"})";
    }
};

TEST_F(ZeroDeviceLoginTest, AGeneratedIdentifierRegistersAndLaterStartsLogInWithIt) {
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    const std::string generated = DB::GetString("AutoGenDevicesId");
    // A UUID in its usual text form has 36 characters: 32 hex digits and 4 hyphens.
    ASSERT_EQ(generated.size(), 36u);
    EXPECT_NE(generated, CloudLoginManager::ZeroDeviceId);
    EXPECT_EQ(DB::GetString("CloudAccount"), generated);
    EXPECT_TRUE(m_backend.userIdOf(m_kind, generated).has_value()) << "registered under the generated name";
    EXPECT_TRUE(Tracked("LoginTrack:0000000000"));
    EXPECT_TRUE(CloudLoginManager::HighProbableLoseAccount);
    EXPECT_FALSE(DB::HasKey("CloudAccountAlert"));

    // The second start: the stored name differs from what the device reports.
    QuilloraPlugin::Reset();
    // The plugin starts over as it would in a new process, so an event found by Tracked further
    // down belongs to the second start.
    QuilloraPlugin::RuntimeInit();
    // The list of requests keeps those of the first start, so the second is judged by whether the
    // count has grown.
    const size_t registrations = Requests(BackendEndpoint::Register).size();
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    EXPECT_EQ(login->Account, generated);
    EXPECT_EQ(Requests(BackendEndpoint::Register).size(), registrations) << "the stored token logs in";
    EXPECT_EQ(Requests(BackendEndpoint::TokenLogin).size(), 1u);
    EXPECT_TRUE(Tracked("LoginTrack:ChangeAccount"));
    EXPECT_EQ(DB::GetInt("CloudAccountAlert", 0), 2);
}

TEST_F(AccountLoginTest, TheSecretAndTheTokenStayOutOfThePreferencesAndTheLog) {
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    const std::string token = platform::SecretStore::get("kiitoken");
    const std::string secret = platform::SecretStore::get(CloudLoginManager::SecretKey);
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(secret.size(), 32u);
    EXPECT_FALSE(DB::HasKey("kiitoken"));
    struct stat info {};
    ASSERT_EQ(::stat(platform::SecretStore::path().c_str(), &info), 0);
    // st_mode also holds the type of the file, so the mask 0777 leaves just the permission bits.
    // 0600 lets the owner read and write and gives nothing to the group or to others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the user reads the secrets";
    EXPECT_FALSE(LogHas(token));
    EXPECT_FALSE(LogHas(secret));
    EXPECT_EQ(login->Account, platform::SystemInfo::deviceUniqueIdentifier());
    // The whole list is compared, so a repeated or extra change of state during a normal login
    // fails here, even if the login ends well.
    EXPECT_EQ(states, (std::vector{CloudLoginState::Logining, CloudLoginState::LoginSuccess}));
    EXPECT_EQ(login->CurrLoginFlow, CloudLoginFlow::EndLogin);

    // A token an older build kept in the preferences moves into the secret store.
    platform::SecretStore::remove("kiitoken");
    // Puts the token back where the older build had it and nowhere else, so the next start can
    // find it only in the preferences.
    DB::SetString("kiitoken", token);
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    EXPECT_FALSE(DB::HasKey("kiitoken"));
    // The first start registered and used no token, so this one request comes from the second
    // start and proves that the moved token was found and accepted.
    EXPECT_EQ(Requests(BackendEndpoint::TokenLogin).size(), 1u);
}

TEST_F(AccountLoginTest, ALostSessionRegistersAgainAndLogsInToTheSameAccountWithTheSecret) {
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    const std::string first = login->CurrentUser->UserId();
    // Only the session is lost. The secret stays in the store, and with it the way back into the
    // account.
    platform::SecretStore::remove("kiitoken");
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    EXPECT_EQ(login->CurrentUser->UserId(), first);
    // Each start registers and then logs in, which makes two of both. The first registration
    // creates the account; the second meets a name that exists, and the login with the kept secret
    // opens the same account, so the user id does not change.
    ASSERT_EQ(Requests(BackendEndpoint::Register).size(), 2u);
    EXPECT_EQ(Requests(BackendEndpoint::Login).size(), 2u) << "the 409 goes on with the name and the secret";
    EXPECT_FALSE(platform::SecretStore::get("kiitoken").empty());
}

TEST_F(AccountLoginTest, ANameTakenWithAnotherSecretGetsANewNameInsteadOfFailing) {
    const std::string device = platform::SystemInfo::deviceUniqueIdentifier();
    // The account carries the name this device would choose, with a secret the device does not
    // have. Registration finds the name taken and the password login is refused, so the manager
    // has to go on under a new name and store that one as CloudAccount.
    const std::string squatter = m_backend.seedUser(m_kind, device, "someone-elses-secret");
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    EXPECT_NE(login->Account, device);
    EXPECT_EQ(DB::GetString("CloudAccount"), login->Account);
    EXPECT_NE(login->CurrentUser->UserId(), squatter) << "the other account is not entered";
    EXPECT_TRUE(m_backend.userIdOf(m_kind, login->Account).has_value());
}

TEST_F(AccountLoginTest, FailuresEndTheLoginAndAFailedTokenLogsOut) {
    struct Case {
        const char* name;
        BackendEndpoint endpoint;
        bool withToken;
        bool neverAnswers;
        CloudLoginState end;
    };
    const Case cases[] = {
        {"registration refused", BackendEndpoint::Register, false, false, CloudLoginState::LoginFailed},
        {"registration never answers", BackendEndpoint::Register, false, true, CloudLoginState::LoginFailed},
        {"public records refused", BackendEndpoint::Query, false, false, CloudLoginState::LoginFailed},
        {"token refused", BackendEndpoint::TokenLogin, true, false, CloudLoginState::UnLogin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round begins as an install without a session. The secret is not removed, so a
        // device name registered in an earlier round can still be entered with it.
        DB::DeleteAll();
        platform::SecretStore::remove("kiitoken");
        if (c.withToken) {
            ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
        }
        // Short, so that the request that never gets an answer ends within the frames Start pumps.
        // It is set only after the preparing login and goes back to 600 at the end of the round,
        // so that login runs with the long limit.
        m_settings->RequestTimeout = 2.0;
        m_backend.fault(m_kind, c.endpoint, c.neverAnswers ? NeverAnswering() : Answering(500, "{}"));
        EXPECT_EQ(Start(), c.end);
        // A refused token passes through LoginFailed and ends in UnLogin. The final state alone
        // would not show that listeners heard of the failure, so it is looked for among all
        // changes.
        EXPECT_NE(std::find(states.begin(), states.end(), CloudLoginState::LoginFailed), states.end());
        if (c.withToken) {
            EXPECT_FALSE(platform::SecretStore::has("kiitoken")) << "the refused token is gone";
            EXPECT_EQ(login->CurrLoginFlow, CloudLoginFlow::None);
        }
        m_backend.clearFaults();
        m_settings->RequestTimeout = 600.0;
    }
}

// With the state at UnLogin the call sets the flow to TryLoginAccount and sends no request. It is
// a step within a running login, so calling it alone does not start one.
TEST_F(AccountLoginTest, LoginOutsideALoginOnlyRecordsItsStep) {
    login = std::make_unique<CloudLoginManager>();
    login->Login("alice", kAlicePassword, nullptr);
    Step(5);
    EXPECT_EQ(login->CurrLoginFlow, CloudLoginFlow::TryLoginAccount);
    EXPECT_EQ(login->CurrLoginState, CloudLoginState::UnLogin);
    EXPECT_TRUE(Requests(BackendEndpoint::Login).empty());
}

TEST_F(AccountLoginTest, TheMergeRunsOncePerLogin) {
    login = std::make_unique<CloudLoginManager>();
    EXPECT_FALSE(login->SyncDataToClient()) << "not logged in";
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    int merged = 0;
    login->OnDownloadDataFromServer = [&] { ++merged; };
    // True means that this call did the merge and told OnDownloadDataFromServer. The second call
    // returns false and must not tell it again, which is why merged stays 1.
    EXPECT_TRUE(login->SyncDataToClient());
    EXPECT_FALSE(login->SyncDataToClient()) << "the second home-map start of the same login";
    EXPECT_EQ(merged, 1);
    EXPECT_NE(login->CurrentUser->LoginTime(), platform::DateTime::MinValue);
}

TEST_F(AccountLoginTest, AUserIdThatGivesNoRegisterTimeIsLoggedAndTheMergeGoesOn) {
    for (const char* id : {"", "zz12"}) {
        SCOPED_TRACE(id);
        // Starts anew for each id, because one login merges only once and the second id would
        // otherwise get no merge to test.
        ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
        login->CurrentUser->UserId(id);
        int merged = 0;
        // The missing register time costs nothing but that value: the call still returns true and
        // the listener is told once.
        login->OnDownloadDataFromServer = [&] { ++merged; };
        EXPECT_TRUE(login->SyncDataToClient());
        EXPECT_EQ(merged, 1);
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "the user id gives no register time"));
        // Removes the error of this round, so the next id has to cause its own.
        platform::Log::clear();
    }
}

TEST_F(AccountLoginTest, ARecordOfANewerBuildBlocksTheMergeAndEveryUpload) {
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    // A newer build writes the record.
    login->CurrentUser->Item("AppVer", CloudLoginManager::BuildNumber() + 1);
    bool written = false;
    // The raised version has to reach the backend, because the next start reads the user from
    // there and not from this object.
    login->CurrentUser->Update([&](std::shared_ptr<CloudUser> u, const CloudRequestState&) { written = u != nullptr; });
    ASSERT_TRUE(PumpUntil([&] { return written; }));

    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    EXPECT_FALSE(login->SyncDataToClient());
    EXPECT_TRUE(login->IsLowVersion);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "client app is low version! sync data fail!"));
    const size_t updates = Requests(BackendEndpoint::UpdateUser).size();
    login->UploadUserData();
    // False right after the call, so the request is turned away at once and not queued for later.
    EXPECT_FALSE(login->IsUploadingUserData);
    // One second is four times the quarter second a save waits, so a save that had been queued
    // would have been sent by now.
    Wait(1.0);
    EXPECT_EQ(Requests(BackendEndpoint::UpdateUser).size(), updates) << "nothing is uploaded";
}


// A backend whose games platform vouches for one identity token.
class SocialBindingTest : public AccountLoginTest {
protected:
    // Static, because it runs while the member m_social is being built, before the object is
    // complete. The pair ties one token to one player id, so the token proves that id and no
    // other.
    static cloud_backend::BackendSettings WithPlatformToken() {
        cloud_backend::BackendSettings settings;
        settings.platformTokens = {{"kit-identity-1", "g-player-1"}};
        return settings;
    }
    void SetUp() override {
        AccountLoginTest::SetUp();
        // From here the game talks to m_social and not to m_backend, so the tests must read and
        // seed accounts there. The device account is created by the Start that follows.
        m_settings->Url = m_social.baseUrl(BackendKind::Kii);
        ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
        device = login->CurrentUser->UserId();
    }
    // Binds and waits for either action; 1 success, -1 error.
    int Bind(const std::string& id, const std::string& token) {
        int outcome = 0;
        login->RegeisterToLoginWithSocial(id, token, "Mira", "", [&] { outcome = 1; }, [&] { outcome = -1; });
        // The action may come while the state is still Logining, so the wait needs both. If
        // neither action runs, 0 is returned, which no test expects.
        PumpUntil([&] { return outcome != 0 && login->CurrLoginState != CloudLoginState::Logining; });
        return outcome;
    }
    cloud_backend::CloudBackend m_social{WithPlatformToken()};
    std::string device;
};

TEST_F(SocialBindingTest, AnUnheldIdRenamesTheDeviceAccount) {
    EXPECT_EQ(Bind("g-player-1", "kit-identity-1"), 1);
    // The record is looked up by the user id from before the binding. Nobody held the new id, so
    // the account stays the same one and only its login name changes.
    const auto record = m_social.user(BackendKind::Kii, device);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->value("loginName", ""), "g-player-1");
    EXPECT_EQ(record->value("NewSocialUser", 0), 1);
    EXPECT_EQ(record->value("DisplayName", ""), "Mira");
    EXPECT_EQ(DB::GetString("CloudAccount"), "g-player-1");
    EXPECT_EQ(login->CurrLoginState, CloudLoginState::LoginSuccess);
}

TEST_F(SocialBindingTest, AHeldIdIsEnteredOnlyWithTheBackendsProof) {
    const std::string holder = m_social.seedUser(BackendKind::Kii, "g-player-1", "first-install-secret");
    struct Case {
        const char* name;
        const char* id;
        const char* token;
        int outcome;
    };
    // Each case takes away a different part of the proof. In the second the token is genuine but
    // belongs to g-player-1, and the binding fails although no account holds g-player-2, so the
    // proof counts even where nothing is taken.
    const Case refused[] = {
        {"a token the platform never issued", "g-player-1", "forged", -1},
        {"a token that proves another id", "g-player-2", "kit-identity-1", -1},
        {"no token", "g-player-1", "", -1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // A refused binding leaves the state at LoginFailed, so each round starts the game again
        // to be logged in before it tries.
        ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
        EXPECT_EQ(Bind(c.id, c.token), c.outcome);
        EXPECT_EQ(login->CurrLoginState, CloudLoginState::LoginFailed);
        EXPECT_NE(login->CurrentUser->UserId(), holder) << "the held account stays closed";
    }

    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    // Drops the changes of the Start above, so that the first entry below is the first change made
    // by the binding.
    states.clear();
    EXPECT_EQ(Bind("g-player-1", "kit-identity-1"), 1);
    EXPECT_EQ(login->CurrLoginState, CloudLoginState::LoginSuccess);
    EXPECT_EQ(login->CurrentUser->UserId(), holder) << "the device goes on as that account";
    EXPECT_EQ(login->Account, "g-player-1");
    EXPECT_EQ(DB::GetString("CloudAccount"), "g-player-1");
    EXPECT_EQ(states.front(), CloudLoginState::UnLogin) << "the device's account is logged out first";
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    EXPECT_EQ(login->CurrentUser->UserId(), holder) << "the next start logs in with the kept session";
}

class UploadTest : public AccountLoginTest {
protected:
    void SetUp() override {
        AccountLoginTest::SetUp();
        ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
        ASSERT_TRUE(login->SyncDataToClient());
        // Read last, after the login and the merge, so that Saves counts only the user updates a
        // test causes itself.
        updates = Requests(BackendEndpoint::UpdateUser).size();
    }
    size_t Saves() const { return Requests(BackendEndpoint::UpdateUser).size() - updates; }
    size_t updates = 0;
};

TEST_F(UploadTest, ChangesWithinAQuarterSecondTravelInOneSave) {
    int firstOk = 0, secondOk = 0, errors = 0;
    login->UploadUserData([&] { ++firstOk; }, [&] { ++errors; });
    // Six frames at 60 a second, still inside the quarter second the first request waits. The
    // second request therefore meets one that is pending.
    Wait(0.1);
    login->UploadUserData([&] { ++secondOk; }, [&] { ++errors; });
    EXPECT_EQ(Saves(), 0u) << "the save waits a quarter second";
    PumpUntil([&] { return !login->IsUploadingUserData; });
    EXPECT_EQ(Saves(), 1u);
    EXPECT_EQ(firstOk, 1);
    EXPECT_EQ(secondOk, 0) << "a request made while one is pending is dropped with its actions";
    EXPECT_EQ(errors, 0);
    const Value sent = Body(Requests(BackendEndpoint::UpdateUser).back());
    // Every such save has to carry the number of this build, as that is what an older build
    // compares with its own to find that it must not merge.
    EXPECT_EQ(sent.value("AppVer", 0), CloudLoginManager::BuildNumber());

    login->UploadUserData();
    EXPECT_TRUE(login->IsUploadingUserData) << "the next change asks again";
}

TEST_F(UploadTest, AFailedOrUnansweredSaveFreesTheSlot) {
    struct Case {
        const char* name;
        cloud_backend::BackendFault fault;
    };
    const Case cases[] = {{"refused", Answering(500, "{}")}, {"never answers", NeverAnswering()}};
    // Lets the unanswered save run into its time limit after two seconds, which frees the slot
    // just as a refusal does.
    m_settings->RequestTimeout = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_backend.fault(m_kind, BackendEndpoint::UpdateUser, c.fault);
        int ok = 0, failed = 0;
        login->UploadUserData([&] { ++ok; }, [&] { ++failed; });
        ASSERT_TRUE(PumpUntil([&] { return !login->IsUploadingUserData; }, 600));
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(failed, 1);
        m_backend.clearFaults();
        // While the slot is taken a request is dropped together with its actions, so ok could
        // never reach 1 if the failure had left it taken.
        login->UploadUserData([&] { ++ok; }, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return ok == 1; }));
    }
}

TEST_F(AccountLoginTest, APlayerWithoutPublicRecordsLogsInWithEmptyLists) {
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    const auto& user = *login->CurrentUser;
    EXPECT_TRUE(user.UseCodes.empty() && user.Invites.empty() && user.BackUpDatas.empty());
    // With nothing stored the user still gets a public data object, holding just its DataType 6,
    // so code after a login finds one in either case.
    ASSERT_NE(user.PublicData, nullptr);
    EXPECT_EQ(user.PublicData->m_clientdata, *platform::json::parse(R"({"DataType":6})"));
}

TEST_F(AccountLoginTest, ThePublicRecordsFillTheListsAndAStrayRecordIsDeleted) {
    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    // The records are filed under their owner, so a first start is needed to learn the user id
    // before they can be seeded.
    const std::string me = login->CurrentUser->UserId();
    // DataType decides where a record goes. This one has none and is the stray; type 4 becomes a
    // backup with Value1 as its version, type 6 the public data with Value1 as the sentiment, and
    // type 9 fits no list but is kept. Bob's record must not be loaded at all.
    m_backend.seedRecord(m_kind, "GameUserShareData", me, *platform::json::parse(R"({"Value1":"stray"})"));
    m_backend.seedRecord(m_kind, "GameUserShareData", me, *platform::json::parse(R"({"DataType":4,"Value1":3})"));
    m_backend.seedRecord(m_kind, "GameUserShareData", me, *platform::json::parse(R"({"DataType":6,"Value1":8})"));
    m_backend.seedRecord(m_kind, "GameUserShareData", me, *platform::json::parse(R"({"DataType":9})"));
    m_backend.seedRecord(m_kind, "GameUserShareData", bob, *platform::json::parse(R"({"DataType":5})"));

    ASSERT_EQ(Start(), CloudLoginState::LoginSuccess);
    const auto& user = *login->CurrentUser;
    ASSERT_EQ(user.BackUpDatas.size(), 1u);
    EXPECT_EQ(user.BackUpDatas[0]->DataVersion(), 3);
    EXPECT_TRUE(user.Invites.empty()) << "another player's record is not the player's";
    ASSERT_NE(user.PublicData, nullptr);
    EXPECT_EQ(user.PublicData->Sentiment(), 8);
    auto strays = [&] {
        int n = 0;
        // Value1 is a text in one record, a number in others and missing in the rest. Reading it
        // as a general Value, null by default, makes the comparison false for those instead of
        // asking for a text.
        for (const Value& r : m_backend.records(m_kind, "GameUserShareData")) n += r.value("Value1", Value()) == "stray";
        return n;
    };
    EXPECT_TRUE(PumpUntil([&] { return strays() == 0; })) << "the stray record is deleted";
    // Five records were seeded and one is deleted. The four left include type 9 and Bob's, and
    // also show that the first login stored no public data record of its own.
    EXPECT_EQ(m_backend.records(m_kind, "GameUserShareData").size(), 4u) << "only the stray one goes";
}

}  // namespace
}  // namespace tovanest
