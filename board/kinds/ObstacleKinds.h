#pragma once

#include <array>
#include <span>

#include "board/GameElements.h"
#include "board/kinds/ObstacleKind.h"

namespace tovanest {

// The table of obstacle kinds, looked up by element. The game's own rows (every kind from Box to
// TreasureMap) are installed at start-up, before any board is built, by the folder that defines
// them (ObstacleKindTable::Install, level/kinds); the test support does the same. Elements without
// a row (no element, the pieces and the specials) read the plain row: a one-slot kind on the
// pieces' layer with no rules of its own; so does every element while nothing is installed.
class ObstacleKinds {
public:
    ObstacleKinds() = delete;

    // Element numbers a row can take: the game's elements, and GameElements::Max and the number
    // after it for kinds that no level file stores (tests).
    static constexpr int Capacity = GameElementsCount + 2;

    // The row of the element; the plain row when none is registered.
    static const ObstacleKind& Of(GameElements element) {
        const auto n = static_cast<unsigned>(static_cast<int>(element));
        const Rows& rows = Table();
        if (n < rows.size() && rows[n] != nullptr) return *rows[n];
        return Plain();
    }
    static bool Has(GameElements element);
    // The row used for elements without one.
    static const ObstacleKind& Plain();
    // Every registered row, in element order.
    static std::span<const ObstacleKind* const> All();

    // Puts in the game's rows (not owned; they must outlive the table), in place of every row
    // there: a row for an element outside 0..Capacity-1, for a piece or a special, or a second row
    // for an element is logged and left out. No rows: the table is empty again.
    static void Install(std::span<const ObstacleKind* const> rows);
    // True once rows are installed (and until they are taken out again).
    static bool Installed();

    // Registers a row (not owned; it must outlive its registration) and returns the row it
    // replaces, or null. An element outside 0..Capacity-1, or one of the pieces and specials, is
    // logged and refused (null).
    static const ObstacleKind* Register(const ObstacleKind& kind);
    // Takes the row of the element out (a test's own kind), putting back `previous` when given.
    static void Unregister(GameElements element, const ObstacleKind* previous = nullptr);

    // The configured eat time (MatchConfig's EatTime), for rows that time their hits so at some
    // hit points.
    static float ConfiguredEatTime();

private:
    using Rows = std::array<const ObstacleKind*, Capacity>;
    static Rows& Table();
    static inline bool s_installed = false;
};

}  // namespace tovanest
