#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/RasterCommand.h"
#include "platform/render/RasterTarget.h"
#include "platform/scene/Color.h"

namespace platform {

// The screen's draws of one frame, kept to draw them tile by tile on the row pool's threads
// (RasterRowPool) and to redraw only the tiles whose draws changed since the last frame.
//
// A rasteriser given the frame (Rasterizer::setRecorder) records its draws here. Each draw lands
// on the tiles of kTileSize x kTileSize pixels its pixels can fall on, and each tile folds the
// draws it gets, in order, into one number: what they draw (the quad, its map, tint, texture
// rectangle, fill, clip, the mask's marks and mode) and what they draw from (the source's pixels
// by their PixelVersion, or by value for a small picture of no version). finish() then draws
// every tile whose number differs from the last frame's, each from the frame's background up,
// and leaves the others as they were: the picture is the very one a full redraw makes, as long
// as nobody but the frame writes the target between frames. Sources of no version larger than
// kSmallSource texels cannot be told apart from frame to frame: their tiles are always redrawn.
//
// The sources' pixels and the masks must stay as they were until the draws are made: before one
// of them changes, flush() draws what was recorded so far into every tile (and the rest of the
// frame too), which costs the frame its saving but never a pixel.
//
// Nothing is allocated once a frame of as many draws has been seen.
class RasterFrame {
public:
    static constexpr int kTileSize = 64;
    static constexpr int kSmallSource = 256;

    // Starts a frame into `target` (kept as it is: the last frame's picture), every pixel first
    // set to `background` (ignoring clip and mask, as a clear does). `redrawAll` draws every
    // tile of this frame, as does a target of another size or place than the last frame's.
    void begin(RasterTarget target, Color background, bool redrawAll);
    // Adds a draw of this frame; between begin() and finish().
    void record(const RasterCommand& command);
    // Draws everything recorded so far, into every tile; the rest of the frame is drawn into
    // every tile too. Between begin() and finish().
    void flush();
    // Draws what is left to draw and ends the frame; answers the pixels blended in the frame.
    int64_t finish();
    // The target was drawn by someone else: the next frame draws every tile.
    void forget() { m_known = false; }
    // Whether a frame is between begin() and finish().
    bool recording() const { return m_recording; }

    // The tiles of the target, and how many the last frame drew.
    int tileCount() const { return m_columns * m_rows; }
    int tilesDrawn() const { return m_tilesDrawn; }

    // A number for what a draw into a mask marks (RasterMask::noteDraw).
    static uint64_t maskDrawHash(const RasterPiece& piece, const RasterSource& source, float alphaCutoff);

private:
    static uint64_t hashOf(const RasterCommand& command);
    // Draws the pending commands into the listed tiles (all: every tile), on the pool.
    int64_t drawTiles(bool all);

    RasterTarget m_target;
    RasterTarget m_lastTarget;
    int m_columns = 0, m_rows = 0;
    bool m_recording = false;
    bool m_all = false;    // this frame draws every tile
    bool m_known = false;  // m_lastHashes describe the target's picture
    std::vector<uint64_t> m_hashes;      // this frame's, per tile
    std::vector<uint64_t> m_lastHashes;  // the last frame's
    std::vector<RasterCommand> m_commands;                // recorded, not drawn yet
    std::vector<std::vector<uint32_t>> m_tileCommands;   // per tile: indices into m_commands
    std::vector<int> m_drawTiles;                        // the tiles being drawn
    int64_t m_pixels = 0;
    int m_tilesDrawn = 0;
};

}  // namespace platform
