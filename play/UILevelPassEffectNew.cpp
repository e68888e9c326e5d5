#include "play/UILevelPassEffectNew.h"

#include <utility>

namespace tovanest {

void UILevelPassEffectNew::OnShowOver() {
    if (auto done = std::exchange(onFinished, nullptr)) done();
}

}  // namespace tovanest
