/*
 * Runs the window from which a player starts a level, for a first try as well as for a retry after
 * a loss. The static openers set isRetry; OnPreShow then brings the stage data up to date before
 * it draws the goals, streak, rewards, ad offer and boosters. The player's choices leave through
 * GameLogic's static flags and StartStageItemList. The start buttons and a watched ad both end in
 * StartGame, which spends a heart and either rebuilds the level in place or changes to the level
 * state. Object and Part return null for what the layout lacks, so bound parts are checked before
 * use.
 */
#include "play/UIStage.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <exception>
#include <string>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/GameMode.h"
#include "board/hits/GameUitil.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "framework/util/Timer.h"
#include "board/MatchConfig.h"
#include "ui/animation/PresetPlayer.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/scene/Color.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "play/AutoTestRun.h"
#include "play/LevelEvents.h"
#include "play/LevelWindow.h"
#include "play/WindowsAbove.h"
#include "play/RetryAdsRewardConfig.h"
#include "play/UIBuyItem.h"
#include "play/UIGameTop.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/IfWindowAlive.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "player/ScreenStates.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "UIStage";
constexpr const char* kStageInserts[] = {"GameFaileInsert1", "GameFaileInsert2", "GameFaileInsert3"};

void SetActive(platform::SceneObject* object, bool active) {
    if (object != nullptr) object->setActive(active);
}

// A translated text can hold a bad placeholder, which makes format throw. The error is logged with
// its key and the raw text is shown instead, so one faulty translation does not stop the window
// from opening.
std::string Formatted(std::string_view key, int value) {
    const std::string text = LocalizationManager::GetLocalizationStr(key);
    try {
        return platform::format(text, value);
    } catch (const std::exception& e) {
        GameDebug::LogError(kTag, std::string(key) + ": " + e.what());
        return text;
    }
}

int OwnedCount(GameItem item) {
    const GameUserItemManager* items = GameUserItemManager::Instance;
    return items != nullptr ? items->GetItemCount(item) : 0;
}

const SettingValues* Settings() { return SettingParts::Get<SettingValues>(); }

// The configured booster for the slot, or the built-in one when the settings are absent or their
// list is too short. With two configured entries, slots 0 and 1 use them and slot 2 falls back to
// the rainbow. The slot must be 0 to 2, because the fallback table is indexed without a check.
GameItem SlotBooster(int slot) {
    static constexpr GameItem kDefaults[] = {GameItem::ItemPreGame_Bomb, GameItem::ItemPreGame_Line, GameItem::ItemPreGame_Rainbow};
    const SettingValues* data = Settings();
    const auto s = static_cast<std::size_t>(slot);
    if (data != nullptr && s < data->PreGameBoosters.size()) return data->PreGameBoosters[s];
    return kDefaults[s];
}

int SlotLevel(int slot) {
    const SettingValues* data = Settings();
    const auto s = static_cast<std::size_t>(slot);
    return data != nullptr && s < data->PreGameBoosterLevel.size() ? data->PreGameBoosterLevel[s] : 0;
}

int SameStageFailCount() { return DB::GetInt("SameStageFailCount", 0); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening

void UIStage::PopStageInfo(bool retry) {
    // The count and the retry flag record the request itself, so they change even when there is no
    // window to open.
    ++PopStageInfoCount;
    LastPopWasRetry = retry;
    UIStage* window = LevelWindow<UIStage>();
    if (window == nullptr) return;
    // Set before Pop, because OnPreShow reads it to choose between the first-try and the retry
    // layout.
    window->isRetry = retry;
    UIWindowManager::Instance->Pop(window);
}

void UIStage::PopSubStageInfo(bool retry) {
    ++PopStageInfoCount;
    LastPopWasRetry = retry;
    UIStage* window = LevelWindow<UIStage>();
    if (window == nullptr) return;
    window->isRetry = retry;
    UIWindowManager::Instance->PopSub(window);
}

// The mark is kept in DB under a key per slot, such as UseRecommedBooster0, and not in the window.
// OnPreShow reads it to preselect the slot, and OnUnSelect clears it when the player takes the
// booster out by hand.
void UIStage::SetRecommedBooster(int slot, bool open) { DB::SetInt("UseRecommedBooster" + std::to_string(slot), open ? 1 : 0); }

bool UIStage::UsingRecommedBooster(int slot) { return DB::GetInt("UseRecommedBooster" + std::to_string(slot), 0) == 1; }

// Loss counts up to 7 have a placement of their own and higher ones share the last: 3 losses give
// ItemHelp3, while 8 and 12 both give ItemHelp8.
std::string UIStage::AdsPlacement(int losses) { return losses >= 8 ? "ItemHelp8" : "ItemHelp" + std::to_string(losses); }

void UIStage::CheckStage() {
    // A league stage's level was drawn and loaded by the league when its play was pressed.
    if (GameLogic::GetGameMode() == GameMode::League) return;
    const LocalUser& user = LocalUser::Current();
    if (GlobalVars::CurStageData && GlobalVars::CurStageData->StageNum == user.AvailabeStage) return;
    std::unique_ptr<StageData> stage = StageData::LoadStage(user.AvailabeStage, 0);
    if (!stage) {
        GameDebug::LogError(kTag, "stage " + std::to_string(user.AvailabeStage) + " did not load; the level in use stays");
        return;
    }
    // Both are replaced only once the load has succeeded; after a failed load the old number and
    // the old data stay together.
    GlobalVars::CurStageNum = user.AvailabeStage;
    GlobalVars::CurStageData = std::move(stage);
}

// ---------------------------------------------------------------------------------------------
// Parts

platform::SceneObject* UIStage::Object(std::string_view name, platform::Transform* under) const {
    platform::Transform* root = under != nullptr ? under : transform.get();
    platform::Transform* found = root != nullptr ? Find(name, root) : nullptr;
    return found != nullptr ? &found->gameObject() : nullptr;
}

template <class T>
T* UIStage::Part(std::string_view name, platform::Transform* under) const {
    platform::SceneObject* object = Object(name, under);
    return object != nullptr ? object->getComponent<T>() : nullptr;
}

void UIStage::OnCreate() {
    levelText = Part<platform::RichLabel>("Level");
    textStart = Part<platform::RichLabel>("TextStart");
    m_levelBooster = Part<platform::RichLabel>("PregameItemText");
    m_goalText = Part<platform::RichLabel>("CollectText");
    m_settingsailTitle = Part<platform::RichLabel>("SettingSailTip");
    startBtn = Part<platform::Button>("StartBtn");
    adsBtn = Part<platform::Button>("AdsBtn");
    startBtnSmall = Part<platform::Button>("StartBtnSmall");
    adsGroup = Object("AdsGroup");
    collectBoard = Object("CollectHor");
    loseHeartText = Object("FailedText");
    m_effectAds = Object("Effect_UIStage_AdsBtn");
    settingSailBoard = Object("SettingSailBoard");
    if (settingSailBoard) {
        settingSailEnergy = Part<platform::UiImage>("EnergyProgress", &settingSailBoard->transform());
        settingSailText = Part<platform::RichLabel>("EnergyText", &settingSailBoard->transform());
    }
    settingSailBoardBottom = Object("SettingSailBoardBottom");
    if (settingSailBoardBottom) {
        settingSailProgressBottom = Part<platform::UiImage>("Progress", &settingSailBoardBottom->transform());
        settingSailLvBottom = Part<platform::RichLabel>("ProgressText", &settingSailBoardBottom->transform());
        settingSailTitle = Part<platform::RichLabel>("SettingSailTitle", &settingSailBoardBottom->transform());
        settingSailIconBottom = Part<platform::UiImage>("SettingSailIcon", &settingSailBoardBottom->transform());
    }
    // Both groups hold layouts called Type1, Type2 and so on, so each needs a search of its own.
    // ShowGroup carries the current reward and AnimationGroup the previous one for the fade. Entry
    // n of either array is the layout with n + 1 icons.
    if (platform::SceneObject* show = adsGroup ? Object("ShowGroup", &adsGroup->transform()) : nullptr) {
        for (int n = 0; n < kAdsLayouts; ++n) adsContains[static_cast<std::size_t>(n)] = Object("Type" + std::to_string(n + 1), &show->transform());
    }
    if (platform::SceneObject* fade = adsGroup ? Object("AnimationGroup", &adsGroup->transform()) : nullptr) {
        for (int n = 0; n < kAdsLayouts; ++n) adsContainsForFade[static_cast<std::size_t>(n)] = Object("Type" + std::to_string(n + 1), &fade->transform());
    }
    for (int i = 0; i < kSlots; ++i) {
        PregameItemObj& slot = pregameItemObjs[static_cast<std::size_t>(i)];
        // Set before the object is looked up, so that a slot without a button still has its own
        // index; RefreshBoosters uses it to index the settings and m_keepItem.
        slot.itemIndex = i;
        platform::SceneObject* at = Object("ButtonPregameItem" + std::to_string(i + 1));
        if (at == nullptr) continue;
        platform::Transform* t = &at->transform();
        slot.m_trans = at;
        slot.btn = at->getComponent<platform::Button>();
        slot.m_itemBg = Part<platform::UiImage>("Background", t);
        slot.m_itemIcon = Object("Item", t);
        slot.m_countBg = Object("ImageCountBg", t);
        slot.m_checkMark = Object("CheckMark", t);
        slot.m_plusImg = Object("ImageAdd", t);
        slot.m_lockImg = Object("LockImg", t);
        slot.m_infiniteTrans = Object("ImageInfinite", t);
        slot.m_infiniteTime = Part<platform::RichLabel>("Time", t);
        slot.m_count = Part<platform::RichLabel>("LabelCount", t);
        AddClickEvent(slot.btn.get(), [this, i] { OnClickSelect(i); });
    }
    for (int i = 0; i < kGoals; ++i) {
        CollectObj& goal = collectObj[static_cast<std::size_t>(i)];
        platform::SceneObject* at = Object("Collect" + std::to_string(i + 1));
        if (at == nullptr) continue;
        goal.trans = at;
        goal.m_icon = at->getComponent<platform::UiImage>();
        goal.m_finishIcon = Object("FinishIcon", &at->transform());
        goal.m_unFinishIcon = Object("UnFinishIcon", &at->transform());
        goal.m_count = Part<platform::RichLabel>("Count", &at->transform());
    }
    // RefreshRing compares the third argument with the numeric value of the stage's Difficuty,
    // which is how at most one of the three rings gets shown.
    BindRing(m_ringN, "RingN", 0);
    BindRing(m_ringH, "RingH", 1);
    BindRing(m_ringVH, "RingVH", 2);
    // On a retry this tap does nothing: leaving then also means resetting the flow and changing
    // state, which the close buttons do through LeaveRetry.
    AddClickEvent(Part<platform::Button>("UnderBtn"), [this] {
        if (!isRetry && UIWindowManager::Instance) UIWindowManager::Instance->ClosePop();
    });
    AddClickEvent(Part<platform::Button>("CloseBtn"), [this] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
        if (isRetry) LeaveRetry(App::Skin() == AppSkin::Solvane());
    });
    AddClickEvent(startBtn.get(), [this] { StartGame(); });
    AddClickEvent(startBtnSmall.get(), [this] { StartGame(); });
    AddClickEvent(Part<platform::Button>("BonusPlayBtn"), [this] { StartGame(); });
    AddClickEvent(adsBtn.get(), [this] { OnClickAds(); });
    AddClickEvent(Part<platform::Button>("CloseBtn1"), [this] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
        if (isRetry) LeaveRetry(true);
    });
    AddClickEvent(Part<platform::Button>("InfoBtn"), [] {
        if (UIWindow* intro = WindowsAbove::LevelWindow("UISettingSail")) UIWindowManager::Instance->PopSub(intro);
    });
}

// ---------------------------------------------------------------------------------------------
// Show

void UIStage::OnPreShow() {
    // These flags describe one showing of the window, so they are cleared first. RefreshBottomBtn
    // further down sets FirstTimeStage or HasRetryAds again; clearing them after it would wipe
    // what this showing has just decided.
    GameLogic::HasRetryAds = false;
    GameLogic::HasWatchedAddStepAds = false;
    GameLogic::FirstTimeStage = false;
    GameLogic::HasWatchedRetryAds = false;
    CheckStage();
    RefreshDifficutyColor();
    const StageData* stage = GlobalVars::CurStageData.get();
    const bool timeStage = stage != nullptr && stage->Type == StageData::StageType::TimeReward;
    SetActive(Object("BoardLevel"), !timeStage);
    SetActive(Object("TimeStageBoard"), timeStage);
    if (timeStage) {
        if (auto* title = Part<platform::RichLabel>("TitleText")) title->setText(Formatted("UIStage_Title", GlobalVars::CurStageNum));
    } else {
        if (levelText) levelText->setText(Formatted("UIStage_Title", GlobalVars::CurStageNum));
        // Two facts decide which boards show. A first try with an active streak shows the streak
        // board in place of the goals; a first try without one shows the goals with their caption;
        // a retry shows the goals without the caption, plus the streak board at the bottom if the
        // streak is active.
        const WinStreakState* streak = LevelEvents::Sail();
        const bool streakActive = streak != nullptr && streak->m_isActive;
        SetActive(loseHeartText.get(), isRetry);
        SetActive(settingSailBoard.get(), !isRetry && streakActive);
        SetActive(settingSailBoardBottom.get(), isRetry && streakActive);
        const bool goals = isRetry || !streakActive;
        SetActive(collectBoard.get(), goals);
        SetActive(Object("CollectText"), goals && !isRetry);
        SetActive(Object("CollectTextBg"), goals && !isRetry);
        if (goals) RefreshCollect();
        if (!isRetry && streakActive) {
            // The clamp keeps the value within the four sprites a_sail0 to a_sail3. A progress of
            // 2 fills two thirds, reads 2/3 and takes a_sail2; a stored 5 is drawn as 3.
            const int p = std::clamp(streak->TmpProgress, 0, 3);
            SetActive(Object("Effect_SailconGlow"), p > 0);
            if (settingSailEnergy) settingSailEnergy->setFillAmount(static_cast<float>(p) / 3.0f);
            if (settingSailText) settingSailText->setText(std::to_string(p) + "/3");
            if (auto* icon = Part<platform::UiImage>("SailIcon", &settingSailBoard->transform())) {
                AppExtensions::SetSprite(icon, "a_sail" + std::to_string(p));
            }
        }
        // Stops a drain left over from an earlier showing, so that the retry board first stands at
        // the progress about to be lost. OnShowOver starts the new drain once the window is up.
        progressDownTime = 0;
        if (isRetry && streakActive) SetSettingSailBoardBottomIcon(static_cast<float>(std::max(streak->loseProgress, 0)));
        RefreshBottomBtn();
        RefreshBoosters();
        if (textStart) textStart->setText(LocalizationManager::GetLocalizationStr(isRetry ? "UI_Btn_Retry" : "UIStage_Btn_Start"));
        // The insert placements are requested only on a retry, for a player whose totalPurchase is
        // not above 0, and from the stage stored in ADS_V_COUNT onwards. With 10 stored, stage 9
        // requests none and stage 10 does.
        if (isRetry && LevelEvents::totalPurchase <= 0 && DB::GetInt("ADS_V_COUNT", 0) <= GlobalVars::CurStageNum) {
            if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) {
                for (const char* placement : kStageInserts) ads->ShowAds(placement);
            }
        }
    }
    for (RingObj* ring : {&m_ringN, &m_ringH, &m_ringVH}) RefreshRing(*ring, timeStage);
    // Placed after RefreshBoosters, which empties the selection but leaves the recommendation
    // marks alone. A marked slot is selected only if the player owns the booster and has no
    // unlimited one running, since that takes no selection.
    for (PregameItemObj& slot : pregameItemObjs) {
        if (!UsingRecommedBooster(slot.itemIndex) || slot.selected) continue;
        if (OwnedCount(slot.m_gameItem) > 0 && !InfiniteItemManager::HasInfiniteItem(slot.m_gameItem)) OnSelect(slot);
    }
}

void UIStage::OnShowOver() {
    // The auto-test run enters the level directly instead of through StartGame, so no heart is
    // checked or spent here, and the streak drain is skipped.
    if (AutoTestRun::On() && !isRetry) {
        if (App::Instance) App::Instance->ChangeState(ScreenStates::NewLevel());
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
        return;
    }
    WinStreakState* streak = LevelEvents::Sail();
    // Starts the 0.7 second drain that OnUpdate carries out. The lost progress is copied to
    // progressStartLevel before it is zeroed, as the bar still has to fall from it; zeroing it
    // keeps the next showing from playing the same loss again.
    if (streak != nullptr && streak->loseProgress >= 1) {
        progressStartLevel = streak->loseProgress;
        progressDownTotalTime = progressDownTime = 0.7f;
        streak->loseProgress = 0;
    }
}

// The burst on the retry board's icon as the drained progress reaches 0; the board shows 0 a
// moment into it.
void UIStage::PlaySailLose() {
    EffectManager* effects = EffectManager::Instance;
    if (effects == nullptr || !settingSailIconBottom) {
        SetSettingSailBoardBottomIcon(0);
        return;
    }
    auto burst = effects->CreateEffect<ParticleEffect>("Effect_SailLose");
    // The callback comes 0.13 seconds later, when the window may be gone, hence the IfWindowAlive
    // wrapper around a lambda that uses this.
    burst->SetTarget(settingSailIconBottom->gameObject().transform())
        .SetLocalPosition({0, 0, 0})
        .SetScale({100, 100, 1})
        .SetCallBack(IfWindowAlive(*this, [this] { SetSettingSailBoardBottomIcon(0); }), 0.13f);
    burst->Play();
}

// Takes progress in steps of the three-part bar, from 0 to 3. The bar uses the exact value, while
// text and sprite use the nearest whole step: 2.6 fills about 87 percent but reads 3/3 with
// a_sail3.
void UIStage::SetSettingSailBoardBottomIcon(float progress) {
    if (settingSailProgressBottom) settingSailProgressBottom->setFillAmount(progress / 3.0f);
    const int p = static_cast<int>(progress + 0.5f);
    if (settingSailLvBottom) settingSailLvBottom->setText(std::to_string(p) + "/3");
    if (!settingSailBoardBottom) return;
    if (settingSailIconBottom) AppExtensions::SetSprite(settingSailIconBottom.get(), "a_sail" + std::to_string(p));
    SetActive(Object("Light", &settingSailBoardBottom->transform()), p > 0);
}

void UIStage::OnPreHide() {
    SetActive(m_effectAds.get(), false);
}

void UIStage::OnUpdate() {
    // While the drain runs only the bar moves; the number and the icon keep the old progress until
    // PlaySailLose changes them. From a lost progress of 2, after 0.35 of the 0.7 seconds the bar
    // is at 0.5 * 2 / 3, one third full.
    if (progressDownTime > 0) {
        progressDownTime -= Timer::s_deltaTime;
        if (progressDownTime > 0) {
            if (settingSailProgressBottom) {
                settingSailProgressBottom->setFillAmount(progressDownTime / progressDownTotalTime * static_cast<float>(progressStartLevel) / 3.0f);
            }
        } else {
            // Set to exactly 0 so that the outer condition fails from the next frame on and
            // PlaySailLose runs once per drain.
            progressDownTime = 0;
            if (settingSailProgressBottom) settingSailProgressBottom->setFillAmount(0);
            PlaySailLose();
        }
    }
    for (RingObj* ring : {&m_ringN, &m_ringH, &m_ringVH}) UpdateRing(*ring);
    for (PregameItemObj& slot : pregameItemObjs) {
        if (slot.m_infiniteTrans && slot.m_infiniteTrans->activeSelf() && slot.m_infiniteTime) {
            slot.m_infiniteTime->setText(InfiniteItemManager::GetInfiniteItemTimeString(slot.m_gameItem));
        }
    }
}

// On a first try going back just closes the window. On a retry the lost level is still in play
// behind it, so the flow is reset and the app changes to the home state before the window closes.
void UIStage::OnBackKey() {
    if (isRetry) {
        if (GameLogic* logic = GameLogic::Instance) logic->EnterFlow(TGameFlow::EGameState_UnStart);
        if (App::Instance) App::Instance->ChangeState(ScreenStates::NewHome(LocalUser::Current().CurrentViewRoomIndex));
    }
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

// Does not close the window itself; both close buttons call ClosePop before they get here.
void UIStage::LeaveRetry(bool hideLevel) {
    GameLogic* logic = GameLogic::Instance;
    if (logic != nullptr) {
        logic->EnterFlow(TGameFlow::EGameState_UnStart);
        // The level behind the window goes at once rather than during the change of state.
        if (hideLevel) {
            logic->HideUI(true);
            logic->HideGameArea();
        }
    }
    if (App::Instance) App::Instance->ChangeState(ScreenStates::NewHome(LocalUser::Current().CurrentViewRoomIndex));
}

void UIStage::BindRing(RingObj& ring, std::string_view name, int difficulty) {
    ring.difficuty = difficulty;
    platform::SceneObject* at = Object(name);
    if (at == nullptr) return;
    platform::Transform* t = &at->transform();
    ring.transform = at;
    ring.diamond = Object("Diamond", t);
    ring.diamondCount = Part<platform::RichLabel>("DiamondCount", t);
    ring.rewardBonus = Part<platform::RichLabel>("RewardBonus", t);
    ring.doubleItem = Object("Double", t);
    ring.doubleTime = Part<platform::RichLabel>("DoubleTime", t);
    ring.infoBoard = Object("InfoBoard", t);
    ring.textTips = Part<platform::RichLabel>("TextTips", t);
    ring.textElement = Part<platform::RichLabel>("TextElement", t);
    ring.textBattlePass = Part<platform::RichLabel>("TextBattlePass", t);
    ring.buttonCloseInfo = Object("CloseInfoBtn", t);
    // The handlers keep a pointer to the ring, not a copy, so they see its parts as they are at
    // the click. The ring therefore has to stay at this address while the buttons can be tapped,
    // which holds for a member of the window.
    RingObj* r = &ring;
    AddClickEvent(Part<platform::Button>("ButtonInfo", t), [r] {
        SetActive(r->buttonCloseInfo.get(), true);
        PresetPlayer::Play("SubWindow_Show_Common", r->infoBoard.get());
    });
    AddClickEvent(r->buttonCloseInfo ? r->buttonCloseInfo->getComponent<platform::Button>() : nullptr, [r] {
        SetActive(r->buttonCloseInfo.get(), false);
        SetActive(r->infoBoard.get(), false);
    });
}

void UIStage::RefreshRing(RingObj& ring, bool timeStage) {
    const auto difficulty = GlobalVars::CurStageData ? static_cast<int>(GlobalVars::CurStageData->Difficuty) : 0;
    if (timeStage || difficulty != ring.difficuty) {
        SetActive(ring.transform.get(), false);
        return;
    }
    SetActive(ring.infoBoard.get(), false);
    SetActive(ring.buttonCloseInfo.get(), false);
    const bool doubled = InfiniteItemManager::HasInfiniteItem(GameItem::Item_CollectDouble);
    const MatchConfig& config = MatchConfig::Instance();
    int multiple = 0;
    // Ring 0 has something to show only while the doubling item runs, so its multiple is then
    // twice the configured one. The other two show their diamonds either way and double only with
    // the item: a configured multiple of 3 gives x3, or x6 with doubling.
    if (ring.difficuty == 0) {
        if (!doubled) {
            SetActive(ring.transform.get(), false);
            return;
        }
        SetActive(ring.diamond.get(), false);
        multiple = config.ActivityRewardMultipleN * 2;
    } else {
        const int diamonds = ring.difficuty == 1 ? config.FinishRewardHard : config.FinishRewardSuperHard;
        SetActive(ring.diamond.get(), true);
        if (ring.diamondCount) ring.diamondCount->setText(platform::format("+{0}", diamonds));
        multiple = (ring.difficuty == 1 ? config.ActivityRewardMultipleH : config.ActivityRewardMultipleVH) * (doubled ? 2 : 1);
    }
    const std::string times = platform::format("x{0}", multiple);
    for (platform::RichLabel* text : {ring.rewardBonus.get(), ring.textElement.get(), ring.textBattlePass.get()}) {
        if (text != nullptr) text->setText(times);
    }
    if (ring.textTips) ring.textTips->setText(Formatted(doubled ? "UI_StageRewardTip2" : "UI_StageRewardTip1", multiple));
    SetActive(ring.transform.get(), true);
}

// The doubling item can run out while the window is open. Ring 0 exists only for it and hides
// then, while the other two stay up without their doubling part. A hidden ring is skipped here, so
// it takes RefreshRing to bring it back.
void UIStage::UpdateRing(RingObj& ring) {
    if (!ring.transform || !ring.transform->activeSelf()) return;
    const bool doubled = InfiniteItemManager::HasInfiniteItem(GameItem::Item_CollectDouble);
    SetActive(ring.doubleItem.get(), doubled);
    if (doubled && ring.doubleTime) ring.doubleTime->setText(InfiniteItemManager::GetInfiniteItemTimeString(GameItem::Item_CollectDouble));
    if (!doubled && ring.difficuty == 0) SetActive(ring.transform.get(), false);
}

void UIStage::RefreshDifficutyColor() {
    struct FirstLook {
        float height;
        const char* board;
        const char* inside;
        const char* title;
        const char* close;
        const char* plate;
        const char* button;
        const char* ornament;
        const char* bottom;
        platform::Color caption;
        const char* font;
    };
    // The look for skins other than Skin2, with the difficulty's value as the row number. A
    // difficulty of 1 takes height 1293, c_board1_2 and the font suffix -red.
    static constexpr FirstLook kFirst[] = {
        {1245, "c_board1_1", "c_board2_1", "c_boardbanner1", "c_close_btn1", "c_board3_1", "c_btn_green_blue", "c_board_decorate1", "c_board6",
         {35 / 255.0f, 118 / 255.0f, 170 / 255.0f, 1}, "-blue"},
        {1293, "c_board1_2", "c_board2_2", "c_boardbanner2", "c_close_btn2", "c_board3_2", "c_btn_green_red", "c_board_decorate1_1", "c_board6_1",
         {204 / 255.0f, 39 / 255.0f, 69 / 255.0f, 1}, "-red"},
        {1293, "c_board1_3", "c_board2_3", "c_boardbanner3", "c_close_btn3", "c_board3_3", "c_btn_green_purple", "c_board_decorate1_2", "c_board6_2",
         {153 / 255.0f, 41 / 255.0f, 205 / 255.0f, 1}, "-purple"},
    };
    struct SecondLook {
        float height;
        const char* board;
        const char* plate;
        const char* bar;
        const char* bottom;
        const char* font;
    };
    static constexpr SecondLook kSecond[] = {{1300, "c_board1_1", "c_board3_1", "progress_bg_blue", "c_board6", "-purple"},
                                             {1400, "c_board1_2", "c_board3_2", "progress_bg_purple", "c_board6_1", "-pink"},
                                             {1400, "c_board1_3", "c_board3_3", "progress_bg_red", "c_board6_2", "-red"}};
    const auto difficulty = GlobalVars::CurStageData ? GlobalVars::CurStageData->Difficuty : StageData::StageDifficuty::Normal;
    const int d = static_cast<int>(difficulty);
    SetActive(Object("HGroup"), difficulty == StageData::StageDifficuty::Hard);
    SetActive(Object("VHGroup"), difficulty == StageData::StageDifficuty::SuperHard);
    // Any other value would read past the three-row tables, so sprites, height and fonts stay as
    // they were.
    if (d < 0 || d > 2) return;
    auto sprite = [this](std::string_view part, const char* name, platform::Transform* under = nullptr) {
        if (auto* image = Part<platform::UiImage>(part, under)) AppExtensions::SetSprite(image, name);
    };
    auto height = [this](float h) {
        if (platform::SceneObject* board = Object("BoardBg")) {
            platform::Transform& t = board->transform();
            t.setSizeDelta({t.sizeDelta().x, h});
        }
    };
    platform::Transform* bottom = settingSailBoardBottom ? &settingSailBoardBottom->transform() : nullptr;
    const AppSkin* skin = App::Skin();
    if (skin != nullptr && skin->Equals(&AppSkin::Skin2())) {
        const SecondLook& look = kSecond[d];
        height(look.height);
        sprite("BoardBg", look.board);
        sprite("CollectHor", look.plate);
        sprite("SettingSailBoard", look.plate);
        if (settingSailBoard) sprite("EnergyBg", look.bar, &settingSailBoard->transform());
        if (bottom != nullptr) sprite("ProgressBg", look.bar, bottom);
        sprite("SettingSailBoardBottom", look.bottom);
        SetTitleFont(look.font, {settingSailTitle.get(), m_settingsailTitle.get()});
        return;
    }
    const FirstLook& look = kFirst[d];
    height(look.height);
    sprite("BoardBg", look.board);
    sprite("InsideBg", look.inside);
    sprite("Head", look.title);
    sprite("CloseBtn", look.close);
    sprite("CollectHor", look.plate);
    sprite("SettingSailBoard", look.plate);
    sprite("StartBtn", look.button);
    sprite("AdsBtn", look.button);
    sprite("star1", look.ornament);
    sprite("star", look.ornament);
    sprite("SettingSailBoardBottom", look.bottom);
    if (m_levelBooster) m_levelBooster->setColor(look.caption);
    if (m_goalText) m_goalText->setColor(look.caption);
    SetTitleFont(look.font, {m_settingsailTitle.get(), levelText.get()});
}

// The language's font in the difficulty's colour (a material named font + suffix); a language
// without that material keeps the labels' own.
void UIStage::SetTitleFont(std::string_view suffix, std::initializer_list<platform::RichLabel*> labels) {
    const std::string name = LocalizationManager::GetLanguageFont() + std::string(suffix);
    platform::Ref<platform::Material> material = GameBundleManager::GetAsset<platform::Material>(name);
    if (material == nullptr) return;
    for (platform::RichLabel* label : labels) {
        if (label != nullptr) label->setSharedMaterial(material);
    }
}

void UIStage::RefreshCollect() {
    const StageData* stage = GlobalVars::CurStageData.get();
    // In retry mode the marks follow the board of the attempt just lost.
    const GameLogic* logic = GameLogic::Instance;
    for (int i = 0; i < kGoals; ++i) {
        CollectObj& slot = collectObj[static_cast<std::size_t>(i)];
        const auto s = static_cast<std::size_t>(i);
        const StageData::CollectItem* goal = nullptr;
        // On a retry the goal comes from the live board, whose entry IsFinished then judges to
        // pick the mark. If the board or its entry is absent, the stage's own goal is used. The
        // pointer is only borrowed for this pass of the loop.
        if (isRetry && logic != nullptr && logic->gameArea && s < logic->gameArea->CollectTargets.size() && logic->gameArea->CollectTargets[s]) {
            goal = &*logic->gameArea->CollectTargets[s];
        } else if (stage != nullptr && s < stage->CollectTargets.size()) {
            goal = &stage->CollectTargets[s];
        }
        const bool shown = goal != nullptr && goal->target != GameElements::None;
        SetActive(slot.trans.get(), shown);
        if (!shown) continue;
        if (slot.m_icon) AppExtensions::SetSprite(slot.m_icon.get(), GameUitil::GetCollectIcon(goal->target, goal->color));
        if (slot.m_count) {
            slot.m_count->gameObject().setActive(!isRetry);
            slot.m_count->setText(std::to_string(goal->targetNum));
        }
        SetActive(slot.m_finishIcon.get(), isRetry && goal->IsFinished());
        SetActive(slot.m_unFinishIcon.get(), isRetry && !goal->IsFinished());
    }
}

// Returns the number of icons in the visible ad layout, so the third entry of adsContains gives 3.
// The result is 0 if the group is hidden or has no active layout.
int UIStage::ShownAdsLayout() const {
    if (!adsGroup || !adsGroup->activeSelf()) return 0;
    for (int n = 0; n < kAdsLayouts; ++n) {
        const platform::SceneObject* layout = adsContains[static_cast<std::size_t>(n)].get();
        if (layout != nullptr && layout->activeSelf()) return n + 1;
    }
    return 0;
}

// Decides between the plain start button and the ad offer from the number of losses on this stage.
// The offer needs at least one loss, an active placement, a player for whom IsNeedWatchAds holds
// and a configured reward for that count; if one of these fails, the plain button is shown.
void UIStage::RefreshBottomBtn() {
    const int n = SameStageFailCount();
    bool adsLayout = false;
    if (n < 1) {
        GameLogic::FirstTimeStage = true;
    } else {
        m_adsUnitId = AdsPlacement(n);
        const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
        adsLayout = ads != nullptr && ads->IsActive(m_adsUnitId, true) && LocalUser::Current().IsNeedWatchAds();
    }
    const auto reward = adsLayout ? RetryAdsRewardConfig::GetItem(n) : std::nullopt;
    const AppSkin* skin = App::Skin();
    const bool second = skin != nullptr && skin->Equals(&AppSkin::Skin2());
    platform::Transform* start = startBtn ? &startBtn->gameObject().transform() : nullptr;
    if (!reward) {
        SetActive(adsBtn ? &adsBtn->gameObject() : nullptr, false);
        SetActive(startBtnSmall ? &startBtnSmall->gameObject() : nullptr, false);
        SetActive(startBtn ? &startBtn->gameObject() : nullptr, true);
        SetActive(adsGroup.get(), false);
        // The second edition's start sits a little lower, still on the board (whose lower edge is
        // at -622); the first keeps the template's place.
        if (start != nullptr && second) start->setLocalPosition({0, -540.0f, 0});
        return;
    }
    GameLogic::HasRetryAds = true;
    SetActive(adsBtn ? &adsBtn->gameObject() : nullptr, true);
    // The player who does not want the ad still has a start: the small one beside the ad button.
    SetActive(startBtnSmall ? &startBtnSmall->gameObject() : nullptr, true);
    SetActive(startBtn ? &startBtn->gameObject() : nullptr, false);
    SetActive(adsGroup.get(), true);
    // The number of icons may differ from the last showing, so the old layouts are switched off
    // before LayOutAdsReward turns one on.
    for (auto& layout : adsContains) SetActive(layout.get(), false);
    for (auto& layout : adsContainsForFade) SetActive(layout.get(), false);
    LayOutAdsReward(adsContains, *reward);
    SetActive(m_effectAds.get(), true);
    PlayAdsBtnClip("AniUIStage_AdsBtn");
    // Once per loss count while the window lives: a reward bigger than the last loss's fades in
    // over the old one.
    if (m_playedUpgradeTime != n) {
        m_playedUpgradeTime = n;
        const auto previous = n > 1 ? RetryAdsRewardConfig::GetItem(n - 1) : std::nullopt;
        // The test is for a different reward, not for a larger one. After the first loss there is
        // nothing to compare with, so no fade plays.
        if (previous && (previous->step != reward->step || previous->items != reward->items)) PlayRewardUp(*previous);
    }
    if (start != nullptr) start->setLocalPosition({0, second ? -900.0f : -868.0f, 0});
}

void UIStage::LayOutAdsReward(const std::array<platform::Ref<platform::SceneObject>, kAdsLayouts>& layouts,
                              const RetryAdsRewardConfig::RetryAdsRewardItem& reward) {
    // Only draws the reward; nothing is granted here. Items take the first icons and the extra
    // moves, if any, the last: two items and a step of 3 use the three-icon layout, with
    // c_moves_add3 in third place. If there are more than fit, icons are dropped from the end, so
    // the moves go first.
    const int items = static_cast<int>(reward.items.size());
    int k = items + (reward.step > 0 ? 1 : 0);
    if (k > kAdsLayouts) {
        GameDebug::LogError(Name(), "过多的重试广告奖励，仅显示前四个！");
        k = kAdsLayouts;
    }
    if (k < 1) return;
    platform::SceneObject* layout = layouts[static_cast<std::size_t>(k - 1)].get();
    SetActive(layout, true);
    for (int j = 0; j < k && layout != nullptr; ++j) {
        auto* icon = Part<platform::UiImage>("AdsItemImg" + std::to_string(j + 1), &layout->transform());
        if (icon == nullptr) continue;
        const bool item = j < items;
        const std::string sprite = item ? GameUitil::GetPurchasedItemImg(reward.items[static_cast<std::size_t>(j)])
                                        : "c_moves_add" + std::to_string(reward.step);
        AppExtensions::SetSprite(icon, sprite);
        const float width = item ? (k > 3 ? 100.0f : 124.8f) : (k > 3 ? 71.7f : 92.4f);
        icon->gameObject().transform().setSizeDelta({width, 138.2f});
    }
}

void UIStage::PlayAdsBtnClip(const std::string& name) {
    platform::Animation* anim = adsBtn ? adsBtn->gameObject().getComponent<platform::Animation>() : nullptr;
    if (anim == nullptr) return;
    // A clip found under its lower-case key is added again under the plain name, so that play can
    // use that name and the next call finds it at once. AniUIStage_AdsBtn is looked for as
    // aniuistage_adsbtn the second time.
    if (anim->getClip(name) == nullptr) {
        // Clips from the content carry their asset key, kept in lower case.
        std::string key = name;
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        platform::Ref<platform::AnimationClip> clip = anim->getClip(key);
        if (clip == nullptr) return;
        anim->addClip(clip, name);
    }
    anim->stop();
    anim->play(name);
}

void UIStage::PlayRewardUp(const RetryAdsRewardConfig::RetryAdsRewardItem& previous) {
    // The new reward already stands in the other group. The old one has to be in the fading group,
    // which RefreshBottomBtn has just cleared, before the fade clip starts.
    LayOutAdsReward(adsContainsForFade, previous);
    PlayAdsBtnClip("AniUIStage_AdsBtnFade");
    EffectManager* effects = EffectManager::Instance;
    if (effects == nullptr || !adsBtn) return;
    auto burst = effects->CreateEffect<ParticleEffect>("UIEffect_UIStage_RewardUp");
    burst->SetTarget(adsBtn->gameObject().transform())
        .SetLocalPosition({0, 0, 0})
        .SetScale({200, 200, 1})
        .SetAudio("sound_rewardup")
        .SetCallBack(IfWindowAlive(*this, [this] { PlayAdsBtnClip("AniUIStage_AdsBtn"); }), 1.1f);
    burst->Play();
}

// ---------------------------------------------------------------------------------------------
// Booster slots

void UIStage::RefreshBoosters() {
    // An empty list keeps the selection of an earlier showing from carrying over. Each slot's item
    // and lock state are worked out before the slot is selected or reset, because OnSelect and
    // OnUnSelect use the item and redraw the slot from both.
    GameLogic::StartStageItemList.clear();
    const int available = LocalUser::Current().AvailabeStage;
    for (PregameItemObj& slot : pregameItemObjs) {
        slot.m_gameItem = SlotBooster(slot.itemIndex);
        slot.unlocked = available >= SlotLevel(slot.itemIndex);
        bool& keep = m_keepItem[static_cast<std::size_t>(slot.itemIndex)];
        if (keep) {
            keep = false;
            OnSelect(slot);
        } else {
            // Passing true leaves the stored recommendation alone: this is a reset by the window,
            // not a choice by the player, and OnPreShow still needs the mark.
            OnUnSelect(slot, true);
        }
    }
}

void UIStage::OnSelect(PregameItemObj& slot) {
    slot.selected = true;
    auto& list = GameLogic::StartStageItemList;
    // The search keeps an item from being listed twice, as a slot can be selected again while
    // already selected, for example by the purchase callback after a showing that restored it.
    if (std::find(list.begin(), list.end(), slot.m_gameItem) == list.end()) list.push_back(slot.m_gameItem);
    RefreshSlot(slot);
}

void UIStage::OnUnSelect(PregameItemObj& slot, bool skipRecommed) {
    slot.selected = false;
    std::erase(GameLogic::StartStageItemList, slot.m_gameItem);
    // Reached only when the player deselects the slot, so a recommended booster that was turned
    // down is not selected again on the next showing.
    if (!skipRecommed) SetRecommedBooster(slot.itemIndex, false);
    RefreshSlot(slot);
}

void UIStage::SaveSelectBoosters() {
    // Overwrites all the flags, so a slot that is not selected now also loses an older one.
    // RefreshBoosters uses each flag up at the next showing.
    for (const PregameItemObj& slot : pregameItemObjs) m_keepItem[static_cast<std::size_t>(slot.itemIndex)] = slot.selected;
}

// The checks run in order of priority: a locked slot only gives a tip, one with an unlimited
// booster ignores the tap, an owned booster is switched on or off, and with none owned the
// purchase window opens.
void UIStage::OnClickSelect(int index) {
    if (index < 0 || index >= kSlots) return;
    PregameItemObj& slot = pregameItemObjs[static_cast<std::size_t>(index)];
    if (!slot.unlocked) {
        if (UIWindowManager* windows = UIWindowManager::Instance) {
            if (UIGameTips* tips = LevelWindow<UIGameTips>()) tips->ShowLocalizationTips("Tip_BoosterLocked", 2.0f);
            (void)windows;
        }
        return;
    }
    if (InfiniteItemManager::HasInfiniteItem(slot.m_gameItem)) return;
    if (OwnedCount(slot.m_gameItem) > 0) {
        if (slot.selected) {
            OnUnSelect(slot, false);
        } else {
            OnSelect(slot);
        }
        return;
    }
    SaveSelectBoosters();
    UIBuyItem::ShowBuyItem(slot.m_gameItem, [this, index] {
        // The purchase window hides over this one: the slot is selected on the next show, and now.
        m_keepItem[static_cast<std::size_t>(index)] = true;
        OnSelect(pregameItemObjs[static_cast<std::size_t>(index)]);
    });
}

// A locked slot shows just the lock and an unlimited one its timer badge. Otherwise a booster the
// player has none of gets the plus sign, and an owned one shows its count or, once selected, the
// check mark: with 3 owned, a tap replaces the 3 with the mark.
void UIStage::RefreshSlot(PregameItemObj& slot) {
    const bool unlimited = slot.unlocked && InfiniteItemManager::HasInfiniteItem(slot.m_gameItem);
    const int count = OwnedCount(slot.m_gameItem);
    const bool plain = slot.unlocked && !unlimited;
    SetActive(slot.m_infiniteTrans.get(), unlimited);
    SetActive(slot.m_plusImg.get(), plain && count < 1);
    SetActive(slot.m_lockImg.get(), !slot.unlocked);
    SetActive(slot.m_countBg.get(), plain && count >= 1 && !slot.selected);
    SetActive(slot.m_checkMark.get(), plain && slot.selected);
    SetActive(slot.m_itemIcon.get(), slot.unlocked);
    if (slot.m_count) slot.m_count->setText(std::to_string(count));
    const AppSkin* skin = App::Skin();
    if (slot.m_itemBg && !(skin != nullptr && skin->Equals(&AppSkin::Skin2()))) {
        AppExtensions::SetSprite(slot.m_itemBg.get(), unlimited || (plain && slot.selected) ? "c_itemingame_light" : "c_itemingame");
    }
}

// ---------------------------------------------------------------------------------------------
// Start

void UIStage::StartGame() {
    QuilloraPlugin::OnceStepTracker("Stage2Start");
    if (!HeartManager::CanUseHeart()) {
        if (UIWindow* hearts = WindowsAbove::LevelWindow("UIGetMoreHeart")) UIWindowManager::Instance->PopSub(hearts);
        return;
    }
    // A retry rebuilds the level without a change of state: the flow is reset, the old game
    // cleared and the level set up again, in that order, and the top bar and start effect follow
    // only if Init succeeds. A first try changes to the level state instead.
    if (isRetry) {
        if (GameLogic* logic = GameLogic::Instance) {
            logic->EnterFlow(TGameFlow::EGameState_UnStart);
            logic->ClearGame();
            if (logic->Init(-1)) {
                if (UIGameTop* top = logic->GameTop()) top->RefreshGameInfo();
                logic->PlayStartEffect();
            }
        }
    } else if (App::Instance) {
        App::Instance->ChangeState(ScreenStates::NewLevel());
    }
    HeartManager::EnterStageUseHeart();
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        windows->ClearWindowStack();
        windows->ClosePop();
    }
    if (GameLogic::GetGameMode() == GameMode::League) {
        if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("StartChampion");
        if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("StartChampion");
    }
}

void UIStage::OnClickAds() {
    // Checked before the ad as well as in StartGame, so that nobody watches an ad only to be
    // refused for want of a heart.
    if (!HeartManager::CanUseHeart()) {
        if (UIWindow* hearts = WindowsAbove::LevelWindow("UIGetMoreHeart")) UIWindowManager::Instance->PopSub(hearts);
        return;
    }
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (ads == nullptr) return;
    // The reward path runs in the adapter's callback. The day's count and both flags are set
    // before StartGame, so they are in place while the level is being set up.
    ads->ShowAds(m_adsUnitId, [this] {
        LocalUser& user = LocalUser::Current();
        user.SetAdsCountToday(user.AdsCountToday() + 1);
        GameLogic::HasWatchedRetryAds = true;
        GameLogic::UseAdsItem = true;
        StartGame();
    });
}

}  // namespace tovanest
