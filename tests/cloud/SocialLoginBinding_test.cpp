// The games-platform sign-in bound to the cloud account over real HTTP: the install's own login
// runs against a loopback backend that knows the kit's identity token, and the sign-in that
// starts while that login is still on its way waits for it, then binds.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudStore.h"
#include "cloud/GamesPlatformKit.h"
#include "cloud/SocialLoginManager.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/prefs/SecretStore.h"
#include "platform/scene/Phase.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using testing::BackendKind;
using S = SocialLoginState;

class SocialLoginBindingTest : public testing::CloudTest {
protected:
    static cloud_backend::BackendSettings WithKitToken() {
        cloud_backend::BackendSettings settings;
        settings.platformTokens = {{GamesPlatformKit::Script{}.IdentityToken, GamesPlatformKit::Script{}.PlayerId}};
        return settings;
    }
    void SetUp() override {
        CloudTest::SetUp();
        platform::SecretStore::reload();
        GamesPlatformKit::Reset();
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        Use(BackendKind::Kii);
        m_settings->Url = m_platform.baseUrl(BackendKind::Kii);
        m_settings->Token.clear();
        store = std::make_unique<CloudStore>();
        login = std::make_unique<CloudLoginManager>();
        social = std::make_unique<SocialLoginManager>();
        m_runtime->registerPhaseHook(platform::Phase::Update, [this] {
            if (login) login->Update();
            if (social) social->Update();
        });
    }
    void TearDown() override {
        social.reset();
        login.reset();
        store.reset();
        QuilloraPlugin::Reset();
        GamesPlatformKit::Reset();
        CloudTest::TearDown();
        platform::SecretStore::reload();
    }
    bool Reported(const std::string& name) const {
        const auto& events = QuilloraPlugin::GA()->Events();
        return std::any_of(events.begin(), events.end(), [&](const GA::Event& e) { return e.name == name; });
    }
    // The player taps the games-platform button as the install logs in; the kit answers at once.
    void SignInWhileTheCloudLogsIn() {
        GamesPlatformKit::Instance().script.AnswerAtOnce = true;
        login->AutoLogin();
        social->Login([this] { ++succeeded; }, [this] { ++failed; }, 2);
        ASSERT_EQ(social->CurrentLoginState(), S::LoginingToKii) << "waiting for the cloud login";
        PumpUntil([&] { return succeeded + failed > 0 && login->CurrLoginState != CloudLoginState::Logining; });
    }

    cloud_backend::CloudBackend m_platform{WithKitToken()};
    std::unique_ptr<CloudStore> store;
    std::unique_ptr<CloudLoginManager> login;
    std::unique_ptr<SocialLoginManager> social;
    int succeeded = 0;
    int failed = 0;
};

TEST_F(SocialLoginBindingTest, AnIdHeldByAnotherAccountLogsTheDeviceOutAndGoesOnAsThatAccount) {
    const std::string holder = m_platform.seedUser(BackendKind::Kii, "g-player-1", "the-first-installs-secret");
    m_settings->IsDebug = true;  // request bodies and answers are kept for the log, but for credentials
    SignInWhileTheCloudLogsIn();
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(social->CurrentLoginState(), S::Success);
    EXPECT_EQ(login->CurrLoginState, CloudLoginState::LoginSuccess);
    EXPECT_EQ(login->CurrentUser->UserId(), holder) << "the game goes on as the account of that id";
    EXPECT_EQ(login->Account, "g-player-1");
    EXPECT_TRUE(Reported("SocialLogin:StartBind"));
    EXPECT_TRUE(Reported("SocialLogin:Logined"));
    EXPECT_TRUE(social->HasLogined());
    EXPECT_EQ(DB::GetInt("SocialLoginType", -1), 2);
    const auto device = m_platform.userIdOf(BackendKind::Kii, login->GenerateAccount());
    ASSERT_TRUE(device.has_value()) << "the device's own account stays as it was";
    EXPECT_NE(*device, holder);

    // Neither the kit's proof nor the session the backend answered for it reaches the log.
    const std::string session = m_settings->Token;
    ASSERT_FALSE(session.empty());
    for (const auto& entry : platform::Log::entries()) {
        EXPECT_EQ(entry.text.find(GamesPlatformKit::Script{}.IdentityToken), std::string::npos) << entry.text;
        EXPECT_EQ(entry.text.find(session), std::string::npos) << entry.text;
    }
}

TEST_F(SocialLoginBindingTest, AnUnheldIdRenamesTheDeviceAccountAndAForgedTokenFailsTheSignIn) {
    SignInWhileTheCloudLogsIn();
    ASSERT_EQ(succeeded, 1);
    const std::string device = login->CurrentUser->UserId();
    EXPECT_EQ(m_platform.userIdOf(BackendKind::Kii, "g-player-1"), device);
    EXPECT_EQ(m_platform.user(BackendKind::Kii, device)->value("DisplayName", ""), "Mira");

    // Another install whose kit answers with a token the platform never issued.
    social->CancelSDKLogin();
    social->ChangeSDKState(S::UnLogin);
    GamesPlatformKit::Instance().script.PlayerId = "g-player-2";
    GamesPlatformKit::Instance().script.IdentityToken = "forged";
    succeeded = failed = 0;
    social->Login([this] { ++succeeded; }, [this] { ++failed; }, 2);
    PumpUntil([&] { return succeeded + failed > 0; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(social->CurrentLoginState(), S::Failed);
    EXPECT_TRUE(Reported("SocialLogin:RegisterToKiiFailed"));
    EXPECT_FALSE(social->HasLogined());
    EXPECT_FALSE(m_platform.userIdOf(BackendKind::Kii, "g-player-2").has_value()) << "nothing was bound";
}

}  // namespace
}  // namespace tovanest
