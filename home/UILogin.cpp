#include "home/UILogin.h"

#include <memory>

#include "framework/App.h"
#include "home/MapState.h"

namespace tovanest {

void UILogin::OnClickPlay() {
    if (m_played || !App::Instance) return;
    m_played = true;
    App::Instance->ChangeState(std::make_unique<MapState>(-1));
}

}  // namespace tovanest
