#pragma once

#include <array>
#include <string>

#include "board/stage/StageData.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class RichLabel;
class UiImage;
}  // namespace platform

namespace tovanest {

class UIAgileObject;

// The win screen at the end of a won level, after the result was booked and its diamonds paid:
// the level number, the diamonds won, the win-streak step, and for a rewarded ad either a fixed
// factor on the diamonds (double, triple for subscribers) or, for the game group, a timing game in
// which a swinging line picks the factor. Every way out closes it and goes home to the room last
// viewed; "ContinueBtn" may then show an interstitial to players who never paid. In developer
// auto-test runs the window continues by itself once it has shown. The back key does nothing.
class UIGameWin : public UIWindow {
public:
    // The zone borders on the line's anchored x.
    static constexpr std::array<float, 4> lineInterval{-240.0f, -84.0f, 84.0f, 240.0f};
    // The zone level under the line: 1 outside, 2 between the outer borders, 3 in the middle.
    static int GetZoneLevel(float x);
    // The rewarded-ad placement of a win: "GameWinNew" + (difficulty + 1) for the game group,
    // else "GameWin".
    static std::string RewardAdsPlacement(bool gameGroup, StageData::StageDifficuty difficulty);
    // Home, on the room the player last viewed.
    static void ChangeToMapState();

    platform::Ref<platform::Button> continueBtn, doubleBtn, noAdsBtn, tribleBtn, newDoubleBtn;
    platform::Ref<platform::RichLabel> levelNum, settingSailLv, midDiamondCount, midDiamondGreen, settingSailTitle;
    platform::Ref<platform::Transform> settingSailBoard;
    platform::Ref<platform::UiImage> settingSailProgress, settingSailIcon, settingSailProgressBg;
    platform::Ref<platform::UiImage> m_head, m_midBg, m_midBoard;
    std::string m_curRewardAds;
    platform::Ref<platform::RichLabel> m_diamondCount;
    float progressDownTotalTime = 0.0f;
    float progressDownTime = 0.0f;
    int progressEndLevel = 0;
    platform::Ref<platform::Transform> m_littleGamePart;
    std::array<platform::Ref<platform::RichLabel>, 5> m_littleGameText;
    platform::Ref<platform::RichLabel> m_littleGameDiamondCount;
    platform::Ref<platform::Transform> m_line;
    platform::Ref<UIAgileObject> m_loopAgile;
    int m_curLevel = 3;
    bool m_playingGame = false;
    platform::Ref<platform::Transform> m_vipTag;

    // The booked diamonds of the level just won (the time-reward level's own on such a level).
    int BookedReward() const;
    // Whether the rewarded-ad offer shows (computed before each show).
    bool AdOffered() const { return m_adOffered; }

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnUpdate() override;
    void OnBackKey() override {}

private:
    void OnShowInsertAds();
    void OnClickContinue();
    void OnClickDouble();
    void OnClickNewDoubleBtn();
    void RefreshButtons(bool gameGroup);
    void RefreshLook(StageData::StageDifficuty difficulty);
    void RefreshSettingSail();
    // Lays the middle board out beside the win-streak board, or over the panel's middle without it.
    void LayOutMiddle(bool withSail);
    void ShowSettingSailStep(int step, float animTime);
    // A win-streak effect on the streak icon, as its child at scale 100.
    void PlaySailEffect(const char* effectName);
    void PrepareLittleGame(StageData::StageDifficuty difficulty);
    // The diamonds an ad adds: counted on the window, booked with `source`, then continues after
    // `continueDelay` seconds.
    void PayAdReward(int count, const std::string& source, float continueDelay);
    static bool Subscribed();
    static StageData::StageDifficuty Difficulty();

    bool m_adOffered = false;
    bool m_continued = false;
};

}  // namespace tovanest
