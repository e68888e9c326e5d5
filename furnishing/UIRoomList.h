#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class RecyclingVerticalList;
class SceneObject;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// Every released room of the house as a card, the highest room index on top: locked rooms grey,
// the room being built with its progress, finished rooms with a button that shows them again,
// the viewed room marked "Selected" (which goes back to the build screen). When every room is
// finished a coming-soon card stands above them all.
class UIRoomList : public UIWindow {
public:
    // One card of the list.
    struct RoomItem {
        platform::Ref<platform::Transform> transform;
        platform::Ref<platform::UiImage> boardBottom;
        platform::Ref<platform::UiImage> boardUp;
        platform::Ref<platform::UiImage> roomImg;
        platform::Ref<platform::Text> roomName;
        platform::Ref<platform::Text> roomId;
        platform::Ref<platform::UiImage> progress;
        platform::Ref<platform::Text> progressText;
        platform::Ref<platform::Button> btn;
        platform::Ref<platform::Transform> progressTrans;
        platform::Ref<platform::Transform> completeTrans;
        platform::Ref<platform::UiImage> lockTrans;
        platform::Ref<platform::Transform> loading;
        platform::Ref<platform::Button> selectedBtn;
        int roomIndex = -1;

        void Init(platform::Transform& cell);
        void RefreshView(UIRoomList& list, int index, bool finishObj);
    };

    static platform::Ref<platform::Material> fontBlue, fontGrey, fontPurple, imageGrey;
    static platform::Color colorBlue, colorGrey, colorPurple;

    // A spent share 0..1 as a whole percentage, rounded down: 0.999 is "99%".
    static std::string PercentText(float share);
    // The card drawn in a cell; none for a cell the list has not filled.
    RoomItem* CardOf(const platform::SceneObject& cell);
    // The card showing a room index (the coming-soon card is -1); none when no shown cell has it.
    RoomItem* CardOfRoom(int roomIndex);
    platform::RecyclingVerticalList* Scroll() const { return m_roomScroll.get(); }
    bool ShowsComingSoon() const { return m_addFinishItem == 1; }
    void RefreshMaterial();
    void OnRoomObjCellScroll(platform::Ref<platform::SceneObject> cell, int index);
    // Switches the home screen to the room; false (with a tip) while its bundles download.
    bool OnRoomChange(int roomIndex);

    platform::Ref<platform::Button> buttonClose;
    platform::Ref<platform::Transform> effect_Progress;
    platform::Ref<platform::Transform> effect_Select;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnUpdate() override;
    void OnPreHide() override;
    void OnHideOver() override;
    void OnBackKey() override;
    void OnDestroy() override;

private:
    int Length() const;
    std::map<const platform::SceneObject*, std::unique_ptr<RoomItem>> m_roomItems;
    platform::Ref<platform::RecyclingVerticalList> m_roomScroll;
    int m_addFinishItem = 0;
    bool m_needRefreshNextFrame = false;
};

}  // namespace tovanest
