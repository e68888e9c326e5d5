/*
 * Builds the home screen from one template, finds its parts by name and keeps them in static refs
 * that the whole class shares. Create places the template, lets the four MainBoardInit methods
 * collect parts and connect buttons, then adds the bus listeners, the page view and the side
 * pages, and leaves the screen hidden. Button clicks pass the gate in AddClickEvent, and page
 * turns arrive in OnPageChange. Reset takes off the listeners, destroys the screen and clears the
 * state so that Create can run again.
 */
#include "home/HudManager.h"

#include <functional>
#include <string>
#include <utility>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "content/GameBundleManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/UIBattlePass.h"
#include "events/UIChampionLeague.h"
#include "events/UICollectElementTitle.h"
#include "events/UISevenDayReward.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "home/app/TovanesteApp.h"
#include "furnishing/UIBuild.h"
#include "furnishing/UINextRoom.h"
#include "furnishing/UINotEnoughCoins.h"
#include "furnishing/UserRoomManager.h"
#include "home/HudShopBoard.h"
#include "home/MapPopManager.h"
#include "home/SettingBoard.h"
#include "home/UIChangeName.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiImage.h"
#include "play/UIStage.h"
#include "player/GameItem.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "social/UIGetMoreHeart.h"
#include "shop/SubscribeManager.h"
#include "shop/UIBeginnerAdsGift.h"
#include "shop/UIBeginnerMoneyGift.h"
#include "shop/UIEndlessRewards.h"
#include "shop/UIPiggyBank.h"
#include "shop/UISubscription.h"
#include "home/HudLeaderBoard.h"
#include "home/HudTeamBoard.h"
#include "social/TeamManager.h"
#include "social/UIMasterPoint.h"
#include "ui/animation/FlowManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/widgets/HomeHud.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "ui/widgets/ScrollViewPageDragger.h"
#include "ui/animation/UIAgileObject.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// These refs are empty before Create, and a part the template lacks leaves its ref empty too, so
// code that uses them tests them first.
platform::Ref<platform::SceneObject> HudManager::m_hud;
platform::Ref<platform::SceneObject> HudManager::shopBoard, HudManager::leaderBoard, HudManager::mainBoard,
    HudManager::teamBoard, HudManager::settingBoard;
platform::Ref<PageView> HudManager::pageView;
platform::Ref<PageSelector> HudManager::m_pageSelector;
platform::Ref<platform::Transform> HudManager::m_content;
platform::Ref<platform::Transform> HudManager::m_roomTrans;
platform::Ref<platform::Scrollbar> HudManager::slideBar;
platform::Ref<platform::SceneObject> HudManager::lockObj;
platform::Ref<UIAgileObject> HudManager::m_left, HudManager::m_right, HudManager::m_top, HudManager::m_mid,
    HudManager::m_bottom;
platform::Ref<platform::Button> HudManager::m_heartBtn, HudManager::m_moneyBtn, HudManager::coinBtn;
platform::Ref<platform::RichLabel> HudManager::m_heartCountText, HudManager::m_heartTimeText, HudManager::m_teamHeartCount,
    HudManager::m_moneyText, HudManager::m_coinText;
platform::Ref<platform::SceneObject> HudManager::m_heartMax, HudManager::m_heartAddTag, HudManager::m_heartInfiniteTag,
    HudManager::heartIcon, HudManager::m_teamHeartDot, HudManager::moneyIcon, HudManager::coinIcon;
platform::Ref<platform::Button> HudManager::buttonBattlePass, HudManager::buttonSevenDay, HudManager::buttonBeginnerGift,
    HudManager::buttonBeginnerMoneyGift, HudManager::buttonMasterPoint, HudManager::buttonEndlessRewards;
platform::Ref<platform::RichLabel> HudManager::textBattlePassTime, HudManager::textBattlePassCount,
    HudManager::battlePassFlyText, HudManager::textBeginnerGift, HudManager::textBeginnerMoneyGift,
    HudManager::textEndlessRewards;
platform::Ref<platform::SceneObject> HudManager::battlePassDot, HudManager::battlePassFlyPoint,
    HudManager::battlePassFlyIcon, HudManager::battlePassFlyDouble;
platform::Ref<platform::UiImage> HudManager::BeginnerMoneyGiftIcon1, HudManager::BeginnerMoneyGiftIcon2,
    HudManager::BeginnerMoneyGiftBg;
platform::Ref<platform::Button> HudManager::buttonSubscription, HudManager::buttonPiggyBank;
platform::Ref<platform::RichLabel> HudManager::textSubscription, HudManager::textPiggyBankCount,
    HudManager::piggyBankFlyText;
platform::Ref<platform::UiImage> HudManager::imgPiggyBankIcon, HudManager::imgPiggyBankProgress;
platform::Ref<platform::SceneObject> HudManager::piggyBankFlyPoint, HudManager::piggyBankFlyIcon;
platform::Ref<platform::Button> HudManager::startBtn, HudManager::buildBtn, HudManager::m_ButtonLeague;
platform::Ref<platform::RichLabel> HudManager::m_startText, HudManager::textDoubleTimeLimit, HudManager::m_buildText,
    HudManager::m_FinishText, HudManager::m_buildProgressText, HudManager::m_canBuildCount, HudManager::m_LeagueText;
platform::Ref<platform::SceneObject> HudManager::doubleFlag, HudManager::doubleMask, HudManager::newRoomEffect,
    HudManager::m_finishAllRoomFlag, HudManager::m_canBuildRedDot, HudManager::m_resourceStart;
platform::Ref<platform::UiImage> HudManager::m_buildProgressImg;
// The build button's anchored position as the template places it, read once in MainBoardInitMid.
platform::Vector2 HudManager::m_buildBtnPos;
platform::Ref<platform::Transform> HudManager::m_unlockAreaPos;

namespace {

// In place from the start: every program with the home screen answers for it below home/.
[[maybe_unused]] const bool s_homeHudInPlace = [] {
    // The lambdas read HudManager's statics when called, not now, so they can be set before any
    // home screen exists; until Create has run, coinBtn and pageView answer null.
    HomeHud::Answers& a = HomeHud::answers;
    a.show = [](std::function<void()> callBack) { HudManager::Show(std::move(callBack)); };
    a.hide = [](std::function<void()> callBack) { HudManager::Hide(std::move(callBack)); };
    a.isActive = [] { return HudManager::IsAcitve(); };
    a.lockEvent = [] { HudManager::LockEvent(); };
    a.unLockEvent = [] { HudManager::UnLockEvent(); };
    a.refreshBuildBtn = [] { HudManager::RefreshBuildBtn(); };
    a.coinBtn = []() -> platform::Button* { return HudManager::coinBtn.get(); };
    a.pageView = []() -> PageView* { return HudManager::pageView.get(); };
    a.coinPos = [] { return HudManager::coinPos; };
    a.itemPos = [] { return HudManager::itemPos; };
    a.heartPos = [] { return HudManager::heartPos; };
    a.moneyPos = [] { return HudManager::moneyPos; };
    a.setGameWinReward = [](int diamondCount, int coinCount) { HudManager::SetGameWinReward(diamondCount, coinCount); };
    return true;
}();

}  // namespace

namespace {

// Null until InitHudPrefab has placed the screen; the finders below then return null as well.
platform::Transform* Root() { return HudManager::m_hud ? &HudManager::m_hud->transform() : nullptr; }

// A null parent gives null, which lets lookups be nested: if "HUDUIWindow" is missing, the search
// for "Contents" inside it simply finds nothing.
platform::Transform* Find(platform::Transform* parent, std::string_view name) {
    return parent ? AppExtensions::FindTransform(parent, name) : nullptr;
}

platform::SceneObject* FindObject(platform::Transform* parent, std::string_view name) {
    platform::Transform* found = Find(parent, name);
    return found ? &found->gameObject() : nullptr;
}

template <class T>
T* FindComponent(platform::Transform* parent, std::string_view name) {
    return parent ? AppExtensions::FindComponent<T>(parent, name) : nullptr;
}

void HideObject(platform::SceneObject* obj) {
    if (obj) obj->setActive(false);
}

State* CurrentState() { return App::Instance ? App::Instance->CurentState() : nullptr; }

template <class T>
void PopWindow() {
    // Opens the window through the current state's facade; with no current state the click has no
    // effect.
    if (State* state = CurrentState()) state->UI.Pop<T>();
}

// The five pages, in page order, with their place in units of the reference width.
struct PageSlot {
    const char* name;
    // Points at the static ref that InitHudPrefab fills for this page.
    platform::Ref<platform::SceneObject>* field;
    float x;
};

// Warms the state's pool with five copies of a fly icon, parented where the icon is.
void PreloadFlyIcon(platform::SceneObject* icon) {
    State* state = CurrentState();
    // The pool belongs to the current state, so without one there is nothing to warm, and creation
    // goes on without the copies.
    if (!state || !icon) return;
    state->Pool.PreLoadGameObject(*icon, 5, icon->transform().parent(), State::StateObjectPool::CacheLevel::NoRelease,
                                  State::StateObjectPool::FreeMode::Hide);
}

void OpenMasterPoint() {
    State* state = CurrentState();
    if (!state) return;
    const std::string& name = LocalUser::Current().NickName;
    // True for an empty name as well as for one made only of spaces, tabs or line breaks, since no
    // other character is found.
    const bool blank = name.find_first_not_of(" \t\r\n") == std::string::npos;
    // A name containing "User" counts as not chosen yet unless NameChanged is set: "User123" leads
    // to the name window first, but goes straight on once the flag is true. The match is
    // case-sensitive and may lie anywhere in the name.
    if (blank || (!UIChangeName::NameChanged && name.find("User") != std::string::npos)) {
        if (UIChangeName* change = state->UI.Get<UIChangeName>()) {
            // The master point window is chained to the end of the name change, so the click still
            // leads there once a name has been given.
            change->onFinish = [] { PopWindow<UIMasterPoint>(); };
            state->UI.Pop(change);
        }
        return;
    }
    state->UI.Pop<UIMasterPoint>();
}

void OpenBuild() {
    LocalUser& user = LocalUser::Current();
    UserRoomManager* rooms = UserRoomManager::Instance;
    // The next-room window needs all of this: the player is looking at the newest available room,
    // that room is finished and a new one can be unlocked. The checks run from left to right, so
    // CheckNewRoomUnlock is asked only when the others hold. In every other case the build window
    // opens.
    if (rooms && user.CurrentViewRoomIndex == user.AvailableRoomIndex && rooms->IsFinishedRoom(user.AvailableRoomIndex) &&
        rooms->CheckNewRoomUnlock()) {
        PopWindow<UINextRoom>();
        return;
    }
    PopWindow<UIBuild>();
}

void OpenBeginnerAdsGift() {
    // Only the reporting depends on this answer; the gift window opens on every click that gets
    // here.
    if (App::Instance && App::Instance->StartPerDayLogic("LogBeginnerAdsFromHud")) {
        if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("NewcommerAdsGift:Click");
        if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("NewcommerAdsGift_Click");
        GameDebug::Log("AnalyticsLog", "NewcommerAdsGift:Click");
    }
    PopWindow<UIBeginnerAdsGift>();
}

// The screen's listeners on the event bus: added by Create, taken off by Reset.
void Listen(bool add) {
    using Message = MessageCenter::Message;
    using NoParam = MessageCenter::MessageNoParam;
    // Two shapes of listener, with and without a message payload, need two tables because the bus
    // takes them as different types.
    struct Payload {
        const char* event;
        Message listener;
    };
    struct Plain {
        const char* event;
        NoParam listener;
    };
    // Adding and removing walk the same tables, so a listener entered here is also taken off by
    // Reset. Money and coins each use one handler for both gain and spending.
    const Payload payloads[] = {{MessageName::ON_MONEY_ADD, Message::Of(&HudManager::OnMoneyChange)},
                                {MessageName::ON_MONEY_USE, Message::Of(&HudManager::OnMoneyChange)},
                                {MessageName::ON_COIN_ADD, Message::Of(&HudManager::OnCoinChange)},
                                {MessageName::ON_COIN_USE, Message::Of(&HudManager::OnCoinChange)}};
    // ON_LANGUAGE_CHANGE stands here twice on purpose: the stage handler and the beginner ads gift
    // button both react to a change of language.
    const Plain plains[] = {{MessageName::ON_HEART_CHANGE, NoParam::Of(&HudManager::RefreshHeartCount)},
                            {MessageName::ON_STAGE_NUMBER_CHANGE, NoParam::Of(&HudManager::OnStageChange)},
                            {MessageName::ON_LANGUAGE_CHANGE, NoParam::Of(&HudManager::OnStageChange)},
                            {MessageName::ON_LANGUAGE_CHANGE, NoParam::Of(&HudManager::RefreshBeginnerAdsGiftBtn)}};
    MessageCenter& bus = MessageCenter::Instance();
    for (const Payload& p : payloads) add ? bus.AddListener(p.event, p.listener) : bus.RemoveListener(p.event, p.listener);
    for (const Plain& p : plains) add ? bus.AddListener(p.event, p.listener) : bus.RemoveListener(p.event, p.listener);
}

}  // namespace

// ---- creation ----

void HudManager::Create() {
    // A second call would place a second screen and add the listeners twice. The flag is set only
    // at the end of Create.
    if (isCreate) return;
    InitHudPrefab();
    // Without the template nothing has been connected yet and isCreate is still false, so a later
    // call can try again.
    if (!m_hud) return;
    // These need m_hud, because their searches start from its root. They also fill the text refs
    // that RefreshHeartCount writes to just after.
    MainBoardInitTop();
    MainBoardInitLeft();
    MainBoardInitRight();
    MainBoardInitMid();
    RefreshHeartCount();

    // Added once the main board's refs are filled, so a message arriving from now on finds the
    // texts it has to update.
    Listen(true);

    platform::Transform* root = Root();
    if (auto* view = FindComponent<PageView>(root, "HUDUIWindow")) {
        pageView = view;
        // Reads the static ref on each call instead of capturing the view, so after Reset it
        // answers null and not the old view.
        ScrollViewPageDragger::homePageView = [] { return pageView.get(); };
        view->onPageChange.add([](int index) { OnPageChange(index); });
        view->SetDefaultIndex(kMainPage);
    }
    if (platform::Transform* bottom = Find(root, "BottomGroup")) {
        m_bottom = bottom->gameObject().getComponent<UIAgileObject>();
        if (auto* selector = bottom->gameObject().getComponent<PageSelector>()) {
            m_pageSelector = selector;
            // Set before Init so that the selector starts with the main page as its current one.
            selector->curIndex = kMainPage;
            selector->Init();
        }
    }
    // The room belongs to the scene and not to the home screen: it is looked up globally, and
    // Reset only forgets it without destroying it.
    if (platform::SceneObject* room = platform::Scene::find("Room")) m_roomTrans = &room->transform();
    m_content = Find(Find(root, "HUDUIWindow"), "Contents");
    slideBar = FindComponent<platform::Scrollbar>(root, "SlideBar");
    lockObj = FindObject(root, "LockObj");
    // Hidden until LockEvent shows it.
    HideObject(lockObj.get());

    for (int i = 0; i < PageSelector::kButtonCount; ++i) {
        // Without a selector the tab is null; AddClickEvent then logs it and the loop carries on.
        platform::Button* tab = m_pageSelector ? m_pageSelector->buttons[static_cast<size_t>(i)].button.get() : nullptr;
        AddClickEvent(tab, [i] {
            // The index is captured by value, so each tab keeps its own page. The click only turns
            // the page view; the selector's index and movement are set in OnPageChange.
            if (m_pageSelector && m_pageSelector->CanClickBtn(i) && pageView) pageView->pageTo(i);
        });
    }

    // The object and hudState are changed together, so a freshly created screen counts as hidden
    // until it is shown.
    SetActive(false);
    hudState = HudState::Hide;

    // The side pages come after InitHudPrefab has found and placed their boards, and isCreate is
    // set only when they have been called.
    HudLeaderBoard::OnCreate();
    SettingBoard::OnCreate();
    HudShopBoard::OnCreate();
    HudTeamBoard::OnCreate();
    isCreate = true;
}

// Places the template under the window manager's normal layer and lines up the five pages. When
// the template is missing it logs an error and leaves m_hud empty, which Create takes as failure.
void HudManager::InitHudPrefab() {
    platform::Ref<platform::Template> prefab = GameBundleManager::GetPrefab("HUDVertical");
    UIWindowManager* windows = UIWindowManager::Instance;
    if (!prefab) {
        GameDebug::LogError(kTag, "HUDVertical is missing!");
        return;
    }
    // Without a window manager the parent is null and the screen is still created.
    platform::Transform* layer = windows ? windows->layerNormal() : nullptr;
    platform::SceneObject& hud = platform::Scene::instantiate(*prefab, layer);
    m_hud = &hud;
    // Position and rotation are set after parenting, so offsets saved in the template do not shift
    // the screen.
    hud.transform().setLocalPosition({0, 0, 0});
    hud.transform().setLocalRotation(platform::Quaternion::identity());
    hud.setActive(true);

    constexpr float W = 1080.0f;
    constexpr float H = 1920.0f;
    const PageSlot pages[] = {{"ShopBoard", &shopBoard, -2},
                              {"LeaderBoard", &leaderBoard, -1},
                              {"MainBoard", &mainBoard, 0},
                              {"TeamBoard", &teamBoard, 1},
                              {"SettingBoard", &settingBoard, 2}};
    for (const PageSlot& page : pages) {
        platform::Transform* found = Find(&hud.transform(), page.name);
        // A missing page keeps its ref empty, and the others are still placed.
        if (!found) continue;
        *page.field = &found->gameObject();
        found->setSizeDelta({W, H});
        // The pages stand side by side, one width apart, with the main board at the origin:
        // ShopBoard at -2 * 1080 = -2160, TeamBoard at 1080 and SettingBoard at 2160.
        found->setLocalPosition({page.x * W, 0, 0});
    }
}

void HudManager::MainBoardInitTop() {
    platform::Transform* root = Root();
    platform::Transform* top = Find(root, "Top");
    m_top = top ? top->gameObject().getComponent<UIAgileObject>() : nullptr;
    m_heartBtn = FindComponent<platform::Button>(top, "ButtonHeart");
    // The button's transform is kept as the root for its own parts, which limits the searches
    // below to the heart button.
    platform::Transform* heart = Find(top, "ButtonHeart");
    m_heartCountText = FindComponent<platform::RichLabel>(heart, "TextHeartCount");
    m_heartTimeText = FindComponent<platform::RichLabel>(heart, "TextHeartTime");
    m_heartMax = FindObject(heart, "TextHeartFull");
    m_heartAddTag = FindObject(heart, "ImageAddHeart");
    m_heartInfiniteTag = FindObject(heart, "InfiniteImg");
    heartIcon = FindObject(heart, "ImageHeartIcon");
    m_teamHeartCount = FindComponent<platform::RichLabel>(heart, "TeamHeartCount");
    m_teamHeartDot = FindObject(heart, "TeamHeartDot");
    m_moneyBtn = FindComponent<platform::Button>(top, "ButtonMoney");
    platform::Transform* money = Find(top, "ButtonMoney");
    m_moneyText = FindComponent<platform::RichLabel>(money, "TextMoneyCount");
    moneyIcon = FindObject(money, "ImageMoneyIcon");
    coinBtn = FindComponent<platform::Button>(top, "ButtonCoin");
    platform::Transform* coin = Find(top, "ButtonCoin");
    m_coinText = FindComponent<platform::RichLabel>(coin, "TextCoinCount");
    coinIcon = FindObject(coin, "ImageCoinIcon");

    AddClickEvent(m_heartBtn.get(), [] { PopWindow<UIGetMoreHeart>(); });
    AddClickEvent(m_moneyBtn.get(), [] {
        // Set before the page turns, so the shop already finds "HUD" as the source of a purchase.
        // The money button leads to page 0, the shop, and opens no window.
        GlobalVars::PurchaseSource = "HUD";
        if (pageView) pageView->pageTo(0);
    });
    AddClickEvent(coinBtn.get(), [] {
        // Does its own state check because PopWindow calls Pop, while this window is opened with
        // PopSub.
        if (State* state = CurrentState()) state->UI.PopSub<UINotEnoughCoins>();
    });
}

void HudManager::MainBoardInitLeft() {
    platform::Transform* root = Root();
    platform::Transform* left = Find(root, "Left");
    m_left = left ? left->gameObject().getComponent<UIAgileObject>() : nullptr;
    buttonBattlePass = FindComponent<platform::Button>(root, "BattlePassBt");
    // The parts are searched inside this button because names repeat: "FlyPoint", "FlyText" and
    // "FlyIcon" also exist under the piggy bank button, and a search from the root could return
    // the wrong one.
    platform::Transform* pass = Find(root, "BattlePassBt");
    textBattlePassTime = FindComponent<platform::RichLabel>(pass, "TimeText");
    battlePassDot = FindObject(root, "BattlePassDot");
    textBattlePassCount = FindComponent<platform::RichLabel>(root, "BattlePassCount");
    battlePassFlyPoint = FindObject(pass, "FlyPoint");
    battlePassFlyText = FindComponent<platform::RichLabel>(pass, "FlyText");
    battlePassFlyIcon = FindObject(pass, "FlyIcon");
    battlePassFlyDouble = FindObject(pass, "FlyDouble");
    buttonSevenDay = FindComponent<platform::Button>(root, "SevenDayBt");
    buttonBeginnerGift = FindComponent<platform::Button>(root, "BeginnerAdsGiftBtn");
    platform::Transform* adsGift = Find(root, "BeginnerAdsGiftBtn");
    textBeginnerGift = FindComponent<platform::RichLabel>(adsGift, "Text");
    // The template counts its locks from one, so index 0 takes "Lock1".
    for (size_t i = 0; i < beginnerGiftLock.size(); ++i) beginnerGiftLock[i] = FindObject(adsGift, "Lock" + std::to_string(i + 1));
    buttonBeginnerMoneyGift = FindComponent<platform::Button>(root, "BeginnerMoneyGiftBtn");
    platform::Transform* moneyGift = Find(root, "BeginnerMoneyGiftBtn");
    textBeginnerMoneyGift = FindComponent<platform::RichLabel>(moneyGift, "Text");
    BeginnerMoneyGiftIcon1 = FindComponent<platform::UiImage>(moneyGift, "Icon_1");
    BeginnerMoneyGiftIcon2 = FindComponent<platform::UiImage>(moneyGift, "Icon_2");
    BeginnerMoneyGiftBg = FindComponent<platform::UiImage>(moneyGift, "bg");
    buttonMasterPoint = FindComponent<platform::Button>(root, "MasterPointBtn");
    buttonEndlessRewards = FindComponent<platform::Button>(root, "EndlessRewardsBtn");
    textEndlessRewards = FindComponent<platform::RichLabel>(Find(root, "EndlessRewardsBtn"), "TextEndless");

    // The button and its fly parts start hidden, and nothing in this method shows them again.
    AppExtensions::SetActive(buttonBattlePass.get(), false);
    AppExtensions::SetActive(battlePassFlyText.get(), false);
    HideObject(battlePassFlyIcon.get());
    HideObject(battlePassFlyDouble.get());
    // Comes after the icon has been hidden, so the pool's copies are not made from a visible one.
    PreloadFlyIcon(battlePassFlyIcon.get());

    AddClickEvent(buttonBattlePass.get(), [] { PopWindow<UIBattlePass>(); });
    // Callbacks lent to the event windows, through which they refresh the home screen or end the
    // delay of the double display.
    UIBattlePass::refreshHome = [] { RefreshData(); };
    UICollectElementTitle::resetDelayShowDouble = [] { ResetDelayShowDouble(); };
    AddClickEvent(buttonSevenDay.get(), [] { PopWindow<UISevenDayReward>(); });
    AddClickEvent(buttonBeginnerGift.get(), [] { OpenBeginnerAdsGift(); });
    AddClickEvent(buttonBeginnerMoneyGift.get(), [] { PopWindow<UIBeginnerMoneyGift>(); });
    AddClickEvent(buttonMasterPoint.get(), [] { OpenMasterPoint(); });
    AddClickEvent(buttonEndlessRewards.get(), [] { PopWindow<UIEndlessRewards>(); });
}

void HudManager::MainBoardInitRight() {
    platform::Transform* root = Root();
    platform::Transform* right = Find(root, "Right");
    m_right = right ? right->gameObject().getComponent<UIAgileObject>() : nullptr;
    buttonSubscription = FindComponent<platform::Button>(root, "SubscriptionBt");
    textSubscription = FindComponent<platform::RichLabel>(Find(root, "SubscriptionBt"), "SubscriptionText");
    buttonPiggyBank = FindComponent<platform::Button>(root, "PiggyBankBt");
    platform::Transform* piggy = Find(root, "PiggyBankBt");
    imgPiggyBankIcon = FindComponent<platform::UiImage>(piggy, "Icon");
    imgPiggyBankProgress = FindComponent<platform::UiImage>(piggy, "Progress");
    textPiggyBankCount = FindComponent<platform::RichLabel>(piggy, "ProgressText");
    piggyBankFlyPoint = FindObject(piggy, "FlyPoint");
    piggyBankFlyText = FindComponent<platform::RichLabel>(piggy, "FlyText");
    piggyBankFlyIcon = FindObject(piggy, "FlyIcon");

    // Visible from the start only when the subscription manager exists and is active at this
    // moment; the piggy bank button below always starts hidden.
    AppExtensions::SetActive(buttonSubscription.get(), SubscribeManager::Instance && SubscribeManager::Instance->m_isActive);
    AppExtensions::SetActive(buttonPiggyBank.get(), false);
    AppExtensions::SetActive(piggyBankFlyText.get(), false);
    HideObject(piggyBankFlyIcon.get());
    // Like the battle pass icon, it is hidden first and then copied into the pool.
    PreloadFlyIcon(piggyBankFlyIcon.get());

    AddClickEvent(buttonSubscription.get(), [] { PopWindow<UISubscription>(); });
    AddClickEvent(buttonPiggyBank.get(), [] { PopWindow<UIPiggyBank>(); });
}

void HudManager::MainBoardInitMid() {
    platform::Transform* root = Root();
    platform::Transform* mid = Find(root, "Mid");
    m_mid = mid ? mid->gameObject().getComponent<UIAgileObject>() : nullptr;
    startBtn = FindComponent<platform::Button>(mid, "ButtonStart");
    platform::Transform* start = Find(mid, "ButtonStart");
    m_startText = FindComponent<platform::RichLabel>(start, "StartText");
    doubleFlag = FindObject(start, "DoubleFlag");
    // Searched within "DoubleFlag", so a missing flag leaves this text empty too.
    textDoubleTimeLimit = FindComponent<platform::RichLabel>(Find(start, "DoubleFlag"), "TextDoubleTimeLimit");
    doubleMask = FindObject(start, "Mask_double");
    buildBtn = FindComponent<platform::Button>(mid, "ButtonBuild");
    platform::Transform* build = Find(mid, "ButtonBuild");
    // Guarded because a missing build button has no position to read; m_buildBtnPos then keeps its
    // former value.
    if (build != nullptr) m_buildBtnPos = build->anchoredPosition();
    m_unlockAreaPos = Find(mid, "UnlockAreaPos");
    newRoomEffect = FindObject(build, "UIEffect_UnlockNewRoom");
    m_buildText = FindComponent<platform::RichLabel>(build, "BuildText");
    m_FinishText = FindComponent<platform::RichLabel>(build, "FinishText");
    m_finishAllRoomFlag = FindObject(build, "CompleteFlag");
    m_buildProgressImg = FindComponent<platform::UiImage>(build, "Progress");
    m_buildProgressText = FindComponent<platform::RichLabel>(build, "ProgressText");
    m_canBuildCount = FindComponent<platform::RichLabel>(build, "CanBuildCount");
    m_canBuildRedDot = FindObject(build, "RedDot");
    m_resourceStart = FindObject(mid, "ResourcePos");
    m_ButtonLeague = FindComponent<platform::Button>(mid, "ButtonLeague");
    m_LeagueText = FindComponent<platform::RichLabel>(Find(mid, "ButtonLeague"), "ButtonLeagueText");

    // Called directly because the bus listeners are not on yet while Create runs this method;
    // without it the stage display would wait for the first change. It must follow the lookups
    // above, which fill the refs.
    OnStageChange();
    RefreshChampionLeague();

    AddClickEvent(startBtn.get(), [] { UIStage::PopStageInfo(false); });
    AddClickEvent(buildBtn.get(), [] { OpenBuild(); });
    AddClickEvent(m_ButtonLeague.get(), [] { PopWindow<UIChampionLeague>(); });
}

// ---- the click gate ----

void HudManager::AddClickEvent(platform::Button* bt, std::function<void()> action, bool playSound) {
    // A missing button is logged and skipped, so one absent part does not stop the rest of the
    // screen from being connected.
    if (!bt) {
        GameDebug::LogError(kTag, "bt is null!");
        return;
    }
    bt->onClick().add([action = std::move(action), playSound] {
        // Ignores clicks while panels are moving: with 5 animations started and 3 finished the
        // click is dropped, with 5 and 5 it passes, and with none started it passes as well.
        if (m_playingAgileCount >= 1 && m_playingAgileCount != m_finishedAgileCount) return;
        const GameRewardManager* rewards = GameRewardManager::Instance;
        // Also closed by LockEvent and while a reward animation plays. Both are read at the click,
        // so a button connected earlier follows the present state.
        if (m_lockEvent || (rewards && rewards->GetFlow() == GameRewardManager::RewardFlow::PlayAnimation)) return;
        // The sound comes after the gate, so a refused click stays silent.
        if (playSound) GameAudioManager::PlaySound("sound_button1");
        if (action) action();
    });
}

// ---- pages ----

void HudManager::OnPageChange(int index) {
    // The selector follows the page view here, whatever turned the page, so tab and page stay in
    // step.
    if (m_pageSelector) {
        m_pageSelector->curIndex = index;
        m_pageSelector->StartMove();
    }
    // The team, shop and leaderboard pages are refreshed on arrival; the main and settings pages
    // get no refresh here.
    if (index == 3) {
        HudTeamBoard::Refresh();
    } else if (index == 0) {
        HudShopBoard::Refresh();
        // Cleared after Refresh, so the refresh still sees the value from before this visit.
        HudShopBoard::IsGetDailyGift = false;
    } else if (index == 1) {
        HudLeaderBoard::Refresh(true);
    }
    FlowManager* flows = FlowManager::Instance;
    if (index != kMainPage) {
        // The effect flow belongs to the main page, so it is held while another page is shown and
        // taken up again on return.
        if (flows) flows->Pause(kEffectFlow);
    } else if (!(flows && flows->Resume(kEffectFlow))) {
        // On the main page just one thing happens, in this order: a paused effect flow goes on; if
        // there was none to resume, a waiting pop-up opens; if none waits, the ShowHUD tutorial
        // trigger fires. This keeps a pop-up or tutorial from starting over a resumed effect.
        if (MapPopManager::NeedPopWindow()) {
            MapPopManager::PopWindow();
        } else if (FtueManager::Instance) {
            FtueManager::Instance->Start(TriggerType::ShowHUD);
        }
    }
    // A join source noted earlier holds only while the team page is open; arriving on any other
    // page resets it.
    if (index != 3 && TeamManager::Instance) TeamManager::Instance->JoinTeamSource = TeamManager::ESource::UNKNOW;
}

// ---- input lock ----

void HudManager::LockEvent() {
    // Three locks work together: the flag stops every handler added through AddClickEvent, the
    // lock object is shown, and the page view gets its own lock. The flag does not count calls, so
    // a single UnLockEvent clears it however often it was set.
    m_lockEvent = true;
    if (lockObj) lockObj->setActive(true);
    if (pageView) pageView->LockEvent();
}

void HudManager::UnLockEvent() {
    ++UnLockEventCount;
    // The app's waiting flows run only while the screen is shown, and before the flag is cleared,
    // so clicks through the gate are still refused while they start.
    if (hudState == HudState::Show) {
        if (TovanesteApp* app = TovanesteApp::RealInstance()) app->ExecUpExceptFlow();
    }
    m_lockEvent = false;
    if (pageView) {
        pageView->UnLockEvent();
        // The slide bar is set again after the page view has been released.
        ResizeSlideBar();
    }
    if (lockObj) lockObj->setActive(false);
}

void HudManager::ResizeSlideBar() {
    if (!slideBar) return;
    slideBar->setSize(kSlideBarSize);
    // The main board is the third of five pages in a row, so its place on the bar is 2 / 4 = 0.5.
    // On other pages only the size is set and the value stays as it is.
    if (pageView && pageView->curIndex == kMainPage) slideBar->setValue(0.5f);
}

void HudManager::InitPos() {
    // Set at once and not when the delayed read happens, so for the next 0.01 s the flag is
    // already true while the positions still hold their former values, zero after a Reset.
    initedPos = true;
    Timer::AddDelayFunc(0.01f, [] {
        // Each ref is tested when the delayed call runs, because the screen may have been reset in
        // the meantime. The positions are world positions of the icons, and itemPos is that of the
        // start button.
        if (coinIcon) coinPos = coinIcon->transform().position();
        if (heartIcon) heartPos = heartIcon->transform().position();
        if (moneyIcon) moneyPos = moneyIcon->transform().position();
        if (startBtn) itemPos = startBtn->gameObject().transform().position();
    });
}

void HudManager::RefreshHeartCount() {
    if (m_heartCountText) m_heartCountText->setText(std::to_string(HeartManager::GetHeartCount()));
    // The plus sign shows only when another heart would be of use: it is hidden when the hearts
    // are full and also while infinite hearts run, even if the count is low.
    if (m_heartAddTag)
        m_heartAddTag->setActive(!HeartManager::IsFullHeart() && !InfiniteItemManager::HasInfiniteItem(GameItem::Item_InfiniteHeart));
}

void HudManager::Reset() {
    // The listeners are taken off only if Create got to its end; before that a Reset has none to
    // remove.
    if (isCreate) Listen(false);
    // The screen is destroyed while its ref still leads to it; the refs to its boards and groups
    // are cleared afterwards.
    if (m_hud) platform::Scene::destroy(*m_hud);
    m_hud = nullptr;
    shopBoard = leaderBoard = mainBoard = teamBoard = settingBoard = nullptr;
    pageView = nullptr;
    m_pageSelector = nullptr;
    m_content = m_roomTrans = nullptr;
    slideBar = nullptr;
    lockObj = nullptr;
    m_left = m_right = m_top = m_mid = m_bottom = nullptr;
    m_UICollectElementTitle = nullptr;
    hudState = HudState::Noane;
    // Lets Create build a new screen.
    isCreate = false;
    m_lockEvent = false;
    // Both counts return to zero together, which leaves the click gate open; unequal leftovers
    // would block the buttons of the next screen.
    m_playingAgileCount = m_finishedAgileCount = 0;
    // The waiting show and hide callbacks are dropped without being called.
    m_onShowOver = nullptr;
    m_onHideOver = nullptr;
    firstShow = true;
    // Cleared along with the positions below, so the flag does not claim positions that are gone.
    initedPos = false;
    coinPos = itemPos = heartPos = moneyPos = {};
    currentShowMoney = gameWinDiamond = gameWinCoin = 0;
    m_needShowDoubleDelay = false;
    UpdateCount = UnLockEventCount = PopWindowCount = ClosePopWindowCount = 0;
}

}  // namespace tovanest
