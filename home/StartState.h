#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/app/State.h"

namespace tovanest {

class AchievementPointManager;
class BattlePassManager;
class BeginnerAdsGiftManager;
class BeginnerMoneyGiftManager;
class ChampionLeagueManager;
class CollectElementManager;
class EffectManager;
class EndlessRewardsManager;
class FilterWord;
class FtueManager;
class GameRewardManager;
class GameUserItemManager;
class PiggyBankManager;
class RankManager;
class RemindDotManager;
class SettingSailManager;
class SevenDayRewardManager;
class ShopDailyGiftManager;
class TeamManager;
class TovanestSyncAdapter;
class UserRoomManager;
class VolatileGiftManager;

// The start and login screen, the first state of every run, loaded once per process. It records
// the scene's roots and cameras, loads the base bundles (the game data's arrival runs the game's
// second start-up step, the language bundle's the localisation), and once everything has loaded
// it creates every manager of the game in one fixed order, loads the player record, the rooms
// and the hearts, starts the cloud login, shows the login window and reports the start. The
// managers it creates live as long as the state object, which the application keeps for the run.
class StartState : public State {
public:
    StartState();
    ~StartState() override;

    // Told the name of every step of the load completion as soon as it has run (none: nothing).
    static inline std::function<void(std::string_view step)> StepTrace;

    // Starts the attribution service when its switch is on and the edition has an app token.
    void InitAdjust();

protected:
    void OnLoadComplete() override;
    void OnFirstLoadStart() override;
    void OnUnLoad() override;
    void OnLoadingUpdate() override {}
    void OnSubscribeBundleLoaded(const std::string& bundle, int targetCount, int loadedCount) override;

private:
    struct Step {
        const char* name;
        void (*run)(StartState&);
    };
    static const Step kLoadCompleteSteps[];

    void SubscribeBundles();
    void LoadTimeEvent();

    std::unique_ptr<TovanestSyncAdapter> m_syncAdapter;
    std::unique_ptr<GameUserItemManager> m_items;
    std::unique_ptr<UserRoomManager> m_userRooms;
    std::unique_ptr<EffectManager> m_effects;
    std::unique_ptr<EndlessRewardsManager> m_endlessRewards;
    std::unique_ptr<BeginnerMoneyGiftManager> m_beginnerMoneyGift;
    std::unique_ptr<BeginnerAdsGiftManager> m_beginnerAdsGift;
    std::unique_ptr<FtueManager> m_ftue;
    std::unique_ptr<GameRewardManager> m_rewards;
    std::unique_ptr<ChampionLeagueManager> m_championLeague;
    std::unique_ptr<PiggyBankManager> m_piggyBank;
    std::unique_ptr<SettingSailManager> m_settingSail;
    std::unique_ptr<RemindDotManager> m_remindDots;
    std::unique_ptr<BattlePassManager> m_battlePass;
    std::unique_ptr<VolatileGiftManager> m_volatileGift;
    std::unique_ptr<TeamManager> m_teams;
    std::unique_ptr<RankManager> m_ranks;
    std::unique_ptr<CollectElementManager> m_collectElement;
    std::unique_ptr<FilterWord> m_filterWord;
    std::unique_ptr<ShopDailyGiftManager> m_shopDailyGift;
    std::unique_ptr<SevenDayRewardManager> m_sevenDayReward;
    std::unique_ptr<AchievementPointManager> m_achievementPoints;
};

}  // namespace tovanest
