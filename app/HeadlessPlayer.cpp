#include "app/HeadlessPlayer.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/HeadlessFinger.h"

#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/TGameFlow.h"
#include "cloud/GamesPlatformKit.h"
#include "cloud/SocialLoginManager.h"
#include "framework/app/App.h"
#include "framework/data/LocalizationManager.h"
#include "framework/app/State.h"
#include "furnishing/UIAcceptRoom.h"
#include "furnishing/UIBuild.h"
#include "furnishing/UINextRoom.h"
#include "furnishing/UIRoomList.h"
#include "home/DebugSwitch.h"
#include "home/GameState.h"
#include "home/HudManager.h"
#include "home/MapPopManager.h"
#include "home/MapState.h"
#include "home/UIFinishAllStage.h"
#include "events/UIBattlePass.h"
#include "events/UICollectElementBoard.h"
#include "events/UICollectElementHelp.h"
#include "events/UIBattlePassEnd.h"
#include "events/UISettingSail.h"
#include "events/BattlePassManager.h"
#include "events/UIBattlePassTicket.h"
#include "events/LevelTreasureManager.h"
#include "events/UILevelTreasure.h"
#include "shop/UIDailyReward.h"
#include "shop/UIFirstDayGift.h"
#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "shop/BeginnerAdsGiftManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/PiggyBankManager.h"
#include "shop/PurchaseManager.h"
#include "shop/UIBeginnerAdsGift.h"
#include "shop/UIBeginnerMoneyGift.h"
#include "shop/UIPiggyBank.h"
#include "shop/UIPiggyBuy.h"
#include "shop/UIPiggyUpgrade.h"
#include "shop/SubscribeManager.h"
#include "shop/UISubscription.h"
#include "events/SevenDayRewardManager.h"
#include "events/UISevenDayReward.h"
#include "events/ChampionLeagueManager.h"
#include "events/UIChampionLeague.h"
#include "events/UIChampionTips.h"
#include "shop/EndlessRewardsManager.h"
#include "shop/UIEndlessRewards.h"
// The shop page's road.
#include "home/HudShopBoard.h"
#include "shop/ShopDailyGiftManager.h"
#include "shop/UIShopView.h"
#include "ui/widgets/PageView.h"
#include "home/SettingBoard.h"
#include "home/StartState.h"
#include "home/UIChangeLanguage.h"
#include "home/UIChangeName.h"
#include "home/UIContactUs.h"
#include "home/UIDevelop.h"
#include "home/UIRateUs.h"
#include "home/UILoading.h"
#include "home/UILogin.h"
#include "platform/device/Log.h"
#include "platform/input/KeyCode.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "play/UIAddStep.h"
#include "play/UIBuyItem.h"
#include "play/UIGameTop.h"
#include "play/UIGameWin.h"
#include "play/UIGiveUp.h"
#include "play/UIRecommedBooster.h"
#include "play/UIStage.h"
#include "player/GameUserItemManager.h"
#include "player/LocalUser.h"
#include "social/UIGetMoreHeart.h"
#include "player/UINewItem.h"
#include "social/UIMasterPoint.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/FtuePrepare.h"
#include "ui/tutorial/UIFtue.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

const State* s_lastState = nullptr;
int s_stateChanges = 0;     // changes of screen state so far
int s_startPressedAt = -1;  // the change count when the home's start was last pressed
int s_playPressedAt = -1;   // the change count when the login's play was last pressed
bool s_play = true;

// When the build button was last pressed: the visit (change count), the coins and the room then.
struct BuildPress {
    int visit = -1;
    int coins = 0;
    int room = 0;
    bool operator==(const BuildPress&) const = default;
};
BuildPress s_lastBuildPress;

// On a level waiting for a move with its hint shown, the finger drags the hint's piece onto its
// neighbour, as a player would: touch down, move and lift, one frame each.
void PlayLevel(const GameState& level) {
    const GameLogic* logic = level.Logic();
    if (logic == nullptr || logic->GetGameFlow() != TGameFlow::EGameState_Playing || !logic->IsMoveAble() ||
        !logic->IsNothingMoving(true) || !logic->IsHelping()) {
        return;
    }
    HeadlessFinger::Drag(HeadlessFinger::CellCentre(*logic, logic->m_help.p1), HeadlessFinger::CellCentre(*logic, logic->m_help.p2));
}

// Template T's window when it is open and takes input.
template <class T>
T* OpenWindow() {
    UIWindowManager* windows = UIWindowManager::Instance;
    T* window = windows != nullptr ? windows->Get<T>(UIWindowManager::GetWindowName<T>()) : nullptr;
    return window != nullptr && window->GetState() == UIWindowManager::UIWindowState::Show && !window->IsEventLocked() ? window : nullptr;
}

// The finger taps the button when it shows and takes presses; whether the tap was given (not
// while the finger is busy with the last one).
bool Press(platform::Button* button) {
    if (button == nullptr || !button->gameObject().activeInHierarchy() || !button->isInteractable()) return false;
    return HeadlessFinger::Tap(button->gameObject());
}

// A player of the games platform (its kit scripted from the data folder) who is not signed in
// takes the login window's games-platform button, which a returning install's window offers.
bool s_triedGamesPlatform = false;
bool SignsInWithTheGamesPlatform() {
    const SocialLoginManager* social = SocialLoginManager::Instance;
    return GamesPlatformKit::Instance().script.AnswerAtOnce && social != nullptr && !social->HasLogined() &&
           App::installState != App::InstallState::Install;
}

// The window took the close: it is on its way out.
bool Closing(const UIWindow& window) { return window.GetState() != UIWindowManager::UIWindowState::Show; }

// An answer logged once the screen shows that the press was taken, when the finger rests again.
struct Confirmation {
    std::string answer;
    std::function<bool()> taken;
};
std::optional<Confirmation> s_confirm;

bool PressAndConfirm(platform::Button* button, std::string answer, std::function<bool()> taken) {
    if (!Press(button)) return false;
    s_confirm = Confirmation{std::move(answer), std::move(taken)};
    return true;
}

void LogConfirmedAnswer() {
    if (!s_confirm) return;
    if (s_confirm->taken()) platform::Log::info("Headless: " + s_confirm->answer);
    s_confirm.reset();
}

// The window of template T while it is up or coming up.
template <class T>
bool Up() {
    UIWindowManager* windows = UIWindowManager::Instance;
    const T* window = windows != nullptr ? windows->Get<T>(UIWindowManager::GetWindowName<T>()) : nullptr;
    return window != nullptr && window->Activite();
}

// The window of template T is gone from the screen: never made, or hidden to the end.
template <class T>
bool Gone() {
    UIWindowManager* windows = UIWindowManager::Instance;
    const T* window = windows != nullptr ? windows->Get<T>(UIWindowManager::GetWindowName<T>()) : nullptr;
    return window == nullptr || (!window->Activite() && window->GetState() != UIWindowManager::UIWindowState::Hiding);
}

bool PressChild(UIWindow& window, std::string_view name) {
    platform::Transform* found = UIWindow::Find(name, window.transform.get());
    return found != nullptr && Press(found->gameObject().getComponent<platform::Button>());
}

// The level-start window's start, whichever its layout shows.
bool PressStart(UIStage& stage) {
    return Press(stage.startBtn.get()) || PressChild(stage, "StartBtnSmall") || PressChild(stage, "BonusPlayBtn");
}

// The developer's auto-lose run (every level on its last move): the player loses on purpose. On
// the first try of a level the first out-of-moves offer spins the step wheel (with the diamonds
// for it), every other offer is declined; the second try is given up with the back key; retries are
// started while hearts last; when they are gone the lives window is closed and the retry screen
// left for home, where the lives window is left standing.
struct LoseRun {
    int tries = 0;         // retries of the level started so far
    bool spun = false;     // the wheel was spun
    bool gaveUp = false;   // the back key was pressed for the give-up
    bool leaving = false;  // out of hearts: on the way home
    bool boosterTapped = false;  // a booster not held was tapped on the bar
    bool watchingAd = false;     // the offer's ad for moves was started and has not given them yet
    int movesBeforeAd = 0;
};
LoseRun s_lose;

// The board waits for the player's move, nothing on it moving.
bool BoardWaits(const GameLogic* logic) {
    return logic != nullptr && logic->GetGameFlow() == TGameFlow::EGameState_Playing && logic->IsMoveAble() &&
           logic->IsNothingMoving(true) && logic->IsHelping();
}

// On the first try of an auto-lose level the finger taps the first open slot of the booster bar
// whose booster he does not hold (a locked bar is left alone) and buys it in the purchase window
// with diamonds; the bar then selects the bought booster. Whether it answered something this frame.
bool BuyABooster(const GameLogic* logic) {
    if (UIBuyItem* buy = OpenWindow<UIBuyItem>()) {
        if (PressChild(*buy, "ButtonBuy")) platform::Log::info("Headless: buys the booster with diamonds");
        return true;
    }
    if (Up<UIBuyItem>() || s_lose.tries != 0 || s_lose.boosterTapped || !BoardWaits(logic)) return false;
    UIGameTop* top = OpenWindow<UIGameTop>();
    if (top == nullptr) return false;
    const GameUserItemManager* items = GameUserItemManager::Instance;
    for (int i = 0; i < UIGameTop::SlotCount; ++i) {
        const GameItem booster = UIGameTop::SlotBooster(i);
        if (booster == GameItem::None || UIGameTop::SlotLocked(i) || (items != nullptr && items->GetItemCount(booster) > 0)) continue;
        if (!Press(top->m_itemBtn[static_cast<size_t>(i)].get())) continue;
        s_lose.boosterTapped = true;
        platform::Log::info("Headless: taps a booster he does not hold");
        return true;
    }
    return false;
}

bool LoseOnPurpose(const GameState& level) {
    if (!DebugSwitch::AutoLose) return false;
    if (Up<UIGetMoreHeart>()) {
        if (UIGetMoreHeart* lives = OpenWindow<UIGetMoreHeart>(); lives != nullptr && PressChild(*lives, "ButtonClose")) {
            platform::Log::info("Headless: out of hearts, leaves the level");
            s_lose.leaving = true;
        }
        return true;
    }
    const GameLogic* playing = level.Logic();
    if (s_lose.watchingAd) {
        // The ad is on the screen; its moves come once it has closed.
        if (!GameLogic::HasWatchedAddStepAds || Up<UIAddStep>() || playing == nullptr) return true;
        s_lose.watchingAd = false;
        platform::Log::info("Headless: gets " + std::to_string(playing->TotalAddStep() - s_lose.movesBeforeAd) +
                            " moves once the ad has closed");
        return true;
    }
    if (UIAddStep* offer = OpenWindow<UIAddStep>()) {
        // An ad for moves, when the offer has one, is watched first.
        platform::Button* adButton = offer->m_addStepAdsBtn.get();
        if (adButton != nullptr && adButton->gameObject().activeInHierarchy() && Press(adButton)) {
            s_lose.watchingAd = true;
            s_lose.movesBeforeAd = playing != nullptr ? playing->TotalAddStep() : 0;
            platform::Log::info("Headless: watches the ad for more moves");
            return true;
        }
        if (s_lose.tries == 0 && !s_lose.spun && LocalUser::Current().Money >= MatchConfig::Instance().addStepDrawConfig) {
            if (Press(offer->m_addStepDrawBtn.get())) {
                s_lose.spun = true;
                platform::Log::info("Headless: spins the step wheel");
            }
        } else if (Press(offer->closeBtn.get())) {
            platform::Log::info("Headless: declines the out-of-moves offer");
        }
        return true;
    }
    if (UIGiveUp* giveUp = OpenWindow<UIGiveUp>()) {
        if (Press(giveUp->buttonSure.get())) platform::Log::info("Headless: gives the level up");
        return true;
    }
    if (BuyABooster(level.Logic())) return true;
    if (UIRecommedBooster* recommend = OpenWindow<UIRecommedBooster>()) {
        PressChild(*recommend, "ButtonQuit");
        return true;
    }
    if (UIStage* stage = OpenWindow<UIStage>()) {
        if (s_lose.leaving) {
            // The edition's close button: the small one beside the ad, else the window's own.
            if (PressChild(*stage, "CloseBtn1") || PressChild(*stage, "CloseBtn")) platform::Log::info("Headless: leaves the retry for home");
        } else if (PressStart(*stage)) {
            // A try counts once the retry screen goes: a tutorial coming up over it takes the tap.
            s_confirm = Confirmation{"presses the retry's start", [stage] {
                                         if (!Closing(*stage)) return false;
                                         ++s_lose.tries;
                                         return true;
                                     }};
        }
        return true;
    }
    const GameLogic* logic = level.Logic();
    if (s_lose.tries == 1 && !s_lose.gaveUp && logic != nullptr && logic->GetGameFlow() == TGameFlow::EGameState_Playing &&
        logic->IsNothingMoving(true) && logic->IsHelping() && HeadlessFinger::Key(platform::KeyCode::Escape)) {
        s_lose.gaveUp = true;
        platform::Log::info("Headless: presses the back key");
        return true;
    }
    return false;
}

// A lost level: the out-of-moves offer is declined (nothing is spent) and the retry screen's start
// pressed, so the run plays the level again while hearts last.
void AnswerLevelWindows() {
    if (UIAddStep* offer = OpenWindow<UIAddStep>()) {
        Press(offer->closeBtn.get());
    } else if (UIStage* stage = OpenWindow<UIStage>()) {
        PressStart(*stage);
    }
}

// The home screen's panels are growing in or out.
bool HudAnimating() {
    return HudManager::m_playingAgileCount >= 1 && HudManager::m_playingAgileCount != HudManager::m_finishedAgileCount;
}

// The home screen is up and its click gate lets taps through: not locked, no panel animating.
bool HudScreenTakesTaps() { return HudManager::IsAcitve() && !HudManager::m_lockEvent && !HudAnimating(); }

// The object a step's target stands for on screen: a UI object lifted above the mask (found
// under the overlay's light panel), else the one at its path; none for a board cell.
const platform::SceneObject* TutorialObject(const UIFtue& ftue, const FtueData::FTUE::Action& action, size_t index) {
    const auto& target = action.lightObjPaths[index];
    if (target.uiObjPath.empty()) return nullptr;
    const auto& lifted = ftue.LightObjs();
    if (!lifted.empty()) return index < lifted.size() ? lifted[index].get() : nullptr;
    return platform::Scene::find(target.uiObjPath);
}

// What the player did for the tutorial step waiting now: the step (tutorial id and index) and how
// often he did it. A step still waiting after kTutorialTries answers does not take them.
struct TutorialAnswer {
    int id = -1;
    int index = -1;
    int tries = 0;
    bool gaveUp = false;
};
TutorialAnswer s_tutorial;
constexpr int kTutorialTries = 3;

// A step that cannot be played: logged once, and the player ends the tutorial with its skip
// button, as a person would who finds his taps doing nothing.
void SkipUnplayableStep(UIFtue& ftue, const std::string& why) {
    if (!s_tutorial.gaveUp) {
        s_tutorial.gaveUp = true;
        platform::Log::error("Headless: step " + std::to_string(s_tutorial.index + 1) + " of tutorial " + std::to_string(s_tutorial.id) + " " +
                             why + "; the player skips the tutorial");
    }
    Press(ftue.SkipButton());
}

// A tutorial that shows (a level's, or the home's over a window): once the overlay waits for the
// step's action the player does what the step asks, reading the step's data as its screen shows
// it: he taps its target (the UI object at its path, lifted above the mask, or the board cell it
// names), the pointer itself, or the screen anywhere; or he drags the step's first board cell
// onto its second. `tapped` learns the object a tap was aimed at. Whether a tutorial is up: the
// player does nothing else meanwhile.
bool FollowTutorial(const GameLogic* logic, const platform::SceneObject** tapped = nullptr) {
    UIWindowManager* windows = UIWindowManager::Instance;
    UIFtue* ftue = windows != nullptr ? windows->Get<UIFtue>(UIWindowManager::GetWindowName<UIFtue>()) : nullptr;
    FtueManager* engine = FtueManager::Instance;
    const FtueManager::FtuePrepare* prepared = FtueManager::Prepared();
    const FtueData::FTUE* record = prepared != nullptr ? prepared->Data() : nullptr;
    if (ftue == nullptr || !ftue->Activite()) {
        // A window coming up with a tutorial of its own: the tutorial shows as soon as the window
        // has, and the player waits for it rather than pressing the window under it.
        if (record == nullptr || engine == nullptr || engine->State() != FtueManager::FtueState::Prepare ||
            record->condition.type != TriggerType::ShowUI || windows == nullptr) {
            return false;
        }
        const UIWindow* window = windows->CurrentPop();
        return window != nullptr && window->Activite() && window->Name() == record->condition.showUI;
    }
    if (engine == nullptr || record == nullptr || engine->State() != FtueManager::FtueState::WaitingAction ||
        ftue->Flow() != UIFtue::FtueUIFlow::WaitingAction) {
        return true;
    }
    const int index = ftue->CurrentIndex();
    if (index < 0 || static_cast<size_t>(index) >= record->items.size()) return true;
    if (s_tutorial.id != record->id || s_tutorial.index != index) s_tutorial = TutorialAnswer{record->id, index};
    if (s_tutorial.gaveUp || s_tutorial.tries >= kTutorialTries) {
        SkipUnplayableStep(*ftue, "does not take the player's answer");
        return true;
    }
    const FtueData::FTUE::Action& action = record->items[static_cast<size_t>(index)].action;
    std::vector<size_t> cells;
    for (size_t i = 0; i < action.lightObjPaths.size(); ++i) {
        if (action.lightObjPaths[i].HasGameXY()) cells.push_back(i);
    }
    auto cellOf = [&](size_t i) {
        const auto& target = action.lightObjPaths[i];
        return Position(static_cast<int>(target.gameX), static_cast<int>(target.gameY));
    };
    auto answered = [](bool given) {
        if (given) ++s_tutorial.tries;
        return true;
    };
    switch (action.continueType) {
        case ContinueType::DragObj:
            if (logic == nullptr || cells.size() < 2) {
                SkipUnplayableStep(*ftue, "asks for a swap but names no pair of cells on a board");
                return true;
            }
            return answered(HeadlessFinger::Drag(HeadlessFinger::CellCentre(*logic, cellOf(cells[0])), HeadlessFinger::CellCentre(*logic, cellOf(cells[1]))));
        case ContinueType::ClickAny:
            return answered(HeadlessFinger::TapAt({platform::Screen::width() / 2.0f, platform::Screen::height() / 2.0f}));
        case ContinueType::ClickFinger: {
            platform::Transform* finger = UIWindow::Find("FingerPoint", ftue->transform.get());
            if (finger == nullptr) {
                SkipUnplayableStep(*ftue, "asks for a tap on its pointer but shows none");
                return true;
            }
            return answered(HeadlessFinger::TapAt(HeadlessFinger::ScreenCentre(finger->gameObject())));
        }
        case ContinueType::ClickObj:
            break;
    }
    for (size_t i = 0; i < action.lightObjPaths.size(); ++i) {
        const auto& target = action.lightObjPaths[i];
        if (const platform::SceneObject* object = TutorialObject(*ftue, action, i)) {
            const bool given = HeadlessFinger::Tap(*object);
            if (given && tapped != nullptr) *tapped = object;
            return answered(given);
        }
        if (target.HasGameXY() && logic != nullptr) return answered(HeadlessFinger::TapAt(HeadlessFinger::CellCentre(*logic, cellOf(i))));
    }
    SkipUnplayableStep(*ftue, "asks for a tap but names nothing on screen");
    return true;
}

// A timed level waits for its start: the finger presses the top bar's "StartBtn".
void StartTimedLevel() {
    UIGameTop* top = OpenWindow<UIGameTop>();
    platform::Button* start = top != nullptr ? top->rewardStartBtn.get() : nullptr;
    // The level's loading screen goes first: the player taps the start once it shows.
    if (start == nullptr || !start->gameObject().activeInHierarchy() ||
        HeadlessFinger::ClickTakerAt(HeadlessFinger::ScreenCentre(start->gameObject())) != &start->gameObject()) {
        return;
    }
    Press(start);
}

// A won level's win screen, once it is up: the finger presses its way home (without an ad offer
// "NoAdsBtn", else "ContinueBtn").
void PressWinContinue() {
    if (UIGameWin* win = OpenWindow<UIGameWin>(); win != nullptr && !Press(win->noAdsBtn.get())) Press(win->continueBtn.get());
}

// The home screen's button at that path under its root, or none.
platform::Button* HomeButton(std::string_view path) {
    platform::Transform* found = HudManager::m_hud ? HudManager::m_hud->transform().find(path) : nullptr;
    return found != nullptr ? found->gameObject().getComponent<platform::Button>() : nullptr;
}

// The window's close button: the first button showing whose name has "Close" in it.
platform::Button* CloseButtonOf(UIWindow& window) {
    platform::Transform* root = window.transform.get();
    if (root == nullptr) return nullptr;
    for (platform::Button* button : root->gameObject().getComponentsInChildren<platform::Button>()) {
        if (button != nullptr && button->gameObject().name().find("Close") != std::string::npos &&
            button->gameObject().activeInHierarchy() && button->isInteractable()) {
            return button;
        }
    }
    return nullptr;
}

// A home pop-up (rate-us, offers, the build hint) that has finished opening: the finger closes it
// (its close button, else the back key), and the home screen pops the next one when there is
// one. Whether one was open.
bool CloseHomePopUp(UIWindowManager& windows) {
    UIWindow* pop = windows.CurrentPop();
    if (pop == nullptr || dynamic_cast<UIStage*>(pop) != nullptr) return false;
    if (pop->GetState() == UIWindowManager::UIWindowState::Show && !pop->IsEventLocked() && !Press(CloseButtonOf(*pop))) {
        HeadlessFinger::Key(platform::KeyCode::Escape);
    }
    return true;
}

// The build screen: while no purchase plays, the finger presses the first flag whose price the
// coins pay, confirms the style the selector shows first (the default), and leaves the screen by
// its "ButtonBack" when the coins pay for no flag. Whether the screen was up.
bool AnswerBuildScreen() {
    if (!Up<UIBuild>()) return false;
    UIBuild* build = OpenWindow<UIBuild>();
    if (build == nullptr) return true;
    if (build->CurrentState() == UIBuild::BuildState::BuildSelect) {
        if (Press(build->buttonSelect.get())) platform::Log::info("Headless: keeps the first style");
        return true;
    }
    if (build->CurrentState() != UIBuild::BuildState::Preview || build->IsBuilding()) return true;
    const int coins = LocalUser::Current().Coins;
    for (size_t i = 0; i < UIBuild::kIconCount; ++i) {
        UIBuild::BuildIcon& icon = build->Icon(i);
        const platform::Transform* flag = icon.trans.get();
        if (flag == nullptr || !flag->gameObject().activeSelf() || icon.state != UIBuild::BuildIcon::BuildIconState::Build) continue;
        const std::optional<int> price = UIBuild::Price(icon.furData);
        if (!price || *price > coins) continue;
        if (Press(icon.btn.get())) {
            platform::Log::info("Headless: builds piece " + std::to_string(icon.furData.id) + " for " + std::to_string(*price) + " coins");
            return true;
        }
    }
    // The player leaves once the screen has come to rest: the home screen's panels have gone.
    if (!HudAnimating() && Press(build->m_btnClose.get())) platform::Log::info("Headless: leaves the build screen");
    return true;
}

// The reward reveal (a finished room's rewards): the finger taps its board while it asks for a tap
// (its "ClaimText"): the first opens the gift box, the next takes the rewards.
bool AnswerRewardReveal() {
    if (!Up<UINewItem>()) return false;
    UINewItem* reveal = OpenWindow<UINewItem>();
    const platform::RichLabel* prompt = reveal != nullptr ? reveal->tapToContinue.get() : nullptr;
    if (reveal != nullptr && (prompt == nullptr || prompt->gameObject().activeInHierarchy()) && Press(reveal->getBtn.get())) {
        platform::Log::info("Headless: taps the reward reveal");
    }
    return true;
}

// The next-room window: the finger accepts the next room with its "NextBtn".
bool AcceptNextRoom() {
    if (!Up<UINextRoom>()) return false;
    if (UINextRoom* next = OpenWindow<UINextRoom>(); next != nullptr && Press(next->btnNext.get())) {
        platform::Log::info("Headless: opens the next room");
    }
    return true;
}

// The new-room ceremony: the finger opens the card, waits for the circle and accepts the room
// (a task view is closed).
bool AnswerAcceptRoom() {
    if (!Up<UIAcceptRoom>()) return false;
    if (UIAcceptRoom* accept = OpenWindow<UIAcceptRoom>()) {
        if (Press(accept->btnAccept.get())) {
            platform::Log::info("Headless: accepts the room");
        } else if (!Press(accept->btnOpen.get())) {
            Press(accept->btnClose.get());
        }
    }
    return true;
}

// The rate-us prompt: five stars on the star board (the star first, the rate button on a later
// frame: the window takes one click at a time), "later" ("CloseBtn2") on the store invitation, and
// the gold board's close, so that no store page opens. Each answer is logged once it was taken.
bool AnswerRateUs() {
    if (!Up<UIRateUs>()) return false;
    UIRateUs* rate = OpenWindow<UIRateUs>();
    if (rate == nullptr) return true;
    auto shown = [](const platform::Ref<platform::Transform>& board) { return board && board->gameObject().activeSelf(); };
    auto closed = [rate] { return rate->GetState() != UIWindowManager::UIWindowState::Show; };
    if (shown(rate->firstBoard)) {
        if (!rate->m_clickedStar) {
            PressAndConfirm(rate->starBtns[UIRateUs::kStars - 1].get(), "gives five stars", [rate] { return rate->m_clickedStar; });
        } else {
            PressAndConfirm(rate->rateBtn1.get(), "rates the game", closed);
        }
    } else if (shown(rate->secondBoard)) {
        PressAndConfirm(rate->closeBtn2.get(), "puts the store invitation off", closed);
    } else if (shown(rate->thirdBoard)) {
        PressAndConfirm(rate->closeBtn3.get(), "closes the store invitation", closed);
    }
    return true;
}

// The piggy bank's windows: with a store that has initialised (a developer build's scripted
// billing) and a piggy that can be bought, the finger buys it (the window's buy button, then the
// upgrade offer's); otherwise the windows are closed like any home pop-up. The upgrade window that
// follows the reveal is left with the back key.
bool PiggyToBuy() {
    const PiggyBankManager* piggy = PiggyBankManager::Instance;
    const bool storeReady = PurchaseManager::purchaseApi &&
                            PurchaseManager::purchaseApi->GetInitState() == PurchaseInterface::PurchaseApiState::InitSuccess;
    return piggy != nullptr && piggy->IsActive() && storeReady && piggy->CanBuy() &&
           PurchaseManager::GetPurchaseState() != PurchaseInterface::PurchaseState::Purchasing;
}

bool AnswerPiggyBank() {
    if (!PiggyToBuy()) return false;
    if (UIPiggyBuy* offer = OpenWindow<UIPiggyBuy>()) {
        if (PressChild(*offer, "ButtonBuy")) platform::Log::info("Headless: buys the piggy bank");
        return true;
    }
    if (UIPiggyBank* bank = OpenWindow<UIPiggyBank>()) {
        if (PressChild(*bank, "ButtonBuy")) platform::Log::info("Headless: opens the piggy bank");
        return true;
    }
    return false;
}

// The endless rewards chain of a developer's run that opened it (the developer setting
// OpenEndless): the finger opens its window once from the home button and takes the first step
// when it is an ad step whose ad can show; the window is then closed like any home pop-up.
bool s_endlessOpened = false;
bool s_endlessTaken = false;
bool EndlessToTake() {
    const DebugSwitch* switches = DebugSwitch::Instance.get();
    const EndlessRewardsManager* chain = EndlessRewardsManager::Instance;
    return switches != nullptr && switches->OpenEndless > 0 && chain != nullptr && chain->IsActive() && !s_endlessTaken;
}

// The purchase chain (the developer setting OpenEndless 2) begins with a free step and a paid step:
// the finger takes the free step, then, with a store that has initialised, buys the paid one with
// its claim button; then it closes the window. Each press is followed by half a second's rest
// while the chain moves on; a store that has not initialised leaves the paid step alone.
struct EndlessPurchaseChain {
    bool freeTaken = false;
    bool paidBought = false;
    int rest = 0;
};
EndlessPurchaseChain s_endlessChain;
constexpr int kEndlessRestFrames = 30;

bool AnswerEndlessPurchaseChain() {
    if (Gone<UIEndlessRewards>()) return false;
    UIEndlessRewards* window = OpenWindow<UIEndlessRewards>();
    if (window == nullptr || PurchaseManager::GetPurchaseState() == PurchaseInterface::PurchaseState::Purchasing) return true;
    if (s_endlessChain.rest > 0) {
        --s_endlessChain.rest;
        return true;
    }
    using ClaimType = EndlessRewardsManager::ClaimType;
    const UIEndlessRewards::UIItem& first = window->Items()[0];
    const bool storeReady = PurchaseManager::purchaseApi &&
                            PurchaseManager::purchaseApi->GetInitState() == PurchaseInterface::PurchaseApiState::InitSuccess;
    if (!s_endlessChain.freeTaken && first.m_rewardItem.type == ClaimType::Free) {
        if (Press(first.m_buttonClaim.get())) {
            platform::Log::info("Headless: takes the endless chain's free step");
            s_endlessChain.freeTaken = true;
            s_endlessChain.rest = kEndlessRestFrames;
        }
        return true;
    }
    if (s_endlessChain.freeTaken && !s_endlessChain.paidBought && storeReady && first.m_rewardItem.type == ClaimType::Purchase) {
        if (Press(first.m_buttonClaim.get())) {
            platform::Log::info("Headless: buys the endless chain's paid step");
            s_endlessChain.paidBought = true;
            s_endlessChain.rest = kEndlessRestFrames;
        }
        return true;
    }
    s_endlessTaken = true;
    if (PressChild(*window, "ButtonClose")) platform::Log::info("Headless: closes the endless rewards");
    return true;
}

bool AnswerEndlessRewards() {
    const EndlessRewardsManager* chain = EndlessRewardsManager::Instance;
    if (const DebugSwitch* switches = DebugSwitch::Instance.get(); switches != nullptr && switches->OpenEndless == 2) {
        return chain != nullptr && AnswerEndlessPurchaseChain();
    }
    if (s_endlessTaken && chain != nullptr && !Gone<UIEndlessRewards>()) {
        // Once the ad has paid (its cooldown runs) and the window has settled, the finger closes it.
        UIEndlessRewards* window = OpenWindow<UIEndlessRewards>();
        if (window != nullptr && !chain->GetAdsCountDown().empty() && PressChild(*window, "ButtonClose")) {
            platform::Log::info("Headless: closes the endless rewards");
        }
        return true;
    }
    if (!EndlessToTake()) return false;
    UIEndlessRewards* window = OpenWindow<UIEndlessRewards>();
    if (window == nullptr) return false;
    const UIEndlessRewards::UIItem& first = window->Items()[0];
    if (first.m_rewardItem.type != EndlessRewardsManager::ClaimType::Ads || !Press(first.m_buttonClaim.get())) return false;
    s_endlessTaken = true;
    platform::Log::info("Headless: takes the endless chain's ad step");
    return true;
}

// The VIP offer's window: with a store that has initialised, sells it and no subscription yet, the finger
// buys it with the window's buy button; otherwise (and once subscribed) the window is closed like
// any home pop-up.
bool SubscriptionToBuy() {
    const SubscribeManager* vip = SubscribeManager::Instance;
    const bool storeReady = PurchaseManager::purchaseApi &&
                            PurchaseManager::purchaseApi->GetInitState() == PurchaseInterface::PurchaseApiState::InitSuccess;
    if (vip == nullptr || !vip->IsActive() || vip->IsSubscribed() || !storeReady ||
        PurchaseManager::GetPurchaseState() == PurchaseInterface::PurchaseState::Purchasing) {
        return false;
    }
    // A store that does not sell the subscription (a scripted store selling other products) is
    // not asked for it.
    const PurchaseSetting& catalogue = PurchaseSetting::Instance();
    const PurchaseSetting::ShopItem* offer = catalogue.GetSubscribeItem();
    const PurchaseSetting::PurchaseItem* product = offer != nullptr ? catalogue.GetPurchaseItem(offer->purchaseCode) : nullptr;
    return product != nullptr && !PurchaseManager::purchaseApi->GetPurchasePrice(product->purchaseId).empty();
}

bool AnswerSubscription() {
    if (!SubscriptionToBuy()) return false;
    UISubscription* offer = OpenWindow<UISubscription>();
    if (offer == nullptr) return false;
    if (Press(offer->btnBuy.get())) platform::Log::info("Headless: buys the VIP subscription");
    return true;
}

// The beginner money gift's window: with a store that has initialised and sells the current
// offer's product (a developer build's scripted billing), the finger buys the offer with the
// window's buy button; otherwise the window is closed like any home pop-up.
bool BeginnerMoneyGiftToBuy() {
    const BeginnerMoneyGiftManager* gift = BeginnerMoneyGiftManager::Instance;
    PurchaseInterface* store = PurchaseManager::purchaseApi.get();
    if (gift == nullptr || !gift->IsActive() || gift->IsBuying() || store == nullptr ||
        store->GetInitState() != PurchaseInterface::PurchaseApiState::InitSuccess ||
        PurchaseManager::GetPurchaseState() == PurchaseInterface::PurchaseState::Purchasing) {
        return false;
    }
    const PurchaseSetting::PurchaseItem* product = PurchaseSetting::Instance().GetPurchaseItem(gift->GetCurReward().purchaseCode);
    return product != nullptr && !store->GetPurchasePrice(product->purchaseId).empty();
}

bool AnswerBeginnerMoneyGift() {
    if (!BeginnerMoneyGiftToBuy()) return false;
    UIBeginnerMoneyGift* offer = OpenWindow<UIBeginnerMoneyGift>();
    if (offer == nullptr) return false;
    if (PressChild(*offer, "Button_Money")) platform::Log::info("Headless: buys the beginner money gift");
    return true;
}

// The beginner ads gift: when its placement can show an ad now (a developer build's scripted ad
// kit) and its window has not shown at this stage, the finger opens it from the home's gift
// button and watches an ad with the window's ad button; a window with no ad to watch is closed
// like any home pop-up.
bool BeginnerAdToWatch() {
    const BeginnerAdsGiftManager* gift = BeginnerAdsGiftManager::instance;
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    return gift != nullptr && gift->IsActive() && ads != nullptr && ads->IsActive(BeginnerAdsGiftManager::kPlacement, false);
}

// An ad of the gift on the screen: the ads watched when it started, and the frames it has shown
// (one that never completes is given up after kAdPatience frames).
struct BeginnerAdWatch {
    bool watching = false;
    int progress = 0;
    int frames = 0;
};
BeginnerAdWatch s_beginnerAd;
constexpr int kAdPatience = 900;

bool AnswerBeginnerAdsGift() {
    UIBeginnerAdsGift* window = OpenWindow<UIBeginnerAdsGift>();
    const BeginnerAdsGiftManager* gift = BeginnerAdsGiftManager::instance;
    if (window == nullptr || gift == nullptr) return false;
    if (s_beginnerAd.watching) {
        if (gift->CurProgress() == s_beginnerAd.progress && ++s_beginnerAd.frames < kAdPatience) return true;
        s_beginnerAd.watching = false;
        platform::Log::info("Headless: has watched " + std::to_string(gift->CurProgress()) + " ads for the beginner ads gift");
        return true;
    }
    if (!BeginnerAdToWatch()) return false;
    if (PressChild(*window, "ButtonAds")) {
        platform::Log::info("Headless: watches an ad for the beginner ads gift");
        s_beginnerAd = {true, gift->CurProgress(), 0};
    }
    return true;
}

bool OpenBeginnerAdsGift() {
    const BeginnerAdsGiftManager* gift = BeginnerAdsGiftManager::instance;
    if (gift == nullptr || !gift->IsActive() || gift->PopedInStage(LocalUser::Current().AvailabeStage) || !BeginnerAdToWatch()) return false;
    if (!Press(HudManager::buttonBeginnerGift.get())) return false;
    platform::Log::info("Headless: taps the beginner ads gift");
    return true;
}

// The daily video reward's window: while its ad can show (a developer build's scripted ad kit) the
// finger watches it once a run with the window's collect button and waits for the ad to pay, at
// most kAdPatience frames; otherwise the window is closed like any home pop-up.
struct DailyVideo {
    bool watched = false;
    int frames = 0;
};
DailyVideo s_dailyVideo;

bool AnswerDailyReward() {
    if (s_dailyVideo.watched && !Gone<UIDailyReward>()) {
        // The ad plays over the window; the reveal takes its place once the ad has paid.
        return ++s_dailyVideo.frames < kAdPatience;
    }
    UIDailyReward* window = OpenWindow<UIDailyReward>();
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (window == nullptr || s_dailyVideo.watched || ads == nullptr || !ads->IsActive(UIDailyReward::kPlacement, false)) return false;
    if (Press(window->adsBtn.get())) {
        platform::Log::info("Headless: watches the daily video");
        s_dailyVideo.watched = true;
    }
    return true;
}

bool s_sevenDayRevealLeaving = false;  // a claim was tapped; its reveal may still be on the screen

// The seven-day reward's window: while a claim waits the finger claims it with the window's claim
// button (the window closes no other way then); otherwise it is closed like any home pop-up.
bool AnswerSevenDayReward() {
    UISevenDayReward* window = OpenWindow<UISevenDayReward>();
    const SevenDayRewardManager* manager = SevenDayRewardManager::instance;
    if (window == nullptr || manager == nullptr || !manager->CanCollect()) return false;
    const int day = manager->CurProgress() + 1;
    if (PressAndConfirm(window->buttonGet.get(), "claims the seven-day reward of day " + std::to_string(day),
                        [day] { return SevenDayRewardManager::instance && SevenDayRewardManager::instance->CurProgress() == day; })) {
        s_sevenDayRevealLeaving = true;
    }
    return true;
}

// ---- the champion league ----
platform::Button* ChildButton(UIWindow& window, std::string_view name) {
    platform::Transform* found = UIWindow::Find(name, window.transform.get());
    return found != nullptr ? found->gameObject().getComponent<platform::Button>() : nullptr;
}

// The league's tips: the finger takes their play button, which opens the league window in their
// place. Whether the tips were up.
bool AnswerChampionTips() {
    if (!Up<UIChampionTips>()) return false;
    if (UIChampionTips* tips = OpenWindow<UIChampionTips>(); tips != nullptr && PressChild(*tips, "ButtonPlay")) {
        platform::Log::info("Headless: plays from the champion league's tips");
    }
    return true;
}

// The league window: an earned tier's box is tapped, which claims it (the last tier is claimed by
// the window's own opening); else the play button, which draws the stage's level and opens its
// start window. Whether the window was up.
bool AnswerChampionLeague() {
    if (!Up<UIChampionLeague>()) return false;
    UIChampionLeague* window = OpenWindow<UIChampionLeague>();
    const ChampionLeagueManager* league = ChampionLeagueManager::instance;
    if (window == nullptr || league == nullptr || !Gone<UINewItem>()) return true;
    for (int k = 0; k + 1 < ChampionLeagueManager::kTiers; ++k) {
        if (league->HadPersonalRewards()[static_cast<size_t>(k)] != 1) continue;
        PressAndConfirm(ChildButton(*window, "ImageRewardBox" + std::to_string(k + 1)), "claims the champion league's tier " + std::to_string(k + 1), [k] {
                            const ChampionLeagueManager* now = ChampionLeagueManager::instance;
                            return now != nullptr && now->HadPersonalRewards()[static_cast<size_t>(k)] == 2;
                        });
        return true;
    }
    const int stage = league->CurrentStage();
    PressAndConfirm(ChildButton(*window, "ButtonPlay"), "plays league stage " + std::to_string(stage),
                    [] { return Up<UIStage>(); });
    return true;
}

// The league is open: the home screen's Level button is the league's.
bool LeagueOpen() {
    const ChampionLeagueManager* league = ChampionLeagueManager::instance;
    return league != nullptr && league->IsActive();
}

// After a seven-day claim the player waits until its reveal has gone from the screen, so that no
// tap on the home lands on the reveal on its way out.
bool SevenDayRevealLeaving() {
    if (!s_sevenDayRevealLeaving) return false;
    if (Gone<UINewItem>() && Gone<UISevenDayReward>()) s_sevenDayRevealLeaving = false;
    return s_sevenDayRevealLeaving;
}

// The developer's screenshot series ("TakePicture" of the developer file): back home from a level
// the Q key opens the developer panel, where the finger shows the take-picture board, types the
// first and last stage and starts the series; the series' finished box is answered on the level.
struct Series {
    bool keyPressed = false;  // Q was pressed for the panel
    bool started = false;     // the series was started on the panel
    bool gaveUp = false;      // the key brought no panel
};
Series s_series;

bool SeriesWanted() { return DebugSwitch::TakePicture.size() == 2 && !s_series.started && !s_series.gaveUp; }

// The Q key on the home map, once, while the series is wanted. Whether it was pressed or is held;
// a key that brought no panel is logged and the series given up, so that the run goes on.
bool PressQForThePanel() {
    if (!SeriesWanted()) return false;
    if (s_series.keyPressed) {
        platform::Log::error("Headless: the Q key opened no developer panel; no screenshots are taken");
        s_series.gaveUp = true;
        return false;
    }
    if (!HeadlessFinger::Key(platform::KeyCode::Q)) return false;
    s_series.keyPressed = true;
    platform::Log::info("Headless: presses the Q key");
    return true;
}

// The developer panel's presses of a developer file (DebugSwitch::PanelPresses): back home from a
// level the finger opens the panel with the Q key and presses the named buttons in turn, each once
// the panel is on top again and half a second after the last; then it closes the panel. The
// windows they open are answered first (the level treasure's, the first-day gift's).
struct PanelRun {
    bool keyPressed = false;
    bool seen = false;  // the panel came up after the key
    size_t next = 0;
    bool done = false;
    int rest = 0;
    bool giftBought = false;
};
PanelRun s_panel;
constexpr int kPanelRestFrames = 30;

bool PanelWanted() { return !DebugSwitch::PanelPresses.empty() && !s_panel.done && !SeriesWanted(); }

bool PressQForThePanelPresses() {
    if (!PanelWanted() || Up<UIDevelop>()) return false;
    if (s_panel.keyPressed && !s_panel.seen) {
        platform::Log::error("Headless: the Q key opened no developer panel; its presses are given up");
        s_panel.done = true;
        return false;
    }
    // A window a press opened may close the panel with it (a reward reveal takes the place of
    // every pop-up): once every press was given the run is done, else the panel is opened again.
    if (s_panel.seen && s_panel.next >= DebugSwitch::PanelPresses.size()) {
        s_panel.done = true;
        return false;
    }
    s_panel.seen = false;
    if (!HeadlessFinger::Key(platform::KeyCode::Q)) return false;
    s_panel.keyPressed = true;
    platform::Log::info("Headless: presses the Q key");
    return true;
}

void AnswerPanelPresses(UIDevelop& panel) {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (windows == nullptr || windows->CurrentPop() != &panel) return;
    if (s_panel.rest > 0) {
        --s_panel.rest;
        return;
    }
    if (s_panel.next < DebugSwitch::PanelPresses.size()) {
        const std::string& name = DebugSwitch::PanelPresses[s_panel.next];
        if (PressChild(panel, name)) {
            platform::Log::info("Headless: presses the developer panel's " + name);
            ++s_panel.next;
            s_panel.rest = kPanelRestFrames;
        }
        return;
    }
    if (PressChild(panel, "ButtonClose")) {
        platform::Log::info("Headless: closes the developer panel");
        s_panel.done = true;
    }
}

// The level treasure's window in a run of panel presses: a step reached is claimed with its get
// button, else the window is closed.
bool AnswerLevelTreasure() {
    if (DebugSwitch::PanelPresses.empty() || !Up<UILevelTreasure>()) return false;
    UILevelTreasure* window = OpenWindow<UILevelTreasure>();
    const LevelTreasureManager* treasure = LevelTreasureManager::instance;
    if (window == nullptr || treasure == nullptr) return true;
    bool due = false;
    for (int step = 1; step <= LevelTreasureManager::kSteps; ++step) due = due || treasure->CanGetReward(step);
    if (due) {
        if (Press(window->getBtn.get())) platform::Log::info("Headless: claims the level treasure");
    } else {
        PressAndConfirm(window->closeBtn.get(), "closes the level treasure", [window] { return Closing(*window); });
    }
    return true;
}

// The first-day gift's window in a run of panel presses: with a store that has initialised, the
// finger buys its first gift once (whichever of its layouts shows); then the window is closed.
bool AnswerFirstDayGift() {
    if (DebugSwitch::PanelPresses.empty() || !Up<UIFirstDayGift>()) return false;
    UIFirstDayGift* window = OpenWindow<UIFirstDayGift>();
    if (window == nullptr || PurchaseManager::GetPurchaseState() == PurchaseInterface::PurchaseState::Purchasing) return true;
    const bool storeReady = PurchaseManager::purchaseApi &&
                            PurchaseManager::purchaseApi->GetInitState() == PurchaseInterface::PurchaseApiState::InitSuccess;
    if (storeReady && !s_panel.giftBought) {
        if (Press(window->m_firstDayType1) || Press(window->m_firstDayType2_1)) {
            platform::Log::info("Headless: buys the first-day gift");
            s_panel.giftBought = true;
        }
        return true;
    }
    PressAndConfirm(window->buttonClose, "closes the first-day gift", [window] { return Closing(*window); });
    return true;
}

// The developer panel: the take-picture board, its stages typed in, and its start; or the presses
// of a developer file.
bool AnswerDeveloperPanel() {
    if (!Up<UIDevelop>()) return false;
    UIDevelop* panel = OpenWindow<UIDevelop>();
    if (panel != nullptr && PanelWanted()) {
        s_panel.seen = true;
        AnswerPanelPresses(*panel);
        return true;
    }
    if (panel == nullptr || !SeriesWanted()) return true;
    // The field's text typed anew when it is not the stage wanted; whether it was.
    auto typed = [panel](std::string_view name, int value) {
        platform::Transform* found = UIWindow::Find(name, panel->transform.get());
        platform::InputField* field = found != nullptr ? found->gameObject().getComponent<platform::InputField>() : nullptr;
        if (field == nullptr || field->text() == std::to_string(value)) return true;
        HeadlessFinger::TypeInto(*field, std::to_string(value));
        return false;
    };
    const platform::Transform* board = panel->takePicBoard.get();
    if (board == nullptr || !board->gameObject().activeSelf()) {
        PressChild(*panel, "ButtonTakePicture");
        return true;
    }
    const int first = DebugSwitch::TakePicture[0], last = DebugSwitch::TakePicture[1];
    if (!typed("InputPicStartStage", first) || !typed("InputPicEndStage", last)) return true;
    // A press the panel does not take (too soon after the last) is given again.
    if (PressChild(*panel, "ButtonTakePic")) {
        s_confirm = Confirmation{"takes the screenshots of levels " + std::to_string(first) + " to " + std::to_string(last), [first, last] {
                                     s_series.started = UIDevelop::takePicNum == first && UIDevelop::takePicEndNum == last;
                                     return s_series.started;
                                 }};
    }
    return true;
}

// The series' finished box over its last level: the finger presses its button (home).
void AnswerSeriesFinished() {
    if (!s_series.started) return;
    if (UIMessageBox* box = OpenWindow<UIMessageBox>(); box != nullptr && Press(box->buttonCenter.get())) {
        platform::Log::info("Headless: closes the screenshots' finished box");
    }
}

// The box over the login window that says the stored progress was put back from its last good
// copy: the player reads it and presses its OK. Whether the box was up.
bool AnswerStoreRestored() {
    UIMessageBox* box = OpenWindow<UIMessageBox>();
    if (box == nullptr || box->textTitle == nullptr ||
        box->textTitle->text() != LocalizationManager::GetLocalizationStr("UIMessageBox_StoreRestoredTitle")) {
        return false;
    }
    if (Press(box->buttonCenter.get())) platform::Log::info("Headless: reads that the stored progress was put back and presses OK");
    return true;
}

// The box of a failed sign-in: the player reads it, presses its OK and plays as a guest. Whether
// the box was up.
bool AnswerLoginFailed() {
    UIMessageBox* box = OpenWindow<UIMessageBox>();
    if (box == nullptr || box->textTitle == nullptr ||
        box->textTitle->text() != LocalizationManager::GetLocalizationStr("UIMessageBox_LoginFail")) {
        return false;
    }
    if (Press(box->buttonCenter.get())) platform::Log::info("Headless: reads that the sign-in failed and presses OK");
    return true;
}

// The box of a level that cannot be played: the player reads it and presses its OK, which goes
// home. Whether the box was up.
bool AnswerLevelRefused() {
    UIMessageBox* box = OpenWindow<UIMessageBox>();
    if (box == nullptr || box->textTitle == nullptr ||
        box->textTitle->text() != LocalizationManager::GetLocalizationStr("UIMessageBox_LevelRefusedTitle")) {
        return false;
    }
    if (Press(box->buttonCenter.get())) platform::Log::info("Headless: reads that the level cannot be played and presses OK");
    return true;
}

// The developer's automatic-test and auto-lose runs go down the level roads only: their player
// leaves the house alone.
bool Furnishes() {
    const DebugSwitch* switches = DebugSwitch::Instance.get();
    return !DebugSwitch::AutoLose && (switches == nullptr || !switches->AutoTest);
}

// The build button shows the red dot (the coins pay for a piece, or the next room is open): the
// finger presses it, once the home screen takes taps. Whether it did.
// A press that changed nothing (the same visit, coins and room as the last one) is not repeated,
// so that a dot the screen cannot answer never keeps the player from his next level.
bool PressBuildWhenDotShows() {
    const platform::SceneObject* dot = HudManager::m_canBuildRedDot.get();
    if (!Furnishes() || dot == nullptr || !dot->activeInHierarchy() || !HudScreenTakesTaps()) return false;
    if (!Gone<UILoading>()) return false;  // the loading screen still covers the home screen
    // So do the battle pass until it has hidden, and any home pop-up that is up or coming.
    if (!Gone<UIBattlePass>() || !Gone<UIPiggyBank>() || MapPopManager::NeedPopWindow()) return false;
    if (!Gone<UIFinishAllStage>()) return false;
    if (UIWindowManager::Instance != nullptr && UIWindowManager::Instance->CurrentPop() != nullptr) return false;
    const LocalUser& user = LocalUser::Current();
    const BuildPress press{s_stateChanges, user.Coins, user.AvailableRoomIndex};
    if (press == s_lastBuildPress) return false;
    if (!Press(HomeButton("HUDUIWindow/Contents/MainBoard/Mid/ButtonBuild"))) return false;
    s_lastBuildPress = press;
    platform::Log::info("Headless: presses the build button");
    return true;
}

// The first visit home with room 2 open (the fresh player's first furnished room behind him), once
// a run: the finger looks round the home screen as a player would, one press a frame, before his
// next level. On the settings page ("Btn5") it turns the sound off and on again, opens the
// language window and picks the language it shows, taps the version text ten times and closes
// the contact window (in develop mode that text opens the developer panel: left alone); back on
// the main page ("Btn3") a player without a name of his own gets the nickname window from the
// achievement-point button, types a name and closes the window that follows; then the build
// screen's area button opens the room list, closed once back to the build screen and opened
// again, whose view button shows finished room 1 on the home screen; the same way back shows
// room 2 again. Nothing the run stores changes but the sound switch (back on) and the name.
struct Tour {
    enum class Step {
        NotYet, SettingsPage, SoundOff, SoundOn, OpenLanguage, PickLanguage, CloseLanguage, TapVersion,
        CloseContact, MainPage, OpenName, TypeName, CloseMasterPoint, OpenBuild, OpenRoomList, CloseRoomList,
        ReopenRoomList, ViewRoom, SeeRoom, BackToBuild, BackToRoomList, BackToRoom, SeeRoomAgain, Done
    };
    Step step = Step::NotYet;
    bool pressed = false;  // the step's one press was given: the finger waits for the window to go
    int room = 0;          // the room being built when the tour began
    int frames = 0;        // frames spent on the current step
};
Tour s_tour;

constexpr const char* kTourName = "Tovan";
// Frames a step may wait for its window before the tour is given up, so that a window that never
// answers keeps no run from its next level.
constexpr int kTourStepFrames = 1200;

// Whether the tour is under way: the finger keeps to it until it is done.
bool Touring() { return s_tour.step != Tour::Step::NotYet && s_tour.step != Tour::Step::Done; }

platform::Button* PageTab(int page) {
    PageSelector* selector = HudManager::m_pageSelector.get();
    return selector != nullptr ? selector->buttons[static_cast<size_t>(page)].button.get() : nullptr;
}

// The home screen's pages stand still on `page`.
bool OnPage(int page) {
    const PageSelector* selector = HudManager::m_pageSelector.get();
    const PageView* view = HudManager::pageView.get();
    return selector != nullptr && view != nullptr && !selector->m_moving && selector->curIndex == page && view->curIndex == page;
}

// The tab of the page, once the pages stand still; whether the page is shown (advance).
bool GoToPage(int page, const char* answer) {
    if (OnPage(page)) return true;
    const PageSelector* selector = HudManager::m_pageSelector.get();
    if (selector == nullptr || selector->m_moving || selector->curIndex == page) return false;
    if (Press(PageTab(page))) platform::Log::info(std::string("Headless: ") + answer);
    return false;
}

// The room list's card of the room, drawn and showing its view button.
platform::Button* ViewButtonOf(int roomIndex) {
    UIRoomList* list = OpenWindow<UIRoomList>();
    UIRoomList::RoomItem* card = list != nullptr ? list->CardOfRoom(roomIndex) : nullptr;
    platform::Button* view = card != nullptr ? card->btn.get() : nullptr;
    return view != nullptr && view->gameObject().activeInHierarchy() ? view : nullptr;
}

// The build screen at rest in its preview: the finger presses its area button.
bool PressShowArea() {
    UIBuild* build = OpenWindow<UIBuild>();
    if (build == nullptr || build->CurrentState() != UIBuild::BuildState::Preview || build->IsBuilding()) return false;
    return Press(build->buttonShowArea.get());
}


// One step of the tour; whether it is done and the next may follow on a later frame.
bool TourStep(const MapState& home, UIWindowManager& windows) {
    using Step = Tour::Step;
    const bool homeFree = windows.CurrentPop() == nullptr && HudScreenTakesTaps();
    switch (s_tour.step) {
        case Step::SettingsPage:
            return homeFree && GoToPage(4, "goes to the settings page");
        case Step::SoundOff:
        case Step::SoundOn: {
            const bool wanted = s_tour.step == Step::SoundOn;
            if (s_tour.pressed && App::OpenSFX() == wanted) {
                platform::Log::info(wanted ? "Headless: turns the sound on" : "Headless: turns the sound off");
                return true;
            }
            if (homeFree && Press(HudManager::SettingBoard::m_soundBtn.get())) s_tour.pressed = true;
            return false;
        }
        case Step::OpenLanguage:
            if (Up<UIChangeLanguage>()) return true;
            if (homeFree && Press(HudManager::SettingBoard::m_languageBtn.get())) platform::Log::info("Headless: opens the language window");
            return false;
        case Step::PickLanguage: {
            UIChangeLanguage* window = OpenWindow<UIChangeLanguage>();
            if (window == nullptr) return false;
            const auto current = static_cast<size_t>(LocalizationManager::CurLanguage());
            if (current < window->m_languageButtons.size() && Press(window->m_languageButtons[current].get())) {
                platform::Log::info("Headless: picks the language already chosen");
            }
            return true;
        }
        case Step::CloseLanguage: {
            if (Gone<UIChangeLanguage>()) return true;
            if (!Up<UIChangeLanguage>()) return false;
            UIChangeLanguage* window = OpenWindow<UIChangeLanguage>();
            if (window != nullptr) PressAndConfirm(window->m_buttonClose.get(), "closes the language window", [window] { return Closing(*window); });
            return false;
        }
        case Step::TapVersion:
            if (App::DevelopMode()) {
                s_tour.step = Step::CloseContact;  // the developer's text opens his panel: left alone
                return true;
            }
            if (Up<UIContactUs>()) {
                platform::Log::info("Headless: taps the version text ten times");
                return true;
            }
            // A tap too soon after the last is not taken: the page counts the taps.
            if (homeFree) Press(HudManager::SettingBoard::m_devBtn.get());
            return false;
        case Step::CloseContact: {
            if (Gone<UIContactUs>()) return true;
            if (!Up<UIContactUs>()) return false;
            UIContactUs* window = OpenWindow<UIContactUs>();
            if (window != nullptr) {
                platform::Transform* close = UIWindow::Find("ButtonClose", window->transform.get());
                PressAndConfirm(close != nullptr ? close->gameObject().getComponent<platform::Button>() : nullptr, "closes the contact window",
                                [window] { return Closing(*window); });
            }
            return false;
        }
        case Step::MainPage:
            return homeFree && GoToPage(HudManager::kMainPage, "goes back to the main page");
        case Step::OpenName: {
            if (Up<UIChangeName>()) return true;
            // The button shows only while the achievement points are on; without it, or with a
            // name of his own, the player keeps his name.
            const platform::Button* button = HudManager::buttonMasterPoint.get();
            const bool shown = button != nullptr && button->gameObject().activeInHierarchy();
            if (!shown || !UIChangeName::NeedName(LocalUser::Current().NickName)) {
                if (homeFree) {
                    platform::Log::info(shown ? "Headless: has a name of his own" : "Headless: finds no achievement-point button");
                    s_tour.step = Step::CloseMasterPoint;
                }
                return homeFree;
            }
            if (homeFree && Press(HudManager::buttonMasterPoint.get())) platform::Log::info("Headless: presses the achievement-point button");
            return false;
        }
        case Step::TypeName: {
            if (!Up<UIChangeName>()) return true;
            UIChangeName* window = OpenWindow<UIChangeName>();
            if (window == nullptr || window->inputName == nullptr || s_tour.pressed) return false;
            if (window->inputName->text() != kTourName) {
                HeadlessFinger::TypeInto(*window->inputName, kTourName);
                return false;
            }
            if (PressAndConfirm(window->buttonOK.get(), std::string("names himself ") + kTourName,
                                [] { return LocalUser::Current().NickName == kTourName; })) {
                s_tour.pressed = true;
            }
            return false;
        }
        case Step::CloseMasterPoint: {
            // The name taken, the achievement-point window follows: the finger closes it.
            if (!Up<UIMasterPoint>()) return windows.CurrentPop() == nullptr;
            UIMasterPoint* window = OpenWindow<UIMasterPoint>();
            if (window != nullptr && !s_tour.pressed && windows.CurrentPop() == window) {
                if (PressAndConfirm(CloseButtonOf(*window), "closes the achievement-point window", [window] { return Closing(*window); })) {
                    s_tour.pressed = true;
                } else if (HeadlessFinger::Key(platform::KeyCode::Escape)) {
                    s_tour.pressed = true;
                    platform::Log::info("Headless: closes the achievement-point window");
                }
            }
            return false;
        }
        case Step::OpenBuild:
        case Step::BackToBuild:
            if (Up<UIBuild>()) return true;
            if (homeFree && Press(HomeButton("HUDUIWindow/Contents/MainBoard/Mid/ButtonBuild"))) {
                platform::Log::info("Headless: presses the build button");
            }
            return false;
        case Step::CloseRoomList: {
            // The list's close takes the player back to the build screen.
            if (!Up<UIRoomList>() && OpenWindow<UIBuild>() != nullptr) return true;
            UIRoomList* list = OpenWindow<UIRoomList>();
            if (list != nullptr) PressAndConfirm(list->buttonClose.get(), "closes the room list", [list] { return Closing(*list); });
            return false;
        }
        case Step::OpenRoomList:
        case Step::ReopenRoomList:
        case Step::BackToRoomList:
            if (Up<UIRoomList>()) return true;
            if (PressShowArea()) platform::Log::info("Headless: opens the room list");
            return false;
        case Step::ViewRoom:
        case Step::BackToRoom: {
            const int room = s_tour.step == Step::ViewRoom ? 0 : s_tour.room;
            if (!Press(ViewButtonOf(room))) return false;
            platform::Log::info((s_tour.step == Step::ViewRoom ? "Headless: views room " : "Headless: goes back to room ") +
                                std::to_string(room + 1));
            return true;
        }
        case Step::SeeRoom:
        case Step::SeeRoomAgain: {
            // The home screen reloads with the room chosen: the tour goes on once it shows it.
            const int room = s_tour.step == Step::SeeRoom ? 0 : s_tour.room;
            if (!homeFree || home.GetCurrentRoomIndex() != room) return false;
            platform::Log::info("Headless: sees room " + std::to_string(room + 1) + " on the home screen");
            return true;
        }
        case Step::NotYet:
        case Step::Done:
            return true;
    }
    return true;
}

// Runs the tour once its time has come; whether the finger is busy with it.
bool TakeTheTour(const MapState& home, UIWindowManager& windows) {
    if (s_tour.step == Tour::Step::NotYet) {
        if (!Furnishes() || LocalUser::Current().AvailableRoomIndex < 1 || windows.CurrentPop() != nullptr || !HudScreenTakesTaps()) {
            return false;
        }
        s_tour.step = Tour::Step::SettingsPage;
        s_tour.room = LocalUser::Current().AvailableRoomIndex;
    }
    if (!Touring()) return false;
    if (!home.IsLoadComplete()) return true;
    if (TourStep(home, windows) && Touring()) {
        s_tour.step = static_cast<Tour::Step>(static_cast<int>(s_tour.step) + 1);
        s_tour.pressed = false;
        s_tour.frames = 0;
    } else if (++s_tour.frames > kTourStepFrames) {
        platform::Log::error("Headless: the look round waits in vain at its step " + std::to_string(static_cast<int>(s_tour.step)) +
                             "; it is given up");
        s_tour.step = Tour::Step::Done;
    }
    return true;
}

// The battle-pass ticket: the pass is active, this week's ticket not bought, and a store that has
// initialised sells the offer the pass chooses.
bool TicketToBuy() {
    const BattlePassManager* pass = BattlePassManager::Instance;
    PurchaseInterface* store = PurchaseManager::purchaseApi.get();
    if (pass == nullptr || !pass->IsActive() || pass->IsPaidUser() || store == nullptr ||
        store->GetInitState() != PurchaseInterface::PurchaseApiState::InitSuccess) {
        return false;
    }
    const PurchaseSetting::ShopItem* offer = pass->GetShopItem();
    const PurchaseSetting::PurchaseItem* product = offer != nullptr ? PurchaseSetting::Instance().GetPurchaseItem(offer->purchaseCode) : nullptr;
    return product != nullptr && !store->GetPurchasePrice(product->purchaseId).empty();
}

// The shop page, in a run whose store has initialised: while the shop's daily gift waits the
// finger opens the page with the shop tab and claims the gift; then it buys the first diamond pack
// of the list (once a run), and goes back to the main page with its tab. Each press is followed by
// half a second's rest (the page's buttons take one click in 0.3 s); a buy press that did not start
// a purchase is given again. The reveals are tapped away like any other.
struct ShopVisit {
    bool bought = false;
    bool buyPressed = false;
    bool ticketOpened = false;  // the ticket window came up from the battle-pass row
    int rest = 0;  // frames to wait after a press
};
ShopVisit s_shop;
constexpr int kShopRestFrames = 30;

bool VisitTheShop() {
    const bool storeReady = PurchaseManager::purchaseApi &&
                            PurchaseManager::purchaseApi->GetInitState() == PurchaseInterface::PurchaseApiState::InitSuccess;
    const ShopDailyGiftManager* gift = ShopDailyGiftManager::Instance;
    const bool giftWaits = gift != nullptr && gift->IsActive() && !gift->ClaimedToday();
    const UIShopView* view = HudManager::HudShopBoard::shopView.get();
    if (!storeReady || view == nullptr) return false;
    if (!OnPage(0)) {
        if (!giftWaits) return false;
        if (HudScreenTakesTaps()) GoToPage(0, "opens the shop page");
        return true;
    }
    if (s_shop.rest > 0) {
        --s_shop.rest;
        return true;
    }
    if (!HudScreenTakesTaps() || PurchaseManager::GetPurchaseState() == PurchaseInterface::PurchaseState::Purchasing) return true;
    if (giftWaits) {
        if (Press(view->DailyGift().buttonGet.get())) {
            platform::Log::info("Headless: claims the shop's daily gift");
            s_shop.rest = kShopRestFrames;
        }
        return true;
    }
    if (s_shop.buyPressed && !s_shop.bought) {
        s_shop.bought = PurchaseManager::GetPurchaseState() != PurchaseInterface::PurchaseState::None;
        s_shop.buyPressed = s_shop.bought;
    }
    // A battle-pass ticket on sale is bought instead of the pack: its row opens the ticket window
    // (see AnswerBattlePassTicket).
    // A press the row did not take is given again.
    if (!s_shop.bought && !s_shop.ticketOpened && TicketToBuy()) {
        if (Up<UIBattlePassTicket>()) {
            s_shop.ticketOpened = true;
            return true;
        }
        if (Press(view->BattlePass().buttonGet.get())) {
            platform::Log::info("Headless: opens the battle-pass ticket");
            s_shop.rest = kShopRestFrames;
            return true;
        }
    }
    if (!s_shop.bought && !view->Coins().empty()) {
        if (Press(view->Coins().front()->btn.get())) {
            platform::Log::info("Headless: buys a diamond pack in the shop");
            s_shop.buyPressed = true;
            s_shop.rest = kShopRestFrames;
        }
        return true;
    }
    GoToPage(HudManager::kMainPage, "goes back to the main page");
    return true;
}

// The battle-pass ticket window: while the ticket is to buy, the finger buys it with the window's
// buy button (once a run); the window is then closed like any home pop-up.
bool AnswerBattlePassTicket() {
    if (s_shop.bought || !TicketToBuy() || PurchaseManager::GetPurchaseState() == PurchaseInterface::PurchaseState::Purchasing) return false;
    UIBattlePassTicket* ticket = OpenWindow<UIBattlePassTicket>();
    if (ticket == nullptr) return false;
    if (PressChild(*ticket, "ButtonBuy")) {
        platform::Log::info("Headless: buys the battle-pass ticket");
        s_shop.bought = true;
    }
    return true;
}

// Back home from a level, once the home has loaded, its screen takes taps and nothing else is up:
// the pieces the coins pay for are built first (the build button while it shows its red dot, the
// build screen, a finished room's reward reveal and next-room window), the rate-us prompt is
// answered and other home pop-ups closed; then the finger presses the home screen's
// "ButtonStart", which opens the level-start window for the player's next level, once per visit;
// then that window's start (an automatic-test run's window starts the level by itself).
void GoOnToTheNextLevel(const MapState& home) {
    App* app = App::Instance;
    if (app == nullptr || app->TargetState() != nullptr || !home.IsLoadComplete()) return;
    // A waiting seven-day claim is taken on any home visit, also the first of a start: its window
    // closes no other way.
    if (AnswerSevenDayReward()) return;
    if (dynamic_cast<const GameState*>(app->PreState()) == nullptr) return;
    UIWindowManager* windows = UIWindowManager::Instance;
    if (FollowTutorial(nullptr)) return;
    if (windows != nullptr && Touring()) {
        TakeTheTour(home, *windows);
        return;
    }
    if (UIStage* stage = OpenWindow<UIStage>()) {
        const DebugSwitch* switches = DebugSwitch::Instance.get();
        if (switches == nullptr || !switches->AutoTest) PressStart(*stage);
        return;
    }
    if (AnswerAcceptRoom() || AnswerBuildScreen() || AnswerRewardReveal() || AcceptNextRoom() || AnswerRateUs() || AnswerPiggyBank() ||
        AnswerSubscription() || AnswerEndlessRewards() || AnswerBeginnerMoneyGift() || AnswerBeginnerAdsGift() ||
        AnswerSevenDayReward() || SevenDayRevealLeaving() || AnswerLevelTreasure() || AnswerFirstDayGift() || AnswerDailyReward() ||
        AnswerDeveloperPanel() || AnswerBattlePassTicket()) {
        return;
    }
    // The champion league's windows, before any other home pop-up is closed.
    if (AnswerChampionTips() || AnswerChampionLeague()) return;
    if (windows != nullptr && CloseHomePopUp(*windows)) return;
    if (s_startPressedAt == s_stateChanges || windows == nullptr || windows->CurrentPop() != nullptr) return;
    if (HudScreenTakesTaps() && EndlessToTake() && !s_endlessOpened && Press(HudManager::buttonEndlessRewards.get())) {
        s_endlessOpened = true;
        platform::Log::info("Headless: opens the endless rewards");
        return;
    }
    // The beginner gifts' windows cover the home screen until they have hidden to the end.
    if (!Gone<UIBeginnerMoneyGift>() || !Gone<UIBeginnerAdsGift>()) return;
    if (PressBuildWhenDotShows() || !HudScreenTakesTaps() || PressQForThePanel() || PressQForThePanelPresses() ||
        TakeTheTour(home, *windows)) {
        return;
    }
    // A piggy bank that can be bought is opened from its home button first (see AnswerPiggyBank).
    if (PiggyToBuy() && Press(HudManager::buttonPiggyBank.get())) {
        platform::Log::info("Headless: taps the piggy bank");
        return;
    }
    // The beginner ads gift opens from its home button while an ad can be watched for it.
    if (OpenBeginnerAdsGift()) return;
    // So is the VIP offer, from its home button, when its pop-up was shown before.
    if (SubscriptionToBuy() && Press(HudManager::buttonSubscription.get())) {
        platform::Log::info("Headless: taps the VIP button");
        return;
    }
    // A home pop-up about to open comes first: the piggy bank's tips open by the after-level
    // sequence a few frames after the home takes taps.
    if (MapPopManager::NeedPopWindow()) return;
    if (PiggyBankManager* piggy = PiggyBankManager::Instance; piggy && (piggy->NeedPopTipWindow() || piggy->NeedPopFullTipWindow())) return;
    // The piggy bank's window covers the screen until it has hidden to the end.
    if (!Gone<UIPiggyBank>() || !Gone<UIPiggyBuy>() || !Gone<UIPiggyUpgrade>() || !Gone<UINewItem>() || !Gone<UISubscription>()) return;
    if (!Gone<UIBattlePass>() || !Gone<UIBattlePassEnd>() || !Gone<UISettingSail>()) return;
    // So do the collection event's intro and board.
    if (!Gone<UICollectElementHelp>() || !Gone<UICollectElementBoard>()) return;
    // And the notice that every level is won, past the campaign's last.
    if (!Gone<UIFinishAllStage>()) return;
    if (PurchaseManager::GetPurchaseState() == PurchaseInterface::PurchaseState::Purchasing) return;
    // The shop page: its daily gift and a diamond pack (see VisitTheShop).
    if (VisitTheShop()) return;
    // Past the campaign the Level button is the league's.
    if (LeagueOpen()) {
        if (Press(HomeButton("HUDUIWindow/Contents/MainBoard/Mid/ButtonLeague"))) {
            platform::Log::info("Headless: opens the champion league");
            s_startPressedAt = s_stateChanges;
        }
        return;
    }
    if (Press(HomeButton("HUDUIWindow/Contents/MainBoard/Mid/ButtonStart"))) s_startPressedAt = s_stateChanges;
}

void Watch() {
    App* app = App::Instance;
    State* state = app ? app->CurentState() : nullptr;
    if (state != s_lastState) {
        s_lastState = state;
        ++s_stateChanges;
        s_lose = LoseRun{};
        if (state) platform::Log::info("Screen state: " + state->ClassName());
    }
    if (!s_play) return;
    HeadlessFinger::Step();
    // One gesture at a time: the player decides again once the screen has answered the last.
    if (HeadlessFinger::Busy()) return;
    LogConfirmedAnswer();
    if (const auto* level = dynamic_cast<const GameState*>(state)) {
        if (AnswerLevelRefused()) return;
        const platform::SceneObject* tapped = nullptr;
        if (FollowTutorial(level->Logic(), &tapped)) {
            // The tutorial over the retry screen points at its start: that tap starts the retry.
            UIStage* stage = OpenWindow<UIStage>();
            if (DebugSwitch::AutoLose && tapped != nullptr && stage != nullptr && stage->startBtn != nullptr &&
                tapped == &stage->startBtn->gameObject()) {
                s_confirm = Confirmation{"presses the retry's start", [stage] {
                                             if (!Closing(*stage)) return false;
                                             ++s_lose.tries;
                                             return true;
                                         }};
            }
            return;
        }
        AnswerSeriesFinished();
        StartTimedLevel();
        PressWinContinue();
        if (LoseOnPurpose(*level)) return;
        AnswerLevelWindows();
        PlayLevel(*level);
        return;
    }
    if (const auto* home = dynamic_cast<const MapState*>(state)) {
        if (DebugSwitch::AutoLose && Up<UIGetMoreHeart>()) return;  // out of hearts: the run rests here
        GoOnToTheNextLevel(*home);
        return;
    }
    if (!dynamic_cast<StartState*>(state) || !UIWindowManager::Instance) return;
    if (AnswerStoreRestored() || AnswerLoginFailed()) return;
    // Once per start screen: a second press while the home is on its way would ask for it again.
    UILogin* login = UIWindowManager::Instance->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>());
    if (!login || !login->PlayBtnSettled() || s_playPressedAt == s_stateChanges) return;
    if (!s_triedGamesPlatform && SignsInWithTheGamesPlatform()) {
        // The window brings its games-platform button in a moment after the play button; one
        // try a run, after which a failed sign-in leaves the play button.
        if (Press(login->m_buttonGoogle.get())) {
            s_triedGamesPlatform = true;
            platform::Log::info("Headless: signs in with the games platform");
        }
        return;
    }
    if (s_triedGamesPlatform) {
        // The sign-in waits, or its failure box is on its way in or out.
        if (login->m_loadingMask != nullptr && login->m_loadingMask->gameObject().activeSelf()) return;
        const UIMessageBox* box = UIWindowManager::Instance->Get<UIMessageBox>(UIWindowManager::GetWindowName<UIMessageBox>());
        using WS = UIWindowManager::UIWindowState;
        const WS state = box != nullptr ? box->GetState() : WS::None;
        if (state == WS::Show || state == WS::Showing || state == WS::Hiding) return;
    }
    if (Press(login->m_loginBtn.get())) s_playPressedAt = s_stateChanges;
}

}  // namespace

void HeadlessPlayer::Install(platform::Runtime& runtime, bool play) {
    s_lastState = nullptr;
    s_stateChanges = 0;
    s_startPressedAt = -1;
    s_playPressedAt = -1;
    s_triedGamesPlatform = false;
    s_lastBuildPress = BuildPress{};
    s_series = Series{};
    s_lose = LoseRun{};
    s_tour = Tour{};
    s_beginnerAd = BeginnerAdWatch{};
    s_confirm.reset();
    s_tutorial = TutorialAnswer{};
    s_sevenDayRevealLeaving = false;
    s_endlessOpened = s_endlessTaken = false;
    s_endlessChain = EndlessPurchaseChain{};
    s_panel = PanelRun{};
    s_dailyVideo = DailyVideo{};
    s_shop = ShopVisit{};
    HeadlessFinger::Reset();
    s_play = play;
    runtime.registerPhaseHook(platform::Phase::Update, &Watch, 1000);
}

}  // namespace tovanest
