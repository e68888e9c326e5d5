#pragma once

// A running logic whose board each test paints and on which it places obstacle records as a level
// would (ObstacleContainers::CopyFromLevel). Hits go through the board's own commands and the
// board tick; the obstacles' goal credit goes to the logic, and their effects, animations and
// sounds are written down in order (`services.calls`).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/Timer.h"
#include "board/ObstacleContainers.h"
#include "board/stage/StageData.h"
#include "board/stage/ObstacleHitServices.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/RunningLogicTest.h"
#include "tests/support/BoardPicture.h"
#include "ui/animation/AgileManager.h"

namespace tovanest::testing {

// The records' services of the running logic, with every call of the records written down.
class RecordingObstacleServices : public stage::ObstacleHitServices {
public:
    std::vector<std::string> calls;
    std::vector<std::function<void()>> seedFlights;
    std::vector<std::string> turned;

    bool AddCollect(int x, int y, GameElements element, TBlockColor color, float delay) override {
        const bool taken = GameLogic::Instance->AddCollect(x, y, element, color, delay, nullptr);
        std::string delayText = delay < 0.0f ? "-1" : std::to_string(std::lround(delay * 10.0f));
        calls.push_back("collect " + ToString(element) + " " + Position(x, y).ToString() + " " + delayText);
        return taken;
    }
    int GetCollectTargetIndex(GameElements element, TBlockColor color) override {
        return GameLogic::Instance->gameArea->GetCollectTargetIndex(element, color);
    }
    void OnAddCollectEnd(int slot) override { GameLogic::Instance->OnAddCollectEnd(slot); }
    void PlayBoardEffect(const std::string& name, int x, int y, int w, int h) override {
        calls.push_back(name + " " + Position(x, y).ToString() + (w == 1 && h == 1 ? "" : " 2x2"));
    }
    // A turned effect is written down here too, and on its own list with its turn and icon.
    void PlayTurnedBoardEffect(const std::string& name, int x, int y, int w, int h, float angle, const std::string& iconChild,
                               const std::string& icon) override {
        turned.push_back(name + " " + Position(x, y).ToString() + " " + std::to_string(std::lround(angle)) + " " + iconChild +
                         "=" + icon);
        stage::ObstacleHitServices::PlayTurnedBoardEffect(name, x, y, w, h, angle, iconChild, icon);
    }
    void PlayCellAnimation(int x, int y, const std::string& name) override {
        calls.push_back("clip " + name + " " + Position(x, y).ToString());
    }
    void PlayBoardEffectAfter(float delay, const std::string& name, int x, int y) override {
        calls.push_back(name + " " + Position(x, y).ToString() + " after " + std::to_string(std::lround(delay * 1000.0f)));
    }
    void PlayLayerAnimation(int x, int y, GameElements, float delay, const std::string& name) override {
        calls.push_back("clip " + name + " " + Position(x, y).ToString() + " after " +
                        std::to_string(std::lround(delay * 1000.0f)));
    }
    void PlaySound(const std::string& name) override { calls.push_back(name); }
    void FlySoftSweets(int kind, int fromX, int fromY, int x, int y, std::function<void()> landed) override {
        calls.push_back("sweet " + std::to_string(kind) + " " + Position(fromX, fromY).ToString() + " to " + Position(x, y).ToString());
        stage::ObstacleHitServices::FlySoftSweets(kind, fromX, fromY, x, y, std::move(landed));
    }
    // Seed flights are held until the test lands them (LandSeeds).
    void FlySeed(int fromX, int fromY, int x, int y, std::function<void()> landed) override {
        calls.push_back("seed " + Position(fromX, fromY).ToString() + " to " + Position(x, y).ToString());
        seedFlights.push_back(std::move(landed));
    }
    void LandSeeds() {
        for (auto& landed : std::exchange(seedFlights, {}))
            if (landed) landed();
    }
    void ShowIceEffect(int x, int y) override { calls.push_back("glow " + Position(x, y).ToString()); }
    void FlyToGoal(int slot, const std::string& preset, const std::string& icon, int x, int y) override {
        calls.push_back("fly " + icon + " " + Position(x, y).ToString());
        stage::ObstacleHitServices::FlyToGoal(slot, preset, icon, x, y);
    }
    void PlayViewAgile(int x, int y, GameElements layer, const std::string& child, const std::string& agile,
                       std::function<void()> onComplete) override {
        calls.push_back("agile " + agile + " " + Position(x, y).ToString() + (child.empty() ? "" : " " + child));
        stage::ObstacleHitServices::PlayViewAgile(x, y, layer, child, agile, std::move(onComplete));
    }
    void PlayBoardAgile(const std::string& agile) override { calls.push_back("board " + agile); }
    void HideViewChild(int x, int y, GameElements, const std::string& child) override {
        calls.push_back("hide " + child + " " + Position(x, y).ToString());
    }

    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    // Only the calls that start with the prefix.
    std::vector<std::string> Take(std::string_view prefix) {
        std::vector<std::string> found;
        for (const auto& call : Take())
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }
};

class ObstacleHitTest : public RunningLogicTest {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        RunningLogicTest::SetUp();
        m_previousBoard = GridEatingCommand::Board;
        GridEatingCommand::Board = &containers;
    }
    void TearDown() override {
        GridEatingCommand::Board = m_previousBoard;
        RunningLogicTest::TearDown();
    }

    // Paints the board, then lets the level's obstacle records write their cells. With refill,
    // every cell of the top row refills its column with plain pieces.
    void Board(const std::vector<std::string_view>& rows, const StageData& level, bool refill = false, int colours = 5) {
        Paint(*area, rows);
        Prepare(level, refill, colours);
    }
    // Paints the layers; the boxes and strips painted join the level's records, which then write
    // their cells.
    void Board(const Layers& layers, StageData level = {}, bool refill = false, int colours = 5) {
        Paint(*area, layers, &level);
        Prepare(level, refill, colours);
    }
    // The rest of a board's set-up once it is painted.
    void Prepare(const StageData& level, bool refill, int colours) {
        area->DropData.clear();
        if (refill) {
            for (int x = 0; x < GameArea::Width; ++x) {
                if (area->GridDatas[x][0]) area->DropData[x].specialDropConfigs = {StageData::DropConfig(0, GameElements::Block, 1)};
            }
        }
        area->ColorCount = colours;
        area->TotalStep = 20;
        area->LeftSteps(20);
        logic->CalcRuntimeGameArea();
        ObstacleContainers::CopyFromLevel(*area, level);
        area->CurTime = Timer::s_currentGameTime;
    }
    void Goal(std::size_t slot, GameElements target, int count) {
        area->CollectTargets[slot] = testing::Goal(target, TBlockColor::None, count);
    }
    int Credited(std::size_t slot = 0) const { return area->CollectTargets[slot]->currentNum; }

    // A hit made by the board on the cell, from the action cell.
    void Hit(Position cell, Position action, HitType hitType, TBlockColor color = TBlockColor::None,
             GameElements element = GameElements::None) {
        area->CreateEatCommand(cell, action, element)->SetHitBy(hitType)->SetHitByColor(color)->Start();
    }
    // The board's own swap test, then the swap.
    void Swap(Position p1, Position p2) {
        const ExchangeReslut er = area->CanExchange(p1, p2, false);
        ASSERT_TRUE(er.result) << "the board refused the swap";
        area->ProcessExchange(er);
    }
    void Frame() {
        Timer::AdvanceClocks(kFrame);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until no hit is queued and nothing moves (at most 20 s of game time).
    void Settle() {
        for (int i = 0; i < 1000 && (area->HasEatCommand() || area->Droping || area->Eating); ++i) Frame();
        Frames(5);
    }
    // Frames until the board has settled after a move (at most 20 s of game time).
    void RunToSettle() {
        const int settles = logic->DropFinishes();
        for (int i = 0; i < 1000 && logic->DropFinishes() == settles; ++i) Frame();
    }

    // The element's slots in the first rows and columns: '.' none, else the slot's hp.
    std::string Slots(GameElements element, int rows, int columns = GameArea::Width) const {
        std::string out;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                char c = '#';
                if (area->GridDatas[x][y]) {
                    const auto& slot = area->GridDatas[x][y]->Grids[static_cast<std::size_t>(area->GetElementLayerIndex(element))];
                    c = slot.element == element ? static_cast<char>('0' + slot.hp % 10) : '.';
                }
                out += c;
                if (x + 1 < columns) out += ' ';
            }
            out += '\n';
        }
        return out;
    }

    EditorLogCapture m_capture;
    RecordingObstacleServices services;
    ObstacleContainers containers{&services};

private:
    HitCommandBoard* m_previousBoard = nullptr;
};

}  // namespace tovanest::testing
