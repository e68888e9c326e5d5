#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardEffect.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "board/ExchangeReslut.h"
#include "board/GameElements.h"
#include "board/GameMode.h"
#include "board/GridSprites.h"
#include "board/MatchConfig.h"
#include "board/Position.h"
#include "board/PrePlayingItems.h"
#include "board/StageStandard.h"
#include "board/TBlockColor.h"
#include "board/TGameFailReason.h"
#include "board/TGameFlow.h"
#include "board/TSpecialEffect.h"
#include "board/stage/StageData.h"
#include "framework/util/Singleton.h"
#include "player/GameItem.h"
#include "framework/util/Timer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"

namespace platform {
class Camera;
class SceneObject;
class SpriteRenderer;
class Sprite;
class Texture;
class Transform;
struct GestureEvent;
}  // namespace platform

namespace tovanest {

class EffectBase;
class FlyBombManager;
class GameArea;
class GameBlock;
class ObstacleContainers;
class GameTopBar;
class UIGameTop;

namespace stage {
class ObstacleHitServices;
}

// The running level's board object: it owns the logic board and the obstacle services that the
// hits use, credits what leaves the board to the level's goals (with the flights to the top bar)
// and drives the board tick once per frame. One exists while a level is open (a second
// construction throws). It is the board's host (BoardHost) while it lives.
class GameLogic : public Singleton<GameLogic>, public BoardHost {
public:
    static inline GameLogic*& Instance = s_instance;
    // The mode of the current or last level (m_gameMode) and the same stage's losses in a row
    // (SameStageFailCount) are the host's, BoardHost's.

    // Size of the board in cells.
    static constexpr int BlockCountX = 9;
    static constexpr int BlockCountY = 11;

    GameLogic();
    ~GameLogic();
    GameLogic(const GameLogic&) = delete;
    GameLogic& operator=(const GameLogic&) = delete;

    // The logic board; installed as the board the hit commands act on from construction until
    // UnloadGame (or destruction).
    std::unique_ptr<GameArea> gameArea;
    // The fly bombs of the level, made with the board.
    std::unique_ptr<tovanest::FlyBombManager> FlyBombManager;

    // --- Level lifecycle (play/GameLogicSetup.cpp) ---
    // A level is set up: the per-frame drive may run.
    bool m_bAvailable = false;
    // 0 after the set-up; the start effect of the level flow raises it.
    int m_bReadyToStart = 0;
    // Game time the current flow state started at.
    float m_curStateStartTime = 0.0f;
    // Coins the level pays when won (by its difficulty) and those earned on top.
    int m_finishRewardCoin = 0;
    int m_extraRewardCoin = 0;
    bool m_shownLevelPassEffect = false;
    bool m_quickEnd = false;
    bool AutoPassMode = false;
    float m_lastPathEffectTime = 0.0f;
    bool bHurryAnimPlayed = false;
    bool showedBattlePassTip = false;
    // The colours 1..ColorCount of the level.
    std::vector<TBlockColor> m_canUseColorList;
    // The end-of-level move reward: its specials by element, and the bag it draws from (each
    // element listed `weight` times). Built once, from the board settings or their defaults.
    std::map<GameElements, BombCoinConfig> bombCoinConfig;
    std::vector<GameElements> bombCoinWeight;
    // Boosters chosen before the level; an entry other than item 0 (none) turns the colour assist
    // off. Not there yet: the level start window that fills it.
    static inline std::vector<GameItem> StartStageItemList;
    // Fills of the board made until a legal swap was found; a level without one stops at the last.
    static constexpr int MaxInitFillAttempts = 501;
    // Game-area offset of the board's top-left corner in board units (cells are placed from it so
    // that the used rectangle is centred on the board object, with or without a gap).
    static inline float& gameAreaX = BoardGeometry::gameAreaX;
    static inline float& gameAreaY = BoardGeometry::gameAreaY;

    // Starts a level from GlobalVars::CurStageData: the set-up, then the first fill. The seed -1
    // stands for the level's own. A level that cannot be set up is logged under "GameLogic" as
    // "Load stage:N error!" with the reason, and answers false (the board stays unavailable).
    bool Init(int seed);
    // Copies the level into the board and computes the used rectangle.
    bool InitRes(int seed);
    // Resets the per-level state and fills the board until a legal swap exists, at most
    // MaxInitFillAttempts fills; the last fill stays when none has one.
    void InitLogic();
    // The used rectangle of the defined cells, its size and the board offsets.
    void CalcRuntimeGameArea();
    // Frees the piece of every cell of the used rectangle.
    void FreeAllBlocks();
    // Resets the board and the per-level state (restartEffectClear keeps the flow's start time).
    void ClearLogic(bool restartEffectClear);
    // Ends the level's board: pieces pooled, cells forgotten, unavailable. A retry calls Init again.
    void ClearGame();
    // ClearGame, then this object stops being the open logic and the hit commands' board.
    void UnloadGame();

    // The level's flow state: UnStart before the level starts and once the level screens leave it.
    TGameFlow m_gameFlow = TGameFlow::EGameState_UnStart;
    // Why the level is being lost (None while it is not).
    TGameFailReason m_failReason = TGameFailReason::None;
    // One step of the flow state per frame (play/GameLogicFlow.cpp).
    void ProcessState();
    // The flow takes the state, which starts now.
    void EnterFlow(TGameFlow flow);

    // --- Level flow (play/GameLogicFlow.cpp) and level results (play/GameLogicResults.cpp) ---
    // EnterFlow; the first entry of a level into EGameState_EndStepRewarding also takes the moves
    // left as the moves to turn into specials.
    void SetGameFlow(TGameFlow flow);
    TGameFlow GetGameFlow() const override { return m_gameFlow; }
    // Arms the start of a level whose board is built: the next frame books the start. The
    // level's tutorial starts now.
    void PlayStartEffect();
    // Starts the tutorial prepared for the level; one that cannot be shown is dropped.
    void StartLevelTutorial();
    // The player skipped the end bonus: once per level, the board stops and the win is booked.
    void QuickEnd();
    // Gives the level up: the loss is booked on the next frame.
    void GameReallyFail();
    void SetFailReason(TGameFailReason reason) { m_failReason = reason; }
    TGameFailReason GetFailReason() const { return m_failReason; }
    void EndGameFail() {}
    // Time-reward levels: the clock runs down per frame while it plays.
    void ProcessStageDuration();
    void StartRewardGame();
    void PauseRewardTime();
    void ResumeRewardTime();
    int GetStageRewardCoin() const { return m_stageRewardCoin; }
    static void SetGameMode(GameMode mode) { m_gameMode = mode; }
    static GameMode GetGameMode() { return m_gameMode; }
    // The difficulty the level plays at: in league mode the league stage's (its 15-stage cycle),
    // otherwise the loaded level's own (Normal without one).
    static StageData::StageDifficuty GetStageDifficuty(const StageData* data);

    // A continue after running out of moves (play/GameLogicSteps.cpp): the moves and items of the
    // offer are added and the level plays on. byAds and bySubscribe are not counted as paid.
    void AddStepExtras(const AddStepConfig& config, bool byAds, bool byItem, bool bySubscribe);
    // Flies the added-moves icon from `from` to the top bar's move counter.
    void PlayAddStepEffect(platform::Vector3 from);
    // Pre-level extra moves still to apply; counts as a booster used.
    void AddAddStepItem(int count);
    int m_addStepTimes = 0;
    int m_extraSteps_PreGame = 0;
    int m_addStepCount = 0;

    // Reward accessors read by the win windows.
    int GetFinishRewardCoin() const { return m_finishRewardCoin; }
    int GetExtraRewardCoin() const { return m_extraRewardCoin; }
    void AddFinishRewardCoin(int count) {
        m_finishRewardCoin += count;
        m_extraRewardCoin += count;
    }
    void CalculateFinishRewrad(int /*from*/) {}
    // Books the level's end analytics, once per level.
    void StaticEndGameDatas();
    // The level's play time in whole seconds, bucketed for the analytics.
    int GetPlayTime() const;
    static int PlayTimeBucket(int seconds);
    // How the player was helped into this level (for the analytics).
    static int GetItemHelpValue();
    // Losses of this level object, mirrored in the store.
    int FailCount() const { return m_failCount; }
    void FailCount(int value);
    int TotalAddStep() const { return m_totalAddStep; }
    void TotalAddStep(int value);
    // The stored stage for which the booster recommendation was last shown.
    static int LastRecommedLevel();
    static void LastRecommedLevel(int value);
    // SameStageFailCount and its stored copy together.
    static void StoreSameStageFailCount(int value);

    bool m_hasProgressFinished = false;
    bool m_hasStatic = false;
    float endStepRewardTime = 0.0f;
    int m_stepCount = 0;
    bool m_hasSetStep = false;
    float m_gameStartTimeReal = 0.0f;
    int m_leftSteps = 0;
    int m_extraSteps = 0;
    int m_extraSteps_AfterGame = 0;
    int m_totalAddStep = 0;
    int m_failCount = 0;
    int m_useItemCount = 0;
    int m_analyticsStepTime = 0;
    bool m_usePreGameItem = false;
    float m_backKeyTime = -1.0f;
    bool HasPopUI = false;
    bool IsTimeRewardPlaying = false;
    bool IsStartTimeReward = false;
    bool IsBuyItem = false;
    bool playTimeEndEffect = false;
    // The items waiting to be placed on the board before play goes on.
    std::vector<PrePlayingItems> m_prePlayingItem;

    // --- Boosters on the board (play/GameLogicPrePlayingItems.cpp) ---
    // The rewarded-ad retry's reward is to be queued at the next set-up.
    static inline bool UseAdsItem = false;
    std::vector<Position> m_PrePlayingItemValidatePos;
    bool m_needRefreshPrePlayingItemValidatePos = true;
    std::vector<Position> m_usedPrePlayingItemPos;
    // Rainbows keep their distance from the other items landed in the same batch.
    bool m_randomKeepDistanceForRainbow = false;
    void RandomDistanceForRainbow();
    // Queues the level's items: unlimited boosters, the chosen ones (spent here), the retry
    // reward and the win streak's, in that order.
    void SetPrePlayingData();
    void AddPrePlayingItem(GameItem item, PrePlayingItems::Type type);
    void ClearPreGameItems();
    // Cells an item may land on: plain pieces that may be swapped, column by column.
    std::vector<Position> GetItemCanUsePos(bool exceptFixColor) const;
    int GetItemNeedPosCount() const;
    // The playing state's start of a batch once the board is idle; true when it started.
    bool TryStartPrePlaying();
    void PlayPrePlayingItemAnim();
    bool HasSettingSailItem() const;
    Position GetPrePlayingItemPosition(bool isRainbow);
    void PlaySettingSailPregameItemAnim();
    // Grants the retry reward's moves still waiting.
    void GrantPrePlayingSteps();
    // The landed entry leaves the queue (the first equal one).
    void RemovePrePlayingItem(const PrePlayingItems& entry);
    // How the player was helped into the level (set once during the process, never cleared).
    static inline bool FirstTimeStage = false;
    static inline bool HasRetryAds = false;
    static inline bool HasWatchedRetryAds = false;
    static inline bool HasWatchedAddStepAds = false;

    // --- Special-effect state (play/GameLogicSpecialEffect.cpp) ---
    // The whole-board effect that holds the flow, its step and its start delay (its duration is
    // m_effectStateDuration, shared with the reshuffle).
    TSpecialEffect m_curSpecialEffect = TSpecialEffect::ENone;
    TSpecialEffectStep m_effectStep = TSpecialEffectStep::UnStart;
    float m_effectStartDelay = 0.0f;
    // Unless the flow is ending on its specials, the flow holds in EGameState_EffectTime from now;
    // a second call restarts the state with the new duration.
    void SetSpecialEffectState(TSpecialEffect special, float duration, float startDelay) override;
    TSpecialEffect GetCurSpecialEffect() const { return m_curSpecialEffect; }
    // The per-frame step of the EEatAColor state, timePast after the state started: once the
    // duration has passed the pieces lose their hitBy and the step becomes WaittingToEnd.
    void EffectRainbow(float timePast);

    // Raised on every accepted goal credit (after the count rises).
    std::function<void()> OnTargetCollect;
    // Set when a goal completes; the level flow runs its finish check and clears it.
    bool needCheckStage = false;
    // Stagger of goal credits (current extra delay, game time of the last credit), and the same
    // pair for curtain credits.
    float m_collectDely = 0.0f;
    float m_lastCollectTime = -1.0f;
    float m_curtainCollectDely = 0.0f;
    float m_lastCurtainCollectTime = -1.0f;
    // Coins credited so far in a timed level.
    int m_stageRewardCoin = 0;

    // --- Level state read by the piece creation ---
    // How many times in a row the player has failed the current stage (BoardHost::SameStageFailCount);
    // the level results keep it and its stored copy "SameStageFailCount" together
    // (StoreSameStageFailCount).
    // The colour draws without a bag of their own use the colour assist's bag
    // (GameArea::SubColorWeight): set at level start from GameArea::InitSubWeight and after every
    // settle from GameArea::SetSubWeight.
    bool useSubWeight = false;
    // Seconds left on a time-reward level, run down by ProcessStageDuration (the auto-pass finish
    // check sets it to 0).
    mutable float TimeStageDuration = 0.0f;
    // The level's end condition: a time-reward level is over when no time is left (never while a
    // booster is aimed); a moves level when every goal slot that names a target element is
    // finished. With AutoPassMode every goal counts as reached (and the clock as run out).
    bool IsStageFinish() const override;

    // --- Board views (play/GameLogicBoardViews.cpp) ---
    // What is drawn for each cell, indexed [x][y]: an empty holder for every cell the level
    // defines from the set-up on, filled by the cell refresh; cells without data keep an empty one.
    std::array<std::array<GridSprites, 11>, 9> m_gridImgs;
    // The board template "GameArea" and its parts: pieces, obstacle views, effects, the parents of
    // the floor tiles and the cell anchors, and the templates of both.
    platform::Ref<platform::SceneObject> gameAreaPrefab;
    platform::Ref<platform::Transform> m_capsNode;
    platform::Ref<platform::Transform> m_gridNode;
    platform::Ref<platform::Transform> m_particleNode;
    platform::Ref<platform::Transform> m_gameZonePanel;
    platform::Ref<platform::Transform> m_runtimeZone;
    platform::Ref<platform::Transform> m_emptyZone;
    platform::Ref<platform::SceneObject> m_floor;
    platform::Ref<platform::SceneObject> m_emptyFloor;
    // Base sort order of each cell layer (1, 11, ... 101), and what lifts a view above the
    // tutorial overlay.
    static constexpr std::array<int, 11> LayerDepths = BoardGeometry::LayerDepths;
    static constexpr int FTUE_DEPTH = 1000;
    // The layer's base sort order (0 outside the table).
    static int GetLayerDepth(int layer) { return BoardGeometry::GetLayerDepth(layer); }
    // Takes the board template from the current state's pool under the match root (once per
    // board object) and finds its parts. Without a state nothing is drawn; a missing template is
    // logged by the pool.
    void LoadGameArea();
    // Brings the drawn objects of the cell in line with its layers: its anchor and floor tile when
    // missing, and one view per obstacle layer (made once, rebuilt only when the layer's kind of
    // view changes, hidden when the obstacle has no hits left). Cells off the board and cells
    // without data are left alone.
    void ProcessGridSprites(int x, int y) override;
    // The set-up drawing of the board: every cell's views.
    void DrawGridImg();
    // Destroys every cell's views, anchor and floor tile.
    void ReleaseAll();
    // Plays the clip on the element's layer view at the cell (a multi-cell obstacle's view stands
    // at its anchor); the seconds it lasts, 0 when no view plays it.
    float PlayLayerAnimation(int x, int y, GameElements element, const std::string& name) override;
    // Plays the clip on the first of the cell's layer views, from the top layer down, that plays
    // it; the seconds it lasts, 0 when none does.
    float PlayCellAnimation(int x, int y, const std::string& name) override;
    // The anchor of the cell, or none.
    platform::SceneObject* GetBackTrans(int x, int y) const;
    platform::SceneObject* GetBackTrans(const Position& pos) const { return GetBackTrans(pos.x, pos.y); }

    // --- Board drawing: frame, per-frame pass, effects, snapshots (play/GameLogicDrawGraphics.cpp and the files beside it) ---
    // The frame piece templates "Angle1".."Angle16" under "GameZonePanel" (index k: "Angle" k+1)
    // and the pieces placed for the running level, in placement order.
    std::array<platform::Ref<platform::SceneObject>, 16> m_angle4DirInstances;
    std::vector<platform::Ref<platform::SceneObject>> m_gridAngles;
    // Draws the frame around the board's shape: up to four corner pieces in every void position
    // of the used rectangle and the ring around it, chosen by the defined neighbours.
    void ProcessAngles4Dir();
    // Hands every frame piece back to the pool, hidden.
    void ReleaseAngles();
    // The portal markers, keyed by the portal's source cell (exit markers) and destination cell
    // (entrance markers), and the fruit-exit markers by their cell; rebuilt from the level.
    std::map<Position, platform::Ref<platform::SceneObject>> portalFromList;
    std::map<Position, platform::Ref<platform::SceneObject>> portalToList;
    std::map<Position, platform::Ref<platform::SceneObject>> fruitExitList;
    void RefreshPortal();
    void RefreshFruitExit();
    // Puts every drawn piece at its cell plus its fall or slide offset; squeezes and masks pieces
    // entering the board's shape and places their portal mirrors. Once per frame after the tick.
    void DrawGraphics();
    // Scratch of the per-frame pass (the piece drawn last).
    GameBlock* tempBlock = nullptr;
    float moveXLength = 0.0f;
    float moveYLength = 0.0f;
    int curXPos = 0;
    int curYPos = 0;
    float moveX = 0.0f;
    float moveY = 0.0f;
    // The cells the per-frame pass visits, in column-major order: those whose piece moves, is
    // squeezed, masked, mirrored or shoved, or was changed outside the pass. A cell joins when its
    // piece is woken (or a swap is animated on it) and leaves once its piece rests on it, so a
    // frame costs what moves. m_drawRescan asks for a look at every cell (a new board).
    std::array<std::uint8_t, BlockCountX * BlockCountY> m_drawCells{};
    std::array<bool, BlockCountX * BlockCountY> m_drawMember{};
    int m_drawCount = 0;
    unsigned m_drawStateChanges = 0;
    unsigned m_drawWakes = 0;
    bool m_drawRescan = true;
    void ResetDrawnCells();
    // The glow of the remaining ice: due while the level is quiet in play, an ice goal has fewer
    // than six left, no ice-box goal is open and IceEffectInterval seconds of game time have
    // passed since the last; ShowIceEffect() glows every ice cell when due, the cell form one cell.
    float m_lastIceEffectTime = 0.0f;
    bool IsNeedShowIceEffect() const;
    void ShowIceEffect();
    void ShowIceEffect(int x, int y) override;
    // Explosion at a cell: its effect and sound, the push of the pieces around the eaten square
    // and, for the two bomb effects, the board's shake.
    void BombExplodeEffect(const std::string& effect, const std::string& audio, const Position& position,
                           int eatRange, int impactRange, float delay) override;
    // Plays the named preset on the board template after the delay.
    void PlayGameAreaShakeAgile(const std::string& aigle, float delay) override;
    // The two beams of a line piece (vertical: turned 90 degrees, else 180).
    void LineBombEffect(GameElements element, const std::string& audio, const Position& position, float delay) override;
    // The rainbow's beam from one cell to another and the glow on the target; with genSpecial the
    // target piece turns into its special with the preset "RainbowGenSpecial". Answers how long
    // that turn lasts after its own start (0 without it).
    float PlayRainbowLineEffect(const Position& startPos, const Position& endPos, bool genSpecial, float startDelay,
                                float rainbowDelay) override;
    // Per frame while the level is in play on a level with designer drop paths: a wave of wind
    // puffs runs along every path, the next m_pathEffectInterval + 0.08 s per cell of the longest
    // path after the last (m_lastPathEffectTime, game time).
    void PlayPathEffect();
    float m_pathEffectInterval = 5.0f;
    // A cell a line clear runs through; it shows nothing.
    void AddGridFlash(const Position& pos, float delay) override;
    // The in-level top bar: shown when it is not (action is not used); hidden at once with
    // noAnim, else with its animation when it is shown. HideGameArea hides the board template.
    void ShowUI(const std::function<void()>& action);
    void HideUI(bool noAnim);
    void HideGameArea();
    // Snapshots. The clip camera "ClipCamera" (with its capture component), the sprite the board
    // zone is shown with "ZoneClip", the level background "BackgroundClip", and the textures read
    // back from the captures (the background's survives the change from the home map).
    platform::Ref<platform::SceneObject> m_clipCamera;
    platform::Ref<platform::SpriteRenderer> m_zoneClip;
    platform::Ref<platform::SpriteRenderer> m_bgClip;
    std::unique_ptr<platform::Texture> m_zoneTexture;
    std::unique_ptr<platform::Sprite> m_zoneSprite;
    // The background texture read back from the home map (none until one was taken).
    static platform::Texture* m_bgTexture();
    // The snapshot size: 720 pixels wide, as high as the screen's aspect gives.
    static int SnapshotWidth();
    static int SnapshotHeight();
    // Captures the home map camera into the background texture; onFinish runs once it is done,
    // and at once when no capture can be made.
    static void PrepareBackground(std::function<void()> onFinish);
    // Shows the background texture on "BackgroundClip" (nothing is shown without one).
    void SetBackground();
    static void ReleaseBackground(platform::SpriteRenderer* bgClip);
    void ReleaseBackground() { ReleaseBackground(m_bgClip.get()); }
    // Captures the board zone one frame later and shows it on "ZoneClip" as the pieces' mask.
    void PrepareZoneClip();
    void ReleaseZoneClip();

    // --- Goal credit ---
    // Credits one unit of (element, colour) removed from the cell: to a curtain's own goal first,
    // then to a rocket, then to the level's goals. startDelay 0 or below asks for the stagger
    // delay (callers pass -1). True when a flight, rocket or curtain took it, or when the element
    // completes its credit itself.
    bool AddCollect(int x, int y, GameElements element, TBlockColor color, float startDelay,
                    std::function<void()> onStart) override;
    bool AddCurtainCollect(int x, int y, GameElements element, TBlockColor color, float startDelay,
                           std::function<void()> onStart);
    bool AddHatCollect(int x, int y) override;
    bool AddBowTieBoxCollect(int x, int y) override;
    // Completes a credit of the goal slot once its animation has arrived.
    void OnAddCollectEnd(int collectIndex) override;
    // Whether the goal slot counts as finished (ice waits for ice boxes, under-cream for cans).
    bool CollectItemIsFinished(int collectIndex) const override;
    // Recolours the piece on the cell (nothing when the cell holds none).
    void ChangeColor(int x, int y, TBlockColor color);

    // --- Board presentation used by the hits ---
    // The element's hit effect and sound at the cell.
    void PlayEatEffect(GameElements element, int x, int y, int hp, TBlockColor color) override;
    // Flies a reward coin to the top bar while the level fires its moves left at the end.
    void PlayRewardCoins(GameElements element, int x, int y) override;
    // World position of the cell's anchor; zero off the board or without an anchor, and zero
    // (logged under "GameArea") when the anchor it had is gone.
    platform::Vector3 GetTransPos(int x, int y) const override;
    // World centre of a width x height footprint whose top-left cell is (x, y): the mean of the
    // anchors along its first row and its first column.
    platform::Vector3 GetBigTransPos(int x, int y, int width, int height) const override;
    // The in-level top bar of the current state, or none (both defined with the level flow).
    UIGameTop* GameTop() const;
    // The same bar as the board sees it.
    GameTopBar* TopBar() const override;

    // --- Tutorial services ---
    // World size of one board cell: the piece scale 100 times BLOCKSIZE.
    static constexpr float BLOCKSIZE = 1.1f;
    static constexpr float BLOCKWIDTH = BoardGeometry::BLOCKWIDTH;
    static constexpr float BLOCKHEIGHT = BoardGeometry::BLOCKHEIGHT;
    // Columns and rows of the level's play area; the whole board until a level sets them.
    static int BlockAreaWidth;
    static int BlockAreaHeight;
    // The object that stands for the cell in a tutorial: its piece's view, else the view of the
    // highest layer that holds an obstacle (else the topmost object of its layers), or none.
    platform::SceneObject* GetFtueObj(int x, int y) const;
    // Lifts the cell's piece and obstacle views above the tutorial mask (row * 100 + the layer's
    // depth + FTUE_DEPTH) and answers GetFtueObj. A cell the level does not define logs an error
    // and answers none.
    platform::SceneObject* ShowFtueLight(int x, int y);
    // Puts the cell's views back to their own sort orders (a cell the level does not define logs
    // the same error).
    void HideHightLight(int x, int y);
    // The tutorial trigger of the level start, for an animation event of the board template.
    void PlayShowGameZone();
    // The cells lifted now, in lifting order.
    std::vector<Position> m_ftueLights;

    // --- Chess pieces (play/GameLogicChess.cpp) ---
    // A chess piece waiting to climb, known again by its identity.
    struct ChessEntry {
        GameBlock* block = nullptr;
        int id = 0;
    };
    std::vector<ChessEntry> m_needJumpChess;
    // Queues the top chess piece of every column that nothing below it is about to leave.
    void CheckChess() override;
    // The chess piece at (x, y) has room to climb: a swappable piece that is not a chess piece
    // and is not being shoved stands above it.
    bool ChessPosCanJump(int x, int y) const;
    // Climbs the queued chess pieces that have room now; forceClear forgets the rest afterwards.
    void ChessJump(bool forceClear) override;

    // --- Post-move checks (play/GameLogicPostMove.cpp) ---
    // Lanterns with one hit left that were not hit in this move light up again.
    void CheckLantern() override;
    // Bow-tie boxes open or close (all open for the last move).
    void ChangeBowTieHPState() override;

    // Turns the piece on the cell into another element with a flight from `from` to `to`; the
    // eaten piece is credited as a plain piece of its own colour on arrival
    // (play/GameLogicPostMove.cpp).
    void EatBlockFlyCreationElement(platform::Vector3 from, platform::Vector3 to, int x, int y, GameElements element,
                                    TBlockColor color, const std::string& sprite, const std::string& preset,
                                    std::function<void()> action);

    // Raised when a hit on an element has completed.
    std::function<void(GameElements)> OnHittingSome;
    // The action, to run later only while this logic is still the open one.
    std::function<void()> WhileOpen(std::function<void()> action) override { return Guarded(std::move(action)); }

    // What the obstacle records ask of the running game (goal credit, views, effects, sounds) is
    // ObstacleServices(), the host's: the open logic's when one exists, else a neutral set.

    // The board is at rest: the level is in play, no swap is animated and nothing is locked, eaten
    // or dropping (the automatic moves join this with the level flow); with checkFlyCount nothing
    // flies.
    bool IsNothingMoving(bool checkFlyCount) const;

    // Run once when the board settles after a spent move while the level is in play (cleared after
    // the call unless it put a new callback in its place).
    std::function<void()> OnWaitUserAction;
    // The level flow's step once the board has settled while the level is in play: the hint is
    // forgotten and the finish check runs when the board is at rest. Settles are counted.
    void OnGameDropFinish() override;
    int DropFinishes() const { return m_dropFinishes; }

    // Per frame: plays the idle hint, copies the game clock into the board, runs the swap animation
    // and the board tick;
    // then, when a goal asked for it, nothing moves (nor flies) and no hit is queued, the finish
    // check.
    void Update();
    // The finish check of the level flow: goals reached start the end of the level, a moves level
    // without moves is lost. Clears needCheckStage; counts the checks it ran.
    void CheckStageFinish();
    int StageFinishChecks() const { return m_stageFinishChecks; }


    // --- Credit flights ---
    // Flies a pooled object (objectName from the state's pool; its child "Ani/GameElem" shows icon
    // when one is given) with the flying-icon preset from `from` to `to`, after `delay`, with the
    // preset's durations scaled by timeScale; onStart runs as it starts, onComplete when it has
    // played (both from the animation update, and only while this logic is still open). Without a
    // state to take the object from, nothing is shown but the flight keeps its schedule, so the
    // callbacks run when it would have started and arrived and no credit is ever lost. A clip
    // name plays that clip on the object's child "Ani" as the flight starts.
    void FlyCollect(const std::string& preset, const std::string& objectName, const std::string& icon,
                    const std::string& sound, platform::Vector3 from, platform::Vector3 to, float delay,
                    float timeScale, std::function<void()> onStart, std::function<void()> onComplete,
                    const std::string& clip = {}) override;
    // The view object of the element's layer on the cell (a multi-cell obstacle's sits at its
    // anchor), or none; and its world position (the cell's centre when there is no view).
    platform::SceneObject* GetLayerView(int x, int y, GameElements element) const override;
    platform::Vector3 GetLayerViewPos(int x, int y, GameElements element) const override;

    // --- Hints and reshuffle (play/GameLogicHelp.cpp) ---
    // Deals a reshuffle tries before it gives up.
    static constexpr int MaxResortDeals = 50;
    // The stored hint; UnAvailableResult when there is none.
    ExchangeReslut m_help = ExchangeReslut::UnAvailableResult;
    // Game time the idle-hint clock counts from; 0 until the level starts.
    float m_lastHelpTime = 0.0f;
    // The reshuffled pieces: world positions before and after the deal, and their new cells.
    std::vector<platform::Vector3> m_beforeRestorePos;
    std::vector<platform::Vector3> m_restorePos;
    std::vector<Position> m_restoreLogicPos;
    // The last reshuffle reached a board with a legal swap.
    bool m_resortSuccess = false;
    // How long the running effect state lasts (the reshuffle's flights); the level flow waits it out.
    float m_effectStateDuration = 0.0f;

    // The hint search over every cell's swap up and swap right. Without showAnim: whether any legal
    // swap exists. With showAnim: stores the best-scored swap as the hint (the first found on equal
    // scores) and answers whether one was stored.
    bool Help(bool showAnim);
    int GetHelpScore(const ExchangeReslut& er) const;
    // Slot 0..3 of an unfinished goal for the element (and colour, unless None), or -1.
    int FindUnFinishedCollectIndex(GameElements element, TBlockColor color) const;
    bool IsHelping() const { return m_help.result; }
    // Forgets a stored hint and restarts the idle clock.
    void ClearHelpPoint();
    // A swap starts: a hint it touches stops playing; any hint is forgotten.
    void ClearHelpPointOnSwitch(int p1x, int p1y, int p2x, int p2y);
    // Per frame: shows the stored hint after the idle time, and again after every further spell.
    void PlayIdleHelpAnimation();
    void ShowHelpAnim();
    // One deal of the free pieces onto their cells in random order; true when a legal swap exists
    // afterwards.
    bool AutoResort();
    // The reshuffle effect: deals until a legal swap exists (at most MaxResortDeals times) and flies
    // every dealt piece from its old to its new cell.
    void EffectStateResort();

    // Input is allowed now: the level runs (or, with a booster in use, its reward time has ended),
    // no swap is being animated, moves or time are left and no tutorial step is playing.
    bool IsMoveAble() const;

    // --- Touch input and swap selection (play/GameLogicTouch.cpp) ---
    // Board-local centre of a cell, the y as a distance downwards (views stand at (x, -y, 0)).
    static constexpr float BLOCKWIDTHHALF = BoardGeometry::BLOCKWIDTHHALF;
    static constexpr float BLOCKHEIGHTHALF = BoardGeometry::BLOCKHEIGHTHALF;
    static float GetXPos(float x) { return BoardGeometry::GetXPos(x); }
    static float GetYPos(float y) { return BoardGeometry::GetYPos(y); }
    static float GetXPos(const Position& pos) { return GetXPos(static_cast<float>(pos.x)); }
    static float GetYPos(const Position& pos) { return GetYPos(static_cast<float>(pos.y)); }
    // World offset of the board, subtracted from a touch's world point.
    static constexpr platform::Vector3 GameAreaOffetset{100000.0f, 99900.0f, 0.0f};
    // The camera the board is seen through (the level state gives it the level camera); without
    // one a screen point is taken as a world point.
    platform::Ref<platform::Camera> m_gameCamera;
    // The in-level booster in use (None when none).
    GameItem UsingItem = GameItem::None;

    // --- In-level boosters on a tapped cell (play/GameLogicBoosters.cpp) ---
    // (HasPopUI, the booster bar's selection mode, and IsStartTimeReward / IsTimeRewardPlaying,
    // a timed level's run, are the level flow's fields above.)
    // Each answers whether the booster took effect: the hammer hits whatever the cell holds on
    // top, the line boosters sweep the cell's row (Hor) or column (Ver) from the cell both ways.
    // A cell off the board, undefined, or with nothing a hit can strike takes no effect.
    bool HammerEat(int x, int y);
    bool InGameBoosterLineHorEat(int x, int y);
    bool InGameBoosterLineVerEat(int x, int y);
    // The level flow's speed; 0 stops all input.
    float GameSpeed = 1.0f;
    // Play statistics of the level; the first swap of a level starts a fresh record.
    StageStandard Standard;

    // The drag: where the touch began (when that cell could swap), a copy of it, and the cell the
    // drag swaps from; (-1, -1) for none.
    Position touchBeginPos{-1, -1};
    Position touchBeginGrid{-1, -1};
    Position m_touchMoveSelectPos{-1, -1};
    // The cell a first tap selected (shown by m_selectFrame); UnAvailablePos for none.
    Position m_clickMoveSelectPos = Position::UnAvailablePos;
    // The two cells of the swap being animated: from, to (x -1: none).
    std::array<Position, 2> m_selectedPos{};
    bool m_isValidUserAction = false;
    // Runs while a swap or a swap back is animated, for m_exchangeMoveTime seconds.
    Timer timerMoveBlock;
    float m_exchangeMoveTime = 0.0f;
    bool m_changeBack = false;
    platform::Ref<platform::Transform> m_selectFrame;

    // The gesture handlers (bound by InitRes, unbound when the board goes away).
    void OnTouchBegin(const platform::GestureEvent& gesture);
    void OnTouchMove(const platform::GestureEvent& gesture);
    void OnTouchEnd(const platform::GestureEvent& gesture);
    void OnTap(const platform::GestureEvent& gesture);
    void BindTouchGestures();
    void UnbindTouchGestures();
    // The board cell under a screen point (the nearest cell centre around it), or (-1, -1).
    Position GetBlockByTouch(float screenX, float screenY) const;
    // Sets (or, with a point off the board, clears) the two-tap selection and its frame.
    void SetClickMoveSelectedPos(int x, int y);
    void SetClickMoveSelectedPos(const Position& pos) { SetClickMoveSelectedPos(pos.x, pos.y); }
    // Starts animating a swap of the two cells, unless the level, its moves or the tutorial refuse.
    void MoveSelected(int p1x, int p1y, int p2x, int p2y);
    void ClearSelected();
    // Per frame: the swap animation; when it ends, the swap takes effect or is animated back.
    void ProcessMoveBlock();
    // One frame of the swap motion, moveTime seconds into it.
    void ProcessMoveBlock(int fromX, int fromY, int toX, int toY, float moveTime);
    // The bump of a refused drag on the piece of the first cell, towards the second.
    void PlayCantExchangeAnim(int blockX, int blockY, int toX, int toY);
    void PlayExchangeSpeedLine(int fromX, int fromY, int toX, int toY);

    // --- Board effects ---
    // One effect started on the board's particle node: its template name, position (board-local,
    // or a world position), rotation in degrees and sound.
    using BoardEffect = tovanest::BoardEffect;
    // Plays the effect (when the board has a particle node and effects run) and its sound; the
    // effect played, or none.
    std::shared_ptr<EffectBase> PlayBoardEffect(const BoardEffect& effect) override;
    // Told of every effect started through PlayBoardEffect.
    std::function<void(const BoardEffect&)> OnBoardEffect;

    // --- The board's host (BoardHost): what the board reads of the level ---
    GameArea* HostedArea() const override { return gameArea.get(); }
    tovanest::FlyBombManager* HostedFlyBombs() const override { return FlyBombManager.get(); }
    stage::ObstacleHitServices& HostedServices() override { return *m_obstacleServices; }
    StageStandard& HostedStandard() override { return Standard; }
    bool UsesSubWeight() const override { return useSubWeight; }
    void SetUseSubWeight(bool value) override { useSubWeight = value; }
    void MarkStageCheck() override { needCheckStage = true; }
    platform::Transform* ParticleNode() const override { return m_particleNode.get(); }
    platform::Transform* GridNode() const override { return m_gridNode.get(); }
    platform::Transform* CapsNode() const override { return m_capsNode.get(); }
    GridSprites& CellSprites(int x, int y) override {
        return m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    const std::map<Position, platform::Ref<platform::SceneObject>>& PortalExits() const override {
        return portalToList;
    }
    void RaiseHittingSome(GameElements element) override {
        if (OnHittingSome) OnHittingSome(element);
    }
    void RaiseWaitUserAction() override;

private:
    // The steps of the level's end (play/GameLogicFlow.cpp, play/GameLogicResults.cpp).
    void StartGame();
    void ProcessSugarCrush();
    void ProcessEndStepRewarding();
    void ProcessEndEatingSpecial();
    // The device's back key: opens the give-up question while the level is in play.
    void ProcessBackKey();
    void BookWin();
    void BookLoss();
    // Parts of the per-frame pass: a piece on a designer drop path level, a piece falling from
    // above its cell, the foam wobble under it, and its portal mirror (amount: the cells entered,
    // squeeze: the width factor of a fall).
    // The cells woken since the last frame join the pass; one cell drawn, true while it stays.
    void WakeDrawnCells();
    void AddDrawnCell(int x, int y);
    bool DrawCell(int x, int y);
    void DrawPathPiece(GameBlock& block, int x, int y);
    void DrawFallingPiece(GameBlock& block, int x, int y);
    void WobbleFoam(int x, int y);
    void PlaceMirror(GameBlock& block, int x, int y, float amount, float squeeze, bool pathForm);
    void DestroyMarkers(std::map<Position, platform::Ref<platform::SceneObject>>& markers);

    // The end-of-level reward tables from the board settings (a repeated element is logged and
    // skipped).
    void BuildBombCoinTables();
    // One fill of the board; false when a piece could not be made (every piece is then freed).
    bool FillOnce(int columnOffset);

    // Runs `action` later only while this logic is still the open one.
    std::function<void()> Guarded(std::function<void()> action);
    // The stagger rule: the extra delay grows by 0.05 s (capped at the element's eat duration)
    // while credits follow each other within 0.05 s, else it drops to 0; the last time becomes now.
    static void UpdateCollectDelay(float& delay, float& lastTime, GameElements element);
    bool AddTimeRewardCollect(int x, int y, float startDelay, std::function<void()> onStart);

    static int s_generation;
    int m_generation = 0;
    int m_stageFinishChecks = 0;
    int m_dropFinishes = 0;
    std::unique_ptr<ObstacleContainers> m_hitBoard;
    std::unique_ptr<stage::ObstacleHitServices> m_obstacleServices;
    // The gesture handlers bound by BindTouchGestures (0: none).
    std::array<int, 4> m_gestureIds{};
};

}  // namespace tovanest
