// The flying preset: its carriers (sprite or carried object, scale, sorting order, parent), the
// conversion of every position through the screen into the animation camera's world, the delay
// that hides a carried object, the start transform, the restore at the end, merged flights and
// the release of carrier and carried object.
#include "ui/animation/AgileManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/ui/AgilePresetTestSupport.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {
namespace {

using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;
using testing::LogicErrorOf;

// The tests build a flight with chained calls on the mode that Mode1 returns, call Play, and
// inspect the carrier that GetTrans() gives. The game clock moves on only where a test calls
// RunUntil, so a check placed right after Play sees the state that Play itself left behind.
class AgileFlight : public testing::PresetWorld {
protected:
    // Needs a mode that has been played and has a carrier, since neither the carrier nor its
    // transform is checked before use.
    static platform::SortingGroup* GroupOf(AgileManager::Mode1Agile* mode) {
        return mode->GetTrans()->getComponent<platform::SortingGroup>();
    }
    // An object counts as playing when its UIAgileObject is in the shared list of playing agiles.
    // A null object, or one without that component, answers false and not an error.
    static bool Playing(SceneObject* obj) {
        auto* agile = obj ? obj->getComponent<UIAgileObject>() : nullptr;
        const auto& playing = UIAgileObject::m_playingAgiles;
        return agile && std::find(playing.begin(), playing.end(), platform::Ref<UIAgileObject>(agile)) != playing.end();
    }
};

// Compares axis by axis, so a failure names the axis that is off. The tolerance is absolute and
// takes the unit of the vectors passed in: pixels for screen points, world units for positions.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The scale depends on what is carried: 100 by 100 for a sprite or a plain object, the given size
// for a sized sprite, and 1 for a UI element.
TEST_F(AgileFlight, TheCarrierKindSetsItsScaleSpriteAndContent) {
    SceneObject& piece = Make("Piece");
    SceneObject& label = Make("Label");
    // The rect transform is what makes this object a UI element. Without it the label would be
    // treated like the piece and its carrier would be scaled to (100, 100, 1).
    label.transform().makeRect();
    struct Case {
        const char* label;
        std::function<AgileManager::Mode1Agile*(AgileManager::Mode1Agile*)> setUp;
        Vector3 scale;
        const char* sprite;  // shown by the carrier's renderer; none for an object carrier
        // Null for the sprite carriers, which skips the checks on a carried object.
        SceneObject* carried;
    };
    // A given size of (50, 60) becomes the scale (50, 60, 0): z is 0 there, while the carriers
    // without a size have z at 1.
    const Case cases[] = {
        {"a sprite", [](auto* m) { return m->Image("agile_star"); }, {100, 100, 1}, "agile_star", nullptr},
        {"a sprite of a size", [](auto* m) { return m->Image("agile_star", Vector2(50, 60)); }, {50, 60, 0},
         "agile_star", nullptr},
        {"an object", [&](auto* m) { return m->Object(&piece); }, {100, 100, 1}, nullptr, &piece},
        {"a UI element", [&](auto* m) { return m->Object(&label); }, {1, 1, 1}, nullptr, &label},
    };
    // The clock stands still in this loop, so each carrier is examined at the very start of its
    // flight.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AgileManager::Mode1Agile* mode = AgileManager::Mode1("Rise");
        c.setUp(mode)->Play();
        SceneObject* carrier = mode->GetTrans();
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->transform().localScale(), c.scale);
        EXPECT_TRUE(Playing(carrier));
        if (c.sprite) {
            // The renderer is searched for below the carrier too, and its own object must be
            // active, or the right sprite would be set but not drawn.
            auto* renderer = carrier->getComponentInChildren<platform::SpriteRenderer>(true);
            ASSERT_NE(renderer, nullptr);
            EXPECT_TRUE(renderer->gameObject().activeSelf());
            ASSERT_NE(renderer->sprite().get(), nullptr);
            EXPECT_EQ(renderer->sprite()->name(), c.sprite);
        }
        // With a local position of zero and a local scale of one, the carrier alone decides where
        // the carried object is and how large it looks.
        if (c.carried) {
            const platform::Transform& t = c.carried->transform();
            EXPECT_EQ(t.parent(), &carrier->transform());
            EXPECT_EQ(t.localPosition(), Vector3::zero());
            EXPECT_EQ(t.localScale(), Vector3::one());
            EXPECT_EQ(c.carried->layer(), carrier->layer()) << "on the carrier's render layer";
            EXPECT_TRUE(c.carried->activeSelf());
        }
    }
}

// The second of the two content calls throws, in either order, so a wrong chain fails while it is
// being built and before anything plays.
TEST_F(AgileFlight, ObjectAndImageAreExclusive) {
    SceneObject& piece = Make("Piece");
    const std::string exclusive = "调用错误!Object和Image为互斥方法!";
    EXPECT_EQ(LogicErrorOf([&] { AgileManager::Mode1("Rise")->Image("x")->Object(&piece); }), exclusive);
    // Object() without an argument is refused after Image as well: the conflict lies in the call,
    // not in the object passed.
    EXPECT_EQ(LogicErrorOf([&] { AgileManager::Mode1("Rise")->Image("x")->Object(); }), exclusive);
    EXPECT_EQ(LogicErrorOf([&] { AgileManager::Mode1("Rise")->Object(&piece)->Image("x"); }), exclusive);
    // The Image overload with a size reports the conflict in words of its own, so the shared text
    // does not fit here.
    EXPECT_EQ(LogicErrorOf([&] { AgileManager::Mode1("Rise")->Object(&piece)->Image("x", Vector2(50, 60)); }),
              "调用错误!当Atlas为Object时 不能调用Image");
}

// The board and the UI have cameras of their own, of different sizes and places; the carrier
// flies in the animation camera's world and must be seen where each point is seen.
TEST_F(AgileFlight, AFlightFromTheBoardToAUiButtonStartsOverTheCellAndLandsOnTheButton) {
    // An orthographic size is half the visible height. On a screen of 1080 by 1920 this camera
    // sees 5 units up and down and 5 * 1080 / 1920 = 2.8125 to each side, which takes in the cell
    // at (1, 2).
    SceneObject& boardCameraObject = Make("BoardCamera");
    boardCameraObject.transform().setPosition({0, 0, -10});
    auto& boardCamera = boardCameraObject.addComponent<platform::Camera>();
    boardCamera.setOrthographicSize(5);
    // Placed 500 units aside, so no point lies in the view of both cameras. It sees 12 units up
    // and down and 6.75 to each side of x = 500, which takes in the button at (503, 8).
    SceneObject& uiCameraObject = Make("UICamera");
    uiCameraObject.transform().setPosition({500, 0, -10});
    auto& uiCamera = uiCameraObject.addComponent<platform::Camera>();
    uiCamera.setOrthographicSize(12);
    // The higher depth draws this camera after the board camera. That settles the fallback tested
    // below, where a point that no camera sees goes to the board camera.
    uiCamera.setDepth(1);

    const Vector3 cell(1, 2, 0);
    const Vector3 button(503, 8, 0);
    EXPECT_EQ(AgileManager::Mode1Agile::GetWorkingCamera(cell), &boardCamera);
    EXPECT_EQ(AgileManager::Mode1Agile::GetWorkingCamera(button), &uiCamera);
    EXPECT_EQ(AgileManager::Mode1Agile::GetWorkingCamera({9000, 9000, 0}), &boardCamera)
        << "seen by no camera: the first of the drawing order";
    EXPECT_EQ(AgileManager::screenWidth, 1080);
    EXPECT_EQ(AgileManager::screenHeight, 1920);

    // The landing point has to be recorded in the step callback. By the time RunUntil returns, the
    // flight is over and its carrier has been put back to its start and freed.
    Vector3 landed;
    AgileManager::Mode1Agile* mode = AgileManager::Mode1("Fly_Half");
    mode->Image("agile_star")
        ->MoveFromTo(cell, button)
        ->OnSubItemComplete([&](int, SceneObject* carrier) { landed = carrier->transform().position(); })
        ->Play();
    SceneObject* carrier = mode->GetTrans();
    ASSERT_NE(carrier, nullptr);
    // The depth is dropped, because the cameras stand at different places and only the pixel
    // position has to agree.
    auto screenOf = [&](Vector3 world) {
        Vector3 s = agileCamera->worldToScreenPoint(world);
        return Vector3(s.x, s.y, 0);
    };
    // The expected side of the comparison: the pixel at which the point's own camera shows it.
    auto seenBy = [](const platform::Camera& camera, Vector3 world) {
        Vector3 s = camera.worldToScreenPoint(world);
        return Vector3(s.x, s.y, 0);
    };
    ExpectNear(screenOf(carrier->transform().position()), seenBy(boardCamera, cell), 0.01f, "starts over the cell");
    // "Fly_Half" plays for 0.5 s, so at one second the landing has been recorded.
    RunUntil(1.0f);
    ExpectNear(screenOf(landed), seenBy(uiCamera, button), 0.5f, "lands on the button");
    // Guards against a conversion that maps everything to one spot. The cell is seen at (2 / 5 +
    // 1) / 2 * 1920 = 1344 and the button at (8 / 12 + 1) / 2 * 1920 = 1600, so 256 pixels lie
    // between them.
    EXPECT_GT(seenBy(uiCamera, button).y - seenBy(boardCamera, cell).y, 100.0f) << "a real distance on screen";

    // A start position is converted the same way.
    AgileManager::Mode1Agile* placed = AgileManager::Mode1("Rise");
    placed->Image("agile_star")->SetStartPos(button)->Play();
    ExpectNear(screenOf(placed->GetTrans()->transform().position()), seenBy(uiCamera, button), 0.01f, "placed");
}

TEST_F(AgileFlight, SortingOrderAndParent) {
    SceneObject& layer = Make("Layer");
    // Two seconds without an order let the Low band begin again at its first value, 0. An order
    // within a second of the last one would continue the count instead.
    RunUntil(2.0f);
    AgileManager::Mode1Agile* banded = AgileManager::Mode1("Rise");
    banded->Image("agile_star")->Play();
    EXPECT_TRUE(GroupOf(banded)->enabled());
    EXPECT_EQ(GroupOf(banded)->sortingOrder(), 0) << "without Order: the Low band";

    AgileManager::Mode1Agile* under = AgileManager::Mode1("Grow");
    // An explicit depth of 5 replaces the band's order, and the given transform becomes the
    // carrier's parent for the length of the flight.
    under->Image("agile_star")->Depth(&layer.transform(), 5)->Play();
    // Kept in a local because the carrier is examined again after its flight has been released.
    SceneObject* carrier = under->GetTrans();
    const platform::Transform* panel = &AgileManager::m_agileGamePanel->transform();
    EXPECT_EQ(GroupOf(under)->sortingOrder(), 5);
    EXPECT_EQ(carrier->getComponent<UIAgileObject>()->m_sortingOrder, 5);
    EXPECT_EQ(carrier->transform().parent(), &layer.transform());
    // "Grow" takes 0.5 s from the two-second mark, so the carrier has been released well before
    // this time.
    RunUntil(3.0f);
    EXPECT_EQ(carrier->transform().parent(), panel) << "back under its own parent at release";

    AgileManager::Mode1Agile* unsorted = AgileManager::Mode1("Rise");
    // A depth of -1 is not used as an order: it switches the sorting group off.
    unsorted->Image("agile_star")->Depth(-1)->Play();
    EXPECT_FALSE(GroupOf(unsorted)->enabled());
}

// Delay hides whatever the mode carries at the moment of the call, so the order of the two calls
// decides whether the object is seen during the wait.
TEST_F(AgileFlight, ADelayHidesTheCarriedObjectOnlyWhenObjectCameFirst) {
    SceneObject& first = Make("ObjectFirst");
    SceneObject& second = Make("DelayFirst");
    AgileManager::Mode1("Rise")->Object(&first)->Delay(0.3f)->Play();
    AgileManager::Mode1("Rise")->Delay(0.3f)->Object(&second)->Play();
    EXPECT_FALSE(first.activeSelf()) << "hidden at once";
    EXPECT_TRUE(second.activeSelf()) << "the delay came before the object";
    // 0.29 s and 0.31 s enclose the delay of 0.3 s, so the object must appear with the start of
    // the flight and not with its end.
    RunUntil(0.29f);
    EXPECT_FALSE(first.activeSelf());
    RunUntil(0.31f);
    EXPECT_TRUE(first.activeSelf()) << "shown when the flight starts";
}

// Each row flies from (-2, 1, 0) to (3, -1, 0). By default the completion callback finds the
// carrier back at the first point, with BanOriginal at the second.
TEST_F(AgileFlight, ADefaultFlightGetsItsStartTransformBackAndBanOriginalKeepsTheEnd) {
    struct Case {
        const char* label;
        bool ban;
        Vector3 expected;
    };
    const Case cases[] = {{"default", false, {-2, 1, 0}}, {"BanOriginal", true, {3, -1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Points already in the animation camera's world (it sees them first) stay as they are.
        AgileManager::Mode1Agile* mode = AgileManager::Mode1("Fly_Half");
        Vector3 atEnd;
        Vector3 scaleAtEnd;
        mode->Image("agile_star")->MoveFromTo({-2, 1, 0}, {3, -1, 0});
        if (c.ban) mode->BanOriginal();
        SceneObject* carrier = nullptr;
        // The transform is read inside the callback because the release follows it and sets the
        // carrier's scale to zero.
        mode->OnStart([&](SceneObject* obj) { carrier = obj; })->OnAllComplete([&] {
            atEnd = carrier->transform().position();
            scaleAtEnd = carrier->transform().localScale();
        });
        // The second row starts on a clock that the first one has already moved, so its end is
        // counted from here.
        const float start = Now();
        mode->Play();
        RunUntil(start + 1.0f);
        EXPECT_NEAR(atEnd.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(atEnd.y, c.expected.y, 1e-3f);
        EXPECT_EQ(scaleAtEnd, AgileManager::defaultScale) << "before the carrier is freed";
    }
}

// Both flights are placed at the same point and no time passes between their starts, so the
// difference of their local positions is the added offset alone.
TEST_F(AgileFlight, AStartLocalPositionIsAddedToWhereTheCarrierWasPlaced) {
    const Vector3 at(1, 1, 0);
    AgileManager::Mode1Agile* plain = AgileManager::Mode1("Rise");
    plain->Image("agile_star")->SetStartPos(at)->Play();
    AgileManager::Mode1Agile* lifted = AgileManager::Mode1("Rise");
    lifted->Image("agile_star")->SetStartPos(at)->SetStartLocalPos({0, 10, 0})->Play();
    const Vector3 offset =
        lifted->GetTrans()->transform().localPosition() - plain->GetTrans()->transform().localPosition();
    ExpectNear(offset, {0, 10, 0}, 1e-3f, "10 units up from the placed position, not at (0, 10, 0)");
}

TEST_F(AgileFlight, TheReleaseGivesTheCarrierAndAPooledObjectBack) {
    SceneObject& source = Make("Icon");
    // The release treats a pooled object differently from a loose one: it is hidden and handed
    // back, whereas an object that no pool made is destroyed.
    SceneObject* icon = Pool().CreateObject(source);
    ASSERT_NE(icon, nullptr);
    AgileManager::Mode1Agile* mode = AgileManager::Mode1("Grow");
    mode->Object(icon)->Play();
    SceneObject* carrier = mode->GetTrans();
    RunUntil(1.0f);
    EXPECT_FALSE(icon->activeSelf()) << "handed back to the pool, hidden";
    // The pool answers a request for the same source with the very same object, which shows that
    // it holds it as free.
    EXPECT_EQ(Pool().CreateObject(source), icon) << "free again";
    EXPECT_EQ(carrier->transform().localScale(), Vector3::zero());
    EXPECT_TRUE(carrier->activeSelf()) << "freed active, invisible through its scale";
    EXPECT_FALSE(carrier->getComponent<UIAgileObject>()->enabled());

    // A holder that ends a running flight itself: no callback runs.
    bool completed = false;
    AgileManager::Mode1Agile* cut = AgileManager::Mode1("Rise");
    cut->Image("agile_star")->OnAllComplete([&] { completed = true; })->Play();
    RunUntil(1.5f);
    // Released 0.5 s into a flight of 1.5 s. The clock then runs far past the 2.5 s mark where the
    // completion would have come.
    cut->Release();
    RunUntil(4.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(AgileManager::PlayingCount(), 0);
    EXPECT_FALSE(AgileManager::IsPlaying());
}

TEST_F(AgileFlight, PreloadedCarriersAreTakenBeforeNewOnesAreMade) {
    const platform::Transform& panel = AgileManager::m_agileGamePanel->transform();
    // Counted before the preload, so the test does not depend on how many children the panel
    // starts with.
    const size_t templates = panel.childCount();
    AgileManager::PreloadAgileObjects();
    ASSERT_EQ(panel.childCount(), templates + 2 * 5) << "five hidden copies of each carrier template";
    int hidden = 0;
    // The copies are appended behind the templates, so counting from this index leaves the
    // templates out.
    for (size_t i = templates; i < panel.childCount(); ++i) {
        hidden += panel.getChild(i).gameObject().activeSelf() ? 0 : 1;
    }
    EXPECT_EQ(hidden, 10);
    SceneObject& piece = Make("Piece");
    // One flight with an object and one with a sprite draw on the stock of both carrier kinds. Had
    // either been empty, the child count would have grown.
    AgileManager::Mode1Agile* flight = AgileManager::Mode1("Rise");
    flight->Object(&piece)->Play();
    AgileManager::Mode1("Rise")->Image("agile_star")->Play();
    EXPECT_EQ(panel.childCount(), templates + 10) << "no new carrier made";
    EXPECT_EQ(flight->GetTrans()->transform().parent(), &panel);
}

TEST_F(AgileFlight, MergedFlightsStartWithTheirMainFlightAndHangUnderItsCarrier) {
    AgileManager::Mode1Agile* main = AgileManager::Mode1("Rise");
    AgileManager::Mode1Agile* first = AgileManager::Mode1("Grow");
    AgileManager::Mode1Agile* brother = AgileManager::Mode1("Grow");
    AgileManager::Mode1Agile* next = AgileManager::Mode1("Grow");
    first->Image("agile_star");
    brother->Image("agile_star");
    next->Image("agile_star");
    // Merge opens a new group and MergeBrother joins the group opened last, so the groups are
    // {first, brother} and {next}. The main flight's Play starts all of them.
    main->Image("agile_star")->Merge(first)->MergeBrother(brother)->Merge(next)->Play();
    EXPECT_EQ(AgileManager::PlayingCount(), 4);
    const platform::Transform& mainCarrier = main->GetTrans()->transform();
    EXPECT_EQ(first->GetTrans()->transform().parent(), &mainCarrier) << "the first group under the main carrier";
    EXPECT_EQ(brother->GetTrans()->transform().parent(), &mainCarrier);
    EXPECT_EQ(next->GetTrans()->transform().parent(), &first->GetTrans()->transform())
        << "the next group under the first flight of the group before";
    EXPECT_TRUE(Playing(next->GetTrans()));
    // The longest flight, "Rise", is over after 1.5 s.
    RunUntil(2.0f);
    EXPECT_EQ(AgileManager::PlayingCount(), 0);

    // The forms with a name make their flights; a brother without a Merge never plays.
    AgileManager::Mode1("Rise")->Image("agile_star")->Merge("Grow", "agile_star")->MergeBrother("Grow")->Play();
    EXPECT_EQ(AgileManager::PlayingCount(), 3);
    RunUntil(4.0f);
    // No group is open for this brother to join, so the main flight is the only one counted.
    AgileManager::Mode1("Rise")->Image("agile_star")->MergeBrother("Grow", "agile_star")->Play();
    EXPECT_EQ(AgileManager::PlayingCount(), 1);
}

}  // namespace
}  // namespace tovanest
