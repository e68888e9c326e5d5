/*
 * Merges a table of tagged fields with the backend's user record in two passes, one per direction,
 * each choosing a value by the tag's mode for that direction. Tags, converters, handlers and the
 * user record are static state shared by both passes, so the tags and the user record must be set
 * before a pass runs. The download writes field and store together; the upload changes only the
 * user record in memory, which someone must save afterwards. Errors are caught key by key, inside
 * the loops.
 */
#include "cloud/CloudSyncManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "cloud/CloudUser.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "Cloud";
// Set to 1 by the first download-merge and read at the start of each later one; it decides how Mix
// fields merge.
constexpr const char* kFirstInstallKey = "CloudSync_FirstInstall";

using Mode = CloudSyncManager::SyncMode;

void LogKeyError(const std::string& key, const std::string& what) {
    GameDebug::LogError(kTag, std::string(CloudSyncManager::kSyncError) + key + "err:" + what);
}

// Stores a merged value under the key, and under the record's own key when it has another.
void Store(const CloudSyncManager::SyncTag& tag, const SyncCacheField::Value& value) {
    auto put = [&](const std::string& key) {
        // A field without a second key leaves AlsoStoredUnder empty, and then just the first write
        // happens.
        if (key.empty()) return;
        if (const int* number = std::get_if<int>(&value)) DB::SetInt(key, *number);
        else DB::SetString(key, std::get<std::string>(value));
    };
    put(tag.Key);
    put(tag.CacheField.AlsoStoredUnder);
}

}  // namespace

// The handler counter is not set back, so a number given out before a reset cannot remove a
// handler added after it.
void CloudSyncManager::Reset() {
    m_cloudSyncFlagMap.clear();
    m_customerSyncToClientMap.clear();
    m_customerSyncToServerMap.clear();
    m_localUser = nullptr;
    m_serverUser.reset();
    s_onSyncDataToClient.clear();
    s_onSyncDataToCloud.clear();
}

void CloudSyncManager::Register(std::vector<SyncTag> tags) {
    m_cloudSyncFlagMap.clear();
    for (SyncTag& tag : tags) {
        // Both passes call Get without testing it, and the merge calls Set, so a tag lacking
        // either must not enter the table.
        if (!tag.CacheField.Get || !tag.CacheField.Set) {
            GameDebug::LogError(kTag, "SetSyncLocalObject: the field of \"" + tag.Key + "\" cannot be reached; skipped");
            continue;
        }
        const bool twice = std::any_of(m_cloudSyncFlagMap.begin(), m_cloudSyncFlagMap.end(),
                                       [&](const SyncTag& t) { return t.Key == tag.Key; });
        // A doubled key would merge twice. For a Mix field with L=12, S=10 and C=2 the first round
        // keeps 12 and deletes the counter; in an install's first merge the second round would
        // then find 12 != 10+0 and fall back to 10.
        if (twice) throw std::logic_error("CloudSyncManager: the key \"" + tag.Key + "\" is tagged twice");
        m_cloudSyncFlagMap.push_back(std::move(tag));
    }
}

void CloudSyncManager::AddCustomerSyncMethod(const std::string& key, Converter toClient, Converter toCloud) {
    // Both maps are tested before either is changed, so a refused key leaves the existing pair
    // intact.
    if (m_customerSyncToClientMap.contains(key) || m_customerSyncToServerMap.contains(key)) {
        throw std::logic_error("CloudSyncManager: converters for \"" + key + "\" are added twice");
    }
    m_customerSyncToClientMap.emplace(key, std::move(toClient));
    m_customerSyncToServerMap.emplace(key, std::move(toCloud));
}

void CloudSyncManager::RemoveCustomerSyncMethod(const std::string& key) {
    m_customerSyncToClientMap.erase(key);
    m_customerSyncToServerMap.erase(key);
}

// ---- the download-merge ----

void CloudSyncManager::SyncDataToClient(const std::function<void()>& callback) {
    Raise(s_onSyncDataToClient);
    // Despite its name this is true from the second merge on: the marker reads 0 in the first
    // merge and 1 afterwards. It must be read before the next line sets it.
    const bool firstInstall = DB::GetInt(kFirstInstallKey, 0) == 1;
    DB::SetInt(kFirstInstallKey, 1);
    for (const SyncTag& tag : m_cloudSyncFlagMap) {
        try {
            MergeToClient(tag, firstInstall);
        } catch (const std::exception& e) {
            LogKeyError(tag.Key, e.what());
        }
    }
    // Runs even when single keys failed; the callback is not told about them.
    if (callback) callback();
}

void CloudSyncManager::MergeToClient(const SyncTag& tag, bool firstInstall) {
    if (tag.ToClient == Mode::UseClient) return;
    if (tag.ToClient == Mode::Customer) {
        auto converter = m_customerSyncToClientMap.find(tag.Key);
        // The converter gets nothing but the key and does its own reading and writing; a key
        // without a converter is passed over without a log line.
        if (converter != m_customerSyncToClientMap.end() && converter->second) converter->second(tag.Key);
        return;
    }
    // Caught in SyncDataToClient, so without a user record each field that needs one logs its own
    // error line.
    if (!m_serverUser) throw std::runtime_error("no user record to merge with");
    const SyncCacheField& field = tag.CacheField;
    const SyncCacheField::Value local = field.Get();
    // Field and store change together, so the value in memory and the one read at the next start
    // agree.
    auto take = [&](const SyncCacheField::Value& v) {
        field.Set(v);
        Store(tag, v);
    };

    if (std::holds_alternative<std::string>(local)) {
        // Text fields merge only by the server's value.
        if (tag.ToClient == Mode::UseServer) take(m_serverUser->Get<std::string>(tag.Key));
        return;
    }
    const int L = std::get<int>(local);
    const int S = m_serverUser->Get<int>(tag.Key);  // a missing key reads 0
    switch (tag.ToClient) {
        // With L=5 and S=8 the field becomes 8; with L=9 it stays 9 but is stored again all the
        // same.
        case Mode::UseBetter: take(std::max(L, S)); break;
        case Mode::UseLower: take(std::min(L, S)); break;
        case Mode::UseServer: take(S); break;
        case Mode::Mix: {
            // The device keeps its value after the first merge of the install, or when it is the
            // server's plus the changes the server has not confirmed yet.
            const std::string changeKey = tag.Key + std::string(DB::kChangeSuffix);
            const int C = DB::GetInt(changeKey, 0);
            // With S=10 and C=2, L=12 is kept because 12 == 10+2. L=15 becomes 10 in the first
            // merge but stays 15 in later ones.
            take(firstInstall || L == S + C ? L : S);
            // The counted changes are settled by this merge; left in place, they would be added to
            // the server's value again next time.
            DB::DeleteKey(changeKey);
            DB::SetInt("Mix" + tag.Key, 1);
            break;
        }
        // Both modes returned above; the cases only complete the switch.
        case Mode::UseClient:
        case Mode::Customer: break;
    }
}

// ---- the upload pass ----

void CloudSyncManager::SyncDataToCloud() {
    // Handlers run before any field is read, so values they put into the record still travel in
    // this pass.
    Raise(s_onSyncDataToCloud);
    for (const SyncTag& tag : m_cloudSyncFlagMap) {
        try {
            WriteToCloud(tag);
        } catch (const std::exception& e) {
            // Skipped like a key of the download; the other keys and the save go on.
            LogKeyError(tag.Key, e.what());
        }
    }
}

void CloudSyncManager::WriteToCloud(const SyncTag& tag) {
    // The upload pass leaves fields of these two modes as they stand in the user record.
    if (tag.ToServer == Mode::UseServer || tag.ToServer == Mode::Mix) return;
    if (tag.ToServer == Mode::Customer) {
        auto converter = m_customerSyncToServerMap.find(tag.Key);
        if (converter != m_customerSyncToServerMap.end() && converter->second) converter->second(tag.Key);
        return;
    }
    if (!m_serverUser) throw std::runtime_error("no user record to write to");
    const SyncCacheField::Value local = tag.CacheField.Get();
    if (const std::string* text = std::get_if<std::string>(&local)) {
        // Only a text that is there travels, and only as the device's own.
        if (tag.ToServer == Mode::UseClient && !text->empty()) m_serverUser->Item(tag.Key, platform::json::Value(*text));
        return;
    }
    const int L = std::get<int>(local);
    switch (tag.ToServer) {
        // With L=5 and 8 in the user record, 8 is written back, so an upload cannot lower the
        // value.
        case Mode::UseBetter: m_serverUser->Item(tag.Key, std::max(L, m_serverUser->Get<int>(tag.Key))); break;
        case Mode::UseLower: m_serverUser->Item(tag.Key, std::min(L, m_serverUser->Get<int>(tag.Key))); break;
        case Mode::UseClient: m_serverUser->Item(tag.Key, L); break;
        case Mode::UseServer:
        case Mode::Customer:
        case Mode::Mix: break;
    }
}

// ---- the record's values and keys ----

platform::json::Value CloudSyncManager::GetNeedSyncData() {
    // Starts as an object, so that an empty table gives {} and not null. The modes play no part
    // here: each registered field is read, and a number 0 is included.
    platform::json::Value values = platform::json::Value::object();
    for (const SyncTag& tag : m_cloudSyncFlagMap) {
        const SyncCacheField::Value v = tag.CacheField.Get();
        // An empty text is no value: the new account keeps its own (its placeholder name).
        if (const int* number = std::get_if<int>(&v)) values[tag.Key] = *number;
        else if (!std::get<std::string>(v).empty()) values[tag.Key] = std::get<std::string>(v);
    }
    return values;
}

std::vector<std::string> CloudSyncManager::GetSyncKeys() {
    std::vector<std::string> keys;
    keys.reserve(m_cloudSyncFlagMap.size());
    for (const SyncTag& tag : m_cloudSyncFlagMap) keys.push_back(tag.Key);
    return keys;
}

// ---- events ----

void CloudSyncManager::Raise(const std::vector<std::pair<int, Event>>& handlers) {
    // A copy: a handler may add or remove handlers.
    const auto now = handlers;
    // Walking the copy means that a handler removed during the round still runs in it, while one
    // added waits for the next round.
    for (const auto& [id, handler] : now) {
        if (handler) handler();
    }
}

int CloudSyncManager::AddOnSyncDataToClient(Event handler) {
    s_onSyncDataToClient.emplace_back(s_nextHandler, std::move(handler));
    // One counter serves both lists, so a number is unique across them and passing it to the other
    // list's Remove does nothing.
    return s_nextHandler++;
}
void CloudSyncManager::RemoveOnSyncDataToClient(int id) {
    std::erase_if(s_onSyncDataToClient, [id](const auto& h) { return h.first == id; });
}
int CloudSyncManager::AddOnSyncDataToCloud(Event handler) {
    s_onSyncDataToCloud.emplace_back(s_nextHandler, std::move(handler));
    return s_nextHandler++;
}
void CloudSyncManager::RemoveOnSyncDataToCloud(int id) {
    std::erase_if(s_onSyncDataToCloud, [id](const auto& h) { return h.first == id; });
}

}  // namespace tovanest
