#pragma once

#include <deque>
#include <vector>

#include "home/UINoticeData.h"
#include "platform/scene/Ref.h"
#include "player/CommonRewards.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class SceneObject;
class Text;
class Transform;
}  // namespace platform

namespace tovanest {

// A message to the player, shown as a popped window, with optional rewards granted when the
// player closes it. Records wait in a queue; each is read once ("Mail_" + id) when it is once-only.
//
// Rewards are granted only for records from a trusted source: our own packaged content or the
// signed-in cloud account's answer. A record that came from text anyone can publish to the device
// (a remote notice flag) shows as a plain message; its rewards are refused and logged.
class UIMail : public UIWindow {
public:
    struct UIMailData : UINoticeData {
        CommonRewards rewards;  // no rewards: a plain message
        static constexpr auto jsonFields =
            platform::json::concatFields(UINoticeData::jsonFields, platform::json::Fields{PJ_FIELD(rewards)});
        bool HasRewards() const { return !rewards.commonReward.empty(); }
    };
    // Where a record came from.
    enum class MailSource {
        Content = 0,  // the game's own packaged content
        Cloud = 1,    // the answer of the signed-in cloud account
        Remote = 2,   // a remote configuration flag: anyone's text
    };
    static bool IsTrusted(MailSource source) { return source == MailSource::Content || source == MailSource::Cloud; }

    // The record becomes the current one and joins the queue when it is available and, when
    // once-only, not read yet.
    UIMail* SetConfig(const UIMailData& config, MailSource source);
    // Shows the current record now, as the current pop.
    void PopImmediately();
    bool WaitingPop() const { return !m_configs.empty(); }

    platform::Ref<platform::Button> m_underBtn;
    platform::Ref<platform::Button> m_buttonClose;
    platform::Ref<platform::Transform> m_normalBoard;
    platform::Ref<platform::Text> m_normalTitle;
    platform::Ref<platform::Text> m_normalTip;
    platform::Ref<platform::Transform> m_rewardBoard;
    platform::Ref<platform::Text> m_rewardTitle;
    platform::Ref<platform::Text> m_rewardTip;
    platform::Ref<platform::Transform> m_rewardObj;

    struct Entry {
        UIMailData data;
        MailSource source = MailSource::Remote;
    };
    std::deque<Entry> m_configs;
    Entry m_currentConfig;
    bool popImmediately = false;

    // The reward cells shown now.
    const std::vector<platform::SceneObject*>& RewardCells() const { return m_cells; }

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;

private:
    void Close();
    void ClearCells();
    std::vector<platform::SceneObject*> m_cells;
};

}  // namespace tovanest
