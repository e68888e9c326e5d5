// The cloud user: the server clock of both logins, the password login's clearing, the custom
// fields, display names and number ids, and the game user's upload.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "cloud/CloudGameUser.h"
#include "cloud/CloudUser.h"
#include "platform/json/Document.h"
#include "platform/text/DateTime.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using platform::json::Value;
using testing::BackendEndpoint;
using testing::BackendKind;

// TimeSpan counts in ticks, so hours are multiplied by this to build a span and divided by it to
// read one.
constexpr std::int64_t kHour = TimeSpan::TicksPerHour;

TEST(CloudUserClock, TheDateHeaderIsReadAsUtc) {
    // A fixed device clock makes the fallback exact: a header that cannot be read gives the
    // current UTC time, which the last two rows can then compare tick for tick.
    DateTime::setUtcNowSource([] { return DateTime(2031, 5, 6, 7, 8, 9).ticks(); });
    struct Case {
        const char* header;
        DateTime utc;
    };
    // 20:00 at eight hours ahead of UTC is 12:00 UTC, with or without "GMT" before the offset.
    const Case cases[] = {
        {"Tue, 01 Jan 2030 20:00:00 +0800", DateTime(2030, 1, 1, 12)},
        {"Tue, 01 Jan 2030 20:00:00 GMT+0800", DateTime(2030, 1, 1, 12)},
        {"Tue, 01 Jan 2030 12:00:00 GMT", DateTime(2030, 1, 1, 12)},
        {"no date at all", DateTime(2031, 5, 6, 7, 8, 9)},
        {"", DateTime(2031, 5, 6, 7, 8, 9)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudUser::GMT2Local(c.header).ticks(), c.utc.ticks()) << c.header;
    }
    // The time source is shared by the whole process, so the fixed clock has to be taken away
    // before other tests read the time.
    DateTime::setUtcNowSource(nullptr);
}

TEST(CloudUserFields, NamesNumbersAndTheClearingOfCustomFields) {
    CloudUser user;
    // Set by hand because this test runs without the settings component.
    user.HeadPars.ServerType = CloudServerType::Kii;
    EXPECT_EQ(user.DisplayName(), "") << "absent";
    // The getter can differ from what was stored: "User0" is read as "User", while "User01" comes
    // back unchanged.
    user.DisplayName("User0");
    EXPECT_EQ(user.DisplayName(), "User");
    user.DisplayName("User01");
    EXPECT_EQ(user.DisplayName(), "User01");

    EXPECT_EQ(user.NumberId(), 0) << "absent";
    // The number id has no field of its own. It is the part of "emailAddress" before the suffix,
    // so both the getter and the setter work on that text.
    user.Item("emailAddress", "1234" + CloudUser::EmailSuffix);
    EXPECT_EQ(user.NumberId(), 1234);
    user.NumberId(52);
    EXPECT_EQ(user.Get<std::string>("emailAddress"), "52" + CloudUser::EmailSuffix);

    // A partly numeric text throws instead of giving 12, whereas an absent key quietly gives 0.
    user.Item("coins", "12x");
    EXPECT_THROW(user.Get<int>("coins"), CloudUser::ConvertError) << "a value that does not convert is the caller's error";
    EXPECT_EQ(user.Get<int>("missing"), 0);

    struct Case {
        bool full;
        bool joinKept;
    };
    // A plain clearing keeps the two join versions and the channel name; a full one removes them
    // too. The id, login name and display name survive both, and the password survives neither.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        CloudUser u;
        u.LoadFrom(*platform::json::parse(R"({"userID":"u1","loginName":"n","DisplayName":"Ann","UserCoin":5,)"
                                          R"("JoinVersion":3,"JoinConfigVersion":4,"ChannelName":"c","password":"p"})"));
        u.ClearCustomerData(c.full);
        for (const char* key : {"userID", "loginName", "DisplayName"}) EXPECT_TRUE(u.Has(key)) << key;
        for (const char* key : {"UserCoin", "password"}) EXPECT_FALSE(u.Has(key)) << key;
        for (const char* key : {"JoinVersion", "JoinConfigVersion", "ChannelName"}) {
            EXPECT_EQ(u.Has(key), c.joinKept) << key << " full " << c.full;
        }
    }
}

// Helpers that run one operation to its end in frames. Those that log in return null unless the
// callback brought a user and a success, so callers assert on the pointer before using it.
class CloudUserTest : public testing::CloudTest {
protected:
    // A user of the settings' kind logging in as alice by password; true when it succeeded.
    std::shared_ptr<CloudGameUser> PasswordLogin() {
        // Make takes no kind, so Use has to be called first to choose the backend and create
        // alice.
        auto user = CloudGameUser::Make();
        user->Account("alice");
        user->Passward(kAlicePassword);
        bool done = false, ok = false;
        user->Login([&](std::shared_ptr<CloudUser> u, const CloudRequestState& s) {
            done = true;
            ok = u != nullptr && s.IsSuccess();
        });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return ok ? user : nullptr;
    }
    std::shared_ptr<CloudGameUser> TokenLogin() {
        auto user = CloudGameUser::Make();
        bool done = false, ok = false;
        // Sends the token that Use placed in the settings, so no account or password is set here.
        user->LoginWithToken([&](std::shared_ptr<CloudUser> u, const CloudRequestState& s) {
            done = true;
            ok = u != nullptr && s.IsSuccess();
        });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return ok ? user : nullptr;
    }
    // Runs a save to its end; true for success.
    bool SaveToEnd(CloudGameUser& user) {
        bool done = false, ok = false;
        // Either callback ends the wait, but only the first one marks success.
        user.Save([&] { done = ok = true; }, [&] { done = true; });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return ok;
    }
};

TEST_F(CloudUserTest, TheServerClockComesFromTheHeaderOnKiiAndFromTheBodyOnQuillora) {
    struct Case {
        BackendKind kind;
        std::int64_t headerHours;  // the backend's clock against the device's
        std::int64_t bodyHours;    // "_time" in the answer
        std::int64_t learnedHours;
    };
    // The header is set 3 hours ahead and the body 5 hours behind, so the learned offset shows
    // which of the two was read: 3 on Kii, -5 on Quillora.
    for (const Case& c : {Case{BackendKind::Kii, 3, -5, 3}, Case{BackendKind::Quillora, 3, -5, -5}}) {
        SCOPED_TRACE(c.kind == BackendKind::Kii ? "Kii" : "Quillora");
        Use(c.kind);
        const std::int64_t deviceMs = DateTime::utcNow().toUnixTimeMilliseconds();
        // The backend's clock is in milliseconds, 3600000 to the hour. It feeds the date header,
        // which is sent even though the fault below replaces the body.
        m_backend.setClock(deviceMs + c.headerHours * 3600000);
        const DateTime body = DateTime::utcNow() + TimeSpan(c.bodyHours * kHour);
        m_backend.fault(m_kind, BackendEndpoint::TokenLogin,
                        Answering(200, R"({"userID":"u","_id":"u","loginName":"alice","_time":")" +
                                           body.toString("yyyy-MM-dd HH:mm:ss") + "\"}"));
        auto user = TokenLogin();
        ASSERT_NE(user, nullptr);
        const double learned = static_cast<double>(user->m_serverTimeSpan.ticks()) / kHour;
        // 0.01 hours are 36 seconds, enough for the time the login takes and for the body's time
        // being cut to whole seconds.
        EXPECT_NEAR(learned, static_cast<double>(c.learnedHours), 0.01);
        EXPECT_FALSE(user->Has("_time") && c.kind == BackendKind::Quillora) << "the clock field is used up";
        // The next round logs in against the other kind and must not meet a leftover answer.
        m_backend.clearFaults();
    }
}

TEST_F(CloudUserTest, APasswordLoginLeavesNoPasswordAndOnlyTheServersCustomFields) {
    for (BackendKind kind : {BackendKind::Kii, BackendKind::Quillora}) {
        SCOPED_TRACE(kind == BackendKind::Kii ? "Kii" : "Quillora");
        Use(kind);
        auto withFields = CloudGameUser::Make();
        // The 40 coins are registered with the account, so they exist on the server before the
        // second user object logs in.
        withFields->LoadFrom(*platform::json::parse(R"({"loginName":"carol","password":"carol-pw","UserCoin":40})"));
        bool registered = false;
        withFields->Register([&](const CloudRequestState& s) { registered = s.IsSuccess(); });
        ASSERT_TRUE(PumpUntil([&] { return registered; }));

        auto user = CloudGameUser::Make();
        user->Account("carol");
        user->Passward("carol-pw");
        // Known to this object alone; if the login merged instead of clearing, it would still be
        // there afterwards.
        user->Item("LocalOnly", 7);
        bool done = false;
        user->Login([&](std::shared_ptr<CloudUser>, const CloudRequestState&) { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }));
        EXPECT_FALSE(user->Has("password"));
        EXPECT_FALSE(user->Has("LocalOnly")) << "custom fields from before the login are gone";
        EXPECT_EQ(user->Get<int>("UserCoin"), 40) << "the server's come back from the refresh";
        EXPECT_FALSE(user->UserId().empty());
        EXPECT_EQ(user->HeadPars.Token, m_settings->Token) << "the new session is the settings' too";
        EXPECT_FALSE(LogHas("carol-pw")) << "the password never reaches the log";
    }
}

TEST_F(CloudUserTest, AWrongPasswordGivesNoUser) {
    Use(BackendKind::Kii);
    auto user = CloudGameUser::Make();
    user->Account("alice");
    user->Passward("not-her-password");
    bool done = false;
    int status = 0;
    std::shared_ptr<CloudUser> answered;
    user->Login([&](std::shared_ptr<CloudUser> u, const CloudRequestState& s) {
        done = true;
        answered = u;
        status = s.ResponseCode;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(answered, nullptr);
    // A status of 400 or more shows that the server refused the login; a failed connection would
    // give -1.
    EXPECT_GE(status, 400);
}

TEST_F(CloudUserTest, UpdatesSendWhatChangedOnQuilloraAndEverythingOnKii) {
    Use(BackendKind::Quillora);
    auto user = PasswordLogin();
    ASSERT_NE(user, nullptr);
    std::vector<std::string> confirmed;
    user->OnFieldsChange = [&](const std::string& key) { confirmed.push_back(key); };
    // Counted before the call, so that the comparison below shows that no update was sent,
    // whatever the login itself sent.
    const size_t before = Requests(BackendEndpoint::UpdateUser).size();
    bool done = false;
    int code = 0;
    user->Update([&](std::shared_ptr<CloudUser>, const CloudRequestState& s) {
        done = true;
        code = s.ResponseCode;
    });
    // Checked without stepping a frame: with no changed field, Update reports success with code
    // 200 inside the call.
    EXPECT_TRUE(done) << "nothing to send calls back at once";
    EXPECT_EQ(code, 200);
    EXPECT_EQ(Requests(BackendEndpoint::UpdateUser).size(), before);

    user->Item("UserCoin", 9);
    done = false;
    user->Update([&](std::shared_ptr<CloudUser>, const CloudRequestState&) {
        done = true;
        EXPECT_TRUE(confirmed.empty()) << "the fields are confirmed after the callback";
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_EQ(Body(Requests(BackendEndpoint::UpdateUser).back()), *platform::json::parse(R"({"UserCoin":9})"));
    // PumpUntil returns only once the frame is over, so the confirmations that follow the callback
    // have arrived by now.
    EXPECT_EQ(confirmed, std::vector<std::string>{"UserCoin"});
    EXPECT_EQ(m_backend.user(m_kind, user->UserId())->value("UserCoin", 0), 9);

    // Switches the same runtime to the other kind; the Quillora user from above is not used after
    // this point.
    Use(BackendKind::Kii);
    auto kii = PasswordLogin();
    ASSERT_NE(kii, nullptr);
    kii->Item("LoginTime", "01/01/2030 00:00:00");
    done = false;
    kii->Update([&](std::shared_ptr<CloudUser>, const CloudRequestState&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    // Kii gets the whole record, even the id and login name that did not change, but "LoginTime"
    // is held back although it was set just before.
    const Value sent = Body(Requests(BackendEndpoint::UpdateUser).back());
    EXPECT_TRUE(sent.contains("userID") && sent.contains("loginName")) << sent.dump();
    EXPECT_FALSE(sent.contains("LoginTime"));

    // This user never logged in, so Update throws inside the call.
    CloudUser stranger;
    EXPECT_THROW(stranger.Update(nullptr), std::logic_error);
}

TEST_F(CloudUserTest, TheUploadNamesAPlaceholderByItsNumberOnlyOnceTheNumberIsKnown) {
    Use(BackendKind::Kii);
    struct Case {
        const char* name;
        bool hasNumber;
        std::string sentPrefix;  // "User" + number when renamed
    };
    // "User" alone as the expected prefix marks a row that is renamed. A name counts as a
    // placeholder when it contains "User", even in the middle as in "SuperUserX"; "Ann" is sent as
    // it is.
    for (const Case& c : {Case{"User001", false, "User001"}, Case{"User001", true, "User"}, Case{"SuperUserX", true, "User"},
                          Case{"Ann", true, "Ann"}}) {
        SCOPED_TRACE(std::string(c.name) + (c.hasNumber ? " with a number" : " without a number"));
        auto user = PasswordLogin();
        ASSERT_NE(user, nullptr);
        user->DisplayName(c.name);
        // The number is read from this field, so removing it makes the number unknown, and
        // "User001" must then be uploaded unchanged.
        if (!c.hasNumber) user->Remove("emailAddress");
        ASSERT_TRUE(SaveToEnd(*user));
        const Value sent = Body(Requests(BackendEndpoint::UpdateUser).back());
        const std::string expected = c.sentPrefix == "User" ? "User" + std::to_string(user->NumberId()) : c.sentPrefix;
        EXPECT_EQ(sent.value("DisplayName", ""), expected);
        EXPECT_TRUE(sent.contains("Device") && sent.contains("ConfigVersion")) << sent.dump();
    }
}

}  // namespace
}  // namespace tovanest
