/*
 * Fills a GameInfo in two stages from one cloud record: InitAsync reads the version list and the
 * remote flags, then DownLoadBody fetches the longer lists. InitAsync also empties Notices,
 * RollBacks and RewardCodes, so calling it after a finished download drops those lists, while
 * UserPrices and HasGetDataFromServer stay as they were.
 */
#include "cloud/GameInfo.h"

#include <exception>
#include <string>
#include <utility>

#include "cloud/CloudObject.h"
#include "cloud/CloudObjectBody.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/util/ZipHelper.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "Cloud";
}

void GameInfo::InitAsync() {
    Version.clear();
    const std::string versions = m_record ? m_record->Get<std::string>("NewGameVersion") : std::string();
    if (!versions.empty()) {
        auto parsed = platform::json::parse(versions);
        if (!parsed || !platform::json::Converter<std::vector<GameVersion>>::read(*parsed, Version)) {
            GameDebug::LogError(kTag, "GameInfo: \"NewGameVersion\" is no list of versions");
            // The converter writes straight into Version, so this removes whatever a failed read
            // left there.
            Version.clear();
        }
    }
    Notices.clear();
    RollBacks.clear();
    RewardCodes.clear();
    try {
        const CloudFlagInterface& flags = CloudFlag::Instance();
        // If this read throws, the next is skipped too; a count not yet assigned keeps its earlier
        // value, 0 on a fresh object.
        UserQualityFriendCount = flags.GetIntFlag("FriendPassStage");
        UserQualityStageCount = flags.GetIntFlag("FriendCount");
    } catch (const std::exception&) {
        GameDebug::LogError(kTag, "GameInfo 中有未配置的服务器项!");
    }
}

void GameInfo::DownLoadBody(std::function<void()> callback) {
    if (!m_record || !m_record->Body) {
        HasGetDataFromServer = false;
        return;
    }
    m_record->Body->DownLoadText([this, callback = std::move(callback)](std::shared_ptr<CloudObject>,
                                                                        const std::optional<std::string>& text,
                                                                        const CloudRequestState& outcome) {
        // Success without text counts as a failure. The callback does not run, and lists from an
        // earlier download stay.
        if (!outcome.IsSuccess() || !text) {
            HasGetDataFromServer = false;
            return;
        }
        std::string error;
        // Parsing into a separate object keeps the current lists whole when the body is
        // unreadable.
        auto info = platform::json::fromJson<GameInfo>(ZipHelper::GZipDecompressString(*text), &error);
        if (!info) {
            GameDebug::LogError(kTag, "GameInfo: the body cannot be read: " + error);
            HasGetDataFromServer = false;
            return;
        }
        RollBacks = std::move(info->RollBacks);
        RewardCodes = std::move(info->RewardCodes);
        Notices = std::move(info->Notices);
        UserPrices = std::move(info->UserPrices);
        // Set before the callback, which therefore sees the flag and the new lists together.
        HasGetDataFromServer = true;
        if (callback) callback();
    });
}

}  // namespace tovanest
