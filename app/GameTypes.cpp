#include "app/GameTypes.h"

#include "framework/FrameUpdate.h"
#include "framework/NotificationTool.h"
#include "framework/TovanestLoader.h"
#include "framework/TovanestSettingData.h"
#include "framework/VideoLoader.h"
#include "home/DebugSwitch.h"
#include "ui/FtueData.h"
#include "ui/FtuePressReceiver.h"
#include "ui/ImageLocalization.h"
#include "ui/UIAgileObject.h"
#include "ui/UILayerCheck.h"
#include "ui/UILocalization.h"
#include "ui/UIWindowAnimation.h"

namespace tovanest {

void registerGameTypes() {
    TovanestLoader::registerType();
    TovanestSettingData::registerType();
    DebugSwitch::registerType();
    UILocalization::registerType();
    ImageLocalization::registerType();
    UIAgileObject::registerType();
    UIWindowAnimation::registerType();
    UILayerCheck::registerType();
    VideoLoader::registerType();
    FrameUpdate::registerType();
    NotificationTool::registerType();
    FtueData::registerType();
    FtuePressReceiver::registerType();
}

}  // namespace tovanest
