/*
 * Checks how sprites are laid out on atlas pages and how path patterns select files. The atlas
 * tests hand a list of named sizes to the packer and read back page sizes and placements, first as
 * exact positions for one small set, then as limits on page size and padding. The pattern test is
 * a plain table of pattern, path and expected answer, and shares nothing with the atlas tests.
 */
#include <gtest/gtest.h>

#include "tools/pack_content/AtlasPacker.h"
#include "tools/pack_content/Glob.h"

namespace platform::pack {
namespace {

TEST(AtlasPackerTest, ShelvesByHeightThenNameWithPadding) {
    // Tallest first; equal heights by name; a shelf is as tall as its first sprite.
    const std::vector<AtlasPacker::Item> items = {{"b", 4, 4}, {"a", 4, 4}, {"tall", 3, 9}, {"wide", 20, 2}};
    auto result = AtlasPacker::pack(items);
    ASSERT_TRUE(result.ok) << result.error;
    // A 16 pixel page is too narrow for the widest sprite, which needs 20 + 2 + 2 = 24, so the
    // next power of two is expected.
    ASSERT_EQ(result.pageSizes, std::vector<int>{32});
    struct Expect {
        const char* name;
        int x, y;
    };
    // 32 wide: tall(2..5) a(7..11) b(13..17), then wide (20+2+2 > 32-17) on the next shelf.
    const Expect expected[] = {{"tall", 2, 2}, {"a", 7, 2}, {"b", 13, 2}, {"wide", 2, 13}};
    ASSERT_EQ(result.placements.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const auto& p = result.placements[i];
        // Placements come in packing order, and item is the index into the caller's list: the
        // first placement is "tall", which is items[2]. The last y is 2 + 9 + 2 = 13, below the
        // first shelf.
        EXPECT_EQ(items[static_cast<size_t>(p.item)].name, expected[i].name) << i;
        EXPECT_EQ(p.x, expected[i].x) << expected[i].name;
        EXPECT_EQ(p.y, expected[i].y) << expected[i].name;
        EXPECT_EQ(p.page, 0);
    }
}

TEST(AtlasPackerTest, PageSizesAndOverflow) {
    struct Case {
        const char* what;
        std::vector<AtlasPacker::Item> items;
        bool ok;
        std::vector<int> pages;
    };
    // Padding of 2 on both sides decides each size: 1 + 4 = 5 gives a page of 8, 12 + 4 fits 16
    // exactly, 13 + 4 = 17 needs 32. A side of 4092 fills the largest page, so a second such
    // sprite opens a new page, and 4093 fits none.
    const Case cases[] = {
        {"nothing", {}, true, {}},
        {"one pixel", {{"p", 1, 1}}, true, {8}},
        {"exact fit with padding", {{"p", 12, 12}}, true, {16}},
        {"one over", {{"p", 13, 12}}, true, {32}},
        {"largest page", {{"p", 4092, 4092}}, true, {4096}},
        {"two largest pages", {{"p", 4092, 4092}, {"q", 4092, 4092}}, true, {4096, 4096}},
        {"too big", {{"p", 4093, 10}}, false, {}},
        {"empty sprite", {{"p", 0, 10}}, false, {}},
    };
    for (const auto& c : cases) {
        auto result = AtlasPacker::pack(c.items);
        EXPECT_EQ(result.ok, c.ok) << c.what;
        if (!c.ok) {
            EXPECT_NE(result.error.find("'p'"), std::string::npos) << c.what;
            continue;
        }
        EXPECT_EQ(result.pageSizes, c.pages) << c.what;
        for (const auto& p : result.placements) {
            const auto& item = c.items[static_cast<size_t>(p.item)];
            const int size = result.pageSizes[static_cast<size_t>(p.page)];
            EXPECT_GE(p.x, AtlasPacker::Padding) << c.what;
            EXPECT_LE(p.x + item.width + AtlasPacker::Padding, size) << c.what;
            EXPECT_LE(p.y + item.height + AtlasPacker::Padding, size) << c.what;
        }
    }
}

TEST(GlobTest, Patterns) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    // Two stars cross folders and may stand for no folder at all, one star stays inside a folder,
    // and a question mark takes exactly one character. The whole path has to match, so a longer
    // ending fails, and dots and brackets are literal.
    const Case cases[] = {
        {"ui/hud/**", "ui/hud/a.png", true},
        {"ui/hud/**", "ui/hud/sprites/a.png", true},
        {"ui/hud/**", "ui/hudx/a.png", false},
        {"ui/hud/sprites/*.png", "ui/hud/sprites/icon_coin.png", true},
        {"ui/hud/sprites/*.png", "ui/hud/sprites/deep/icon.png", false},
        {"ui/hud/sprites/*.png", "ui/hud/sprites/icon.png.meta.json", false},
        {"a/**/b.txt", "a/b.txt", true},
        {"a/**/b.txt", "a/x/y/b.txt", true},
        {"icon_?.png", "icon_1.png", true},
        {"icon_?.png", "icon_10.png", false},
        {"data(1).json", "data(1).json", true},
        {"a.b", "axb", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Glob(c.pattern).matches(c.path), c.matches) << c.pattern << " ~ " << c.path;
}

}  // namespace
}  // namespace platform::pack
