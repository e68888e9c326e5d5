/*
 * Keeps the player's progress and profile under named keys of the cloud user's data, sends them to
 * the backend, clears accounts through server code and makes share-data records.
 * CloudLoginManager::Update fills the fields and then calls Save, whose answer frees that
 * manager's upload slot before the caller hears the result. A successful clear ends in the
 * manager's LogOut. Share records depend on SetShareDataBucket, which stores the bucket that
 * CreatePublicData takes new objects from.
 */
#include "cloud/CloudGameUser.h"

#include <utility>

#include "cloud/CloudBackUpData.h"
#include "cloud/CloudBucket.h"
#include "cloud/CloudInviteData.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudServerCodeEntry.h"
#include "cloud/CloudUserPublicData.h"
#include "cloud/CloudUserUseCode.h"
#include "content/GameBundleManager.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Application.h"

namespace tovanest {

CloudGameUser::CloudGameUser() = default;

void CloudGameUser::AvailabeStage(int v) { Item("AvailabeStage", v); }
void CloudGameUser::FinishedStageCount(int v) { Item("FinishedStageCount", v); }
void CloudGameUser::AvailabeChapter(int v) { Item("AvailabeChapter", v); }
void CloudGameUser::AvailabeRoom(int v) { Item("AvailabeRoom", v); }
void CloudGameUser::Version(std::string v) { Item("Version", std::move(v)); }
void CloudGameUser::HeadUrl(std::string v) { Item("HeadUrl", std::move(v)); }
void CloudGameUser::Chapter1(std::string v) { Item("Chapter1", std::move(v)); }
void CloudGameUser::Chapter2(std::string v) { Item("Chapter2", std::move(v)); }

void CloudGameUser::Save(Action onSuccess, Action onError) {
    Item("Device", platform::Application::platform());
    Item("ConfigVersion", GameBundleManager::LocalBundleVersionNum());
    const std::string name = DisplayName();
    // Registration sends the name "User001"; with number id 57 it becomes "User57" here. While the
    // id is still 0 the name stays, and a later Save can make the change.
    if (name.find("User") != std::string::npos && NumberId() > 0) DisplayName("User" + std::to_string(NumberId()));
    auto done = [onSuccess = std::move(onSuccess), onError = std::move(onError)](std::shared_ptr<CloudUser>,
                                                                                 const CloudRequestState& outcome) {
        // The slot is free before the caller's action runs, so that action may ask again.
        if (CloudLoginManager* login = CloudLoginManager::Instance) login->UploadFinished();
        if (outcome.IsSuccess()) {
            GameDebug::Log("Cloud", "upload user data to server complete!");
            if (onSuccess) onSuccess();
        } else if (onError) {
            onError();
        }
    };
    // A throw from Update leaves no answer to wait for, so the slot is freed here too; otherwise
    // UploadUserData would go on refusing uploads. The exception travels on to
    // CloudLoginManager::Update, which runs its own copy of the error action.
    try {
        Update(std::move(done));
    } catch (const std::logic_error& e) {
        GameDebug::LogError("Cloud", e.what());
        if (CloudLoginManager* login = CloudLoginManager::Instance) login->UploadFinished();
        throw;
    }
}

namespace {

void ClearOnServer(CloudGameUser& user, const char* code, platform::json::Value paras, CloudGameUser::Action onSuccess,
                   CloudGameUser::Action onFailed) {
    CloudServerCodeEntry entry;
    entry.Execute(code, paras,
                  [onSuccess = std::move(onSuccess), onFailed = std::move(onFailed)](
                      std::optional<platform::json::Value>, const CloudRequestState& outcome) {
                      if (outcome.IsSuccess()) {
                          // Logging out first means onSuccess already finds a new blank user and
                          // the state UnLogin.
                          if (CloudLoginManager* login = CloudLoginManager::Instance) login->LogOut();
                          if (onSuccess) onSuccess();
                      } else if (onFailed) {
                          onFailed();
                      }
                  });
    // Does not wait for the answer, and a failed answer does not bring the cleared data back.
    user.ClearCustomerData(true);
}

}  // namespace

void CloudGameUser::Clear(Action onSuccess, Action onFailed) {
    // UserId is read into the parameters before ClearOnServer clears the local data.
    ClearOnServer(*this, "clear_user", platform::json::Value{{"userid", UserId()}}, std::move(onSuccess), std::move(onFailed));
}

void CloudGameUser::Clear1(const std::string& account, Action onSuccess, Action onFailed) {
    GameDebug::Log("CloudData", "Delete:" + account);
    ClearOnServer(*this, "clear_user1", platform::json::Value{{"loginName", account}}, std::move(onSuccess),
                  std::move(onFailed));
}

void CloudGameUser::SetShareDataBucket(std::shared_ptr<CloudBucket> bucket) {
    m_shareBucket = std::move(bucket);
    // Must follow the assignment above, because CreatePublicData reads m_shareBucket. The previous
    // PublicData is replaced, not updated.
    PublicData = CreatePublicData<CloudUserPublicData>();
}

template <class T>
std::shared_ptr<T> CloudGameUser::CreatePublicData() {
    auto record = std::make_shared<T>();
    // Without a bucket the caller still gets a record, never null, but one with no Body set here.
    if (!m_shareBucket) return record;
    auto fresh = m_shareBucket->CreateNewObj();
    record->LoadFromCloudObject(*fresh, true);
    // A plain new record has no fields; the kind stays.
    record->Item("DataType", T::Kind);
    record->Body = std::make_shared<CloudObjectBody>(record);
    return record;
}

// The template's body is in this source file, so a record kind used from another file needs its
// instantiation here or the program does not link.
template std::shared_ptr<CloudUserPublicData> CloudGameUser::CreatePublicData<CloudUserPublicData>();
template std::shared_ptr<CloudBackUpData> CloudGameUser::CreatePublicData<CloudBackUpData>();
template std::shared_ptr<CloudInviteData> CloudGameUser::CreatePublicData<CloudInviteData>();
template std::shared_ptr<CloudUserUseCode> CloudGameUser::CreatePublicData<CloudUserUseCode>();

}  // namespace tovanest
