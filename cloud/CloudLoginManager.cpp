#include "cloud/CloudLoginManager.h"

#include "cloud/CloudLoginManagerCalls.h"

namespace tovanest {

CloudLoginManager::~CloudLoginManager() { CloudLoginManagerCalls::Forget(this); }

void CloudLoginManager::Update() { ++CloudLoginManagerCalls::Of(this).UpdateCount; }
void CloudLoginManager::AutoLogin() { ++CloudLoginManagerCalls::Of(this).AutoLoginCount; }
void CloudLoginManager::UploadUserData() { ++CloudLoginManagerCalls::Of(this).UploadRequestCount; }

}  // namespace tovanest
