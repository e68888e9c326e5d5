/*
 * Drives the platform sign-in through its states without a backend. A login first asks the
 * scripted kit, whose answer the test releases by hand, then waits for the cloud login if that is
 * still running, and ends by binding or failing; one of the two callbacks reports the outcome. The
 * tests set the cloud state and the stored preferences directly, and the order matters: a manager
 * picks up a stored sign-in when it is made, so preferences are written first. Waiting and handing
 * over friends advance in Update, which the tests call themselves.
 */
#include "cloud/SocialLoginManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginState.h"
#include "cloud/EmptyAdapter.h"
#include "cloud/GamesPlatformKit.h"
#include "cloud/GamesPlatformKitCalls.h"
#include "cloud/GoogleLoginAdapter.h"
#include "cloud/SocialDatas.h"
#include "cloud/SocialLoginManagerCalls.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

// The platform number that selects the Google adapter, also the value kept under
// "SocialLoginType".
constexpr int kGoogle = 2;
using S = SocialLoginState;

// A cloud login manager whose state the tests set (no backend: nothing here may send), the kit
// stand-in scripted to sign in "g-player-1", and the analytics the sign-in reports.
class SocialLoginTest : public ::testing::Test {
protected:
    // Makes the cloud manager but not the social one. Tests call MakeSocial themselves, so they
    // can prepare stored preferences before it reads them.
    void SetUp() override {
        GamesPlatformKit::Reset();
        QuilloraPlugin::RuntimeInit();
        cloud = std::make_unique<CloudLoginManager>();
        cloud->CurrentUser->UserId("device-user-id");
        cloud->CurrentUser->Account("device-account");
    }
    // The social manager goes first, so it does not outlive the cloud manager whose state it
    // follows.
    void TearDown() override {
        social.reset();
        cloud.reset();
        QuilloraPlugin::Reset();
        GamesPlatformKit::Reset();
    }
    void MakeSocial() { social = std::make_unique<SocialLoginManager>(); }
    void CloudIs(CloudLoginState state) { cloud->CurrLoginState = state; }
    void Login(int platform = kGoogle) {
        social->Login([this] { ++succeeded; }, [this] { ++failed; }, platform);
    }
    bool Reported(const std::string& event) const {
        for (const GA::Event& e : QuilloraPlugin::GA()->Events()) {
            if (e.name == event) return true;
        }
        return false;
    }
    // A sign-in of this account that was bound before: the cloud account carries the id.
    void AccountCarriesThePlatformId() { cloud->CurrentUser->Account(GamesPlatformKit::Instance().script.PlayerId); }

    platform::TestHost host;
    std::unique_ptr<CloudLoginManager> cloud;
    std::unique_ptr<SocialLoginManager> social;
    int succeeded = 0;
    int failed = 0;
};

TEST_F(SocialLoginTest, AnAccountCarryingThePlatformIdBindsWithoutABackendRequestAndIsKeptOverARestart) {
    MakeSocial();
    EXPECT_FALSE(social->HasLogined());
    CloudIs(CloudLoginState::LoginSuccess);
    AccountCarriesThePlatformId();
    Login();
    EXPECT_EQ(social->CurrentLoginState(), S::LoginingToSDK);
    // The kit holds its answer until Answer() is called, which lets a test look at the state in
    // between.
    ASSERT_TRUE(GamesPlatformKit::Instance().Pending());
    GamesPlatformKit::Instance().Answer();  // the kit signs in "g-player-1"

    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(social->CurrentLoginState(), S::Success);
    EXPECT_TRUE(Reported("SocialLogin:DirectLogin"));
    EXPECT_FALSE(Reported("SocialLogin:StartBind")) << "no backend request";
    EXPECT_EQ(cloud->CurrentUser->DisplayName(), "Mira");
    EXPECT_TRUE(social->HasLogined());
    EXPECT_EQ(DB::GetInt("SocialLoginType", -1), kGoogle);
    EXPECT_EQ(DB::GetInt("SocialLoginState", 0), 1);
    EXPECT_EQ(DB::GetString("GoogleLoginAdapter_Id"), "g-player-1");

    // A restart: a new manager rebuilds the adapter from storage, signed in before any kit call.
    social.reset();
    // Resets the kit and its call counter but leaves the stored preferences, as a restart would.
    // The zero counts below therefore cover just the calls made after this point.
    GamesPlatformKit::Reset();
    MakeSocial();
    EXPECT_TRUE(social->HasLogined());
    EXPECT_EQ(social->GetSocialLoginID(), "g-player-1");
    EXPECT_EQ(social->MyInfo().NickName, "Mira");
    // With -1 the stored platform is used, so this succeeds here, while the same value fails in
    // the test where nothing is stored.
    Login(-1);
    EXPECT_EQ(social->CurrentLoginState(), S::Success);
    EXPECT_EQ(succeeded, 2);
    EXPECT_EQ(GamesPlatformKitCalls::Authenticates, 0) << "no kit call";
    EXPECT_TRUE(social->HasLogined());

    Login();
    EXPECT_EQ(succeeded, 3) << "signed in already: success at once";
    EXPECT_EQ(GamesPlatformKitCalls::Authenticates, 0);
}

TEST_F(SocialLoginTest, AStoredAuthorisationIsValidOnlyWithItsUserId) {
    struct Case {
        int authenticated;
        const char* userId;
        bool valid;
    };
    // Both parts are required: the flag must be 1 and the id must hold more than blanks, so "  "
    // is rejected like an empty id.
    for (const Case& c : {Case{1, "g-7", true}, Case{1, "", false}, Case{1, "  ", false}, Case{0, "g-7", false}}) {
        SCOPED_TRACE(std::to_string(c.authenticated) + " '" + c.userId + "'");
        DB::SetInt("SocialLoginType", kGoogle);
        DB::SetInt("KeyGoogleAuthenticated", c.authenticated);
        DB::SetString("KeyGoogleUserId", c.userId);
        MakeSocial();
        EXPECT_EQ(social->HasLogined(), c.valid);
        social.reset();
    }
    // Cancelling clears it even when the kit never signed in.
    GoogleLoginAdapter adapter;
    adapter.CancelAuthorize();
    // The fallbacks -1 and "x" differ from the cleared values, so a key that was never written
    // would fail these checks.
    EXPECT_EQ(DB::GetInt("KeyGoogleAuthenticated", -1), 0);
    EXPECT_EQ(DB::GetString("KeyGoogleUserId", "x"), "");
    EXPECT_FALSE(adapter.IsAuthorizedValid());
}

TEST_F(SocialLoginTest, APlatformWithoutAnAdapterAnswersTheFailureAndStartsNothing) {
    MakeSocial();
    for (int platform : {0, 1, -1}) {
        SCOPED_TRACE(platform);
        EXPECT_NO_THROW(Login(platform));
    }
    // One failure for each of the platforms 0, 1 and -1, delivered during the call itself, since
    // no frame is stepped.
    EXPECT_EQ(failed, 3);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(social->CurrentLoginState(), S::UnLogin);
    EXPECT_FALSE(social->HasCreatedSocialLoginAdapter());
    EXPECT_EQ(GamesPlatformKitCalls::Authenticates, 0);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "错误的SocialLoginAdapter:EmptyAdapter"));
}

TEST_F(SocialLoginTest, ASecondLoginWhileTheKitSignsInFailsForTheStoredPlatformAndRestartsForAnother) {
    MakeSocial();
    CloudIs(CloudLoginState::LoginSuccess);
    AccountCarriesThePlatformId();

    // Stored platform 2: the second tap is answered as failed, the first goes on.
    DB::SetInt("SocialLoginType", kGoogle);
    // The kit's answer is still pending after this call, which is what makes the next one a second
    // login. Matching the stored platform, it is turned away without another kit call.
    Login();
    int secondFailed = 0;
    social->Login([] {}, [&] { ++secondFailed; }, kGoogle);
    EXPECT_EQ(secondFailed, 1);
    EXPECT_EQ(GamesPlatformKitCalls::Authenticates, 1);
    GamesPlatformKit::Instance().Answer();
    EXPECT_EQ(succeeded, 1);

    // Another stored platform: the second call takes over the callbacks and asks the kit again.
    social->CancelSDKLogin();
    social->ChangeSDKState(S::UnLogin);
    DB::SetInt("SocialLoginType", 0);
    succeeded = failed = 0;
    Login();
    int secondSucceeded = 0;
    social->Login([&] { ++secondSucceeded; }, [] {}, kGoogle);
    // One call from the first half and two from this one, as the counter is not reset in between.
    // A single answer then completes the login that took over.
    EXPECT_EQ(GamesPlatformKitCalls::Authenticates, 3);
    GamesPlatformKit::Instance().Answer();
    EXPECT_EQ(secondSucceeded, 1);
    EXPECT_EQ(succeeded + failed, 0) << "the replaced callbacks never run";
}

TEST_F(SocialLoginTest, TheWaitForTheCloudLoginIsTimedOnTheFrameClock) {
    struct Case {
        float waited;
        bool fails;
    };
    // The limit is 40 seconds inclusive: 160 steps of 0.25 s reach 40.0 and the wait goes on, and
    // the 161st, at 40.25, ends it.
    for (const Case& c : {Case{40.0f, false}, Case{40.25f, true}}) {
        SCOPED_TRACE(c.waited);
        host.step(1, 1.0f);  // the wait starts after the clock's first second
        MakeSocial();
        CloudIs(CloudLoginState::Logining);
        Login();
        GamesPlatformKit::Instance().Answer();
        ASSERT_EQ(social->CurrentLoginState(), S::LoginingToKii);
        // The small margin keeps rounding from adding a step. Update runs after each step because
        // the timeout is noticed there, not by the clock itself.
        for (float t = 0.0f; t < c.waited - 0.001f; t += 0.25f) {
            host.step(1, 0.25f);
            social->Update();
        }
        EXPECT_EQ(failed, c.fails ? 1 : 0);
        EXPECT_EQ(social->CurrentLoginState(), c.fails ? S::Failed : S::LoginingToKii);
        EXPECT_EQ(Reported("SocialLogin:Time out"), c.fails);
        if (!c.fails) {
            // The cloud login lands: the next frame binds.
            CloudIs(CloudLoginState::LoginSuccess);
            AccountCarriesThePlatformId();
            social->Update();
            EXPECT_EQ(social->CurrentLoginState(), S::Success);
            EXPECT_EQ(succeeded, 1);
        }
        // The fixture is shared by both cases, so the manager, kit, preferences, counters and
        // reported events are put back by hand before the next one.
        social.reset();
        GamesPlatformKit::Reset();
        DB::DeleteAll();
        succeeded = failed = 0;
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
    }
}

TEST_F(SocialLoginTest, AFailedKitOrCloudLoginEndsTheSignInAndClearsItsAuthorisation) {
    MakeSocial();
    CloudIs(CloudLoginState::LoginSuccess);
    Login();
    GamesPlatformKit::Instance().Answer(false, "cancelled");
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(social->CurrentLoginState(), S::Failed);
    EXPECT_EQ(DB::GetInt("KeyGoogleAuthenticated", -1), 0);

    // Signed in, then the cloud login fails: the platform sign-in ends with it.
    AccountCarriesThePlatformId();
    Login();
    GamesPlatformKit::Instance().Answer();
    ASSERT_TRUE(social->HasLogined());
    // Goes through ChangeLoginState instead of setting the field as CloudIs does, because the
    // social manager has to react to the change.
    cloud->ChangeLoginState(CloudLoginState::LoginFailed);
    EXPECT_FALSE(social->HasLogined());
    EXPECT_EQ(social->CurrentLoginState(), S::Failed);
    EXPECT_FALSE(GamesPlatformKit::Instance().IsSignedIn());
    EXPECT_EQ(cloud->CurrLoginState, CloudLoginState::UnLogin) << "the cloud login is ended too";

    // No id from the kit: a data error, no binding.
    GamesPlatformKit::Instance().script.PlayerId.clear();
    CloudIs(CloudLoginState::LoginSuccess);
    // The earlier failures were counted as well, so the counter restarts for this last login.
    failed = 0;
    Login();
    GamesPlatformKit::Instance().Answer();
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(Reported("SocialLogin:User Data Error"));
}

TEST_F(SocialLoginTest, InGameFriendsAreHandedToTheCloudOnceAfterASignedInLogin) {
    MakeSocial();
    auto handedOver = [&] { return SocialLoginManagerCalls::Of(social.get()).FriendsHandedOver; };
    CloudIs(CloudLoginState::LoginSuccess);
    AccountCarriesThePlatformId();
    Login();
    social->Update();
    EXPECT_EQ(handedOver(), 0) << "the kit has not signed in yet";
    GamesPlatformKit::Instance().Answer();
    ASSERT_EQ(social->CurrentLoginState(), S::Success);
    social->Update();
    EXPECT_EQ(handedOver(), 0) << "an empty list has nothing to hand over";

    // The friends arrive after the sign-in has succeeded, so the handover must be picked up by a
    // later Update and not by the login itself.
    SocialDatas::Instance.FriendsInsideGameList = {{"Ona", "g-friend-1", "https://faces.example/ona.png"}};
    CloudIs(CloudLoginState::Logining);
    social->Update();
    EXPECT_EQ(handedOver(), 0) << "only once the cloud login has succeeded";
    CloudIs(CloudLoginState::LoginSuccess);
    // Three frames with the same list and one handover: the manager remembers that it has been
    // done.
    for (int frame = 0; frame < 3; ++frame) social->Update();
    EXPECT_EQ(handedOver(), 1);
    // SocialDatas::Instance is static and outlives the test, so a list left here would be visible
    // to tests that run later in the process.
    SocialDatas::Instance.FriendsInsideGameList.clear();
}

}  // namespace
}  // namespace tovanest
