#include "ui/AgileManager.h"

namespace tovanest {

float AgileManager::screenWidth = 0.0f;
float AgileManager::screenHeight = 0.0f;
platform::Ref<platform::Camera> AgileManager::agileCamera;

}  // namespace tovanest
