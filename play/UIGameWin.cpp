/*
 * Runs the window after a won level: the coins earned, the win-streak board, the offer to multiply
 * the coins by watching an ad, and the way home. Showing it has two stages: OnPreShow settles the
 * ad placement, the buttons and the look, then OnShowOver starts the streak bar and the timing
 * game, which OnUpdate advances through progressDownTime and m_curLevel. The ad buttons end in
 * PayAdReward, which credits the coins and, after a delay, calls OnClickContinue; the other
 * buttons reach it directly or with an insert ad after it. m_continued lets that exit happen once
 * per showing.
 */
#include "play/UIGameWin.h"

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/GameMode.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "ui/effects/GameExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/Timer.h"
#include "framework/data/SettingParts.h"
#include "play/GameWinLittleGameConfig.h"
#include "ui/widgets/HomeHud.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "play/AutoTestRun.h"
#include "play/LevelEvents.h"
#include "player/GlobalVars.h"
#include "player/IfWindowAlive.h"
#include "player/LocalUser.h"
#include "player/ScreenStates.h"
#include "ui/animation/AgileDB.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode2Agile.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {

namespace {

constexpr const char* kAdsInserts[] = {"GameWinInsert1", "GameWinInsert2", "GameWinInsert3"};

template <class C>
void ShowPart(C* part, bool active) {
    if (part != nullptr) part->gameObject().setActive(active);
}

void SetText(platform::RichLabel* label, const std::string& text) {
    if (label != nullptr) label->setText(text);
}

// A null sprite name means keep the picture already there; the Look rows rely on it for the parts
// an edition leaves unchanged.
void SetSprite(platform::UiImage* image, const char* sprite) {
    if (image != nullptr && sprite != nullptr) AppExtensions::SetSprite(image, sprite);
}

// At most 7 significant digits and no trailing zeros: 1.5 reads "1.5", 2 reads "2".
std::string General(float value) {
    std::ostringstream out;
    // Precision counts significant digits here, not decimals. A float 1.2 is held as about
    // 1.2000000477, and seven digits print it as 1.2.
    out.precision(7);
    out << value;
    return out.str();
}

// Whether the animation data holds the preset (without data the presets run as timed stand-ins).
bool HasPreset(const char* preset) {
    const AgileDB* db = AgileDB::Instance();
    return db == nullptr || db->GetAgile(preset) != nullptr;
}

// Without the setting a default-built config is handed out, so callers need no null test; it is
// static because the reference outlives the call.
const GameWinLittleGameConfig& LittleGameConfig() {
    static const GameWinLittleGameConfig none{};
    const GameWinLittleGameConfig* config = SettingParts::Get<GameWinLittleGameConfig>();
    return config != nullptr ? *config : none;
}

std::string Localised(const char* key, int number) {
    std::string text = LocalizationManager::GetLocalizationStr(key);
    const std::string value = std::to_string(number);
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// The window's look per edition and difficulty: head, background, middle board, the three button
// kinds, the win-streak board and its bar's background (none: unchanged).
struct Look {
    const char* head;
    const char* bg;
    const char* boardMid;
    const char* noAds;
    const char* doubleBtn;
    const char* continueBtn;
    const char* sailBoard;
    const char* progressBg;
};
// In both tables the row is the difficulty's numeric value, 0 to 2, so the order of the rows must
// follow the StageDifficuty values.
constexpr Look kFirstEdition[] = {
    {"c_boardbanner1", "g_bar3_1", "c_board1_1", "c_btn_green_blue", "c_btn_blue_blue", "c_btn_red_blue", "c_board6", nullptr},
    {"c_boardbanner2", "g_bar3_2", "c_board1_2", "c_btn_green_red", "c_btn_blue_red", "c_btn_red_red", "c_board6_1", nullptr},
    {"c_boardbanner3", "g_bar3_3", "c_board1_3", "c_btn_green_purple", "c_btn_blue_purple", "c_btn_red_purple", "c_board6_2", nullptr},
};
constexpr Look kSecondEdition[] = {
    {nullptr, "c_bar4", "c_board1_1", nullptr, nullptr, nullptr, "c_board6", "progress_bg_blue"},
    {nullptr, "c_bar4_1", "c_board1_2", nullptr, nullptr, nullptr, "c_board6_1", "progress_bg_purple"},
    {nullptr, "c_bar4_2", "c_board1_3", nullptr, nullptr, nullptr, "c_board6_2", "progress_bg_red"},
};

}  // namespace

// The four limits must rise, as the first one above x decides. They cut the line's path into five
// stretches worth 1, 2, 3, 2 and 1. An x exactly on a limit belongs to the stretch after it: x
// equal to lineInterval[1] gives 3.
int UIGameWin::GetZoneLevel(float x) {
    if (x < lineInterval[0]) return 1;
    if (x < lineInterval[1]) return 2;
    if (x < lineInterval[2]) return 3;
    if (x < lineInterval[3]) return 2;
    return 1;
}

// Difficulties count from 0 and placements from 1: value 0 asks for GameWinNew1 and value 2 for
// GameWinNew3.
std::string UIGameWin::RewardAdsPlacement(bool gameGroup, StageData::StageDifficuty difficulty) {
    if (!gameGroup) return "GameWin";
    return "GameWinNew" + std::to_string(static_cast<int>(difficulty) + 1);
}

void UIGameWin::ChangeToMapState() {
    if (App::Instance == nullptr) return;
    App::Instance->ChangeState(ScreenStates::NewHome(LocalUser::Current().CurrentViewRoomIndex));
}

bool UIGameWin::Subscribed() { return LevelEvents::Subscribed(); }

StageData::StageDifficuty UIGameWin::Difficulty() {
    return GlobalVars::CurStageData ? GlobalVars::CurStageData->Difficuty : StageData::StageDifficuty::Normal;
}

// The ad is offered only in levels of type Normal, where this equals GetFinishRewardCoin. That
// keeps the sums shown by the little game, which read GetFinishRewardCoin directly, in step with
// the payout computed from here.
int UIGameWin::BookedReward() const {
    const GameLogic* logic = GameLogic::Instance;
    if (logic == nullptr) return 0;
    const bool timeReward = logic->gameArea != nullptr && logic->gameArea->StageType == StageData::StageType::TimeReward;
    return timeReward ? logic->GetStageRewardCoin() : logic->GetFinishRewardCoin();
}

void UIGameWin::OnCreate() {
    continueBtn = GetChildComponent<platform::Button>("ContinueBtn");
    doubleBtn = GetChildComponent<platform::Button>("DoubleBtn");
    noAdsBtn = GetChildComponent<platform::Button>("NoAdsBtn");
    tribleBtn = GetChildComponent<platform::Button>("TribleBtn");
    newDoubleBtn = GetChildComponent<platform::Button>("NewDoubleBtn");
    levelNum = GetChildComponent<platform::RichLabel>("LevelText");
    midDiamondCount = GetChildComponent<platform::RichLabel>("DiamondCount");
    midDiamondGreen = GetChildComponent<platform::RichLabel>("DiamondGreen");
    settingSailTitle = GetChildComponent<platform::RichLabel>("SettingSailTitle");
    settingSailBoard = Find("SettingSailBoard", transform.get());
    if (platform::Transform* board = settingSailBoard.get()) {
        settingSailLv = GetChildComponent<platform::RichLabel>("ProgressText", board);
        settingSailProgress = GetChildComponent<platform::UiImage>("Progress", board);
        settingSailIcon = GetChildComponent<platform::UiImage>("SettingSailIcon", board);
        settingSailProgressBg = GetChildComponent<platform::UiImage>("ProgressBg", board);
    }
    m_head = GetChildComponent<platform::UiImage>("Head");
    m_midBg = GetChildComponent<platform::UiImage>("Bg");
    m_midBoard = GetChildComponent<platform::UiImage>("BoardMid");
    m_diamondCount = GetChildComponent<platform::RichLabel>("TextMoneyCount");
    m_littleGamePart = Find("LittleGamePart", transform.get());
    // PText1 goes to place 0 and PText5 to place 4; PrepareLittleGame fills them by zone 1 to 5
    // with the same shift.
    for (int i = 0; i < 5; ++i) {
        m_littleGameText[static_cast<size_t>(i)] = GetChildComponent<platform::RichLabel>("PText" + std::to_string(i + 1));
    }
    if (platform::Button* button = newDoubleBtn.get()) {
        m_littleGameDiamondCount = GetChildComponent<platform::RichLabel>("Txt", &button->gameObject().transform());
    }
    m_line = Find("Line", transform.get());
    if (platform::Transform* line = m_line.get()) m_loopAgile = line->gameObject().getComponent<UIAgileObject>();
    if (platform::Transform* part = m_littleGamePart.get()) m_vipTag = Find("VipTag", part);

    AddClickEvent(continueBtn.get(), [this] { OnShowInsertAds(); });
    AddClickEvent(noAdsBtn.get(), [this] { OnClickContinue(); });
    AddClickEvent(doubleBtn.get(), [this] { OnClickDouble(); });
    // Both buttons share one handler: RefreshButtons shows one of them by subscription, and
    // OnClickDouble reads the subscription itself to choose two or three times the reward.
    AddClickEvent(tribleBtn.get(), [this] { OnClickDouble(); });
    AddClickEvent(newDoubleBtn.get(), [this] { OnClickNewDoubleBtn(); });
}

void UIGameWin::OnPreShow() {
    // Reset for each showing: a window object shown again would otherwise refuse to leave, as
    // OnClickContinue returns at once when m_continued is set.
    m_continued = false;
    m_playingGame = false;
    GameAudioManager::Pause(0.5f);
    Timer::AddDelayFunc(0.5f, [] { GameAudioManager::PlaySound("sound_gamewin"); });
    QuilloraPlugin::OnceStepTracker("GameWin");
    const StageData::StageDifficuty difficulty = Difficulty();
    const bool gameGroup = GlobalVars::IsGameWinBUser();
    // The placement has to be known before RefreshButtons, which asks the ad adapter about exactly
    // this name.
    m_curRewardAds = RewardAdsPlacement(gameGroup, difficulty);
    RefreshButtons(gameGroup);

    const LocalUser& user = LocalUser::Current();
    // The level shown is one below AvailabeStage, so 12 reads as level 11; with FinishAllStage set
    // the number is shown as it is. In League mode the league's own stage replaces it when there
    // is one.
    int level = user.FinishAllStage ? user.AvailabeStage : user.AvailabeStage - 1;
    if (GameLogic::GetGameMode() == GameMode::League) {
        if (std::optional<int> league = LevelEvents::LeagueStage()) level = *league;
    }
    SetText(levelNum.get(), Localised("UIStage_Title", level));
    RefreshSettingSail();
    ShowPart(midDiamondCount.get(), true);
    SetText(midDiamondCount.get(), std::to_string(BookedReward()));
    ShowPart(midDiamondGreen.get(), false);
    RefreshLook(difficulty);
    if (gameGroup) PrepareLittleGame(difficulty);
    SetText(m_diamondCount.get(), std::to_string(user.Money));
}

// There are three outcomes. An ad for the game group brings the little game, its reward button and
// continue. An ad for others brings the double button, or the triple one for subscribers, plus
// continue. Without an ad noAdsBtn stands alone; it leaves through OnClickContinue, so no insert
// ad follows.
void UIGameWin::RefreshButtons(bool gameGroup) {
    const GameLogic* logic = GameLogic::Instance;
    const bool normalLevel = logic != nullptr && logic->gameArea != nullptr && logic->gameArea->StageType == StageData::StageType::Normal;
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    m_adOffered = normalLevel && ads != nullptr && ads->IsActive(m_curRewardAds, true) && LocalUser::Current().IsNeedWatchAds();
    platform::Transform* continueTrans = continueBtn ? &continueBtn->gameObject().transform() : nullptr;
    if (m_adOffered && gameGroup) {
        if (continueTrans != nullptr && App::Skin() == AppSkin::Solvane()) continueTrans->setAnchoredPosition({0.0f, -461.0f});
        if (platform::Transform* part = m_littleGamePart.get()) part->gameObject().setActive(true);
        ShowPart(newDoubleBtn.get(), true);
        ShowPart(doubleBtn.get(), false);
        ShowPart(tribleBtn.get(), false);
        ShowPart(continueBtn.get(), true);
        ShowPart(noAdsBtn.get(), false);
        return;
    }
    if (platform::Transform* part = m_littleGamePart.get()) part->gameObject().setActive(false);
    ShowPart(newDoubleBtn.get(), false);
    // Puts back the position that the little-game layout may have changed at an earlier showing.
    if (continueTrans != nullptr) continueTrans->setAnchoredPosition({0.0f, -159.0f});
    ShowPart(doubleBtn.get(), m_adOffered && !Subscribed());
    ShowPart(tribleBtn.get(), m_adOffered && Subscribed());
    ShowPart(continueBtn.get(), m_adOffered);
    ShowPart(noAdsBtn.get(), !m_adOffered);
}

void UIGameWin::RefreshLook(StageData::StageDifficuty difficulty) {
    const int d = static_cast<int>(difficulty);
    // Both tables and both font lists have three entries, so another difficulty value leaves the
    // look as it is instead of reading past them.
    if (d < 0 || d > 2) return;
    const bool first = App::Skin() == AppSkin::Solvane();
    const Look& look = first ? kFirstEdition[d] : kSecondEdition[d];
    SetSprite(m_head.get(), look.head);
    SetSprite(m_midBg.get(), look.bg);
    SetSprite(m_midBoard.get(), look.boardMid);
    if (platform::Button* b = noAdsBtn.get()) SetSprite(b->gameObject().getComponent<platform::UiImage>(), look.noAds);
    for (platform::Button* b : {doubleBtn.get(), tribleBtn.get()}) {
        if (b != nullptr) SetSprite(b->gameObject().getComponent<platform::UiImage>(), look.doubleBtn);
    }
    if (platform::Button* b = continueBtn.get()) SetSprite(b->gameObject().getComponent<platform::UiImage>(), look.continueBtn);
    if (platform::Transform* board = settingSailBoard.get()) SetSprite(board->gameObject().getComponent<platform::UiImage>(), look.sailBoard);
    SetSprite(settingSailProgressBg.get(), look.progressBg);
    // The title font: the language's font with the look's colour, on the level number in the first
    // edition and on the win-streak title in the second.
    static constexpr const char* kFirstFonts[] = {"-blue", "-red", "-purple"};
    static constexpr const char* kSecondFonts[] = {"-purple", "-pink", "-red"};
    // The same index picks the suffix: difficulty 1 asks for the language font with -red in the
    // first edition and -pink in the second. If no such material is found, the label keeps its
    // present one.
    const std::string font = LocalizationManager::GetLanguageFont() + (first ? kFirstFonts[d] : kSecondFonts[d]);
    if (platform::Ref<platform::Material> material = GameBundleManager::GetAsset<platform::Material>(font); material != nullptr) {
        if (platform::RichLabel* label = first ? levelNum.get() : settingSailTitle.get()) label->setMaterial(material);
    }
}

void UIGameWin::RefreshSettingSail() {
    WinStreakState* sail = LevelEvents::Sail();
    platform::Transform* board = settingSailBoard.get();
    if (board == nullptr) return;
    if (sail == nullptr || !sail->m_isActive) {
        board->gameObject().setActive(false);
        LayOutMiddle(false);
        return;
    }
    board->gameObject().setActive(true);
    LayOutMiddle(true);
    // With the win effect pending the board first shows the previous step, and OnShowOver carries
    // it on. For TmpProgress 2 it opens at 1/3 and then runs to 2/3.
    if (sail->needPlayWinEffect) {
        ShowSettingSailStep(sail->TmpProgress - 1, 0.0f);
        return;
    }
    ShowSettingSailStep(sail->TmpProgress, 0.0f);
    PlaySailEffect("Effect_SailconGlow");
}

// The diamonds won share the panel with the win-streak board, or have its middle to themselves.
void UIGameWin::LayOutMiddle(bool withSail) {
    platform::UiImage* board = m_midBoard.get();
    if (board == nullptr) return;
    platform::Transform& t = board->transform();
    t.setAnchoredPosition({0.0f, withSail ? 150.0f : 90.0f});
    t.setSizeDelta({800.0f, withSail ? 300.0f : 480.0f});
    if (platform::Transform* icon = Find("DiamondIcon", &t)) {
        icon->setSizeDelta(withSail ? platform::Vector2{120.0f, 120.0f} : platform::Vector2{180.0f, 180.0f});
    }
}

void UIGameWin::PlaySailEffect(const char* effectName) {
    EffectManager* effects = EffectManager::Instance;
    platform::UiImage* icon = settingSailIcon.get();
    if (effects == nullptr || icon == nullptr) return;
    auto effect = effects->CreateEffect<ParticleEffect>(effectName);
    effect->SetTarget(icon->gameObject().transform()).SetLocalPosition({0.0f, 0.0f, 0.0f}).SetScale({100.0f, 100.0f, 1.0f});
    effect->Play();
}

// An animTime of 0 sets the bar at once. A longer one leaves the bar to OnUpdate, while text, icon
// and light change immediately; progressEndLevel must then already hold the step, because OnUpdate
// fills towards that field.
void UIGameWin::ShowSettingSailStep(int step, float animTime) {
    if (animTime == 0.0f && settingSailProgress) settingSailProgress->setFillAmount(static_cast<float>(step) / 3.0f);
    SetText(settingSailLv.get(), std::to_string(step) + "/3");
    if (settingSailIcon) AppExtensions::SetSprite(settingSailIcon.get(), "a_sail" + std::to_string(step));
    if (platform::Transform* board = settingSailBoard.get()) {
        if (platform::Transform* light = Find("Light", board)) light->gameObject().setActive(step > 0);
    }
    progressDownTotalTime = animTime;
    progressDownTime = animTime;
}

void UIGameWin::PrepareLittleGame(StageData::StageDifficuty difficulty) {
    const GameWinLittleGameConfig& config = LittleGameConfig();
    const bool vip = Subscribed();
    // The labels are read by zone 1 to 5, but the button's sum and the payout use the level 1 to 3
    // from GetZoneLevel. The two agree along the whole line only if the config gives zone 4 the
    // factor of 2 and zone 5 that of 1.
    for (int zone = 1; zone <= 5; ++zone) {
        SetText(m_littleGameText[static_cast<size_t>(zone - 1)].get(), "x" + General(config.GetConfig(difficulty, zone, vip)));
    }
    // The line's start at 0 and level 3 belong together, 0 being taken for the middle stretch.
    // Once the game runs, OnUpdate corrects m_curLevel if the line is elsewhere.
    if (platform::Transform* line = m_line.get()) line->setAnchoredPosition({0.0f, 0.0f});
    m_curLevel = 3;
    const GameLogic* logic = GameLogic::Instance;
    const int reward = logic != nullptr ? logic->GetFinishRewardCoin() : 0;
    // Fractions are rounded up: a factor of 1.5 on 25 coins shows 38, not 37.
    SetText(m_littleGameDiamondCount.get(), std::to_string(static_cast<int>(std::ceil(config.GetConfig(difficulty, 3, vip) * reward))));
    if (platform::Transform* tag = m_vipTag.get()) tag->gameObject().setActive(vip);
}

void UIGameWin::OnShowOver() {
    WinStreakState* sail = LevelEvents::Sail();
    if (sail != nullptr && sail->m_isActive && sail->needPlayWinEffect) {
        progressEndLevel = sail->TmpProgress;
        PlaySailEffect("Effect_SailWIn");
        // The step is captured by value, so a later change to the streak doesn't reach the delayed
        // call. The flag is cleared right after, without waiting for the delay, so another showing
        // doesn't repeat the effect.
        Timer::AddDelayFunc(0.16f, IfWindowAlive(*this, [this, step = sail->TmpProgress] { ShowSettingSailStep(step, 0.7f); }));
        sail->needPlayWinEffect = false;
    }
    // The timing game runs for the whole game group; it is seen only where the ad is offered.
    if (GlobalVars::IsGameWinBUser()) {
        m_playingGame = true;
        // The swing plays on the line's own animation object, which needs the animation data.
        const AgileDB* db = AgileDB::Instance();
        if (UIAgileObject* agile = m_loopAgile.get(); agile != nullptr && db != nullptr && db->GetAgile("UIGameWin_LittleGame") != nullptr) {
            agile->SetTimeScale(GlobalVars::GetNewGameWinTimeScale());
            agile->Play("UIGameWin_LittleGame");
        }
    }
    // A developer auto-test run has nobody to press a button: it goes home at once.
    if (AutoTestRun::On()) OnClickContinue();
}

void UIGameWin::OnUpdate() {
    // progressDownTime is the time left. It starts from the same animTime as
    // progressDownTotalTime, so the division is reached only with a total above 0. With end level
    // 2 and 0.7 s in all, 0.35 s left gives (2 - 0.5) / 3 = 0.5. When time runs out the fill is
    // exactly 2 / 3, however far the last frame overshot.
    if (progressDownTime > 0.0f) {
        progressDownTime -= Timer::s_deltaTime;
        float fill = static_cast<float>(progressEndLevel) / 3.0f;
        if (progressDownTime > 0.0f) {
            fill = (static_cast<float>(progressEndLevel) - progressDownTime / progressDownTotalTime) / 3.0f;
        } else {
            progressDownTime = 0.0f;
        }
        if (settingSailProgress) settingSailProgress->setFillAmount(fill);
    }
    if (!m_playingGame) return;
    platform::Transform* line = m_line.get();
    if (line == nullptr) return;
    const int level = GetZoneLevel(line->anchoredPosition().x);
    if (level == m_curLevel) return;
    const float scale = GlobalVars::GetNewGameWinTimeScale();
    if (platform::RichLabel* txt = m_littleGameDiamondCount.get(); txt != nullptr && HasPreset("UIGameWin_TextScale")) {
        if (AgileManager::Mode2Agile* mode = AgileManager::Mode2("UIGameWin_TextScale", &txt->gameObject())) {
            // Each level adds 0.2 to the size: level 1 is 1.0, level 2 is 1.2 and level 3 is 1.4.
            // The start comes from m_curLevel, so that field may only be updated after this.
            const float from = 1.0f + 0.2f * static_cast<float>(m_curLevel - 1);
            const float to = 1.0f + 0.2f * static_cast<float>(level - 1);
            mode->ScaleFromTo({from, from, 1.0f}, {to, to, 1.0f})->SetTimeScale(scale);
            mode->Play();
        }
    }
    m_curLevel = level;
    const GameLogic* logic = GameLogic::Instance;
    const int reward = logic != nullptr ? logic->GetFinishRewardCoin() : 0;
    SetText(m_littleGameDiamondCount.get(),
            std::to_string(static_cast<int>(std::ceil(LittleGameConfig().GetConfig(Difficulty(), level, Subscribed()) * reward))));
}

// count is the whole sum shown and credited, not the increase: 40 booked and doubled gives 80, and
// the green number runs from 40 to 80. The day's ad count rises here, together with the payout.
void UIGameWin::PayAdReward(int count, const std::string& source, float continueDelay) {
    LocalUser& user = LocalUser::Current();
    user.SetAdsCountToday(user.AdsCountToday() + 1);
    GameAudioManager::PlaySound("sound_ads_adddiamond");
    LockEvent();
    const int booked = BookedReward();
    ShowPart(midDiamondCount.get(), false);
    ShowPart(midDiamondGreen.get(), true);
    SetText(midDiamondGreen.get(), std::to_string(booked));
    HomeHud::SetGameWinReward(count, 1);
    user.AddMoney(count, source);
    LocalUser::RefreshAddMoney(0);
    // Leaving waits for two stages: the number runs for 1 s, then continueDelay passes. That makes
    // about 2 s after OnClickDouble's payout and 1.2 s after the little game's.
    GameExtensions::DONumber(midDiamondGreen.get(), static_cast<float>(count), 1.0f,
                             IfWindowAlive(*this, [this, continueDelay] {
                                 Timer::AddDelayFunc(continueDelay, IfWindowAlive(*this, [this] { OnClickContinue(); }));
                             }));
}

void UIGameWin::OnClickDouble() {
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (ads == nullptr) return;
    // The payout sits in the callback handed to ShowAds, and the reward is worked out only there.
    // With 30 booked a subscriber gets 90 and others get 60.
    ads->ShowAds(m_curRewardAds, IfWindowAlive(*this, [this] {
        const int booked = BookedReward();
        PayAdReward(Subscribed() ? booked * 3 : booked * 2, "GameWinAds", 1.0f);
    }));
}

void UIGameWin::OnClickNewDoubleBtn() {
    // The timing game stops before the ad opens. OnUpdate then leaves m_curLevel alone, and the
    // callback pays for the level held at the tap, however long the ad takes.
    m_playingGame = false;
    if (UIAgileObject* agile = m_loopAgile.get()) agile->Stop(false);
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (ads == nullptr) return;
    ads->ShowAds(m_curRewardAds, IfWindowAlive(*this, [this] {
        const float factor = LittleGameConfig().GetConfig(Difficulty(), m_curLevel, Subscribed());
        const int count = static_cast<int>(std::ceil(factor * static_cast<float>(BookedReward())));
        // The button's sum runs down to 0 in the same second in which PayAdReward runs the green
        // number up.
        GameExtensions::DONumber(m_littleGameDiamondCount.get(), 0.0f, 1.0f);
        PayAdReward(count, m_curRewardAds, 0.2f);
    }));
}

void UIGameWin::OnClickContinue() {
    // Several ways lead here, among them the buttons and the delayed call after an ad reward; the
    // flag lets only the first one change the state.
    if (m_continued) return;
    m_continued = true;
    LockEvent();
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        // Tested because ClosePop names no window: with another one on top, that one would be
        // closed instead.
        if (windows->CurrentPop() == this) windows->ClosePop();
    }
    ChangeToMapState();
}

void UIGameWin::OnShowInsertAds() {
    // Read before OnClickContinue sets it, so a repeated press brings no further ad.
    const bool continued = m_continued;
    OnClickContinue();
    // The window may already be closed at this point, so the rest works with locals and statics
    // only. A recorded purchase rules out the insert ad.
    if (continued || LevelEvents::totalPurchase > 0) return;
    // With a stored value of 20, stage 19 gets no ad and stage 20 goes on to the placements;
    // without a stored value the limit is 0.
    if (GlobalVars::CurStageNum < DB::GetInt("ADS_V_COUNT", 0)) return;
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (ads == nullptr) return;
    // The placements are tried in order, and the first for which ShowAds returns true ends the
    // search, so one press shows at most one of them.
    for (const char* placement : kAdsInserts) {
        if (ads->ShowAds(placement)) return;
    }
}

}  // namespace tovanest
