// The in-place, clone and composite presets and the groups.
#include "ui/animation/AgileManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/ui/AgilePresetTestSupport.h"
#include "ui/animation/AgileComplex.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;

// Adds nothing to PresetWorld. Mode2 plays on the given object itself, Mode3 on a copy that
// replaces it for the time of the play, and Mode4 on one carrier for each entry of a composite. A
// group plays several modes with a common spacing.
class AgileModes : public testing::PresetWorld {};

// ---- in place ----------------------------------------------------------------------------------

TEST_F(AgileModes, InPlaceAddsAnAgileObjectOnceShowsTheTargetAndLeavesItAsTheAgileEnds) {
    // Starts hidden and without a UIAgileObject, so both have to come from Play.
    SceneObject& target = Make("Target");
    target.setActive(false);
    AgileManager::Mode2("Grow", &target)->Play();
    UIAgileObject* agile = target.getComponent<UIAgileObject>();
    ASSERT_NE(agile, nullptr) << "added";
    EXPECT_TRUE(target.activeSelf()) << "shown when the play starts";
    RunUntil(1.0f);
    EXPECT_NEAR(target.transform().localScale().x, 2.0f, 1e-4f) << "left where the agile ends";

    // "Grow" doubles the scale, so this play runs from 2 to 4 and AutoOriginal then puts it back
    // to 2. Without that call it would stay at 4.
    AgileManager::Mode2("Grow", &target)->AutoOriginal()->Play();
    EXPECT_EQ(target.getComponent<UIAgileObject>(), agile) << "a second play reuses it";
    EXPECT_EQ(target.getComponents<UIAgileObject>().size(), 1u);
    RunUntil(2.0f);
    EXPECT_NEAR(target.transform().localScale().x, 2.0f, 1e-4f) << "AutoOriginal gives the start scale back";
}

// A completion that plays on again on the same object: the next play runs its whole length.
TEST_F(AgileModes, APlayStartedInsideTheCompletionOfTheLastOneOnTheSameObjectRunsItsLength) {
    SceneObject& target = Make("Target");
    // A negative time means that the callback has not run yet.
    float secondDoneAt = -1;
    AgileManager::Mode2("Grow", &target)
        ->OnAllComplete([&] {
            // The object's UIAgileObject is only just finishing when the new play takes it over.
            // Whatever the first play still does after its callback must not end the second one.
            AgileManager::Mode2("Grow", &target)->OnAllComplete([&] { secondDoneAt = Now(); })->Play();
        })
        ->Play();
    AgileManager::Mode1Agile* flight = AgileManager::Mode1("Grow");
    float legDoneAt = -1;
    flight->Image("agile_star")
        ->OnAllComplete([&] {
            // HangOn keeps the carrier from being released after this callback, and GoOn is
            // accepted only after it. Together they let the same mode fly a second leg.
            flight->HangOn();
            flight->GoOn("Grow");
            flight->Image("agile_star")->OnAllComplete([&] { legDoneAt = Now(); })->Play();
        })
        ->Play();
    // Halfway through the second plays, which run from 0.5 s to 1.0 s. If the end of the first
    // play had cut them short, their times would be set by now.
    RunUntil(0.75f);
    EXPECT_LT(secondDoneAt, 0);
    EXPECT_LT(legDoneAt, 0);
    EXPECT_EQ(AgileManager::PlayingCount(), 2);
    RunUntil(1.25f);
    EXPECT_NEAR(secondDoneAt, 1.0f, 2 * kDt);
    EXPECT_NEAR(legDoneAt, 1.0f, 2 * kDt);
    // From 1 to 2 in the first play and from 2 to 4 in the second.
    EXPECT_NEAR(target.transform().localScale().x, 4.0f, 1e-3f) << "grown twice";
}

// OnStart is the one place where the target may be exchanged: the start has been reported, but the
// agile does not run on the first object.
TEST_F(AgileModes, ChangeTargetInsideTheStartMovesThePlayToTheOtherObject) {
    SceneObject& first = Make("First");
    SceneObject& other = Make("Other");
    AgileManager::Mode2Agile* mode = AgileManager::Mode2("Fly_Half", &first);
    SceneObject* started = nullptr;
    mode->MoveFromTo({0, 0, 0}, {4, 0, 0})
        ->OnStart([&](SceneObject* obj) {
            // The callback is still given the original target, because the exchange happens inside
            // it.
            started = obj;
            EXPECT_EQ(mode->ChangeTarget(&other), mode);
        })
        ->Play();
    EXPECT_EQ(started, &first);
    // An empty agile name shows that the first object's component was never given this play.
    EXPECT_EQ(first.getComponent<UIAgileObject>()->m_agileName, "") << "the first one plays nothing";
    RunUntil(1.0f);
    EXPECT_NEAR(other.transform().position().x, 4.0f, 1e-4f);
    EXPECT_EQ(first.transform().position(), Vector3::zero());
    EXPECT_NE(testing::LogicErrorOf([&] { mode->ChangeTarget(&first); }), "") << "not after the start";
}

// ---- clone -------------------------------------------------------------------------------------

TEST_F(AgileModes, TheCloneStandsInForTheHiddenTargetAndIsDestroyedOnceNothingWaits) {
    SceneObject& parent = Make("List");
    SceneObject& target = Make("Entry", &parent.transform());
    // Position, scale and rotation all differ from their defaults, so a value that was not carried
    // over to the copy would show in the checks.
    target.transform().setPosition({3, 4, 0});
    target.transform().setLocalScale({2, 2, 1});
    target.transform().setLocalEulerAngles({0, 0, 30});
    AgileManager::Mode3Agile* mode = AgileManager::Mode3("Grow", &target);
    bool shownAtEnd = false;
    mode->OnAllComplete([&] { shownAtEnd = target.activeSelf(); })->Play();
    SceneObject* copy = mode->Clone();
    ASSERT_NE(copy, nullptr);
    const platform::Ref<SceneObject> copyHandle(copy);  // reads none once the copy is destroyed
    EXPECT_EQ(copy->name(), "Agile_Entry(Clone)");
    EXPECT_FALSE(target.activeSelf()) << "hidden during the play";
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->transform().parent(), &parent.transform());
    EXPECT_NEAR(copy->transform().position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(copy->transform().position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(copy->transform().localEulerAngles().z, 30.0f, 1e-3f);
    // One frame is enough for the scale to grow past 2, which tells a copy that plays from one
    // that merely stands there.
    Frame();
    EXPECT_GT(copy->transform().localScale().x, 2.0f) << "the copy plays, from the target's scale";
    EXPECT_EQ(target.transform().localScale(), Vector3(2, 2, 1)) << "the target is untouched";

    // A mode waiting for its delay keeps the copy alive.
    AgileManager::Mode2("Grow", &parent)->Delay(0.75f)->Play();
    // At 0.6 s the copy's play is over, so the target is visible again, but the destruction of the
    // copy is held back by the waiting mode.
    RunUntil(0.6f);
    EXPECT_FALSE(shownAtEnd) << "the target comes back after the completion callback";
    EXPECT_TRUE(target.activeSelf());
    EXPECT_TRUE(copyHandle) << "a mode still waits";
    // The waiting mode has started by now and still has most of its 0.5 s to play. So only modes
    // in their delay hold the copy back, not those that are playing.
    RunUntil(0.8f);
    EXPECT_FALSE(copyHandle);
}

// ---- composite ---------------------------------------------------------------------------------

TEST_F(AgileModes, ACompositeHangsEachGroupUnderTheFirstCarrierOfTheGroupBefore) {
    AgileComplex burst;
    burst.name = "Burst";
    // Each entry gets a depth of its own, which later identifies its carrier in the list of
    // playing agiles.
    auto entry = [](int group, const std::string& img, int depth) {
        AgileComplexData d;
        d.agileName = "Grow";
        d.group = group;
        d.img = img;
        d.atlas = AgileMode1Type::Image;
        d.depth = depth;
        return d;
    };
    // Group 0 is the main carrier. The two entries of group 1 hang under it, and the entry of
    // group 2 hangs under the first of group 1.
    burst.datas = {entry(0, "agile_star", 7), entry(1, "agile_star", 8), entry(1, "agile_star", 9),
                   entry(2, "agile_star", 10)};
    AgileManager::AddAgileComplex(burst);
    AgileManager::Mode4Agile* mode = AgileManager::Mode4("Burst");
    bool completed = false;
    // The size given here goes to the last entry alone, the one with depth 10, whose carrier gets
    // the scale (40, 40, 0).
    mode->Image(AgileMode1Type::Image, "agile_star", Vector2(40, 40))->OnAllComplete([&] { completed = true; })->Play();
    SceneObject* main = mode->m_agileObj ? &mode->m_agileObj->gameObject() : nullptr;
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getComponentInChildren<platform::SpriteRenderer>(true)->sortingOrder(), 7);
    EXPECT_EQ(AgileManager::PlayingCount(), 4);

    // The members' carriers by their sorting order: 8 and 9 (group 1) under the main carrier,
    // 10 (group 2) under the first carrier of group 1.
    std::vector<SceneObject*> members(11, nullptr);
    // The sorting order serves as an index, so every agile playing at this point needs an order
    // from 0 to 10. That holds as long as the composite is the only thing playing.
    for (const auto& ref : UIAgileObject::m_playingAgiles) {
        UIAgileObject* agile = ref.get();
        if (!agile || &agile->gameObject() == main) continue;
        members[static_cast<size_t>(agile->m_sortingOrder)] = &agile->gameObject();
    }
    ASSERT_NE(members[8], nullptr);
    ASSERT_NE(members[10], nullptr);
    EXPECT_EQ(members[8]->transform().parent(), &main->transform());
    EXPECT_EQ(members[9]->transform().parent(), &main->transform());
    EXPECT_EQ(members[10]->transform().parent(), &members[8]->transform());
    EXPECT_EQ(members[10]->transform().localScale(), Vector3(40, 40, 0)) << "the last entry takes the mode's size";
    RunUntil(1.0f);
    EXPECT_TRUE(completed);
    // Unlike the carrier of a single flight, which is freed active with a scale of zero, this one
    // is switched off.
    EXPECT_FALSE(main->activeSelf()) << "the main carrier is freed hidden";
    EXPECT_EQ(AgileManager::PlayingCount(), 0);

    EXPECT_EQ(testing::LogicErrorOf([] { AgileManager::Mode4("Unknown")->Play(); }), "AgileObject Unknown not found")
        << "no record given";
}

// ---- groups ------------------------------------------------------------------------------------

TEST_F(AgileModes, AGroupSpacesItsMembersAndReportsTheFirstToFinish) {
    // The callbacks write down index, last mark, time and object as text, so one comparison checks
    // order and content together.
    std::vector<std::string> starts;
    std::vector<std::string> completes;
    AgileManager::ModeGroup* group = AgileManager::Mode1s("Grow", 3);
    const float t0 = Now();
    // The member with index i waits i * 0.25 s: 0, 0.25 and 0.5. A delay ends in the first frame
    // past it, hence the extra kDt for the second and third, while the first starts inside Play.
    group->DelySapce(0.25f)
        ->OnStart([&](const AgileManager::ModeGroup::GroupEventArgs& e) {
            starts.push_back(std::to_string(e.index) + (e.IsOmega ? " last" : "") + " at " + std::to_string(Now() - t0) +
                             (e.obj ? " with object" : ""));
        })
        ->OnComplete([&](const AgileManager::ModeGroup::GroupEventArgs& e) {
            completes.push_back(std::to_string(e.index) + (e.IsOmega ? " last" : ""));
        })
        ->Play();
    RunUntil(t0 + 1.5f);
    EXPECT_EQ(starts, (std::vector<std::string>{"0 at " + std::to_string(0.0f), "1 at " + std::to_string(0.25f + kDt),
                                                "2 last at " + std::to_string(0.5f + kDt)}));
    EXPECT_EQ(completes, std::vector<std::string>{"0"}) << "only the first member to finish";
    // The last member ends shortly after 1.0 s, so at 1.5 s the group is free and the next request
    // gets it again.
    EXPECT_EQ(AgileManager::Mode1s("Grow", 1), group) << "back in its pool";

    SceneObject& a = Make("A");
    SceneObject& b = Make("B");
    std::vector<SceneObject*> started;
    // No spacing is set, so both members start inside Play and the list is complete without a step
    // of the clock.
    AgileManager::Mode2s("Grow", {&a, &b})
        ->OnStart([&](const AgileManager::ModeGroup::GroupEventArgs& e) { started.push_back(e.obj); })
        ->Play();
    EXPECT_EQ(started, (std::vector<SceneObject*>{&a, &b})) << "an in-place member reports its object";
}

}  // namespace
}  // namespace tovanest
