/*
 * Loads a player's own rows from the application-wide share bucket and sorts them by "DataType"
 * into the user's typed lists and public record. Other players are fetched by number id and then
 * answered from a map held by the store. Requests finish later through callbacks, so user and
 * bucket are captured as shared pointers that keep them alive until the answer comes. Clearing the
 * local progress takes its keys from CloudSyncManager, so the tags must be registered before it.
 */
#include "cloud/CloudStore.h"

#include <utility>

#include "cloud/CloudBackUpData.h"
#include "cloud/CloudBucket.h"
#include "cloud/CloudClause.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudInviteData.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudQuery.h"
#include "cloud/CloudServerCodeEntry.h"
#include "cloud/CloudSyncManager.h"
#include "cloud/CloudUserPublicData.h"
#include "cloud/CloudUserUseCode.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"

namespace tovanest {

namespace {

template <class T>
std::shared_ptr<T> Typed(const CloudObject& row) {
    auto record = std::make_shared<T>();
    record->LoadFromCloudObject(row, true);
    return record;
}

}  // namespace

// Null when there is no login manager or it has no current user; callers must test the result.
std::shared_ptr<CloudGameUser> CloudStore::CurrentUser() const {
    return CloudLoginManager::Instance ? CloudLoginManager::Instance->CurrentUser : nullptr;
}

void CloudStore::RefreshPublicData(const std::shared_ptr<CloudGameUser>& user, Action onSuccess, Action onError) {
    if (!user) {
        if (onError) onError();
        return;
    }
    auto bucket = CloudBucket::Make(ShareBucketName, BucketScope::Application);
    CloudQuery query(CloudClause::Equals("_owner", user->UserId()));
    user->m_shareBucket = bucket;
    // Set before the request goes out; this record stays in place when the answer brings no row of
    // its kind.
    user->PublicData = user->CreatePublicData<CloudUserPublicData>();
    bucket->Query(query, [user, bucket, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                             std::optional<CloudBucket::Records> rows, const CloudRequestState&) {
        if (!rows) {
            if (onError) onError();
            return;
        }
        // The lists are rebuilt from the answer rather than appended to, so a second refresh
        // doubles nothing. With no rows at all they keep what they held.
        if (!rows->empty()) {
            user->UseCodes.clear();
            user->Invites.clear();
            user->BackUpDatas.clear();
            for (const std::shared_ptr<CloudObject>& row : *rows) {
                const platform::json::Value* kind = row->Item("DataType");
                // A missing value, a null and an empty text all count as no kind.
                const bool blank = kind == nullptr || kind->is_null() ||
                                   (kind->is_string() && kind->get_ref<const std::string&>().empty());
                if (blank) {
                    GameDebug::Log("Cloud", " a public record without DataType is deleted: " + row->Id());
                    row->Delete(nullptr);
                    continue;
                }
                switch (row->Get<int>("DataType")) {
                case CloudUserUseCode::Kind: user->UseCodes.push_back(Typed<CloudUserUseCode>(*row)); break;
                case CloudBackUpData::Kind: user->BackUpDatas.push_back(Typed<CloudBackUpData>(*row)); break;
                case CloudInviteData::Kind: user->Invites.push_back(Typed<CloudInviteData>(*row)); break;
                case CloudUserPublicData::Kind:
                    // Replaces the record made before the request; if several rows of this kind
                    // come, the last one stays.
                    user->PublicData = Typed<CloudUserPublicData>(*row);
                    user->PublicData->BelongBucket = bucket;
                    break;
                default: break;
                }
            }
        }
        GameDebug::Log("Cloud", "get user public data! numberid= " + std::to_string(user->NumberId()) +
                                    " count = " + std::to_string(rows->size()));
        if (onSuccess) onSuccess();
    });
}

void CloudStore::GetOtherUserInfo(std::int64_t numberId, UserCallback callback, Action onError) {
    // The map is keyed by user id, so a number id needs a walk over the entries. A hit runs the
    // callback before this method returns.
    for (const auto& [id, cached] : m_otherUserMap) {
        if (cached && cached->NumberId() == numberId) {
            if (callback) callback(cached);
            return;
        }
    }
    auto scratch = CloudGameUser::Make();
    scratch->NumberId(numberId);
    scratch->Refresh([this, callback = std::move(callback), onError = std::move(onError)](
                         std::shared_ptr<CloudUser> fetched, const CloudRequestState& outcome) {
        if (!fetched || !outcome.IsSuccess()) {
            if (onError) onError();
            return;
        }
        auto record = CloudGameUser::Make();
        record->LoadFrom(*fetched);
        // When two requests for the same player overlap, try_emplace keeps the earlier entry; the
        // later callback still gets its own record.
        m_otherUserMap.try_emplace(record->UserId(), record);
        if (callback) callback(record);
    });
}

void CloudStore::DeleteFriend(const std::string& targetUserId, Action callback) {
    CloudServerCodeEntry entry;
    entry.Execute("del_friend", platform::json::Value{{"id", targetUserId}},
                  [callback = std::move(callback)](std::optional<platform::json::Value>, const CloudRequestState& outcome) {
                      // A failure stays silent: the callback runs on success alone.
                      if (outcome.IsSuccess() && callback) callback();
                  });
}

void CloudStore::ClearLocalProgress() {
    for (const std::string& key : CloudSyncManager::GetSyncKeys()) DB::DeleteKey(key);
}

}  // namespace tovanest
