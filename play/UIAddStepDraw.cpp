/*
 * Runs one spin of the prize wheel, from the draw to the payout. The prize is drawn and stored
 * before the wheel moves, so the animation only presents a result that is already fixed. Showing
 * the window prepares the tip and the wheel, the end of the show starts the spin, and the end of
 * the spin releases input and pays. Events stay locked from the start of the spin until its
 * completion, so every way out of the spin has to pass through the completion step. A stored
 * counter, shared with the tip text, decides whether the spin is drawn or guaranteed.
 */
#include "play/UIAddStepDraw.h"

#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "play/GameLogic.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "platform/anim/Animation.h"
#include "platform/ui/RichLabel.h"
#include "play/AddStepDrawSetting.h"
#include "play/AnimationSpeed.h"
#include "play/LevelWindow.h"
#include "play/UIAddStep.h"
#include "player/GameRewardManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr const char* kSpinSound = "sound_lottory_spine";
constexpr const char* kSpinClip = "UIAddStepDraw_Idleslow";
// Degrees per second of the spin clip at speed 1.
constexpr float kClipSpeed = 18.0f;

}  // namespace

// Static and fed by its arguments apart from the stored count, so a caller can pass its own `draw`
// and get a repeatable result.
UIAddStepDraw::Spin UIAddStepDraw::PickPrize(const AddStepDrawSetting& setting, bool adsMode, const std::function<int(int)>& draw) {
    Spin spin;
    if (DB::GetInt(kCountKey, 0) >= maxCount) {
        if (!setting.m_configs.empty()) spin.reward = setting.m_configs.front().rewards;
        // The reset belongs to this branch alone. A drawn spin leaves the count as it is, so with
        // a count of 9 the table is drawn and 9 stays stored.
        DB::SetInt(kCountKey, 0);
        return spin;
    }
    const std::vector<RandomCommonReward>& table = adsMode ? setting.m_adsConfigs : setting.m_configs;
    int index = 0;
    // `index` is filled in by the call as the position of the picked entry. When nothing is picked
    // the reward stays empty, and the index still goes through the range check below.
    if (const std::vector<CommonReward>* picked = GameRewardManager::GetRandomReward(table, index, draw)) spin.reward = *picked;
    // StartSpin indexes angleArr with this value without a further check, so it must lie in 0 to 7
    // here. Only the sector shown is replaced; the drawn reward is kept.
    if (index < 0 || index >= static_cast<int>(angleArr.size())) {
        GameDebug::LogError("UIAddStepDraw", "prize " + std::to_string(index) + " has no sector on the wheel; sector 0 is shown");
        index = 0;
    }
    spin.angleIndex = index;
    return spin;
}

float UIAddStepDraw::TurnAngle(int index) {
    if (index < 0 || index >= static_cast<int>(angleArr.size())) index = 0;
    float area = 360.0f - static_cast<float>(angleArr[static_cast<size_t>(index)]);
    // Adds a full turn to short ways so the wheel passes at least one whole round. Sector 2 gives
    // 360 - 90 = 270 and becomes 630, while sector 6 gives 360 + 90 = 450 and stays. The
    // comparison includes 360 itself, which is how sector 0 gets 720.
    if (area <= 360.0f) area += 360.0f;
    return area;
}

void UIAddStepDraw::GetAddStepDrawReward(GameLogic& logic, const std::vector<CommonReward>& rewards) {
    AddStepConfig moves;
    for (const CommonReward& reward : rewards) {
        if (reward.type == ResType::Item) {
            for (int i = 0; i < reward.count; ++i) {
                // One entry is queued per unit, and its last argument is the queue's size before
                // the entry goes in. With two entries queued, a count of 3 adds entries numbered
                // 2, 3 and 4.
                logic.m_prePlayingItem.emplace_back(reward.gameItem, PrePlayingItems::Type::AddStep, static_cast<int>(logic.m_prePlayingItem.size()));
            }
        } else if (reward.type == ResType::Step) {
            // Several step entries in one prize are summed and handed over in a single call after
            // the loop.
            moves.step += reward.count;
        }
    }
    // As an ad continue: the moves and the resumed play, without counting a bought continue.
    logic.AddStepExtras(moves, true, false, false);
}

void UIAddStepDraw::OnCreate() {
    m_remainTip = GetChildComponent<platform::RichLabel>("Tips");
    platform::Transform* wheel = Find("Wheel", transform.get());
    // Without a wheel both references stay empty, and StartSpin then takes its path that pays
    // without spinning.
    if (wheel == nullptr) return;
    m_wheelAnim = wheel->gameObject().getComponent<platform::Animation>();
    // The template's curve drives the spin; a wheel without one still turns and stops, starting at
    // full speed and slowing to a stop.
    AnimationSpeed* speed = wheel->gameObject().getComponent<AnimationSpeed>();
    if (speed == nullptr) {
        GameDebug::LogError("UIAddStepDraw", "the wheel has no AnimationSpeed; it spins by a default curve");
        speed = &wheel->gameObject().addComponent<AnimationSpeed>();
        speed->curve = platform::AnimationCurve({{0.0f, 1.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    }
    animSpeed = speed;
}

void UIAddStepDraw::OnPreShow() {
    const int count = DB::GetInt(kCountKey, 0);
    if (platform::RichLabel* tips = m_remainTip.get()) {
        if (count < maxCount) {
            std::string text = LocalizationManager::GetLocalizationStr("UI_AddStep_Draw_Tips_A");
            // Puts the number of spins left before the guaranteed one in place of the first "{0}",
            // which is three characters long. A stored count of 7 shows 3. A text without the mark
            // is shown unchanged.
            if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(maxCount - count));
            tips->setText(text);
        } else {
            tips->setText(LocalizationManager::GetLocalizationStr("UI_AddStep_Draw_Tips_CanGet_A"));
        }
    }
    if (AnimationSpeed* speed = animSpeed.get()) speed->ResetAnim();
    if (platform::Animation* anim = m_wheelAnim.get()) anim->setEnabled(true);
}

void UIAddStepDraw::OnShowOver() { StartSpin(); }

void UIAddStepDraw::StartSpin() {
    GameAudioManager::PlaySound(kSpinSound);
    LockEvent();
    // This has to come after OnPreShow has built the tip, because a guaranteed spin sets the count
    // back to 0 here.
    Spin spin = PickPrize(AddStepDrawSetting::Instance(), adsMode, Draw);
    m_reward = std::move(spin.reward);
    angleIndex = spin.angleIndex;
    m_addStep = false;
    // One step entry anywhere makes the whole prize a moves prize, and PayPrize chooses its route
    // by this flag.
    for (const CommonReward& reward : m_reward) m_addStep = m_addStep || reward.type == ResType::Step;
    m_endAngle = static_cast<float>(angleArr[static_cast<size_t>(angleIndex)]);
    const float area = TurnAngle(angleIndex);
    AnimationSpeed* speed = animSpeed.get();
    if (speed != nullptr && speed->CanPlay()) {
        speed->SetDurationByArea(kClipSpeed, area).OnAllComplete([this] { OnSpinOver(); }).Play(kSpinClip);
    } else {
        // A wheel that cannot turn would hold the level for good: the prize is paid at once.
        GameDebug::LogError("UIAddStepDraw", "the wheel has no animation to spin; the prize is paid at once");
        // The completion is called directly so that the event lock taken above is released on this
        // path too.
        OnSpinOver();
    }
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("StepSpin");
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("StepSpin");
}

void UIAddStepDraw::OnSpinOver() {
    UnLockEvent();
    PayPrize();
    GameAudioManager::StopSound(kSpinSound, 0.2f);
}

void UIAddStepDraw::PayPrize() {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (m_addStep) {
        m_addStep = false;
        // The action gets its own copy of the prize and does not capture the window, so it can run
        // after the window has closed.
        std::vector<CommonReward> prize = m_reward;
        auto resume = [prize] {
            if (GameLogic* logic = GameLogic::Instance) GetAddStepDrawReward(*logic, prize);
        };
        // The resume is handed to the closing call only when this window is the top pop. Otherwise
        // there is nothing of its own to close and play resumes directly.
        if (windows != nullptr && windows->CurrentPop() == this) windows->ClosePop(resume);
        else resume();
        return;
    }
    GameRewardManager* rewards = GameRewardManager::Instance;
    if (rewards == nullptr) {
        GameDebug::LogError("UIAddStepDraw", "no reward manager: the prize cannot be paid");
        return;
    }
    for (const CommonReward& reward : m_reward) {
        if (reward.type == ResType::Money) rewards->AppendMoney(reward.count, adsMode ? "StepDraw_ADS" : "StepDraw");
    }
    // The offer is popped again from the completion of the reward reveal, not straight after the
    // money is added.
    rewards->OnAllComplete([] { PopLevelWindow<UIAddStep>(); }).Show(GameRewardManager::WindowMode::Pop);
}

}  // namespace tovanest
