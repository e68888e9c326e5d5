#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/stage/StageData.h"
#include "events/ChampionLeagueConfig.h"
#include "framework/util/Singleton.h"
#include "platform/text/DateTime.h"
#include "player/CommonReward.h"

namespace tovanest {

// The champion league: once every campaign stage is finished, an endless run of league stages,
// each one a campaign level drawn from the league's stage list (ChampionLeagueLevelConfig), a
// difficulty that follows a 15-stage cycle, and three personal tiers per round of league wins.
//
// The start screen makes it; the home map's preload runs DetectActive and its data load InitData
// (the first call does the work). A league stage's campaign level is drawn when the league
// window's play button is pressed (ResetStage) and kept, stored, until that stage is won; a won
// level leaves the pool, and an empty pool is filled again with the whole list. A list with no
// playable level (empty, unreadable, or only time-reward levels) keeps the league closed, with
// the error logged.
//
// Stored: "champion_current_stage", "champion_cup_count" (kept by ResetData),
// "champion_personal_round_stage", "champion_real_stage", "champion_personal_rewards" (a tier's
// state: 0 not earned, 1 earned, 2 taken; "|"-joined), "champion_played_stage" ("|"-joined) and
// "championTips_PopDay" (the day the league window was last opened, as a whole date: days since
// 0001-01-01).
class ChampionLeagueManager : public Singleton<ChampionLeagueManager> {
public:
    static constexpr const char* kTag = "ChampionLeagueManager";
    static constexpr const char* KEY_POP_DAY = "championTips_PopDay";
    static constexpr const char* KEY_PLAYED_STAGE = "champion_played_stage";
    static constexpr const char* KEY_REAL_STAGE = "champion_real_stage";
    static constexpr const char* KEY_CURRENT_STAGE = "champion_current_stage";
    static constexpr const char* KEY_CUP_COUNT = "champion_cup_count";
    static constexpr const char* KEY_HAD_PERSONAL_REWARDS = "champion_personal_rewards";
    static constexpr const char* KEY_PERSONAL_ROUND_STAGE = "champion_personal_round_stage";
    static constexpr int KEEP_CHAMPIONLEAGUE_DAY = 7;
    static constexpr int kTiers = 3;
    static constexpr const char* kSource = "Champion";

    // Throws "重复的单例!" when one exists. Answers the level flow's league questions.
    ChampionLeagueManager();
    ChampionLeagueManager(const ChampionLeagueManager&) = delete;
    ChampionLeagueManager& operator=(const ChampionLeagueManager&) = delete;
    ~ChampionLeagueManager();

    static inline ChampionLeagueManager*& instance = s_instance;

    // A campaign level as the league loads it (StageData::LoadStage(stage, 0)); tests hand in
    // their own.
    static inline std::function<std::unique_ptr<StageData>(int stage)> loadStage;

    // Active: the "ChampionLeague" switch is on, every campaign stage is finished and the stage
    // list has a playable level (none: closed, logged).
    void DetectActive();
    bool IsActive() const { return m_isActive; }
    // The stored state read, the pool built (first call only); an inactive league either offers
    // its window once more for earned tiers (opened within the last seven days) or is reset.
    void InitData();

    // The league window's play: the current league stage's campaign level drawn (when none is)
    // and loaded into the level in use. False, with the league closed and the error logged, when
    // no playable level is left.
    bool ResetStage();
    // 0 normal, 1 hard (league stage mod 15 is 5 or 12), 2 very hard (mod 15 is 9).
    int GetChampionDifficuty() const;
    static int DifficultyOf(int leagueStage);
    // A league level was won: the stage, the cups and the round move on, a tier reached is marked
    // earned, and the level leaves the pool.
    void OnStageFinish();

    // The tiers' states, a tier whose round count equals its passLevel marked earned (1) on the
    // way; rewardIndex gets each tier's state, a newly earned one as 1. True when any is 1.
    bool NeedSendPersonalRewards(std::array<int, kTiers>& rewardIndex);
    // The claim of tier rewardIndex (2, or keepReward: every earned tier), paid as one booking;
    // the reveal opens (over the league window, or in its place with keepReward, which then
    // resets the league). Tier 2's claim starts a new round.
    void GetPersonalRewards(int rewardIndex, bool keepReward);
    // The rewards of a claim, the tiers marked taken; masterPoint their achievement points.
    std::vector<CommonReward> GetEnableReward(int rewardIndex, bool reservedReward, int& masterPoint);
    // Queues the home pop-up "PopChampionLeague" (priority High) that opens the league window.
    void PopUIChampionLeague();

    // The league window was opened within the last seven days (whole dates compared).
    bool IsKeepDay() const;
    // Active, and the league window has not been opened today.
    bool NeedPopChampionTips() const;
    // Today is the day the league window was opened.
    void SetPopDay();
    // The league from its start again; the cup count stays, the pool as it is.
    void ResetData();
    // The analytics of a claimed tier: "Champion_stage3", "Champion_stage9", "Champion_stage15".
    static void SetDotData(int index);

    int CurrentStage() const { return m_currentStage; }
    void SetCurrentStage(int value);
    int CupCount() const { return m_cupCount; }
    void SetCupCount(int value);
    int PersonalRoundStage() const { return m_personalRoundStage; }
    void SetPersonalRoundStage(int value);
    int CurRealStageNum() const { return m_curRealStageNum; }
    void SetCurRealStageNum(int value);
    const std::array<int, kTiers>& HadPersonalRewards() const { return hadPersonalRewards; }
    const std::vector<int>& LeagueStages() const { return m_leagueStages; }
    const std::vector<int>& PlayedStages() const { return m_playedStages; }
    // The tier's settings (none past the configured tiers).
    static const ChampionLeagueConfig::PersonalReward* Tier(int index);
    // The last tier's passLevel: the length of a round (1 when unset).
    static int RoundLength();

    // Today's whole date as stored in "championTips_PopDay".
    static int DayNumber(const platform::DateTime& when);

    // The league is running: levels play in league mode.
    bool m_isActive = false;
    bool m_isInit = false;
    // The league stage: league wins + 1.
    int m_currentStage = 1;
    int masterPoint = 0;
    std::string roomId;  // not used

private:
    void LoadStored();
    void StoreTiers();
    void StorePlayed();
    // The list's stages not played since the last refill.
    std::vector<int> FreshPool() const;
    // Every list stage into the pool again, the played list emptied (stored).
    void RefillPool();
    // Whether a level can be drawn: some stage of the pool (or, when empty, of the list) loads
    // and is not a time-reward level.
    bool HasPlayableStage() const;
    std::unique_ptr<StageData> Load(int stage) const;

    // Closed because the stage list has no playable level (not for the campaign or the switch).
    bool m_noPlayableStage = false;
    int m_cupCount = 0;
    int m_personalRoundStage = 0;
    int m_curRealStageNum = 0;
    std::array<int, kTiers> hadPersonalRewards{};
    std::vector<int> m_playedStages;
    std::vector<int> m_leagueStages;
};

}  // namespace tovanest
