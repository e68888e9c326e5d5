#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "board/BoardEffect.h"
#include "board/GameElements.h"
#include "board/GameMode.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/TGameFlow.h"
#include "board/TSpecialEffect.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace tovanest {

class EffectBase;
class FlyBombManager;
class GameArea;
class GameTopBar;
class GridSprites;
struct StageStandard;

namespace stage {
class ObstacleHitServices;
}

// What the board, its obstacles and its cell views ask of the level that runs them: where a cell
// is drawn, the effects and flights of what leaves the board, the goal credit, and the notices of
// a finished drop. The level's controller implements it and makes itself the current host while
// it lives; a board with no current host (or run by another host) plays without views or goals.
class BoardHost {
public:
    virtual ~BoardHost() = default;

    // The host of the running level, or none.
    static BoardHost* Current() { return s_current != nullptr ? s_current() : nullptr; }
    // Answers the current host; filled in by the controller as it is made (tests may stand in).
    static inline BoardHost* (*s_current)() = nullptr;
    // The running level's host when it runs `area`, else none.
    static BoardHost* Of(const GameArea* area) {
        BoardHost* host = Current();
        return host != nullptr && host->HostedArea() == area ? host : nullptr;
    }
    // The running level's obstacle services, or a neutral set (no goals, no views) without one.
    static stage::ObstacleHitServices& ObstacleServices();

    // What the board reads of the levels between them as well: the mode of the current or last
    // level, and how many times in a row the player has failed the current one.
    static inline GameMode m_gameMode = GameMode::Normal;
    static inline int SameStageFailCount = 0;

    // --- What it runs ---
    virtual GameArea* HostedArea() const = 0;
    virtual FlyBombManager* HostedFlyBombs() const = 0;
    virtual stage::ObstacleHitServices& HostedServices() = 0;
    virtual TGameFlow GetGameFlow() const = 0;
    virtual bool IsStageFinish() const = 0;
    // The level's statistics of what the player made.
    virtual StageStandard& HostedStandard() = 0;
    // Refills draw from the assisted colour bag while it holds.
    virtual bool UsesSubWeight() const = 0;
    virtual void SetUseSubWeight(bool value) = 0;
    // A goal may have been met: the level checks its end on its next frame.
    virtual void MarkStageCheck() = 0;

    // --- Where the board is drawn ---
    virtual platform::Vector3 GetTransPos(int x, int y) const = 0;
    virtual platform::Vector3 GetBigTransPos(int x, int y, int width, int height) const = 0;
    virtual platform::Transform* ParticleNode() const = 0;
    virtual platform::Transform* GridNode() const = 0;
    virtual platform::Transform* CapsNode() const = 0;
    virtual GridSprites& CellSprites(int x, int y) = 0;
    virtual const std::map<Position, platform::Ref<platform::SceneObject>>& PortalExits() const = 0;
    virtual platform::SceneObject* GetLayerView(int x, int y, GameElements element) const = 0;
    virtual platform::Vector3 GetLayerViewPos(int x, int y, GameElements element) const = 0;
    virtual GameTopBar* TopBar() const = 0;

    // --- Effects ---
    virtual void ProcessGridSprites(int x, int y) = 0;
    virtual float PlayLayerAnimation(int x, int y, GameElements element, const std::string& name) = 0;
    virtual float PlayCellAnimation(int x, int y, const std::string& name) = 0;
    virtual void PlayEatEffect(GameElements element, int x, int y, int hp, TBlockColor color) = 0;
    virtual void PlayRewardCoins(GameElements element, int x, int y) = 0;
    virtual void AddGridFlash(const Position& pos, float delay) = 0;
    virtual float PlayRainbowLineEffect(const Position& startPos, const Position& endPos, bool genSpecial,
                                        float startDelay, float rainbowDelay) = 0;
    virtual void BombExplodeEffect(const std::string& effect, const std::string& audio, const Position& position,
                                   int eatRange, int impactRange, float delay) = 0;
    virtual void LineBombEffect(GameElements element, const std::string& audio, const Position& position,
                                float delay) = 0;
    virtual void ShowIceEffect(int x, int y) = 0;
    virtual void PlayGameAreaShakeAgile(const std::string& aigle, float delay) = 0;
    virtual std::shared_ptr<EffectBase> PlayBoardEffect(const BoardEffect& effect) = 0;
    virtual void FlyCollect(const std::string& preset, const std::string& objectName, const std::string& icon,
                            const std::string& sound, platform::Vector3 from, platform::Vector3 to, float delay,
                            float timeScale, std::function<void()> onStart, std::function<void()> onComplete,
                            const std::string& clip = {}) = 0;
    virtual void SetSpecialEffectState(TSpecialEffect special, float duration, float startDelay) = 0;
    // The action, run only while this level is still the one open.
    virtual std::function<void()> WhileOpen(std::function<void()> action) = 0;

    // --- Goals ---
    virtual bool AddCollect(int x, int y, GameElements element, TBlockColor color, float startDelay,
                            std::function<void()> onStart) = 0;
    virtual bool AddBowTieBoxCollect(int x, int y) = 0;
    virtual bool AddHatCollect(int x, int y) = 0;
    virtual bool CollectItemIsFinished(int collectIndex) const = 0;
    virtual void OnAddCollectEnd(int collectIndex) = 0;

    // --- The board's events ---
    virtual void OnGameDropFinish() = 0;
    virtual void ChessJump(bool forceClear) = 0;
    virtual void CheckChess() = 0;
    virtual void CheckLantern() = 0;
    virtual void ChangeBowTieHPState() = 0;
    // An obstacle of the running board was hit.
    virtual void RaiseHittingSome(GameElements element) = 0;
    // The board came to rest after a move and waits for the player.
    virtual void RaiseWaitUserAction() = 0;
};

}  // namespace tovanest
