#pragma once

#include <array>
#include <vector>

#include "board/Position.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector3.h"
#include "ui/UIWindow.h"

namespace tovanest {

// The in-level top bar as the board sees it: where the goal icons and the reward coin sit (the
// targets of the credit flights) and the goal counters that a completed credit drives. The window's
// layout and drawing come with the in-level screens; here the counters, finish marks and sounds
// are real, and the icon positions are set by whoever lays the bar out (a test, or the layout).
class UIGameTop : public UIWindowManager::UIWindow {
public:
    static constexpr int SlotCount = 4;

    // World position of goal slot index's icon (its transform's when one is set); zero for a slot
    // outside 0..3.
    platform::Vector3 GetCollectPosition(int index) const;
    // The icon's transform, or none.
    platform::Transform* GetCollectTrans(int index) const;
    // World position of the reward-coin icon of a timed level.
    platform::Vector3 GetRewardPosition() const;
    void SetCollectPosition(int index, platform::Vector3 position);
    void SetCollectTrans(int index, platform::Transform* trans);
    void SetRewardPosition(platform::Vector3 position) { m_rewardPosition = position; }

    // Shows the coins credited so far in a timed level.
    void RefreshRewardCount();
    // With isAddCollect a unit has arrived (sound "sound_collect", the goal's shown count rises),
    // else the goal's shown target rises. Then a finished goal hides its number and shows its mark
    // ("sound_collect_finished"); an open one shows what is still missing. The slot's animation
    // plays unless it is already playing.
    void RefreshCollectTarget(int index, bool isAddCollect);
    // A hook for the move counter's effect; does nothing.
    void PlayStepEffect() {}
    // Not there yet: the in-level boosters (hammer, line boosters) that the bar applies to the cell
    // the player tapped while one is in use; for now the bar keeps the cells it was handed.
    void SelectTarget(int x, int y) { m_selectedTargets.emplace_back(x, y); }
    const std::vector<Position>& SelectedTargets() const { return m_selectedTargets; }

    // What the bar shows.
    struct CollectSlotView {
        bool numberShown = true;
        bool finishShown = false;
        int number = 0;            // the number the counter runs to
        int animationPlays = 0;    // slot animations started
        bool animationPlaying = false;
    };
    const CollectSlotView& SlotView(int index) const { return m_slots.at(static_cast<std::size_t>(index)); }
    // Ends the slot's animation (its clip has played).
    void EndSlotAnimation(int index);
    int ShownRewardCoin() const { return m_shownRewardCoin; }

private:
    static bool ValidSlot(int index) { return index >= 0 && index < SlotCount; }

    std::array<platform::Vector3, SlotCount> m_collectPositions{};
    std::array<platform::Ref<platform::Transform>, SlotCount> m_collectTrans{};
    platform::Vector3 m_rewardPosition{};
    std::array<CollectSlotView, SlotCount> m_slots{};
    int m_shownRewardCoin = 0;
    std::vector<Position> m_selectedTargets;
};

}  // namespace tovanest
