#pragma once

#include <array>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Animation;
class Button;
class CanvasGroup;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

struct CommonRewards;

// The seven-day reward's window: six day cells and the middle board for day 7, the claim button
// while a claim waits and the greyed one (a tip) with the close buttons while none does. While a
// claim waits the window closes only by claiming; the claim's reveal takes its place. Opened by
// the home pop-up "PopSevenDayReward" and the home screen's seven-day button.
class UISevenDayReward : public UIWindow {
public:
    static constexpr int kCells = 6;

    // One day's cell: the first reward of the day, today's look or another day's, claimed or not.
    class DayItem {
    public:
        void Bind(platform::Transform* cell);
        void RefreshView(const CommonRewards* rewards, int day, bool isCollected, bool isToday);

        platform::Ref<platform::Transform> root;
        platform::Ref<platform::Text> dayText;
        platform::Ref<platform::Text> dayText1;
        platform::Ref<platform::Text> itemCount;
        platform::Ref<platform::UiImage> background;
        platform::Ref<platform::Animation> animation;
        platform::Ref<platform::CanvasGroup> bgToday;
        platform::Ref<platform::Transform> collected;
        platform::Ref<platform::UiImage> item;
        platform::Ref<platform::UiImage> imageSelect;  // second edition only
        bool isToday = false;
    };

    platform::Ref<platform::Button> underBtn;
    platform::Ref<platform::Button> buttonClose;
    platform::Ref<platform::Button> buttonGet;
    platform::Ref<platform::Button> buttonGrey;
    platform::Ref<platform::Button> devBtn;
    std::array<DayItem, kCells> days;
    platform::Ref<platform::Animation> midBg;
    platform::Ref<platform::Transform> effectIdle;
    platform::Ref<platform::Transform> effectShow;

    void Refresh();
    // The claim: the next day's rewards paid, the reveal in the window's place.
    void OnClickGet();
    const DayItem& Day(int day) const { return days.at(static_cast<size_t>(day - 1)); }

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    void OnBackKey() override { CloseIfNothingWaits(); }

private:
    void CloseIfNothingWaits();
    // The middle board (day 7) plays its clip: the seventh day's when it is today, else its idle.
    void PlayMidBoard();
};

}  // namespace tovanest
