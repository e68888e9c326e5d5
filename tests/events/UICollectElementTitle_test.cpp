// The collection event's title bar on the home screen of the game's start scene: it shows the
// last-shown values, and after a level the home screen's after-level sequence plays its gain step
// by step (the pieces flying in, the bar filling, each completed level's reward revealed, the next
// reward, the bar at the new value) and ends with the home screen's input released, also when a
// step cannot play.

#include "events/UICollectElementTitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "events/CollectElementManager.h"
#include "events/UICollectElementBoard.h"
#include "events/UICollectElementHelp.h"
#include "tests/support/Tap.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/HudManager.h"
#include "home/MapState.h"
#include "platform/render/Image.h"
#include "platform/render/png.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Button.h"
#include "ui/effects/EffectManager.h"
#include "ui/widgets/UILocalization.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "player/UINewItem.h"
#include "platform/time/Clocks.h"
#include "tests/framework/ShellWorld.h"
#include "tests/support/GoldenPicture.h"
#include "tests/furnishing/NewRoomCeremony.h"
#include "ui/animation/Flow.h"
#include "ui/animation/FlowContext.h"
#include "ui/animation/FlowManager.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"

namespace tovanest {
namespace {

using EType = CollectElementManager::EType;

// Five levels of 100 experience, each paying 10 diamonds times its number.
CollectElementSetting& Ladder() {
    // One static object serves the whole process, so the address that LadderOf hands out stays
    // valid between tests, and changes made by one test stay until the next SetUp resets them.
    static CollectElementSetting setting;
    return setting;
}
// The event kind is ignored: whichever kind the manager asks about, it gets the same ladder.
const CollectElementSetting* LadderOf(EType) { return &Ladder(); }

// Every test starts from a loaded home screen with its input released. A test then sets the
// manager's values with Event and, where a gain is to be played, drives frames with
// PlayAfterLevel.
class CollectTitle : public testing::ShellWorld {
protected:
    void SetUp() override {
        // A Monday noon: the ladder's week opened on Monday and runs for seven days.
        host.runtime().clocks().setUtc(platform::DateTime(2026, 12, 28, 12, 0, 0, 0, platform::DateTimeKind::Local));
        UILocalization::registerType();
        PageView::registerType();
        PageSelector::registerType();
        AnswerPings();
        TovanesteApp& app = Start();
        ReachStartScreen();
        LocalUser::Current().AvailabeStage = 2;
        app.ChangeState(std::make_unique<MapState>());
        // ChangeState need not take effect at once, so the wait checks the type of the current
        // state before its load flag; otherwise the state being left could satisfy it.
        ASSERT_TRUE(host.pumpUntil([&] { return dynamic_cast<MapState*>(app.CurentState()) && app.CurentState()->IsLoadComplete(); }, 600));
        ASSERT_TRUE(testsupport::AcceptTheNewRoom(host));
        // The home screen's own opening must have let go of the input lock, because PlayAfterLevel
        // takes a released lock as one sign that its sequence is over.
        ASSERT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve() && !HudManager::m_lockEvent; }, 600));
        // The ladder outlives each test, so it is emptied before filling. Without this a second
        // test in the same process would push five more levels and get ten, and level 5 would no
        // longer be the end.
        Ladder() = CollectElementSetting{};
        Ladder().m_element = GameElements::Block;
        Ladder().m_color = TBlockColor::Color5;
        Ladder().m_startDay = platform::DayOfWeek::Monday;
        Ladder().m_totalDays = 7;
        // Levels are counted from zero: index 0 pays 10 and index 4 pays 50. A record at level 5
        // has therefore completed the whole ladder.
        for (int i = 0; i < 5; ++i) {
            CollectElementSetting::CollectElementRewardConfig level;
            level.m_count = 100;
            level.m_rewards.commonReward = {CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, 10 * (i + 1), 0}};
            Ladder().m_rewardConfig.push_back(level);
        }
        // The source is a static pointer, so it outlasts the fixture object and has to be taken
        // back in TearDown.
        CollectElementManager::settingSource = &LadderOf;
        collect = CollectElementManager::instance;
        ASSERT_NE(collect, nullptr);
    }
    void TearDown() override {
        // googletest runs TearDown even when an ASSERT in SetUp has failed, and collect is still
        // null if that happened before it was assigned.
        if (collect) collect->m_isActive = false;
        CollectElementManager::settingSource = nullptr;
    }

    // The record at (level, exp), shown until now at (shownLevel, shownExp), `added` pieces
    // gathered by the last level; the title bar embedded and filled.
    UICollectElementTitle& Event(int shownLevel, int shownExp, int level, int exp, int added) {
        // A fresh record replaces the one of an earlier call, so Event can be called repeatedly in
        // one test. The level in it is the number of completed levels, and the experience counts
        // towards the next one.
        collect->CurrentData = CollectElementManager::CollectElementData(EType::CollectPurple, platform::DateTime{});
        collect->CurrentData->currentLevel = level;
        collect->CurrentData->currentExp = exp;
        collect->m_isActive = true;
        collect->m_element = GameElements::Block;
        collect->m_color = TBlockColor::Color5;
        // The shown pair trails the record, and the difference is the gain to play. Shown (1, 60)
        // against a record of (2, 30) means 40 to complete the second level and 30 into the third.
        // The piece count is set separately and need not equal that gain.
        collect->lastShowLevel = shownLevel;
        collect->lastShowExp = shownExp;
        collect->lastElementCount = added;
        // This comes after all the assignments because the title fills its bar and labels from the
        // manager's values during the refresh.
        HudManager::RefreshCollectElement();
        EXPECT_NE(HudManager::m_UICollectElementTitle, nullptr);
        return *HudManager::m_UICollectElementTitle;
    }

    // Plays the home screen's after-level sequence to its end, closing each reward reveal once it
    // has shown, and gives the names of the steps it played, in order.
    // `particles` collects the names of the particle effects that played on the way.
    std::vector<std::string> PlayAfterLevel(int* reveals = nullptr, std::set<std::string>* particles = nullptr) {
        HudManager::SetGameWinReward(0, 0);
        HudManager::ShowHudPlayingFlow();
        std::vector<std::string> played;
        // Steps are told apart by address, not by name. A step that lasts many frames is noted
        // once, while two separate CollectProgressChange steps in one sequence are both noted.
        std::set<const FlowManager::Flow*> seen;
        bool tapped = false;
        State& home = *App::Instance->CurentState();
        auto over = [&] {
            const FlowManager& flows = *FlowManager::Instance;
            // All three conditions are needed: with nothing playing at the moment, a flow may
            // still be queued or the lock may still be held.
            return !HudManager::m_lockEvent && flows.PlayingContext() == nullptr && flows.QueuedCount() == 0;
        };
        // The frame limit turns a sequence that never ends into a failed expectation instead of a
        // hanging test. The condition is tested before the first step, so if nothing was started
        // the list comes back empty.
        for (int frame = 0; frame < 3000 && !over(); ++frame) {
            host.step();
            if (particles && EffectManager::Instance) {
                for (const auto& [id, effect] : EffectManager::Instance->CurrentEffects()) {
                    if (effect && effect->EffectObj()) particles->insert(effect->EffectObj()->name());
                }
                // Effects still waiting in the delay list are noted as well, so a name in the set
                // means the effect was requested, not that it was already visible.
                for (const auto& effect : EffectManager::Instance->DelayEffects()) {
                    if (effect && effect->EffectObj()) particles->insert(effect->EffectObj()->name());
                }
            }
            const FlowManager::FlowContext* context = FlowManager::Instance->PlayingContext();
            // Steps of other flows that happen to play meanwhile are left out of the result.
            if (context && context->Name() == HudManager::kEffectFlow) {
                for (const auto& flow : context->CurrentFlows()) {
                    if (seen.insert(flow.get()).second) played.push_back(flow->FlowName());
                }
            }
            // One tap per opening of the reveal closes it.
            auto* reveal = dynamic_cast<UINewItem*>(home.UI.CurrentPop());
            // As long as the reveal stays on top, tapped remains true through its closing, so one
            // opening gets one tap. Once it is no longer the top window, the next opening can be
            // tapped again.
            if (!reveal) tapped = false;
            // The click is invoked directly on the button, not sent as a touch, so the window's
            // state and its event lock have to be checked here first.
            if (reveal && !tapped && reveal->GetState() == UIWindowManager::UIWindowState::Show && !reveal->IsEventLocked() && reveal->getBtn) {
                reveal->getBtn->onClick().invoke();
                tapped = true;
                if (reveals) ++*reveals;
            }
        }
        // This expectation is not fatal, so the caller still receives the steps played so far and
        // can report where the sequence stopped.
        EXPECT_FALSE(HudManager::m_lockEvent) << "the sequence ended and released the home screen's input";
        return played;
    }

    // TOVANEST_COLLECT_CAPTURE=<folder> keeps a picture of the screen as <name>.png.
    void Capture(const char* name) {
        if (const char* folder = std::getenv("TOVANEST_COLLECT_CAPTURE")) {
            platform::ScreenCapture::captureToPng(std::string(folder) + "/" + name + ".png");
            // The picture is taken during later frames, so these are run before the test goes on
            // and changes the screen.
            host.step(2);
        }
    }
    // The screen against its kept picture tests/golden/screens/<name>.png (a quarter of its size,
    // the golden screens' tolerance); TOVANEST_RENEW_GOLDEN_SCREENS writes it anew.
    void ExpectGolden(const std::string& name) {
        // The capture callback writes into this local, so the frames that deliver the picture must
        // run before the function returns.
        std::optional<platform::Image> screen;
        platform::ScreenCapture::captureToImage([&](const platform::Image& image) { screen = image; });
        host.step(2);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(screen.has_value()) << "no capture";
        const platform::Image fresh = testsupport::GoldenPicture::Shrink(*screen);
        const std::filesystem::path kept = std::filesystem::path(TOVANEST_SOURCE_DIR) / "tests/golden/screens" / (name + ".png");
        // The temporary stream is closed at the end of this statement, so the read below already
        // sees the new file and a renewing run compares the picture with itself.
        if (std::getenv("TOVANEST_RENEW_GOLDEN_SCREENS")) std::ofstream(kept, std::ios::binary) << platform::encodePng(fresh);
        std::ifstream in(kept, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A missing file gives an empty string, so it is the decode check
        // below that has to stop the comparison.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const auto picture = platform::decodePng(bytes, &error);
        ASSERT_TRUE(picture.has_value()) << kept << ": " << error;
        const testsupport::GoldenPicture::Comparison same = testsupport::GoldenPicture::Compare(*picture, fresh);
        EXPECT_TRUE(same.Agrees()) << name << ": " << same.differing << " of " << same.total << " pixels differ";
    }

    // A missing label reads as "?", which fails the comparison with a readable message instead of
    // dereferencing null.
    std::string Text(const platform::Ref<platform::Text>& label) { return label ? label->text() : "?"; }

    // Borrowed from the manager's static instance and not deleted here; null until the end of
    // SetUp.
    CollectElementManager* collect = nullptr;
};

TEST_F(CollectTitle, TheBarShowsTheLastShownValuesNotTheRecord) {
    // The shown and recorded values differ in both parts, so a bar reading the record would say
    // "10/100" instead of "40/100".
    UICollectElementTitle& title = Event(1, 40, 3, 10, 0);
    EXPECT_EQ(Text(title.m_ProgressTxt), "40/100");
    ASSERT_TRUE(title.m_Progress);
    EXPECT_FLOAT_EQ(title.m_Progress->fillAmount(), 0.4f);
    EXPECT_EQ(Text(title.m_RewardCount), collect->GetLastShowRewardsCount()) << "level 2's reward, not level 4's";

    // Five completed levels leave no sixth entry to measure against, so the bar is full and the
    // label has no fraction.
    collect->lastShowLevel = 5;
    collect->lastShowExp = 0;
    title.PreShow();
    EXPECT_EQ(Text(title.m_ProgressTxt), "Max");
    EXPECT_FLOAT_EQ(title.m_Progress->fillAmount(), 1.0f);
}

TEST_F(CollectTitle, NoProgressSinceTheLastShowRunsTheFinishAtOnceAndQueuesNothing) {
    UICollectElementTitle& title = Event(2, 30, 2, 30, 0);
    int finished = 0;
    FlowManager::Instance->Begin("probe");
    title.ShowEffect([&] { ++finished; });
    // Checked before End and before any frame is stepped, so the one call can only have come from
    // within ShowEffect.
    EXPECT_EQ(finished, 1);
    FlowManager::Instance->Charge("probe").Then([] { FlowManager::Instance->GoToNextFlow(); });
    EXPECT_EQ(FlowManager::Instance->PlayingContext(), nullptr);
    FlowManager::Instance->End();
    host.step(3);
}

// The steps the home screen plays after a level, for the shown values and the record.
TEST_F(CollectTitle, TheAfterLevelSequencePlaysTheGainStepByStep) {
    struct Case {
        const char* name;
        int shownLevel, shownExp, level, exp;
        std::vector<std::string> steps;
        int reveals;
        const char* barText;
    };
    const std::vector<std::string> flyIn = {"CollectShow", "CollectGoToTarget"};
    // Wraps the steps that differ between cases in the shared start and end. The first case
    // becomes CollectShow, CollectGoToTarget, CollectProgressChange, CollectElementFinish.
    auto with = [&](std::vector<std::string> middle) {
        std::vector<std::string> all = flyIn;
        all.insert(all.end(), middle.begin(), middle.end());
        all.push_back("CollectElementFinish");
        return all;
    };
    // The bar moves once for each completed level and once more to its final value. From (1, 60)
    // to (2, 30) it fills to 100, the reward is revealed, and it then goes to 30. Three completed
    // levels give four bar steps in the short form, with a single reveal at the end. After the
    // last level there is no next reward, so the NewReward steps are absent.
    const std::vector<Case> cases = {
        {"inside one level", 1, 20, 1, 70, with({"CollectProgressChange"}), 0, "70/100"},
        {"one level completed", 1, 60, 2, 30,
         with({"CollectProgressChange", "GetReward", "BeforeNewReward", "NewReward", "CollectProgressChange"}), 1, "30/100"},
        {"three levels completed", 0, 50, 3, 20,
         with({"CollectProgressChange", "GetReward_Simply", "NewReward_Simply", "CollectProgressChange", "GetReward_Simply",
               "NewReward_Simply", "CollectProgressChange", "GetReward_Simply", "NewReward_Simply", "GetAllReward_Simply",
               "CollectProgressChange"}),
         1, "20/100"},
        {"the last level completed", 4, 90, 5, 0, with({"CollectProgressChange", "GetReward", "CollectProgressChange"}), 1, "Max"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UICollectElementTitle& title = Event(c.shownLevel, c.shownExp, c.level, c.exp, 12);
        int reveals = 0;
        const std::vector<std::string> played = PlayAfterLevel(&reveals);
        // The home screen's own steps after the title bar's do not play here.
        std::vector<std::string> ours;
        for (const std::string& step : played) {
            // Each name in the table either starts with "Collect" or contains "Reward". A new
            // title step matching neither would be dropped here unnoticed, so the filter has to
            // grow with it.
            if (step.rfind("Collect", 0) == 0 || step.find("Reward") != std::string::npos) ours.push_back(step);
        }
        EXPECT_EQ(ours, c.steps);
        EXPECT_EQ(reveals, c.reveals);
        EXPECT_EQ(Text(title.m_ProgressTxt), c.barText);
        EXPECT_EQ(collect->lastShowLevel, c.level) << "the shown values caught up with the record";
        EXPECT_EQ(collect->lastShowExp, c.exp);
        EXPECT_EQ(title.transform->siblingIndex(), 0) << "back behind its siblings once played";
    }
}

TEST_F(CollectTitle, ACompletedLevelsStepsPlayTheirParticles) {
    Event(1, 60, 2, 30, 12);
    std::set<std::string> particles;
    // Without a counter the reveals are still tapped shut; otherwise the sequence would wait on
    // the open window.
    PlayAfterLevel(nullptr, &particles);
    auto played = [&](const std::string& name) {
        for (const std::string& p : particles) {
            // Compared by prefix, because an instantiated object can carry a suffix such as
            // "(Clone)".
            if (p.rfind(name, 0) == 0) return true;
        }
        return false;
    };
    for (const char* name : {"UIEffect_CollectTarget_s", "Effect_CollectElement_RewardDown", "UIEffect_CollectElement_RewardShow"}) {
        EXPECT_TRUE(played(name)) << name;
    }
}

TEST_F(CollectTitle, ADoubledCountShowsHalfTheAddedPiecesAndThenTheWhole) {
    // The gain of 40 stays inside one level of 100, so no reward reveal opens and the loop below
    // can step frames without tapping. Of the 40 pieces added, 20 are expected first and then 40.
    Event(1, 0, 1, 40, 40);
    collect->isShowDouble = true;
    HudManager::SetGameWinReward(0, 0);
    HudManager::ShowHudPlayingFlow();
    std::string num;
    std::string numDouble;
    bool doubled = false;
    for (int frame = 0; frame < 3000 && (HudManager::m_lockEvent || FlowManager::Instance->PlayingContext()); ++frame) {
        host.step();
        const FlowManager::FlowContext* context = FlowManager::Instance->PlayingContext();
        // With no context playing, an empty vector of the same type is looped over, so the null
        // pointer is not followed.
        for (const auto& flow : context ? context->CurrentFlows() : std::vector<std::shared_ptr<FlowManager::Flow>>{}) {
            doubled = doubled || flow->FlowName() == "CollectDouble";
        }
        // Both labels are read in the same frame, the first in which the flying target exists with
        // a text; the check on num keeps later frames from overwriting them.
        if (platform::Transform* target = UIWindow::Find("Collect_NormalTarget(Clone)", HudManager::m_UICollectElementTitle->transform.get());
            target && num.empty()) {
            num = UIWindow::GetChildComponent<platform::Text>("Num", target)->text();
            numDouble = UIWindow::GetChildComponent<platform::Text>("NumDouble", target)->text();
        }
    }
    EXPECT_TRUE(doubled) << "the doubling step played";
    EXPECT_EQ(num, "20");
    EXPECT_EQ(numDouble, "40");
    EXPECT_FALSE(HudManager::m_lockEvent);
}

// A step that cannot play is logged and done, so the home screen is never left locked.
TEST_F(CollectTitle, StepsThatCannotPlayAreLoggedAndTheHomeScreenIsReleased) {
    UICollectElementTitle& title = Event(1, 60, 2, 30, 12);
    // No reveal window, no bar to fill, no reward to fly.
    title.m_Progress = nullptr;
    // The gain completes a level, so the sequence reaches both the bar step and the reward step,
    // and each meets its missing part.
    title.m_Reward = nullptr;
    State& home = *App::Instance->CurentState();
    UINewItem* reveal = home.UI.Get<UINewItem>();
    ASSERT_NE(reveal, nullptr);
    reveal->DestoryWindow();
    host.step(2);
    // Cleared after the window is destroyed, so the errors examined below come from the sequence
    // alone.
    platform::Log::clear();
    const std::vector<std::string> played = PlayAfterLevel();
    EXPECT_NE(std::find(played.begin(), played.end(), "CollectElementFinish"), played.end());
    const std::vector<std::string> errors = ErrorTexts();
    auto logged = [&](const char* text) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logged("no progress bar to fill"));
    EXPECT_TRUE(logged("no reward to hand out"));
}

TEST_F(CollectTitle, ATapOnTheBarOpensTheEventBoardOverTheHomeScreen) {
    // Shown values and record are equal, so there is no gain to play and the bar stands still
    // under the tap.
    UICollectElementTitle& title = Event(2, 40, 2, 40, 0);
    platform::Button* bg = title.GetChildComponent<platform::Button>("Bg");
    ASSERT_NE(bg, nullptr);
    host.step(30);
    Capture("title");
    const platform::Transform& self = bg->gameObject().transform();
    ::testsupport::TapCentre(host, *self.parent(), self.gameObject().name());
    State& home = *App::Instance->CurentState();
    ASSERT_TRUE(host.pumpUntil([&] {
        auto* board = dynamic_cast<UICollectElementBoard*>(home.UI.CurrentPop());
        return board && board->GetState() == UIWindowManager::UIWindowState::Show;
    }, 240));
    host.step(30);
    // Compared before the help window is popped, which would otherwise be in the picture over the
    // board.
    ExpectGolden("collect_element_board");
    Capture("board");
    home.UI.Pop<UICollectElementHelp>();
    host.step(60);
    Capture("help");
    home.UI.ClosePop();
    host.step(30);
}

}  // namespace
}  // namespace tovanest
