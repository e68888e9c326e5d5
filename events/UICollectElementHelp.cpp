/*
 * Shows the rules of the running collection event under the same header as the board. Before
 * showing, it marks the event as shown, fills the header and picks the nodes, sprites and rule
 * text for the event's kind; once open, it plays the matching idle animation. The time left is
 * rewritten on each update, and the start button hands over to the stage window.
 */
#include "events/UICollectElementHelp.h"

#include <string>

#include "events/CollectElementManager.h"
#include "events/UICollectElementHeader.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/AnimationExtensions.h"
#include "platform/anim/Animation.h"
#include "platform/text/Format.h"
#include "play/UIStage.h"

namespace tovanest {

namespace {

using Header = UICollectElementHeader;

CollectElementManager* Manager() { return CollectElementManager::instance; }

void ClosePop() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace

void UICollectElementHelp::OnCreate() {
    AddClickEvent("CloseBtn", ClosePop);
    AddClickEvent("UnderBtn", ClosePop);
    AddClickEvent("BtnStart", [] { UIStage::PopStageInfo(false); });
}

// Without a manager the window keeps its layout as it is. This check also covers ApplyLook, which
// uses the manager without testing it, so any new caller of ApplyLook must check first.
void UICollectElementHelp::OnPreShow() {
    CollectElementManager* collect = Manager();
    if (!collect) return;
    collect->SetFirstShow();
    Header::Fill(transform.get());
    ApplyLook();
}

void UICollectElementHelp::OnShowOver() {
    CollectElementManager* collect = Manager();
    platform::Animation* clips = transform ? transform->gameObject().getComponent<platform::Animation>() : nullptr;
    if (!collect || !clips) return;
    // The component is enabled before the clip is started, since a disabled one would not advance
    // it.
    clips->setEnabled(true);
    AnimationExtensions::CustomPlay(clips, collect->GetCurrentID() == CollectElementManager::EType::CollectFlyBomb ? "AniUICollectElementHelpIdle01" : "AniUICollectElementHelpIdle02")->Start();
}

void UICollectElementHelp::OnUpdate() { Header::RefreshTime(transform.get()); }

void UICollectElementHelp::OnBackKey() { ClosePop(); }

void UICollectElementHelp::ApplyLook() {
    CollectElementManager* collect = Manager();
    platform::Transform* root = transform.get();
    const bool fly = collect->GetCurrentID() == CollectElementManager::EType::CollectFlyBomb;
    Header::SetShown(root, "ImageBg01", fly);
    Header::SetShown(root, "ImageBg02", !fly);
    // Hidden only for the fly-bomb event; for the other kind the node keeps whatever state it has.
    if (fly) Header::SetShown(root, "ImageBg02_b", false);
    if (Header::FirstEdition()) {
        Header::Paint(root, "TopBar", fly ? "c_boardbanner3" : "c_boardbanner1");
        Header::Paint(root, "Board", fly ? "c_board1_3" : "c_board1_1");
        Header::Paint(root, "CloseBtn", fly ? "c_close_btn3" : "c_close_btn1");
    } else {
        Header::Paint(root, "Board", fly ? "c_board1_2" : "c_board1_1");
    }
    Header::SetShown(root, "Title", !fly);
    Header::SetShown(root, "Title2", fly);
    Header::SetShown(root, "Tip", !fly);
    Header::SetShown(root, "Tip2", fly);
    if (!fly) Header::SetText(root, "Title", LocalizationManager::GetLocalizationStr("UICollectElement_title1_b"));
    std::string rule;
    if (collect->IsCurrentFinished()) {
        rule = LocalizationManager::GetLocalizationStr("UICollectElement_rulemax");
    } else {
        // The rule names the experience the current level needs, put into the localized pattern. A
        // finished event has no next goal, so its text above takes no number.
        rule = platform::format(LocalizationManager::GetLocalizationStr(fly ? "UICollectElement_rule2" : "UICollectElement_rule1_b"),
                                collect->GetCurrentTotalExp());
    }
    // Goes to whichever of the two tip nodes was shown above, so this choice must stay in step
    // with those SetShown calls.
    Header::SetText(root, fly ? "Tip2" : "Tip", rule);
}

}  // namespace tovanest
