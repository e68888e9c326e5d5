#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cloud/CloudReward.h"
#include "cloud/CloudRollBack.h"
#include "cloud/GameVersion.h"
#include "cloud/NoticeItem.h"
#include "cloud/UserPrice.h"
#include "platform/json/Record.h"

namespace tovanest {

class CloudObject;

// The game information a server publishes in one cloud record: version rules, notices,
// roll-backs, reward codes and price groups. Plain data: nothing in the game makes or reads one
// yet. Its JSON form holds Notices, RollBacks, RewardCodes and UserPrices only.
class GameInfo {
public:
    std::vector<GameVersion> Version;
    std::vector<NoticeItem> Notices;
    std::vector<CloudRollBack> RollBacks;
    std::vector<CloudReward> RewardCodes;
    std::vector<UserPrice> UserPrices;
    int UserQualityFriendCount = 0;
    int UserQualityStageCount = 0;
    int ADLevel = 0;
    bool HasGetDataFromServer = false;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(Notices), PJ_FIELD(RollBacks), PJ_FIELD(RewardCodes), PJ_FIELD(UserPrices)};

    GameInfo() = default;
    explicit GameInfo(std::shared_ptr<CloudObject> record) : m_record(std::move(record)) {}

    // Version from the record's "NewGameVersion" (a JSON list; none when absent or unreadable),
    // empty notices, roll-backs and reward codes, and the two player-quality counts from the
    // remote flags.
    void InitAsync();
    // Downloads the record's body (Base64 of gzip of this JSON form); its lists replace these
    // and `callback` runs. A failed download only clears HasGetDataFromServer. The info must
    // outlive the download.
    void DownLoadBody(std::function<void()> callback);

private:
    std::shared_ptr<CloudObject> m_record;
};

}  // namespace tovanest
