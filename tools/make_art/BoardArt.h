#pragma once

#include <string>

#include "tools/make_art/Pen.h"

namespace tovanest::art {

// The board's sprites: the pieces (each colour its own shape), the specials, the floor and its
// border, every obstacle with its hit-point layers. A cell is the sprite's full square.
class BoardArt {
public:
    // Draws the sprite of that name; false when the board has no drawing of that name.
    static bool Draw(const std::string& name, Pen& pen);
    // A goal icon ("co_" and the element's name): the element as the board shows it, or its own
    // picture for those the board draws in parts.
    static bool Goal(const std::string& name, Pen& pen);
    // The piece of colour n (1..6): its shape, filled in its colour.
    static void Piece(Pen& pen, int colour, bool plain);
};

}  // namespace tovanest::art
