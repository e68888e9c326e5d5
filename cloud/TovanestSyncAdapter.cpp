/*
 * Merges the player record between the device and the cloud, with one pair of converters per cloud
 * key. The constructor registers the pairs with CloudSyncManager: the to-client half reads the
 * server record and updates the local store or the game, the to-cloud half takes the device's
 * value and writes it into the server record. Server() is the way to that record and throws while
 * there is none, so a converter that needs it stops there. Each field has its own rule: for
 * numbers the higher value wins, profile texts fill blanks, the battle pass is merged. The
 * destructor undoes the registrations, because the converters capture this object.
 */
#include "cloud/TovanestSyncAdapter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/BattlePassSyncForm.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudSyncManager.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Document.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "Cloud";
constexpr const char* kRoomGroup = "RoomGroup";

CloudUser& Server() {
    const std::shared_ptr<CloudUser>& user = CloudSyncManager::ServerObject();
    if (!user) throw std::runtime_error("no user record");
    return *user;
}

// The server's int; a missing key reads 0, a value that is no number throws (the sync logs it).
int ServerInt(const std::string& key) { return Server().Get<int>(key); }

// The server's value as text: a string as it is, a number its digits, a record its JSON.
std::string ServerText(const std::string& key) {
    // A missing key gives a null pointer and so an empty text, which lets the converters treat a
    // missing field and an empty one alike.
    const platform::json::Value* value = Server().Item(key);
    return value ? platform::json::textForm(*value) : std::string();
}

// The text is stored as a JSON string even when it is JSON itself; ServerText hands a string back
// unchanged, so it reads the same on the next sync.
void WriteText(const std::string& key, const std::string& text) { Server().Item(key, platform::json::Value(text)); }

// An empty text counts as blank too. The characters are taken as unsigned because isspace is
// undefined for negative values, which UTF-8 bytes can be in a plain char.
bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The search is case-sensitive and matches at every position: "User4821" counts as a default name,
// "Fox" does not.
bool HasDefaultName(std::string_view name) { return name.find("User") != std::string_view::npos; }

// Every ","-separated piece of a finished-tutorial list is a decimal id (empty pieces are
// allowed); the first piece that is not, in *bad.
bool AllIds(std::string_view text, std::string* bad) {
    size_t start = 0;
    // The bound includes size() so that the piece after a final comma is visited as well: "3,"
    // gives "3" and then an empty piece. After the last piece, start is size() + 1 and the loop
    // ends.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
        if (!piece.empty()) {
            int id = 0;
            const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
            // The error code catches text without leading digits and numbers too big for an int;
            // the end pointer catches leftovers, as in "12a", where parsing stops at the "a".
            if (ec != std::errc() || ptr != piece.data() + piece.size()) {
                *bad = std::string(piece);
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

// The group number of "RoomGroup" + n; 0 when n is no number.
int GroupOf(const std::string& key) {
    int n = 0;
    // The prefix is skipped by its length without being compared, so the key must begin with
    // "RoomGroup". "RoomGroup12" leaves "12" and gives 12.
    const char* first = key.data() + std::char_traits<char>::length(kRoomGroup);
    const char* last = key.data() + key.size();
    const auto [ptr, ec] = std::from_chars(first, last, n);
    return ec == std::errc() && ptr == last ? n : 0;
}

}  // namespace

TovanestSyncAdapter::TovanestSyncAdapter(std::unique_ptr<SyncGameAccess> game) : m_game(std::move(game)) {
    // Checked before the first registration, so a throw here leaves no callback behind that points
    // at a half-built object.
    if (!m_game) throw std::invalid_argument("TovanestSyncAdapter: no game to sync");

    if (CloudLoginManager* login = CloudLoginManager::Instance) {
        login->OnUploadDataToServer = [] {};
        // A merged record goes back to the server 0.25 s later.
        login->OnDownloadDataFromServer = [] {
            // The instance is looked up when the hook runs, not captured, so a login manager that
            // has gone by then is not touched.
            if (CloudLoginManager::Instance) CloudLoginManager::Instance->UploadUserData();
        };
    }
    // The handle is kept for the destructor. The callback gives the sync the user record that is
    // current at that moment, so a change of account is picked up on the next download.
    m_onSyncToClient = CloudSyncManager::AddOnSyncDataToClient([] {
        if (CloudLoginManager::Instance) CloudSyncManager::SetSyncServerObject(CloudLoginManager::Instance->CurrentUser);
    });
    m_onSyncToCloud = CloudSyncManager::AddOnSyncDataToCloud([] {});

    using A = TovanestSyncAdapter;
    Add("AvailabeStage", &A::StageToClient, &A::StageToCloud);
    Add("RemoveADS", &A::RemoveAdsToClient, &A::RemoveAdsToCloud);
    Add("HeadUrl", &A::HeadUrlToClient, &A::StoredTextToCloud);
    Add("HeadFrame", &A::HeadFrameToClient, &A::StoredTextToCloud);
    Add("DisplayName", &A::NickNameToClient, &A::NickNameToCloud);
    Add("TeamId", &A::TeamIdToClient, &A::StoredTextToCloud);
    Add("UserItemData", &A::ItemsToClient, &A::ItemsToCloud);
    Add("FinishedFtue", &A::FtueToClient, &A::FtueToCloud);
    Add("UserBattlePassData", &A::BattlePassToClient, &A::BattlePassToCloud);
    Add("AvailableRoomIndex", &A::RoomIndexToClient, &A::RoomIndexToCloud);
    const int rooms = m_game->MaxRoomCount();
    // Three rooms share a group, rounded up: 9 rooms make 3 groups, 10 make 4, and none make 0.
    // The count is read once here, so groups are not added if it grows later.
    const int groups = rooms / 3 + (rooms % 3 != 0 ? 1 : 0);
    for (int n = 1; n <= groups; ++n) Add(kRoomGroup + std::to_string(n), &A::RoomGroupToClient, &A::RoomGroupToCloud);
}

TovanestSyncAdapter::~TovanestSyncAdapter() {
    // The stored converters hold a raw pointer to this object and must be gone before it is.
    for (const std::string& key : m_keys) CloudSyncManager::RemoveCustomerSyncMethod(key);
    CloudSyncManager::RemoveOnSyncDataToClient(m_onSyncToClient);
    CloudSyncManager::RemoveOnSyncDataToCloud(m_onSyncToCloud);
    if (CloudLoginManager* login = CloudLoginManager::Instance) {
        login->OnUploadDataToServer = nullptr;
        login->OnDownloadDataFromServer = nullptr;
    }
}

void TovanestSyncAdapter::Add(const std::string& key, void (TovanestSyncAdapter::*toClient)(const std::string&),
                              void (TovanestSyncAdapter::*toCloud)(const std::string&)) {
    CloudSyncManager::AddCustomerSyncMethod(
        key, [this, toClient](const std::string& k) { (this->*toClient)(k); },
        [this, toCloud](const std::string& k) { (this->*toCloud)(k); });
    // Remembered so that the destructor can remove exactly the keys registered here, including the
    // room groups, whose number depends on the room count.
    m_keys.push_back(key);
}

// ---- stage and remove-ads: the higher value wins ----

void TovanestSyncAdapter::StageToClient(const std::string& key) {
    const int server = ServerInt(key);
    // A device with no stored stage counts as stage 1, so a missing server value, read as 0,
    // changes nothing.
    if (DB::GetInt("AvailabeStage", 1) >= server) return;
    // A release not chosen yet sets no upper bound.
    const int total = m_game->TotalStageCount();
    // With 5 stored, 12 on the server and 10 stages in the release, the player gets stage 10.
    m_game->SetAvailabeStage(total > 0 ? std::min(server, total) : server);
}

void TovanestSyncAdapter::StageToCloud(const std::string& key) {
    const int stored = DB::GetInt("AvailabeStage", 1);
    if (ServerInt(key) < stored) Server().Item(key, stored);
}

void TovanestSyncAdapter::RemoveAdsToClient(const std::string& key) {
    const int server = ServerInt(key);
    // One side holding the purchase is enough: 0 on the device and 1 on the server give 1. With
    // both at 0 nothing is touched.
    if (std::max(DB::GetInt(QLPlugin::AdsAdapter::kRemoveAdKey, 0), server) != 1) return;
    if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) {
        ads->TagPurchase();
    } else {
        // No ad service in this build: the purchase is still the player's.
        DB::SetInt(QLPlugin::AdsAdapter::kRemoveAdKey, 1);
    }
}

void TovanestSyncAdapter::RemoveAdsToCloud(const std::string& key) {
    const int stored = DB::GetInt(QLPlugin::AdsAdapter::kRemoveAdKey, 0);
    // The server's value is only raised, so a device without the purchase cannot take it away from
    // the account.
    if (ServerInt(key) < stored) Server().Item(key, stored);
}

// ---- the profile: the server's text fills a blank one ----

void TovanestSyncAdapter::HeadUrlToClient(const std::string& key) {
    const std::string server = ServerText(key);
    // A value already on the device stands, even when the server's differs; a blank server text is
    // not copied over a blank local one.
    if (Blank(m_game->HeadUrl()) && !Blank(server)) m_game->SetHeadUrl(server);
}

void TovanestSyncAdapter::HeadFrameToClient(const std::string& key) {
    const std::string server = ServerText(key);
    if (Blank(m_game->HeadFrame()) && !Blank(server)) m_game->SetHeadFrame(server);
}

void TovanestSyncAdapter::TeamIdToClient(const std::string& key) {
    const std::string server = ServerText(key);
    if (Blank(m_game->TeamId()) && !Blank(server)) m_game->SetTeamId(server);
}

// Shared by HeadUrl, HeadFrame and TeamId, whose local values are stored under the same names as
// their cloud keys.
void TovanestSyncAdapter::StoredTextToCloud(const std::string& key) { WriteText(key, DB::GetString(key, "")); }

void TovanestSyncAdapter::NickNameToClient(const std::string& key) {
    const std::string server = ServerText(key);
    const std::string local = m_game->NickName();
    // A default name is as replaceable as a blank one: "User4821" gives way to the server's "Fox",
    // while a local "Wolf" stays.
    if ((Blank(local) || HasDefaultName(local)) && !Blank(server)) m_game->SetNickName(server);
}

void TovanestSyncAdapter::NickNameToCloud(const std::string& key) {
    // A default name ("User" and a number) never overwrites the one the player chose elsewhere.
    const std::string stored = DB::GetString(key, "");
    if (!Blank(stored) && !HasDefaultName(stored)) WriteText(key, stored);
}

// ---- items ----

void TovanestSyncAdapter::ItemsToClient(const std::string& key) {
    if (!DB::GetString(key, "").empty()) return;  // the device's items stand
    const std::string server = ServerText(key);
    if (server.empty()) return;
    // Converted before anything is stored, so a server text that does not read leaves the device's
    // key empty and a later sync can try again.
    const std::string local = m_game->ItemsToClient(server);
    if (local.empty()) {
        GameDebug::LogError(kTag, "the server's items do not convert and are ignored");
        return;
    }
    DB::SetString(key, local);
    m_game->ReloadItems(local);
}

void TovanestSyncAdapter::ItemsToCloud(const std::string& key) {
    const std::string stored = DB::GetString(key, "");
    if (stored.empty()) return;
    const std::string cloud = m_game->ItemsToCloud(stored);
    if (cloud.empty()) {
        // Sending the empty text would empty the server's copy as well.
        GameDebug::LogError(kTag, "the stored items do not convert; the server's copy is left");
        return;
    }
    WriteText(key, cloud);
}

// ---- finished tutorials: the longer list wins ----

void TovanestSyncAdapter::FtueToClient(const std::string& key) {
    const std::string server = ServerText(key);
    // Length means characters, not ids: "1,2,3" (5) from the server replaces a stored "1,2" (3),
    // and at equal length the stored list stays. The winner replaces the other list whole; the two
    // are not joined.
    if (Blank(server) || server.size() <= DB::GetString(key, "").size()) return;
    std::string bad;
    // One bad piece rejects the whole list, before the store or the tutorial manager has seen it.
    if (!AllIds(server, &bad)) {
        GameDebug::LogError(kTag, "the server's finished tutorials hold \"" + bad + "\", which is no id; ignored");
        return;
    }
    DB::SetString(key, server);
    m_game->ReloadFinishedFtue(server);
}

void TovanestSyncAdapter::FtueToCloud(const std::string& key) {
    const std::string stored = DB::GetString(key, "");
    // A device with no finished tutorials writes nothing, so the server's list survives a fresh
    // install.
    if (!Blank(stored)) WriteText(key, stored);
}

// ---- the battle pass, merged flag by flag ----

void TovanestSyncAdapter::BattlePassToClient(const std::string& key) {
    const std::string stored = DB::GetString(key, "");
    const std::string serverText = ServerText(key);
    // Without a server record there is nothing to merge, and the stored pass is not even parsed.
    if (serverText.empty()) return;
    std::string error;
    const std::optional<BattlePassSyncForm> server = BattlePassSyncForm::FromCloud(serverText, &error);
    if (!server) {
        GameDebug::LogError(kTag, "the server's battle pass does not read and is ignored: " + error);
        return;
    }
    std::optional<BattlePassSyncForm> local;
    if (!stored.empty()) {
        local = BattlePassSyncForm::FromLocal(stored, &error);
        if (!local) {
            // Not replaced: the pass itself decides what an unreadable record becomes.
            GameDebug::LogError(kTag, "the stored battle pass does not read; the server's is not merged: " + error);
            return;
        }
        // Flags of different passes must not mix, so the device's record stays as it is.
        if (local->id != server->id) return;  // another week
    } else {
        // Nothing is stored, so an empty form takes the server's id and the merge below fills it
        // from the server.
        local.emplace();
        local->id = server->id;
    }
    // Surplus flags are only logged; the rest of the merge still counts and is stored below.
    if (const int beyond = local->Merge(*server); beyond > 0) {
        GameDebug::LogError(kTag, "the server's battle pass has " + std::to_string(beyond) + " flags more than the device's; they are not read");
    }
    // Stored before the reload, because the battle pass manager takes its record from the store
    // and not from an argument.
    DB::SetString(key, local->ToLocalText(stored));
    m_game->ReloadBattlePass();
}

void TovanestSyncAdapter::BattlePassToCloud(const std::string& key) {
    const std::string stored = DB::GetString(key, "");
    std::optional<BattlePassSyncForm> local;
    if (!stored.empty()) {
        std::string error;
        local = BattlePassSyncForm::FromLocal(stored, &error);
        if (!local) GameDebug::LogError(kTag, "the stored battle pass does not read: " + error);
    }
    if (!local) {
        WriteText(key, "");
        return;
    }
    const std::optional<BattlePassSyncForm> server = BattlePassSyncForm::FromCloud(ServerText(key));
    // The same pass on both sides is merged before sending, so flags earned on another device are
    // not overwritten. When the server's record is missing, unreadable or of another id, the
    // device's goes up alone.
    if (server && server->id == local->id) {
        if (const int beyond = local->Merge(*server); beyond > 0) {
            GameDebug::LogError(kTag, "the server's battle pass has " + std::to_string(beyond) + " flags more than the device's; they are not read");
        }
    }
    WriteText(key, local->ToCloudText());
}

// ---- rooms ----

void TovanestSyncAdapter::RoomIndexToClient(const std::string& key) {
    const int server = ServerInt(key);
    // Room indexes must stay below the room count: with 10 rooms a server value of 9 is taken,
    // while 10 is ignored rather than lowered to 9.
    if (m_game->AvailableRoomIndex() < server && server < m_game->MaxRoomCount()) {
        m_game->SetAvailableRoomIndex(server);
        // Comes after the setter, since the rooms are rebuilt up to the index just set.
        m_game->ReloadUserRoomIndex();
    }
}

void TovanestSyncAdapter::RoomIndexToCloud(const std::string& key) {
    const int local = m_game->AvailableRoomIndex();
    // Sent only when higher, so a device that is behind does not pull the account's index back.
    if (ServerInt(key) < local) Server().Item(key, local);
}

// The merging itself is left to the game; a key missing on the server arrives there as an empty
// text.
void TovanestSyncAdapter::RoomGroupToClient(const std::string& key) { m_game->SyncCloudDataToRoom(GroupOf(key), ServerText(key)); }

void TovanestSyncAdapter::RoomGroupToCloud(const std::string& key) {
    // Without the player's rooms there is nothing to send, and the server's copy stays.
    const std::string text = m_game->GetRoomGroupSyncText(GroupOf(key));
    if (!text.empty()) WriteText(key, text);
}

}  // namespace tovanest
