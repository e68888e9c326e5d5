/*
 * Runs the tutorial engine from merged data to the finished list, with a recording adapter in
 * place of the real presentation. The usual path is Add() to merge records, Prepare() to fill a
 * request, Trigger() to choose a record, Start() to present it and End() to record it. The load
 * flags, the on/off switch and the prepared request are reached through FtueManager's static
 * members, so a test that leaves a request prepared blocks its next trigger. FtueTaps adds a
 * camera, colliders and a per-frame update so that simulated touches reach the engine. FtueContent
 * loads the shipped bundles and checks their records, also against the window templates.
 */
#include "ui/tutorial/FtueManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameBundleManager.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/input/InputState.h"
#include "platform/json/Json.h"
#include "platform/physics2d/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "ui/tutorial/FtuePressReceiver.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using platform::Prefs;
using State = FtueManager::FtueState;

// The presentation as the engine sees it: every call it gets, in order.
class RecordingAdapter : public FtueManager::IFtueAdapter {
public:
    std::vector<std::string> calls;
    // The reply to both IsFtueObj() and IsAction(). While it is true, a false result from the
    // engine means that the engine refused by itself, and `calls` shows whether it asked.
    bool answer = true;

    void SetData(const FtueData::FTUE& record) override { calls.push_back("SetData:" + std::to_string(record.id)); }
    void Start() override { calls.push_back("Start"); }
    void End() override { calls.push_back("End"); }
    void OnEventTrigger(const std::vector<platform::SceneObject*>& objects) override {
        // Names are joined with commas, so one object gives "OnEventTrigger:Piece" and an empty
        // list gives "OnEventTrigger:".
        std::string names;
        for (platform::SceneObject* o : objects) names += (names.empty() ? "" : ",") + o->name();
        calls.push_back("OnEventTrigger:" + names);
    }
    bool IsFtueObj(const std::vector<platform::SceneObject*>&) override {
        calls.push_back("IsFtueObj");
        return answer;
    }
    void ContinuePauseFtue() override { calls.push_back("ContinuePauseFtue"); }
    // Leaves no entry in `calls`, so a request for the camera does not disturb the expected call
    // lists.
    platform::Camera* GetCamera() override { return nullptr; }
    bool IsAction(ContinueType) override {
        calls.push_back("IsAction");
        return answer;
    }
};

// One step with one text page is the least that Merge() accepts; with less, the record would be
// dropped before any trigger could find it.
const std::string kOneStep = R"([{"contents":[{"key":"K"}]}])";

// The condition and the items are pasted in as raw JSON, so both have to be complete values: an
// object and an array.
std::string Record(int id, const std::string& condition, const std::string& items = kOneStep) {
    return R"({"id":)" + std::to_string(id) + R"(,"condition":)" + condition + R"(,"items":)" + items + "}";
}

class FtueEngine : public ::testing::Test {
protected:
    FtueEngine() {
        host.runtime().device().isEditor = true;  // logged errors reach the captured log
        platform::Log::clear();
        Open();
    }
    ~FtueEngine() override {
        // Destroyed before the log is cleared, so whatever the manager logs on its way out does
        // not reach the next test.
        manager.reset();
        platform::Log::clear();
    }

    // A new engine over the stored finished list, with its data merged as the screens would.
    void Open() {
        manager = std::make_unique<FtueManager>();
        manager->SetFtue(adapter);
        // Add() merges records directly instead of going through LoadMapData() and
        // LoadStageData(), so both flags are set by hand. Without them the triggers would be
        // refused.
        FtueManager::LoadedMapData = true;
        FtueManager::LoadedStageData = true;
    }

    void Add(const std::vector<std::string>& records) {
        std::string list;
        for (const std::string& r : records) list += (list.empty() ? "" : ",") + r;
        FtueData data;
        // A failed ASSERT leaves Add() but not the test that called it; the test then runs on
        // without the records.
        ASSERT_TRUE(platform::json::fromJsonOverwrite(R"({"ftues":[)" + list + "]}", data));
        manager->Merge(data, "TestFtueData");
    }

    // The id of the prepared tutorial, 0 for none.
    static int PreparedId() {
        const FtueManager::FtuePrepare* prepared = FtueManager::Prepared();
        return prepared && prepared->Data() ? prepared->Data()->id : 0;
    }
    // Test() prepares the record it is given without any trigger matching. Given null it leaves no
    // tutorial prepared, which frees the place for the next Trigger().
    static void DropPrepared() { FtueManager::Prepare()->Test(nullptr); }

    platform::TestHost host;
    std::shared_ptr<RecordingAdapter> adapter = std::make_shared<RecordingAdapter>();
    std::unique_ptr<FtueManager> manager;
};

// ---- finished tutorials ----

TEST_F(FtueEngine, FinishedTutorialsAreStoredAndNeverChosenAgain) {
    const std::string shop = Record(11, R"({"type":1,"showUI":"UIShop"})");
    Add({shop});
    // The record names no stage, and the extra Stage(1) in the request does not keep it from
    // matching.
    ASSERT_TRUE(FtueManager::Prepare()->ShowUI("UIShop").Stage(1).Trigger(TriggerType::ShowUI));
    ASSERT_TRUE(manager->Start(TriggerType::ShowUI));
    manager->End(true);
    EXPECT_EQ(Prefs::getString(FtueManager::FinishedFTUE), "11");
    EXPECT_FALSE(FtueManager::Prepare()->ShowUI("UIShop").Trigger(TriggerType::ShowUI));

    // The next start reads the stored list.
    manager.reset();
    host.restart();
    // The old manager is already gone at this point. Open() alone would construct the new one
    // before the assignment destroyed the old one, and two would exist for a moment.
    Open();
    Add({shop});
    EXPECT_TRUE(manager->IsFinishedFTUE(11));
    EXPECT_FALSE(FtueManager::Prepare()->ShowUI("UIShop").Trigger(TriggerType::ShowUI));
    EXPECT_EQ(PreparedId(), 0);

    // Marks a tutorial as finished without playing it. No record with id 12 was merged, and the id
    // is stored all the same, after the 11 read from the stored list.
    manager->JumpFtue(12);
    EXPECT_EQ(Prefs::getString(FtueManager::FinishedFTUE), "11,12");
}

TEST_F(FtueEngine, AFinishedFirstMatchHidesALaterOne) {
    // Both records fit the same window. The search settles on the first match, 21, and since that
    // one is finished the trigger fails instead of moving on to 22.
    Add({Record(21, R"({"type":1,"showUI":"UIBag"})"), Record(22, R"({"type":1,"showUI":"UIBag"})")});
    manager->JumpFtue(21);
    EXPECT_FALSE(FtueManager::Prepare()->ShowUI("UIBag").Trigger(TriggerType::ShowUI));
    EXPECT_EQ(PreparedId(), 0) << "22 is not chosen";

    manager->isTestMode = true;  // the developers' replay chooses finished ones
    EXPECT_TRUE(FtueManager::Prepare()->ShowUI("UIBag").Trigger(TriggerType::ShowUI));
    EXPECT_EQ(PreparedId(), 21);
}

TEST_F(FtueEngine, FinishedIdsReadFromTheStoredText) {
    struct Case {
        const char* text;
        std::vector<int> ids;
        bool logged;
    };
    // Text that is not blank replaces the list: after the seed "7", "4,,9" gives 4 and 9 without
    // the 7. Empty entries are dropped silently and spaces around a number are allowed. "2.5" is
    // refused whole, not cut down to 2.
    const Case cases[] = {
        {"4,,9", {4, 9}, false},
        {",3,", {3}, false},
        {"1, 2 ,3", {1, 2, 3}, false},
        {"", {7}, false},       // blank text keeps the list
        {"   ", {7}, false},
        {"1,x,3", {1, 3}, true},  // not an id: skipped and logged
        {"5,2.5", {5}, true},
    };
    for (const Case& c : cases) {
        platform::Log::clear();
        // Seeds every case with the same list. The blank cases can then show that the 7 stays, and
        // the others that it goes.
        manager->LoadFinishId("7");
        manager->LoadFinishId(c.text);
        EXPECT_EQ(manager->FinishedIds(), c.ids) << "\"" << c.text << "\"";
        EXPECT_EQ(platform::Log::contains(LogLevel::Error, "is not a tutorial id"), c.logged) << c.text;
    }
}

// ---- triggers ----

TEST_F(FtueEngine, TriggerChoosesTheFirstRecordThatMatchesItsKind) {
    // Records 6, 7 and 8 are there to be passed over. The requests below agree with them on room 3
    // and stage 1, on stage 1, and on stage 0, so the refusals come from the kind of trigger or
    // the missing level and not from a lack of data.
    Add({Record(1, R"({"type":1,"showUI":"UIShop"})"), Record(2, R"({"type":2,"hideUI":"UIShop"})"),
         Record(3, R"({"type":4,"stage":5,"dimensions":[1,2]})"), Record(4, R"({"type":5,"furnitureId":8})"),
         Record(5, R"({"type":7,"name":"Build","stage":2})"), Record(6, R"({"type":3,"roomId":3,"stage":1})"),
         Record(7, R"({"type":6,"stage":1})"), Record(8, R"({"type":4,"stage":0})")});
    using Prepare = FtueManager::FtuePrepare;
    const auto yes = [] { return true; };
    struct Case {
        const char* what;
        std::function<void(Prepare&)> fill;
        TriggerType type;
        int chosen;  // 0: none
    };
    // Each case fills a request as a caller would and names the record it should get. Stage 5 with
    // variant 2 fits record 3, which lists variants 1 and 2, while variant 3 fits nothing. The
    // home tutorial needs its name, its stage and a condition that returns true; each of the three
    // is spoiled in one case.
    const std::vector<Case> cases = {
        {"a window shows", [](Prepare& p) { p.ShowUI("UIShop"); }, TriggerType::ShowUI, 1},
        {"another window shows", [](Prepare& p) { p.ShowUI("UIBag"); }, TriggerType::ShowUI, 0},
        {"a window hides", [](Prepare& p) { p.HideUI("UIShop"); }, TriggerType::HideUI, 2},
        {"a hide is no show", [](Prepare& p) { p.ShowUI("UIShop"); }, TriggerType::HideUI, 0},
        {"a level in a listed variant", [](Prepare& p) { p.Stage(5).Dimension(2); }, TriggerType::GameStart, 3},
        {"a level in another variant", [](Prepare& p) { p.Stage(5).Dimension(3); }, TriggerType::GameStart, 0},
        {"no level", [](Prepare& p) { p.Stage(0).Dimension(1); }, TriggerType::GameStart, 0},
        {"a built piece", [](Prepare& p) { p.Furniture(8); }, TriggerType::BuildFinished, 4},
        {"no piece", [](Prepare&) {}, TriggerType::BuildFinished, 0},
        {"a named home tutorial", [&](Prepare& p) { p.Name("Build").Stage(2).Condition(yes); }, TriggerType::ShowHUD, 5},
        {"its condition says no",
         [](Prepare& p) { p.Name("Build").Stage(2).Condition([] { return false; }); }, TriggerType::ShowHUD, 0},
        {"another stage", [&](Prepare& p) { p.Name("Build").Stage(3).Condition(yes); }, TriggerType::ShowHUD, 0},
        {"no name", [&](Prepare& p) { p.Stage(2).Condition(yes); }, TriggerType::ShowHUD, 0},
        {"a room is never matched", [](Prepare& p) { p.Room(3).Stage(1); }, TriggerType::ActiveRoom, 0},
        {"a festival room is never matched", [](Prepare& p) { p.Stage(1); }, TriggerType::EnterFestivalRoom, 0},
        {"no kind", [](Prepare& p) { p.ShowUI("UIShop"); }, TriggerType::None, 0},
    };
    for (const Case& c : cases) {
        // The request is held here so that its address can be compared with Prepared() below: a
        // successful Trigger() installs this very request.
        std::shared_ptr<Prepare> request = FtueManager::Prepare();
        c.fill(*request);
        EXPECT_EQ(request->Trigger(c.type), c.chosen != 0) << c.what;
        EXPECT_EQ(PreparedId(), c.chosen) << c.what;
        if (c.chosen) {
            EXPECT_EQ(FtueManager::Prepared(), request.get()) << c.what;
            EXPECT_EQ(manager->State(), State::Prepare) << c.what;
        }
        // A request left prepared would make every later case fail, since a second trigger is
        // refused while one holds the place.
        DropPrepared();
    }
}

TEST_F(FtueEngine, TriggersAreRefusedBeforeTheirDataWhileSwitchedOffAndWhileAnotherIsPrepared) {
    Add({Record(1, R"({"type":1,"showUI":"UIShop"})"), Record(2, R"({"type":4,"stage":1})")});
    // The stage flag gates level triggers and the map flag gates window triggers. Each switch is
    // put back before the next is tried, so every refusal has a single cause.
    FtueManager::LoadedStageData = false;
    EXPECT_FALSE(FtueManager::Prepare()->Stage(1).Dimension(1).Trigger(TriggerType::GameStart));
    FtueManager::LoadedStageData = true;
    FtueManager::LoadedMapData = false;
    EXPECT_FALSE(FtueManager::Prepare()->ShowUI("UIShop").Trigger(TriggerType::ShowUI));
    FtueManager::LoadedMapData = true;

    FtueManager::IsOpen = false;
    EXPECT_FALSE(FtueManager::Prepare()->ShowUI("UIShop").Trigger(TriggerType::ShowUI));
    FtueManager::IsOpen = true;

    // Prepared but never started, it still holds the place.
    ASSERT_TRUE(FtueManager::Prepare()->Stage(1).Dimension(1).Trigger(TriggerType::GameStart));
    EXPECT_FALSE(FtueManager::Prepare()->ShowUI("UIShop").Trigger(TriggerType::ShowUI));
    EXPECT_EQ(PreparedId(), 2);
    // Switched off, the prepared one does not start either.
    FtueManager::IsOpen = false;
    // A refused start changes nothing: the adapter hears nothing and the state is still Prepare.
    EXPECT_FALSE(manager->Start(TriggerType::GameStart));
    EXPECT_TRUE(adapter->calls.empty());
    EXPECT_EQ(manager->State(), State::Prepare);
}

TEST_F(FtueEngine, MisusedRequestsAreLoggedInTheDevelopersWords) {
    Add({Record(5, R"({"type":7,"name":"Build","stage":2})")});
    // Name and stage fit record 5, but the request has no condition. For ShowHUD that refuses the
    // trigger and logs a message saying that Condition must be called.
    EXPECT_FALSE(FtueManager::Prepare()->Name("Build").Stage(2).Trigger(TriggerType::ShowHUD));
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "ShowHud触发的引导必须调用Condition添加条件"));

    int completed = 0;
    std::shared_ptr<FtueManager::FtuePrepare> unnamed = FtueManager::Prepare();
    unnamed->OnComplete([&] { ++completed; });
    // The message says that OnComplete may be added only to a tutorial with a given name. The
    // other tests that use OnComplete call Name() first for this reason.
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "指定名称的Ftue才能添加OnComplete"));
    const FtueData::FTUE record;
    unnamed->Test(&record);
    manager->End();
    EXPECT_EQ(completed, 1) << "the callback is kept all the same";
}

// ---- start and end ----

TEST_F(FtueEngine, StartPresentsThePreparedTutorialOfItsOwnKind) {
    Add({Record(1, R"({"type":1,"showUI":"UIShop"})")});
    int started = 0;
    ASSERT_TRUE(FtueManager::Prepare()->ShowUI("UIShop").OnStart([&] { ++started; }).Trigger(TriggerType::ShowUI));
    std::vector<State> states;
    // Subscribed after Trigger(), so the change to Prepare is already past and the list below
    // holds Playing alone.
    manager->OnStateChanged += [&](State s) { states.push_back(s); };

    // The record was prepared for ShowUI; a start of another kind returns false before the adapter
    // is touched.
    EXPECT_FALSE(manager->Start(TriggerType::HideUI));
    EXPECT_TRUE(adapter->calls.empty());
    EXPECT_TRUE(manager->Start(TriggerType::ShowUI));
    EXPECT_EQ(adapter->calls, (std::vector<std::string>{"SetData:1", "Start"}));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(states, std::vector<State>{State::Playing});
    EXPECT_TRUE(manager->Working());

    EXPECT_TRUE(manager->Start(TriggerType::ShowUI)) << "starting again restarts the presentation";
    // SetData and Start once for each of the two successful starts, 2 * 2 = 4.
    EXPECT_EQ(adapter->calls.size(), 4u);

    // Takes the adapter away while a tutorial is playing. The next start fails with an error, and
    // the engine no longer counts as working.
    manager->SetFtue({});
    EXPECT_FALSE(manager->Start(TriggerType::ShowUI));
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "m_adapter  =  null !"));
    EXPECT_FALSE(manager->Working());
}

// A level tutorial the player skips plays again at the next attempt; a skipped home or window
// tutorial counts as done.
TEST_F(FtueEngine, EndRecordsTheTutorialUnlessALevelTutorialWasSkipped) {
    struct Case {
        const char* condition;
        bool save;
        bool recorded;
    };
    // Only the first case goes unrecorded: a level tutorial ended with save false. The same level
    // tutorial with save true is recorded, and for the window tutorials save makes no difference.
    const Case cases[] = {
        {R"({"type":4,"stage":1})", false, false},
        {R"({"type":4,"stage":1})", true, true},
        {R"({"type":1,"showUI":"UIShop"})", false, true},
        {R"({"type":2,"hideUI":"UIShop"})", true, true},
    };
    int id = 0;
    for (const Case& c : cases) {
        Prefs::deleteKey(FtueManager::FinishedFTUE);
        // Resets the list in memory with "0", because blank text would keep the ids of the case
        // before. The stored key stays deleted until End() writes it, so a recorded id 2 gives
        // "0,2" and an unrecorded id leaves the stored text empty.
        manager->LoadFinishId("0");
        const auto record = platform::json::fromJson<FtueData::FTUE>(Record(++id, c.condition));
        ASSERT_TRUE(record);
        int completed = 0;
        int finished = 0;
        FtueManager::Prepare()->Name("n").OnComplete([&] { ++completed; }).Test(&*record);
        manager->SetOnFinish([&] { ++finished; });
        adapter->calls.clear();
        manager->End(c.save);
        EXPECT_EQ(manager->IsFinishedFTUE(id), c.recorded) << c.condition << " save " << c.save;
        EXPECT_EQ(Prefs::getString(FtueManager::FinishedFTUE), c.recorded ? "0," + std::to_string(id) : "")
            << c.condition;
        // End() tells the adapter even though this tutorial was prepared and never started.
        EXPECT_EQ(adapter->calls, std::vector<std::string>{"End"});
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(manager->State(), State::End);
        EXPECT_EQ(FtueManager::Prepared(), nullptr);
    }
    int finished = 0;
    manager->SetOnFinish([&] { ++finished; });
    // Nothing is prepared any more, yet this first End() still runs the finish callback. It is
    // used up by that, so the second End() runs nothing.
    manager->End();
    manager->End();
    EXPECT_EQ(finished, 1) << "the finish callback runs once";
    EXPECT_TRUE(platform::Log::contains(LogLevel::Info, "End Ftue:m_prepare is null"));
}

TEST_F(FtueEngine, TestModeRecordsNothingAndEndsWithTheTutorial) {
    const auto record = platform::json::fromJson<FtueData::FTUE>(Record(3, R"({"type":1,"showUI":"UIShop"})"));
    ASSERT_TRUE(record);
    // With test mode on, End(true) stores nothing despite the save request, and it switches the
    // mode off again, so a replay lasts for one tutorial.
    manager->isTestMode = true;
    FtueManager::Prepare()->Test(&*record);
    manager->End(true);
    EXPECT_FALSE(manager->IsFinishedFTUE(3));
    EXPECT_FALSE(Prefs::hasKey(FtueManager::FinishedFTUE));
    EXPECT_FALSE(manager->isTestMode);
}

// ---- questions passed to the presentation ----

TEST_F(FtueEngine, ThePresentationIsAskedOnlyInItsStates) {
    platform::SceneObject& piece = host.runtime().scene().createObject("Piece");
    const std::vector<platform::SceneObject*> touched{&piece};

    EXPECT_FALSE(manager->IsAction(ContinueType::ClickAny)) << "nothing prepared";
    manager->ContinuePauseFtue();  // state None: nothing
    EXPECT_TRUE(adapter->calls.empty());
    // Forces the Pause state with no record prepared: continuing now logs an error, whereas in
    // state None it was silent.
    manager->ChangeState(State::Pause);
    manager->ContinuePauseFtue();
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "Ftue Data is null"));

    const FtueData::FTUE record;
    FtueManager::Prepare()->Test(&record);
    EXPECT_TRUE(manager->IsAction(ContinueType::DragObj)) << "no state is asked for";
    manager->ChangeState(State::Playing);
    // The adapter would answer true, so this false comes from the engine. While a tutorial is
    // Playing, neither this question nor the event below is passed on.
    EXPECT_FALSE(manager->IsFtueObj(touched));
    manager->OnEventTrigger(touched);
    // From here on, touches are passed to the adapter, which is why the same two calls succeed
    // now.
    manager->WaitingAction();
    EXPECT_TRUE(manager->IsFtueObj(touched));
    manager->OnEventTrigger(touched);
    manager->Pause();
    manager->ContinuePauseFtue();
    EXPECT_EQ(manager->State(), State::Playing);
    // One IsFtueObj and one OnEventTrigger entry prove that the pair made while Playing did not
    // get through.
    EXPECT_EQ(adapter->calls, (std::vector<std::string>{"IsAction", "IsFtueObj", "OnEventTrigger:Piece",
                                                         "ContinuePauseFtue"}));
    manager->End();
    EXPECT_FALSE(manager->Working());
}

TEST_F(FtueEngine, HasStageFtueLooksAtTheFirstLevelTutorialOfTheStage) {
    Add({Record(40, R"({"type":1,"stage":5})"), Record(41, R"({"type":4,"stage":5,"dimensions":[1,2]})"),
         Record(42, R"({"type":4,"stage":5,"dimensions":[2]})")});
    // Record 40 has the same stage but is a window tutorial, so it is passed over and 41 decides:
    // it lists variant 2 but not 3.
    EXPECT_TRUE(manager->HasStageFtue(5, 2));
    EXPECT_FALSE(manager->HasStageFtue(5, 3));
    EXPECT_FALSE(manager->HasStageFtue(6, 1));
    manager->JumpFtue(41);
    EXPECT_FALSE(manager->HasStageFtue(5, 2)) << "42 also fits, but 41 comes first";
    // With the third argument true a finished tutorial counts as well.
    EXPECT_TRUE(manager->HasStageFtue(5, 2, true));
}

// The fault this mends: a step without a text page crashed the overlay, so such tutorials are
// refused when their data is merged.
TEST_F(FtueEngine, UnplayableTutorialsAreDroppedWithAnErrorAndNeverChosen) {
    // Both records fit the same window and 1 comes first, so 2 can be chosen only because 1 was
    // dropped. One bad step is enough to drop the whole record, although its first step has a
    // page.
    Add({Record(1, R"({"type":1,"showUI":"UIShop"})", R"([{"contents":[{"key":"A"}]},{"contents":[]}])"),
         Record(2, R"({"type":1,"showUI":"UIShop"})")});
    ASSERT_EQ(manager->Datas().ftues.size(), 1u);
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error,
                                        "TestFtueData: tutorial 1 \"\" is not played: step 1: it has no text page"));
    ASSERT_TRUE(FtueManager::Prepare()->ShowUI("UIShop").Trigger(TriggerType::ShowUI));
    EXPECT_EQ(PreparedId(), 2);
}

// ---- taps ----

class FtueTaps : public FtueEngine {
protected:
    FtueTaps() {
        platform::BoxCollider::registerType();
        // Screen pixels are world units under this camera.
        platform::SceneObject& eye = host.runtime().scene().createObject("Camera");
        // The view reaches 960 units above and below its centre at y = 960, so it spans y from 0
        // to 1920 and one unit is one pixel. A box at (300, 300) is therefore hit by a tap at
        // (300, 300).
        eye.transform().setPosition({540.0f, 960.0f, -10.0f});
        eye.addComponent<platform::Camera>().setOrthographicSize(960.0f);
        // The engine reads taps in Update(), and this hook runs it once in each stepped frame.
        m_hook = host.runtime().registerPhaseHook(platform::Phase::Update, [this] {
            if (manager) manager->Update();
        });
        const FtueData::FTUE record;
        FtueManager::Prepare()->Test(&record);
        // Taps are routed in the waiting state only, so every tap test starts out in it.
        manager->WaitingAction();
    }
    // Runs before the base destructor resets the manager, so the hook is gone by then.
    ~FtueTaps() override { host.runtime().unregisterPhaseHook(m_hook); }

    // Boxes are 100 units on a side. The tests place them at x = 300 and x = 800, far enough apart
    // that one tap cannot hit both.
    platform::SceneObject& Box(const char* name, platform::Vector3 at, platform::SceneObject* parent = nullptr) {
        platform::SceneObject& o =
            host.runtime().scene().createObject(name, parent ? &parent->transform() : nullptr);
        o.transform().setPosition(at);
        o.addComponent<platform::BoxCollider>().setSize({100.0f, 100.0f});
        return o;
    }
    void Tap(platform::Vector2 at) {
        // The press and the release each get a frame of their own, so the engine sees a complete
        // tap and not both changes at once.
        host.runtime().input().touchBegin(0, at);
        host.step();
        host.runtime().input().touchEnd(0, at);
        host.step();
    }

    platform::Runtime::HookId m_hook = 0;
};

TEST_F(FtueTaps, ATapReachesTheFirstHitCarryingAnEnabledReceiver) {
    for (const bool editor : {true, false}) {
        host.runtime().device().isEditor = editor;  // the mouse in the editor, touches on a device
        // Lies at the same place as Target but has no receiver, so the hit has to be passed over
        // in favour of the next one.
        Box("Plain", {300.0f, 300.0f, 0.0f});
        FtuePressReceiver::Add(Box("Target", {300.0f, 300.0f, 0.0f}));
        platform::SceneObject& parent = host.runtime().scene().createObject("Parent");
        FtuePressReceiver::Add(parent);
        // The receiver on the hit object is disabled, so the tap goes to the enabled one on its
        // parent: the call names Parent, not Switched.
        FtuePressReceiver::Add(Box("Switched", {800.0f, 300.0f, 0.0f}, &parent))->setEnabled(false);

        adapter->calls.clear();
        Tap({300.0f, 300.0f});
        Tap({800.0f, 300.0f});
        Tap({540.0f, 1500.0f});  // nothing there
        EXPECT_EQ(adapter->calls, (std::vector<std::string>{"OnEventTrigger:Target", "OnEventTrigger:Parent"}))
            << (editor ? "editor" : "device");
        // Switched goes with its parent. The boxes are cleared away so that the device round does
        // not hit those of the editor round.
        for (const char* name : {"Plain", "Target", "Parent"}) platform::destroy(*platform::Scene::find(name));
        host.step();
    }
}

TEST_F(FtueTaps, TapsAreRoutedOnlyWhileThePreparedTutorialWaits) {
    FtuePressReceiver::Add(Box("Target", {300.0f, 300.0f, 0.0f}));
    // Two refusals are tried: first a prepared tutorial that is playing, then the waiting state
    // with nothing prepared. The box and its receiver are in place both times, so the state alone
    // decides.
    manager->ChangeState(State::Playing);
    Tap({300.0f, 300.0f});
    manager->WaitingAction();
    DropPrepared();
    Tap({300.0f, 300.0f});
    EXPECT_TRUE(adapter->calls.empty());

    // A released receiver leaves its collider, but the object is no target any more.
    const FtueData::FTUE record;
    FtueManager::Prepare()->Test(&record);
    manager->WaitingAction();
    platform::SceneObject& other = Box("Other", {800.0f, 300.0f, 0.0f});
    FtuePressReceiver::Release(FtuePressReceiver::Add(other));
    host.step();
    Tap({800.0f, 300.0f});
    // The tap on Target shows that routing works again, so the silence of the tap before it is due
    // to the released receiver.
    Tap({300.0f, 300.0f});
    EXPECT_EQ(adapter->calls, std::vector<std::string>{"OnEventTrigger:Target"});
}

// A window's object on a screen-overlay canvas sits at its screen pixel, where no camera's world
// point of the tap lands: the tap reaches it all the same.
TEST_F(FtueTaps, ATapReachesAnOverlayObjectAtItsScreenPoint) {
    // Moves the camera so far away that the world point under a tap is about 100000 units from the
    // button. Only a lookup by the screen point itself can find it at (300, 300).
    platform::Scene::find("Camera")->transform().setPosition({100000.0f, 100000.0f, -10.0f});
    FtuePressReceiver::Add(Box("StartBtn", {300.0f, 300.0f, 0.0f}));
    Tap({300.0f, 300.0f});
    Tap({800.0f, 300.0f});  // nothing there
    EXPECT_EQ(adapter->calls, std::vector<std::string>{"OnEventTrigger:StartBtn"});
}

// A UI object is hit over twice its rectangle, centred on it whatever its pivot.
TEST_F(FtueTaps, AUiObjectGetsABoxTwiceItsRectangle) {
    platform::SceneObject& button = host.runtime().scene().createObject("Button");
    // Layer and rectangle are set before Add(), which sizes the box from them.
    button.setLayer(platform::Layers::byName("UI"));
    platform::Transform& rect = button.transform();
    rect.makeRect();
    rect.setSizeDelta({200.0f, 100.0f});
    rect.setPivot({0.5f, 0.0f});
    FtuePressReceiver::Add(button);
    const auto* box = button.getComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Twice the 200 by 100 rectangle in each direction.
    EXPECT_EQ(box->size(), (platform::Vector2{400.0f, 200.0f}));
    EXPECT_EQ(box->offset(), (platform::Vector2{0.0f, 100.0f}));
}

// ---- the shipped data ----

class FtueContent : public ::testing::Test {
protected:
    // Static because it is called in the constructor's initialiser list, before the host exists.
    static platform::TestHostOptions ContentOptions() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        return options;
    }
    FtueContent() : host(ContentOptions()) {
        FtueData::registerType();
        host.runtime().device().isEditor = true;
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        // Bundle loading moves forward in GameBundleManager::Update(), so without this hook the
        // pumped frames in Load() would complete nothing.
        m_hook = host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        platform::Log::clear();
    }
    ~FtueContent() override {
        // The hook goes first, so no frame can call Update() on a manager that has been reset.
        host.runtime().unregisterPhaseHook(m_hook);
        GameBundleManager::Reset();
        platform::Log::clear();
    }
    // Starts a bundle and pumps frames until its completion callback has run or the limit is
    // reached. The callback ignores the state it is given, so true means finished, not necessarily
    // loaded.
    bool Load(const std::string& bundle) {
        bool done = false;
        GameBundleManager::LoadBundle(bundle).OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        return host.pumpUntil([&] { return done; }, 60);
    }

    platform::TestHost host;
    platform::Runtime::HookId m_hook = 0;
};

TEST_F(FtueContent, TheShippedTutorialsLoadOnceEachAndArePlayable) {
    FtueManager manager;
    manager.LoadStageData();
    EXPECT_FALSE(FtueManager::LoadedStageData) << "the level bundle is not there yet";
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "\"StageFtueData\" of \"datas/stage\" did not load"));

    ASSERT_TRUE(Load("datas/gamedatas"));
    ASSERT_TRUE(Load("datas/stage"));
    // Removes the error provoked above, because the check below expects no errors at all.
    platform::Log::clear();
    manager.LoadMapData();
    const size_t home = manager.Datas().ftues.size();
    manager.LoadStageData();
    // Loading the home data a second time must add nothing; the loop below would find the copies.
    manager.LoadMapData();
    EXPECT_TRUE(FtueManager::LoadedMapData);
    EXPECT_TRUE(FtueManager::LoadedStageData);
    EXPECT_GT(home, 0u);
    EXPECT_GT(manager.Datas().ftues.size(), home) << "level tutorials follow the home ones";
    EXPECT_EQ(platform::Log::count(LogLevel::Error, ""), 0u) << "every shipped tutorial is playable";
    for (size_t i = 0; i < manager.Datas().ftues.size(); ++i) {
        // Home tutorials fill the indices below `home` and level tutorials the rest. With 3 home
        // and 5 level records, a second copy of the home ones would start at index 8 and fail
        // here, since they are not of the GameStart kind.
        EXPECT_EQ(manager.Datas().ftues[i].condition.type == TriggerType::GameStart, i >= home) << i;
    }
    EXPECT_TRUE(manager.HasStageFtue(1, 1));
}

// A window object that a home tutorial lifts and waits for is on the "UI" layer, so that the tap
// the tutorial takes presses it (and its tap area covers its rectangle): the level-start window's
// Play button under "Tap Play" started nothing while it lay on the default layer.
TEST_F(FtueContent, EveryWindowObjectATutorialLiftsIsOnTheUiLayer) {
    ASSERT_TRUE(Load("datas/gamedatas"));
    FtueManager manager;
    manager.LoadMapData();
    const std::string popUp = "UI/PopUp/";
    const std::string clone = "(Clone)/";
    int checked = 0;
    for (const FtueData::FTUE& ftue : manager.Datas().ftues) {
        for (const FtueData::FTUE::Item& step : ftue.items) {
            for (const FtueData::FTUE::Action::LightObj& target : step.action.lightObjPaths) {
                const std::string& path = target.uiObjPath;
                // Targets without a UI path have no template to look up.
                if (path.empty()) continue;
                SCOPED_TRACE("tutorial " + std::to_string(ftue.id) + ": " + path);
                const size_t end = path.find(clone);
                // The path must start with the pop-up root and contain the clone mark, because
                // both lengths are used to cut it up below.
                ASSERT_TRUE(path.rfind(popUp, 0) == 0 && end != std::string::npos) << "a path into a window";
                // For "UI/PopUp/UIShop(Clone)/Panel/Btn" the mark is found at 15 and the prefix is
                // 9 long, so the window is the 6 characters "UIShop" and the rest of the path is
                // "Panel/Btn".
                const std::string window = path.substr(popUp.size(), end - popUp.size());
                std::ifstream file(std::filesystem::path(TOVANEST_SOURCE_DIR) / "assets/ui/windows" / (window + ".template.json"));
                ASSERT_TRUE(file) << "the window's template";
                const nlohmann::json root = nlohmann::json::parse(file);
                const nlohmann::json* object = &root;
                std::string rest = path.substr(end + clone.size());
                // Walks down the template one name at a time: "Panel/Btn" looks for Panel among
                // the root's children, then for Btn among Panel's. A name that is not found sets
                // `object` to null, which ends the walk and fails the check after it. An empty
                // rest leaves the root itself as the target.
                while (object != nullptr && !rest.empty()) {
                    const size_t slash = rest.find('/');
                    const std::string name = rest.substr(0, slash);
                    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
                    const nlohmann::json* next = nullptr;
                    if (const auto children = object->find("children"); children != object->end()) {
                        for (const nlohmann::json& child : *children) {
                            // The search does not stop at a match, so among children of the same
                            // name the last one is used.
                            if (child.value("name", "") == name) next = &child;
                        }
                    }
                    object = next;
                }
                ASSERT_NE(object, nullptr) << "the object is in the template";
                // An object without a layer entry reads as an empty string and fails just like one
                // on another layer.
                EXPECT_EQ(object->value("layer", ""), "UI");
                ++checked;
            }
        }
    }
    // Without this the test would pass without checking anything if no tutorial named a window
    // object.
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tovanest
