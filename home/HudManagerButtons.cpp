/*
 * Brings the home screen's event and shop buttons in line with the managers behind them. The
 * refresh methods share a pattern: look up a manager singleton, treat a missing one as inactive,
 * show or hide the button, and touch its texts, sprites and colours only while it is active.
 * RefreshData runs them when the hud comes back from hidden. The battle pass and piggy bank
 * buttons hold back a fresh gain until their animations have played, so their refresh depends on
 * flags which those animations clear. The collection event's title bar is a window of its own that
 * is created on demand and moved into the main page.
 */
#include <exception>
#include <string>

#include "events/BattlePassManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"
#include "events/SevenDayRewardManager.h"
#include "events/UICollectElementTitle.h"
#include "home/MapState.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/app/State.h"
#include "home/HudManager.h"
#include "home/RemindDotManager.h"
#include "platform/scene/Color.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/BeginnerAdsGiftManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/EndlessRewardsManager.h"
#include "shop/PiggyBankConfig.h"
#include "shop/PiggyBankManager.h"
#include "shop/SubscribeManager.h"

namespace tovanest {

namespace {

// A null ref is skipped, and setActive is called only on a change, so a refresh that finds nothing
// new leaves the object alone.
template <class C>
void SetShown(const platform::Ref<C>& component, bool shown) {
    if (component && component->gameObject().activeSelf() != shown) component->gameObject().setActive(shown);
}

void SetShown(const platform::Ref<platform::SceneObject>& obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->setActive(shown);
}

void SetText(const platform::Ref<platform::RichLabel>& label, const std::string& text) {
    if (label && label->text() != text) label->setText(text);
}

// The localised format of `key` with one argument; a broken format is logged and shows as it is.
std::string Formatted(std::string_view key, int value) {
    // Read before the try, so the handler still has the raw text to return.
    const std::string text = LocalizationManager::GetLocalizationStr(key);
    try {
        return platform::format(text, value);
    } catch (const std::exception& e) {
        GameDebug::LogError(HudManager::kTag, std::string(key) + ": " + e.what());
        return text;
    }
}

// Null when the button is missing or has nothing of that name under it, so callers have to test
// the result before using it.
platform::SceneObject* Child(const platform::Ref<platform::Button>& button, std::string_view name) {
    platform::Transform* found = button ? AppExtensions::FindTransform(&button->gameObject().transform(), name) : nullptr;
    return found ? &found->gameObject() : nullptr;
}

}  // namespace

void HudManager::RefreshSubscription() {
    const SubscribeManager* vip = SubscribeManager::Instance;
    // A missing manager gives false here, which is why vip can be used without a check after the
    // early return.
    const bool active = vip && vip->m_isActive;
    SetShown(buttonSubscription, active);
    if (!active) return;
    SetText(textSubscription,
            LocalizationManager::GetLocalizationStr(vip->isSubscribed ? "UISubscription_Privilege" : "UISubscription_FreeTrail"));
}

void HudManager::RefreshBattlePass() {
    const BattlePassManager* pass = BattlePassManager::instance;
    const bool active = pass && pass->m_isActive;
    SetShown(buttonBattlePass, active);
    // While gained experience waits to be played, the dot and its number keep their old values.
    // PlayBattleCollectAnimation calls this method again when its last icon lands.
    if (!active || pass->lastAddExp > 0) return;
    const int count = RemindDotManager::Instance ? RemindDotManager::Instance->BattlePassRewardCount() : 0;
    SetShown(battlePassDot, count > 0);
    // With a count of 0 the old number stays in the label, hidden along with the dot.
    if (count > 0) SetText(textBattlePassCount, std::to_string(count));
}

void HudManager::RefreshPiggyBank() {
    const PiggyBankManager* piggy = PiggyBankManager::Instance;
    const bool active = piggy && piggy->m_isActive;
    SetShown(buttonPiggyBank, active);
    if (!active) return;
    const int level = LocalUser::Current().PiggyLevel;
    // Levels count from 0 and the sprites from 1: level 0 shows a_bank_piggy_big1.
    if (imgPiggyBankIcon) AppExtensions::SetSprite(imgPiggyBankIcon.get(), "a_bank_piggy_big" + std::to_string(level + 1));
    int number = piggy->CurDiamondCount();
    float fill = piggy->CurProgress();
    // Until the add animation has run, the button shows the amount before the gain. With 120
    // diamonds, 20 of them new, and a level maximum of 400, it shows 100 and a bar at 0.25;
    // PlayPiggyBankAddAnimation then rolls both up to the current values.
    if (piggy->needPlayAddAnimWhenHudShow) {
        number = piggy->CurDiamondCount() - piggy->CurAddCount();
        const std::vector<int>& most = PiggyBankConfig::Instance().maxReward;
        // The level is used as an index and its maximum as a divisor, so both are checked first. A
        // level outside the table, or one with no positive maximum, shows an empty bar.
        const bool known = level >= 0 && level < static_cast<int>(most.size()) && most[static_cast<size_t>(level)] > 0;
        fill = known ? static_cast<float>(number) / static_cast<float>(most[static_cast<size_t>(level)]) : 0.0f;
    }
    SetText(textPiggyBankCount, std::to_string(number));
    if (imgPiggyBankProgress) imgPiggyBankProgress->setFillAmount(fill);
}

void HudManager::RefreshCollectElement() {
    const CollectElementManager* collect = CollectElementManager::instance;
    const bool active = collect && collect->m_isActive;
    // The bar lives in the home state's windows: one made or kept in another state (a level) is
    // gone with it.
    if (!UICollectElementTitle::Alive(m_UICollectElementTitle)) m_UICollectElementTitle = nullptr;
    if (active && !m_UICollectElementTitle) {
        // In a state other than MapState the cast gives null, so no bar is made there and a later
        // refresh tries again.
        State* state = App::Instance ? dynamic_cast<MapState*>(App::Instance->CurentState()) : nullptr;
        platform::Transform* anchor =
            mainBoard ? AppExtensions::FindTransform(&mainBoard->transform(), "AnchorTop") : nullptr;
        if (state && anchor) {
            state->UI.Show<UICollectElementTitle>();
            if (UICollectElementTitle* title = state->UI.Get<UICollectElementTitle>()) {
                // Kept in a static pointer so that later refreshes use the same bar; the Alive
                // test above has to come before each reuse.
                m_UICollectElementTitle = title;
                if (title->transform) title->transform->setParent(anchor, false);
                // The first place among the siblings is where the bar rests. ShowHudPlayingFlow
                // moves it to the last place while its effect plays and then puts it back.
                if (title->transform) title->transform->setAsFirstSibling();
            }
        }
    }
    if (!m_UICollectElementTitle || !m_UICollectElementTitle->transform) return;
    platform::Transform& bar = *m_UICollectElementTitle->transform;
    if (active) {
        // An inactive event only shrinks the bar to zero and keeps the window, so the full size
        // has to be restored here before the bar is filled again.
        bar.setLocalScale(platform::Vector3::one());
        m_UICollectElementTitle->PreShow();
    } else {
        bar.setLocalScale(platform::Vector3::zero());
    }
}

void HudManager::RefreshSevenDayReward() {
    SetShown(buttonSevenDay, SevenDayRewardManager::instance && SevenDayRewardManager::instance->m_isActive);
}

void HudManager::RefreshBeginnerAdsGiftBtn() {
    const BeginnerAdsGiftManager* gift = BeginnerAdsGiftManager::instance;
    const bool active = gift && gift->m_isActive;
    SetShown(buttonBeginnerGift, active);
    if (!active) return;
    // The stage counts from 0 but is shown from 1, so stage 0 reads as 1.
    SetText(textBeginnerGift, Formatted("HUD_BeginnerAdsBtn", gift->GetDeltaStage() + 1));
    // Locks below the current progress are open: with a progress of 2, locks 0 and 1 are hidden
    // and those from index 2 on stay visible.
    for (size_t i = 0; i < beginnerGiftLock.size(); ++i) SetShown(beginnerGiftLock[i], static_cast<int>(i) >= gift->CurProgress());
    const bool urgent = gift->IsRedAlert();
    platform::SceneObject* flag = Child(buttonBeginnerGift, "Flag");
    platform::SceneObject* bg = Child(buttonBeginnerGift, "bg");
    if (flag) AppExtensions::SetSprite(flag->getComponent<platform::UiImage>(), urgent ? "c_icon_time_1" : "c_icon_time");
    if (bg) AppExtensions::SetSprite(bg->getComponent<platform::UiImage>(), urgent ? "c_normal_icon_bg_1" : "c_normal_icon_bg");
    if (platform::SceneObject* effect = Child(buttonBeginnerGift, "UIEffect_Hud_BeginnerAdsGiftBtn")) effect->setActive(urgent);
    const AppSkin* skin = App::Skin();
    // A missing skin counts as not being Skin2, so the text still gets one of the four colours.
    const bool second = skin && *skin == AppSkin::Skin2();
    platform::Color colour = urgent ? (second ? platform::Color{0.8584906f, 0.2065237f, 0.2065237f, 1}
                                              : platform::Color{0.6f, 0.07f, 0, 1})
                                    : (second ? platform::Color{1, 1, 1, 1} : platform::Color{0.24f, 0.45f, 0.66f, 1});
    if (textBeginnerGift) textBeginnerGift->setColor(colour);
}

void HudManager::RefreshChampionLeague() {
    const ChampionLeagueManager* league = ChampionLeagueManager::instance;
    const bool active = league && league->m_isActive;
    SetShown(m_ButtonLeague, active);
    // The start button and the league button take turns: the start button shows whenever the
    // league is inactive, and also when its manager is missing.
    SetShown(startBtn, !active);
    if (active) SetText(m_LeagueText, "Level " + std::to_string(league->m_currentStage));
}

void HudManager::RefreshEndlessButton() {
    SetShown(buttonEndlessRewards, EndlessRewardsManager::Instance && EndlessRewardsManager::Instance->m_isActive);
}

void HudManager::RefreshBeginnerMoneyGiftButton() {
    const BeginnerMoneyGiftManager* gift = BeginnerMoneyGiftManager::Instance;
    const bool active = gift && gift->m_isActive;
    SetShown(buttonBeginnerMoneyGift, active);
    if (!active) return;
    // Index 2 alone selects the second icon and its background; any other index falls back to the
    // first pair.
    const bool second = gift->GetCurGiftIndex() == 2;
    SetShown(BeginnerMoneyGiftIcon1, !second);
    SetShown(BeginnerMoneyGiftIcon2, second);
    if (BeginnerMoneyGiftBg) AppExtensions::SetSprite(BeginnerMoneyGiftBg.get(), second ? "c_normal_icon_bg_2" : "c_normal_icon_bg_3");
}

// The stage title goes through Formatted, so a translation with a broken placeholder shows its raw
// text and does not throw into the caller.
void HudManager::OnStageChange() { SetText(m_startText, Formatted("UIStage_Title", GlobalVars::CurStageNum)); }

}  // namespace tovanest
