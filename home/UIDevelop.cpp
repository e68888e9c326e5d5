/*
 * Drives the developer panel: buttons, toggles and dropdowns that rewrite the player's progress,
 * currency, events, shop offers and test groups. OnCreate binds each control once, and OnPreShow
 * copies the current state back into the controls at a showing. A handler reads its entry through
 * InputText, turns it into a number with ParseInt, changes a manager, a global or the DB, and then
 * often closes the panel, or quits the app where the change is meant for the next start. Managers
 * are reached through their instance pointers, which may be null, so handlers check them first.
 * The screenshot run is the one long job: TakePicture prepares the game and a coroutine then steps
 * through the stages after the panel has closed.
 */
#include "home/UIDevelop.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "ads_analytics/ABTestManager.h"
#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "play/GameLogic.h"
#include "board/TGameFlow.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "events/BattlePassManager.h"
#include "events/CollectElementManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/UIBattlePass.h"
#include "events/LevelTreasureManager.h"
#include "events/SevenDayRewardManager.h"
#include "events/UILevelTreasure.h"
#include "home/HudManager.h"
#include "framework/app/App.h"
#include "framework/services/ClipboardHelper.h"
#include "framework/data/DB.h"
#include "framework/app/FrameUpdate.h"
#include "framework/services/GameDebug.h"
#include "framework/services/IpDetector.h"
#include "framework/util/MessageCenter.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/NotificationTool.h"
#include "framework/util/Timer.h"
#include "furnishing/UserRoomManager.h"
#include "home/DebugSwitch.h"
#include "home/GameState.h"
#include "home/HomeWindows.h"
#include "home/MapState.h"
#include "board/stage/StageData.h"
#include "platform/device/Files.h"
#include "platform/json/Json.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "ui/windows/UIWindowManager.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "play/AddStepDrawSetting.h"
#include "player/GameItem.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "shop/BeginnerAdsGiftManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/PiggyBankManager.h"
#include "shop/SubscribeManager.h"
// The shop page and its daily gift.
#include "home/HudShopBoard.h"
#include "shop/ShopDailyGiftManager.h"
#include "shop/EndlessRewardsManager.h"
#include "shop/PurchaseManager.h"
#include "shop/UIDailyReward.h"
#include "shop/VolatileGiftManager.h"
#include "social/RankManager.h"
#include "social/TeamManager.h"
#include "social/TeamResult.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIMessageBox.h"

namespace tovanest {
namespace {

constexpr const char* kTag = "UIDevelop";

// The level treasure the panel starts: the game makes none, so the panel holds it for the run.
LevelTreasureManager& DevelopLevelTreasure() {
    // Made at the first call and kept until the program ends, so references to it stay valid after
    // the button's handler has returned and later presses work on the same object.
    static LevelTreasureManager treasure;
    return treasure;
}

// The payload is one std::any holding an int 0. A receiver that reads it must cast to exactly int,
// since std::any_cast does no conversion.
void Send(const char* message) { MessageCenter::Instance().SendMessage(message, {std::any(0)}); }

// Does nothing while no login manager exists; the change then stays on the device. AddMoney and
// AddCoin call it after the new amount is set, so that the upload comes after the change.
void Upload() {
    if (CloudLoginManager* cloud = CloudLoginManager::Instance) cloud->UploadUserData();
}

// Gives the state that the tutorial flag returns to after a screenshot run. It comes from the
// module switch, not from the flag's value before the run, and counts as off when there is no
// switch object.
bool FtueSwitch() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    return switches && switches->Ftue.IsActive();
}

// ---- teams: the team manager's state in one line ----
std::string TeamStateLine() {
    // Builds, for example, "teams: active, team none, members 0, feeds 20-1-00": one mark per
    // feed, in the order of the list below, where a number is the feed's state and "-" a feed that
    // does not exist. The marks have no separator, so their order is the only key to reading them;
    // a feed added to the list shifts those after it.
    const TeamManager* team = TeamManager::Instance;
    if (team == nullptr) return "teams: none";
    std::string feeds;
    // The list holds addresses, so the feeds are looked at in place and not copied; that is why
    // the loop body dereferences twice, once for the list entry and once for the feed itself.
    for (const auto* feed : {&team->teamState, &team->memberState, &team->receiveTeamMessageState,
                             &team->sendTeamMessageState, &team->receivePersonalMessageState,
                             &team->sendPersonalMessageState, &team->joinTeamsState}) {
        feeds += *feed ? std::to_string(static_cast<int>((*feed)->GetState())) : "-";
    }
    // The team id comes from the local user while the members come from the team manager, so the
    // line can show the two disagreeing, such as "team none" beside a member count above zero.
    const std::string teamId = LocalUser::Current().GetTeamId();
    return std::string("teams: ") + (team->isActive ? "active" : "closed") + ", team " + (teamId.empty() ? "none" : teamId) +
           ", members " + std::to_string(team->teamMembers.size()) + ", feeds " + feeds +
           (team->allDataChecked ? ", all checked" : "") + (team->needLeaveTeam ? ", must leave" : "");
}

}  // namespace

// Both conditions must hold: develop mode switched on in a build that is not a developer build
// still gives false. Open and OnPreShow both ask here, so a change of the rule covers both ways
// in.
bool UIDevelop::Allowed() { return App::DeveloperBuild() && App::DevelopMode(); }

// Refuses before the window is made. OnPreShow repeats the check for a window that is shown
// without passing through here.
void UIDevelop::Open() {
    if (!Allowed()) {
        GameDebug::LogError(kTag, "the developer panel opens only in develop mode of a developer build");
        return;
    }
    HomeWindows::Pop<UIDevelop>();
}

// Accepts a whole int with spaces around it and falls back on anything else. " +42 " is trimmed to
// "+42", loses its plus and gives 42; "12a" stops before the "a", so the end check gives the
// fallback; a number too large for int sets the error and also gives the fallback. Negative
// numbers pass, which AddMoney and AddCoin use for spending.
int UIDevelop::ParseInt(std::string_view text, int fallback) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // std::from_chars takes a leading minus but no leading plus, so without this step "+5" would
    // count as unreadable.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

// Limits what one press can add. Up to and including the cap, a press adds the entry, but at most
// the cap itself; above the cap it adds just 1. The held amount can therefore pass the cap: with a
// cap of 1000, 900 held and 5000 entered, 1000 is added and 1900 held, and the next press adds 1.
int UIDevelop::AddAmount(int held, int entry) {
    if (entry <= 0) return 0;
    return held > kCurrencyCap ? 1 : std::min(entry, kCurrencyCap);
}

// A field missing from the layout reads as empty text, which ParseInt turns into the caller's
// fallback. A handler thus gets a usable value with or without the field.
std::string UIDevelop::InputText(const char* name) {
    auto* input = GetChildComponent<platform::InputField>(name);
    return input ? input->text() : std::string();
}

void UIDevelop::Close() { HomeWindows::ClosePop(); }

void UIDevelop::Quit() { platform::AppServices::quit(); }

// Joins a dropdown of test names, a field for the group number and a button into one row. The
// handlers keep a reference to the row, so it must live as long as the controls do; OnCreate
// passes members of the window, never a local. The input's name is stored first because
// ShowABGroup looks the field up by it.
void UIDevelop::BindABRow(ABRow& row, const char* dropdown, const char* input, const char* button) {
    row.inputName = input;
    row.dropdown = GetChildComponent<platform::Dropdown>(dropdown);
    if (row.dropdown) row.dropdown->onValueChanged().add([this, &row](int index) { ShowABGroup(row, index); });
    AddClickEvent(GetChildComponent<platform::Button>(button), [this, &row] {
        // Empty until a test has been shown, for instance when the list of tests is empty; the
        // press then does nothing.
        if (row.chosen.empty()) return;
        // An unreadable group number goes on as -1, and SetABTestGroup decides whether to accept
        // it. On success the app quits, so the new group is met by a fresh start; on failure the
        // panel stays open for another try.
        if (ABTestManager::SetABTestGroup(row.chosen, ParseInt(InputText(row.inputName.c_str()), -1))) {
            Quit();
        } else {
            HomeWindows::ToastText("Error Set Group!", 2.0f);
        }
    });
}

void UIDevelop::InitUserAB() { FillABRow(m_userAB, ABTestManager::GetUserTestList()); }
void UIDevelop::InitEventAB() { FillABRow(m_eventAB, ABTestManager::GetEventTestList()); }

// Runs again at each showing, so the old choice and options are dropped first; otherwise the
// options would pile up and the button could act on a test that is no longer listed. The names are
// stored even when the layout has no dropdown.
void UIDevelop::FillABRow(ABRow& row, std::vector<std::string> tests) {
    row.tests = std::move(tests);
    row.chosen.clear();
    if (!row.dropdown) return;
    row.dropdown->clearOptions();
    row.dropdown->addOptions(row.tests);
    if (!row.tests.empty()) {
        // The first test is selected without a notification, and ShowABGroup is then called
        // directly. This fills the number field exactly once, also when index 0 was already
        // selected and no change would be reported.
        row.dropdown->setValueWithoutNotify(0);
        ShowABGroup(row, 0);
    }
}

// Makes the test at this index the one the row's button acts on and shows its present group as the
// starting value. An index outside the list is ignored, leaving the earlier choice in place.
void UIDevelop::ShowABGroup(ABRow& row, int index) {
    if (index < 0 || index >= static_cast<int>(row.tests.size())) return;
    row.chosen = row.tests[static_cast<size_t>(index)];
    if (auto* input = GetChildComponent<platform::InputField>(row.inputName)) {
        input->setText(std::to_string(ABTestManager::GetABTestGroup(row.chosen)));
    }
}

// Binds the controls once, when the window is made. Handlers look up their input fields at the
// press and not here, so they read what is typed at that moment. Values that may change between
// two showings belong in OnPreShow, since this does not run again for a window that is kept.
void UIDevelop::OnCreate() {
    auto bind = [this](const char* button, std::function<void()> action) {
        AddClickEvent(GetChildComponent<platform::Button>(button), std::move(action));
    };
    bind("ButtonClose", [this] { Close(); });
    bind("ButtonAddMoney", [this] { AddMoney(ParseInt(InputText("InputMoneyNum"), 0)); });
    bind("ButtonAddCoin", [this] { AddCoin(ParseInt(InputText("InputCoinNum"), 0)); });
    bind("ButtonChampionStage", [this] { SetChampionStage(ParseInt(InputText("InputChampionStage"), 0)); });
    bind("ButtonChangeStage", [this] {
        // Without a readable entry the current stage number is used, so the press sets the
        // available stage to the current one and loads that stage again.
        const int stage = ParseInt(InputText("InputStageNum"), GlobalVars::CurStageNum);
        LocalUser::Current().SetAvailabeStage(stage);
        GlobalVars::CurStageData = StageData::LoadStage(stage, 0);
        Close();
    });
    bind("ButtonClearGold", [this] {
        // Sets the memory value and the stored one together, as the running game reads the first
        // and the next start the second, and sends the message after both. Unlike AddCoin, this
        // makes no upload call of its own.
        LocalUser::Current().Coins = 0;
        DB::SetInt("UserCoin", 0);
        Send("ON_COIN_ADD");
        Close();
    });
    bind("ButtonClearMoney", [this] {
        LocalUser::Current().Money = 0;
        DB::SetInt("UserMoney", 0);
        Send("ON_MONEY_ADD");
        Close();
    });
    bind("ButtonFullHeart", [this] {
        HeartManager::AddHeart(HeartManager::MaxHeartCount, "Dev", true);
        Close();
    });
    bind("ButtonAddHeart1", [this] {
        if (GameUserItemManager* items = GameUserItemManager::Instance) items->AddItem(GameItem::Item_AddOneHeart, 1, 0, "");
        Close();
    });
    bind("ButtonClearItem", [this] {
        if (GameUserItemManager* items = GameUserItemManager::Instance) {
            items->ClearTemporaryItem();
            items->ClearUserItem();
        }
        Close();
    });
    // ---- teams ----
    bind("ButtonTeamState", [] {
        const std::string line = TeamStateLine();
        // Logged before the tips window is asked for, so the line is kept even when no such window
        // can be had.
        GameDebug::Log(kTag, line);
        if (UIGameTips* tips = HomeWindows::Get<UIGameTips>()) tips->ShowTextTips(line, 3.0f);
    });
    bind("ButtonChangeRoom", [this] { ChangeRoom(ParseInt(InputText("InputRoomNum"), 0)); });
    bind("ButtonChangeCountryCode", [this] { ChangeCountryCode(InputText("InputCountryCode")); });
    bind("ButtonAdsLog", [] { LogAdsSetting(); });
    bind("ButtonDumpAddStepConfig", [] { DumpAddStepConfig(); });
    bind("ButtonDimension", [this] {
        App::DebugDimension = ParseInt(InputText("InputDimension"), 0);
        GlobalVars::CurStageData = StageData::LoadStage(GlobalVars::CurStageNum, 0);
        Close();
    });
    bind("ButtonShowFPS", [this] {
        FrameUpdate::ShowFPS = !FrameUpdate::ShowFPS;
        Close();
    });
    bind("ButtonChangePurchase", [this] {
        const std::string text = InputText("InputPurchaseCount");
        // Starts at 0 and stays 0 when nothing can be read. Unlike ParseInt, this takes a readable
        // beginning: "12.5abc" gives 12.5, while a leading space or plus gives 0.
        double total = 0;
        std::from_chars(text.data(), text.data() + text.size(), total);
        PurchaseManager::TotalPurchase = total;
        // The flag is raised for players up to and including available stage 79; from stage 80 on
        // it is left as it is. The press never lowers it.
        if (LocalUser::Current().AvailabeStage <= 79) LocalUser::Current().SetBefore100HappenedPurchase(true);
        DB::SetFloat("TotalPurchase", static_cast<float>(total));
    });
    bind("ButtonBattlePassLT", [this] {
        if (DebugSwitch* debug = DebugSwitch::Instance.get()) debug->debugLT = ParseInt(InputText("InputBattlePassLT"), 0);
        Close();
    });
    // The battle pass: its level set by hand (the pass window plays its level-up at its next
    // opening), or back to level 1 without experience.
    bind("ButtonAddBattlePassExp", [this] {
        if (BattlePassManager* pass = BattlePassManager::Instance) {
            // An unreadable entry hands over the pass's current level.
            pass->DevAddLevel(ParseInt(InputText("InputBattlePassNum"), pass->CurrentData.level));
            if (UIWindowManager* windows = UIWindowManager::Instance) {
                if (UIBattlePass* window = windows->Get<UIBattlePass>()) window->m_needPlayEffect = true;
            }
        }
        Close();
    });
    bind("ButtonClearBattlePass", [] {
        if (BattlePassManager* pass = BattlePassManager::Instance) pass->DevClearExp();
    });
    bind("ButtonAutoStart", [this] { Close(); });
    bind("ButtonTest", [] { HomeWindows::Pop<UIDailyReward>(); });
    bind("ButtonAdsVideo", [] {
        if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) ads->ShowAds("VideoTest");
    });
    bind("ButtonAdsInsert", [] {
        if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) ads->ShowAds("InsertTest");
    });
    bind("ButtonCopyIDFA", [this] {
        if (auto* idfa = GetChildComponent<platform::Text>("TextIDFA")) ClipboardHelper::Copy(idfa->text());
    });
    bind("ButtonTestHUDReward", [] { NotificationTool::SendTestNotification(); });
    struct UserTypeToggle {
        const char* name;
        App::UserType type;
    };
    for (const UserTypeToggle& toggle : {UserTypeToggle{"Purchased", App::UserType::Purchased},
                                         UserTypeToggle{"HighProbabilityPurchase", App::UserType::AdvertisePurchase},
                                         UserTypeToggle{"HighValueRoas", App::UserType::AdvertiseHighValueRoas},
                                         UserTypeToggle{"HighValueAction", App::UserType::AdvertiseHighValueAction},
                                         UserTypeToggle{"GoodPlay", App::UserType::GoodPlay},
                                         UserTypeToggle{"HighValue", App::UserType::HighValue}}) {
        // Copied out of the loop because the handler runs long after it: the entry belongs to a
        // temporary list that is gone once the loop ends, so the lambda must hold the type itself
        // and not a reference to the entry.
        const App::UserType type = toggle.type;
        AddToggleEvent(GetChildComponent<platform::Toggle>(toggle.name), [type](bool on) {
            if (on) App::SetUserType(type);
            else App::ClearUserType(type);
        });
    }
    bind("ButtonCopyFirebaseToken", [this] { CopyFirebaseToken(); });
    bind("ButtonCopyFirebaseMessageToken", [this] { CopyFirebaseMessageToken(); });
    bind("ButtonClearData", [this] { ClearData(); });
    bind("ButtonClearLocal", [this] { ClearLocal(); });
    bind("ButtonCloseDevelopMode", [this] { CloseDevelopMode(); });
    if (auto* closeDevelop = GetChildComponent<platform::Button>("ButtonCloseDevelopMode")) {
        // The button is shown just where App::IsDevelopPackage is false; in a develop package it
        // stays hidden, though its handler is bound.
        closeDevelop->gameObject().setActive(!App::IsDevelopPackage());
    }

    AddToggleEvent(GetChildComponent<platform::Toggle>("LockStage"), [](bool on) { GlobalVars::LockStage = on; });
    AddToggleEvent(GetChildComponent<platform::Toggle>("AutoPlay"), [](bool on) { DebugSwitch::AutoPass = on; });

    m_toggleEndless = GetChildComponent<platform::Toggle>("ToggleOpenEndless");
    m_toggleEndlessAds = GetChildComponent<platform::Toggle>("ToggleOpenEndlessAds");
    // Both endless toggles write one shared value: 2 for this one, 1 for the ads one, 0 for off.
    // Switching one on therefore replaces the other, and OnPreShow reads the same numbers back.
    AddToggleEvent(m_toggleEndless.get(), [this](bool on) { SwitchEndless(on ? 2 : 0); });
    AddToggleEvent(m_toggleEndlessAds.get(), [this](bool on) { SwitchEndless(on ? 1 : 0); });
    bind("ButtonResetEndless", [this] {
        if (EndlessRewardsManager* endless = EndlessRewardsManager::Instance) endless->ResetData();
        Close();
    });
    // The piggy bank: back to an empty first piggy, or the current one filled.
    bind("ButtonResetPiggy", [this] {
        if (PiggyBankManager* piggy = PiggyBankManager::Instance) {
            piggy->SetPiggyPassStage(0);
            piggy->SetPiggyLevel(0);
            piggy->DetectActive();
        }
        Close();
    });
    bind("ButtonFullPiggy", [this] {
        if (PiggyBankManager* piggy = PiggyBankManager::Instance) piggy->DevelopFullPiggy();
        Close();
    });
    // The shop's daily gift: today's claim forgotten, so the gift waits again.
    bind("ButtonResetShopGift", [this] {
        if (ShopDailyGiftManager* gift = ShopDailyGiftManager::Instance) {
            // The day and the week of the last claim are kept apart, so both are put back to the
            // zero date, and DetectActive runs after the two are set. The shop board is refreshed
            // below even without a gift manager.
            gift->SetClaimedDate(platform::DateTime(0, platform::DateTimeKind::Local));
            gift->SetClaimedWeek(platform::DateTime(0, platform::DateTimeKind::Local));
            gift->DetectActive();
        }
        HudManager::HudShopBoard::Refresh();
        Close();
    });
    // The beginner gifts: both back to a new player's (no ads watched, no offer yet), or the
    // running offer's time up now.
    bind("ButtonResetBeginnerGifts", [this] {
        if (BeginnerAdsGiftManager* ads = BeginnerAdsGiftManager::instance) {
            ads->SetCurProgress(0);
            ads->DetectActive();
        }
        if (BeginnerMoneyGiftManager* money = BeginnerMoneyGiftManager::Instance) money->DevelopReset();
        Close();
    });
    bind("ButtonEndBeginnerOffer", [this] {
        if (BeginnerMoneyGiftManager* money = BeginnerMoneyGiftManager::Instance) money->DevelopRunOut();
        Close();
    });
    // The collection event: experience added as a won level would (multipliers included), the
    // record put at a level, the record cleared, and the kinds' windows forced open in turn
    // (purple, fly bombs, then the calendar again).
    bind("ButtonCollectElementExp", [this] {
        if (CollectElementManager* collect = CollectElementManager::instance) {
            // This button and the level button share one input field but not its fallback: an
            // empty field adds 100 experience here and sets level 0 there.
            collect->DevAddExp(ParseInt(InputText("InputCollectElementNum"), 100));
            HudManager::RefreshData();
        }
        Close();
    });
    bind("ButtonCollectElementLevel", [this] {
        if (CollectElementManager* collect = CollectElementManager::instance) {
            collect->DevSetLevel(ParseInt(InputText("InputCollectElementNum"), 0));
            HudManager::RefreshData();
        }
        Close();
    });
    bind("ButtonClearCollectElement", [this] {
        if (CollectElementManager* collect = CollectElementManager::instance) collect->DevClear();
        Close();
    });
    bind("ButtonCollectElementKind", [this] {
        if (CollectElementManager* collect = CollectElementManager::instance) {
            using EType = CollectElementManager::EType;
            // An empty optional means that no kind is forced open. The presses go round: none
            // gives purple, purple gives fly bombs, and fly bombs, or any other kind found open,
            // gives none again.
            const std::optional<EType> now = collect->DevOpenedKind();
            const std::optional<EType> next = !now ? std::optional(EType::CollectPurple)
                                              : *now == EType::CollectPurple ? std::optional(EType::CollectFlyBomb)
                                                                             : std::nullopt;
            collect->DevOpenKind(next);
        }
        Close();
    });
    // The seven-day reward from its first day again, with a claim waiting.
    bind("ButtonSevenDay", [this] {
        if (SevenDayRewardManager* seven = SevenDayRewardManager::instance) {
            seven->SetCurProgress(0);
            seven->SetCanCollect(true);
            seven->DetectActive();
            HudManager::RefreshSevenDayReward();
        }
        Close();
    });
    // The level treasure, which the start-up never makes: a run started whatever the day, five
    // more passed levels, and its window.
    bind("ButtonLevelTreasure", [] {
        LevelTreasureManager& treasure = DevelopLevelTreasure();
        treasure.StartActive();
        // Set by hand after StartActive, so the run counts as active whatever that call decided;
        // the passed levels are added after this.
        treasure.m_isActive = true;
        treasure.AddPassCount(5);
        HomeWindows::Pop<UILevelTreasure>();
    });
    AddToggleEvent(GetChildComponent<platform::Toggle>("ToggleAds"), [](bool on) {
        if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) on ? ads->TagPurchase() : ads->UnTagPurchase();
    });
    AddToggleEvent(GetChildComponent<platform::Toggle>("ToggleSubscribeTest"), [](bool on) { SubscribeManager::SetIsTestMode(on); });
    AddToggleEvent(GetChildComponent<platform::Toggle>("ToggleHighANR"), [](bool on) { DB::SetInt("TestHighANR", on ? 1 : 0); });
    bind("ButtonWatchNum", [this] { DB::SetInt("ADS_V_COUNT", ParseInt(InputText("InputVideoWatchNum"), 0)); });
    bind("ButtonSwitchABUser", [this] { SwitchABUser(); });
    m_bundleServer = GetChildComponent<platform::Dropdown>("DropdownBundleServer");
    if (m_bundleServer) {
        // The order of the names is part of the code: the chosen index is cast straight to
        // RemoteServerType, and OnPreShow casts the type back to an index. A name moved or
        // inserted here must match the enum's values.
        m_bundleServer->setOptions({{"Local", {}}, {"Test", {}}, {"Release", {}}});
        m_bundleServer->onValueChanged().add([](int value) {
            App::SetBundleServerType(static_cast<RemoteServerType>(value));
            Quit();
        });
    }

    BindABRow(m_userAB, "DropdownABTest_User", "InputABTest_User", "ButtonABTest_User");
    BindABRow(m_eventAB, "DropdownABTest_Event", "InputABTest_Event", "ButtonABTest_Event");

    // The board may be missing from the layout, so each use checks the pointer. It starts hidden
    // and is shown by ButtonTakePicture.
    takePicBoard = Find("TakePicBoard", transform.get());
    if (takePicBoard) takePicBoard->gameObject().setActive(false);
    bind("ButtonTakePicture", [this] {
        if (takePicBoard) takePicBoard->gameObject().setActive(true);
    });
    bind("ButtonCloseTakePic", [this] {
        if (takePicBoard) takePicBoard->gameObject().setActive(false);
    });
    bind("ButtonTakePic", [this] {
        // Each field falls back to 1, so a press with empty fields takes a single picture, of
        // stage 1 in dimension 1.
        TakePicture(ParseInt(InputText("InputPicStartStage"), 1), ParseInt(InputText("InputPicEndStage"), 1),
                    ParseInt(InputText("InputPicDimension"), 1));
    });

    // The timed gifts: each press opens the window of the gift table's next package, made current
    // whatever its rules (the first-day window for the first-day package).
    bind("ButtonVolatileGift", [] {
        // Static, so the turn goes on when the panel is closed and opened again. With three
        // packages the presses open entries 0, 1, 2 and then 0 again; the remainder also keeps the
        // index valid if the table has changed its size in between.
        static size_t next = 0;
        VolatileGiftManager* gifts = VolatileGiftManager::Instance;
        // The check for an empty list must come before the remainder below, which would otherwise
        // divide by zero.
        if (gifts == nullptr || !gifts->Config() || gifts->Config()->package.empty()) {
            HomeWindows::ToastText("No gift table", 2.0f);
            return;
        }
        const std::vector<PackageItem>& packages = gifts->Config()->package;
        const PackageItem& package = packages[next++ % packages.size()];
        // The pointer leads to the entry inside the gift table itself, as both names above are
        // references and not copies.
        gifts->DevelopSetCurrent(&package);
        gifts->PopGiftPackage();
    });
}

// Brings the controls in line with the game before the panel is seen. Controls whose handler would
// close the panel or quit the app are set without notification, as showing a value must not count
// as choosing it.
void UIDevelop::OnPreShow() {
    if (!Allowed()) {
        LogError("the developer panel opens only in develop mode of a developer build");
        // The closing waits for the next frame instead of happening inside the window's own
        // showing. The return leaves the controls unfilled.
        App::ExecNextFrame([] { HomeWindows::ClosePop(); });
        return;
    }
    if (auto* toggle = GetChildComponent<platform::Toggle>("LockStage")) toggle->setIsOn(GlobalVars::LockStage);
    if (auto* toggle = GetChildComponent<platform::Toggle>("AutoPlay")) toggle->setIsOn(DebugSwitch::AutoPass);
    const int endless = DebugSwitch::Instance ? DebugSwitch::Instance->OpenEndless : 0;
    // SwitchEndless resets the endless data and closes the panel, so a notification here would
    // wipe the event's progress each time the panel is opened with the switch on.
    if (m_toggleEndless) m_toggleEndless->setIsOnWithoutNotify(endless == 2);
    if (m_toggleEndlessAds) m_toggleEndlessAds->setIsOnWithoutNotify(endless == 1);
    if (auto* toggle = GetChildComponent<platform::Toggle>("ToggleAds")) {
        const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
        toggle->setIsOn(ads && ads->RemovedPopAds());
    }
    if (auto* toggle = GetChildComponent<platform::Toggle>("ToggleSubscribeTest")) toggle->setIsOn(SubscribeManager::IsTestMode());
    if (auto* toggle = GetChildComponent<platform::Toggle>("ToggleHighANR")) toggle->setIsOn(DB::GetInt("TestHighANR", 0) == 1);
    InitUserAB();
    InitEventAB();
    if (IpDetector::UserIpData) {
        if (auto* input = GetChildComponent<platform::InputField>("InputCountryCode")) input->setText(IpDetector::UserIpData->CountryCode);
    }
    if (platform::Transform* button = Find("ButtonSwitchABUser", transform.get())) {
        if (auto* caption = GetChildComponent<platform::Text>("Text", button)) {
            // The caption names the user type the press leads to, not the present one: with ABUser
            // 1, which is B, it offers the switch to A.
            caption->setText(App::ABUser == 1 ? "切换为A用户" : "切换为B用户");
        }
    }
    // The dropdown's handler saves the server type and quits the app, so this must not notify.
    if (m_bundleServer) m_bundleServer->setValueWithoutNotify(static_cast<int>(App::BundleServerType()));
    if (platform::Transform* purchase = Find("CurrentPurchaseCount", transform.get())) {
        if (auto* count = GetChildComponent<platform::Text>("Count", purchase)) count->setText(std::to_string(PurchaseManager::TotalPurchase));
    }
    if (auto* input = GetChildComponent<platform::InputField>("InputDimension")) input->setText(std::to_string(App::DebugDimension));
    if (platform::Transform* version = Find("DataVer", transform.get())) {
        if (auto* count = GetChildComponent<platform::Text>("Count", version)) count->setText(std::to_string(StageData::DataVersion()));
    }
}

void UIDevelop::OnBackKey() { Close(); }

// One field serves both directions: 50 adds, limited by AddAmount, and -50 spends 50. Zero, which
// an empty or unreadable entry also gives, takes the spending branch with an amount of 0. The
// message goes out after the amount has changed, and the upload follows.
void UIDevelop::AddMoney(int entry) {
    LocalUser& user = LocalUser::Current();
    if (entry <= 0) {
        user.UseMoney(-entry, "Dev");
        Send("ON_MONEY_USE");
    } else {
        user.AddMoney(AddAmount(user.Money, entry), "Dev");
        Send("ON_MONEY_ADD");
    }
    Upload();
    Close();
}

// Works as AddMoney does, for the coins: the sign of the entry picks adding or spending, and
// AddAmount limits what is added.
void UIDevelop::AddCoin(int entry) {
    LocalUser& user = LocalUser::Current();
    if (entry <= 0) {
        user.UseCoin(-entry, "Dev");
        Send("ON_COIN_USE");
    } else {
        user.AddCoin(AddAmount(user.Coins, entry), "Dev", false);
        Send("ON_COIN_ADD");
    }
    Upload();
    Close();
}

void UIDevelop::ChangeRoom(int roomIndex) {
    UserRoomManager* rooms = UserRoomManager::Instance;
    // A refused room index leaves the panel open with a message. Only after the jump has succeeded
    // does the panel close, and OnRoomChange is told the new index last.
    if (!rooms || !rooms->JumpToNewRoom(roomIndex)) {
        HomeWindows::ToastText("Error Room Index !", 2.0f);
        return;
    }
    Close();
    rooms->OnRoomChange(roomIndex);
}

void UIDevelop::ChangeCountryCode(const std::string& code) {
    // Checked against the rank manager's countries before anything is written, so a refused code
    // leaves the present country as it was. The accepted code is set in memory here, with no DB
    // write.
    if (!RankManager::AvailableCountry(code)) {
        HomeWindows::ToastText("Unavailable Country code!", 2.0f);
        return;
    }
    // Without an answer of the IP lookup yet, the typed country makes one.
    if (!IpDetector::UserIpData) IpDetector::UserIpData.emplace();
    IpDetector::UserIpData->CountryCode = code;
    Close();
}

void UIDevelop::LogAdsSetting() {
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (ads == nullptr) return;
    for (const QLPlugin::AdLogicUnit& unit : ads->Setting.logicUnits) GameDebug::Log(kTag, platform::json::toJson(unit));
}

void UIDevelop::DumpAddStepConfig() { GameDebug::Log(kTag, platform::json::toJson(AddStepDrawSetting::Instance())); }

// The running league is changed only if there is one, but both stored numbers are written in any
// case. The round's stage is derived from the same entry through ChampionRoundStage, so the two
// records must be written together.
void UIDevelop::SetChampionStage(int stage) {
    if (ChampionLeagueManager* league = ChampionLeagueManager::instance) league->m_currentStage = stage;
    DB::SetInt("champion_current_stage", stage);
    DB::SetInt("champion_personal_round_stage", ChampionRoundStage(stage));
    Close();
}

void UIDevelop::CopyFirebaseToken() {
    FireBaseDimension* firebase = QuilloraPlugin::Firebase();
    // Without a token the press asks for one and returns; nothing is copied later by itself, so
    // the button has to be pressed again once the token has arrived.
    if (!firebase || firebase->InstanceToken.empty()) {
        HomeWindows::ToastText("Firebase Instance Token is null! Start try to get! Please try again after this tip dissapear!", 5.0f);
        GameDebug::Log("FirebaseToken", "Firebase Instance Token is null! Start try to get.");
        if (firebase) firebase->RequestInstanceToken();
        return;
    }
    HomeWindows::ToastText("Firebase Instance Token copy success!", 2.0f);
    ClipboardHelper::Copy(firebase->InstanceToken);
}

void UIDevelop::CopyFirebaseMessageToken() {
    FireBaseDimension* firebase = QuilloraPlugin::Firebase();
    // Unlike the instance token, no request is started here; the message asks for a restart
    // instead.
    if (!firebase || firebase->MessageToken.empty()) {
        HomeWindows::ToastText("Firebase Message Token is null! Try restart App and try again!", 2.0f);
        GameDebug::Log("FirebaseToken", "Firebase Message Token is null!");
        return;
    }
    HomeWindows::ToastText("Firebase Message Token copy success!", 2.0f);
    ClipboardHelper::Copy(firebase->MessageToken);
}

// The action runs only from the box's right button; the left one gets no action. If no box can be
// had, nothing is shown and nothing is deleted.
void UIDevelop::AskThen(const std::string& title, std::function<void()> onConfirm) {
    UIMessageBox* box = HomeWindows::Get<UIMessageBox>();
    if (!box) return;
    box->SetTitle(title).SetTips("Conirm to delete?").SetLeftButton(nullptr).SetRightButton(std::move(onConfirm)).ShowMessage();
}

// The local data goes only once the server has cleared the account; a failure keeps everything
// and says so. The player leaves the team first, through the team's own leave (the lead handed
// on, an emptied team deleted), while the account still owns its team rows.
void UIDevelop::ClearData() {
    AskThen("Delete All Data?", [] {
        CloudLoginManager* cloud = CloudLoginManager::Instance;
        // A logged-in account with a user record is needed before the team is touched; otherwise
        // the player could leave the team although the account cannot be cleared.
        if (!cloud || !cloud->IsLogined() || !cloud->CurrentUser) {
            HomeWindows::ToastText("Delete Data Failed!", 2.0f);
            return;
        }
        // Captures nothing and fetches the login manager again, because it may run from the team's
        // answer, when the pointer checked above may no longer hold.
        auto clearAccount = [] {
            CloudLoginManager* cloud = CloudLoginManager::Instance;
            if (!cloud || !cloud->CurrentUser) return HomeWindows::ToastText("Delete Data Failed!", 2.0f);
            cloud->CurrentUser->Clear1(
                cloud->Account,
                [] {
                    if (RankManager* rank = RankManager::Instance) rank->ClearData();
                    HomeWindows::ToastText("Delete Data Success!", 2.0f);
                    // Sits in the success callback, so a failed request never reaches it. The quit
                    // follows half a second later, which leaves the success text on the screen for
                    // that time.
                    DB::DeleteAll();
                    Timer::AddDelayFunc(0.5f, [] { Quit(); });
                },
                [] { HomeWindows::ToastText("Delete Data Failed!", 2.0f); });
        };
        TeamManager* team = TeamManager::Instance;
        // With no team manager there is no team to leave, and the account is cleared at once.
        if (!team) return clearAccount();
        team->ClearData([clearAccount](TeamResult left) {
            if (left != TeamResult::Success) return HomeWindows::ToastText("Delete Data Failed!", 2.0f);
            clearAccount();
        });
    });
}

// Removes what the DB holds on the device and makes no request to the server. The app quits at
// once, so the values still in memory are not played on with.
void UIDevelop::ClearLocal() {
    AskThen("Delete Local Data?", [] {
        DB::DeleteAll();
        Quit();
    });
}

// Also forgets the stored bundle server choice, so a server picked in the panel does not outlast
// develop mode.
void UIDevelop::CloseDevelopMode() {
    App::SetDevelopMode(false);
    DB::DeleteKey("BundleServerType");
    Quit();
}

// The new value is stored before the endless manager is asked to look at its state again, and the
// event's data is reset after that. Any switch, off included, therefore costs the event's
// progress.
void UIDevelop::SwitchEndless(int value) {
    if (DebugSwitch* debug = DebugSwitch::Instance.get()) debug->OpenEndless = value;
    if (EndlessRewardsManager* endless = EndlessRewardsManager::Instance) {
        endless->DetectActive();
        endless->ResetData();
    }
    Close();
}

void UIDevelop::SwitchABUser() {
    // 1 is user B and any other value counts as A, so a value that is neither 0 nor 1 becomes 1.
    // The result is stored before the app quits, and the text names the new type.
    App::ABUser = App::ABUser == 1 ? 0 : 1;
    DB::SetInt("UserAB", App::ABUser);
    HomeWindows::ToastText(std::string("Switch To User") + (App::ABUser == 1 ? "B" : "A"), 2.0f);
    Quit();
}

std::string UIDevelop::ScreenShotFolder() {
    return platform::Runtime::current().options().dataDir + "/StageScreenShot~";
}

// Prepares a run over the stages from start to end, both included. The folder comes first, so that
// a failure there returns with the stage, the panel and the game state untouched. The two counters
// are set before the coroutine starts, because its loop reads them from its first step on.
void UIDevelop::TakePicture(int start, int end, int dimension) {
    const std::string folder = ScreenShotFolder();
    if (!platform::Files::exists(folder)) {
        if (const platform::FileResult made = platform::Files::createDirectory(folder); !made) {
            LogError("the screenshot folder " + folder + " cannot be made: " + made.error);
            return;
        }
    }
    GlobalVars::CurStageNum = start;
    GlobalVars::CurStageData = StageData::LoadStage(start, 0);
    Close();
    if (App::Instance) App::Instance->ChangeState(std::make_unique<GameState>());
    takePicNum = start;
    takePicEndNum = end;
    App::StartCoroutineWork(StartTakePicture(folder, dimension, start));
}

// Steps through the stages while the game runs. The path is taken by value, as the coroutine goes
// on after TakePicture's own string is gone. With 5 to 7 and dimension 1 it writes Stage5_1.png,
// Stage6_1.png and Stage7_1.png. Both ways out must restore the time scale and the tutorial flag,
// which are changed for the whole game.
platform::Routine UIDevelop::StartTakePicture(std::string path, int dimension, int startStage) {
    platform::Time::setTimeScale(10.0f);
    FtueManager::IsOpen = false;
    bool skip = false;
    while (takePicNum <= takePicEndNum) {
        const GameLogic* logic = GameLogic::Instance;
        // Looks again once a frame until the wanted stage is the current one and the game is in
        // play. Without the await the loop would spin inside one frame and the game could never
        // get there.
        if (takePicNum != GlobalVars::CurStageNum || !logic || logic->m_gameFlow != TGameFlow::EGameState_Playing) {
            co_await platform::endOfFrame();
            continue;
        }
        co_await platform::seconds(takePicNum == startStage ? 0.5f : 0.3f);
        // Set when the stage could not be loaded: the board would then not show the stage of this
        // number, so no picture is written and the flag is cleared for the next one.
        if (!skip) {
            platform::ScreenCapture::captureToPng(path + "/Stage" + std::to_string(GlobalVars::CurStageNum) + "_" +
                                                  std::to_string(dimension) + ".png");
            // Lets the frame of the capture end before the number moves on and another stage is
            // put in place.
            co_await platform::endOfFrame();
        } else {
            skip = false;
        }
        ++takePicNum;
        // Checked right after counting up and before loading, so no stage past the end is loaded.
        // This is the normal end of a run: the game returns to normal speed and a message names
        // the range.
        if (takePicNum > takePicEndNum) {
            platform::Time::setTimeScale(1.0f);
            if (UIMessageBox* box = HomeWindows::Get<UIMessageBox>()) {
                box->SetTitle()
                    .SetTips("Dimension" + std::to_string(dimension) + ":  " + std::to_string(startStage) + "-" +
                             std::to_string(takePicEndNum) + "screen shot finished!")
                    .SetCenterButton([] {
                        if (App::Instance) App::Instance->ChangeState(std::make_unique<MapState>(-1));
                    })
                    .ShowMessage();
            }
            FtueManager::IsOpen = FtueSwitch();
            co_return;
        }
        std::unique_ptr<StageData> data = StageData::LoadStage(takePicNum, dimension);
        // Moves on even when the load failed; otherwise the check at the top of the loop would
        // wait for this number forever. If stage 6 cannot be loaded, the loop passes it without a
        // picture and goes on to 7.
        GlobalVars::CurStageNum = takePicNum;
        if (!data) {
            skip = true;
            GameDebug::LogError(kTag, "Stage_" + std::to_string(takePicNum) + "_" + std::to_string(dimension) +
                                          "无法装载,清检查关卡文件!");
        } else {
            GlobalVars::CurStageData = std::move(data);
        }
        co_await platform::endOfFrame();
    }
    // Reached when the loop has nothing to do, as with a start of 9 and an end of 3: no picture
    // and no message, but the speed and the tutorial flag changed above are still put back.
    platform::Time::setTimeScale(1.0f);
    FtueManager::IsOpen = FtueSwitch();
}

}  // namespace tovanest
