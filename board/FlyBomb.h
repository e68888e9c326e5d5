#pragma once

#include <functional>
#include <memory>

#include "board/FlyBombState.h"
#include "board/GameElements.h"
#include "board/Position.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vector3.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

class FlyBombSnapshot;

// One plane of a fly bomb, in the air from its launch until its strike. A plain plane takes off
// from its cell after its delay; a plane carrying a line or a bomb starts flying at once. It
// chooses a target from its manager's snapshot (aiming at it there), flies to it, and on arrival
// strikes it with a hit of its own, firing what it carries; a target that has lost its value is
// exchanged once per arrival for a better one, and a plane that finds no target circles once and
// looks again. Each change of target or hover counts; after more than five every target is
// accepted.
//
// Its motions are presets of the animation manager, held between legs; their completions only
// change the state, and the board tick does the rest (ProcessState). Completions that arrive
// after the plane is gone do nothing.
class FlyBomb {
public:
    using FlyBombState = tovanest::FlyBombState;

    // Width and height in cells of a big obstacle, and the depth scale of its strike effect.
    struct Footprint {
        int width = 1;
        int height = 1;
        float depth = 1.0f;
    };
    // The big obstacle on a target cell: its kind (None: none), anchor and footprint.
    struct BigTarget {
        GameElements element = GameElements::None;
        Position anchor = Position::UnAvailablePos;
        Footprint footprint;
    };

    // Motion presets and view templates.
    static constexpr const char* kPreFlyPreset = "FlyBomb_PreFly";
    static constexpr const char* kFlyPreset = "FlyBomb_StartFly";
    static constexpr const char* kFlySpecialPreset = "FlyBomb_AndBomb";
    static constexpr const char* kHoverPreset = "FlyBomb_Hover";
    static constexpr const char* kStrikeEffect = "EatEffect_FlyBomb_Item";
    static constexpr const char* kStrikeSound = "sound_planeattack";
    // Each change of target scales the next flight's durations by this once more.
    static constexpr float kChangeTimeScale = 0.85f;
    // Changes after which any target is accepted.
    static constexpr int kMaxChanges = 5;

    // A plane from the start cell carrying special (None, LineHorizontal, LineVertical or Bomb);
    // a plain one takes off `delay` seconds after Start. It aims through `snapshot` (not owned;
    // it must outlive the plane).
    FlyBomb(FlyBombSnapshot& snapshot, const Position& startPos, GameElements special, float delay);
    ~FlyBomb() = default;
    FlyBomb(const FlyBomb&) = delete;
    FlyBomb& operator=(const FlyBomb&) = delete;

    // Takes the plane's view from the current state's pool (none without one) and starts it: a
    // plain plane hides the piece on its cell and runs its take-off, a plane with a special flies.
    void Start();
    // One step of the state machine (once per board tick).
    void ProcessState();
    void ChangeState(FlyBombState state);
    // Where the plane would go now: its special's best cell, or a plain plane's target.
    Position GetTargetPos();
    // Whether a strike on the cell is still worth it: once the level is finished or after more
    // than five changes always; otherwise when a hittable thing lies there that is not a special
    // nor a plain piece of no use (one of a colour to collect or under a fruit counts), or when
    // something hittable lies under the piece.
    bool IsTargetAvaliable(int x, int y);
    // Ends the plane's motion and gives its view back to the pool.
    void ForceStop();
    bool IsFinish() const { return m_currentState == FlyBombState::End; }

    // The footprint of a big obstacle kind (soft sweets by their max hp and shown state).
    static Footprint BigFootprint(GameElements element, int softSweetsMaxHp, bool softSweetsShown);
    // The big obstacle on the cell, with its anchor; element None when the cell holds none or no
    // record covers it.
    BigTarget GetBigTarget(const Position& target) const;
    // The strike effect on a big obstacle: its local position on the board's particle layer (the
    // footprint's centre) and its scale.
    static platform::Vector3 BigEffectPosition(const BigTarget& big);
    static platform::Vector3 BigEffectScale(const BigTarget& big);

    Position m_startPos;
    Position m_targetPos = Position::UnAvailablePos;
    FlyBombState m_currentState = FlyBombState::PreFly;
    FlyBombState m_lastState = FlyBombState::PreFly;
    platform::Ref<platform::SceneObject> m_flyObject;
    GameElements m_special = GameElements::None;
    int changeCount = 0;
    // The plane's motion: from its first preset until the strike or ForceStop (held between legs).
    AgileManager::Mode1Agile* m_agile = nullptr;
    float m_delay = 0.0f;

private:
    void Fly();
    void Arrive();
    void Hover();
    void Strike();
    // The held motion continued with the preset, or a new one on the view.
    AgileManager::Mode1Agile* Motion(const char* preset);
    // A completion of the motion now in hand: hold it and change to `next`.
    std::function<void()> HoldAnd(FlyBombState next);
    bool Worth(const Position& target);
    platform::Vector3 Origin() const;

    FlyBombSnapshot& m_snapshot;
    bool m_hovering = false;
    // Completions hold a weak handle: once the plane is gone they do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace tovanest
