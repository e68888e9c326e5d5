#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "board/GameElements.h"
#include "platform/json/Record.h"

namespace tovanest {

// The inventory's item kinds; defined with the player's inventory (stored by number).
enum class GameItem;

// One weighted special of the end-of-level move reward.
struct BombCoinConfig {
    GameElements element = GameElements::None;
    int weight = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(element), PJ_FIELD(weight)};
};

// One offer of the out-of-moves window: moves for diamonds, with optional extra items.
struct AddStepConfig {
    struct AddStepExtras {
        GameItem item{};
        int count = 0;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(item), PJ_FIELD(count)};
    };

    int price = 0;
    int step = 0;
    std::vector<AddStepExtras> extras;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(price), PJ_FIELD(step), PJ_FIELD(extras)};
};

// The board's timing and level-finish settings. The shipped values come from the settings asset
// "MatchConfig" of the bundle "datas/gamedatas"; the initial values below hold for every field the
// asset leaves out, and for the whole record until the asset is loaded. Times are seconds of the
// game clock.
class MatchConfig {
public:
    int FinishRewardCoins = 20;
    int FinishRewardHard = 100;
    int FinishRewardSuperHard = 150;
    int ActivityRewardMultipleN = 1;
    int ActivityRewardMultipleH = 3;
    int ActivityRewardMultipleVH = 5;
    int SpecialToMoney = 3;
    std::vector<BombCoinConfig> bombCoinConfig;
    std::vector<AddStepConfig> addStepConfig;
    int addStepDrawConfig = 400;
    float BLOCKOFFSET = 0.0f;
    float DropSpace = 0.1f;
    float DropAcc = 10.0f;
    float DropSpeed = 9.0f;
    float SlideSpeed = 10.0f;
    float EatTime = 0.3f;
    float EatAniTime = 0.11f;
    float MoveTime = 0.2f;
    float defaultStartDuration = 3.0f;
    float ShowHelpTimeInterval = 3.0f;
    float ShowHelpAnimDuration = 2.0f;
    float ShowNoPossibleExhangeTextTime = 1.0f;
    float CollectAnimationTimeScale = 1.0f;
    float StepRewardInterval = 200.0f;
    float EatLineEffectInterval = 0.035f;
    float Line_Bomb_EffectInterval = 0.05f;
    float Line_Bomb_EffectStartDelay = 0.0f;
    float IceEffectInterval = 5.0f;
    float BombEffectInterval = 0.1f;
    float EatBigBombEffectStartDelay = 0.05f;
    float FlyBombCrossEatDelay = 0.03f;
    float RainbowEatDelayTime = 1.07f;
    float RainbowLineFireDelay = 0.3f;
    float RainbowLineFireTime = 0.2f;
    float RainbowToBombInterval = 0.2f;
    float RainbowToFlyBombInterval = 0.2f;
    float RainbowToLineBombInterval = 0.2f;
    float DoubleRainbowEatDelay = 0.99f;
    float DoubleRainbowEatInterval = 0.1f;
    float DoubleRainbowCameraDelay = 1.667f;
    float SuperEffectDuration = 0.6f;
    float SuperRainbowCameraDelay = 1.0f;

    // The record the board reads: the one installed by SetInstance, else the initial values.
    // Read in many places per frame, so it is a plain pointer read.
    static const MatchConfig& Instance() { return s_current != nullptr ? *s_current : Defaults(); }
    // Installs the loaded settings for the rest of the process (a copy is kept).
    static void SetInstance(const MatchConfig& config);
    // Back to the initial values (nothing installed).
    static void ResetInstance();

private:
    static const MatchConfig& Defaults();
    static inline const MatchConfig* s_current = nullptr;

public:

    // The end-of-level reward table and the out-of-moves offers as the game reads them: the
    // settings' own, or, when the settings leave them empty (FromJson reports that), the defaults
    // below, so that neither the board set-up nor the offer meets an empty table.
    const std::vector<BombCoinConfig>& BombCoinConfigOrDefault() const;
    const std::vector<AddStepConfig>& AddStepConfigOrDefault() const;
    // One each of the line pieces, the bomb and the fly bomb.
    static const std::vector<BombCoinConfig>& DefaultBombCoinConfig();
    // One offer: 5 moves for 900 diamonds, no extras.
    static const std::vector<AddStepConfig>& DefaultAddStepConfig();

    // Reads a settings text; members the text leaves out keep their initial values. Malformed text
    // is logged and gives nullopt. Settings the board cannot play with are logged as errors and
    // mended: repeated elements of bombCoinConfig keep their first entry.
    static std::optional<MatchConfig> FromJson(std::string_view text);

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(FinishRewardCoins),
        PJ_FIELD(FinishRewardHard),
        PJ_FIELD(FinishRewardSuperHard),
        PJ_FIELD(ActivityRewardMultipleN),
        PJ_FIELD(ActivityRewardMultipleH),
        PJ_FIELD(ActivityRewardMultipleVH),
        PJ_FIELD(SpecialToMoney),
        PJ_FIELD(bombCoinConfig),
        PJ_FIELD(addStepConfig),
        PJ_FIELD(addStepDrawConfig),
        PJ_FIELD(BLOCKOFFSET),
        PJ_FIELD(DropSpace),
        PJ_FIELD(DropAcc),
        PJ_FIELD(DropSpeed),
        PJ_FIELD(SlideSpeed),
        PJ_FIELD(EatTime),
        PJ_FIELD(EatAniTime),
        PJ_FIELD(MoveTime),
        PJ_FIELD(defaultStartDuration),
        PJ_FIELD(ShowHelpTimeInterval),
        PJ_FIELD(ShowHelpAnimDuration),
        PJ_FIELD(ShowNoPossibleExhangeTextTime),
        PJ_FIELD(CollectAnimationTimeScale),
        PJ_FIELD(StepRewardInterval),
        PJ_FIELD(EatLineEffectInterval),
        PJ_FIELD(Line_Bomb_EffectInterval),
        PJ_FIELD(Line_Bomb_EffectStartDelay),
        PJ_FIELD(IceEffectInterval),
        PJ_FIELD(BombEffectInterval),
        PJ_FIELD(EatBigBombEffectStartDelay),
        PJ_FIELD(FlyBombCrossEatDelay),
        PJ_FIELD(RainbowEatDelayTime),
        PJ_FIELD(RainbowLineFireDelay),
        PJ_FIELD(RainbowLineFireTime),
        PJ_FIELD(RainbowToBombInterval),
        PJ_FIELD(RainbowToFlyBombInterval),
        PJ_FIELD(RainbowToLineBombInterval),
        PJ_FIELD(DoubleRainbowEatDelay),
        PJ_FIELD(DoubleRainbowEatInterval),
        PJ_FIELD(DoubleRainbowCameraDelay),
        PJ_FIELD(SuperEffectDuration),
        PJ_FIELD(SuperRainbowCameraDelay),
    };
};

}  // namespace tovanest
