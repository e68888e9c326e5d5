/*
 * Maps element numbers to rule rows through one shared array of pointers, where null marks an
 * element without a row of its own. A bulk install replaces the whole array, while a single
 * registration swaps one entry and hands back the old pointer so that the caller can restore it.
 * Lookups read the array on each call, so a change shows at the next lookup. Nothing here copies
 * or frees a row.
 */
#include "board/kinds/ObstacleKinds.h"

#include <string>
#include <vector>

#include "board/MatchConfig.h"
#include "framework/services/GameDebug.h"

namespace tovanest {

namespace {

// The plain row: the pieces' layer, one hit point, no rules of its own.
constexpr ObstacleKind kPlain{
    .element = GameElements::None,
    .name = "None",
    .maxHp = 1,
    .layer = 5,
    .sideMatch = false,
    .underGround = true,
    .neverGenBlock = false,
    .fixedColour = false,
    .neverFixed = false,
    .reachedBy = KindStrength::AnyHit,
    .destroyedBy = KindStrength::AnyHit,
    .hp = KindHp::Slot,
    .anchor = KindAnchor::Cell,
    .target = KindTarget::WhileHpLeft,
    .hitStart = HitRoute::Slot,
    .hitEnd = HitRoute::Slot,
    .refusal = KindRefusal::None,
    .clear = KindClear::Ordinary,
    .duration = KindDuration::Piece,
    .flyBombScore = 10,
    .footprint = KindFootprint::Cell,
    .snapshotAnchor = KindSnapshotAnchor::None,
    .collect = CollectEffectType::FlyEffect,
    .canBeGoal = true,
    .abandoned = false,
    .zeroCountGoal = false,
    .layerView = UseLayerType::Default,
    .view = kNoViewYet,
    .image = KindImage::View,
    .prefab = kPrefabByLayer,
};

// A negative number gives false, so callers that index the table test n < 0 themselves.
constexpr bool IsPieceOrSpecial(int n) { return n >= 0 && n <= static_cast<int>(GameElements::FlyBomb); }

}  // namespace

ObstacleKinds::Rows& ObstacleKinds::Table() {
    static Rows rows{};
    return rows;
}

void ObstacleKinds::Install(std::span<const ObstacleKind* const> rows) {
    Rows filled{};
    for (const ObstacleKind* kind : rows) {
        if (kind == nullptr) continue;
        const int n = static_cast<int>(kind->element);
        // Duplicates are looked for in the new array, not the live one: the first row of an
        // element in the span wins, and rows installed earlier do not count.
        if (n < 0 || n >= Capacity || IsPieceOrSpecial(n) || filled[static_cast<std::size_t>(n)] != nullptr) {
            GameDebug::LogError("ObstacleKinds", "kind table row refused: " + std::string(kind->name));
            continue;
        }
        filled[static_cast<std::size_t>(n)] = kind;
    }
    Table() = filled;
    s_installed = !rows.empty();
}

bool ObstacleKinds::Installed() { return s_installed; }

bool ObstacleKinds::Has(GameElements element) {
    // The cast turns -1 into 4294967295, so the one size check below refuses negative elements
    // too.
    const auto n = static_cast<unsigned>(static_cast<int>(element));
    return n < Table().size() && Table()[n] != nullptr;
}

const ObstacleKind& ObstacleKinds::Plain() { return kPlain; }

std::span<const ObstacleKind* const> ObstacleKinds::All() {
    // Rebuilt on each call: asked by tools and tests, never in a frame.
    static std::vector<const ObstacleKind*> listed;
    // The returned span points into this shared vector, so the next call overwrites what an
    // earlier result shows.
    listed.clear();
    for (const ObstacleKind* kind : Table())
        if (kind != nullptr) listed.push_back(kind);
    return listed;
}

const ObstacleKind* ObstacleKinds::Register(const ObstacleKind& kind) {
    const int n = static_cast<int>(kind.element);
    if (n < 0 || n >= Capacity || IsPieceOrSpecial(n)) {
        GameDebug::LogError("ObstacleKinds", "no kind row can take element " + std::to_string(n));
        return nullptr;
    }
    const ObstacleKind*& slot = Table()[static_cast<std::size_t>(n)];
    const ObstacleKind* previous = slot;
    slot = &kind;
    return previous;
}

void ObstacleKinds::Unregister(GameElements element, const ObstacleKind* previous) {
    const int n = static_cast<int>(element);
    if (n < 0 || n >= Capacity || IsPieceOrSpecial(n)) return;
    // Writes without looking at the current entry, so nested registrations must be undone in
    // reverse: after A and then B on one element, B leaves by putting A back, then A by putting
    // back null.
    Table()[static_cast<std::size_t>(n)] = previous;
}

float ObstacleKinds::ConfiguredEatTime() { return MatchConfig::Instance().EatTime; }

}  // namespace tovanest
