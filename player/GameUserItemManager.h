#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/DateTimeJson.h"
#include "framework/util/Singleton.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"
#include "platform/json/ValueFwd.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "player/GameItem.h"

namespace tovanest {

// The player's counted items. Normal entries are kept and saved; timed entries are counted until
// a UTC end time and swept once a minute after it; temporary (FreeBox) entries are spent first
// and never saved. The record is stored as JSON under "UserItemData": a use is stored at once (one
// booking); any other change only counts a save request, and the per-frame update saves (and asks
// for one cloud upload) at most once a second;
// SavePending stores what is waiting at once, for the app's pause and quit. Time-limited items
// (unlimited boosters, hearts, double collect) are countdowns kept by InfiniteItemManager.
//
// A singleton: the start state makes it when its load completes; a second construction throws.
// Main thread only.
class GameUserItemManager : public Singleton<GameUserItemManager> {
public:
    enum class UserItemType { Normal = 0, Time = 1, FreeBox = 2 };

    // One inventory entry. An entry whose count has fallen to 0 stays in its list.
    class GameUserItem {
    public:
        GameItem Item = GameItem::None;
        int Count = 0;
        UserItemType Type = UserItemType::Normal;
        platform::DateTime EndTime = platform::DateTime::MinValue;  // UTC; Time entries only

        // For a Time entry the time to its end while that is positive; zero otherwise.
        platform::TimeSpan LeftTime() const;

        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(Item), PJ_FIELD(Count), PJ_FIELD(Type), PJ_FIELD(EndTime)};
    };

    // The stored inventory.
    class UserItemData {
    public:
        std::vector<GameUserItem> m_normalItems;
        std::vector<GameUserItem> m_timerItems;
        std::vector<int> m_backGroundIds;  // owned home-map backgrounds

        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(m_normalItems), PJ_FIELD(m_timerItems), PJ_FIELD(m_backGroundIds)};
    };

    // The cloud record's compact entry: item number, entry type, count, end time in ticks (0 for
    // normal entries).
    class I {
    public:
        int t1 = 0;
        int t2 = 0;
        int c = 0;
        int64_t e = 0;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(t1), PJ_FIELD(t2), PJ_FIELD(c), PJ_FIELD(e)};
    };

    // The cloud record's compact inventory: normal entries, timed entries, backgrounds.
    class D {
    public:
        std::vector<I> n;
        std::vector<I> t;
        std::vector<int> b;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(n), PJ_FIELD(t), PJ_FIELD(b)};
    };

    using TimeOutHandler = std::function<void(const std::vector<GameUserItem>&)>;

    static constexpr const char* kStoreKey = "UserItemData";
    static constexpr const char* kPreGameUseKey = "TotalUsedPreGameItemCount";

    static inline GameUserItemManager*& Instance = s_instance;

    // Throws "重复的单例!" when one exists; loads the stored inventory.
    GameUserItemManager();
    ~GameUserItemManager();
    GameUserItemManager(const GameUserItemManager&) = delete;
    GameUserItemManager& operator=(const GameUserItemManager&) = delete;

    // Raised with the expired timed entries before they are removed.
    std::vector<TimeOutHandler> OnItemTimeOut;

    // The inventory from "UserItemData", or an empty one when the key is absent or does not
    // read (logged).
    void ReloadItemData();
    // The inventory from a downloaded text, saved with the next update. An empty text changes
    // nothing; a text that does not read is logged and changes nothing.
    void ReloadItemData(std::string_view data);

    // A timeLimit below 1 adds count to the first normal entry of the item holding some (or a new
    // one); else a new timed entry ends timeLimit minutes from now. A count of 0 or less is
    // refused with a logged error.
    void AddItem(GameItem item, int count, int timeLimit, std::string_view source);
    // Spends count of the item from its entries in the order GetItem picks them, across entries
    // when one holds too few; the use is stored at once, as one booking with its counters. False,
    // and nothing changes, for None, a count of 0 or less, when all the entries together hold
    // fewer, or when the store refuses the booking.
    bool UseItem(GameItem item, int count, std::string_view source);
    // The entry to spend from: the first temporary one holding some; else the timed one with the
    // least time left (the earlier on a tie); else the first normal one; else none.
    GameUserItem* GetItem(GameItem item);
    // Normal and timed counts, plus the temporary ones while a level is the current state.
    int GetItemCount(GameItem item) const;
    static int GetItemCount(GameItem item, const std::vector<GameUserItem>& list);
    // GetItemCount summed over the seven boosters (items 0 to 6).
    int GetNormalItemCount() const;
    // The counts of all normal entries.
    int GetTotalItemCount() const;

    void AddTemporaryItem(GameItem item, int count);
    void ClearTemporaryItem();
    // Empties the normal, timed and background lists (developer panel).
    void ClearUserItem();
    void AddBackGround(int id, std::string_view source);
    const std::vector<int>& GetBackGroundList() const { return userItemDatas.m_backGroundIds; }

    // Per frame: once a minute of real time the expiry sweep, then the throttled save.
    void Update();
    // Stores the inventory, asks the store to save and asks for a cloud upload.
    void Save();
    // Saves at once when changes are waiting (the app pauses or quits).
    void SavePending();

    // Local text to cloud text and back; the empty text when the input does not read.
    static std::string ConvertToCloudData(std::string_view data);
    static std::string ConverToClientData(std::string_view data);

    static void LogAddItemEvent(GameItem item, int count, int timeLimit, std::string_view source);
    static void LogUseItemEvent(GameItem item, int count, std::string_view source, UserItemType type);

    const UserItemData& Data() const { return userItemDatas; }
    const std::vector<GameUserItem>& TemporaryItems() const { return m_temporaryItem; }
    int PendingSaveRequests() const { return m_saveRequestCount; }

    int UpdateCount = 0;  // calls of Update, for the frame-order checks

private:
    UserItemData userItemDatas;
    std::vector<GameUserItem> m_temporaryItem;
    std::vector<GameUserItem> m_removeItems;
    float lastUpdateTime = 0.0f;
    bool isLoaded = false;
    int m_saveRequestCount = 0;
    float m_saveTime = 0.0f;
};

}  // namespace tovanest
