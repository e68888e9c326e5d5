#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/AdLogicUnit.h"
#include "ads_analytics/AdPlayData.h"
#include "ads_analytics/AdType.h"
#include "ads_analytics/ShowResult.h"
#include "framework/data/JsonTemplate.h"
#include "platform/json/Record.h"

namespace tovanest::QLPlugin {

// The placement table: one rule record per placement, read from the game data's text asset
// "AdsPlaySetting", each one replaceable by a remote flag of the placement's name; the play
// counters of every placement, stored under "LocalAdsPlayDatas"; and the kind and game time of
// the last completed ad, for the common interstitial cool-down. The one table lives in the ad
// facade's Setting.
class AdsPlaySetting {
public:
    static constexpr const char* Tag = "AdsPlaySetting";
    static constexpr const char* kPlayDataKey = "LocalAdsPlayDatas";
    static constexpr const char* kCommonCoolDownFlag = "ADS_I_GCD";
    static constexpr int kCommonCoolDownSeconds = 300;
    // Devices with this much memory or less (MB) wait this long between interstitials.
    static constexpr int kSmallMemory = 1024;
    static constexpr int kSmallMemoryCoolDown = 600;

    std::vector<AdLogicUnit> logicUnits;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(logicUnits)};

    // The edition's rewarded and interstitial ad units (set when the ad facade is made).
    static inline std::string adVideoId;
    static inline std::string adInsertId;
    static inline JsonTemplate<AdPlayData> playDatas;
    // The units read from remote flags, by placement: a flag's first reading holds for the run.
    static inline std::map<std::string, AdLogicUnit, std::less<>> m_cacheUnits;
    // Native: no ad has completed since the start.
    static inline QuilloraADS::AdType m_lastAype = QuilloraADS::AdType::Native;
    static inline float m_lastAdTime = 0;

    // The player's next stage to play; the player's record fills it in (stage 1 until then).
    static inline int (*availableStage)() = nullptr;

    // Reads the table into the ad facade's Setting and the stored counters, then starts this
    // run's counts and the common cool-down's clock. Once, right after the facade is made.
    static void RuntimeLoad();

    // The placement's rules (a remote flag's unit over the table's), or nullptr.
    const AdLogicUnit* GetUnit(std::string_view logicPoint) const;
    // The placement's counters, made (with zeros, not stored yet) when missing.
    static AdPlayData& GetAdPlayData(std::string_view logicPoint);
    // A completed ad at the placement: the last-ad kind and time, its counts and spacing; stored.
    void Record(std::string_view logicPoint);
    // A request refused for the spacing: one fewer to refuse; stored.
    static void SpaceReduce(std::string_view logicPoint);
    static void RefreshPerOpen();
    static void RefreshPerDay();
    // Not stored: a restart keeps the level's counts until the next level start.
    static void RefreshPerStage();
    static void SavePlayData();

    // Whether the placement would show now by its rules (the ads switch on, a unit that
    // validates); with `track`, an available offer is reported.
    bool IsActive(std::string_view logicPoint, bool track) const;
    // The common interstitial cool-down starts again from now.
    static void ExtendInsertAdPlayTime();
    ShowResult GetState(std::string_view logicPoint) const;
    static QuilloraADS::AdType GetLastShowAdType() { return m_lastAype; }
    static float LastShowAdTime() { return m_lastAdTime; }
    static void SetLastShowAdTime(float time) { m_lastAdTime = time; }

    // Drops the counters, the cached remote units and the last ad (tests; a new process).
    static void Reset();
};

}  // namespace tovanest::QLPlugin
