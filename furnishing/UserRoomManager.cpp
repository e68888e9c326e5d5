/*
 * Keeps a record of the built furniture for each reached room in m_userRooms and answers the
 * progress, offer, reward and cloud questions about it. LoadUserRoomData or ReloadUserRoomIndex
 * has to fill the map first, since GetUserRoom logs and returns null for an index it does not
 * hold. Stored or downloaded records pass through CheckUserRoom, which fits them to the catalogue;
 * purchases, style changes and repairs leave through UserRoom::Save, which writes the text and
 * asks for an upload. UnlockFurniture also notes the bought piece, and the next
 * RefreshCanBuildList uses that note to keep the other offers in their places. After a cloud reset
 * the group merges come first and CompleteCloudMerge repairs the records last.
 */
#include "furnishing/UserRoomManager.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudLoginManager.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "player/GlobalVars.h"
#include "furnishing/BuildProgressRewardSetting.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/RoomPlayerRecord.h"
#include "platform/json/Json.h"
#include "player/CommonRewards.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"

namespace tovanest {

namespace {

// RefreshCanBuildList walks the groups from first to last, so a piece whose unlockGroup lies
// outside 1..10 is never offered.
constexpr int kFirstGroup = 1;
constexpr int kLastGroup = 10;

// An empty text is blank too, because all_of is true for an empty range; the "" default of a key
// that was never stored therefore takes the same path as stored whitespace.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

int AvailableRoomIndex() { return LocalUser::Current().AvailableRoomIndex; }

std::string CountText(int count, int total) { return std::to_string(count) + "/" + std::to_string(total); }

}  // namespace

// ---- UserRoom ----

UserRoomManager::FurnitureInfo* UserRoomManager::UserRoom::GetFurniture(int furnitureId) {
    // The result points into the vector, so adding or removing an entry can leave it dangling;
    // look the piece up again after such a change.
    for (FurnitureInfo& info : furnitures) {
        if (info.furnitureId == furnitureId) return &info;
    }
    return nullptr;
}

const UserRoomManager::FurnitureInfo* UserRoomManager::UserRoom::GetFurniture(int furnitureId) const {
    // The cast only lets both overloads share one search; the non-const version changes nothing
    // itself.
    return const_cast<UserRoom*>(this)->GetFurniture(furnitureId);
}

bool UserRoomManager::UserRoom::IsFinish() const {
    const RoomData* room = RoomManager::GetRoomById(roomId);
    // Only the numbers are compared, so the answer relies on CheckUserRoom having removed repeated
    // and unknown pieces. A catalogue room without pieces counts as finished at once (0 == 0).
    return room && furnitures.size() == room->furnitures.size();
}

void UserRoomManager::UserRoom::Save() const {
    // The key comes from the record's own roomId, not from its place in m_userRooms, so roomId
    // must be right before Save is called.
    const int index = RoomOrderConfig::Instance().GetRoomIndex(roomId);
    if (index < 0) {
        GameDebug::LogError(TAG, "Room " + std::to_string(roomId) + " is not in the room order; its record is not stored");
        return;
    }
    DB::SetString(RoomKey(index), platform::json::toJson(*this));
    // Without a login manager the record is still stored locally; only the upload request is
    // skipped.
    if (CloudLoginManager::Instance) CloudLoginManager::Instance->UploadUserData();
}

// ---- construction and loading ----

UserRoomManager::UserRoomManager() {
    // The hook captures nothing and looks Instance up on each call, answering false while there is
    // no manager. It is true only when the room is finished and no further room can be opened.
    LocalUser::roomsFinishedAt = [](int roomIndex) {
        UserRoomManager* rooms = Instance;
        return rooms && rooms->IsFinishedRoom(roomIndex) && !rooms->CheckNewRoomUnlock();
    };
}

UserRoomManager::~UserRoomManager() = default;

std::string UserRoomManager::RoomKey(int roomIndex) { return KEY_USER_ROOM + std::to_string(roomIndex); }

void UserRoomManager::LoadUserRoomData() {
    m_userRooms.clear();
    const RoomOrderConfig& order = RoomOrderConfig::Instance();
    for (int i = 0; i <= AvailableRoomIndex(); ++i) {
        // The record starts empty with the room id from the order, so blank or unreadable text
        // still leaves a usable one. For a room below the one being built, CheckUserRoom then
        // fills it with every piece in style 1.
        UserRoom record{order.GetRoomId(i), {}};
        const std::string text = DB::GetString(RoomKey(i), "");
        if (!IsBlank(text)) {
            std::string error;
            if (auto stored = platform::json::fromJson<UserRoom>(text, &error)) {
                record = std::move(*stored);
            } else {
                GameDebug::LogError(TAG, "房间数据出错：" + std::to_string(i) + " (" + error + ")");
            }
        }
        // The repair works on the copy in the map, through a reference, so its changes are what
        // later queries see.
        UserRoom& kept = m_userRooms[i] = std::move(record);
        CheckUserRoom(i, kept);
    }
}

bool UserRoomManager::RemoveRepeated(UserRoom& userRoom) {
    std::vector<FurnitureInfo>& list = userRoom.furnitures;
    std::vector<FurnitureInfo> kept;
    kept.reserve(list.size());
    for (const FurnitureInfo& info : list) {
        // Only the entries kept so far are searched, so the first entry of a piece wins and the
        // order stays: ids 3, 5, 3 become 3, 5.
        const bool seen = std::any_of(kept.begin(), kept.end(),
                                      [&](const FurnitureInfo& k) { return k.furnitureId == info.furnitureId; });
        if (!seen) kept.push_back(info);
    }
    if (kept.size() == list.size()) return false;
    list = std::move(kept);
    return true;
}

bool UserRoomManager::DropUnknown(const RoomData& room, UserRoom& userRoom) {
    bool changed = false;
    std::vector<FurnitureInfo>& list = userRoom.furnitures;
    // Going from the back, an erase shifts only entries that were already checked. The test comes
    // before the decrement, so the unsigned index stops at 0 and an empty list is never entered.
    for (size_t i = list.size(); i-- > 0;) {
        const FurnitureData* piece = room.GetFurniture(list[i].furnitureId);
        if (!piece) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else if (!piece->HasStyle(list[i].currentObjId)) {
            // The piece itself stays built; only a style the catalogue does not have falls back to
            // the first one.
            list[i].currentObjId = 1;
            changed = true;
        }
    }
    return changed;
}

void UserRoomManager::CheckUserRoom(int roomIndex, UserRoom& userRoom) {
    const int available = AvailableRoomIndex();
    if (roomIndex < 0 || roomIndex > available) {
        GameDebug::LogError(TAG, "检查房间时发生了索引越界，索引：" + std::to_string(roomIndex));
        return;
    }
    const RoomData* room = RoomManager::GetRoomByIndex(roomIndex);
    if (!room) {
        GameDebug::LogError(TAG, "获取房间配置数据出错，请检查房间配置，索引：" + std::to_string(roomIndex));
        return;
    }
    // Repeated pieces first: counted twice they would make an unfinished room look finished.
    bool changed = RemoveRepeated(userRoom);
    std::vector<FurnitureInfo>& list = userRoom.furnitures;
    // A room below the one being built must be finished already, so whatever it lacks is added
    // without asking which pieces were bought.
    if (roomIndex < available) {
        for (const FurnitureData& piece : room->furnitures) {
            if (!userRoom.GetFurniture(piece.id)) {
                list.push_back({piece.id, 1});
                changed = true;
            }
        }
        // DropUnknown stands on the left of || so that it runs even when changed is already true;
        // the other way round, the short circuit would skip it.
        changed = DropUnknown(*room, userRoom) || changed;
    } else {
        // For the room being built, the number of pieces is what the repair tries to preserve: an
        // entry the catalogue no longer has is replaced by an offered piece instead of being lost.
        const size_t oldCount = list.size();
        if (oldCount == 0) {
            // nothing built yet
        } else if (oldCount > room->furnitures.size()) {
            const std::vector<FurnitureInfo> old = std::move(list);
            // A moved-from vector has unspecified contents, so it is cleared before the
            // catalogue's pieces are added.
            list.clear();
            for (const FurnitureData& piece : room->furnitures) {
                // A piece keeps its recorded style if the catalogue still has it; a piece without
                // an entry gets style 1.
                int style = 1;
                for (const FurnitureInfo& info : old) {
                    if (info.furnitureId != piece.id) continue;
                    if (piece.HasStyle(info.currentObjId)) style = info.currentObjId;
                    break;
                }
                list.push_back({piece.id, style});
            }
            changed = true;
        } else {
            changed = DropUnknown(*room, userRoom) || changed;
            const size_t missing = oldCount - list.size();
            // One refresh offers at most 4 pieces of a single priority, so several rounds may be
            // needed: with 6 entries dropped, one round can add 4 and the next 2. Limiting the
            // rounds to the missing count ends the loop even when a refresh brings nothing new.
            for (size_t round = 0; round < missing && list.size() < oldCount; ++round) {
                // The offer is worked out against the record under repair, so pieces added in one
                // round count as built in the next. The shared offer list is overwritten on the
                // way.
                RefreshCanBuildList(roomIndex, &userRoom);
                for (int id : m_canBuildFurnituresId) {
                    if (list.size() >= oldCount) break;
                    if (userRoom.GetFurniture(id)) continue;
                    list.push_back({id, 1});
                    changed = true;
                }
            }
        }
    }
    const int orderId = RoomOrderConfig::Instance().GetRoomId(roomIndex);
    // This has to come before the save, because Save derives the storage key from roomId.
    if (userRoom.roomId != orderId) {
        userRoom.roomId = orderId;
        changed = true;
    }
    // An intact record is not written again, so loading does not ask for an upload for every room.
    if (changed) userRoom.Save();
}

void UserRoomManager::ConvertOldRoomData(int roomIndex, const UserRoom&) {
    const std::string oldKey = KEY_USER_ROOM_OLD + std::to_string(RoomOrderConfig::Instance().GetRoomId(roomIndex));
    if (!DB::HasKey(oldKey)) return;
    const std::string text = DB::GetString(oldKey, "");
    if (!IsBlank(text)) {
        std::string error;
        auto old = platform::json::fromJson<UserRoom>(text, &error);
        if (!old) {
            GameDebug::LogError(TAG, "The old record " + oldKey + " cannot be read (" + error + "); it is kept");
            // Returning before the delete leaves the unreadable text under its old key.
            return;
        }
        old->Save();
    }
    // Reached after a readable record was handed to Save, and also for a blank one, which has
    // nothing to move.
    DB::DeleteKey(oldKey);
}

// ---- queries ----

UserRoomManager::UserRoom* UserRoomManager::GetUserRoom(int index) {
    // find is used because operator[] would create an empty record for an unknown index.
    auto found = m_userRooms.find(index);
    if (found == m_userRooms.end()) {
        GameDebug::LogError(TAG, "房间数据出错：" + std::to_string(index));
        return nullptr;
    }
    return &found->second;
}

const UserRoomManager::FurnitureInfo* UserRoomManager::GetFurniture(int roomIndex, int furnitureId) {
    const UserRoom* record = GetUserRoom(roomIndex);
    return record ? record->GetFurniture(furnitureId) : nullptr;
}

bool UserRoomManager::IsFinishedRoom(int roomIndex) {
    const UserRoom* record = GetUserRoom(roomIndex);
    return record && record->IsFinish();
}

bool UserRoomManager::CheckNewRoomUnlock() {
    const int available = AvailableRoomIndex();
    if (!IsFinishedRoom(available)) return false;
    // Indices start at 0, so with 10 released rooms index 9 is the last one and nothing opens
    // after it.
    if (available >= GlobalVars::CurrentStageToRoomConfig.MaxRoomCount - 1) return false;
    if (RoomManager::GetRoomByIndex(available + 1)) return true;
    GameDebug::LogError(TAG, "房间数据配置出错,Index:" + std::to_string(available + 1));
    return false;
}

void UserRoomManager::AddCanBuild(int furnitureId) {
    std::vector<int>& list = m_canBuildFurnituresId;
    // A piece already on the list returns before the hole is used up, so the bought piece's place
    // waits for the first piece that is really new.
    if (std::find(list.begin(), list.end(), furnitureId) != list.end()) return;
    if (m_canBuildHole >= 0 && static_cast<size_t>(m_canBuildHole) <= list.size()) {
        list.insert(list.begin() + m_canBuildHole, furnitureId);
    } else {
        list.push_back(furnitureId);
    }
    m_canBuildHole = -1;
}

void UserRoomManager::RefreshCanBuildList(int roomIndex) {
    // Searches the map directly, so a room without a record is treated as having nothing built and
    // no error is logged.
    auto found = m_userRooms.find(roomIndex);
    RefreshCanBuildList(roomIndex, found == m_userRooms.end() ? nullptr : &found->second);
}

void UserRoomManager::RefreshCanBuildList(int roomIndex, const UserRoom* record) {
    std::vector<int>& list = m_canBuildFurnituresId;
    m_canBuildHole = -1;
    // Below 0 no purchase has been noted and the list is built afresh. Otherwise the remaining
    // offers keep their places: with 4, 7, 9 offered and 7 bought, the hole is 1, and a new piece
    // 12 gives 4, 12, 9.
    if (m_CurrentUnlockFurniture < 0) {
        list.clear();
    } else {
        auto bought = std::find(list.begin(), list.end(), m_CurrentUnlockFurniture);
        if (bought != list.end()) {
            m_canBuildHole = static_cast<int>(bought - list.begin());
            list.erase(bought);
        }
    }
    const RoomData* room = RoomManager::GetRoomByIndex(roomIndex);
    if (!room) {
        m_canBuildHole = -1;
        return;
    }
    // group number -> the offered pieces of that group, at the lowest priority seen
    std::map<int, std::vector<const FurnitureData*>> groups;
    // INT_MAX lets the first unbuilt piece set the priority. A lower one found later discards all
    // groups collected so far: after pieces of priority 2, a piece of priority 1 starts the
    // collection again with itself alone.
    int priority = INT_MAX;
    for (const FurnitureData& piece : room->furnitures) {
        if (record && record->GetFurniture(piece.id)) continue;
        if (piece.unlockPriority > priority) continue;
        if (piece.unlockPriority < priority) {
            priority = piece.unlockPriority;
            groups.clear();
            groups[piece.unlockGroup] = {&piece};
            continue;
        }
        std::vector<const FurnitureData*>& group = groups[piece.unlockGroup];
        // A group number seen for the first time has just been created empty, so empty() must be
        // tested before front(). Only the lowest unlockOrder survives, with its ties: orders 3, 2,
        // 2 leave both pieces of order 2.
        if (group.empty() || piece.unlockOrder < group.front()->unlockOrder) {
            group = {&piece};
        } else if (piece.unlockOrder == group.front()->unlockOrder) {
            group.push_back(&piece);
        }
    }
    // Offers left from the previous refresh count towards the limit, so after a purchase usually
    // only the freed place is filled. Lower group numbers go first.
    for (int number = kFirstGroup; number <= kLastGroup && list.size() < kCanBuildCount; ++number) {
        auto group = groups.find(number);
        if (group == groups.end()) continue;
        for (const FurnitureData* piece : group->second) {
            AddCanBuild(piece->id);
            if (list.size() >= kCanBuildCount) break;
        }
    }
    m_canBuildHole = -1;
}

std::vector<int> UserRoomManager::GetCanBuildFurnituresId(int roomIndex) {
    RefreshCanBuildList(roomIndex);
    return m_canBuildFurnituresId;
}

int UserRoomManager::GetCanBuildCount(int roomIndex) {
    // A local copy of the coins is counted down; nothing is spent. With 10 coins and prices 6, 5,
    // 3 the first piece leaves 4, the second is skipped and the third leaves 1, so the count is 2.
    int coins = RoomPlayerRecord::Coins();
    RefreshCanBuildList(roomIndex);
    const int level = RoomManager::GetRoomLevel(-1);
    int count = 0;
    for (int id : m_canBuildFurnituresId) {
        const FurnitureData* piece = RoomManager::GetFurniture(roomIndex, id);
        if (!piece) continue;
        const std::optional<int> price = piece->FindGold(level);
        if (!price || coins < *price) continue;
        coins -= *price;
        ++count;
        if (coins < 1) break;
    }
    return count;
}

void UserRoomManager::GetRoomCoinInfo(int roomIndex, int& totalCoin, int& usedCoin) {
    totalCoin = 0;
    usedCoin = 0;
    const RoomData* room = RoomManager::GetRoomByIndex(roomIndex);
    if (!room) return;
    // Checking the map first avoids the error GetUserRoom would log; a room without a record
    // simply has 0 used coins.
    const UserRoom* record = m_userRooms.count(roomIndex) ? &m_userRooms.at(roomIndex) : nullptr;
    const int level = RoomManager::GetRoomLevel(-1);
    for (const FurnitureData& piece : room->furnitures) {
        const int price = piece.GetGold(level);
        totalCoin += price;
        if (record && record->GetFurniture(piece.id)) usedCoin += price;
    }
}

float UserRoomManager::GetCurrentBuildPercent(int roomIndex) {
    int total = 0;
    int used = 0;
    GetRoomCoinInfo(roomIndex, total, used);
    // Also keeps a room whose prices add up to 0 from dividing by zero.
    if (used == 0 || total == 0) return 0.0f;
    // This share is weighted by price, unlike GetCurrentBuildCountProgress, which counts pieces:
    // 30 of 120 coins gives 0.25 however many pieces that is. Without the casts the integer
    // division would drop the fraction.
    return static_cast<float>(used) / static_cast<float>(total);
}

namespace {
// Built count and piece count of a room index; 0 and 0 when either side is missing.
std::pair<int, int> Counts(const UserRoomManager::UserRoom* record, const RoomData* room) {
    if (!record || !room) return {0, 0};
    return {static_cast<int>(record->furnitures.size()), static_cast<int>(room->furnitures.size())};
}
}  // namespace

std::string UserRoomManager::GetCurrentBuildProgressStr(int roomIndex) {
    const auto [built, total] = Counts(GetUserRoom(roomIndex), RoomManager::GetRoomByIndex(roomIndex));
    return CountText(built, total);
}

std::string UserRoomManager::GetLastBuildProgressStr(int roomIndex) {
    const auto [built, total] = Counts(GetUserRoom(roomIndex), RoomManager::GetRoomByIndex(roomIndex));
    // The state one piece earlier: 3 built of 8 gives "2/8". Both 0 and 1 built give 0, so the
    // count never becomes negative.
    return CountText(built < 2 ? 0 : built - 1, total);
}

float UserRoomManager::GetCurrentBuildCountProgress(int roomIndex) {
    const auto [built, total] = Counts(GetUserRoom(roomIndex), RoomManager::GetRoomByIndex(roomIndex));
    return total == 0 ? 0.0f : static_cast<float>(built) / static_cast<float>(total);
}

float UserRoomManager::GetLastBuildCountProgress(int roomIndex) {
    const auto [built, total] = Counts(GetUserRoom(roomIndex), RoomManager::GetRoomByIndex(roomIndex));
    // The same step back as a share: 3 built of 8 gives 2/8, which is 0.25.
    return total == 0 || built < 2 ? 0.0f : static_cast<float>(built - 1) / static_cast<float>(total);
}

const CommonRewards& UserRoomManager::GetRoomReward(int roomIndex) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const CommonRewards kNone{};
    const BuildProgressRewardSetting* setting = BuildProgressRewardSetting::Instance();
    if (!setting) return kNone;
    return setting->GetRewards(RoomOrderConfig::Instance().GetRoomId(roomIndex));
}

// ---- changes ----

bool UserRoomManager::UnlockFurniture(int roomIndex, int furnitureId) {
    GameDebug::DebugTrace(TAG, "Build:Room:" + std::to_string(roomIndex) + " Furniture:" + std::to_string(furnitureId));
    UserRoom* record = GetUserRoom(roomIndex);
    if (!record) return false;
    const FurnitureData* piece = RoomManager::GetFurniture(roomIndex, furnitureId);
    if (!piece) {
        GameDebug::LogError(TAG, "Room " + std::to_string(roomIndex) + " has no furniture " + std::to_string(furnitureId));
        return false;
    }
    // The price only has to exist here; the coins are neither compared nor taken by this method.
    if (!piece->FindGold(RoomManager::GetRoomLevel(-1))) return false;  // no price: not for sale (logged)
    if (record->GetFurniture(furnitureId)) {
        GameDebug::LogError(TAG, "Furniture " + std::to_string(furnitureId) + " of room " + std::to_string(roomIndex) +
                                     " is built already");
        return false;
    }
    record->furnitures.push_back({furnitureId, 1});
    record->Save();
    // The next RefreshCanBuildList removes this piece from the offers and puts its successor in
    // the same place.
    m_CurrentUnlockFurniture = furnitureId;
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("BuildFurniture");
    return true;
}

void UserRoomManager::ChangeFurniture(int roomIndex, int furnitureId, int objId) {
    UserRoom* record = GetUserRoom(roomIndex);
    if (!record) return;
    FurnitureInfo* info = record->GetFurniture(furnitureId);
    if (!info) {
        GameDebug::LogError(TAG, "Furniture " + std::to_string(furnitureId) + " of room " + std::to_string(roomIndex) +
                                     " is not built; its style stays");
        return;
    }
    // The style is stored as given, without a look at the catalogue; a later CheckUserRoom resets
    // one the piece does not have to 1.
    info->currentObjId = objId;
    record->Save();
}

void UserRoomManager::FinishCurrentRoom(int roomIndex) {
    SendRoomReward(roomIndex);
    // True only for the last released room: with 20 rooms, that is index 19.
    if (roomIndex + 1 == GlobalVars::CurrentStageToRoomConfig.MaxRoomCount) RoomPlayerRecord::CompleteAllRoom();
}

void UserRoomManager::SendRoomReward(int roomIndex) { RoomPlayerRecord::AcceptRewards(GetRoomReward(roomIndex), "FinishRoom"); }

void UserRoomManager::OnCompleteAllRoom() { RoomPlayerRecord::CompleteAllRoom(); }

void UserRoomManager::UnlockNewRoom() {
    const int available = AvailableRoomIndex();
    if (available >= GlobalVars::CurrentStageToRoomConfig.MaxRoomCount - 1) return;
    const int next = available + 1;
    const int roomId = RoomOrderConfig::Instance().GetRoomId(next);
    if (roomId == 0) return;  // the order has no room there (logged)
    // The new room index and the room's empty record are one booking: a restart never finds the
    // index on a room that has no record.
    StoredBooking::Run("The unlock of room " + std::to_string(next), [&] {
        RoomPlayerRecord::SetAvailableRoomIndex(next, true);
        UserRoom& record = m_userRooms[next] = UserRoom{roomId, {}};
        record.Save();
    });
    RoomPlayerRecord::TrackUnlockRoom(next);
}

// ---- cloud groups ----

UserRoomManager::G UserRoomManager::GetRoomGroupSyncData(int groupId) {
    G group;
    const int available = AvailableRoomIndex();
    const int released = GlobalVars::CurrentStageToRoomConfig.MaxRoomCount;
    for (int k = 0; k < kGroupSlots; ++k) {
        // Groups count from 1 and slots from 0: slot 1 of group 2 is room index 1 + 3 * 1 = 4.
        const int index = k + kGroupSlots * (groupId - 1);
        // A skipped slot keeps room id 0 and no pieces, which MergeGroup reads as an empty slot,
        // so the remaining slots hold their positions.
        if (index < 0 || index > available || index >= released) continue;
        const UserRoom* record = GetUserRoom(index);
        if (!record) continue;
        R& slot = group.r[static_cast<size_t>(k)];
        slot.i = record->roomId;
        slot.f.reserve(record->furnitures.size());
        for (const FurnitureInfo& info : record->furnitures) slot.f.push_back({info.furnitureId, info.currentObjId});
    }
    return group;
}

std::string UserRoomManager::GetRoomGroupSyncText(int groupId) {
    return platform::json::toJson(GetRoomGroupSyncData(groupId));
}

void UserRoomManager::SyncCloudDataToRoom(int groupId, std::string_view serverValue) {
    MergeGroup(groupId, serverValue);
    // Rounds up so that a partly filled group counts: 10 rooms give 12 / 3 = 4 groups, 9 rooms
    // give 11 / 3 = 3.
    const int lastGroup = (GlobalVars::CurrentStageToRoomConfig.MaxRoomCount + kGroupSlots - 1) / kGroupSlots;
    // Runs even when the last group's text was blank or unreadable, since MergeGroup just returns
    // then. The last group must therefore be merged after the others, or the waiting repair would
    // come too early.
    if (groupId >= lastGroup) CompleteCloudMerge();
}

void UserRoomManager::MergeGroup(int groupId, std::string_view serverValue) {
    if (IsBlank(serverValue)) return;
    std::string error;
    const std::optional<G> group = platform::json::fromJson<G>(serverValue, &error);
    if (!group) {
        GameDebug::LogError(TAG, "RoomGroup" + std::to_string(groupId) + " from the cloud cannot be read (" + error + ")");
        return;
    }
    const int available = AvailableRoomIndex();
    const int released = GlobalVars::CurrentStageToRoomConfig.MaxRoomCount;
    // The slot count is fixed: a longer list from the server cannot reach the next group's rooms.
    const size_t slots = std::min(group->r.size(), static_cast<size_t>(kGroupSlots));
    for (size_t k = 0; k < slots; ++k) {
        const R& slot = group->r[k];
        if (slot.i == 0 || slot.f.empty()) continue;
        const int index = static_cast<int>(k) + (groupId - 1) * kGroupSlots;
        if (index < 0 || index > available || index >= released) continue;
        UserRoom* record = GetUserRoom(index);
        if (!record) continue;
        const int localId = RoomOrderConfig::Instance().GetRoomId(index);
        if (slot.i != localId) {
            GameDebug::LogError(TAG, "RoomGroup" + std::to_string(groupId) + " slot " + std::to_string(k) + " holds room " +
                                         std::to_string(slot.i) + ", the local room is " + std::to_string(localId) +
                                         "; the slot is ignored");
            continue;
        }
        // Only a longer list replaces the local one; with equal counts the local pieces and their
        // styles stay.
        if (record->furnitures.size() < slot.f.size()) {
            record->furnitures.clear();
            for (const F& piece : slot.f) {
                const FurnitureData* data = RoomManager::GetFurniture(index, piece.i);
                if (!data) continue;
                record->furnitures.push_back({piece.i, data->HasStyle(piece.o) ? piece.o : 1});
            }
            // Saved here because CheckUserRoom saves only what it changes itself, and a list that
            // needs no repair would otherwise stay in memory only.
            record->Save();
        }
        CheckUserRoom(index, *record);
    }
}

void UserRoomManager::ReloadUserRoomIndex() {
    m_userRooms.clear();
    const RoomOrderConfig& order = RoomOrderConfig::Instance();
    // The empty records exist only in memory; the stored texts stay until a later save. Being
    // empty, each of them loses to any cloud slot with at least one piece.
    for (int i = 0; i <= AvailableRoomIndex(); ++i) m_userRooms[i] = UserRoom{order.GetRoomId(i), {}};
    // Repairing at once would fill every room below the current one with all its pieces in style
    // 1, and the cloud's lists, no longer the longer ones, could not bring back the player's
    // styles.
    m_repairAfterMerge = true;
}

void UserRoomManager::CompleteCloudMerge() {
    // Merges without a preceding reset stop here, as MergeGroup has already repaired the slots it
    // took.
    if (!m_repairAfterMerge) return;
    m_repairAfterMerge = false;
    // This also reaches rooms no cloud slot filled: those below the one being built get all their
    // pieces, while the current one may stay empty.
    for (auto& [index, record] : m_userRooms) CheckUserRoom(index, record);
}

}  // namespace tovanest
