/*
 * Holds the inventory as normal entries, timed entries with an end, and temporary entries that
 * live in memory only. Most changes just raise m_saveRequestCount; Update or SavePending then
 * turns all waiting requests into one Save, which stores the items as JSON and starts the cloud
 * upload. UseItem differs: it writes its record at once inside a StoredBooking and restores the
 * lists if that fails. GetItem sets the order of spending: temporary first, then the timed entry
 * that ends soonest, then normal. The two conversion functions translate between the stored text
 * and the cloud's text.
 */
#include "player/GameUserItemManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "cloud/CloudLoginManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "player/ScreenStates.h"
#include "player/StoredBooking.h"
#include "platform/json/Converter.h"
#include "platform/json/Json.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GameUserItemManager";
constexpr float kSweepInterval = 60.0f;  // seconds of real time between expiry sweeps
constexpr float kSaveInterval = 1.0f;    // seconds of frame time between saves

using Entry = GameUserItemManager::GameUserItem;
using Type = GameUserItemManager::UserItemType;

bool InLevel() {
    State* state = App::Instance != nullptr ? App::Instance->CurentState() : nullptr;
    return ScreenStates::IsLevel(state);
}

std::string SourceOrEmpty(std::string_view source) { return source.empty() ? "Empty" : std::string(source); }

void Design(const std::string& name, int value) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name, static_cast<float>(value));
}

void Parameters(const char* name, FireBaseDimension::Parameters parameters) {
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(name, std::move(parameters));
}

std::optional<GameUserItemManager::UserItemData> ReadLocal(std::string_view text, std::string* error) {
    return platform::json::fromJson<GameUserItemManager::UserItemData>(text, error);
}

}  // namespace

platform::TimeSpan GameUserItemManager::GameUserItem::LeftTime() const {
    // Zero stands both for an entry that is not timed and for one that has ended. The clamp below
    // matters to the sweep in Update, which compares with exactly Zero; a negative span would not
    // be recognised as ended.
    if (Type != UserItemType::Time) return platform::TimeSpan::Zero;
    const platform::TimeSpan left = EndTime - platform::DateTime::utcNow();
    return left > platform::TimeSpan::Zero ? left : platform::TimeSpan::Zero;
}

GameUserItemManager::GameUserItemManager() {
    ReloadItemData();
}

GameUserItemManager::~GameUserItemManager() = default;

// ---- loading ----

void GameUserItemManager::ReloadItemData() {
    // Starts from an empty record, so entries held before do not survive a missing or unreadable
    // store. The overload taking a text keeps the current items when its text does not read.
    userItemDatas = UserItemData{};
    if (DB::HasKey(kStoreKey)) {
        std::string error;
        if (std::optional<UserItemData> stored = ReadLocal(DB::GetString(kStoreKey), &error)) {
            userItemDatas = std::move(*stored);
        } else {
            GameDebug::LogError(kTag, "the stored items do not read and start empty: " + error);
        }
    }
    // Update and SavePending do nothing until this is set.
    isLoaded = true;
}

void GameUserItemManager::ReloadItemData(std::string_view data) {
    if (data.empty()) return;
    std::string error;
    std::optional<UserItemData> parsed = ReadLocal(data, &error);
    if (!parsed) {
        GameDebug::LogError(kTag, "downloaded items do not read and are ignored: " + error);
        return;
    }
    userItemDatas = std::move(*parsed);
    // Counts as a change, so the replaced items reach the local store with the next save.
    ++m_saveRequestCount;
}

// ---- adding and spending ----

void GameUserItemManager::AddItem(GameItem item, int count, int timeLimit, std::string_view source) {
    if (count <= 0) {
        GameDebug::LogError(kTag, "refused to add " + std::to_string(count) + " of " + ToString(item) + " (source " +
                                      SourceOrEmpty(source) + ")");
        return;
    }
    if (timeLimit < 1) {
        auto& normal = userItemDatas.m_normalItems;
        auto it = std::find_if(normal.begin(), normal.end(),
                               [&](const Entry& e) { return e.Item == item && e.Count > 0; });
        if (it != normal.end()) {
            it->Count += count;
        } else {
            normal.push_back(Entry{item, count, UserItemType::Normal, platform::DateTime::MinValue});
        }
    } else {
        // Each timed grant gets an entry of its own, because each has its own end: 30 minutes
        // granted at 12:00 UTC end at 12:30, whatever else is held. Normal grants are added to an
        // existing entry instead.
        const platform::DateTime end = platform::DateTime::utcNow().addMinutes(timeLimit);
        userItemDatas.m_timerItems.push_back(Entry{item, count, UserItemType::Time, end});
    }
    MessageCenter::Instance().SendMessage(MessageName::ON_USER_ITEM_CHANGE);
    LogAddItemEvent(item, count, timeLimit, source);
    ++m_saveRequestCount;
    if (VedidEdadedovAnalytics* events = VedidEdadedovAnalytics::Instance) {
        events->Track_resource_change(ToString(item), std::string(source), "Add", count, GetItemCount(item));
    }
}

// The result points into one of the lists, so it must not be kept across a call that adds, removes
// or reloads entries. UseItem leaves spent entries in place with a Count of 0; skipping them here
// lets its loop move on to the next entry instead of taking 0 again and again.
GameUserItemManager::GameUserItem* GameUserItemManager::GetItem(GameItem item) {
    for (Entry& e : m_temporaryItem) {
        if (e.Item == item && e.Count > 0) return &e;
    }
    Entry* soonest = nullptr;
    for (Entry& e : userItemDatas.m_timerItems) {
        if (e.Item != item || e.Count <= 0) continue;
        if (soonest == nullptr || e.LeftTime() < soonest->LeftTime()) soonest = &e;
    }
    if (soonest != nullptr) return soonest;
    for (Entry& e : userItemDatas.m_normalItems) {
        if (e.Item == item && e.Count > 0) return &e;
    }
    return nullptr;
}

bool GameUserItemManager::UseItem(GameItem item, int count, std::string_view source) {
    if (item == GameItem::None) return false;
    if (count <= 0) {
        GameDebug::LogError(kTag, "refused to use " + std::to_string(count) + " of " + ToString(item));
        return false;
    }
    // Sums the same three lists that GetItem draws from. GetItemCount(item) would not do, as it
    // leaves out temporary entries outside a level, and a use they could cover would be refused.
    const int held = GetItemCount(item, m_temporaryItem) + GetItemCount(item, userItemDatas.m_timerItems) +
                     GetItemCount(item, userItemDatas.m_normalItems);
    if (held < count) return false;

    // A use is one booking: the spent entries, the stored record of the items and the use
    // counters are stored together, at once, or not at all (and then nothing is spent).
    const UserItemData dataBefore = userItemDatas;
    const std::vector<GameUserItem> temporaryBefore = m_temporaryItem;
    struct Spent {
        int count;
        UserItemType type;
    };
    // One record per step of the loop, since timed and normal spending are reported under
    // different names. The reports wait until the booking has succeeded, so a failed use sends
    // none.
    std::vector<Spent> spent;
    const bool booked = StoredBooking::Run("The use of " + std::to_string(count) + " " + ToString(item), [&] {
        if (source == "PreGame") {
            const int used = DB::GetInt(kPreGameUseKey, 0);
            // The counter holds the uses before this one, so the score is raised on the second
            // "PreGame" use; the counter then moves on to 2 and the test no longer holds. One call
            // counts once, whatever its count.
            if (used == 1) App::AddHighValueUserScore("UseBooster");
            DB::SetInt(kPreGameUseKey, used + 1);
        }
        int left = count;
        // A use of 5 with 2 temporary, 1 timed and 4 normal pieces takes 2, then 1, then 2, and
        // leaves 2 normal. Only the last two steps are recorded in spent.
        while (left > 0) {
            Entry* entry = GetItem(item);
            if (entry == nullptr) break;  // cannot happen: the entries were counted above
            const int take = std::min(entry->Count, left);
            entry->Count -= take;
            left -= take;
            if (entry->Type == UserItemType::FreeBox) continue;  // temporary entries are spent silently
            spent.push_back(Spent{take, entry->Type});
        }
        // A use met by temporary entries alone leaves the stored lists unchanged, so there is
        // nothing to write here and no save request or change message below.
        if (!spent.empty()) DB::SetString(kStoreKey, platform::json::toJson(userItemDatas));
    });
    if (!booked) {
        userItemDatas = dataBefore;
        m_temporaryItem = temporaryBefore;
        return false;
    }
    if (!spent.empty()) {
        for (const Spent& s : spent) LogUseItemEvent(item, s.count, source, s.type);
        // The stored record is up to date; the cloud hears of it with the next save.
        ++m_saveRequestCount;
        MessageCenter::Instance().SendMessage(MessageName::ON_USER_ITEM_CHANGE);
    }
    if (VedidEdadedovAnalytics* events = VedidEdadedovAnalytics::Instance) {
        // Reports the whole count, temporary pieces included, unlike the events sent from spent
        // above.
        events->Track_resource_change(ToString(item), std::string(source), "Use", count, GetItemCount(item));
    }
    return true;
}

int GameUserItemManager::GetItemCount(GameItem item, const std::vector<GameUserItem>& list) {
    int total = 0;
    for (const Entry& e : list) {
        if (e.Item == item && e.Count > 0) total += e.Count;
    }
    return total;
}

int GameUserItemManager::GetItemCount(GameItem item) const {
    int total = GetItemCount(item, userItemDatas.m_normalItems) + GetItemCount(item, userItemDatas.m_timerItems);
    if (InLevel()) total += GetItemCount(item, m_temporaryItem);
    return total;
}

int GameUserItemManager::GetNormalItemCount() const {
    int total = 0;
    // Relies on the enum numbering: 0 to 6 are the boosters chosen before or used during a level.
    // Timed entries of them count too, as do temporary ones inside a level.
    for (int n = 0; n <= static_cast<int>(GameItem::ItemInGame_Resort); ++n) total += GetItemCount(static_cast<GameItem>(n));
    return total;
}

int GameUserItemManager::GetTotalItemCount() const {
    int total = 0;
    for (const Entry& e : userItemDatas.m_normalItems) total += e.Count;
    return total;
}

void GameUserItemManager::AddTemporaryItem(GameItem item, int count) {
    // Matches an entry spent down to 0 as well, which is then filled up again. No save is
    // requested, because this list is not part of the stored record.
    auto it = std::find_if(m_temporaryItem.begin(), m_temporaryItem.end(), [&](const Entry& e) { return e.Item == item; });
    if (it != m_temporaryItem.end()) {
        it->Count += count;
    } else {
        m_temporaryItem.push_back(Entry{item, count, UserItemType::FreeBox, platform::DateTime::MinValue});
    }
}

void GameUserItemManager::ClearTemporaryItem() { m_temporaryItem.clear(); }

void GameUserItemManager::ClearUserItem() {
    userItemDatas.m_normalItems.clear();
    userItemDatas.m_timerItems.clear();
    userItemDatas.m_backGroundIds.clear();
    ++m_saveRequestCount;
}

void GameUserItemManager::AddBackGround(int id, std::string_view source) {
    userItemDatas.m_backGroundIds.push_back(id);
    MessageCenter::Instance().SendMessage(MessageName::ON_USER_ITEM_CHANGE);
    Parameters("earn_virtual_currency", {{"virtual_currency_name", "BackGround" + std::to_string(id)}});
    Design("Resources:Get:BackGround", 1);
    Design("Item:Normal:Get:BackGround" + std::to_string(id), 1);
    Design(source.empty() ? std::string("Resources:Get:Item:Empty") : "Resources:Get:BackGround:" + std::string(source), 1);
    ++m_saveRequestCount;
}

// ---- the frame and saving ----

void GameUserItemManager::Update() {
    ++UpdateCount;
    if (!isLoaded) return;
    const float realNow = platform::Time::realTimeSinceStart();
    if (realNow - lastUpdateTime > kSweepInterval) {
        lastUpdateTime = realNow;
        const auto expired = [](const Entry& e) {
            // MinValue marks an entry without an end. LeftTime alone cannot tell it from an ended
            // one, so it is tested first and such entries stay.
            return e.EndTime != platform::DateTime::MinValue && e.LeftTime() == platform::TimeSpan::Zero;
        };
        for (const Entry& e : userItemDatas.m_timerItems) {
            if (expired(e)) m_removeItems.push_back(e);
        }
        if (!m_removeItems.empty()) {
            // By copy: a handler may subscribe or unsubscribe.
            const std::vector<TimeOutHandler> handlers = OnItemTimeOut;
            // Runs before the erase, so a handler that asks for counts still finds the ended
            // entries in the inventory.
            for (const TimeOutHandler& handler : handlers) {
                if (handler) handler(m_removeItems);
            }
            std::erase_if(userItemDatas.m_timerItems, expired);
            m_removeItems.clear();
            ++m_saveRequestCount;
        }
    }
    const float now = platform::Time::time();
    // Ten changes in one frame lead to one Save, and a later change waits until more than a second
    // has passed since the last one.
    if (m_saveRequestCount > 0 && now - m_saveTime > kSaveInterval) {
        // Cleared before Save, so a request raised while saving is kept for the next round.
        m_saveRequestCount = 0;
        m_saveTime = now;
        Save();
    }
}

void GameUserItemManager::Save() {
    DB::SetString(kStoreKey, platform::json::toJson(userItemDatas));
    DB::Save();
    if (CloudLoginManager* cloud = CloudLoginManager::Instance) cloud->UploadUserData();
}

void GameUserItemManager::SavePending() {
    if (!isLoaded || m_saveRequestCount == 0) return;
    // Resets the same two values as Update does, so the next frame does not save the same changes
    // again.
    m_saveRequestCount = 0;
    m_saveTime = platform::Time::time();
    Save();
}

// ---- the cloud form ----

std::string GameUserItemManager::ConvertToCloudData(std::string_view data) {
    std::string error;
    std::optional<UserItemData> local = ReadLocal(data, &error);
    if (!local) {
        GameDebug::LogError(kTag, "local items do not read for the cloud: " + error);
        return "";
    }
    D cloud;
    for (const Entry& e : local->m_normalItems) {
        // Normal entries have no end and carry 0 where the timed ones below carry their end in
        // ticks.
        cloud.n.push_back(I{static_cast<int>(e.Item), static_cast<int>(e.Type), e.Count, 0});
    }
    for (const Entry& e : local->m_timerItems) {
        cloud.t.push_back(I{static_cast<int>(e.Item), static_cast<int>(e.Type), e.Count, e.EndTime.ticks()});
    }
    cloud.b = local->m_backGroundIds;
    return platform::json::toJson(cloud);
}

std::string GameUserItemManager::ConverToClientData(std::string_view data) {
    std::string error;
    std::optional<D> cloud = platform::json::fromJson<D>(data, &error);
    if (!cloud) {
        GameDebug::LogError(kTag, "cloud items do not read: " + error);
        // ReloadItemData ignores an empty text, so passing this result on to it leaves the current
        // items as they are.
        return "";
    }
    UserItemData local;
    for (const I& i : cloud->n) {
        local.m_normalItems.push_back(
            Entry{static_cast<GameItem>(i.t1), i.c, static_cast<UserItemType>(i.t2), platform::DateTime::MinValue});
    }
    for (const I& i : cloud->t) {
        platform::DateTime end = platform::DateTime::MinValue;
        // Ticks are checked before a date is built from them. An entry with an end out of range is
        // logged but kept, with the MinValue that the sweep passes over.
        if (i.e >= 0 && i.e <= platform::DateTime::MaxTicks) {
            end = platform::DateTime(i.e, platform::DateTimeKind::Utc);
        } else {
            GameDebug::LogError(kTag, "a cloud timed item has the end " + std::to_string(i.e) + " outside the calendar");
        }
        local.m_timerItems.push_back(Entry{static_cast<GameItem>(i.t1), i.c, static_cast<UserItemType>(i.t2), end});
    }
    local.m_backGroundIds = cloud->b;
    return platform::json::toJson(local);
}

// ---- reports ----

// Not there yet: the resource-flow events (source and sink) and the resource-change report of the
// boosters; the analytics facades have no such events yet, so only the parameter and design
// events are sent.
void GameUserItemManager::LogAddItemEvent(GameItem item, int count, int timeLimit, std::string_view source) {
    const std::string number = std::to_string(static_cast<int>(item));
    const std::string name = ToString(item);
    Parameters("earn_virtual_currency", {{"virtual_currency_name", "Item" + number}, {"value", std::to_string(count)}});
    // The same limit as in AddItem, so the event names agree with the list the entry went into.
    const bool normal = timeLimit < 1;
    Design(normal ? "Resources:Get:TotalItem" : "Resources:Get:TotalTimeLimitItem", count);
    Design((normal ? "Item:Normal:Get:" : "Item:TimeLimit:Get:") + name, count);
    Design((normal ? "Resources:Get:Item:" : "Resources:Get:TimeLimitItem:") + SourceOrEmpty(source), count);
}

void GameUserItemManager::LogUseItemEvent(GameItem item, int count, std::string_view source, UserItemType type) {
    const std::string number = std::to_string(static_cast<int>(item));
    const std::string name = ToString(item);
    Parameters("spend_virtual_currency", {{"virtual_currency_name", "Item" + number}, {"value", std::to_string(count)}});
    // Types other than Normal are reported as time-limited; UseItem has already left out the
    // FreeBox entries.
    const bool normal = type == UserItemType::Normal;
    // Together with the next line this sends one event for the overall total and one for the item;
    // the timed names merely come in the opposite order.
    Design(normal ? "Resources:Cost:TotalItem" : "Item:TimeLimit:Cost:" + name, count);
    Design(normal ? "Item:Normal:Cost:" + name : std::string("Resources:Cost:TotalTimeLimitItem"), count);
    Design((normal ? "Resources:Cost:Item:" : "Resources:Cost:TimeLimitItem:") + SourceOrEmpty(source), count);
}

}  // namespace tovanest
