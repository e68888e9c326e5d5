#include "app/GameTypes.h"

#include "board_view/RenderTex.h"

#include "framework/FrameUpdate.h"
#include "framework/NotificationTool.h"
#include "framework/TovanestLoader.h"
#include "framework/TovanestSettingData.h"
#include "framework/VideoLoader.h"
#include "furnishing/BuildEffectMaker.h"
#include "furnishing/CameraFocusCurve.h"
#include "furnishing/GrowAnimMaker.h"
#include "furnishing/GrowAnimSelector.h"
#include "furnishing/RoomSetting.h"
#include "home/DebugSwitch.h"
#include "play/AnimationSpeed.h"
#include "ui/AdaptationCamera.h"
#include "ui/AdaptationCanvas.h"
#include "ui/AdaptationFringe.h"
#include "ui/AdaptationMatchCamera.h"
#include "ui/AdaptationRoom.h"
#include "ui/AdaptationScale.h"
#include "ui/AdaptationSpriteBG.h"
#include "ui/FramedImage.h"
#include "ui/FramedSprite.h"
#include "ui/FtueData.h"
#include "ui/FtuePressReceiver.h"
#include "ui/ImageForCollider.h"
#include "ui/ImageLocalization.h"
#include "ui/NumberDrawer.h"
#include "ui/PageSelector.h"
#include "ui/PageView.h"
#include "ui/RawImageColor.h"
#include "ui/ScrollViewPageDragger.h"
#include "ui/StoryCondition.h"
#include "ui/TextMeshWriterEffect.h"
#include "ui/UIAgileObject.h"
#include "ui/UILayerCheck.h"
#include "ui/UILocalization.h"
#include "ui/UIWindowAnimation.h"

namespace tovanest {

void registerGameTypes() {
    TovanestLoader::registerType();
    TovanestSettingData::registerType();
    RoomSetting::registerType();
    DebugSwitch::registerType();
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
