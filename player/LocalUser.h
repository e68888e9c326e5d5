#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cloud/CloudSyncManager.h"

namespace tovanest {

// The player's record: stage progress, coins (the building currency) and money (diamonds),
// achievement points, the room being furnished and the room on view, the team, the portrait and
// nickname, and a few progress flags. One record serves the process (Current); a new record has
// stage 1, no fixed room order, empty texts and 0 elsewhere until LoadUserDatas reads the store.
//
// Every change is written to the store (DB) at once. Coin operations raise their coin events
// themselves (AddCoin only when asked to refresh); money operations raise none, their callers
// send the money events. Currency changes are reported to analytics and ask for a cloud upload.
//
// The record also declares the cloud save: CloudFields lists the fields that travel, with their
// cloud key and merge rules. Main thread only.
class LocalUser {
public:
    using SyncMode = CloudSyncManager::SyncMode;

    static LocalUser& Current();

    // ---- the record, in its declared order ----
    std::string HeadUrl;               // "HeadUrl": address of the portrait image
    std::string HeadFrame;             // "HeadFrame": id of the portrait frame
    std::string NickName;              // "DisplayName": display name
    int AvailabeStage = 1;             // "AvailabeStage": highest open stage, the stage played next
    int PiggyLevel = 0;                // "PiggyLevel": written with its key by the piggy bank
    int PiggyPassStage = 0;            // "PiggyPassStage": written with its key by the piggy bank
    int SevenDayProgress = 0;          // "7DayRewardProgress": written with its key by that feature
    int Coins = 0;                     // "UserCoin"
    int Money = 0;                     // "UserMoney": diamonds
    int AchievementPoint = 0;          // "AchievementPoint": written with its key by its feature
    int StoryId = 0;                   // only carried in the cloud record
    int RemoveADS = 0;                 // 1 while a remove-ads purchase is tagged
    int GotLoginCoin = 0;              // "GotLoginCoin": 1 once no sign-in bonus is due
    int AvailableRoomIndex = 0;        // "AvailableRoomIndex": the room being furnished
    int DevUser = 0;                   // "DevUser": 1 once the record ran in developer mode
    int passOnceTimeCount = 0;         // levels won in a row since the game started; not stored
    int FinishedChapterStageCount = 0; // "FinishedChapterStageCount"
    bool FinishAllStage = false;       // "FinishAllStage" (1 / 0): every released stage is won
    int CurrentViewRoomIndex = 0;      // the room on the home screen; not stored
    std::string entryDate;             // "EntryDate": the player's first day, "yyyy.MM.dd"
    int FixedRoomOrder = -1;           // "FixedRoomOrder": a room kept on view; -1: the current one
    int LastRoomOrder = 0;             // the room on view before the last change

    // ---- loading ----
    // Reads the record from the store once at start-up, after the settings and the release in
    // force: absent keys take their defaults and a missing currency grants the settings' starting
    // amount through the normal gain (source "Default").
    void LoadUserDatas();

    // ---- stage ----
    // Stores "AvailabeStage", sets GlobalVars::CurStageNum and raises "ON_STAGE_NUMBER_CHANGE".
    void SetAvailabeStage(int stage);
    void CompleteAllStage();
    bool IsCompleteAllStage() const { return FinishAllStage; }
    void CompleteAllRoom();
    void LogFinishedChapterPlayStageCount();
    // The daily stage-band event ("StageSection:New:0050-60" and the like).
    void LogStageSection();
    // The band width (10 below stage 100, else 50) into `space`; the stage's band number.
    int GetStageSection(int& space) const;
    void LogChapterSection();

    // ---- currencies ----
    // Nothing below 1. Else adds, stores, reports, uploads and counts "TotalAddCoin"; with
    // `refresh` raises "ON_COIN_ADD" carrying 0.
    void AddCoin(int count, std::string_view source, bool refresh);
    // Nothing below 1. Else adds, stores, reports, uploads and counts "TotalAddDiamond".
    void AddMoney(int count, std::string_view source);
    // False (nothing changes) for a negative count or a short balance; else spends, stores,
    // reports, uploads and, inside a level, adds to GlobalVars::MoneyUseInGame.
    bool UseMoney(int count, std::string_view source);
    // False for a short balance, and for a negative count outside developer mode; else spends,
    // stores, reports, raises "ON_COIN_USE" carrying 0 and uploads.
    bool UseCoin(int count, std::string_view source);
    // The currency events with one int: the amount to animate, 0 for a plain redraw.
    static void RefreshAddCoin(int addCount);
    static void RefreshUseCoin(int useCount);
    static void RefreshAddMoney(int addCount);
    static void RefreshUseMoney(int useCount);

    // ---- rooms ----
    // The room being furnished and on view; stored; uploads when `sync`.
    void SetAvailableRoomIndex(int roomIndex, bool sync);
    // The room on view; not stored.
    void SetCurrentViewRoomIndex(int roomIndex);
    // Stores the room order the next start opens ("FixedRoomOrder").
    void SetFixedRoomOrder(int roomOrder);
    // Called when a furniture piece unlocks; nothing to do.
    void LogCompleteRoom(int roomId) { (void)roomId; }
    // The room being furnished is done and no next room can open (the player's rooms decide;
    // false before they are made).
    bool FinishAllRoom() const;
    // The player's rooms' answer for the room at this index: finished, and no next room can open.
    // The room manager fills it in as it is made; it reads the manager of the moment.
    static inline bool (*roomsFinishedAt)(int roomIndex) = nullptr;

    // ---- profile ----
    void SetNickName(const std::string& name);
    void SetTeamId(const std::string& id);
    const std::string& GetTeamId() const { return teamId; }
    void SetHeadUrl(const std::string& url);
    void SetHeadFrame(const std::string& frame);

    // ---- values kept only in the store ----
    int MaxAdsCountToday() const;  // "LocalUserAdsMaxCount" (4)
    void SetMaxAdsCountToday(int value);
    int AdsCountToday() const;  // "LocalUserAdsCount" (0)
    void SetAdsCountToday(int value);
    std::string teamName() const;  // "LocalUserTeamName"
    void SetTeamName(const std::string& value);
    std::string teamLogo() const;  // "LocalUserTeamLogo"
    void SetTeamLogo(const std::string& value);
    // "CurrentMapMusic"; "sound_inmap" for an empty name either way.
    static std::string currentMapMusic();
    static void SetCurrentMapMusic(const std::string& value);
    bool Before100HappenedPurchase() const;
    void SetBefore100HappenedPurchase(bool value);
    bool IsOldPurchaseUser() const;
    void SetIsOldPurchaseUser(bool value);
    bool IsNeedWatchAds() const { return true; }

    // A purchase order the purchase layer reports (its state: None 0, Waiting 1, Complete 2,
    // Cancel 3, Error 4): a completed one up to stage 79 marks "Before100HappenedPurchase" and
    // sets the user property "AD_Add_Steps". The purchase layer's load subscribes it to the
    // purchase reports.
    void OnBuyAnalytics(int orderState);

    // Today's ad count back to 0 ("LocalUserAdsCount") and today's limit ("LocalUserAdsMaxCount"):
    // 4 in the first two days of play or for a player who has bought something, else no limit.
    void RefreshTodayAdsCount();

    // ---- the cloud save's declaration ----
    // A field that travels in the cloud record, in declaration order (the order of every sync
    // pass); slot fields hold nothing here: converters of the sync put other stores' texts under
    // their keys. `storedKey` names the record's own stored key when it is not the cloud key.
    struct SyncField {
        struct Tag {
            const char* Key;
            SyncMode ToServer;
            SyncMode ToClient;
        } tag;
        std::variant<int LocalUser::*, std::string LocalUser::*> field;
        const char* storedKey = nullptr;
    };
    static std::span<const SyncField> CloudFields();
    // The declaration with this record's fields reached in place, as the sync registers them
    // (CloudSyncManager::SetSyncLocalObject).
    std::vector<CloudSyncManager::SyncTag> CloudSyncTags();

private:
    // The coin and money reports and the upload, in their order.
    enum class Currency { Coin, Money };
    void ReportGain(Currency currency, int count, std::string_view source) const;
    void ReportSpend(Currency currency, int count, std::string_view source, bool coinEventBeforeSource) const;
    static void TrackResourceChange(std::string_view type, std::string_view source, std::string_view change, int count, int after);
    static void Upload();

    std::string teamId;              // "TeamId": empty when none
    std::string UserItemData;        // slot of the inventory
    std::string FinishedFtue;        // slot of the finished tutorials
    std::string UserBattlePassData;  // slot of the battle-pass record
    std::string RoomGroup1, RoomGroup2, RoomGroup3, RoomGroup4, RoomGroup5, RoomGroup6, RoomGroup7, RoomGroup8,
        RoomGroup9, RoomGroup10, RoomGroup11;  // slots of the furniture records
};

}  // namespace tovanest
