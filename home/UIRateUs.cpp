/*
 * Runs a rating prompt made of three boards, of which one is visible per showing. OnPreShow picks
 * the board from the module switches and the saved "RateStar", so a rating given on the first
 * board decides what a later showing offers. Star presses only change the window's state;
 * OnFirstClickRate writes the result to DB. The other two boards go through OpenStore, which saves
 * "RatedUser" and closes the window before leaving for the store.
 */
#include "home/UIRateUs.h"

#include <string>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "home/HomeWindows.h"
#include "ui/animation/PresetPlayer.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"

namespace tovanest {
namespace {

void SetShown(platform::Transform* object, bool shown) {
    if (object) object->gameObject().setActive(shown);
}

// Takes a pointer to member so that one helper serves every switch; a missing ModuleSwitch counts
// as off.
bool SwitchOn(ModuleSwitch::SwitchItem ModuleSwitch::*item) {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    return switches && (switches->*item).IsActive();
}

}  // namespace

void UIRateUs::OnCreate() {
    closeBtn1 = GetChildComponent<platform::Button>("CloseBtn1");
    closeBtn2 = GetChildComponent<platform::Button>("CloseBtn2");
    closeBtn3 = GetChildComponent<platform::Button>("CloseBtn3");
    rateBtn1 = GetChildComponent<platform::Button>("RateBtn1");
    rateBtn2 = GetChildComponent<platform::Button>("RateBtn2");
    rateBtn3 = GetChildComponent<platform::Button>("RateBtn3");
    AddClickEvent(rateBtn1.get(), [this] { OnFirstClickRate(); });
    // The first board's close button shares the rate handler, so closing also saves the chosen
    // stars.
    AddClickEvent(closeBtn1.get(), [this] { OnFirstClickRate(); });
    AddClickEvent(rateBtn2.get(), [this] { OnSecondClickRate(); });
    AddClickEvent(rateBtn3.get(), [this] { OnThirdClickRate(); });
    AddClickEvent(closeBtn2.get(), [] { HomeWindows::ClosePop(); });
    AddClickEvent(closeBtn3.get(), [] {
        DB::SetInt("RatedUser", 1);
        HomeWindows::ClosePop();
    });

    firstBoard = Find("FirstBoard", transform.get());
    secondBoard = Find("SecondBoard", transform.get());
    thirdBoard = Find("ThirdBoard", transform.get());
    if (firstBoard) m_firstIdleAnim = firstBoard->gameObject().getComponent<platform::Animation>();
    for (int i = 0; i < kStars; ++i) {
        const auto at = static_cast<std::size_t>(i);
        starBtns[at] = GetChildComponent<platform::Button>("Star" + std::to_string(i));
        // Image and button sit on the same object, so hiding a star image also hides its button.
        // The "starbg" buttons carry the same handler, which lets the player pick a higher rating
        // again.
        if (starBtns[at]) starImgs[at] = starBtns[at]->gameObject().getComponent<platform::UiImage>();
        starBgs[at] = GetChildComponent<platform::Button>("starbg" + std::to_string(i));
        AddClickEvent(starBtns[at].get(), [this, i] { OnClickStar(i); });
        AddClickEvent(starBgs[at].get(), [this, i] { OnClickStar(i); });
    }
    const AppSkin* skin = App::Skin();
    // Looked up for one skin only; elsewhere effect stays empty and SetShown skips it.
    if (skin && *skin == AppSkin::Solvane()) effect = Find("UIEffect_RateUs", transform.get());
}

void UIRateUs::OnPreShow() {
    // Cleared before the early returns, so a countdown left from an earlier showing cannot run on
    // the other boards.
    m_countDown = false;
    if (!SwitchOn(&ModuleSwitch::RateUs)) {
        SetShown(firstBoard.get(), false);
        SetShown(thirdBoard.get(), false);
        SetShown(secondBoard.get(), true);
        return;
    }
    // A saved rating skips the stars: the third board if GoldRate is on, else the second.
    if (DB::GetInt("RateStar", 0) != 0) {
        const bool gold = SwitchOn(&ModuleSwitch::GoldRate);
        SetShown(firstBoard.get(), false);
        SetShown(secondBoard.get(), !gold);
        SetShown(thirdBoard.get(), gold);
        return;
    }
    SetShown(firstBoard.get(), true);
    SetShown(secondBoard.get(), false);
    SetShown(thirdBoard.get(), false);
    if (closeBtn1) closeBtn1->gameObject().setActive(false);
    m_countDown = true;
    // A deadline in real time: shown at 12.0 s, the close button comes in from 15.0 s.
    m_time = platform::Time::realTimeSinceStart() + kCloseDelay;
    InitStar();
}

void UIRateUs::InitStar() {
    for (auto& image : starImgs) {
        if (image) image->gameObject().setActive(true);
    }
    m_clickedStar = false;
    m_currentStar = 0;
}

void UIRateUs::OnShowOver() {
    if (firstBoard && firstBoard->gameObject().activeSelf() && m_firstIdleAnim) m_firstIdleAnim->play();
}

void UIRateUs::OnUpdate() {
    // Clearing the flag below makes the button's entrance play once per showing.
    if (!m_countDown || m_time - platform::Time::realTimeSinceStart() > 0) return;
    m_countDown = false;
    if (closeBtn1) PresetPlayer::Play("ShowBlock", &closeBtn1->gameObject());
}

void UIRateUs::OnClickStar(int index) {
    if (index < 0 || index >= kStars) return;
    // The first star press ends the idle animation and takes the hint objects away with it.
    if (m_firstIdleAnim && m_firstIdleAnim->isPlaying()) {
        m_firstIdleAnim->stop();
        SetShown(effect.get(), false);
        SetShown(Find("Hand", transform.get()), false);
    }
    for (auto& image : starImgs) {
        if (!image) continue;
        platform::Color color = image->color();
        color.a = 1.0f;
        image->setColor(color);
    }
    m_clickedStar = true;
    if (auto* label = GetChildComponent<platform::Text>("RateText1")) label->setColor(platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
    // Index 2 shows stars 0 to 2, hides 3 and 4, and makes the rating 3.
    for (int k = 0; k < kStars; ++k) {
        if (auto& image = starImgs[static_cast<std::size_t>(k)]) image->gameObject().setActive(k <= index);
    }
    m_currentStar = index + 1;
}

void UIRateUs::OnFirstClickRate() {
    // A press with no star chosen only sets the flag and leaves the window open; the next press
    // goes on, with a rating of 0 if still no star was picked.
    if (!m_clickedStar) {
        m_clickedStar = true;
        return;
    }
    DB::SetInt("RateStar", m_currentStar);
    // Only five stars pass. The current stage is saved with them and "RatedUser" stays unwritten
    // here.
    if (m_currentStar > 4) {
        DB::SetInt("FirstRateStage", LocalUser::Current().AvailabeStage);
        if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) ads->ExtendInsertAdPlayTime();
    } else {
        DB::SetInt("RatedUser", 1);
    }
    HomeWindows::ClosePop();
}

void UIRateUs::OpenStore() {
    DB::SetInt("RatedUser", 1);
    HomeWindows::ClosePop();
    // The window closes even when the skin has no store address.
    const AppSkin* skin = App::Skin();
    if (skin && !skin->Url_RateUs.empty()) platform::AppServices::openURL(skin->Url_RateUs);
}

void UIRateUs::OnSecondClickRate() { OpenStore(); }

void UIRateUs::OnThirdClickRate() {
    // OpenStore comes first because it closes the current pop-up; the reward window, itself a
    // pop-up, would otherwise be the one on top.
    OpenStore();
    if (GameRewardManager* rewards = GameRewardManager::Instance) {
        rewards->AppendMoney(kGoldRateMoney, "GoldRate").RefreshResources(true).Show(UIWindowManager::WindowMode::Pop);
    }
}

// The prompt closes only through its own buttons.
void UIRateUs::OnBackKey() {}

}  // namespace tovanest
