#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/stage/StageData.h"
#include "platform/json/Record.h"

namespace tovanest {

// The move tuning of league levels and of vanguard players (players who won 55 stages on their
// first day of play). The vanguard state is counted in the store.
class DynamicStage {
public:
    static constexpr const char* Key_PlayedStage = "DynamicStage_PlayedStage";
    static constexpr const char* Key_IsOpenUser = "DynamicStage_IsOpenUser";
    static constexpr int openStage = 55;

    struct StageLevel {
        int Stage = 0;
        float Level = 0.0f;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Stage), PJ_FIELD(Level)};
    };
    struct StageLevelData {
        std::vector<StageLevel> StageLevels;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(StageLevels)};
    };

    // The object, made and initialised on first use.
    static DynamicStage& Instance();
    // Drops the object (the next Instance makes a new one).
    static void Reset();

    // Decides, once per run, whether wins are counted towards the vanguard mark.
    void Init();
    bool IsVanguardUser() const { return isOpenUser; }
    // A won stage while counting; the 55th makes the player a vanguard player.
    void AddPlayedStage();
    // The stages' ratings ("StageLevelConfig"), read on first use; SetStageLevelData stands in for
    // the asset.
    const StageLevelData& GetStageLevelData();
    void SetStageLevelData(StageLevelData data) { stageLevelData = std::move(data); }

    int playedStage = 0;
    bool needCheckUser = false;

    // The vanguard player mark as the board reads it.
    static inline bool isOpenUser = false;

    // The vanguard cut of a stage's moves, never below 20.
    static int GetVanguardUserStep(int stageNum, int totalStep);
    // The league's moves for the level's difficulty and the league position.
    static int GetLeagueStep(StageData::StageDifficuty difficulty, int totalStep);
    static int GetCurrentStageLeagueStep(int totalStep, float stage);
    // The fraction of moves the league position k (0..14) removes.
    static float LeagueFraction(int k);

private:
    std::optional<StageLevelData> stageLevelData;
};

}  // namespace tovanest
