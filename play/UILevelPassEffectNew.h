#pragma once

#include <array>
#include <functional>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class SpriteRenderer;
class UiImage;
}  // namespace platform

namespace tovanest {

// The level-pass banner that opens the moment a level's goals are met. Its sprites and effect
// follow the edition and the level's difficulty; the music pauses while it shows. Whoever opened
// it is told once, when its show has played (and closes it then).
class UILevelPassEffectNew : public UIWindow {
public:
    std::function<void()> onFinished;

    platform::Ref<platform::UiImage> m_underFlag, m_board, m_textBg, m_l1, m_e1, m_v, m_e2, m_l2, m_complete;
    std::array<platform::Ref<platform::SpriteRenderer>, 4> m_ribbonFlags;
    std::array<platform::Ref<platform::Transform>, 3> effects;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    void OnBackKey() override {}
};

}  // namespace tovanest
