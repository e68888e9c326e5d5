#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/CollectEffectType.h"
#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/UseLayerType.h"

namespace tovanest {

class GameArea;
class GridEatingCommand;

namespace stage {
class ObstacleHitServices;
}

// Every enum below starts with Unset: a row that forgets an entry is caught by the table test,
// a kind without rules of its own says so with a named value.

// Where the board reads a kind's hits left.
enum class KindHp : std::uint8_t {
    Unset,
    Slot,     // its layer slot in the cell
    Endless,  // never used up (GameRule::MAX_HP)
    Board,    // the row's boardHp, from the board's own record of the kind
    Record,   // the hit services' record (HitCommandBoard::GetRecordHp), 0 without one
};

// The cell a hit on the kind is queued at.
enum class KindAnchor : std::uint8_t {
    Unset,
    Cell,               // the cell hit
    Board,              // the row's boardAnchor, the cell itself without a record
    Record,             // the hit services' record anchor, the cell itself without one
    RecordUnlessLogic,  // the cell for the board logic, else as Record
};

// Whether the kind is still a target when the board picks what a hit on a cell strikes.
enum class KindTarget : std::uint8_t {
    Unset,
    WhileHpLeft,          // while it has hits left beyond those already queued
    Never,                // passed over
    UnlessHatsClosed,     // passed over once the board closed its hats
    UnlessKindClosed,     // passed over while the hit services call the kind closed
    UnlessEmittersGone,   // passed over once the board removed its emitters
};

// How a queued obstacle hit starts and ends.
enum class HitRoute : std::uint8_t {
    Unset,
    NoHits,     // it takes no hits: a hit aimed at it is refused
    Slot,       // the slot loses a hit point, credits its goal on the last one and is cleared at 0
    Container,  // handed to the kind's record (HitCommandBoard::EatBlockStart / EatBlockEnd)
    Own,        // the row's onHitStart / onHitEnd
};

// Whether a hit submitted for the kind is refused before it is queued.
enum class KindRefusal : std::uint8_t {
    Unset,
    None,
    BoxColour,               // a coloured box only takes hits of its colour, or strong hits
    Record,                  // its record decides, whatever the hit
    RecordUnlessStrong,      // its record decides unless the hit is strong or clears the cell
    RecordIfThereUnlessStrong,  // the same, and only while a record covers the cell
    UnlessStrong,            // only strong hits and cell clears
    DoorUnlessStrong,        // while a record covers the cell, its door decides unless the hit is strong
    LastPointUnlessStrong,   // more than one point left takes strong hits and cell clears only
    KindClosed,              // refused while the hit services call the kind closed
};

// What a hit that clears the cell does to the kind.
enum class KindClear : std::uint8_t {
    Unset,
    Ordinary,      // it is an ordinary hit
    Replace,       // it is replaced by an ordinary hit of the kind
    SpawnerToOne,  // the spawner's record is set to one hit left, then as Replace
};

// Which hits a piece-like kind takes.
enum class KindStrength : std::uint8_t {
    Unset,
    AnyHit,
    StrongOnly,            // only strong hits (and cell clears) reach it
    StrongOnlyAbovePoint1,  // the same while it has more than one point left
    NoHit,                 // no hit destroys it
    NoHitAtPoint2,         // no hit destroys it while it has two points
};

// The hit points a hit's duration is read with.
enum class KindDuration : std::uint8_t {
    Unset,
    Piece,      // a piece hit: the piece's kind and hp; others 1
    Record,     // the hit services' record (RecordHpForDuration), 1 without one
    OneOrTwo,   // the record's hp when it is 1, else 2
    One,        // always 1
};

// The cells a fly bomb aims at when it targets the kind.
enum class KindFootprint : std::uint8_t {
    Unset,
    Cell,        // one cell
    Square2,     // 2 x 2
    Square3,     // 3 x 3
    SoftSweets,  // 2 x 2, 2 x 1 or 1 x 2, 1 x 1 by the record's size
};

// Where the fly bombs' target snapshot finds the anchor of a multi-cell kind.
enum class KindSnapshotAnchor : std::uint8_t {
    Unset,
    None,    // no anchor: a one-cell kind
    Board,   // the row's boardAnchor
    Record,  // the hit services' record anchor
};

// The sprite a one-sprite view shows at some hit points.
enum class KindImage : std::uint8_t {
    Unset,
    View,               // the view name
    ViewAndHp,          // the view name and the hit points ("egg2")
    ViewAndHpWhileHit,  // the same, none at 0 points
    GoalView,           // the goal icon's sprite ("co_" and the view name)
    Own,                // the row's ownImage
};

// Whether a special may be made on a cell that holds the kind.
enum class KindSpecialSpot : std::uint8_t {
    Unset,
    Allowed,
    NotOnItsCell,   // not while it lies on its layer of the cell
    NotOnThePiece,  // not while the cell's piece is of the kind
};

// What a hit on a piece of the kind does beyond taking a point.
enum class KindPieceHit : std::uint8_t {
    Unset,
    Plain,             // it loses a point
    OpensOnLastPoint,  // its last point opens it: it becomes the special it hides, else one drawn at random
    MarksStep,         // it loses a point and remembers that it was hit in this move
    CountsForBowTies,  // its credit also counts for the bow-tie boxes, and once it is being removed it has
                       // no points left
    SpreadsCream,      // its removal spreads cream from its cell (0.2 s later after a cell clear)
};

// How a piece view of the kind shows its hit points.
enum class KindPieceIcon : std::uint8_t {
    Unset,
    Sprite,        // its main sprite shows the kind's sprite (GameUitil::GetElementImgStr)
    HpChildren,    // its main sprite is clear; of the children hpChildren + "2" and + "1", the one
                   // of its points shows
    HiddenInside,  // the piece it hides shows in its "Color" child, its own sprite with "_back" behind
    OpenOrShut,    // "Close" at 2 points, "Open" (opaque) below; "None" hidden
    ShellClips,    // its closing clip and sound at 2 points, its opening ones at 1
    BagByHp,       // the bag "luckybag" + points shows and is its main sprite; the lids at 1
    CakeLayers,    // its main sprite is clear; at 1 point the door effect, at 3 its clip and top layer
                   // start over
    Untouched,     // the view keeps what it shows
};

// What a piece view of the kind adds to its hit animation.
enum class KindHitShow : std::uint8_t {
    Unset,
    Plain,
    OnTopAtLastPoint,  // at its last point it is drawn 100 above its row
    HpDownSound,       // every hit also plays "sound_fourflowerhpdown"
};

// How the board counts the units of the kind that its goal can still get.
enum class KindGoalCount : std::uint8_t {
    Unset,
    DropsAndBoard,    // the refill's drops still to come and the units on the board now
    Records,          // its own count (ownCount): its records, or its cells
    RecordsAndBoard,  // its own count (ownCount) and the units on the board now
};

// How a goal of the kind reads the colour of what it is credited (the colours that match are the
// plain piece's).
enum class KindGoalColour : std::uint8_t {
    Unset,
    Ignored,      // any colour counts, and its goal keeps none
    HasOneOrNot,  // a goal with a colour counts units with one, a goal without counts units without
};

// A row's place in an ordered list of kinds counts from 1, and 0 is a kind the list does not hold;
// a row that forgets its place keeps this value, which the table test catches.
inline constexpr int kUnsetPlace = -1;

// The hooks of a kind whose hits go to a record of its own (an ObstacleContainers container).
// A null hook is a question the kind's record does not answer: the plain board's answer holds.
struct KindRecordRules {
    std::optional<Position> (*anchor)(const GameArea& area, int x, int y, bool logic) = nullptr;
    std::optional<int> (*hp)(const GameArea& area, int x, int y, bool forLogic) = nullptr;
    std::optional<int> (*durationHp)(const GameArea& area, int x, int y) = nullptr;
    // Only where a record is there by another test than durationHp.
    bool (*hasRecord)(const GameArea& area, int x, int y) = nullptr;
    std::optional<bool> (*refuses)(GameArea& area, const GridEatingCommand& command) = nullptr;
    // The spawner kinds.
    bool (*closed)() = nullptr;
    bool (*setHpToOne)(GameArea& area, const Position& cell) = nullptr;
    void (*start)(GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand& command, int x,
                  int y) = nullptr;
    void (*end)(GameArea& area, stage::ObstacleHitServices& services, int x, int y) = nullptr;
};

// What one obstacle kind is: its element and layer, hit points, how it is hit, how fly bombs see
// it, how its goal is credited and counted, the names it is drawn with, its places in the ordered
// lists of kinds, and how a piece of it is hit and drawn. One row per kind, one file per row,
// listed in the table that ObstacleKinds reads.
struct ObstacleKind {
    GameElements element = GameElements::None;
    // The element's name (ToString).
    std::string_view name;

    // --- What it is ---
    int maxHp = 0;           // default hit points
    int layer = 0;           // default cell layer (5 is the pieces' layer)
    bool sideMatch = false;  // a match on a neighbouring cell hits it
    bool underGround = false;  // a hit on a piece of this kind also reaches the obstacle under it
    bool neverGenBlock = false;  // no piece is ever made on a cell that holds it
    bool fixedColour = false;    // its colour is the level's, never the board's
    bool neverFixed = false;     // it never fixes its cell, whatever its layer
    // As a piece: which hits reach it, and which destroy it.
    KindStrength reachedBy = KindStrength::Unset;
    KindStrength destroyedBy = KindStrength::Unset;

    // --- How it is hit ---
    KindHp hp = KindHp::Unset;
    int (*boardHp)(const GameArea& area, int x, int y, bool forLogic) = nullptr;
    KindAnchor anchor = KindAnchor::Unset;
    std::optional<Position> (*boardAnchor)(const GameArea& area, int x, int y) = nullptr;
    KindTarget target = KindTarget::Unset;
    HitRoute hitStart = HitRoute::Unset;
    HitRoute hitEnd = HitRoute::Unset;
    void (*onHitStart)(GameArea& area, GridEatingCommand& command, int x, int y) = nullptr;
    void (*onHitEnd)(GameArea& area, GridEatingCommand& command, int x, int y) = nullptr;
    KindRefusal refusal = KindRefusal::Unset;
    KindClear clear = KindClear::Unset;
    KindDuration duration = KindDuration::Unset;
    // A hit waits for the one queued before it.
    bool queuesAfterLatest = false;
    // Seconds a hit takes at the given hit points; null: the configured eat time.
    float (*eatTime)(int hp) = nullptr;
    KindRecordRules records{};

    // --- Fly bombs ---
    int flyBombScore = 0;
    KindFootprint footprint = KindFootprint::Unset;
    KindSnapshotAnchor snapshotAnchor = KindSnapshotAnchor::Unset;

    // --- Goal ---
    CollectEffectType collect = CollectEffectType::FlyEffect;
    bool canBeGoal = true;        // a level can ask for it
    bool abandoned = false;       // a goal no level asks for any more
    bool zeroCountGoal = false;   // its goal may start at zero (the board makes more of it)

    // --- View ---
    // The kind of view that draws it on its layer (Default: the one-sprite view).
    UseLayerType layerView;
    // The base name of its sprites and pooled views; kNoViewYet when it has none yet.
    std::string_view view;
    KindImage image = KindImage::Unset;
    std::string (*ownImage)(TBlockColor color, int hp) = nullptr;
    // Names by hit points and colour; a null hook is the plain name: the goal icon "co_" and the
    // view name, the sound "sound_" and the view name, no eat effect, the "EatAnim" clip.
    std::string (*goalIcon)(TBlockColor color) = nullptr;
    std::string (*eatSound)(int hp) = nullptr;
    std::string (*eatEffect)(TBlockColor color, int hp) = nullptr;
    std::string (*eatAnim)(int hp) = nullptr;
    // The prefab its board view is made from; kPrefabByLayer: "GridPrefab" off the pieces' layer,
    // else "Block".
    std::string_view prefab;

    // --- Lists kept in order ---
    // Its place in the lists of kinds that are read in order (see kUnsetPlace).
    int unEliminateOrder = kUnsetPlace;  // the kinds hits never remove (GameRule::UnEliminateElement)
    int specialDropOrder = kUnsetPlace;  // the refill's order of special drops (GameRule::SpecialDropPrioritylevel)
    int editorDropOrder = kUnsetPlace;   // the level editor's drops (StageEditorUitil::DropElements)
    // The obstacles that cover more than one cell (GameUitil::BigGridElement); of two on one layer
    // of a cell, the earlier is the one fly bombs aim at.
    int bigGridOrder = kUnsetPlace;
    bool editorSpecial = false;  // one of the level editor's special blocks (StageEditorUitil::SpecialBlock)
    // Not listed among the kinds hits never remove, but a cell where it lies on its layer counts as
    // holding one (GameArea::HasUnEliminateElement).
    bool unEliminateCell = false;

    // --- Colour ---
    bool matchColour = false;   // it carries a colour that matches, as a plain piece does
    bool presetColour = false;  // it takes a colour preset by the level file

    // --- As a piece ---
    KindSpecialSpot specialSpot = KindSpecialSpot::Unset;
    KindPieceHit pieceHit = KindPieceHit::Unset;
    bool eatsWhileCollected = false;  // its hit animation plays even while its goal credit flies
    KindPieceIcon pieceIcon = KindPieceIcon::Unset;
    std::string_view hpChildren{};  // the stem of the children KindPieceIcon::HpChildren shows
    KindHitShow hitShow = KindHitShow::Unset;
    // Seconds its hit effect waits at the given hit points; null: none.
    float (*eatEffectDelay)(int hp) = nullptr;
    bool eatEffectOnLayer = false;  // its hit effect is a clip drawn over its own layer, not a burst
    bool cagesPiece = false;  // it cages a piece: set up with the cage's record, and counted for that piece's goal
    bool exitsBoard = false;  // it leaves the board through a fruit exit, and the cells under it are under a fruit
    bool neverSwapped = false;  // a piece of the kind is never swapped

    // --- Hits between cells ---
    bool weakSideMatch = false;  // a line's, bomb's or fly bomb's side match reaches a cell that holds it

    // --- Goal count ---
    KindGoalCount goalCount = KindGoalCount::Unset;
    KindGoalColour goalColour = KindGoalColour::Unset;
    bool recountedGoal = false;  // each refresh of the goals counts its goal's target anew
    int (*ownCount)(const GameArea& area, TBlockColor color) = nullptr;
};

inline constexpr std::string_view kNoViewYet = "(no view yet)";
inline constexpr std::string_view kPrefabByLayer = "(by layer)";

}  // namespace tovanest
