/*
 * Runs the champion league's announcement pop-up: its display is logged to both analytics services
 * before it shows, a twinkle clip plays from the end of the opening until the window starts to
 * hide, and the play button pops the league window. OnCreate looks up the nodes the later hooks
 * rely on, and each use checks for null, so a missing one skips only its own step.
 */
#include "events/UIChampionTips.h"

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "events/UIChampionLeague.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

void HideNode(platform::Transform* node) {
    if (node != nullptr) node->gameObject().setActive(false);
}

}  // namespace

void UIChampionTips::OnCreate() {
    effect = Find("Effect_UIChamp", transform.get());
    twinkle = transform->gameObject().getComponent<platform::Animation>();
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
    AddClickEvent("ButtonPlay", [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->Pop<UIChampionLeague>();
    });
}

void UIChampionTips::OnPreShow() {
    HideNode(effect.get());
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Champion_pop");
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("Champion_pop");
}

void UIChampionTips::OnShowOver() {
    if (platform::Animation* clip = twinkle.get()) clip->play("Ani_TwinkleStar");
}

void UIChampionTips::OnPreHide() {
    if (platform::Animation* clip = twinkle.get()) clip->stop();
    HideNode(effect.get());
}

// The close button calls this too, so both ways out stay the same.
void UIChampionTips::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
