/*
 * Paints the seven-day reward window from what SevenDayRewardManager reports and turns its clicks
 * into a claim or a close. OnCreate binds the cells, buttons and effects; OnPreShow repaints
 * through Refresh while the effects stay hidden; OnShowOver then starts today's clip and effects.
 * The isToday flag that Refresh leaves in a cell is what OnShowOver searches for, so a repaint has
 * to come before it. Whether a claim waits is not stored here: each step that depends on it asks
 * the manager again.
 */
#include "events/UISevenDayReward.h"

#include <string>

#include "content/GameBundleManager.h"
#include "events/SevenDayRewardManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/data/LocalizationManager.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/CommonRewards.h"
#include "player/GameRewardManager.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

// A missing skin counts as this one and not as Skin2, so the two tests cannot both fail merely
// because no skin is set.
bool Solvane() {
    const AppSkin* skin = App::Skin();
    return skin == nullptr || AppSkin::op_Equality(skin, &AppSkin::Solvane());
}

// With no skin this is false, so the extra parts of that edition are neither bound nor painted.
bool Skin2() {
    const AppSkin* skin = App::Skin();
    return skin != nullptr && AppSkin::op_Equality(skin, &AppSkin::Skin2());
}

// The language's font in a colour (the material named font + suffix); a language without that
// material keeps the label's own.
void SetFont(platform::Text* label, const char* suffix) {
    if (label == nullptr) return;
    platform::Ref<platform::Material> material = GameBundleManager::GetMaterial(LocalizationManager::GetLanguageFont() + suffix);
    if (material != nullptr) label->setMaterial(material);
}

void SetText(platform::Text* label, std::string text) {
    if (label != nullptr) label->setText(std::move(text));
}

void SetShown(platform::Transform* node, bool shown) {
    if (node != nullptr) node->gameObject().setActive(shown);
}

void PlayClip(platform::Animation* anim, const char* name) {
    if (anim != nullptr) anim->play(name);
}

// The search starts at the cell, not at the window, because the same child names are looked up in
// each of the six cells.
template <class T>
T* Below(platform::Transform* cell, std::string_view name) {
    return cell != nullptr ? UIWindow::GetChildComponent<T>(name, cell) : nullptr;
}

}  // namespace

// A cell missing from the layout leaves its references empty. RefreshView and OnShowOver test them
// before use, so the window still opens with fewer cells. The background and the animation sit on
// the cell's own object, while the other parts are children found by name.
void UISevenDayReward::DayItem::Bind(platform::Transform* cell) {
    root = cell;
    if (cell == nullptr) return;
    dayText = Below<platform::Text>(cell, "DayText");
    dayText1 = Below<platform::Text>(cell, "DayText1");
    itemCount = Below<platform::Text>(cell, "ItemCount");
    background = cell->gameObject().getComponent<platform::UiImage>();
    animation = cell->gameObject().getComponent<platform::Animation>();
    bgToday = Below<platform::CanvasGroup>(cell, "BgToday");
    collected = UIWindow::Find("Collected", cell);
    item = Below<platform::UiImage>(cell, "Item");
    if (Skin2()) imageSelect = Below<platform::UiImage>(cell, "ImageSelect");
}

// Sets each state in both directions, so the same cell can be repainted after a claim or on
// another day. For example, day 3 claimed and not today under Skin2 gets its icon, an empty count
// in "-pink", the collected mark, the "a_sevenday_claimed" background and a hidden ImageSelect.
void UISevenDayReward::DayItem::RefreshView(const CommonRewards* rewards, int day, bool isCollected, bool today) {
    isToday = today;
    // Only the first reward of a day is drawn, even when the day grants several.
    const CommonReward* first = rewards != nullptr && !rewards->commonReward.empty() ? &rewards->commonReward.front() : nullptr;
    // A day without a reward (a settings list that is too short) shows an empty cell.
    const std::string icon = first != nullptr ? first->GetIconStr(false) : std::string();
    const std::string count = first != nullptr ? first->GetCountStr() : std::string();
    platform::UiImage* picture = item.get();
    if (isCollected) {
        if (picture != nullptr) {
            // A claimed day loses its picture under Solvane and keeps it under other skins; its
            // count is blanked in both cases.
            picture->gameObject().setActive(!Solvane() && !icon.empty());
            if (!Solvane() && !icon.empty()) AppExtensions::SetSprite(picture, icon);
        }
        SetText(itemCount.get(), "");
    } else {
        if (picture != nullptr) {
            picture->gameObject().setActive(!icon.empty());
            if (!icon.empty()) AppExtensions::SetSprite(picture, icon);
        }
        SetText(itemCount.get(), count);
    }
    SetShown(collected.get(), isCollected);

    std::string backgroundSprite;
    if (today) {
        backgroundSprite = "a_sevenday_today";
        // Both labels carry today's text. On other days DayText1 is emptied and DayText shows the
        // day number put into the localized pattern.
        const std::string text = LocalizationManager::GetLocalizationStr("UISevenDayReward_Today");
        SetText(dayText1.get(), text);
        SetText(dayText.get(), text);
        SetFont(dayText.get(), "-orange");
    } else {
        backgroundSprite = "a_sevenday_day";
        SetText(dayText1.get(), "");
        SetText(dayText.get(), platform::format(LocalizationManager::GetLocalizationStr("UIDailyReward_DayText"), day));
        SetFont(dayText.get(), Solvane() ? "-blue" : "-pink");
    }
    if (Skin2()) {
        // This comes after the today choice and overrides it, so a day that is today and already
        // claimed has the claimed background but keeps today's text and its ImageSelect.
        if (isCollected) backgroundSprite = "a_sevenday_claimed";
        if (imageSelect != nullptr) imageSelect->gameObject().setActive(today);
        SetFont(itemCount.get(), today ? "-orange" : "-pink");
    }
    if (platform::CanvasGroup* group = bgToday.get()) group->setAlpha(0.0f);
    if (platform::UiImage* image = background.get()) {
        AppExtensions::SetSprite(image, backgroundSprite);
        // The native size is that of the current sprite, so this has to follow SetSprite.
        image->setNativeSize();
    }
}

void UISevenDayReward::OnCreate() {
    underBtn = GetChildComponent<platform::Button>("UnderBtn");
    buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    buttonGet = GetChildComponent<platform::Button>("ButtonGet");
    buttonGrey = GetChildComponent<platform::Button>("ButtonGrey");
    devBtn = GetChildComponent<platform::Button>("DevBtn");
    // Day1 to Day6 go to indexes 0 to 5. Day 7 has no cell here; the MidBg board stands for it.
    for (int n = 1; n <= kCells; ++n) days[static_cast<size_t>(n - 1)].Bind(Find("Day" + std::to_string(n), transform.get()));
    midBg = GetChildComponent<platform::Animation>("MidBg");
    effectIdle = Find("UIEffect_SevenDay_Idle", transform.get());
    effectShow = Find("UIEffect_SevenDay_show", transform.get());

    AddClickEvent(underBtn.get(), [this] { CloseIfNothingWaits(); });
    AddClickEvent(buttonClose.get(), [this] { CloseIfNothingWaits(); });
    AddClickEvent(buttonGet.get(), [this] { OnClickGet(); });
    AddClickEvent(buttonGrey.get(), [] {
        UIWindowManager* windows = UIWindowManager::Instance;
        if (UIGameTips* tips = windows ? windows->Get<UIGameTips>() : nullptr) tips->ShowLocalizationTips("UISevenDayReward_Tip", 2.0f);
    });
    AddClickEvent(devBtn.get(), [] {
        // Makes a claim available again, which the next opening shows through OnPreShow. The
        // window is closed directly because CloseIfNothingWaits refuses while a claim waits.
        // OnPreShow shows this button only in develop mode.
        if (SevenDayRewardManager* manager = SevenDayRewardManager::instance) manager->SetCanCollect(true);
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    });
}

void UISevenDayReward::OnPreShow() {
    Refresh();
    if (platform::Button* dev = devBtn.get()) dev->gameObject().setActive(App::DevelopMode());
    // Both effects stay off during the opening and are switched on by OnShowOver.
    SetShown(effectIdle.get(), false);
    SetShown(effectShow.get(), false);
}

// Without a manager the cells keep what they had and waits is false, so the close button appears
// and the window can still be left. The claim button and the grey and close buttons are never
// shown together.
void UISevenDayReward::Refresh() {
    const SevenDayRewardManager* manager = SevenDayRewardManager::instance;
    const bool waits = manager != nullptr && manager->CanCollect();
    if (manager != nullptr) {
        for (int n = 1; n <= kCells; ++n) {
            days[static_cast<size_t>(n - 1)].RefreshView(manager->GetRewards(n), n, manager->IsCollected(n), manager->IsToday(n));
        }
    }
    if (platform::Button* get = buttonGet.get()) get->gameObject().setActive(waits);
    if (platform::Button* grey = buttonGrey.get()) grey->gameObject().setActive(!waits);
    if (platform::Button* close = buttonClose.get()) close->gameObject().setActive(!waits);
    PlayMidBoard();
}

void UISevenDayReward::PlayMidBoard() {
    const SevenDayRewardManager* manager = SevenDayRewardManager::instance;
    const bool seventhToday = manager != nullptr && manager->IsToday(SevenDayRewardManager::kDays);
    PlayClip(midBg.get(), seventhToday ? "AniUISevenDayReward_day7" : "AniUISevenDayReward_Idle");
}

// At most one cell is animated, since the loop ends at the first one flagged as today's. When no
// cell is flagged, as when today is day 7, only the middle board's clip and the idle effect play.
void UISevenDayReward::OnShowOver() {
    const SevenDayRewardManager* manager = SevenDayRewardManager::instance;
    // A board still coming up plays nothing; once shown it plays its clip.
    PlayMidBoard();
    for (DayItem& day : days) {
        if (!day.isToday) continue;
        PlayClip(day.animation.get(), "AniUISevenDayReward_show");
        if (manager != nullptr && manager->CanCollect() && effectShow != nullptr && day.root != nullptr) {
            // One effect object serves all cells, so it is moved under today's cell and put at its
            // origin before it is switched on. It appears only while the claim still waits.
            effectShow->setParent(day.root.get(), false);
            effectShow->setLocalPosition({0.0f, 0.0f, 0.0f});
            effectShow->gameObject().setActive(true);
        }
        break;
    }
    SetShown(effectIdle.get(), true);
}

void UISevenDayReward::OnPreHide() {
    SetShown(effectIdle.get(), false);
    SetShown(effectShow.get(), false);
}

// The underlay, the close button and the back key all end here, so none of them can skip a waiting
// claim. With no manager nothing can wait and the window closes.
void UISevenDayReward::CloseIfNothingWaits() {
    const SevenDayRewardManager* manager = SevenDayRewardManager::instance;
    if (manager != nullptr && manager->CanCollect()) return;
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

// The claim has to succeed before anything is shown: when Collect returns false there is no reveal
// and no refresh. After a success the reveal is opened first, then the manager re-evaluates
// whether it is active, and the HUD hook runs last so that it sees the result. The hook may be
// unset and is tested first.
void UISevenDayReward::OnClickGet() {
    SevenDayRewardManager* manager = SevenDayRewardManager::instance;
    if (manager == nullptr || !manager->Collect()) return;
    if (GameRewardManager* rewards = GameRewardManager::Instance) rewards->Show(GameRewardManager::WindowMode::Pop);
    manager->DetectActive();
    if (SevenDayRewardManager::refreshHud) SevenDayRewardManager::refreshHud();
}

}  // namespace tovanest
