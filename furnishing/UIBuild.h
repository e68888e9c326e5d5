#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "furnishing/FurnitureData.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class SceneObject;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

struct CommonReward;
class UIResPanel;

// The build screen over the room on the home screen: a flag on every piece of the viewed room
// (its price when it can be bought now, a re-style mark when it is built, a lock otherwise), the
// room's progress board with its reward tip, and the style selector. A tap on a priced flag pays
// and records the piece at once, then plays the unlock sequence ("Build_Flow"); a tap on a
// re-style mark plays the change sequence ("Change_Flow"). Every price is the piece's price at
// the level of the room being built, whichever room is viewed.
class UIBuild : public UIWindow {
public:
    enum class BuildState : int32_t { None = 0, Preview = 1, Build = 2, BuildSelect = 3, Select = 4 };
    static constexpr const char* TAG = "UIBuild";
    static constexpr size_t kIconCount = 30;
    static constexpr size_t kStyleSlots = 3;
    static constexpr size_t kRewardSlots = 8;
    static constexpr float m_progressWidth = 215.5983f;

    // One build flag.
    struct BuildIcon {
        enum class BuildIconState : int32_t { Build = 0, Select = 1, Lock = 2 };
        platform::Ref<platform::Transform> trans;
        platform::Ref<platform::Button> btn;
        platform::Ref<platform::UiImage> img;
        platform::Ref<platform::SceneObject> flag;
        platform::Ref<platform::Text> cost;
        platform::Ref<platform::SceneObject> effect;
        platform::Ref<platform::SceneObject> effectCircle;
        FurnitureData furData;
        BuildIconState state = BuildIconState::Lock;

        // Sets the flag: a lock or re-style mark, or the piece's icon with its price and its glow
        // when the coins reach the price.
        void SetValue(BuildIconState iconState, const FurnitureData& furniture);
    };
    // One slot of the style selector.
    struct FurnitureItem {
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::Button> button;
        platform::Ref<platform::UiImage> bg;
        platform::Ref<platform::UiImage> icon;

        void Show(const FurnitureData::Item& item, int id);
        void Hide();
    };
    // One reward slot of the tip.
    struct RewardItem {
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::UiImage> imageIcon;
        platform::Ref<platform::Text> textCount;
        platform::Ref<platform::SceneObject> addFlag;

        void Refresh(const CommonReward* reward, bool showAddFlag);
    };

    UIBuild();

    // The price of a piece at the level of the room being built; none when the catalogue has no
    // price there (such a piece is not for sale).
    static std::optional<int> Price(const FurnitureData& furniture);

    void ChangeState(BuildState state);
    void BackState();
    void RefreshAllBuildIcon();
    void RefreshProgress();
    void OnClickIcon(BuildIcon& icon);
    void RefreshFurnitureItems();
    void OnClickItem(int index);
    void OnClickSelect();
    void OnClickCancle();
    void ShowSelecter(std::function<void()> finish);
    void ShowAreaRewards();
    void HideAreaRewards();
    void ProgressDoWidth(float toPercent, float time, std::function<void()> onFinish);
    static void SetActiveWithAlpha(platform::SceneObject* node, bool active);
    static void SetTopActive(platform::SceneObject* node, bool active);
    static void SetBottomActive(platform::SceneObject* node, bool active);
    // The unlock sequence after a purchase, and the change sequence of a re-style.
    void PlayUnlockEffect(bool finishRoom);
    void PlayChangeEffect();
    void PlayRewardEffect(std::function<void()> onFinish);

    // ---- reading (and tests) ----
    BuildState CurrentState() const { return m_curState; }
    BuildIcon& Icon(size_t i) { return buildIcons[i]; }
    // The flag of a furniture id among the shown ones; none when not shown.
    BuildIcon* IconOf(int furnitureId);
    bool IsUnlock() const { return m_isUnlock; }
    int SelectIndex() const { return selectIndex; }
    platform::Text* ProgressText() const { return m_progressText.get(); }
    platform::UiImage* ProgressBar() const { return m_progress.get(); }
    platform::SceneObject* TipBoard() const { return tipBoard.get(); }
    RewardItem& Reward(size_t i) { return rewardItems[i]; }
    FurnitureItem& Style(size_t i) { return furnitureItems[i]; }
    // A purchase's sequence is running: further taps on flags are not taken.
    bool IsBuilding() const { return m_building; }

    BuildState m_curState = BuildState::None;
    bool m_isUnlock = false;
    bool m_startDoWidth = false;
    float m_startTime = 0;
    float m_duration = 0;
    float m_fromWidth = 0;
    float m_toWidth = 0;
    std::function<void()> m_onDoWidthFinish;
    std::array<platform::Ref<platform::Transform>, 3> m_sortItem;
    platform::Ref<platform::Button> m_underBtn;
    UIResPanel* uiResPanel = nullptr;
    bool m_blockHUD = false;
    platform::Ref<platform::SceneObject> selectorBoard;
    std::array<FurnitureItem, kStyleSlots> furnitureItems;
    platform::Ref<platform::Button> buttonSelect;
    FurnitureData furnitureData;
    int currentId = -1;
    int selectId = -1;
    int selectIndex = -1;
    std::function<void()> onFinish;
    platform::Ref<platform::Button> btnPackage;
    platform::Ref<platform::Button> btnProgress;
    platform::Ref<platform::SceneObject> progressHead;
    platform::Ref<platform::UiImage> m_progress;
    platform::Ref<platform::Text> m_progressText;
    platform::Ref<platform::SceneObject> tipBoard;
    platform::Ref<platform::Transform> tipContent;
    platform::Ref<platform::Text> textRewardTip;
    platform::Ref<platform::Button> buttonCloseTip;
    std::array<RewardItem, kRewardSlots> rewardItems;
    platform::Ref<platform::SceneObject> m_progressBoard;
    platform::Ref<platform::Button> m_taskBtn;
    platform::Ref<platform::SceneObject> areaBoard;
    platform::Ref<platform::Button> m_btnClose;
    platform::Ref<platform::Button> buttonShowArea;
    platform::Ref<platform::SceneObject> furnitureIconsBoard;
    std::array<BuildIcon, kIconCount> buildIcons;
    std::vector<int> m_canBuildInt;
    platform::Vector3 m_coinToPos;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnPreHide() override;
    void OnHideOver() override;
    void OnUpdate() override;
    void OnBackKey() override;
    bool ShowMask() override { return false; }

private:
    // The flow's steps; each ends with FlowManager::GoToNextFlow.
    void FlyCoin(int price);
    void BuildEffect(int styleId);
    void BuildEndEffect(int styleId);
    void NotFinishFlow();
    void PreFinishEffect();
    void FinishEffect();
    void PopFinishAllRoom();
    // Shows the progress bar at a share 0..1.
    void SetBar(float share);
    float Bar() const;

    bool m_building = false;
};

}  // namespace tovanest
