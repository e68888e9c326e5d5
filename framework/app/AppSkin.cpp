/*
 * Builds the settings record of each edition and lets a JSON file replace its text members.
 * ForEdition is the way in: it copies the built-in record chosen by name, reads
 * "edition.<name>.json" from the settings directory and passes the parsed object to Overlay.
 * Overlay checks each member with ValueFits and keeps the built-in value of those it refuses, so
 * one bad entry does not spoil the rest. The built-in records are created once, on first use, and
 * shared by reference. Two records count as equal when their Index matches, whatever their other
 * members hold.
 */
#include "framework/app/AppSkin.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <type_traits>

#include "framework/services/GameDebug.h"
#include "platform/device/Files.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "AppSkin";

// The count must not be negative: the cast would turn it into a huge size and the string
// constructor would throw.
std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// Writes one token to every event field in the list. AdjustKey_AppToken is not among them, as it
// has a different length and each edition sets it itself. A new event key gets the token only if
// it is added here.
void SetEventTokens(AppSkin& s, const std::string& token) {
    for (std::string* field :
         {&s.AdjustKey_Purchase,   &s.AdjustKey_ADS_V_COUNT_10, &s.AdjustKey_ADS_V_COUNT_GAMEWIN_15,
          &s.AdjustKey_Lv40And20Cent, &s.AdjustKey_Finish9,     &s.AdjustKey_HighValueUser,
          &s.AdjustKey_Level21,    &s.AdjustKey_Level31,        &s.AdjustKey_Level41,
          &s.AdjustKey_Level51,    &s.AdjustKey_Level71,        &s.AdjustKey_Level101,
          &s.AdjustKey_Level201,   &s.AdjustKey_Level301,       &s.AdjustKey_Level401,
          &s.AdjustKey_Level501,   &s.AdjustKey_Level601,       &s.AdjustKey_Level701,
          &s.AdjustKey_Level801,   &s.AdjustKey_Level901,       &s.AdjustKey_Level1001,
          &s.AdjustKey_Level1101,  &s.AdjustKey_Level1201,      &s.AdjustKey_Level1301,
          &s.AdjustKey_Level1401,  &s.AdjustKey_Level1501,      &s.AdjustKey_Level1601,
          &s.AdjustKey_Level1701,  &s.AdjustKey_Level1801,      &s.AdjustKey_Level1901,
          &s.AdjustKey_Level2001}) {
        *field = token;
    }
}

// Placeholders and example settings shared by both editions.
void SetShared(AppSkin& s) {
    s.AppId = "";
    s.GA_Key = Repeat('0', 32);
    s.GA_Screct = Repeat('0', 40);
    s.AppsFlyerKey = Repeat('0', 22);
    s.KochavaKey = "";
    s.Url_PrivacyPolicy = "https://www.example.com/privacy-policy";
    s.Url_UserService = "https://www.example.com/terms-of-service";
    s.BuglyAppId = Repeat('0', 10);
    s.AdmobId = "ca-app-pub-" + Repeat('0', 16) + "~" + Repeat('0', 10);
    s.ApplovinKey = Repeat('0', 86);
    s.ApplovinApiKey = Repeat('0', 86);
    s.KeyAlias = "example-alias";
    s.AdInsertId = Repeat('0', 16);
    s.AdVideoId = Repeat('0', 16);
    SetEventTokens(s, Repeat('0', 6));
}

// SetShared runs first, so that anything assigned afterwards takes precedence over the shared
// values. Index is what the comparisons use and must differ between editions.
AppSkin MakeSolvane() {
    AppSkin s;
    SetShared(s);
    s.Index = 0;
    s.Direction = "/Tessaly_Res";
    s.BundleDirection = "/AssetBundle_Tessaly";
    s.ServerId = "solvane";
    s.Package_Name = "com.example.solvane";
    s.TalkingDataId = Repeat('0', 32);
    s.Url_RateUs = "https://store.example.com/apps/com.example.solvane";
    s.FacebookId = Repeat('0', 16);
    s.FacebookClientToken = "";
    s.GooglePlayGamesId = Repeat('0', 13);
    s.KeyStore = "../../../keystore/tessaly.keystore";
    s.Pruduct_Name = "Solvane";
    s.BundleServers_Url = "http://bundles.example.com:8080/solvane";
    s.BundleTestServers_Url = "http://bundles-test.example.com:8080/solvane";
    s.BundleLocalServers_Url = "http://127.0.0.1:9394/sv";
    s.AdjustKey_AppToken = Repeat('0', 12);
    return s;
}

// This is the record ForEdition returns for the name "velquin". It also sets the two VedidEdadedov
// members, which the other edition leaves at their defaults.
AppSkin MakeSkin2() {
    AppSkin s;
    SetShared(s);
    s.Index = 1;
    s.Direction = "/Skin2_Res";
    s.BundleDirection = "/AssetBundle_Skin2";
    s.ServerId = "velquin";
    s.Package_Name = "com.example.velquin";
    s.TalkingDataId = "";
    s.Url_RateUs = "https://store.example.com/apps/com.example.velquin";
    s.FacebookId = Repeat('0', 15);
    s.FacebookClientToken = Repeat('0', 32);
    s.GooglePlayGamesId = Repeat('0', 12);
    s.KeyStore = "../../../keystore/velquin.keystore";
    s.Pruduct_Name = "Velquin";
    s.BundleServers_Url = "http://bundles.example.com:8080/velquin";
    s.BundleTestServers_Url = "http://bundles-test.example.com:8080/velquin";
    s.BundleLocalServers_Url = "http://127.0.0.1:9394/vq";
    s.AdjustKey_AppToken = Repeat('x', 12);
    s.VedidEdadedovAppId = Repeat('0', 32);
    s.VedidEdadedovServer = "https://analytics.example.com";
    return s;
}

// ---- the documented forms of the keys and ids ----

enum class Alphabet { LowerHex, UpperHex, Digits, Alnum, LowerAlnum };

bool InAlphabet(char c, Alphabet a) {
    const auto u = static_cast<unsigned char>(c);
    switch (a) {
        case Alphabet::LowerHex: return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        case Alphabet::UpperHex: return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        case Alphabet::Digits: return c >= '0' && c <= '9';
        // isalnum is undefined for negative values, hence the unsigned copy. The limit of 128
        // keeps out letters that a locale might add beyond ASCII.
        case Alphabet::Alnum: return u < 128 && std::isalnum(u);
        case Alphabet::LowerAlnum: return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
    }
    return false;
}

// The length must equal one of those listed; it is not a range. With {15, 16} and Digits, 15
// digits pass, while 14 digits, or 15 characters with a letter among them, fail.
bool HasForm(std::string_view text, std::initializer_list<size_t> lengths, Alphabet a) {
    if (std::find(lengths.begin(), lengths.end(), text.size()) == lengths.end()) return false;
    return std::all_of(text.begin(), text.end(), [a](char c) { return InAlphabet(c, a); });
}

bool IsAdmobId(std::string_view text) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // The prefix has 11 characters, so the whole text must have 11 + 16 + 1 + 10 = 38. Checking
    // this first keeps the fixed offsets below within the text.
    if (text.size() != prefix.size() + 16 + 1 + 10 || text.substr(0, prefix.size()) != prefix) return false;
    const std::string_view rest = text.substr(prefix.size());
    // After the prefix, positions 0 to 15 are digits, position 16 is the tilde and positions 17 to
    // 26 are digits.
    return HasForm(rest.substr(0, 16), {16}, Alphabet::Digits) && rest[16] == '~' &&
           HasForm(rest.substr(17), {10}, Alphabet::Digits);
}

// Whether a settings value may stand in the field. Keys and ids must have their documented form
// (or be empty: not set); other texts are free.
bool ValueFits(std::string_view field, std::string_view value) {
    // Comes before the form checks, so a settings file can blank out a key that the built-in
    // record sets.
    if (value.empty()) return true;
    if (field == "GA_Key") return HasForm(value, {32}, Alphabet::LowerHex);
    if (field == "GA_Screct") return HasForm(value, {40}, Alphabet::LowerHex);
    if (field == "AppsFlyerKey") return HasForm(value, {22}, Alphabet::Alnum);
    if (field == "TalkingDataId") return HasForm(value, {32}, Alphabet::UpperHex);
    if (field == "BuglyAppId") return HasForm(value, {10}, Alphabet::LowerHex);
    if (field == "FacebookId") return HasForm(value, {15, 16}, Alphabet::Digits);
    if (field == "FacebookClientToken") return HasForm(value, {32}, Alphabet::LowerHex);
    if (field == "AdmobId") return IsAdmobId(value);
    if (field == "GooglePlayGamesId") return HasForm(value, {12, 13}, Alphabet::Digits);
    if (field == "ApplovinKey") return HasForm(value, {86}, Alphabet::Alnum);
    if (field == "ApplovinApiKey") return HasForm(value, {86}, Alphabet::LowerHex);
    if (field == "AdInsertId" || field == "AdVideoId") return HasForm(value, {16}, Alphabet::LowerHex);
    if (field == "VedidEdadedovAppId") return HasForm(value, {32}, Alphabet::LowerHex);
    if (field == "VedidEdadedovServer") return value.substr(0, 8) == "https://" && value.size() > 8;
    // Must stay ahead of the prefix test below, which this name also matches and which would
    // demand 6 characters instead of 12.
    if (field == "AdjustKey_AppToken") return HasForm(value, {12}, Alphabet::LowerAlnum);
    if (field.substr(0, 10) == "AdjustKey_") return HasForm(value, {6}, Alphabet::LowerAlnum);
    // Names, directories and the other addresses end up here and are accepted as they are.
    return true;
}

// Lays the members of the settings object over rec. Messages name the file and the member only.
void Overlay(AppSkin& rec, const platform::json::Value& settings, const std::string& file) {
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const std::string& name = it.key();
        const platform::json::Value& value = it.value();
        bool known = false;
        // Visits all fields of the record to find the one with this name. The lambda is generic
        // because the fields differ in type, and `known` stays false when none matches.
        platform::json::forEachField(rec, [&](std::string_view field, auto& member) {
            if (field != name) return;
            known = true;
            using M = std::remove_cvref_t<decltype(member)>;
            // Decided at compile time for each field type, so the string assignment is not
            // compiled for members of other types. Those are refused whatever the file gives for
            // them.
            if constexpr (std::is_same_v<M, std::string>) {
                if (!value.is_string()) {
                    GameDebug::LogError(kTag, file + ": member \"" + name + "\" is not a text; the built-in value is kept");
                } else if (!ValueFits(name, value.get_ref<const std::string&>())) {
                    // The message leaves the refused value out, so a key does not end up in the
                    // log.
                    GameDebug::LogError(kTag, file + ": member \"" + name +
                                                  "\" does not have the form of its key; the built-in value is kept");
                } else {
                    member = value.get<std::string>();
                }
            } else {
                GameDebug::LogError(kTag, file + ": member \"" + name +
                                              "\" is the edition's identity and is not taken from settings");
            }
        });
        if (!known) GameDebug::LogError(kTag, file + ": unknown member \"" + name + "\" is ignored");
    }
}

}  // namespace

// The local static is built on the first call, which C++ makes thread-safe, and it does not depend
// on the order in which other files' statics are initialised.
const AppSkin& AppSkin::Empty() {
    static const AppSkin empty;
    return empty;
}

const AppSkin& AppSkin::Solvane() {
    static const AppSkin solvane = MakeSolvane();
    return solvane;
}

const AppSkin& AppSkin::Skin2() {
    static const AppSkin skin2 = MakeSkin2();
    return skin2;
}

// Returns by value, and the settings are laid over that copy, so the shared built-in records stay
// unchanged. Every failure is logged and still yields a usable record.
AppSkin AppSkin::ForEdition(std::string_view editionName, std::string_view settingsDir) {
    AppSkin rec;
    if (editionName == "solvane") {
        rec = Solvane();
    } else if (editionName == "velquin") {
        rec = Skin2();
    } else {
        GameDebug::LogError(kTag, "unknown edition \"" + std::string(editionName) + "\"; the first edition is used");
        // Returns before any file is looked for, so an unknown edition gets the built-in values
        // alone.
        return Solvane();
    }

    const std::string file =
        (std::filesystem::path(settingsDir) / ("edition." + std::string(editionName) + ".json")).string();
    // The settings file is optional, so its absence is not logged.
    if (!platform::Files::exists(file)) return rec;

    const auto text = platform::Files::readAllText(file);
    if (!text) {
        GameDebug::LogError(kTag, file + ": cannot be read; the built-in settings are used");
        return rec;
    }
    // The parser's own message may quote the text, so only the file is named.
    const auto settings = platform::json::parse(text.value);
    // Valid JSON of another kind, such as an array, is handled like text that does not parse.
    if (!settings || !settings->is_object()) {
        GameDebug::LogError(kTag, file + ": is not a JSON object; the built-in settings are used");
        return rec;
    }
    Overlay(rec, *settings, file);
    return rec;
}

bool AppSkin::Equals(const AppSkin* other) const { return other != nullptr && other->Index == Index; }

// Two null pointers are not equal here, unlike in a plain pointer comparison, so op_Inequality
// gives true for them.
bool AppSkin::op_Equality(const AppSkin* a, const AppSkin* b) {
    return a != nullptr && b != nullptr && a->Index == b->Index;
}

bool AppSkin::op_Inequality(const AppSkin* a, const AppSkin* b) { return !op_Equality(a, b); }

// A record with members replaced from settings still equals the built-in record of its edition.
bool operator==(const AppSkin& a, const AppSkin& b) { return a.Index == b.Index; }

// Allows a pointer to be compared with a record directly; a null pointer equals no record.
bool operator==(const AppSkin* a, const AppSkin& b) { return AppSkin::op_Equality(a, &b); }

}  // namespace tovanest
