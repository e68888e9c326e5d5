/*
 * Checks the records that describe the two editions of the app: how they compare, what they
 * contain, and how a settings file changes them. The first tests read the built-in records
 * directly; the later ones write an edition's JSON file into a temporary folder, call ForEdition
 * on that folder and look at both the returned record and the captured reports. Since comparing
 * records looks at Index alone, whole records are compared through their JSON text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/AppSkin.h"
#include "framework/services/CrashReport.h"
#include "framework/services/LocalCrashReportKit.h"
#include "platform/device/Log.h"
#include "platform/json/Json.h"
#include "platform/testing/TempDir.h"
#include "tests/framework/CapturedReports.h"

namespace tovanest {
namespace {

TEST(AppSkinTest, ComparisonsFollowIndexAndNeverMatchNone) {
    // A copy of Skin2 with other fields changed but Index still 1, so it has to compare equal to
    // the original.
    AppSkin look = AppSkin::Skin2();
    look.Pruduct_Name = "Another title";
    look.GA_Key = std::string(32, 'a');
    // Stands for a missing record. It matches nothing, not even another missing one, so
    // op_Inequality is true for two nulls.
    const AppSkin* none = nullptr;
    struct Case {
        const char* name;
        const AppSkin* a;
        const AppSkin* b;
        bool equal;
    };
    const Case cases[] = {
        {"none, none", none, none, false},
        {"none, Skin2", none, &AppSkin::Skin2(), false},
        {"Skin2, none", &AppSkin::Skin2(), none, false},
        {"Solvane, Skin2", &AppSkin::Solvane(), &AppSkin::Skin2(), false},
        {"Skin2, Skin2", &AppSkin::Skin2(), &AppSkin::Skin2(), true},
        {"other fields, Index 1", &look, &AppSkin::Skin2(), true},
        {"Empty, Empty", &AppSkin::Empty(), &AppSkin::Empty(), true},
        {"Empty, Solvane", &AppSkin::Empty(), &AppSkin::Solvane(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppSkin::op_Equality(c.a, c.b), c.equal);
        EXPECT_EQ(AppSkin::op_Inequality(c.a, c.b), !c.equal);
        // These operators take a record on one side and a pointer on the other, so b must exist
        // before it is dereferenced, while a may still be null.
        if (c.b) {
            EXPECT_EQ(c.a == *c.b, c.equal);
            EXPECT_EQ(c.a != *c.b, !c.equal);
            EXPECT_EQ(*c.b == c.a, c.equal);
        }
        // Equals is a member function and needs a record to be called on; its argument may be
        // null.
        if (c.a) {
            EXPECT_EQ(c.a->Equals(c.b), c.equal);
        }
        if (c.a && c.b) {
            EXPECT_EQ(*c.a == *c.b, c.equal);
        }
    }
}

TEST(AppSkinTest, BuiltInRecords) {
    EXPECT_EQ(AppSkin::Empty().Index, -1);
    EXPECT_EQ(AppSkin::Empty().Direction, "");
    EXPECT_EQ(AppSkin::Empty().Pruduct_Name, "");

    const AppSkin& a = AppSkin::Solvane();
    const AppSkin& b = AppSkin::Skin2();
    // Each call returns a reference to the same record, which is what lets other tests keep its
    // address or use it as a baseline.
    EXPECT_EQ(&a, &AppSkin::Solvane());
    EXPECT_EQ(a.Index, 0);
    EXPECT_EQ(b.Index, 1);
    EXPECT_EQ(a.Direction, "/Tessaly_Res");
    EXPECT_EQ(b.Direction, "/Skin2_Res");
    EXPECT_EQ(a.BundleDirection, "/AssetBundle_Tessaly");
    EXPECT_EQ(b.BundleDirection, "/AssetBundle_Skin2");
    EXPECT_EQ(a.ServerId, "solvane");
    EXPECT_EQ(b.ServerId, "velquin");
    EXPECT_EQ(a.Pruduct_Name, "Solvane");
    EXPECT_EQ(b.Pruduct_Name, "Velquin");
    EXPECT_EQ(a.KeyStore, "../../../keystore/tessaly.keystore");
    EXPECT_EQ(b.KeyStore, "../../../keystore/velquin.keystore");
    EXPECT_EQ(a.KochavaKey, "");
    EXPECT_EQ(b.TalkingDataId, "");
    EXPECT_EQ(a.FacebookClientToken, "");
    for (const AppSkin* s : {&a, &b}) {
        // Both the release and the test bundle addresses must end in the edition's own id, for
        // example "/solvane", which keeps the editions' bundles apart on a shared host.
        const std::string edition = "/" + s->ServerId;
        EXPECT_TRUE(s->BundleServers_Url.starts_with("http://"));
        EXPECT_NE(s->BundleServers_Url.find(":8080"), std::string::npos);
        EXPECT_TRUE(s->BundleServers_Url.ends_with(edition));
        EXPECT_NE(s->BundleTestServers_Url.find(":8080"), std::string::npos);
        EXPECT_TRUE(s->BundleTestServers_Url.ends_with(edition));
        EXPECT_NE(s->BundleLocalServers_Url.find(":9394"), std::string::npos);
    }
    EXPECT_NE(a.BundleLocalServers_Url, b.BundleLocalServers_Url);
}

// Field names in the record's order, as the scene data and settings files name them.
TEST(AppSkinTest, FieldTableOrder) {
    std::vector<std::string> names;
    platform::json::forEachField(AppSkin::Solvane(), [&](std::string_view name, const auto&) {
        names.emplace_back(name);
    });
    // An ASSERT because the fixed positions read below would be out of range in a shorter list.
    // Adding or removing a field means updating this count and the positions after it.
    ASSERT_EQ(names.size(), 63u);
    EXPECT_EQ(names.front(), "Index");
    EXPECT_EQ(names[5], "Package_Name");
    EXPECT_EQ(names[28], "AdVideoId");
    EXPECT_EQ(names[29], "AdjustKey_AppToken");
    const std::vector<std::string> events = {"Purchase", "ADS_V_COUNT_10", "ADS_V_COUNT_GAMEWIN_15", "Lv40And20Cent",
                                             "Finish9", "HighValueUser", "Level21", "Level31", "Level41", "Level51",
                                             "Level71", "Level101"};
    // The twelve event names fill positions 30 to 41, directly after the app token at 29.
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(names[30 + i], "AdjustKey_" + events[i]);
    // Levels run from 201 to 2001 in steps of 100, which is 19 names at positions 42 to 60; the
    // next field therefore sits at 61.
    for (int level = 201, i = 42; level <= 2001; level += 100, ++i)
        EXPECT_EQ(names[static_cast<size_t>(i)], "AdjustKey_Level" + std::to_string(level));
    EXPECT_EQ(names[61], "VedidEdadedovAppId");
    EXPECT_EQ(names[62], "VedidEdadedovServer");

    // The record round-trips through its JSON form.
    const auto back = platform::json::fromJson<AppSkin>(platform::json::toJson(AppSkin::Skin2()));
    // Must stop here on failure, because the next line dereferences the result.
    ASSERT_TRUE(back);
    EXPECT_EQ(platform::json::toJson(*back), platform::json::toJson(AppSkin::Skin2()));
}

// Placeholders have the documented length and alphabet and are plainly not real keys.
TEST(AppSkinTest, PlaceholdersHaveTheDocumentedForm) {
    // A pointer to member picks the field, so one row can check it in both records; the two
    // numbers are the expected lengths in Solvane and in Skin2, and 0 means the field is left
    // empty.
    struct Case {
        std::string AppSkin::*field;
        size_t first;
        size_t second;
    };
    const Case cases[] = {
        {&AppSkin::GA_Key, 32, 32},          {&AppSkin::GA_Screct, 40, 40},
        {&AppSkin::AppsFlyerKey, 22, 22},    {&AppSkin::TalkingDataId, 32, 0},
        {&AppSkin::BuglyAppId, 10, 10},      {&AppSkin::FacebookId, 16, 15},
        {&AppSkin::FacebookClientToken, 0, 32}, {&AppSkin::GooglePlayGamesId, 13, 12},
        {&AppSkin::ApplovinKey, 86, 86},     {&AppSkin::ApplovinApiKey, 86, 86},
        {&AppSkin::AdInsertId, 16, 16},      {&AppSkin::AdVideoId, 16, 16},
        {&AppSkin::AdjustKey_AppToken, 12, 12}, {&AppSkin::AdjustKey_Purchase, 6, 6},
        {&AppSkin::AdjustKey_Level2001, 6, 6}, {&AppSkin::VedidEdadedovAppId, 0, 32},
    };
    for (const Case& c : cases) {
        const std::string& first = AppSkin::Solvane().*c.field;
        const std::string& second = AppSkin::Skin2().*c.field;
        EXPECT_EQ(first.size(), c.first) << first;
        EXPECT_EQ(second.size(), c.second) << second;
        // Each value has to be a single character repeated over its whole length. The empty case
        // is split off because front() needs at least one character.
        for (const std::string* v : {&first, &second})
            EXPECT_EQ(v->find_first_not_of(v->empty() ? "" : std::string(1, v->front())), std::string::npos) << *v;
    }
    EXPECT_EQ(AppSkin::Solvane().AdmobId, "ca-app-pub-0000000000000000~0000000000");
    // Only the second edition reports to the event-and-user-property service.
    EXPECT_EQ(AppSkin::Solvane().VedidEdadedovServer, "");
    // Searching backwards from position 0 can match just at the start, so this is a prefix test
    // for https.
    EXPECT_EQ(AppSkin::Skin2().VedidEdadedovServer.rfind("https://", 0), 0u);
}

// Gives each test its own temporary folder for settings files and its own capture of reports, so
// neither files nor messages reach another test.
class AppSkinSettingsTest : public ::testing::Test {
protected:
    // Every text the game logged or handed to the crash-report kit.
    std::string Reported() const { return reports.All(); }
    // Writes the file under the name ForEdition looks for, such as "edition.velquin.json", and
    // returns its path so a test can check that a report mentions it.
    std::string Settings(const std::string& edition, const std::string& text) {
        return m_dir.write("edition." + edition + ".json", text);
    }
    std::string Dir() const { return m_dir.path().string(); }

    platform::TempDir m_dir;
    testing::CapturedReports reports;
};

TEST_F(AppSkinSettingsTest, WithoutAFileTheBuiltInRecordIsUsed) {
    using platform::json::toJson;
    // Compares the JSON forms, because the record's own equality would be satisfied by a matching
    // Index.
    EXPECT_EQ(toJson(AppSkin::ForEdition("solvane", Dir())), toJson(AppSkin::Solvane()));
    EXPECT_EQ(toJson(AppSkin::ForEdition("velquin", Dir())), toJson(AppSkin::Skin2()));
    // A missing file is a normal state and must not be reported.
    EXPECT_EQ(Reported(), "");

    // An id that belongs to neither edition is answered with the Solvane record, and this time
    // with a report.
    const AppSkin unknown = AppSkin::ForEdition("../secrets", Dir());
    EXPECT_EQ(toJson(unknown), toJson(AppSkin::Solvane()));
    EXPECT_NE(Reported().find("unknown edition"), std::string::npos);
}

TEST_F(AppSkinSettingsTest, SettingsFileOverlaysValidMembers) {
    // The accepted form here is 32 lower-case hexadecimal digits; the next test shows the same
    // digits in upper case being refused.
    const std::string gaKey = "0123456789abcdef0123456789abcdef";
    const std::string adjust = "k3y9za";
    // Overlays a handful of members, among them an empty KochavaKey, which must pass without a
    // report.
    Settings("velquin", R"({"GA_Key":")" + gaKey + R"(","AdjustKey_Level901":")" + adjust +
                            R"(","Url_RateUs":"https://store.test/velquin","FacebookId":"123456789012345",
                            "AdmobId":"ca-app-pub-1234567890123456~1234567890","KochavaKey":"",
                            "VedidEdadedovAppId":"0123456789abcdef0123456789abcdef",
                            "VedidEdadedovServer":"https://collect.test"})");
    const AppSkin skin = AppSkin::ForEdition("velquin", Dir());
    EXPECT_EQ(skin.Index, 1);
    EXPECT_EQ(skin.GA_Key, gaKey);
    EXPECT_EQ(skin.AdjustKey_Level901, adjust);
    EXPECT_EQ(skin.Url_RateUs, "https://store.test/velquin");
    EXPECT_EQ(skin.FacebookId, "123456789012345");
    EXPECT_EQ(skin.AdmobId, "ca-app-pub-1234567890123456~1234567890");
    // Not in the file, so it must keep the built-in value, as must Index above.
    EXPECT_EQ(skin.Pruduct_Name, "Velquin");
    EXPECT_EQ(skin.VedidEdadedovAppId, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(skin.VedidEdadedovServer, "https://collect.test");
    EXPECT_EQ(Reported(), "");
    // The other edition's file is a different file.
    EXPECT_EQ(AppSkin::ForEdition("solvane", Dir()).GA_Key, AppSkin::Solvane().GA_Key);
}

TEST_F(AppSkinSettingsTest, BadMembersAreReportedWithoutTheirValues) {
    // Has the wrong form for each member it is used with, and is distinctive enough to be searched
    // for in the reports.
    const std::string secret = "S3cr3tValueThatMustNotLeak";
    struct Case {
        const char* member;
        std::string json;  // the member's JSON value
        const char* reason;
    };
    // Each row breaks one rule, some by very little: upper-case digits in GA_Key, 85 characters
    // where ApplovinKey needs 86, http in place of https. Index is refused even as a number
    // because a file may not change which edition a record stands for.
    const Case cases[] = {
        {"GA_Key", "\"" + secret + "\"", "does not have the form"},
        {"GA_Key", "\"0123456789ABCDEF0123456789ABCDEF\"", "does not have the form"},
        {"AdjustKey_Purchase", "\"" + secret + "\"", "does not have the form"},
        {"AdmobId", "\"ca-app-pub-" + secret + "\"", "does not have the form"},
        {"ApplovinKey", "\"" + std::string(85, 'a') + "\"", "does not have the form"},
        {"VedidEdadedovAppId", "\"" + secret + "\"", "does not have the form"},
        {"VedidEdadedovServer", "\"http://" + secret + ".test\"", "does not have the form"},
        {"Url_RateUs", "12345", "is not a text"},
        {"Index", "1", "is the edition's identity"},
        {"Mystery", "\"" + secret + "\"", "unknown member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.json);
        // The capture spans the whole test, so the previous row's messages have to go before this
        // row is judged.
        reports.Clear();
        // Puts a valid member next to the bad one, to show that a single refused member does not
        // cost the rest of the file.
        const std::string file = Settings("solvane", std::string("{\"") + c.member + "\":" + c.json +
                                                         ",\"Url_UserService\":\"https://terms.test\"}");
        const AppSkin skin = AppSkin::ForEdition("solvane", Dir());
        const std::string reported = Reported();
        // A report must name the file, the quoted member and the reason, enough to find the
        // mistake without showing the value.
        EXPECT_NE(reported.find(file), std::string::npos) << reported;
        EXPECT_NE(reported.find(std::string("\"") + c.member + "\""), std::string::npos) << reported;
        EXPECT_NE(reported.find(c.reason), std::string::npos) << reported;
        EXPECT_EQ(reported.find(secret), std::string::npos) << reported;
        // Short numbers may well occur in the temporary folder's name; texts may not.
        if (c.json.front() == '"') {
            // Drops the surrounding quotes, so the bare value is searched for. This also covers
            // rows that do not use the secret, such as the 85 letters.
            EXPECT_EQ(reported.find(c.json.substr(1, c.json.size() - 2)), std::string::npos) << reported;
        }
        // The bad member keeps its built-in value; the good one is taken.
        AppSkin expected = AppSkin::Solvane();
        // The expected record is the built-in one plus the single valid member, so any other
        // difference fails the comparison.
        expected.Url_UserService = "https://terms.test";
        EXPECT_EQ(platform::json::toJson(skin), platform::json::toJson(expected));
    }
}

TEST_F(AppSkinSettingsTest, BrokenFileKeepsTheBuiltInRecord) {
    const std::string secret = "0123456789abcdef0123456789abcdef";
    // Three kinds of unusable file: an object cut off after a comma, valid JSON that is an array
    // and not an object, and an empty file.
    for (const std::string& text : {R"({"GA_Key":")" + secret + R"(",)", std::string(R"(["GA_Key"])"),
                                   std::string("")}) {
        SCOPED_TRACE(text);
        reports.Clear();
        const std::string file = Settings("velquin", text);
        const AppSkin skin = AppSkin::ForEdition("velquin", Dir());
        // The cut-off text holds a well-formed GA_Key before the break, so equality here also
        // proves that nothing is taken from a file that fails to parse.
        EXPECT_EQ(platform::json::toJson(skin), platform::json::toJson(AppSkin::Skin2()));
        const std::string reported = Reported();
        EXPECT_NE(reported.find(file), std::string::npos) << reported;
        // The message about the broken file must not quote its text, since that may contain a real
        // key.
        EXPECT_EQ(reported.find(secret), std::string::npos) << reported;
    }
}

}  // namespace
}  // namespace tovanest
