// Languages, text tables, lookups and language changes of the localisation manager.
#include "framework/data/LocalizationManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/GameBundleManager.h"
#include "framework/data/DB.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/device/Log.h"
#include "tests/framework/LocalizationTestSupport.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;
using platform::SystemLanguage;
using testing::LocaleHost;

using L = GameLanguage;

// The cases hold plain ints so they can go past the enum's playable values. 13 is the enumerator
// MaxCount, which has a name but no language behind it; 42 and -1 have no enumerator, so
// LanguageName answers with their digits. For all three the bundle and font are those of English.
TEST(LocalizationManagerTables, EveryLanguageNamesItsBundleAndFontAndOthersTakeEnglish) {
    struct Case {
        int language;
        const char* name;
        const char* bundle;
        const char* font;
    };
    const Case cases[] = {
        {0, "English", "language/lang_en", "Font_Normal"},
        {1, "ChineseSimplified", "language/lang_zh_cn", "Font_CH"},
        {2, "Japanese", "language/lang_jp", "Font_JP"},
        {3, "Russian", "language/lang_ru", "Font_RU"},
        {4, "French", "language/lang_fr", "Font_FR"},
        {5, "German", "language/lang_ge", "Font_GE"},
        {6, "ChineseTraditional", "language/lang_ct", "Font_CT"},
        {7, "Portuguese", "language/lang_pt", "Font_PT"},
        {8, "Spanish", "language/lang_spn", "Font_SPN"},
        {9, "Korean", "language/lang_kor", "Font_KOR"},
        {10, "Indonesian", "language/lang_ind", "Font_IND"},
        {11, "Arabic", "language/lang_ara", "Font_ARA"},
        {12, "Italian", "language/lang_ita", "Font_ITA"},
        {13, "MaxCount", "language/lang_en", "Font_Normal"},
        {42, "42", "language/lang_en", "Font_Normal"},
        {-1, "-1", "language/lang_en", "Font_Normal"},
    };
    for (const Case& c : cases) {
        const auto language = static_cast<GameLanguage>(c.language);
        EXPECT_EQ(LocalizationManager::LanguageName(language), c.name) << c.language;
        EXPECT_EQ(LocalizationManager::GetLanguageBundle(language), c.bundle) << c.language;
        // Written directly, because SetCurLanguage would turn 13, 42 and -1 into English first,
        // and the fallback inside GetLanguageFont would then never be reached.
        LocalizationManager::curLanguage = language;  // the font follows the current language
        EXPECT_EQ(LocalizationManager::GetLanguageFont(), c.font) << c.language;
    }
    // The last case leaves the static curLanguage at -1, which would otherwise carry over into
    // tests that run later in the same process.
    LocalizationManager::Reset();
}

// A device that reports plain Chinese, without saying simplified or traditional, gets English,
// just as an unsupported language such as Dutch does. ConvertLanguage takes the device language as
// its argument, so no host is needed here.
TEST(LocalizationManagerTables, SystemLanguagesMapToGameLanguages) {
    const std::pair<SystemLanguage, GameLanguage> cases[] = {
        {SystemLanguage::Arabic, L::Arabic},
        {SystemLanguage::French, L::French},
        {SystemLanguage::German, L::German},
        {SystemLanguage::Indonesian, L::Indonesian},
        {SystemLanguage::Italian, L::Italian},
        {SystemLanguage::Japanese, L::Japanese},
        {SystemLanguage::Korean, L::Korean},
        {SystemLanguage::Portuguese, L::Portuguese},
        {SystemLanguage::Russian, L::Russian},
        {SystemLanguage::Spanish, L::Spanish},
        {SystemLanguage::ChineseSimplified, L::ChineseSimplified},
        {SystemLanguage::ChineseTraditional, L::ChineseTraditional},
        {SystemLanguage::English, L::English},
        {SystemLanguage::Chinese, L::English},
        {SystemLanguage::Dutch, L::English},
        {SystemLanguage::Unknown, L::English},
    };
    for (const auto& [system, game] : cases)
        EXPECT_EQ(LocalizationManager::ConvertLanguage(system), game) << static_cast<int>(system);
}

// The expected numbers belong to SystemLanguage, not GameLanguage: German is 15 here but 5 as a
// game language. Unsupported languages give 42 instead of falling back to English, so a Dutch
// device stays distinct from an English one, which gives 10.
TEST(LocalizationManagerTables, RankLanguageIsTheSystemNumberOfSupportedLanguagesElseUnknown) {
    LocaleHost host;
    const std::pair<SystemLanguage, int> cases[] = {
        {SystemLanguage::Arabic, 1},      {SystemLanguage::English, 10},
        {SystemLanguage::French, 14},     {SystemLanguage::German, 15},
        {SystemLanguage::Indonesian, 20}, {SystemLanguage::Italian, 21},
        {SystemLanguage::Japanese, 22},   {SystemLanguage::Korean, 23},
        {SystemLanguage::Portuguese, 28}, {SystemLanguage::Russian, 30},
        {SystemLanguage::Spanish, 34},    {SystemLanguage::ChineseSimplified, 40},
        {SystemLanguage::ChineseTraditional, 41},
        {SystemLanguage::Chinese, 42},    {SystemLanguage::Dutch, 42},
        {SystemLanguage::Afrikaans, 42},  {SystemLanguage::Unknown, 42},
    };
    for (const auto& [system, number] : cases) {
        // GetRankLanguage takes no argument and follows the device, so the device has to be
        // switched before each call.
        host.SetDevice(system);
        EXPECT_EQ(LocalizationManager::GetRankLanguage(), number) << static_cast<int>(system);
    }
}

// Each SetCurLanguage call moves the old current language into LastLanguage: English to German
// leaves English there, then German to Japanese leaves German. LoadLanguageBundle relies on this
// pair when it decides which bundle to drop.
TEST(LocalizationManagerLanguage, SettingTheLanguageRemembersThePreviousOneAndRefusesUnknownValues) {
    LocaleHost host;
    LocalizationManager::SetCurLanguage(L::German);
    EXPECT_EQ(LocalizationManager::CurLanguage(), L::German);
    EXPECT_EQ(LocalizationManager::LastLanguage, L::English);
    LocalizationManager::SetCurLanguage(L::Japanese);
    EXPECT_EQ(LocalizationManager::LastLanguage, L::German);

    // A stored number that names no playable language falls back to English, loudly.
    for (int bad : {13, 42, -3}) {
        // The pass for 13 starts from Japanese, so ending in English shows a real fallback and not
        // an ignored call. The passes for 42 and -3 already start in English, and there the logged
        // number is what shows that the value was refused.
        Log::clear();
        LocalizationManager::SetCurLanguage(static_cast<GameLanguage>(bad));
        EXPECT_EQ(LocalizationManager::CurLanguage(), L::English) << bad;
        EXPECT_TRUE(Log::contains(LogLevel::Error, "unknown language " + std::to_string(bad))) << bad;
    }
}

class LocalizationManagerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every TEST_F gets a host of its own
    // and starts in English. Tests that need another device language from the start use plain TEST
    // and construct the host themselves.
    LocaleHost host;
};

TEST_F(LocalizationManagerTest, BuiltInTableAnswersTrimmedKeysAndMissingKeysAnswerThemselves) {
    LocalizationManager::LoadLocal();
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Builtin title");
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("  UI_Title\t\n"), "Builtin title");

    Log::clear();
    // The answer for a missing key is the trimmed key, not the text passed in: the blanks around
    // UI_Missing are gone both in the result and in the log line.
    EXPECT_EQ(LocalizationManager::GetLocalizationStr(" UI_Missing "), "UI_Missing");
    EXPECT_TRUE(Log::contains(LogLevel::Error, "could not find key:UI_Missing in English.txt"));
    EXPECT_EQ(Log::count(LogLevel::Error, "could not find key:"), 1u);
    // No fallback to another table, and one line per lookup.
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Missing"), "UI_Missing");
    // The log has not been cleared since the first miss, so the count goes from 1 to 2: a key that
    // was already reported is reported again.
    EXPECT_EQ(Log::count(LogLevel::Error, "could not find key:"), 2u);

    LocalizationManager::SetCurLanguage(L::German);
    // SetCurLanguage changes only which table will be loaded next. Without this LoadLocal the
    // English entries would go on answering.
    LocalizationManager::LoadLocal();
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Eingebauter Titel");
    Log::clear();
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Missing"), "UI_Missing");
    EXPECT_TRUE(Log::contains(LogLevel::Error, "could not find key:UI_Missing in German.txt"));
}

// U+3000 is the ideographic space, three bytes in UTF-8, so trimming that knew only the ASCII
// blanks would treat it as a key. The log is cleared after LoadLocal, so the final check covers
// the lookups alone, at every log level.
TEST_F(LocalizationManagerTest, BlankKeysGiveEmptyTextWithoutLookupOrLog) {
    LocalizationManager::LoadLocal();
    Log::clear();
    for (const char* key : {"", " ", "\t \n", "\u3000"}) EXPECT_EQ(LocalizationManager::GetLocalizationStr(key), "") << key;
    EXPECT_TRUE(Log::entries().empty());
}

TEST_F(LocalizationManagerTest, FullTableReplacesTheBuiltInOneAndKeepsTheFirstOfARepeatedKey) {
    LocalizationManager::LoadLocal();
    // Load reads from a bundle that is already in memory and does not fetch it, so the bundle has
    // to be loaded first; otherwise the table would end up empty.
    ASSERT_TRUE(host.Load("language/lang_en"));
    Log::clear();
    LocalizationManager::Load();
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Full title");
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Play"), "Play");
    EXPECT_TRUE(Log::contains(LogLevel::Error, "duplicate key:UI_Play in English"));
    // Three distinct keys are left: the second UI_Play adds no entry, and nothing is merged in
    // from the built-in table that was there before.
    EXPECT_EQ(LocalizationManager::m_LocalizationData.size(), 3u);
}

TEST_F(LocalizationManagerTest, AnEmptyTableIsLoadedFromTheBundlesOnFirstLookup) {
    ASSERT_TRUE(host.Load("language/lang_en"));
    // Loading the bundle does not fill the table. The lookup below finds it empty and loads the
    // full table itself, with no call to Load here.
    ASSERT_TRUE(LocalizationManager::m_LocalizationData.empty());
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Full title");
}

TEST_F(LocalizationManagerTest, TablesThatCannotBeLoadedAreLoggedAndLeaveTheTableEmpty) {
    ASSERT_TRUE(host.Load("language/lang_jp"));
    struct Case {
        GameLanguage language;
        bool builtIn;
        const char* message;
    };
    const Case cases[] = {
        {L::Japanese, true, "加载本地多语言文件失败！Japanese"},  // no built-in table
        {L::French, true, "转换本地多语言数据失败！French"},      // built-in table is not JSON
        {L::German, false, "加载多语言文件失败！German"},        // bundle not loaded
        {L::Japanese, false, "转换多语言数据失败！Japanese"},     // full table is not JSON
    };
    for (const Case& c : cases) {
        // Each case first fills the table with the English built-in entries. Only then does an
        // empty table after the failing load show that the old language's entries were dropped,
        // not left to answer for the new one.
        LocalizationManager::curLanguage = L::English;
        LocalizationManager::LoadLocal();
        ASSERT_FALSE(LocalizationManager::m_LocalizationData.empty());
        LocalizationManager::curLanguage = c.language;
        Log::clear();
        c.builtIn ? LocalizationManager::LoadLocal() : LocalizationManager::Load();
        EXPECT_TRUE(LocalizationManager::m_LocalizationData.empty()) << c.message;
        EXPECT_TRUE(Log::contains(LogLevel::Error, "<LocalizationManager>")) << c.message;
        EXPECT_TRUE(Log::contains(LogLevel::Error, c.message)) << c.message;
    }

    // Every lookup on the empty table tries the full table again and answers its key.
    LocalizationManager::curLanguage = L::German;
    Log::clear();
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "UI_Title");
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "UI_Title");
    EXPECT_EQ(Log::count(LogLevel::Error, "加载多语言文件失败！German"), 2u);
    // The table is still empty after the two failed lookups, so the next one tries again and now
    // finds the bundle. An earlier failure is not remembered, and no explicit Load is needed to
    // recover.
    ASSERT_TRUE(host.Load("language/lang_ge"));
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Voller Titel");
}

// Follows one change from English to German through its fixed order: the start callback runs
// inside the call, the German bundle loads while the host is pumped, the event is raised, the
// English bundle is unloaded, and the complete callback runs last.
TEST_F(LocalizationManagerTest, LanguageChangeRaisesTheEventOnlyOnceTheNewBundleHasLoadedThenUnloadsTheOld) {
    // As at start: English built in, then its bundle.
    LocalizationManager::LoadLocal();
    ASSERT_TRUE(host.Load("language/lang_en"));
    LocalizationManager::Load();

    std::vector<std::string> order;
    // The state has to be captured inside the listener: once pumping returns, the English bundle
    // is gone, and a check made then could not tell whether it was still loaded during the event.
    struct AtEvent {
        bool newLoaded = false, oldLoaded = false;
        std::string text;
    } atEvent;
    MessageCenter::Instance().AddListener(MessageName::ON_LANGUAGE_CHANGE, MessageCenter::MessageNoParam([&] {
        order.push_back("event");
        atEvent = {GameBundleManager::HasLoaded("language/lang_ge"), GameBundleManager::HasLoaded("language/lang_en"),
                   LocalizationManager::GetLocalizationStr("UI_Title")};
    }));

    // This has to come before LoadLanguageBundle, which takes no language: it loads the bundle of
    // the current language, now German, and unloads that of LastLanguage, now English.
    LocalizationManager::SetCurLanguage(L::German);
    DB::SetInt("UserLanguage", static_cast<int>(L::German));
    LocalizationManager::LoadLanguageBundle(
        [&](IBundleRequestState& r) { order.push_back("start " + r.GetBundleName()); },
        [&](IBundleRequestState& r) {
            order.push_back("complete " + r.GetBundleName());
            // Checked inside the callback, so it proves that the old bundle is already unloaded
            // when complete runs, not merely some time later.
            EXPECT_FALSE(GameBundleManager::HasLoaded("language/lang_en"));
        });
    // Until the bundle has loaded the old table answers and nothing is raised.
    EXPECT_EQ(order, std::vector<std::string>{"start language/lang_ge"});
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Full title");

    // The third entry is the complete callback, the last step of the change, so waiting for it
    // means that the event and the unloading are over as well.
    ASSERT_TRUE(host.PumpUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"start language/lang_ge", "event", "complete language/lang_ge"}));
    EXPECT_TRUE(atEvent.newLoaded);
    EXPECT_TRUE(atEvent.oldLoaded);
    // A listener that looks up texts during the event already gets the German ones, so it can
    // refresh what it shows straight away.
    EXPECT_EQ(atEvent.text, "Voller Titel");
    EXPECT_TRUE(GameBundleManager::HasLoaded("language/lang_ge"));
    EXPECT_FALSE(GameBundleManager::HasLoaded("language/lang_en"));
}

// There is no pumping here: with the German bundle already in memory, the event, the unloading of
// English and the complete callback all happen before LoadLanguageBundle returns. Callers must
// therefore be ready for their callback to run during the call.
TEST_F(LocalizationManagerTest, ChangingToALanguageWhoseBundleIsLoadedCompletesAtOnce) {
    ASSERT_TRUE(host.Load("language/lang_en"));
    ASSERT_TRUE(host.Load("language/lang_ge"));
    int events = 0;
    bool completed = false;
    MessageCenter::Instance().AddListener(MessageName::ON_LANGUAGE_CHANGE, MessageCenter::MessageNoParam([&] { ++events; }));
    LocalizationManager::SetCurLanguage(L::German);
    // A null start callback is accepted, and the change still runs to its end.
    LocalizationManager::LoadLanguageBundle(nullptr, [&](IBundleRequestState&) { completed = true; });
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Voller Titel");
    EXPECT_FALSE(GameBundleManager::HasLoaded("language/lang_en"));
    EXPECT_TRUE(GameBundleManager::HasLoaded("language/lang_ge"));
}

// With last and current language equal, unloading the last one's bundle would remove the very
// bundle in use, so that step must be left out. The event is still raised once, as for a real
// change.
TEST_F(LocalizationManagerTest, ReloadingTheCurrentLanguageKeepsItsBundle) {
    ASSERT_TRUE(host.Load("language/lang_en"));
    int events = 0;
    MessageCenter::Instance().AddListener(MessageName::ON_LANGUAGE_CHANGE, MessageCenter::MessageNoParam([&] { ++events; }));
    LocalizationManager::SetCurLanguage(L::English);  // last and current are both English
    LocalizationManager::LoadLanguageBundle();
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(GameBundleManager::HasLoaded("language/lang_en"));
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Full title");
}

// The first FixCurLanguage takes the device language, loads its built-in table and stores both
// UserLanguage and FixedLocalization. Once FixedLocalization is 1, a later call leaves the stored
// language alone, whatever the device says.
TEST(LocalizationManagerFirstStart, OnlyTheFirstStartOfAnInstallationFollowsTheDevice) {
    LocaleHost host(SystemLanguage::German);
    LocalizationManager::FixCurLanguage();
    EXPECT_EQ(LocalizationManager::CurLanguage(), L::German);
    EXPECT_EQ(LocalizationManager::GetLocalizationStr("UI_Title"), "Eingebauter Titel");  // built-in table loaded
    // The default of -1 names no language, so a key that was never written cannot pass for a
    // stored one; 0 would read as English.
    EXPECT_EQ(DB::GetInt("UserLanguage", -1), static_cast<int>(L::German));
    EXPECT_EQ(DB::GetInt("FixedLocalization", 0), 1);

    // The player picks English; the phone later switches to French: later starts ignore it.
    DB::SetInt("UserLanguage", static_cast<int>(L::English));
    host.SetDevice(SystemLanguage::French);
    // The restart drops what is held in memory, such as the loaded table and the German current
    // language, while the stored keys survive. That makes the next FixCurLanguage a later start of
    // the same installation.
    host.Restart();
    LocalizationManager::FixCurLanguage();
    EXPECT_EQ(LocalizationManager::CurLanguage(), L::English);
    EXPECT_TRUE(LocalizationManager::m_LocalizationData.empty());
    // Still 0 for English; had the fix run again on the French phone, it would have stored 4.
    EXPECT_EQ(DB::GetInt("UserLanguage", -1), static_cast<int>(L::English));
}

// English is stored like any other choice, as 0 together with the fix, so such an installation
// also stops following the device. The host is built inside the loop to give each device a first
// start of its own.
TEST(LocalizationManagerFirstStart, DevicesInEnglishOrPlainChineseStartInEnglish) {
    for (SystemLanguage device : {SystemLanguage::English, SystemLanguage::Chinese}) {
        LocaleHost host(device);
        LocalizationManager::FixCurLanguage();
        EXPECT_EQ(LocalizationManager::CurLanguage(), L::English) << static_cast<int>(device);
        EXPECT_EQ(DB::GetInt("UserLanguage", -1), 0) << static_cast<int>(device);
        EXPECT_EQ(DB::GetInt("FixedLocalization", 0), 1) << static_cast<int>(device);
    }
}

}  // namespace
}  // namespace tovanest

#ifdef TOVANEST_GAME_CONTENT_DIR
namespace tovanest {
namespace {

// The game's shipped tables: each language's built-in table is part of its full table, and both
// languages know the same keys.
TEST(LocalizationManagerContent, ShippedTablesLoadAndAgreeOnTheirKeys) {
    testing::LocaleHost host(SystemLanguage::English, TOVANEST_GAME_CONTENT_DIR);
    std::map<GameLanguage, std::map<std::string, std::string, std::less<>>> full;
    for (GameLanguage language : {L::English, L::German}) {
        LocalizationManager::curLanguage = language;
        Log::clear();
        LocalizationManager::LoadLocal();
        // A copy, because Load replaces the contents of m_LocalizationData and the built-in
        // entries are compared with the full table afterwards.
        const auto builtIn = LocalizationManager::m_LocalizationData;
        ASSERT_TRUE(host.Load(LocalizationManager::GetLanguageBundle(language)));
        LocalizationManager::Load();
        full[language] = LocalizationManager::m_LocalizationData;
        // Failed loads are logged with the manager's name, so this covers both LoadLocal and Load
        // for the current language.
        EXPECT_FALSE(Log::contains(LogLevel::Error, "LocalizationManager")) << static_cast<int>(language);
        EXPECT_FALSE(builtIn.empty());
        for (const auto& [key, text] : builtIn) {
            // This has to be an ASSERT: at() on the next line throws when the key is missing.
            ASSERT_TRUE(full[language].count(key)) << key;
            EXPECT_EQ(full[language].at(key), text) << key;
        }
        EXPECT_TRUE(GameBundleManager::GetAsset<platform::Object>(LocalizationManager::GetLanguageFont())) << "font";
    }
    // Equal sizes and every English key being present in German together mean that the key sets
    // are the same, so the reverse direction needs no loop. It also lets the keys listed at the
    // end be checked in English only.
    ASSERT_EQ(full[L::English].size(), full[L::German].size());
    for (const auto& [key, text] : full[L::English]) EXPECT_TRUE(full[L::German].count(key)) << key;
    for (const char* key : {"UIMessageBox_FailConnectServerTitle", "UI_fail_downloading", "UI_Btn_OK", "UI_Message",
                            "UI_Btn_Cancel", "Tip_LanguageChange"})
        EXPECT_TRUE(full[L::English].count(key)) << key;
}

}  // namespace
}  // namespace tovanest
#endif
