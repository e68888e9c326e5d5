#pragma once

// The champion league over the shipped game data and window templates: tiers at 3, 9 and 15 wins,
// a stage list of 11, 12 and 13 whose levels the test makes (some time-reward levels, some
// missing), the league's home hooks counted, every campaign stage won, the local clock on a
// Monday.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <typeindex>
#include <vector>

#include "events/ChampionLeagueHooks.h"
#include "events/ChampionLeagueLevelConfig.h"
#include "events/ChampionLeagueManager.h"
#include "platform/text/DateTime.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "tests/events/EventWindowWorld.h"

namespace tovanest::testing {

inline const platform::DateTime kMonday(2026, 12, 28, 9, 0, 0);

inline CommonReward Diamonds(int count) { return {ResType::Money, GameItem::ItemPreGame_Rainbow, count, 0}; }
inline CommonReward Item(GameItem item, int count) { return {ResType::Item, item, count, 0}; }

// Tiers at 3, 9 and 15 wins paying 10, 20 and 40 diamonds (and 5, 10, 20 points).
inline ChampionLeagueConfig Config() {
    ChampionLeagueConfig config;
    config.personalRewards = {{3, 5, {Diamonds(10), Item(GameItem::ItemInGame_Hammer, 1)}},
                              {9, 10, {Diamonds(20), Item(GameItem::ItemPreGame_Bomb, 1), Item(GameItem::ItemPreGame_Line, 1)}},
                              {15, 20, {Diamonds(40)}}};
    return config;
}

inline ChampionLeagueLevelConfig List(std::vector<int> stages) {
    ChampionLeagueLevelConfig list;
    for (int stage : stages) list.LevelData.push_back({stage});
    return list;
}

class ChampionLeagueWorld : public EventWindowWorld {
protected:
    ChampionLeagueWorld() {
        config = Config();
        ChampionLeagueLevelConfig::SetLevelConfig(List({11, 12, 13}));
        ChampionLeagueManager::loadStage = [this](int stage) -> std::unique_ptr<StageData> {
            if (missing.contains(stage)) return nullptr;
            auto data = std::make_unique<StageData>();
            data->StageNum = stage;
            data->Type = timeReward.contains(stage) ? StageData::StageType::TimeReward : StageData::StageType::Normal;
            ++loads;
            return data;
        };
        ChampionLeagueHooks::addLeaguePop = [this] { ++leaguePops; };
        ChampionLeagueHooks::refreshHud = [this] { ++hudRefreshes; };
        LocalUser::Current().FinishAllStage = true;
        GlobalVars::CurStageData.reset();
        At(kMonday);
        league = std::make_unique<ChampionLeagueManager>();
    }
    ~ChampionLeagueWorld() override {
        league.reset();
        ChampionLeagueManager::loadStage = nullptr;
        ChampionLeagueHooks::addLeaguePop = nullptr;
        ChampionLeagueHooks::refreshHud = nullptr;
        ChampionLeagueLevelConfig::SetLevelConfig(std::nullopt);
        GlobalVars::CurStageData.reset();
    }

    void* Part(std::type_index part) override {
        if (part == std::type_index(typeid(ChampionLeagueConfig))) return &config;
        return EventWindowWorld::Part(part);
    }

    // The home map's preload and load, as a start of the game makes them.
    void EnterHome() {
        league->DetectActive();
        league->InitData();
    }
    // The game started again: a new manager reads what the last one stored.
    void Restart() {
        league.reset();
        GlobalVars::CurStageData.reset();
        league = std::make_unique<ChampionLeagueManager>();
        EnterHome();
    }
    // Play pressed and the drawn level won.
    int WinAStage() {
        EXPECT_TRUE(league->ResetStage());
        const int played = league->CurRealStageNum();
        league->OnStageFinish();
        return played;
    }

    ChampionLeagueConfig config;
    std::set<int> timeReward;
    std::set<int> missing;
    int loads = 0;
    int leaguePops = 0;
    int hudRefreshes = 0;
    std::unique_ptr<ChampionLeagueManager> league;
};

}  // namespace tovanest::testing
