#pragma once

#include <string>

namespace tovanest {

// The beginner ads gift: open from OpenBeginnerAdsGiftLevel to CloseBeginnerAdsGiftLevel (both
// included) of the stage reached, it hands out the settings' beginnerAdsGiftConfig bundle once the
// player has watched three rewarded ads for it, and then never opens again. The ads watched live
// in "BeginnerAdsProgress"; "PopedInStage" + stage marks a stage at which its window showed.
class BeginnerAdsGiftManager {
public:
    static constexpr int kAdsNeeded = 3;
    static constexpr const char* kProgressKey = "BeginnerAdsProgress";
    static constexpr const char* kPlacement = "BeginnerAdsGift";

    // The first one built becomes the instance; a later one is ignored (it never becomes it).
    BeginnerAdsGiftManager();
    ~BeginnerAdsGiftManager();
    BeginnerAdsGiftManager(const BeginnerAdsGiftManager&) = delete;
    BeginnerAdsGiftManager& operator=(const BeginnerAdsGiftManager&) = delete;

    static inline BeginnerAdsGiftManager* instance = nullptr;

    // Active while the BeginnerAdsGift switch is on, the stage reached lies in the gift's band
    // and fewer than three ads were watched. Run at every preload of the map.
    void DetectActive();
    bool IsActive() const { return m_isActive; }

    int CurProgress() const;
    void SetCurProgress(int value);

    // The stages left after this one until the gift closes.
    int GetDeltaStage() const;
    // Past stage 11 the gift and its home button take their red, urgent look.
    bool IsRedAlert() const;

    // After each watched ad: one more counted; the third grants the bundle ("BeginnerAdsGift"),
    // opens the reward reveal as a pop-up, ends the gift and answers true.
    bool TrySendReward();

    bool PopedInStage(int stage) const;
    void SetPopedInStage(int stage);
    // Active at stage 12 or at either end of the band while the window has not shown there. No
    // flow asks it: the window opens from the home button only.
    bool NeedPop() const;

    bool m_isActive = false;

private:
    static std::string PopedKey(int stage) { return "PopedInStage" + std::to_string(stage); }
};

}  // namespace tovanest
