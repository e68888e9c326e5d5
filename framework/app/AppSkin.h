#pragma once

#include <string>
#include <string_view>

#include "platform/json/Record.h"

namespace tovanest {

// Which edition a build is, and everything that differs between the two editions outside the
// code: names, folders, page links, content servers and the keys and ids of outside services.
// The identity of a record is its Index (0 first edition, 1 second edition, -1 none).
//
// The built-in records hold only placeholders for keys and ids (of the right length and
// alphabet, obviously fake) and neutral example values for links, servers and store ids. The
// real values come from the edition's settings file, which is kept out of the repository (see
// ForEdition).
class AppSkin {
public:
    int Index = -1;
    std::string Direction;
    std::string BundleDirection;
    std::string ServerId;
    std::string AppId;
    std::string Package_Name;
    std::string GA_Key;
    std::string GA_Screct;
    std::string AppsFlyerKey;
    std::string KochavaKey;
    std::string TalkingDataId;
    std::string Url_PrivacyPolicy;
    std::string Url_UserService;
    std::string Url_RateUs;
    std::string BuglyAppId;
    std::string FacebookId;
    std::string FacebookClientToken;
    std::string AdmobId;
    std::string GooglePlayGamesId;
    std::string ApplovinKey;
    std::string ApplovinApiKey;
    std::string KeyStore;
    std::string KeyAlias;
    std::string Pruduct_Name;
    std::string BundleServers_Url;
    std::string BundleTestServers_Url;
    std::string BundleLocalServers_Url;
    std::string AdInsertId;
    std::string AdVideoId;
    std::string AdjustKey_AppToken;
    std::string AdjustKey_Purchase;
    std::string AdjustKey_ADS_V_COUNT_10;
    std::string AdjustKey_ADS_V_COUNT_GAMEWIN_15;
    std::string AdjustKey_Lv40And20Cent;
    std::string AdjustKey_Finish9;
    std::string AdjustKey_HighValueUser;
    std::string AdjustKey_Level21;
    std::string AdjustKey_Level31;
    std::string AdjustKey_Level41;
    std::string AdjustKey_Level51;
    std::string AdjustKey_Level71;
    std::string AdjustKey_Level101;
    std::string AdjustKey_Level201;
    std::string AdjustKey_Level301;
    std::string AdjustKey_Level401;
    std::string AdjustKey_Level501;
    std::string AdjustKey_Level601;
    std::string AdjustKey_Level701;
    std::string AdjustKey_Level801;
    std::string AdjustKey_Level901;
    std::string AdjustKey_Level1001;
    std::string AdjustKey_Level1101;
    std::string AdjustKey_Level1201;
    std::string AdjustKey_Level1301;
    std::string AdjustKey_Level1401;
    std::string AdjustKey_Level1501;
    std::string AdjustKey_Level1601;
    std::string AdjustKey_Level1701;
    std::string AdjustKey_Level1801;
    std::string AdjustKey_Level1901;
    std::string AdjustKey_Level2001;
    // The second edition's event-and-user-property service: its project app id (32 lower-case
    // hexadecimal characters) and its collection address (https); empty in the first edition.
    std::string VedidEdadedovAppId;
    std::string VedidEdadedovServer;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(Index),
        PJ_FIELD(Direction),
        PJ_FIELD(BundleDirection),
        PJ_FIELD(ServerId),
        PJ_FIELD(AppId),
        PJ_FIELD(Package_Name),
        PJ_FIELD(GA_Key),
        PJ_FIELD(GA_Screct),
        PJ_FIELD(AppsFlyerKey),
        PJ_FIELD(KochavaKey),
        PJ_FIELD(TalkingDataId),
        PJ_FIELD(Url_PrivacyPolicy),
        PJ_FIELD(Url_UserService),
        PJ_FIELD(Url_RateUs),
        PJ_FIELD(BuglyAppId),
        PJ_FIELD(FacebookId),
        PJ_FIELD(FacebookClientToken),
        PJ_FIELD(AdmobId),
        PJ_FIELD(GooglePlayGamesId),
        PJ_FIELD(ApplovinKey),
        PJ_FIELD(ApplovinApiKey),
        PJ_FIELD(KeyStore),
        PJ_FIELD(KeyAlias),
        PJ_FIELD(Pruduct_Name),
        PJ_FIELD(BundleServers_Url),
        PJ_FIELD(BundleTestServers_Url),
        PJ_FIELD(BundleLocalServers_Url),
        PJ_FIELD(AdInsertId),
        PJ_FIELD(AdVideoId),
        PJ_FIELD(AdjustKey_AppToken),
        PJ_FIELD(AdjustKey_Purchase),
        PJ_FIELD(AdjustKey_ADS_V_COUNT_10),
        PJ_FIELD(AdjustKey_ADS_V_COUNT_GAMEWIN_15),
        PJ_FIELD(AdjustKey_Lv40And20Cent),
        PJ_FIELD(AdjustKey_Finish9),
        PJ_FIELD(AdjustKey_HighValueUser),
        PJ_FIELD(AdjustKey_Level21),
        PJ_FIELD(AdjustKey_Level31),
        PJ_FIELD(AdjustKey_Level41),
        PJ_FIELD(AdjustKey_Level51),
        PJ_FIELD(AdjustKey_Level71),
        PJ_FIELD(AdjustKey_Level101),
        PJ_FIELD(AdjustKey_Level201),
        PJ_FIELD(AdjustKey_Level301),
        PJ_FIELD(AdjustKey_Level401),
        PJ_FIELD(AdjustKey_Level501),
        PJ_FIELD(AdjustKey_Level601),
        PJ_FIELD(AdjustKey_Level701),
        PJ_FIELD(AdjustKey_Level801),
        PJ_FIELD(AdjustKey_Level901),
        PJ_FIELD(AdjustKey_Level1001),
        PJ_FIELD(AdjustKey_Level1101),
        PJ_FIELD(AdjustKey_Level1201),
        PJ_FIELD(AdjustKey_Level1301),
        PJ_FIELD(AdjustKey_Level1401),
        PJ_FIELD(AdjustKey_Level1501),
        PJ_FIELD(AdjustKey_Level1601),
        PJ_FIELD(AdjustKey_Level1701),
        PJ_FIELD(AdjustKey_Level1801),
        PJ_FIELD(AdjustKey_Level1901),
        PJ_FIELD(AdjustKey_Level2001),
        PJ_FIELD(VedidEdadedovAppId),
        PJ_FIELD(VedidEdadedovServer),
    };

    // The three built-in records, made on first use: no edition (Index -1, nothing set), the first
    // edition (Index 0) and the second edition (Index 1).
    static const AppSkin& Empty();
    static const AppSkin& Solvane();
    static const AppSkin& Skin2();

    // The built-in record of an edition ("solvane" or "velquin", as the servers name them) with
    // the members of "<settingsDir>/edition.<editionName>.json" laid over it when that file
    // exists. The file is a JSON object of AppSkin members (any subset). A broken file, an unknown
    // member, a member of the wrong kind or a key that does not have its documented form is
    // logged (naming the file and the member, never a value) and leaves the built-in value. The
    // Index is the edition's identity and is never taken from the file. An unknown edition name
    // gives the first edition, with a logged error.
    static AppSkin ForEdition(std::string_view editionName, std::string_view settingsDir);

    // False for none; otherwise whether the Index values are equal.
    bool Equals(const AppSkin* other) const;

    // True only when both are set and their Index values are equal: none never equals anything,
    // not even none.
    static bool op_Equality(const AppSkin* a, const AppSkin* b);
    // The exact negation of op_Equality.
    static bool op_Inequality(const AppSkin* a, const AppSkin* b);
};

// Records compare by Index only.
bool operator==(const AppSkin& a, const AppSkin& b);
// As op_Equality: false when a is none.
bool operator==(const AppSkin* a, const AppSkin& b);

}  // namespace tovanest
