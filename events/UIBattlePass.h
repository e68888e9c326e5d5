#pragma once

#include <functional>
#include <string>
#include <vector>

#include "events/UIBattlePassRewardObj.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "player/CommonRewards.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

// The battle pass window: the pass level, the experience bar and the time left on top, and a
// scroll of the 30 pass levels, each with its free reward on the left and its paid reward on the
// right. The player claims reached rewards here, opens the help and the ticket windows, and,
// after a win that raised the pass's level, watches the bar count up level by level before the
// rows move on.
class UIBattlePass : public UIWindow {
public:
    static constexpr int kLevels = 30;
    static constexpr float kRowPitch = 380.0f;  // canvas units from one row to the next

    // Refreshes the home screen's feature buttons once the window starts hiding; the home screen
    // fills it in.
    static inline std::function<void()> refreshHome;

    // The next opening shows the values before the last gain and then animates to the record's.
    void SetLevelUpEffect(bool value) { m_needPlayEffect = value; }

    void RefreshTopBoard();
    // `autoScroll` is kept for callers; the position is always the one of the shown level.
    void RefreshMidBoard(bool autoScroll = false);
    void RefreshMidObjs();
    void RefreshPaidRewardEffect();
    void OnClickFreeCollectBtn(int lv);
    void OnClickPaidCollectBtn(int lv);
    // A tip listing a gift box's items beside the cell `trans`.
    void ShowTips_Box(const CommonRewards& rewards, bool free, platform::Transform* trans);
    // A tip with the localised text of `key` beside the cell `trans`.
    void ShowTips_Text(bool free, platform::Transform* trans, const std::string& key);
    // Fills `root` with the items [from, to) of `rewards`, a plus sign between two of them.
    void AddRewardAndPlus(platform::Transform* root, const std::vector<CommonReward>& rewards, size_t from, size_t to);
    void PlayLevelUpEffect();
    // Counts the bar from fromExp of level fromLv up to toExp of level toLv, one level a run of
    // 0.5 s, then runs onFinish.
    void PlayNumEffect(int fromLv, int fromExp, int toLv, int toExp, std::function<void()> onFinish);
    void PlayRewardEffect();
    void PlayUnlockEffect(int from, int to);

    std::vector<UIBattlePassRewardObj> rewardObjs;
    std::vector<platform::Ref<platform::SceneObject>> boardEffects;  // each row's paid glow
    bool m_needPlayEffect = false;
    float m_scrollHeight = 0;

    // How many times the bar has started filling; the level-up animation's runs show in it.
    int barRuns = 0;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    void OnHideOver() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    platform::Ref<platform::Text> m_timeText;

    void BuildRows();
    // Shows the tip root `root` over `trans`, on the corner that fits the cell, and returns the
    // corner's "Root".
    platform::Transform* PlaceTip(platform::Transform* root, bool free, platform::Transform* trans);
    // Claims through the pass; the cell's picture flies off when something was granted.
    bool Claim(int lv, bool free);
    void OpenTicket();
};

}  // namespace tovanest
