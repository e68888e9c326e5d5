// The piece view on a running board: one pooled view per template, its sprite, order, clips,
// placement, the impact shove and the portal mirror.

#include <gtest/gtest.h>

#include <string>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/HitType.h"
#include "board/TBlockColor.h"
#include "framework/app/AppExtensions.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board_view/BoardViewWorld.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;
using testing::LevelBuilder;

// A fixture that starts a seeded board and follows one piece in its middle. The helpers go through
// the piece's current view at each call, so they stay right after a change of element swaps that
// view. A part fetched earlier belongs to the old view and has to be looked up again.
class GameBlockViewTest : public testing::BoardViewWorld {
protected:
    void SetUp() override {
        // The corners of Rect are inclusive, so 0, 0, 8, 4 gives 9 columns by 5 rows and [4][2] is
        // the centre cell.
        Start(LevelBuilder().Full().Stage(7).Steps(20).Colors(4).Seed(1234).Goal(1, 1, 20).Rect(0, 0, 8, 4));
        piece = Area().m_blocks[4][2];
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the piece
        // without checking it again.
        ASSERT_NE(piece, nullptr);
    }
    platform::Transform* Part(std::string_view name) const {
        return AppExtensions::FindTransform(&piece->View()->transform(), name);
    }
    // A renderer without a sprite reads as an empty name, so a missing sprite fails as a plain
    // text mismatch instead of a null dereference.
    std::string Icon() const {
        const auto* icon = Part("Icon")->gameObject().getComponent<platform::SpriteRenderer>();
        return icon->sprite() ? icon->sprite()->name() : "";
    }
    platform::Animation& Clips() const { return *Part("Ani")->gameObject().getComponent<platform::Animation>(); }
    // The colour is a direct field write, so the sprite refresh comes last, once both the element
    // and the colour are in place.
    void Become(E element, C color) {
        piece->SetElement(element, true);
        piece->color = color;
        piece->RefreshBlockSprite();
    }

    // Borrowed from the board, not owned here. The pointer stays the same through a test, while
    // the view behind it may be replaced.
    GameBlock* piece = nullptr;
};

TEST_F(GameBlockViewTest, EachElementAndColourIsDrawnWithItsTemplateAndSprite) {
    struct Case {
        E element;
        C color;
        const char* templateName;
        const char* sprite;
        const char* idle;
    };
    // One piece passes through the rows in order, so every row also tests the change from the row
    // before. The last row turns a special back into a plain piece, which must leave nothing of
    // the special's look behind.
    const Case cases[] = {
        {E::Block, C::Color1, "Block", "item1", ""},
        {E::Block, C::Color6, "Block", "item6", ""},
        {E::LineHorizontal, C::Color2, "Bombhorizontal", "bomb_horizontal", "BombhorizontalIdle"},
        {E::LineVertical, C::Color3, "Bombvertical", "bomb_vertical", "BombverticalIdle"},
        {E::Bomb, C::Color4, "Bombbig", "bomb_big", "BombbigIdle"},
        {E::Rainbow, C::None, "RainbowPrefab", "rainbow", "RainbowIdle"},
        {E::FlyBomb, C::Color1, "Bomb_plane", "bomb_fly", "Bomb_flyIdel"},
        {E::Block, C::Color3, "Block", "item3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName + std::string(" ") + c.sprite);
        Become(c.element, c.color);
        ASSERT_NE(piece->View(), nullptr);
        EXPECT_NE(piece->View()->name().find(c.templateName), std::string::npos) << piece->View()->name();
        EXPECT_TRUE(piece->View()->activeSelf());
        EXPECT_EQ(&piece->View()->transform().parent()->gameObject(), &logic->m_capsNode->gameObject());
        EXPECT_EQ(piece->View()->transform().localScale(), GameBlock::BLOCK_SCALE);
        EXPECT_EQ(Icon(), c.sprite);
        // An empty idle name means that clips are not checked for the row, not that none may be
        // playing.
        if (*c.idle != '\0') {
            EXPECT_TRUE(Clips().isPlaying(c.idle));
        }
        EXPECT_EQ(piece->LastPrefabElement(), c.element);
    }
}

TEST_F(GameBlockViewTest, PlainPiecesKeepTheirViewAndASpecialHandsItBack) {
    // Kept as a raw pointer past the hand-over: a pooled view is switched off rather than
    // destroyed, so it can still be asked for its state afterwards.
    platform::SceneObject* plain = piece->View();
    Become(E::Block, C::Color2);
    EXPECT_EQ(piece->View(), plain) << "the same element never rebuilds";
    EXPECT_EQ(Icon(), "item2");

    // Hidden first, so that the active view found below can only come from the SetElement call.
    piece->SetVisible(false);
    piece->SetElement(E::Block, true);
    EXPECT_EQ(piece->View(), plain);
    EXPECT_TRUE(plain->activeSelf()) << "a refresh of the same element only shows it";

    Become(E::Bomb, C::None);
    platform::SceneObject* bomb = piece->View();
    EXPECT_NE(bomb, plain);
    EXPECT_FALSE(plain->activeSelf()) << "the plain view went back to the pool";
    EXPECT_TRUE(Pool().IsCacheObject(*plain));

    Become(E::Block, C::Color1);
    EXPECT_FALSE(bomb->activeSelf()) << "the special view went back to the pool";
    EXPECT_TRUE(piece->View()->activeSelf());
}

TEST_F(GameBlockViewTest, ACagedPieceShowsWhatItHoldsAndBecomesItWhenTheCageBreaks) {
    auto sprite = [this](std::string_view part) {
        const auto* renderer = Part(part)->gameObject().getComponent<platform::SpriteRenderer>();
        return renderer->sprite() ? renderer->sprite()->name() : std::string();
    };
    // The cage starts with Color2 and is then given a plain piece of Color3. Since the two differ,
    // the colour check below proves that the held colour replaced the old one.
    Become(E::IceCage, C::Color2);
    piece->SetIceCageElement(StageData::IceCageData(E::Block, 1, C::Color3));
    piece->RefreshBlockSprite();
    EXPECT_NE(piece->View()->name().find("IceCagePrefab"), std::string::npos);
    EXPECT_EQ(piece->color, C::Color3) << "a caged plain piece takes the colour it holds";
    EXPECT_EQ(sprite("Icon"), "icecage1");
    EXPECT_EQ(sprite("IconBack"), "icecage1_back");
    EXPECT_EQ(sprite("Color"), "item3");

    platform::SceneObject* cage = piece->View();
    // With no hits left TryChangeElement succeeds and the piece turns into what it held.
    // GetChangedElement then names the element it came from, the cage.
    piece->hp = 0;
    ASSERT_TRUE(piece->TryChangeElement());
    piece->RefreshBlockSprite();
    EXPECT_EQ(piece->GetChangedElement(), E::IceCage);
    EXPECT_NE(piece->View(), cage) << "the view is rebuilt for what came out";
    EXPECT_FALSE(cage->activeSelf());
    EXPECT_EQ(Icon(), "item3");
}

TEST_F(GameBlockViewTest, VisibilityScaleAndPlacementReachTheView) {
    platform::SceneObject* view = piece->View();
    piece->SetVisible(false);
    EXPECT_FALSE(piece->Visible());
    EXPECT_FALSE(view->activeSelf());
    piece->SetVisible(true);
    EXPECT_TRUE(view->activeSelf());

    piece->SetTransScale({50.0f, 60.0f, 1.0f});
    EXPECT_EQ(view->transform().localScale(), (platform::Vector3{50.0f, 60.0f, 1.0f}));
    piece->ResetScale();
    EXPECT_EQ(view->transform().localScale(), GameBlock::BLOCK_SCALE);

    piece->x_move = 10;
    piece->y_move = -30;
    piece->RefreshPosition(4, 2);
    EXPECT_EQ(piece->ViewCell(), Position(4, 2));
    // Rows count downwards while the view's y axis points up, so the sum of cell and offset is
    // negated as a whole. A y_move of -30 therefore draws the piece 30 units higher, and an x_move
    // of 10 draws it 10 to the right.
    EXPECT_EQ(view->transform().localPosition(),
              (platform::Vector3{GameLogic::GetXPos(4.0f) + 10.0f, -(GameLogic::GetYPos(2.0f) - 30.0f), 0.0f}));
    piece->SetTransRotation({0.0f, 0.0f, 90.0f});
    EXPECT_NEAR(view->transform().localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(GameBlockViewTest, PiecesSortByTheirLayerAndSpecialsAboveThePlainOnes) {
    const int layer = Area().GetElementLayerIndex(E::Block);
    // The expected order is the same for all three rows, so the row plays no part in it. Row 10
    // even lies below this board, whose last row is 4.
    for (int row : {0, 4, 10}) {
        piece->RefreshOrder(row, 3);
        EXPECT_EQ(piece->SortOrder(), GameLogic::GetLayerDepth(layer) + 3) << "row " << row;
    }
    Become(E::LineVertical, C::Color1);
    piece->RefreshOrder(2, 0);
    // A line bomb sorts by the layer above the plain pieces' layer, one step under that layer's
    // depth.
    EXPECT_EQ(piece->SortOrder(), GameLogic::GetLayerDepth(layer + 1) - 1);
    EXPECT_EQ(piece->View()->getComponent<platform::SortingGroup>()->sortingOrder(), piece->SortOrder());
}

TEST_F(GameBlockViewTest, ClipsPlayFromTheStartAndALandingNeverCutsAnother) {
    piece->PlayAnimation("DropDown");
    EXPECT_TRUE(Clips().isPlaying("DropDown"));
    piece->PlayAnimation("NoSuchClip");
    EXPECT_TRUE(Clips().isPlaying("DropDown")) << "an unknown clip is ignored";
    // The name is recorded even though no clip of that name was started, so LastAnimation tells
    // what was asked for, not what is playing.
    EXPECT_EQ(piece->LastAnimation(), "NoSuchClip");

    Become(E::Bomb, C::None);
    ASSERT_TRUE(Clips().isPlaying("BombbigIdle"));
    piece->PlayAnimation("DropDown");
    EXPECT_TRUE(Clips().isPlaying("BombbigIdle")) << "a landing bounce never cuts another clip";
    EXPECT_FALSE(Clips().isPlaying("DropDown"));

    // Stopping lasts: later play requests are dropped until RestartAnim. That call does not bring
    // the idle clip back, or the DropDown below would be refused as it was above.
    piece->StopAnim();
    EXPECT_FALSE(Clips().isPlaying());
    piece->PlayAnimation("BombbigIdle");
    EXPECT_FALSE(Clips().isPlaying()) << "clips are stopped";
    piece->RestartAnim();
    piece->PlayAnimation("DropDown");
    EXPECT_TRUE(Clips().isPlaying("DropDown"));
}

TEST_F(GameBlockViewTest, AHitPlaysItsClipOrAtTheLastHitWithoutOneHidesThePiece) {
    struct Case {
        const char* name;
        E element;
        int hp;
        HitType hitBy;
        const char* clip;
        bool visible;
    };
    // The hit points are those before the hit, so 1 means the last one. The plain piece has a clip
    // and stays visible to play it; in a merge it plays none, yet stays visible too. The egg has
    // no clip and vanishes at 1 but not at 2.
    const Case cases[] = {
        {"a plain piece", E::Block, 1, HitType::None, "EatAnim", true},
        {"a plain piece in a merge of two specials", E::Block, 1, HitType::MergeBomb, "", true},
        {"an egg with hits left", E::Egg, 2, HitType::None, "", true},
        {"an egg at its last hit", E::Egg, 1, HitType::None, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Become(c.element, C::Color1);
        piece->SetVisible(true);
        // Becoming an element may have started a clip, so it is stopped here; whatever plays
        // afterwards comes from PlayEatAnimation.
        Clips().stop();
        piece->hp = c.hp;
        piece->hitBy = c.hitBy;
        piece->PlayEatAnimation(4, 2);
        EXPECT_EQ(piece->View()->activeSelf(), c.visible);
        if (*c.clip != '\0') {
            EXPECT_TRUE(Clips().isPlaying(c.clip));
        } else {
            EXPECT_FALSE(Clips().isPlaying());
        }
    }
}

TEST_F(GameBlockViewTest, ASpecialsCreationHidesThePictureUntilItsWaitHasPassed) {
    struct Case {
        E special;
        float wait;
    };
    for (const Case c : {Case{E::Bomb, 1.3f}, Case{E::FlyBomb, 2.0f}, Case{E::LineVertical, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.special));
        Become(c.special, C::Color1);
        // Looked up after Become, because the new special has a view of its own.
        platform::Transform* pic = Part("Ani/G-PIC");
        int calls = 0;
        EXPECT_FLOAT_EQ(piece->PlayGenerateEffect(c.special, [&calls] { ++calls; }), c.wait);
        if (c.wait > 0.0f) {
            EXPECT_FALSE(pic->gameObject().activeSelf());
            // Advancing the clocks to 0.1 s before the wait and then 0.2 s further brackets the
            // moment: for the bomb's 1.3 s, nothing has happened at 1.2 s and the callback has run
            // by 1.4 s. A wait of 0 skips the first half.
            Timer::AdvanceClocks(c.wait - 0.1f);
            Timer::Update();
            EXPECT_EQ(calls, 0);
            EXPECT_FALSE(pic->gameObject().activeSelf());
        }
        Timer::AdvanceClocks(0.2f);
        Timer::Update();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(pic->gameObject().activeSelf());
        Timer::AdvanceClocks(5.0f);
        Timer::Update();
        EXPECT_EQ(calls, 1) << "once";
    }
}

TEST_F(GameBlockViewTest, AnImpactShovesThePictureAndSpringsBack) {
    Area().CurTime = 10.0f;
    piece->AddImpact({35.0f, 0.0f}, 0.0f, 2.0f);  // starts at 10.05 s, back after 0.4 s
    EXPECT_TRUE(piece->IsImpacting());
    piece->AddImpact({0.0f, 99.0f}, 0.0f, 1.0f);  // ignored while the first runs

    platform::Transform* pic = Part("Ani/G-PIC");
    Area().CurTime = 10.25f;  // 0.2 s in: 35 x 0.2 - 175 x 0.04 / 2 = 3.5 units
    piece->Update();
    // The picture hangs under a view scaled by 100, so 3.5 units are 0.035 in its local space.
    // This is the peak of the shove: at 0.4 s the same formula gives 14 - 14 = 0.
    EXPECT_NEAR(pic->localPosition().x, 0.035f, 1e-5f);
    // The second shove pushed along y alone, so a zero here shows that it was dropped and not
    // added to the first.
    EXPECT_FLOAT_EQ(pic->localPosition().y, 0.0f);
    EXPECT_FALSE(piece->ImpactEnded());

    // The shove ended at 10.45 s. The first update past that puts the picture back at exactly
    // zero, which is why the position is compared without a tolerance.
    Area().CurTime = 10.5f;
    piece->Update();
    EXPECT_TRUE(piece->ImpactEnded());
    EXPECT_FALSE(piece->IsImpacting());
    EXPECT_EQ(pic->localPosition(), platform::Vector3{});
    piece->Update();
    EXPECT_FALSE(piece->ImpactEnded()) << "only in the frame it ended";
}

TEST_F(GameBlockViewTest, TheMirrorIsACopyDrawnInsideTheBoardMask) {
    // The node holds the views of the other pieces as well, so the copy is found by the growth in
    // children; being appended last, it sits at the old count.
    const std::size_t before = logic->m_capsNode->gameObject().childCount();
    piece->CreateMirror();
    piece->CreateMirror();
    EXPECT_EQ(piece->MirrorCount(), 2);
    ASSERT_EQ(logic->m_capsNode->gameObject().childCount(), before + 1) << "one copy";
    // The Ref turns false once its object is destroyed, which lets the test ask about the mirror
    // after DestroyMirror. A raw pointer would dangle there.
    const platform::Ref<platform::SceneObject> mirror = &logic->m_capsNode->gameObject().child(before);
    for (const auto* sprite : mirror->getComponentsInChildren<platform::SpriteRenderer>(true)) {
        EXPECT_EQ(sprite->maskInteraction(), platform::SpriteMaskInteraction::VisibleInside);
    }
    EXPECT_FALSE(Pool().IsCacheObject(*mirror)) << "not pooled";
    // A single call removes the copy although CreateMirror ran twice, so the two need not be
    // paired.
    piece->DestroyMirror();
    EXPECT_FALSE(mirror) << "destroyed";

    // From here on the piece's own sprites are tested, not the copy's: masking can be switched on
    // for them and off again.
    piece->SetMaskAble(true);
    for (const auto* sprite : Part("Ani/G-PIC")->gameObject().getComponentsInChildren<platform::SpriteRenderer>(true)) {
        EXPECT_EQ(sprite->maskInteraction(), platform::SpriteMaskInteraction::VisibleInside);
    }
    EXPECT_EQ(piece->SortOrder(), GameLogic::GetLayerDepth(Area().GetElementLayerIndex(E::Block)) - 1);
    piece->SetMaskAble(false);
    EXPECT_EQ(Part("Icon")->gameObject().getComponent<platform::SpriteRenderer>()->maskInteraction(),
              platform::SpriteMaskInteraction::None);
}

}  // namespace
}  // namespace tovanest
