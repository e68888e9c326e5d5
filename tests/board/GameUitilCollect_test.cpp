// The presentation names goal credit asks for, at the edges of their tables.
#include "board/hits/GameUitil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;

TEST(GameUitilCollect, EdgesOfTheCreditTables) {
    struct Case {
        E element;
        CollectEffectType type;
    };
    // The list has cases for three expected types, and Max, passed as if it were a kind, must get
    // FlyEffect, so the lookup needs an answer for it too.
    for (const Case& c : std::vector<Case>{{E::Block, CollectEffectType::FlyEffect},
                                           {E::Box, CollectEffectType::IdleEffect},
                                           {E::Duckling, CollectEffectType::IdleEffect},
                                           {E::MoleBox, CollectEffectType::FlyEffect},
                                           {E::Emitter, CollectEffectType::BySelf},
                                           {E::Max, CollectEffectType::FlyEffect}}) {
        SCOPED_TRACE(ToString(c.element));
        EXPECT_EQ(GameUitil::GetCollectEffectType(c.element), c.type);
    }
    // Block puts the colour's number into the icon name, so Color3 gives co_item3, while a Box of
    // the same colour gets co_package_color with no number.
    EXPECT_EQ(GameUitil::GetCollectIcon(E::Block, C::Color3), "co_item3");
    EXPECT_EQ(GameUitil::GetCollectIcon(E::Box, C::Color3), "co_package_color");
    EXPECT_EQ(GameUitil::GetCollectIcon(E::FourFlower, C::None), "co_fourflower");
    EXPECT_EQ(GameUitil::GetCollectIcon(E::Cage, C::None), "co_") << "a kind without a stem";
    EXPECT_EQ(GameUitil::GetEatAudioStr(E::Egg, 5), "sound_cake2") << "hp above 2 counts as 2";
    EXPECT_EQ(GameUitil::GetEatAudioStr(E::Reward, 1), "sound_eatblock");
    EXPECT_EQ(GameUitil::GetEatAudioStr(E::NeonBox, 1), "sound_neonbox");
    EXPECT_EQ(GameUitil::GetEatEffectStr(E::Block, C::None, 1), "");
    // Colour and hp both go into the name here: Color2 at hp 3 gives Effect_Package_color2_3. The
    // empty results around it mean that a caller has to cope with no effect at all.
    EXPECT_EQ(GameUitil::GetEatEffectStr(E::Box, C::Color2, 3), "Effect_Package_color2_3");
    EXPECT_EQ(GameUitil::GetEatEffectStr(E::HardMachine, C::None, 0), "") << "nothing at hp 0";
}

}  // namespace
}  // namespace tovanest
