/*
 * Keeps one process-wide text table together with the current and the previous language, and
 * answers key lookups from it. SetCurLanguage only moves the language; the texts change when
 * LoadLocal or Load next runs, both of which read curLanguage and go through Fill.
 * LoadLanguageBundle leads to OnLanguageBundleLoaded, which swaps the table, tells listeners and
 * drops the old bundle. So the language has to be set before any load is started.
 */
#include "framework/data/LocalizationManager.h"

#include <optional>

#include "framework/services/IBundleSource.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationData.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Application.h"
#include "platform/json/Json.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsWriteError.h"
#include "platform/scene/Resources.h"
#include "platform/text/Utf16.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "LocalizationManager";

// The name is more than a label: it forms the built-in resource path and is the asset name looked
// up in the bundles, so changing one here means renaming those tables too.
struct LanguageInfo {
    const char* name;
    const char* bundle;
    const char* font;
};

// Indexed by GameLanguage; MaxCount shares English's bundle and font.
constexpr LanguageInfo kLanguages[] = {
    {"English", "language/lang_en", "Font_Normal"},
    {"ChineseSimplified", "language/lang_zh_cn", "Font_CH"},
    {"Japanese", "language/lang_jp", "Font_JP"},
    {"Russian", "language/lang_ru", "Font_RU"},
    {"French", "language/lang_fr", "Font_FR"},
    {"German", "language/lang_ge", "Font_GE"},
    {"ChineseTraditional", "language/lang_ct", "Font_CT"},
    {"Portuguese", "language/lang_pt", "Font_PT"},
    {"Spanish", "language/lang_spn", "Font_SPN"},
    {"Korean", "language/lang_kor", "Font_KOR"},
    {"Indonesian", "language/lang_ind", "Font_IND"},
    {"Arabic", "language/lang_ara", "Font_ARA"},
    {"Italian", "language/lang_ita", "Font_ITA"},
    {"MaxCount", "language/lang_en", "Font_Normal"},
};

// The bundle and font row of a language: values outside 1..12 take English's.
const LanguageInfo& InfoOf(GameLanguage language) {
    // The upper bound 12 is a literal, not derived from MaxCount. A language added after Italian
    // gets English's bundle and font until it is raised.
    const int value = static_cast<int>(language);
    return value >= 1 && value <= 12 ? kLanguages[value] : kLanguages[0];
}

// MaxCount (13) is refused here although LanguageName has a row for it.
bool IsPlayable(GameLanguage language) {
    const int value = static_cast<int>(language);
    return value >= 0 && value < static_cast<int>(GameLanguage::MaxCount);
}

}  // namespace

// Being empty doubles as "not loaded": after a failed load, the next lookup of a non-blank key
// tries Load again.
std::map<std::string, std::string, std::less<>> LocalizationManager::m_LocalizationData;
GameLanguage LocalizationManager::curLanguage = GameLanguage::English;
GameLanguage LocalizationManager::LastLanguage = GameLanguage::English;

void LocalizationManager::SetCurLanguage(GameLanguage language) {
    if (!IsPlayable(language)) {
        GameDebug::LogError(kTag, "unknown language " + std::to_string(static_cast<int>(language)) +
                                      ", English is used instead");
        language = GameLanguage::English;
    }
    // The old value must be saved before it is overwritten. Setting French twice leaves
    // LastLanguage as French too, and then OnLanguageBundleLoaded unloads nothing.
    LastLanguage = curLanguage;
    curLanguage = language;
}

std::string LocalizationManager::GetLocalizationStr(std::string_view key) {
    // Only the requested key is trimmed. Fill stores table keys as they come, so a table key with
    // white space around it can't be matched.
    std::string trimmed = platform::Utf16::trim(key);
    if (trimmed.empty()) return {};
    if (m_LocalizationData.empty()) Load();
    if (auto it = m_LocalizationData.find(trimmed); it != m_LocalizationData.end()) return it->second;
    GameDebug::LogError(kTag, "could not find key:" + trimmed + " in " + LanguageName(curLanguage) + ".txt");
    return trimmed;
}

// Adds to the table without clearing it, so callers clear first; otherwise texts of the former
// language would win over the new ones, since an existing key is kept.
void LocalizationManager::Fill(std::string_view text, std::string_view parseError) {
    std::string why;
    std::optional<LocalizationData> data = platform::json::fromJson<LocalizationData>(text, &why);
    if (!data) {
        GameDebug::LogError(kTag, std::string(parseError) + LanguageName(curLanguage));
        return;
    }
    for (auto& item : data->LocalizationItems) {
        // Keys are unique within a table; a repeated one keeps the first text.
        auto [it, added] = m_LocalizationData.try_emplace(item.Key, std::move(item.Value));
        // try_emplace copied the key and moved only the value, so item.Key is still intact for the
        // message.
        if (!added) {
            GameDebug::LogError(kTag, "duplicate key:" + item.Key + " in " + LanguageName(curLanguage) +
                                          ", the first text is kept");
        }
    }
}

void LocalizationManager::LoadLocal() {
    // Cleared before reading, so a failure leaves an empty table instead of another language's
    // texts.
    m_LocalizationData.clear();
    std::optional<std::string> text = platform::Resources::loadText("Language/Local_" + LanguageName(curLanguage));
    if (!text) {
        GameDebug::LogError(kTag, "加载本地多语言文件失败！" + LanguageName(curLanguage));
        return;
    }
    Fill(*text, "转换本地多语言数据失败！");
}

void LocalizationManager::Load() {
    m_LocalizationData.clear();
    platform::Ref<platform::TextAsset> asset = IBundleSource::Current().GetTextAsset(LanguageName(curLanguage));
    if (asset == nullptr) {
        GameDebug::LogError(kTag, "加载多语言文件失败！" + LanguageName(curLanguage));
        return;
    }
    Fill(asset->text(), "转换多语言数据失败！");
}

void LocalizationManager::OnLanguageBundleLoaded(IBundleRequestState& request, const Callback& onComplete) {
    // The table is swapped before the message goes out, so listeners that look up texts while
    // handling it get the new language.
    Load();
    MessageCenter::Instance().SendMessage(MessageName::ON_LANGUAGE_CHANGE);
    // Languages without a bundle of their own share English's: never unload the bundle in use.
    if (LastLanguage != curLanguage) {
        // Bundle names are compared, not languages. From English to French, "language/lang_en"
        // differs from "language/lang_fr" and is unloaded.
        const std::string last = GetLanguageBundle(LastLanguage);
        if (last != GetLanguageBundle(curLanguage)) IBundleSource::Current().UnLoad(last);
    }
    if (onComplete) onComplete(request);
}

void LocalizationManager::LoadLanguageBundle(Callback onStart, Callback onComplete) {
    const std::string bundle = GetLanguageBundle(curLanguage);
    // On this path both callbacks run before LoadLanguageBundle returns, so callers can't count on
    // completion coming later.
    if (IBundleSource::Current().IsLoaded(bundle)) {
        // A new request for a loaded bundle would be refused and never complete.
        IBundleRequestState& done = IBundleSource::Current().LoadedRequest();
        if (onStart) onStart(done);
        OnLanguageBundleLoaded(done, onComplete);
        return;
    }
    IBundleRequestAction& request = IBundleSource::Current().LoadBundle(bundle, true);
    if (onStart) request.OnStart(std::move(onStart));
    // The lambda owns onComplete because the request may finish after this call has returned.
    // Start comes last, when both callbacks are in place.
    request
        .OnComplete([onComplete = std::move(onComplete)](IBundleRequestState& finished) {
            OnLanguageBundleLoaded(finished, onComplete);
        })
        .Start();
}

std::string LocalizationManager::GetLanguageBundle(GameLanguage language) { return InfoOf(language).bundle; }

std::string LocalizationManager::GetLanguageFont() { return InfoOf(curLanguage).font; }

std::string LocalizationManager::LanguageName(GameLanguage language) {
    const int value = static_cast<int>(language);
    // Guards the direct index into kLanguages: 13 gives "MaxCount", 14 gives "14".
    if (value < 0 || value > static_cast<int>(GameLanguage::MaxCount)) return std::to_string(value);
    return kLanguages[value].name;
}

GameLanguage LocalizationManager::ConvertLanguage(platform::SystemLanguage systemLanguage) {
    using S = platform::SystemLanguage;
    // Matched by name, so the numbering of the two enumerations need not agree.
    switch (systemLanguage) {
        case S::Arabic: return GameLanguage::Arabic;
        case S::French: return GameLanguage::French;
        case S::German: return GameLanguage::German;
        case S::Indonesian: return GameLanguage::Indonesian;
        case S::Italian: return GameLanguage::Italian;
        case S::Japanese: return GameLanguage::Japanese;
        case S::Korean: return GameLanguage::Korean;
        case S::Portuguese: return GameLanguage::Portuguese;
        case S::Russian: return GameLanguage::Russian;
        case S::Spanish: return GameLanguage::Spanish;
        case S::ChineseSimplified: return GameLanguage::ChineseSimplified;
        case S::ChineseTraditional: return GameLanguage::ChineseTraditional;
        default: return GameLanguage::English;
    }
}

int LocalizationManager::GetRankLanguage() {
    using S = platform::SystemLanguage;
    const S system = platform::Application::systemLanguage();
    switch (system) {
        // English is listed here, unlike in ConvertLanguage, because the default gives Unknown.
        // The result is a SystemLanguage number and must not be cast to GameLanguage.
        case S::Arabic:
        case S::English:
        case S::French:
        case S::German:
        case S::Indonesian:
        case S::Italian:
        case S::Japanese:
        case S::Korean:
        case S::Portuguese:
        case S::Russian:
        case S::Spanish:
        case S::ChineseSimplified:
        case S::ChineseTraditional: return static_cast<int>(system);
        default: return static_cast<int>(S::Unknown);
    }
}

void LocalizationManager::FixCurLanguage() {
    if (DB::GetInt(kFixedLocalizationKey, 0) != 0) return;
    // The fix and the language it chose are one group: a fix stored without its language would
    // never run again, and later starts would follow the device after all.
    try {
        platform::Prefs::transact([] {
            DB::SetInt(kFixedLocalizationKey, 1);
            const GameLanguage system = ConvertLanguage(platform::Application::systemLanguage());
            // With English current and a French device, the language switches, the built-in French
            // table loads and 4 is stored. On an English device the table is left alone and only
            // the flag and 0 are stored.
            if (system != curLanguage) {
                SetCurLanguage(system);
                LoadLocal();
            }
            DB::SetInt(kUserLanguageKey, static_cast<int>(system));
        });
    } catch (const platform::PrefsWriteError& error) {
        // Nothing here rolls back memory: a language already switched in the block stays current
        // for this run.
        GameDebug::LogNotStored(kTag, std::string("The first start's language was not stored: ") + error.what(),
                                error.told());
    }
}

// Touches memory only: stored preferences and loaded bundles stay as they are, and the next lookup
// loads English's full table through Load.
void LocalizationManager::Reset() {
    m_LocalizationData.clear();
    curLanguage = GameLanguage::English;
    LastLanguage = GameLanguage::English;
}

}  // namespace tovanest
