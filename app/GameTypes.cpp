/*
 * Makes the game's own classes known to the runtime through one call. registerGameTypes() installs
 * the home's screen states first, and then each listed class registers itself through its static
 * registerType(). The list is written out by hand, so a new component type or asset kind needs
 * both its include and its line here before content can name it.
 */
#include "app/GameTypes.h"

#include "board_view/RenderTex.h"

#include "cloud/CloudInitializing.h"

#include "framework/app/FrameUpdate.h"
#include "framework/services/NotificationTool.h"
#include "home/app/TovanestLoader.h"
#include "home/app/TovanestSettingData.h"
#include "framework/app/VideoLoader.h"
#include "furnishing/BuildEffectMaker.h"
#include "furnishing/CameraFocusCurve.h"
#include "furnishing/GrowAnimMaker.h"
#include "furnishing/GrowAnimSelector.h"
#include "furnishing/RoomSetting.h"
#include "home/DebugSwitch.h"
#include "home/HomeScreens.h"
#include "play/AnimationSpeed.h"
#include "ui/adaptation/AdaptationCamera.h"
#include "ui/adaptation/AdaptationCanvas.h"
#include "ui/adaptation/AdaptationFringe.h"
#include "board_view/AdaptationMatchCamera.h"
#include "furnishing/AdaptationRoom.h"
#include "ui/adaptation/AdaptationScale.h"
#include "ui/adaptation/AdaptationSpriteBG.h"
#include "ui/effects/FramedImage.h"
#include "ui/effects/FramedSprite.h"
#include "ui/tutorial/FtueData.h"
#include "ui/tutorial/FtuePressReceiver.h"
#include "ui/widgets/ImageForCollider.h"
#include "ui/widgets/ImageLocalization.h"
#include "ui/effects/NumberDrawer.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "ui/effects/RawImageColor.h"
#include "ui/widgets/ScrollViewPageDragger.h"
#include "ui/tutorial/StoryCondition.h"
#include "ui/effects/TextMeshWriterEffect.h"
#include "ui/animation/UIAgileObject.h"
#include "ui/windows/UILayerCheck.h"
#include "ui/widgets/UILocalization.h"
#include "ui/windows/UIWindowAnimation.h"

namespace tovanest {

// Reports no result and has no guard against a second call, so calling it once and early enough is
// up to the caller.
void registerGameTypes() {
    // The new screen states the folders below the screens ask for.
    HomeScreens::Install();
    // Naming each class explicitly also keeps its code in the program when it is linked from a
    // static library, where an object file that nothing refers to is left out.
    TovanestLoader::registerType();
    TovanestSettingData::registerType();
    RoomSetting::registerType();
    DebugSwitch::registerType();
    CloudInitializing::registerType();
    UILocalization::registerType();
    ImageLocalization::registerType();
    UIAgileObject::registerType();
    UIWindowAnimation::registerType();
    UILayerCheck::registerType();
    NumberDrawer::registerType();
    TextMeshWriterEffect::registerType();
    VideoLoader::registerType();
    FrameUpdate::registerType();
    NotificationTool::registerType();
    PageView::registerType();
    PageSelector::registerType();
    ScrollViewPageDragger::registerType();
    FramedImage::registerType();
    FramedSprite::registerType();
    RawImageColor::registerType();
    ImageForCollider::registerType();
    StoryCondition::registerType();
    // The Adaptation classes do not share one folder: AdaptationMatchCamera comes from board_view
    // and AdaptationRoom from furnishing, the others from ui/adaptation.
    AdaptationCamera::registerType();
    AdaptationCanvas::registerType();
    AdaptationFringe::registerType();
    AdaptationMatchCamera::registerType();
    AdaptationRoom::registerType();
    GrowAnimMaker::registerType();
    GrowAnimSelector::registerType();
    BuildEffectMaker::registerType();
    CameraFocusCurve::registerType();
    AdaptationScale::registerType();
    AdaptationSpriteBG::registerType();
    FtueData::registerType();
    FtuePressReceiver::registerType();
    RenderTex::registerType();
    AnimationSpeed::registerType();
}

}  // namespace tovanest
