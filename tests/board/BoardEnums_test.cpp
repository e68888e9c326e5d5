/*
 * Pins down the numbers and printed names of the board's enums, the starting values of its small
 * records, and the JSON form of BigGridData. Enum members are cast to int and compared with
 * literals, while ToString must give back the member's own spelling, or the plain number when no
 * member has that value. The record tests then check defaults, constructor arguments and a round
 * trip through JSON text. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "board/BigGridData.h"
#include "board/BlockState.h"
#include "board/GameElements.h"
#include "board/GameLayer.h"
#include "board/GameMode.h"
#include "board/GridFlag.h"
#include "board/HitType.h"
#include "board/MatchResult.h"
#include "board/PrePlayingItems.h"
#include "board/StageStandard.h"
#include "board/TBlockColor.h"
#include "board/TDirection.h"
#include "board/UseLayerType.h"
#include "platform/json/Json.h"

namespace tovanest {
namespace {

// The numbers are stored in level files; a renumbered member would misread every level.
TEST(BoardEnumsTest, StoredNumbersAndNames) {
    // Holds a member's number and printed name next to the literals they must equal. Both are
    // computed while the table is built, so one loop can check enums of different types.
    struct Case {
        int value;
        int expected;
        std::string name;
        std::string expectedName;
    };
    // Rows near the end of an enum guard the numbers before them: a member inserted earlier
    // without a number of its own would shift them. Destory is spelled as the enum spells it,
    // because ToString must return exactly that. The last two rows never call ToString, so they
    // check the number alone.
    const Case cases[] = {
        {int(GameElements::None), 0, ToString(GameElements::None), "None"},
        {int(GameElements::FlyBomb), 6, ToString(GameElements::FlyBomb), "FlyBomb"},
        {int(GameElements::Box), 7, ToString(GameElements::Box), "Box"},
        {int(GameElements::Curtain), 24, ToString(GameElements::Curtain), "Curtain"},
        {int(GameElements::Link), 31, ToString(GameElements::Link), "Link"},
        {int(GameElements::BowTieBox), 48, ToString(GameElements::BowTieBox), "BowTieBox"},
        {int(GameElements::GameAreaSeed), 55, ToString(GameElements::GameAreaSeed), "GameAreaSeed"},
        {int(GameElements::TreasureMap), 61, ToString(GameElements::TreasureMap), "TreasureMap"},
        {int(GameElements::Max), 62, ToString(GameElements::Max), "Max"},
        {int(TBlockColor::Color6), 6, ToString(TBlockColor::Color6), "Color6"},
        {int(TBlockColor::MaxCount), 7, ToString(TBlockColor::MaxCount), "MaxCount"},
        {int(HitType::SideMatch), 7, ToString(HitType::SideMatch), "SideMatch"},
        {int(HitType::CreationPumpkin), 12, ToString(HitType::CreationPumpkin), "CreationPumpkin"},
        {int(BlockState::ChangingElement), 6, ToString(BlockState::ChangingElement), "ChangingElement"},
        {int(BlockState::Destory), 8, ToString(BlockState::Destory), "Destory"},
        {int(TDirection::None), -2, ToString(TDirection::None), "None"},
        {int(TDirection::EDir_InSitu), -1, ToString(TDirection::EDir_InSitu), "EDir_InSitu"},
        {int(TDirection::EDir_Left), 3, ToString(TDirection::EDir_Left), "EDir_Left"},
        {int(TDirection::EDir_LeftUp), 7, ToString(TDirection::EDir_LeftUp), "EDir_LeftUp"},
        {int(GridFlag::Portal), 2, ToString(GridFlag::Portal), "Portal"},
        {int(GridFlag::Max), 5, ToString(GridFlag::Max), "Max"},
        {int(GameLayer::Layer5), 5, ToString(GameLayer::Layer5), "Layer5"},
        {int(GameLayer::Max), 11, ToString(GameLayer::Max), "Max"},
        {int(UseLayerType::Crucible), 26, ToString(UseLayerType::Crucible), "Crucible"},
        {int(UseLayerType::GameAreaSeed), 33, ToString(UseLayerType::GameAreaSeed), "GameAreaSeed"},
        {int(GameMode::League), 1, "", ""},
        {int(PrePlayingItems::Type::AddStep), 2, "", ""},
    };
    // The trace puts the row's name into a failure message, and EXPECT lets the remaining rows run
    // after a mismatch.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedName);
        EXPECT_EQ(c.value, c.expected);
        EXPECT_EQ(c.name, c.expectedName);
    }
    // Checked at compile time, so a changed underlying type stops the build.
    static_assert(std::is_same_v<std::underlying_type_t<UseLayerType>, std::uint8_t>);
    // None is 0 and Max is 62, so the count covers the numbers 0 to 61 and leaves Max itself out.
    EXPECT_EQ(GameElementsCount, 62);
    EXPECT_EQ(GameLayerCount, 11);
}

// 62 still prints as Max, so 63 is the first number above GameElements without a name. TDirection
// has members at -1 and -2, so its first unnamed number below is -3, while -1 already has no name
// in GameElements.
TEST(BoardEnumsTest, ValuesThatNameNoMemberPrintTheirNumber) {
    EXPECT_EQ(ToString(static_cast<GameElements>(63)), "63");
    EXPECT_EQ(ToString(static_cast<GameElements>(-1)), "-1");
    EXPECT_EQ(ToString(static_cast<TDirection>(-3)), "-3");
    EXPECT_EQ(ToString(static_cast<GameLayer>(12)), "12");
}

TEST(BoardEnumsTest, SmallRecordsStartAtZero) {
    // Being constexpr, this line also requires Empty to be usable in a constant expression.
    constexpr MatchResult empty = MatchResult::Empty;
    EXPECT_EQ(empty.genPos, Position(0, 0));
    EXPECT_EQ(empty.genElement, GameElements::None);
    EXPECT_EQ(empty.totalSameColorCount, 0);
    EXPECT_FALSE(empty.reslut);

    const StageStandard standard;
    // One sum covers five counters; a single counter starting at another value would move the
    // total off 0.
    EXPECT_EQ(standard.TotalMovePoints + standard.LastStepMovepoints + standard.BigChangeCount +
                  standard.FirstBigChangeStep + standard.RainbowToSpecialCount,
              0);

    // GetId must return 4, the third constructor argument, and not the item's number 11.
    const PrePlayingItems item(static_cast<GameItem>(11), PrePlayingItems::Type::SettingSail, 4);
    EXPECT_EQ(static_cast<int>(item.item), 11);
    EXPECT_EQ(item.type, PrePlayingItems::Type::SettingSail);
    EXPECT_EQ(item.GetId(), 4);
}

TEST(BoardEnumsTest, BigGridDataWritesItsFieldsInOrder) {
    BigGridData data;
    data.PositionArray = {{1, 2}, {2, 2}};
    data.ID = 3;
    data.SpriteName = "big";
    data.SpriteSize = {2, 1};
    // The whole text is compared, so field order, spelling and defaults all count: Strenth,
    // SpriteOffset, GenObj, GenType and EditImg are not set above and must still be written.
    EXPECT_EQ(platform::json::toJson(data),
              R"({"PositionArray":[{"x":1,"y":2},{"x":2,"y":2}],"ID":3,"Strenth":0,"SpriteName":"big",)"
              R"("SpriteSize":{"x":2,"y":1},"SpriteOffset":{"x":0,"y":0},"GenObj":0,"GenType":0,"EditImg":""})");
    const auto back = platform::json::fromJson<BigGridData>(platform::json::toJson(data));
    // ASSERT stops the test here, because the lines below dereference the result and need it to
    // hold a value.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->PositionArray, data.PositionArray);
    EXPECT_EQ(back->SpriteSize, data.SpriteSize);
}

}  // namespace
}  // namespace tovanest
