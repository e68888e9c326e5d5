#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "framework/services/IBundleRequestAction.h"
#include "framework/data/GameLanguage.h"
#include "platform/device/DeviceProfile.h"

namespace tovanest {

// The current language and the key-to-text table of that language, from which windows, labels,
// notifications and messages take their texts.
//
// Each language has two tables: a built-in one shipped with the app (the text resource
// "Language/Local_" + language name), used until the language's bundle has loaded, and the full
// one (the text asset named like the language inside the language's bundle), which replaces it
// once that bundle has loaded. A language change loads the new bundle, swaps the table, raises
// "ON_LANGUAGE_CHANGE" and then unloads the previous language's bundle.
//
// All state is process-wide; main thread only.
class LocalizationManager {
public:
    LocalizationManager() = delete;

    using Callback = IBundleRequestAction::Callback;

    static constexpr const char* kUserLanguageKey = "UserLanguage";
    static constexpr const char* kFixedLocalizationKey = "FixedLocalization";

    // The table in use.
    static std::map<std::string, std::string, std::less<>> m_LocalizationData;
    // The current language, and the one before the last change (both English at start).
    static GameLanguage curLanguage;
    static GameLanguage LastLanguage;

    static GameLanguage CurLanguage() { return curLanguage; }
    // Remembers the old language in LastLanguage, then makes `language` current. A value that
    // names no playable language (stored data gone bad) is logged and taken as English.
    static void SetCurLanguage(GameLanguage language);

    // The key's text in the current language. The key is trimmed of white space first; an empty
    // key gives empty text. An empty table is loaded (Load) first. A missing key logs an error
    // and gives the trimmed key itself.
    static std::string GetLocalizationStr(std::string_view key);

    // Clears the table and fills it from the built-in table of the current language.
    static void LoadLocal();
    // Clears the table and fills it from the full table of the current language, found by name
    // among the loaded bundles.
    static void Load();
    // Loads the current language's bundle (atlases included). Once it has loaded: Load, send
    // "ON_LANGUAGE_CHANGE", unload the previous language's bundle when that is another bundle,
    // then onComplete with the finished request. A bundle that is loaded already completes at
    // once.
    static void LoadLanguageBundle(Callback onStart = nullptr, Callback onComplete = nullptr);

    // The language's content bundle ("language/lang_en" for anything without one of its own).
    static std::string GetLanguageBundle(GameLanguage language);
    // The font asset name of the current language.
    static std::string GetLanguageFont();
    // The language's name as its tables are named ("English", "ChineseSimplified", ...); a value
    // outside the enumeration gives its number.
    static std::string LanguageName(GameLanguage language);

    // The game language for a system language (English for anything the game does not speak,
    // plain "Chinese" included).
    static GameLanguage ConvertLanguage(platform::SystemLanguage systemLanguage);
    // The device's system language number when the game supports it, else the number of
    // Unknown. Teams and leaderboards tag their cloud records with it.
    static int GetRankLanguage();

    // On the first start of an installation only ("FixedLocalization" 0 or absent): follows the
    // device's language and stores it as "UserLanguage".
    static void FixCurLanguage();

    // Forgets the table and returns to English, as at process start.
    static void Reset();

private:
    // Fills the table from table text; on a parse failure logs `parseError` + language name and
    // leaves the table empty.
    static void Fill(std::string_view text, std::string_view parseError);
    static void OnLanguageBundleLoaded(IBundleRequestState& request, const Callback& onComplete);
};

}  // namespace tovanest
