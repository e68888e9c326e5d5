/*
 * Finds its controls once at creation, then picks the picture and text before a show from the
 * system version. The opening is also reported to the analytics services that are present and to
 * the debug log.
 */
#include "ui/windows/UIOpenIDFA.h"

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/DeviceInfo.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "framework/services/IBundleSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace tovanest {

void UIOpenIDFA::OnCreate() {
    buttonClose = GetChildComponent<platform::Button>("ImageMask");
    AddClickEvent(buttonClose.get(), [this] { HideTips(); });
    imageIcon = GetChildComponent<platform::UiImage>("ImageIcon");
    textTips = GetChildComponent<platform::Text>("TextTips");
}

void UIOpenIDFA::OnPreShow() {
    // Version 13 gives the older pair of picture and text, 14 and above the newer one.
    const bool older = DeviceInfo::Instance().GetIOSVersionID() < kNewGuideVersion;
    // A template without this child leaves the reference empty; the guide then shows without that
    // part.
    if (platform::UiImage* icon = imageIcon.get()) {
        icon->setSprite(IBundleSource::Current().GetSprite(older ? "c_idfa_13" : "c_idfa_14"));
    }
    if (platform::Text* tips = textTips.get()) {
        tips->setText(LocalizationManager::GetLocalizationStr(older ? "UI_Tracking2" : "UI_Tracking"));
    }
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("IDFA:PopOpenGuide");
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("IDFA:PopOpenGuide");
    GameDebug::Log("UIOpenIDFA", "IDFA:PopOpenGuide");
}

}  // namespace tovanest
