#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudUser.h"

namespace tovanest {

class CloudBucket;
class CloudBackUpData;
class CloudInviteData;
class CloudUserPublicData;
class CloudUserUseCode;

// The game's backend user: a cloud user whose data carries the synchronised player fields, the
// upload of those fields (Save), the server-side clearing of the account, and the player's
// share-data records of "GameUserShareData".
class CloudGameUser : public CloudUser {
public:
    using Action = std::function<void()>;

    std::shared_ptr<CloudBucket> m_shareBucket;
    std::shared_ptr<CloudUserPublicData> PublicData;
    std::vector<std::shared_ptr<CloudInviteData>> Invites;
    std::vector<std::shared_ptr<CloudBackUpData>> BackUpDatas;
    std::vector<std::shared_ptr<CloudUserUseCode>> UseCodes;

    CloudGameUser();
    static std::shared_ptr<CloudGameUser> Make() { return std::make_shared<CloudGameUser>(); }

    int AvailabeStage() const { return Get<int>("AvailabeStage"); }
    void AvailabeStage(int v);
    int FinishedStageCount() const { return Get<int>("FinishedStageCount"); }
    void FinishedStageCount(int v);
    int AvailabeChapter() const { return Get<int>("AvailabeChapter"); }
    void AvailabeChapter(int v);
    int AvailabeRoom() const { return Get<int>("AvailabeRoom"); }
    void AvailabeRoom(int v);
    std::string Version() const { return Get<std::string>("Version"); }
    void Version(std::string v);
    std::string HeadUrl() const { return Get<std::string>("HeadUrl"); }
    void HeadUrl(std::string v);
    std::string Chapter1() const { return Get<std::string>("Chapter1"); }
    void Chapter1(std::string v);
    std::string Chapter2() const { return Get<std::string>("Chapter2"); }
    void Chapter2(std::string v);

    // Uploads the changed fields with "Device" and "ConfigVersion"; a placeholder display name
    // becomes "User" + number id once the number is known. Frees the login manager's upload slot
    // after the answer, whatever it is.
    void Save(Action onSuccess, Action onError);
    // Server code "clear_user" / "clear_user1", and at once a full local clear; success logs out.
    void Clear(Action onSuccess, Action onFailed);
    void Clear1(const std::string& account, Action onSuccess, Action onFailed);
    void SetShareDataBucket(std::shared_ptr<CloudBucket> bucket);
    // A record of kind T bound to the share bucket (its URL template and a body).
    template <class T>
    std::shared_ptr<T> CreatePublicData();
};

}  // namespace tovanest
