#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

struct Position;
enum class TDirection : int;

namespace stage {
class BandTape;
class HardPipe;
class GrowGrass;
}  // namespace stage

// What the strip views (tape, pipe, vine) share: their records at a cell, the leaves taken from
// the template or copied from its leaf prototype, and the board positions of the cells along a
// strip.
class StripLeaves {
public:
    StripLeaves() = delete;

    static const stage::BandTape* BandTapeAt(const Position& cell);
    static const stage::HardPipe* HardPipeAt(const Position& cell);
    static const stage::GrowGrass* GrowGrassAt(const Position& cell);

    // The leaf named so below the group, or a copy of the prototype made there under that name.
    static platform::SceneObject* TakeOrMake(const platform::SceneObject* root, platform::SceneObject* group,
                                             const platform::SceneObject* prototype, const std::string& name);
    // The world position of the cell `step` cells from the anchor in that direction.
    static platform::Vector3 CellAlong(const Position& anchor, TDirection direction, int step);
    // The length written as decimal text by the obstacle rules; 0 for anything else.
    static int LengthOf(const std::string& text);
};

}  // namespace tovanest
