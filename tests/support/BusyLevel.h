#pragma once

// The busy sample level (200): most of the board's obstacle kinds side by side, two rainbows next
// to each other among bombs and lines. Swapped, the rainbows clear the whole board at once: every
// piece bursts with its particles, every obstacle takes its hit, and the refill cascades. A run
// opens it as a developer build does (--stage 200) and the swap is a drag through the platform's
// input, as a finger gives it. Header-only: a test or benchmark that includes it is built with
// the app's start-up sources (see tests/app/StartSceneWorld.h) and app/StageEntry.cpp and
// app/HeadlessFinger.cpp.

#include <filesystem>
#include <fstream>
#include <string>

#include "app/HeadlessFinger.h"
#include "app/StageEntry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/Position.h"
#include "framework/app/App.h"
#include "home/GameState.h"
#include "play/GameLogic.h"
#include "platform/scene/Runtime.h"

namespace testsupport {

class BusyLevel {
public:
    BusyLevel() = delete;

    static constexpr int kStage = 200;

    // A device profile of a developer build (which may open a level by its number), written under
    // `dir`; its path.
    static std::string DeveloperProfile(const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        const std::filesystem::path profile = dir / "developer.json";
        std::ofstream(profile) << R"({"isDevelopmentBuild": true})";
        return profile.string();
    }

    // The run opens the busy level once the home has loaded.
    static void Open(platform::Runtime& runtime) { tovanest::StageEntry::Install(runtime, kStage); }

    // The level's board while it waits for a move (nothing moving), else null.
    static const tovanest::GameLogic* WaitingBoard() {
        using namespace tovanest;
        const auto* level = App::Instance != nullptr ? dynamic_cast<const GameState*>(App::Instance->CurentState()) : nullptr;
        const GameLogic* logic = level != nullptr ? level->Logic() : nullptr;
        if (logic == nullptr || logic->GetGameFlow() != TGameFlow::EGameState_Playing || !logic->IsMoveAble() ||
            !logic->IsNothingMoving(true))
            return nullptr;
        return logic;
    }

    // Two rainbows side by side on the board: the first in reading order and its neighbour.
    static bool Rainbows(const tovanest::GameLogic& logic, tovanest::Position& first, tovanest::Position& second) {
        using namespace tovanest;
        const GameArea* area = logic.HostedArea();
        if (area == nullptr) return false;
        auto rainbowAt = [&](int x, int y) {
            if (x < 0 || x >= Position::GRID_COUNT || y < 0 || y > 10) return false;
            const GameBlock* block = area->GetBlock(Position(x, y));
            return block != nullptr && block->Element() == GameElements::Rainbow;
        };
        for (int y = 0; y <= 10; ++y) {
            for (int x = 0; x < Position::GRID_COUNT; ++x) {
                if (!rainbowAt(x, y)) continue;
                for (const Position next : {Position(x + 1, y), Position(x, y + 1)}) {
                    if (!rainbowAt(next.x, next.y)) continue;
                    first = Position(x, y);
                    second = next;
                    return true;
                }
            }
        }
        return false;
    }

    // The finger drags one rainbow onto the other. False while the board does not wait for a
    // move, without two rainbows side by side, or while the finger is busy.
    static bool SwapRainbows() {
        using tovanest::HeadlessFinger;
        const tovanest::GameLogic* logic = WaitingBoard();
        tovanest::Position a, b;
        if (logic == nullptr || !Rainbows(*logic, a, b)) return false;
        return HeadlessFinger::Drag(HeadlessFinger::CellCentre(*logic, a), HeadlessFinger::CellCentre(*logic, b));
    }
};

}  // namespace testsupport
