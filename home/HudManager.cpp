#include "home/HudManager.h"

#include "ui/PageView.h"

namespace tovanest {

platform::Ref<PageView> HudManager::pageView;

}  // namespace tovanest
