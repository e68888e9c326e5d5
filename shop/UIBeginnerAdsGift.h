#pragma once

#include <functional>

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The beginner ads gift's window, opened from the home screen's gift button: three locks that
// open one rewarded ad ("BeginnerAdsGift") at a time, the value of the gift, the stages left and
// a progress bar; red and urgent past stage 11. A confirm board ("ConfirmBoard") can take the
// main board's place when a template binds a control to ShowConfirmBoard.
class UIBeginnerAdsGift : public UIWindow {
public:
    static constexpr const char* kLockIdleClip = "AniUIBeginnerAdsGift_LockIdle";
    static constexpr const char* kUnlockClip = "AniUIBeginnerAdsGift_Unlock";
    static constexpr const char* kUnlockEffect = "UIEffect_BeginnerAdsGift_Unlock";

    // The home screen's feature buttons after an ad; the home fills it in.
    static inline std::function<void()> refreshHud;

    // The main board out at half speed, then the confirm board in; HideConfirmBoard the reverse.
    void ShowConfirmBoard();
    void HideConfirmBoard();

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;

private:
    void RefreshLocks();
    void RefreshColours();
    void OnAdsClick();
    void OnAdWatched();
    void SwapBoards(const char* out, const char* in);
};

}  // namespace tovanest
