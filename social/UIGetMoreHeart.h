#pragma once

#include <string_view>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class RichLabel;
class SceneObject;
}  // namespace platform

namespace tovanest {

// The lives window: the hearts held, the time to the next one (or the unlimited hearts' time
// left) and the ways to more: a refill to full for diamonds, one heart for an ad, the play button
// when hearts are there. Hearts bought or earned are granted in the same step as the diamonds go
// or the ad ends, so a window whose hide never finishes cannot lose them.
//
// Inside a level the team button accepts the lives gifted by team mates and flies them into the
// counter; on the home screen it opens the team's lives window, or the join-team window for a
// player without a team.
class UIGetMoreHeart : public UIWindow {
public:
    enum class AddHeartBy : int { Ads = 0, Money = 1 };

    UIGetMoreHeart() = default;
    // Stops listening, also when the window manager goes without destroying its windows.
    ~UIGetMoreHeart() override;

    // The refill price shown: the settings' HeartPrice for each missing heart.
    int currentPrice = 0;
    AddHeartBy addHeartBy = AddHeartBy::Money;

    // The button layout (0 to 5) for: hearts full or unlimited, gifted lives waiting, an ad ready.
    static int GetBtnType(bool fullOrUnlimited, bool gifted, bool adReady);
    void Refresh();
    void RefillWithMoney();
    void AddHeartByAds();
    // The team button: inside a level, accepts up to a full set of waiting gifted lives; on the
    // home screen, opens the team's lives window (or the join-team window without a team).
    void OnClickTeamHeart();
    // Accepts up to MaxHeartCount waiting gifted lives and flies the accepted ones in (the closing
    // follows 0.5 s after the last flight); a toast when none was accepted.
    void AcceptGiftedLives();
    void PlayInGameAddHeart(int count);

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnBackKey() override;

private:
    void RefresehBtn(int type);
    void Grant(int count, AddHeartBy by);
    platform::SceneObject* Object(std::string_view name) const;
    platform::RichLabel* Label(std::string_view name) const;
};

}  // namespace tovanest
