// The board as a player sees it: a fresh install goes straight into level 1, and a headless capture
// of the running game shows that level's board through the level camera: pieces in the piece
// colours over the checkered floor on the level's shape, and nothing beyond it. The run plays the
// level by its hints meanwhile, so a few cells may be caught with their piece on its way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/png.h"
#include "tests/support/CaptureFiles.h"

namespace {

namespace fs = std::filesystem;

using tovanest::testsupport::ReadFile;
using tovanest::testsupport::Rgb;

const auto& Pixel = tovanest::testsupport::PixelAt;

int Distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The colour in the middle of one of the board's sprites, read from the game's own art (drawn by
// tools/make_art into the build's art folder, beside the packed content).
Rgb SpriteCentre(std::string_view name) {
    const std::string bytes = ReadFile(fs::path(TOVANEST_CONTENT_DIR).parent_path() / "art/board/sprites" / (std::string(name) + ".png"));
    auto image = platform::decodePng(bytes);
    if (!image) {
        ADD_FAILURE() << "cannot read the sprite " << name;
        return {};
    }
    return Pixel(*image, image->width / 2, image->height / 2);
}

// Level 1's shape: '.' a cell of the level, '#' none (rows from the top).
constexpr std::array<std::string_view, 11> kLevelOne = {
    /*0 */ "#########",
    /*1 */ ".........",
    /*2 */ ".........",
    /*3 */ ".........",
    /*4 */ ".........",
    /*5 */ ".........",
    /*6 */ ".........",
    /*7 */ ".........",
    /*8 */ ".........",
    /*9 */ ".........",
    /*10*/ "#########",
};

// Where a point of the board lands in a 1080 x 1920 capture. The level camera stands on the match
// root and shows half of 19 cells (1045 board units) above and below its centre; the board hangs
// 100 units below the root and centres the level's used rectangle (here columns 0..8, rows 1..9).
struct BoardToScreen {
    static constexpr float kCell = 110.0f;
    static constexpr float kHalfHeight = 0.5f * 19.0f * kCell;
    static constexpr float kPixelsPerUnit = 960.0f / kHalfHeight;
    // Board-local centre of cell (x, y), offset by (dx, dy) board units (dy upward).
    static std::array<int, 2> At(int x, int y, float dx = 0.0f, float dy = 0.0f) {
        const float localX = -4.5f * kCell + kCell * static_cast<float>(x) + kCell / 2.0f + dx;
        const float localY = -(-5.5f * kCell + kCell * static_cast<float>(y) + kCell / 2.0f) + dy;
        return {static_cast<int>(540.0f + localX * kPixelsPerUnit), static_cast<int>(960.0f - (localY - 100.0f) * kPixelsPerUnit)};
    }
};

struct GameRun {
    bool exitedCleanly = false;
    std::string log;
    std::string png;
};

GameRun CaptureFreshInstall(int frames) {
    const fs::path dir = fs::temp_directory_path() / ("tovanest-board-capture-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "board.png";
    const std::string cmd = "'" + std::string(TOVANEST_APP_BINARY) + "' --headless --frames " + std::to_string(frames) +
                            " --capture " + std::to_string(frames) + ":'" + out.string() + "' --data-dir '" +
                            (dir / "data").string() + "' 2>'" + (dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    GameRun run;
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.log = ReadFile(dir / "stderr.txt");
    run.png = ReadFile(out);
    fs::remove_all(dir);
    return run;
}

TEST(LevelCapture, FreshInstallShowsLevelOnesBoard) {
    if (std::string_view(TOVANEST_APP_BINARY).empty()) GTEST_SKIP() << "built without the game executable";
    const GameRun run = CaptureFreshInstall(420);
    ASSERT_TRUE(run.exitedCleanly) << run.log;
    ASSERT_NE(run.log.find("Screen state: GameState"), std::string::npos) << "the run reaches level 1\n" << run.log;
    std::string error;
    auto image = platform::decodePng(run.png, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 1080);
    ASSERT_EQ(image->height, 1920);

    const std::vector<Rgb> pieces = {SpriteCentre("item1"), SpriteCentre("item2"), SpriteCentre("item3"),
                                     SpriteCentre("item4"), SpriteCentre("item5"), SpriteCentre("item6")};
    const std::vector<Rgb> floors = {SpriteCentre("grid0"), SpriteCentre("grid1")};
    // The start scene's sample widgets lay faint rows over part of the screen: colours are matched
    // with some room.
    constexpr int kRoom = 40;
    auto nearest = [](const std::vector<Rgb>& palette, Rgb c) {
        int best = -1;
        for (size_t i = 0; i < palette.size(); ++i) {
            if (Distance(palette[i], c) <= kRoom && (best < 0 || Distance(palette[i], c) < Distance(palette[static_cast<size_t>(best)], c))) {
                best = static_cast<int>(i);
            }
        }
        return best;
    };

    std::set<int> colours;
    int cells = 0, withPiece = 0, withFloor = 0;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 9; ++x) {
            SCOPED_TRACE("cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            const auto centre = BoardToScreen::At(x, y);
            // A quarter cell in from a corner: past the round piece, on the floor tile.
            const auto corner = BoardToScreen::At(x, y, -40.0f, 40.0f);
            const Rgb middle = Pixel(*image, centre[0], centre[1]);
            const Rgb floor = Pixel(*image, corner[0], corner[1]);
            if (kLevelOne[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') {
                EXPECT_LT(nearest(pieces, middle), 0) << "no piece outside the level's shape";
                EXPECT_LT(nearest(floors, floor), 0) << "no floor outside the level's shape";
                continue;
            }
            ++cells;
            const int piece = nearest(pieces, middle);
            if (piece >= 0) {
                ++withPiece;
                colours.insert(piece);
            }
            withFloor += nearest(floors, floor) >= 0 ? 1 : 0;
        }
    }
    EXPECT_GE(4 * withPiece, 3 * cells) << withPiece << " of " << cells << " cells show a piece colour";
    EXPECT_GE(4 * withFloor, 3 * cells) << withFloor << " of " << cells << " cells show the floor";
    EXPECT_GE(colours.size(), 3u) << "the pieces come in the level's colours";
}

}  // namespace
