// The top bar on its own template over a running board: the move counter and its warning
// presets, the goal slots, a timed level's plate, and the booster bar clicked by path — locked
// slots, selection, a tap on the board applying the booster and the spending of what took effect.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/GameMode.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/Timer.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "board/stage/StageData.h"
#include "platform/time/Time.h"
#include "platform/ui/Gestures.h"
#include "platform/anim/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "play/BoosterPriceConfig.h"
#include "play/UIBuyItem.h"
#include "play/UIGameTop.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/HitPicture.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/NumberEffect.h"
#include "ui/adaptation/ScreenAdaption.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {
namespace {

using testing::Rows;

// Puts the top bar's window on a small painted board without starting a level, then drives it by
// clicks on template paths and by direct calls on the board. The fixture prepares settings,
// player, stock, texts and board first and shows the window last. Changes on the board reach the
// bar through GameLogic, and a chosen booster goes back the same way: slot click, UsingItem,
// tapped cell, hits on the board, then stock and cost events. Much of this state is static, so the
// destructor puts it back for the next test. Time moves only through Step, which the presets,
// counts and click debounce depend on.
class TopBarWorld : public testing::WindowWorld {
protected:
    TopBarWorld() {
        platform::Animation::registerType();  // the slots' bump and the warning loop are clips
        Timer::Reset();
        NumberEffect::Reset();
        // Stands in for the app's own frame update. The clocks advance before the timers run, so a
        // timer is judged by this frame's time. The id is kept because the destructor has to
        // remove the hook again.
        m_frameHook = host.runtime().registerPhaseHook(platform::Phase::Update, [] {
            Timer::AdvanceClocks(platform::Time::deltaTime());
            Timer::Update();
            AgileManager::Update();
            NumberEffect::OnUpdate();
        });
        QuilloraPlugin::RuntimeInit();
        settings.InGameBoosters = {GameItem::ItemInGame_Hammer, GameItem::ItemInGame_EatLineVer,
                                   GameItem::ItemInGame_EatLineHor, GameItem::ItemInGame_Resort};
        // Paired with the boosters above by index. With the player at stage 12, levels 7 and 10
        // are reached and slots 0 and 1 are open, while 15 and 20 keep slots 2 and 3 locked.
        settings.InGameBoosterLevel = {7, 10, 15, 20};
        // The app refers to the fixture's own settings object, so a test may edit settings after
        // the window is shown and the next click sees the change.
        TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
        LocalUser::Current() = LocalUser{};
        LocalUser::Current().AvailabeStage = 12;  // the first two slots are open
        items = std::make_unique<GameUserItemManager>();
        // Only hammers are in stock. Slot 1 is therefore open but empty, which the purchase test
        // relies on, and tests for other boosters add their own.
        items->AddItem(GameItem::ItemInGame_Hammer, 2, 0, "Test");
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        EXPECT_TRUE(Load("language/lang_en"));
        LocalizationManager::Load();

        stage::CollectItem goal;
        goal.target = GameElements::Block;
        goal.color = TBlockColor::Color1;
        goal.targetNum = 3;
        // Slot 0 gets the only goal, 3 blocks of one colour; slot 1 stays without one so that its
        // hiding can be checked.
        logic.gameArea->CollectTargets[0] = goal;
        // Cells are addressed as column, row. Column 3 of row 1 holds a piece for the hammer to
        // break, and the dot at column 2 of row 1 is a cell that exists but is empty, used for the
        // tap without a target. Moving either breaks those tests.
        testing::Paint(*logic.gameArea, {/*    0 1 2 3 4 5 6 7 8 */
                                         /*0*/ "R G B Y R G B Y R",
                                         /*1*/ "G B . R G Y P O G",
                                         /*2*/ "B G Y B R R O Y B"});
        logic.gameArea->LeftSteps(7);
        logic.m_gameFlow = TGameFlow::EGameState_Playing;
        GlobalVars::CurStageNum = 1;

        top = manager->Get<UIGameTop>();
        manager->Show(top);
        Step(1, 0.5f);  // past the first click's debounce
    }
    // The body runs before the members are destroyed, so SettingData is dropped while settings
    // still exists, and the hook is removed before the timers and animations it drives are
    // cleared.
    ~TopBarWorld() override {
        logic.gameArea->Init();  // the queued hits back into the pool
        testing::Paint(*logic.gameArea, {});
        host.runtime().unregisterPhaseHook(m_frameHook);
        AgileManager::Clear();
        NumberEffect::Reset();
        Timer::Reset();
        items.reset();
        TovanesteApp::SettingData.reset();
        LocalUser::Current() = LocalUser{};
        GlobalVars::CurStageNum = 0;
        LocalizationManager::Reset();
        MessageCenter::Instance().ClearMessage();
        QuilloraPlugin::Reset();
    }

    std::string StepText() const { return top->m_stepNum->text(); }
    float StepScale() const { return top->m_stepNum->transform().localScale().x; }
    static std::string spriteOf(const platform::UiImage* image) {
        return image != nullptr && image->sprite() ? image->sprite()->name() : std::string("(none)");
    }
    // Counts from the whole recorded list, not since the last call, so a second click on the same
    // switch adds to the earlier result.
    static int Events(const std::string& name) {
        int count = 0;
        for (const auto& e : QuilloraPlugin::GA()->Events()) count += e.name == name ? 1 : 0;
        return count;
    }
    // Adds up amounts rather than events: one event with value 2 and two events with value 1 both
    // give 2. A booster used once must leave exactly 1 under "InGame".
    int Spent(const std::string& source) const {
        int spent = 0;
        for (const auto& e : QuilloraPlugin::GA()->Events()) {
            if (e.name == "Resources:Cost:Item:" + source) spent += static_cast<int>(*e.value);
        }
        return spent;
    }
    // A tap on the board's cell, as the gestures hand it to the board.
    void TapCell(Position cell) {
        platform::GestureEvent tap;
        // The cell's x is added to the board's offset but its y is taken away. With the wrong sign
        // the tap would land on another row, or off the board.
        tap.screenPosition = {GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell),
                              GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell)};
        logic.OnTap(tap);
    }
    // Slots count from 0 here and in the bar's arrays, but from 1 in the template: slot 0 is
    // InGameItem1.
    void ClickSlot(int slot) { Click(*top, "BoardBottom/BoosterContent/InGameItem" + std::to_string(slot + 1)); }
    // Past the click debounce and any preset.
    void Settle() { Step(4, 0.25f); }

    TovanestSettingData settings;
    std::unique_ptr<GameUserItemManager> items;
    GameLogic logic;
    // Borrowed from the window manager, which hands it out through Get; the fixture never deletes
    // it.
    UIGameTop* top = nullptr;

private:
    platform::Runtime::HookId m_frameHook = 0;
};

TEST_F(TopBarWorld, TheMoveCounterWarnsAtFiveAndCountsBigChanges) {
    ASSERT_EQ(StepText(), "7");
    struct Case {
        const char* name;
        int from, to;
        TGameFlow flow;
        bool grows;          // "StepNum_Minus" (to 1.4 in 0.4 s) rather than "StepNum_Minus1" (to 1.1 in 0.3 s)
        bool warns;          // a preset plays at all
        bool counts;         // the label counts instead of jumping
        bool loopAfter;      // the warning loop runs once the preset has played
    };
    const std::vector<Case> cases = {
        {"7 to 6: set at once, no warning", 7, 6, TGameFlow::EGameState_Playing, false, false, false, false},
        {"6 to 5 in play: StepNum_Minus, then the loop", 6, 5, TGameFlow::EGameState_Playing, true, true, false, true},
        {"6 to 5 out of play: StepNum_Minus1, scale back", 6, 5, TGameFlow::EGameState_EffectTime, false, true, false,
         false},
        {"3 to 8: extra moves count up", 3, 8, TGameFlow::EGameState_Playing, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logic.m_gameFlow = c.flow;
        // The starting number is written into the label by hand. In the third case the board
        // already holds 5 from the second one, so only the label's 6 makes the same LeftSteps(5)
        // look like a drop.
        top->m_stepNum->setText(std::to_string(c.from));
        top->m_stepNum->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        logic.gameArea->LeftSteps(c.to);
        // Compares two truths: a jumping label must already show the target, and a counting one
        // must not. From 3 to 8 the text is still something other than 8 at this point.
        EXPECT_EQ(StepText() == std::to_string(c.to), !c.counts);
        // After 0.2 s a growth to 1.4 over 0.4 s is near 1.2, above the 1.15 asked for, while a
        // growth to 1.1 over 0.3 s is still below 1.1. The bounds tell the two presets apart at
        // this moment only.
        Step(2, 0.1f);  // halfway through the presets
        if (!c.warns) {
            EXPECT_FLOAT_EQ(StepScale(), 1.0f);
        } else if (c.grows) {
            EXPECT_GT(StepScale(), 1.15f) << "StepNum_Minus";
        } else {
            EXPECT_GT(StepScale(), 1.0f);
            EXPECT_LT(StepScale(), 1.1f) << "StepNum_Minus1";
        }
        // Brings the total to 0.6 s, past the 0.4 s and 0.3 s presets, so the loop may have taken
        // over and the count has reached its end.
        Step(4, 0.1f);
        EXPECT_EQ(StepText(), std::to_string(c.to));
        EXPECT_EQ(top->LowStepLoopPlaying(), c.loopAfter);
        if (c.warns && !c.grows) {
            EXPECT_FLOAT_EQ(StepScale(), 1.0f) << "StepNum_Minus1 ends at scale 1";
        }
        top->RefreshGameInfo();  // stops the loop for the next case
    }
}

TEST_F(TopBarWorld, ALockedCounterCatchesUpAfterTheUnlockInOneCount) {
    top->LockStepNum();
    logic.gameArea->LeftSteps(12);
    EXPECT_EQ(StepText(), "7");
    top->RefreshGameInfo();
    EXPECT_EQ(StepText(), "7") << "a refresh leaves a locked number alone";
    top->UnlockStepNum();
    // The same 12 is sent again now that the counter is open, and 0.6 s leaves time to count from
    // 7. The label never showed the value sent during the lock.
    logic.gameArea->LeftSteps(12);
    Step(6, 0.1f);
    EXPECT_EQ(StepText(), "12");
}

TEST_F(TopBarWorld, GoalSlotsCountDownToTheirTick) {
    top->RefreshGameInfo();
    EXPECT_TRUE(top->m_collectImg[0]->gameObject().activeSelf());
    EXPECT_FALSE(top->m_collectImg[1]->gameObject().activeSelf()) << "a slot without a goal is hidden";
    EXPECT_EQ(top->m_targetCountNum[0]->text(), "3");

    stage::CollectItem& goal = *logic.gameArea->CollectTargets[0];
    // One of three collected: the slot shows what is left, 3 - 1 = 2, not what has been gathered.
    goal.temp_targetNum = 3;
    goal.currentNum = 1;
    top->RefreshCollectTarget(0, true);
    EXPECT_TRUE(top->m_anim[0]->isPlaying()) << "the slot bumps";
    Step(5, 0.1f);  // the bar sees the clip's end the frame after it
    EXPECT_EQ(top->m_targetCountNum[0]->text(), "2");
    EXPECT_FALSE(top->SlotView(0).animationPlaying) << "its clip has played";
    EXPECT_FALSE(top->m_collectFinished[0]->gameObject().activeSelf());

    // Three of three: nothing is left to show, so the number gives way to the tick. The full
    // refresh further down redraws the slot from the same goal and must come to the same picture.
    goal.currentNum = 3;
    goal.temp_currentNum = 2;
    top->RefreshCollectTarget(0, true);
    EXPECT_FALSE(top->m_targetCountNum[0]->gameObject().activeSelf());
    EXPECT_TRUE(top->m_collectFinished[0]->gameObject().activeSelf());
    top->RefreshGameInfo();
    EXPECT_TRUE(top->m_collectFinished[0]->gameObject().activeSelf()) << "a met goal keeps its tick";
}

TEST_F(TopBarWorld, ATimedLevelShowsItsClockAndRewardInsteadOfMovesAndGoals) {
    logic.gameArea->StageType = StageData::StageType::TimeReward;
    logic.TimeStageDuration = 12.7f;
    logic.m_stageRewardCoin = 9;
    top->RefreshGameInfo();
    EXPECT_TRUE(top->rewardBoard->gameObject().activeSelf());
    EXPECT_FALSE(top->normalBoard->gameObject().activeSelf());
    // The seconds are cut, not rounded: 12.7 reads 12, where rounding would give 13.
    EXPECT_EQ(top->textStageDuration->text(), "12");
    EXPECT_EQ(top->textRewardNum->text(), "9");
    logic.m_stageRewardCoin = 11;
    // Updates the coins alone; the new value must arrive without another full refresh.
    top->RefreshRewardCount();
    EXPECT_EQ(top->textRewardNum->text(), "11");
}

TEST_F(TopBarWorld, TheSettingsFoldOutOpensAboveItsMaskUntilTheLevelIsOver) {
    Click(*top, "BoardTop/SettingBtn");
    Step();
    ASSERT_TRUE(top->SettingShown());
    EXPECT_TRUE(top->m_settingMask->gameObject().activeSelf());
    EXPECT_EQ(top->buttonSetting->transform().parent(), top->m_frontPart.get()) << "lifted above the mask";
    Settle();
    // The sound switch belongs to the whole app, so its value is kept and put back after the
    // clicks. It is forced on first because the expected order, Close and then Open, depends on
    // where it starts.
    const bool sfx = App::m_useSFX;
    App::SetOpenSFX(true);
    Click(*top, "FrontObjs/SettingBoard/SoundBtn");
    EXPECT_FALSE(App::OpenSFX());
    EXPECT_EQ(Events("Sound:Action:Close"), 1);
    Settle();
    Click(*top, "FrontObjs/SettingBoard/SoundBtn");
    EXPECT_TRUE(App::OpenSFX());
    EXPECT_EQ(Events("Sound:Action:Open"), 1);
    EXPECT_TRUE(top->SettingShown()) << "the switches leave the fold-out open";
    App::m_useSFX = sfx;
    Settle();
    Click(*top, "Mask_Setting");  // a tap outside closes it
    Settle();
    EXPECT_FALSE(top->SettingShown());
    EXPECT_FALSE(top->m_settingMask->gameObject().activeSelf());
    EXPECT_EQ(top->buttonSetting->transform().parent(), top->settingBoard->parent()) << "back in its place";

    // Filling the only goal, 3 of 3, is enough for the stage to count as finished. The click below
    // still reaches the button, and the bar itself refuses to open.
    logic.gameArea->CollectTargets[0]->currentNum = 3;  // the level's goal is met
    Click(*top, "BoardTop/SettingBtn");
    Settle();
    EXPECT_FALSE(top->SettingShown()) << "no fold-out once the stage is finished";
}

TEST_F(TopBarWorld, TheBottomBarSlidesAwayAndBack) {
    top->PlayHideBottom();
    Step(4, 0.1f);
    EXPECT_FLOAT_EQ(top->m_boardBottom->localPosition().y, -300.0f);
    top->PlayShowBottom();
    // Stops 0.1 s into the slide, so the hide starts from a bar that is still moving. If the old
    // slide went on, both would write the same y and the bar could miss -300.
    Step(1, 0.1f);
    top->PlayHideBottom();  // the running slide is killed first
    Step(4, 0.1f);
    EXPECT_FLOAT_EQ(top->m_boardBottom->localPosition().y, -300.0f);
    top->PlayShowBottom();
    Step(4, 0.1f);
    EXPECT_FLOAT_EQ(top->m_boardBottom->localPosition().y, 0.0f);
}

TEST_F(TopBarWorld, ThePlatesTakeTheLevelsDifficultySprites) {
    struct Case {
        StageData::StageDifficuty difficulty;
        const char* suffix;
    };
    const std::vector<Case> cases = {{StageData::StageDifficuty::Normal, ""},
                                     {StageData::StageDifficuty::Hard, "_1"},
                                     {StageData::StageDifficuty::SuperHard, "_2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // Each case gets a fresh stage, because RefreshBoardColor takes the difficulty from the
        // global stage data. The suffix is added to the base name: Hard turns "g_banner1" into
        // "g_banner1_1". The global is emptied after the loop so that later tests don't inherit
        // it.
        GlobalVars::CurStageData = std::make_unique<StageData>(1);
        GlobalVars::CurStageData->Difficuty = c.difficulty;
        top->RefreshBoardColor();
        const std::string s = c.suffix;
        EXPECT_EQ(spriteOf(top->topBgImg.get()), "g_banner1" + s);
        EXPECT_EQ(spriteOf(top->bottomImg.get()), "g_board6" + s);
        EXPECT_EQ(spriteOf(top->moveStars[1].get()), "g_board_decorate" + s);
        EXPECT_EQ(spriteOf(top->targetStars[0].get()), "g_board_decorate1" + s);
        EXPECT_EQ(spriteOf(top->itemShadow[3].get()), "g_board6_shadow" + s);
        EXPECT_EQ(spriteOf(top->stepBoardImg.get()), "ui_panel_inner") << "the moves plate keeps its look outside the first edition";
    }
    GlobalVars::CurStageData.reset();
}

TEST_F(TopBarWorld, ALockedSlotOnlySaysSo) {
    ClickSlot(2);  // unlocks at stage 15
    Step();
    auto* tips = manager->Get<UIGameTips>(UIWindowManager::GetWindowName<UIGameTips>());
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->IsActive());
    EXPECT_EQ(tips->textTips->text(), LocalizationManager::GetLocalizationStr("Tip_BoosterLocked"));
    // The line above would also hold if the lookup merely gave the key back on both sides; this
    // one rules that out.
    EXPECT_NE(tips->textTips->text(), "Tip_BoosterLocked") << "the key has a text";
    EXPECT_EQ(logic.UsingItem, GameItem::None);
    EXPECT_FALSE(top->IsUsingItem());
    EXPECT_FALSE(top->m_itemCount[2]->gameObject().activeSelf()) << "none held: the count hides";
    EXPECT_EQ(spriteOf(top->m_countBg[2].get()), "g_plus");
    EXPECT_TRUE(top->m_lockImg[2]->gameObject().activeSelf());
    EXPECT_FALSE(top->m_lockImg[0]->gameObject().activeSelf());
    EXPECT_EQ(spriteOf(top->m_countBg[0].get()), "g_item_number_bg") << "two hammers held";
    EXPECT_EQ(top->m_itemCount[0]->text(), "2");
}

// An open slot whose booster is not held offers it for sale: without a pack nothing opens; once
// bought the slot shows its count and the booster is chosen at once.
TEST_F(TopBarWorld, ABoosterNotHeldIsOfferedAndChosenOnceBought) {
    LocalUser::Current().Money = 500;
    // Stock and price list are both empty for this booster, so the click has nothing to choose and
    // nothing to sell, and the 500 diamonds make no difference.
    ClickSlot(1);  // the saw: open at stage 12, none held, none on sale
    Settle();
    EXPECT_EQ(manager->Get<UIBuyItem>(UIWindowManager::GetWindowName<UIBuyItem>()), nullptr);
    EXPECT_EQ(logic.UsingItem, GameItem::None);

    BoosterPriceConfig::BoosterPackage pack;
    pack.price = 200;
    pack.items = {{GameItem::ItemInGame_EatLineVer, 3}};
    // Written into the settings the app already refers to, so the next click on the same slot
    // finds the pack without a refresh.
    settings.boosterPriceConfig.configList = {pack};
    ClickSlot(1);
    Settle();
    UIBuyItem* buy = manager->Get<UIBuyItem>(UIWindowManager::GetWindowName<UIBuyItem>());
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->Activite());
    EXPECT_EQ(logic.UsingItem, GameItem::None) << "nothing chosen before the purchase";
    Click(*buy, "Panel/ButtonBuy");
    Settle();
    // 500 - 200 = 300. The purchase also finishes the click that opened the window: the three saws
    // are counted and the saw is chosen without another tap on the slot.
    EXPECT_EQ(LocalUser::Current().Money, 300);
    EXPECT_EQ(top->m_itemCount[1]->text(), "3");
    EXPECT_EQ(logic.UsingItem, GameItem::ItemInGame_EatLineVer);
    EXPECT_TRUE(top->IsUsingItem());
}

TEST_F(TopBarWorld, AChosenHammerBreaksTheTappedPieceAndIsSpentOnce) {
    ClickSlot(0);
    Step();
    EXPECT_EQ(logic.UsingItem, GameItem::ItemInGame_Hammer);
    EXPECT_TRUE(logic.HasPopUI);
    EXPECT_TRUE(top->m_infoBoard->gameObject().activeSelf());
    EXPECT_EQ(top->m_infoName->text(), "Hammer");
    EXPECT_NE(top->m_slotCopy.get(), nullptr) << "the chosen slot stands above the mask";

    TapCell({3, 1});
    EXPECT_EQ(testing::HitKinds(*logic.gameArea, 3), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                          /*0*/ ". . . . . . . . .",
                                                          /*1*/ ". . . I . . . . .",
                                                          /*2*/ ". . . . . . . . ."}));
    // Handed straight to the bar, past the board. The first tap has already ended the selection,
    // so this one finds no booster to use and the stock stays at 1 instead of falling to 0.
    top->SelectTarget(4, 1);  // a second tap before the board settles
    EXPECT_EQ(items->GetItemCount(GameItem::ItemInGame_Hammer), 1);
    EXPECT_EQ(Spent("InGame"), 1);
    EXPECT_EQ(top->m_itemCount[0]->text(), "1") << "the bar was refreshed";
    EXPECT_EQ(logic.UsingItem, GameItem::None);
    EXPECT_FALSE(logic.HasPopUI);
    EXPECT_EQ(top->m_slotCopy.get(), nullptr);
}

TEST_F(TopBarWorld, ABoosterChosenInALeagueLevelIsReportedAsLeagueProgress) {
    // The recorded events are static and may hold those of an earlier test; they are emptied here
    // and again at the end.
    VedidEdadedovAnalytics::Reset();
    VedidEdadedovAnalytics analytics;
    GlobalVars::CurStageNum = 42;
    ClickSlot(0);  // a campaign level: nothing reported
    Step();
    Settle();
    ClickSlot(1);  // only cancels (the chosen slot itself is covered by its copy)
    Settle();
    GameLogic::m_gameMode = GameMode::League;
    ClickSlot(0);
    Step();
    // Put back before the first ASSERT, since a failing ASSERT leaves the test at once and would
    // carry the league mode into the next one.
    GameLogic::m_gameMode = GameMode::Normal;
    ASSERT_EQ(VedidEdadedovAnalytics::Events.size(), 1u);
    EXPECT_EQ(VedidEdadedovAnalytics::Events[0].name, "champion_progress");
    EXPECT_EQ(VedidEdadedovAnalytics::Events[0].properties,
              (std::vector<std::pair<std::string, std::string>>{
                  {"progress_num", "42"}, {"progress_type", "UseItem"}, {"use_item", "ItemInGame_Hammer"}}));
    VedidEdadedovAnalytics::Reset();
}

TEST_F(TopBarWorld, AHammerWithNoTargetIsNotSpent) {
    ClickSlot(0);
    Step();
    TapCell({2, 1});  // the defined cell without a piece
    // Checked before the rest because a tap that never reached the bar would also leave an empty
    // hit picture and two hammers.
    ASSERT_EQ(top->SelectedTargets(), std::vector<Position>{Position(2, 1)}) << "the board handed the tap over";
    EXPECT_EQ(testing::HitKinds(*logic.gameArea, 3), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                          /*0*/ ". . . . . . . . .",
                                                          /*1*/ ". . . . . . . . .",
                                                          /*2*/ ". . . . . . . . ."}));
    EXPECT_EQ(items->GetItemCount(GameItem::ItemInGame_Hammer), 2);
    EXPECT_EQ(Spent("InGame"), 0);
    EXPECT_EQ(logic.UsingItem, GameItem::None) << "selection still ends";
    EXPECT_FALSE(top->IsUsingItem());
}

TEST_F(TopBarWorld, ALineBoosterSweepsItsLineAndAnotherSlotOnlyCancels) {
    items->AddItem(GameItem::ItemInGame_EatLineVer, 1, 0, "Test");
    // The stock changed after the bar was drawn, so the slots are drawn again before the click.
    // Without this slot 1 would still show its empty look.
    top->RefreshItem();
    ClickSlot(0);
    Step();
    Settle();
    ClickSlot(1);  // with the hammer chosen: only cancels
    Step();
    EXPECT_EQ(logic.UsingItem, GameItem::None);
    Settle();
    ClickSlot(1);
    Step();
    ASSERT_EQ(logic.UsingItem, GameItem::ItemInGame_EatLineVer);
    top->SelectTarget(1, 1);
    EXPECT_EQ(testing::HitKinds(*logic.gameArea, 3), Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                          /*0*/ ". L . . . . . . .",
                                                          /*1*/ ". I . . . . . . .",
                                                          /*2*/ ". L . . . . . . ."}));
    EXPECT_EQ(items->GetItemCount(GameItem::ItemInGame_EatLineVer), 0);
    EXPECT_EQ(Spent("InGame"), 1);
    EXPECT_FALSE(top->m_itemCount[1]->gameObject().activeSelf());
}

TEST_F(TopBarWorld, ABoosterTapWaitsForTheTimedRunAndTheMaskIsLaidOutOncePerStage) {
    logic.gameArea->StageType = StageData::StageType::TimeReward;
    ClickSlot(0);
    Step();
    EXPECT_EQ(logic.UsingItem, GameItem::None) << "before the time run starts";
    // The refused click above left nothing chosen, so the same slot can be used again once the run
    // has started; Settle first lets the debounce pass.
    logic.IsStartTimeReward = logic.IsTimeRewardPlaying = true;
    Settle();
    ClickSlot(0);
    Step();
    EXPECT_EQ(logic.UsingItem, GameItem::ItemInGame_Hammer);
    // The refused click laid out no mask, so the first accepted one makes the count 1. Cancelling
    // and choosing again at the same stage has to reuse that layout.
    EXPECT_EQ(top->MaskLayouts(), 1);
    EXPECT_TRUE(top->m_mask->gameObject().activeSelf());
    Settle();
    Click(*top, "Mask/Mask_Y/MaskUp");
    Step();
    EXPECT_EQ(logic.UsingItem, GameItem::None) << "a tap on the dimmed border cancels";
    Settle();
    ClickSlot(0);
    Step();
    EXPECT_EQ(top->MaskLayouts(), 1) << "same stage, same kind of mask";
}

// The hole over the board is the used board area, one cell wider and taller on a screen
// narrower than the design; the shuffle dims the whole screen. A layout is made only when the
// stage or the kind of mask changes.
TEST_F(TopBarWorld, TheMaskLeavesAHoleOverTheUsedBoardUnlessTheShuffleIsChosen) {
    ScreenAdaption& screen = ScreenAdaption::Instance();
    const float designAspect = screen.DefaultAspect;
    const float savedAspect = screen.Aspect;
    // These sizes are static and shared by all boards, so they are saved together with the
    // screen's aspect and put back at the end of the test.
    const int savedWidth = GameLogic::BlockAreaWidth, savedHeight = GameLogic::BlockAreaHeight;
    GameLogic::BlockAreaWidth = 7;
    GameLogic::BlockAreaHeight = 8;
    struct Case {
        const char* name;
        float aspect;
        float w, h;
    };
    // With cells of 110, the 7 by 8 area gives a hole of 770 by 880; the extra cell each way on
    // the narrower screen makes it 880 by 990.
    const std::vector<Case> cases = {
        {"a narrower screen: one cell more each way", designAspect - 0.05f, 110.0f * 8, 110.0f * 9},
        {"the design screen: the used area", designAspect, 110.0f * 7, 110.0f * 8},
    };
    int stage = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.Aspect = c.aspect;
        GlobalVars::CurStageNum = ++stage;  // a new stage lays the masks out again
        logic.UsingItem = GameItem::ItemInGame_Hammer;
        top->ShowMask(false);
        platform::Transform* maskY = UIWindow::Find("Mask_Y", top->m_mask.get());
        platform::Transform* maskX = UIWindow::Find("Mask_X", top->m_mask.get());
        platform::Transform* left = UIWindow::Find("MaskLeft", maskX);
        // The hole is taken out of the two mask groups as negative sizes, height from Mask_Y and
        // width from Mask_X, while the side piece gets the hole's height as its own.
        EXPECT_FLOAT_EQ(maskY->sizeDelta().y, -c.h);
        EXPECT_FLOAT_EQ(maskX->sizeDelta().x, -c.w);
        EXPECT_FLOAT_EQ(left->sizeDelta().y, c.h);
        EXPECT_FLOAT_EQ(left->sizeDelta().x, 600.0f) << "the side keeps its width";
        EXPECT_FLOAT_EQ(top->m_mask->localPosition().y, -100.0f);
    }
    const int layouts = top->MaskLayouts();
    top->UIAreaMask();
    EXPECT_EQ(top->MaskLayouts(), layouts) << "nothing changed";
    // The stage is still 42, so the changed kind of mask is the only reason for a new layout. The
    // shuffle needs no target cell, and the hole closes to 0.
    logic.UsingItem = GameItem::ItemInGame_Resort;
    top->UIAreaMask();
    EXPECT_EQ(top->MaskLayouts(), layouts + 1);
    EXPECT_FLOAT_EQ(UIWindow::Find("Mask_Y", top->m_mask.get())->sizeDelta().y, 0.0f) << "the board is dimmed too";
    logic.UsingItem = GameItem::None;

    screen.Aspect = savedAspect;
    GameLogic::BlockAreaWidth = savedWidth;
    GameLogic::BlockAreaHeight = savedHeight;
}

TEST_F(TopBarWorld, TheShuffleIsConfirmedWithItsButtonAndCellTapsDoNothing) {
    // A board without pieces: the reshuffle's flights are the board's own business.
    testing::Paint(*logic.gameArea, {/*    0 1 2 */
                                     /*0*/ ". . .",
                                     /*1*/ ". . ."});
    // Exactly the level of the fourth slot: reaching 20 is enough to open it, there is no need to
    // be past it.
    LocalUser::Current().AvailabeStage = 20;
    items->AddItem(GameItem::ItemInGame_Resort, 2, 0, "Test");
    top->RefreshItem();
    ClickSlot(3);
    Step();
    ASSERT_EQ(logic.UsingItem, GameItem::ItemInGame_Resort);
    EXPECT_TRUE(top->m_resortBtn->gameObject().activeSelf());
    top->SelectTarget(3, 1);
    EXPECT_EQ(logic.UsingItem, GameItem::ItemInGame_Resort) << "a cell tap does nothing";
    EXPECT_EQ(items->GetItemCount(GameItem::ItemInGame_Resort), 2);

    Settle();
    // This button takes the place of the cell tap: it applies the shuffle, spends one of the two
    // held, and ends the selection.
    Click(*top, "ResortItemBtn");
    Step();
    EXPECT_EQ(items->GetItemCount(GameItem::ItemInGame_Resort), 1);
    EXPECT_EQ(Spent("InGame"), 1);
    EXPECT_EQ(top->m_itemCount[3]->text(), "1");
    EXPECT_FALSE(top->m_resortBtn->gameObject().activeSelf());
    EXPECT_EQ(logic.UsingItem, GameItem::None);
    EXPECT_EQ(logic.m_effectStep, TSpecialEffectStep::WaittingToEnd) << "the board reshuffled";
}

}  // namespace
}  // namespace tovanest
