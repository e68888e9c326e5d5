// Level 1's tutorial as a player sees it, on the game's start scene: while the first step waits
// for its swap, everything but the two pointed pieces is dimmed (the screen around the board by
// the overlay's frame, the board by its own mask), the two pieces stay as bright as a piece with
// nothing over it, and the dragging finger shows on the swap; the second step blocks the screen
// without dimming it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/Position.h"
#include "framework/app/App.h"
#include "home/GameState.h"
#include "home/UILogin.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/png.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/FirstLevelWorld.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/UIFtue.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;
using testsupport::PixelAt;
using testsupport::ReadFile;
using testsupport::Rgb;

int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The overlay's dim: black at 70 %, so what lies under it keeps 30 % of its colour.
Rgb Dimmed(Rgb c) { return {c.r * 3 / 10, c.g * 3 / 10, c.b * 3 / 10}; }

// The colour in the middle of one of the game's sprites (drawn by tools/make_art into the build's
// art folder, beside the packed content).
Rgb SpriteCentre(const fs::path& file) {
    auto image = platform::decodePng(ReadFile(fs::path(TOVANEST_CONTENT_DIR).parent_path() / "art" / file));
    if (!image) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    return PixelAt(*image, image->width / 2, image->height / 2);
}

// The palette entry within `room` of c, or -1.
int Nearest(const std::vector<Rgb>& palette, Rgb c, int room) {
    int best = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        if (Distance(palette[i], c) <= room && (best < 0 || Distance(palette[i], c) < Distance(palette[static_cast<size_t>(best)], c))) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

class TutorialOverlayCapture : public ::testsupport::FirstLevelWorld {
protected:
    // The captured pixel at a screen point (bottom-left origin).
    static Rgb At(const platform::Image& image, platform::Vector2 p) {
        return PixelAt(image, static_cast<int>(p.x), image.height - 1 - static_cast<int>(p.y));
    }
    platform::Image Capture() {
        platform::Image screen;
        platform::ScreenCapture::captureToImage([&](const platform::Image& image) { screen = image; });
        host.step();
        return screen;
    }
};

TEST_F(TutorialOverlayCapture, TheFirstStepDimsAllButItsSwapAndShowsTheFinger) {
    EnterTheFirstLevel(0);
    ASSERT_TRUE(host.pumpUntil([] { return StepWaits(0); }, 600)) << "the first step waits for its swap";
    host.step(2);  // the finger shows on the next update
    const platform::Image step = Capture();
    ASSERT_GT(step.width, 0);

    const std::vector<Rgb> pieces = {SpriteCentre("board/sprites/item1.png"), SpriteCentre("board/sprites/item2.png"),
                                     SpriteCentre("board/sprites/item3.png"), SpriteCentre("board/sprites/item4.png"),
                                     SpriteCentre("board/sprites/item5.png"), SpriteCentre("board/sprites/item6.png")};
    std::vector<Rgb> dimmedPieces;
    for (const Rgb& c : pieces) dimmedPieces.push_back(Dimmed(c));
    constexpr int kRoom = 12;

    // The two pointed pieces: as bright as a piece with nothing over it. Their upper half is
    // probed, clear of the finger hanging below the pointer.
    for (const Position cell : {Position(3, 5), Position(4, 5)}) {
        SCOPED_TRACE("pointed cell " + cell.ToString());
        platform::Vector2 p = ScreenOf(cell);
        p.y += 25.0f;
        const Rgb seen = At(step, p);
        EXPECT_GE(Nearest(pieces, seen, kRoom), 0) << "a bright piece colour, seen " << seen;
    }
    // Cells away from them: their pieces under the board's mask.
    for (const Position cell : {Position(0, 1), Position(7, 2), Position(8, 9), Position(1, 8)}) {
        SCOPED_TRACE("cell " + cell.ToString());
        const Rgb seen = At(step, ScreenOf(cell));
        EXPECT_LT(Nearest(pieces, seen, 40), 0) << "not bright, seen " << seen;
        EXPECT_GE(Nearest(dimmedPieces, seen, kRoom), 0) << "a dimmed piece colour, seen " << seen;
    }

    // The dragging finger: its skin shows on the path from (3,5) to (4,5) (the pointer moves
    // along it and the finger hangs below and right of the pointer).
    const Rgb skin = SpriteCentre("ui/windows/sprites/ftue_finger.png");
    const platform::Vector2 from = ScreenOf({3, 5});
    const platform::Vector2 to = ScreenOf({4, 5});
    const float cell = to.x - from.x;
    int fingerPixels = 0;
    for (int y = static_cast<int>(from.y - 2.0f * cell); y <= static_cast<int>(from.y + 0.5f * cell); ++y) {
        for (int x = static_cast<int>(from.x - 0.5f * cell); x <= static_cast<int>(to.x + cell); ++x) {
            fingerPixels += Distance(At(step, {static_cast<float>(x), static_cast<float>(y)}), skin) <= kRoom ? 1 : 0;
        }
    }
    EXPECT_GE(fingerPixels, 400) << "the finger's skin near the swap";

    // Around the board the frame dims the screen; measured against the same points once the
    // tutorial is over. The second step (a tap anywhere) blocks the screen without dimming it.
    // Two points off the board: between the dialog and the board's frame, and below the frame.
    const platform::Vector2 outside[] = {{540.0f, ScreenOf({4, 1}).y + 1.8f * cell}, {540.0f, ScreenOf({4, 10}).y - 1.5f * cell}};
    Drag({3, 5}, {4, 5});
    ASSERT_TRUE(host.pumpUntil([] { return StepWaits(1); }, 900)) << "the second step";
    host.step(30);
    const platform::Image second = Capture();
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    platform::InputState& input = host.runtime().input();
    input.touchBegin(0, {w / 2.0f, h / 2.0f});
    host.step();
    input.touchEnd(0, {w / 2.0f, h / 2.0f});
    ASSERT_TRUE(host.pumpUntil([] { return !Overlay()->Activite(); }, 300)) << "the overlay goes";
    host.step(30);
    const platform::Image after = Capture();
    for (const platform::Vector2 p : outside) {
        SCOPED_TRACE("screen point " + std::to_string(p.x) + ", " + std::to_string(p.y));
        const Rgb clear = At(after, p);
        ASSERT_GT(std::max({clear.r, clear.g, clear.b}), 80) << "a bright point to dim";
        EXPECT_LE(Distance(At(step, p), Dimmed(clear)), kRoom) << "dimmed during the first step: " << At(step, p) << " of " << clear;
        EXPECT_LE(Distance(At(second, p), clear), kRoom) << "not dimmed during the second step: " << At(second, p) << " of " << clear;
    }
}

}  // namespace
}  // namespace tovanest
