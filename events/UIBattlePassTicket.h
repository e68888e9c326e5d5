#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "player/CommonReward.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

struct BattlePassConfig;

// Sells the week's battle-pass ticket: the price of the shop item the purchase uses, its former
// price struck through, the pass's time left and a summary of the paid track (all diamonds in one
// row, always first, then each item once with its counts and time limits added up).
class UIBattlePassTicket : public UIWindow {
public:
    // The summary of a paid track: one diamond reward with the total (also when 0), then the item
    // rewards merged by item in the order of first appearance; other kinds are left out.
    static std::vector<CommonReward> MergePaidRewards(const BattlePassConfig& config);
    // Rebuilds the summary rows in "Content" from empty.
    void InitReward();

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    std::vector<platform::Ref<platform::SceneObject>> m_rows;
};

}  // namespace tovanest
