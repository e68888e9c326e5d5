// GameLogic: a level's board from its start to its end. The level record is copied onto the board,
// the board is filled until a legal swap exists, cleared for a retry and released when the level
// state leaves.
//
// Not there yet: the board's frame pieces and pooled effects (the board presentation), and
// the level flow's own per-level state (the rainbow distance, the top bar's move lock, pre-level
// items, the out-of-moves offer's per-game data, the infinite boosters); the set-up and the first
// fill do not need them.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "ads_analytics/AdsPlaySetting.h"
#include "board/BoardGeometry.h"
#include "board/BoardHooks.h"
#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "play/LevelEvents.h"
#include "board/GameRule.h"
#include "board/GameTopBar.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/GlobalVars.h"
#include "player/InfiniteItemManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/FtuePrepare.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GameLogic";

// The colour assist stays off while an unlimited booster is in force, on a level with a tutorial,
// with boosters chosen before it, or when the level closes it.
bool AssistBlocked(const GameArea& area) {
    for (GameItem unlimited : {GameItem::Item_InfiniteRainbow, GameItem::Item_InfiniteBomb, GameItem::Item_InfiniteLine}) {
        if (InfiniteItemManager::HasInfiniteItem(unlimited)) return true;
    }
    const auto& items = GameLogic::StartStageItemList;
    if (std::any_of(items.begin(), items.end(), [](GameItem item) { return item != GameItem::None; })) return true;
    const FtueManager* ftue = FtueManager::Instance;
    if (ftue != nullptr && ftue->HasStageFtue(GlobalVars::CurStageNum, GlobalVars::CurStageDimension, true)) return true;
    return area.CloseSubWeight;
}

}  // namespace

void GameLogic::BuildBombCoinTables() {
    bombCoinConfig.clear();
    bombCoinWeight.clear();
    for (const BombCoinConfig& entry : MatchConfig::Instance().BombCoinConfigOrDefault()) {
        if (!bombCoinConfig.emplace(entry.element, entry).second) {
            GameDebug::LogError(kTag, "bombCoinConfig 元素重复: " + ToString(entry.element) + ",已跳过");
            continue;
        }
        bombCoinWeight.insert(bombCoinWeight.end(), static_cast<std::size_t>(std::max(entry.weight, 0)), entry.element);
    }
}

StageData::StageDifficuty GameLogic::GetStageDifficuty(const StageData* data) {
    if (m_gameMode == GameMode::League) {
        if (std::optional<int> league = LevelEvents::LeagueDifficulty(); league && *league >= 0 && *league <= 2) {
            return static_cast<StageData::StageDifficuty>(*league);
        }
    }
    return data != nullptr ? data->Difficuty : StageData::StageDifficuty::Normal;
}

bool GameLogic::Init(int seed) {
    m_gameMode = BoardHooks::LeagueActive() ? GameMode::League : GameMode::Normal;
    GameDebug::Log(kTag, "StartStage:" + std::to_string(GlobalVars::CurStageNum));
    BoardHooks::ResetCollectTask();
    m_bAvailable = true;
    if (!InitRes(seed)) {
        m_bAvailable = false;
        return false;
    }
    InitLogic();
    QLPlugin::AdsPlaySetting::RefreshPerStage();
    return true;
}

bool GameLogic::InitRes(int seed) {
    const StageData* data = GlobalVars::CurStageData.get();
    std::string error = data == nullptr ? "no level record" : "";
    if (data != nullptr) gameArea->RefreshStageData(*data, seed, &error);
    if (!error.empty()) {
        GameDebug::LogError(kTag, "Load stage:" + std::to_string(GlobalVars::CurStageNum) + " error!" + error);
        return false;
    }
    m_bReadyToStart = 0;
    CalcRuntimeGameArea();
    // The board's views: the board template, and an empty holder for every cell.
    LoadGameArea();
    if (platform::SceneObject* board = gameAreaPrefab.get()) {
        board->setActive(true);
        board->transform().setLocalPosition({0.0f, -100.0f, 0.0f});
    }
    ReleaseAll();
    BindTouchGestures();
    m_gameFlow = TGameFlow::EGameState_UnStart;
    m_curStateStartTime = Timer::s_currentGameTime;
    m_curSpecialEffect = TSpecialEffect::ENone;
    m_effectStep = TSpecialEffectStep::UnStart;
    return true;
}

void GameLogic::CalcRuntimeGameArea() {
    int xStart = 999, xEnd = -1, yStart = 999, yEnd = -1;
    for (int x = 0; x < BlockCountX; ++x) {
        for (int y = 0; y < BlockCountY; ++y) {
            if (!gameArea->HasGridDatas(x, y, false)) continue;
            xStart = std::min(xStart, x);
            xEnd = std::max(xEnd, x);
            yStart = std::min(yStart, y);
            yEnd = std::max(yEnd, y);
        }
    }
    BoardGeometry::BlockXStart = xStart;
    BoardGeometry::BlockXEnd = xEnd;
    BoardGeometry::BlockYStart = yStart;
    BoardGeometry::BlockYEnd = yEnd;
    BlockAreaWidth = xEnd - xStart + 1;
    BlockAreaHeight = yEnd - yStart + 1;
    const float gap = MatchConfig::Instance().BLOCKOFFSET;
    const auto width = static_cast<float>(BlockAreaWidth);
    const auto height = static_cast<float>(BlockAreaHeight);
    // The cells before the used rectangle are skipped with their gaps, so that the rectangle is
    // centred whatever the gap.
    gameAreaX = -(gap * (width - 1.0f) + BLOCKWIDTH * width) / 2.0f - (BLOCKWIDTH + gap) * static_cast<float>(xStart);
    gameAreaY = -(gap * (height - 1.0f) + BLOCKHEIGHT * height) / 2.0f - (BLOCKHEIGHT + gap) * static_cast<float>(yStart);
}

void GameLogic::InitLogic() {
    GameArea& area = *gameArea;
    if (m_gameMode == GameMode::Normal && FtueManager::Instance != nullptr) {
        FtueManager::Prepare()->Stage(GlobalVars::CurStageNum).Dimension(GlobalVars::CurStageDimension).Trigger(TriggerType::GameStart);
    }

    TimeStageDuration = static_cast<float>(area.StageDuration);
    m_shownLevelPassEffect = false;
    const auto difficulty = GetStageDifficuty(GlobalVars::CurStageData.get());
    const MatchConfig& config = MatchConfig::Instance();
    switch (difficulty) {
        case StageData::StageDifficuty::Hard: m_finishRewardCoin = config.FinishRewardHard; break;
        case StageData::StageDifficuty::SuperHard: m_finishRewardCoin = config.FinishRewardSuperHard; break;
        case StageData::StageDifficuty::Normal: m_finishRewardCoin = config.FinishRewardCoins; break;
    }
    m_extraRewardCoin = 0;

    area.ClearArea();
    SetClickMoveSelectedPos(Position::UnAvailablePos);
    m_touchMoveSelectPos.MakeItUnAvailable();
    m_hasSetStep = false;
    if (GameTopBar* top = TopBar()) top->UnlockStepNum();
    needCheckStage = false;
    m_canUseColorList.clear();
    for (int c = 1; c <= area.ColorCount; ++c) m_canUseColorList.push_back(static_cast<TBlockColor>(c));
    useSubWeight = !AssistBlocked(area) && area.InitSubWeight();
    DrawGridImg();
    RandomDistanceForRainbow();
    m_needRefreshPrePlayingItemValidatePos = true;
    m_usedPrePlayingItemPos.clear();

    // One column offset for every attempt; each attempt goes on with the board's random sequence.
    const int draw = area.m_gameRandom.Next();
    const int columnOffset = BlockAreaWidth > 0 ? draw % BlockAreaWidth : 0;
    for (int attempt = 0;; ++attempt) {
        if (FillOnce(columnOffset) && Help(false)) break;
        if (attempt == MaxInitFillAttempts - 1) {
            GameDebug::LogError(kTag, "找了500次也没找到可用开局!策划请检查掉落配置!");
            break;
        }
        FreeAllBlocks();
    }

    area.InitPathDropEffectData();
    area.RefreshCollectBlockColors();
    FlyBombManager->SnapShot.TakeAllGridSnapshot();
    SetPrePlayingData();
    m_gameFlow = TGameFlow::EGameState_Playing;
    m_curStateStartTime = Timer::s_currentGameTime;
}

bool GameLogic::FillOnce(int columnOffset) {
    GameArea& area = *gameArea;
    const int xStart = BoardGeometry::BlockXStart;
    const int yStart = BoardGeometry::BlockYStart;
    const int pieceLayer = area.GetElementLayerIndex(GameElements::Block);
    // A defined cell flagged for the first fill; its piece-layer slot.
    auto generated = [&](int x, int y) -> StageData::GridData* {
        if (!area.HasGridDatas(x, y, false) || !area.HasGenerateFlag(x, y)) return nullptr;
        auto& grids = area.GridDatas[x][y]->Grids;
        return static_cast<std::size_t>(pieceLayer) < grids.size() ? &grids[static_cast<std::size_t>(pieceLayer)] : nullptr;
    };

    // Pieces whose colour the level gives.
    for (int x = xStart; x <= BoardGeometry::BlockXEnd; ++x) {
        for (int y = yStart; y <= BoardGeometry::BlockYEnd; ++y) {
            const StageData::GridData* slot = generated(x, y);
            if (slot == nullptr || !area.HasPreSettingColorBlock(x, y) || !area.CreateBlock(x, y, x, y, false, true)) continue;
            GameBlock* piece = area.m_blocks[x][y];
            piece->fixedColor = true;
            piece->color = slot->color;
            piece->RefreshOrder(y, 0);
            piece->RefreshBlockSprite();
        }
    }

    // Every column once, in a rotated order, top to bottom.
    for (int k = xStart; k <= BoardGeometry::BlockXEnd; ++k) {
        const int x = xStart + (xStart + columnOffset + k) % BlockAreaWidth;
        for (int y = yStart; y <= BoardGeometry::BlockYEnd; ++y) {
            StageData::GridData* slot = generated(x, y);
            if (slot == nullptr) continue;
            GameBlock* piece = area.m_blocks[x][y];
            if (piece == nullptr || !piece->fixedColor) {
                if (!area.CreateBlock(x, y, x, -1, true, true)) {
                    FreeAllBlocks();
                    return false;
                }
                piece = area.m_blocks[x][y];
            }
            GameElements kind = slot->element;
            if (kind == GameElements::None || kind == GameElements::Block) continue;
            if (kind == GameElements::Fukubukuro) {
                if (const auto bag = area.FukubukuroData.find(x + GameArea::Width * y); bag != area.FukubukuroData.end()) {
                    // Weight index 0..4: LineHorizontal, LineVertical, Bomb, Rainbow, FlyBomb.
                    piece->subElement = static_cast<GameElements>(area.m_gameRandom.GetWeightRandomIndex(bag->second.Weight) + 2);
                }
            } else if (kind == GameElements::IceCage) {
                if (const auto cage = area.IceCages.find(x + GameArea::Width * y); cage != area.IceCages.end()) {
                    piece->SetIceCageElement(cage->second);
                } else {
                    kind = GameElements::Block;
                    slot->hp = 1;
                }
            }
            piece->hp = slot->hp;
            piece->SetElement(kind, true);
            if (!GameRule::PreSettingColorBlocks(kind)) {
                piece->color = TBlockColor::None;
            } else if (slot->color != TBlockColor::None) {
                piece->fixedColor = true;
            }
            piece->RefreshOrder(y, 0);
            piece->RefreshBlockSprite();
        }
    }
    return true;
}

void GameLogic::FreeAllBlocks() {
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x)
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) gameArea->MakeBlockFree(x, y);
}

void GameLogic::ClearLogic(bool restartEffectClear) {
    FreeAllBlocks();
    m_finishRewardCoin = 0;
    m_extraRewardCoin = 0;
    if (!restartEffectClear) m_curStateStartTime = 0.0f;
    m_quickEnd = false;
    AutoPassMode = BoardHooks::AutoPass();
    m_canUseColorList.clear();
    m_lastHelpTime = 0.0f;
    m_lastPathEffectTime = 0.0f;
    bHurryAnimPlayed = false;
    gameArea->ClearArea();
    gameArea->ClearLogic();
    SetClickMoveSelectedPos(Position::UnAvailablePos);
    // A swap still animated belongs to the board that goes: it must not land on the next one.
    timerMoveBlock.Stop();
    m_changeBack = false;
    ClearSelected();
    FlyBombManager->ClearFlyBombData();
    showedBattlePassTip = false;
    m_help = ExchangeReslut::UnAvailableResult;
    BoardHooks::ClearPopWindows();
    Timer::ClearDelayTask();
    m_stageRewardCoin = 0;
    m_prePlayingItem.clear();
    m_PrePlayingItemValidatePos.clear();
    m_needRefreshPrePlayingItemValidatePos = true;
}

void GameLogic::ClearGame() {
    ReleaseAll();
    ClearLogic(false);
    if (platform::SceneObject* board = gameAreaPrefab.get()) board->setActive(false);
    if (App::Skin() == AppSkin::Skin2()) HideUI(true);
    m_bAvailable = false;
    // The ad moves of the out-of-moves offer count per level.
    BoardHooks::ClearAddStepOffer();
}

}  // namespace tovanest
