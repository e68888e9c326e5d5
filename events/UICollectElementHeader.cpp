/*
 * Fills the part that the collection event's board and help windows share, and offers the small
 * node helpers both use for their own look. Fill writes the whole header once from
 * CollectElementManager, while RefreshTime rewrites just the time and is cheap enough to call on
 * each update. Nothing is stored here: each call finds its nodes by name below the given root.
 */
#include "events/UICollectElementHeader.h"

#include <string>

#include "events/CollectElementManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

void UICollectElementHeader::Fill(platform::Transform* root) {
    CollectElementManager* collect = CollectElementManager::instance;
    if (!collect || !root) return;
    Paint(root, "GameElement", collect->GetElementStr());
    Paint(root, "Reward", Icon(collect->GetCurrentRewardsIcon(), collect->GetCurrentReward()));
    SetText(root, "RewardCount", collect->GetCurrentRewardsCount());
    platform::UiImage* bar = UIWindow::GetChildComponent<platform::UiImage>("Progress", root);
    if (collect->IsCurrentFinished()) {
        if (bar) bar->setFillAmount(1.0f);
        SetText(root, "ProgressTxt", "Max");
    } else {
        const int need = collect->GetCurrentTotalExp();
        const int exp = collect->GetCurrentExp();
        // The zero check avoids a division by zero, and the casts keep the fraction: 3 of 12 fills
        // 0.25 and reads "3/12".
        if (bar) bar->setFillAmount(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 0.0f);
        SetText(root, "ProgressTxt", std::to_string(exp) + "/" + std::to_string(need));
    }
    RefreshTime(root);
}

void UICollectElementHeader::RefreshTime(platform::Transform* root) {
    if (CollectElementManager* collect = CollectElementManager::instance) SetText(root, "TimeText", collect->GetDeltaTime(true));
}

// With no event icon and no bundle the result is empty, which Paint treats as "leave the picture
// alone".
std::string UICollectElementHeader::Icon(const std::string& eventIcon, const CommonRewards* rewards) {
    if (!eventIcon.empty() || rewards == nullptr) return eventIcon;
    return rewards->GetIconStr();
}

bool UICollectElementHeader::FirstEdition() { return AppSkin::op_Equality(App::Skin(), &AppSkin::Solvane()); }

void UICollectElementHeader::Paint(platform::Transform* root, std::string_view name, std::string_view sprite) {
    if (sprite.empty() || !root) return;
    if (platform::UiImage* image = UIWindow::GetChildComponent<platform::UiImage>(name, root)) AppExtensions::SetSprite(image, sprite);
}

// A null root or an unknown name is ignored, so callers can pass on the result of a failed lookup
// and switch nodes that only some layouts have.
void UICollectElementHeader::SetShown(platform::Transform* root, std::string_view name, bool shown) {
    if (platform::Transform* node = root ? UIWindow::Find(name, root) : nullptr) node->gameObject().setActive(shown);
}

void UICollectElementHeader::SetText(platform::Transform* root, std::string_view name, std::string_view text) {
    if (platform::Text* label = root ? UIWindow::GetChildComponent<platform::Text>(name, root) : nullptr) label->setText(std::string(text));
}

}  // namespace tovanest
