#include "cloud/SocialLoginManager.h"

#include <utility>

#include "cloud/SocialLoginManagerCalls.h"

namespace tovanest {

SocialLoginManager::~SocialLoginManager() { SocialLoginManagerCalls::Forget(this); }

void SocialLoginManager::Update() {
    ++SocialLoginManagerCalls::Of(this).UpdateCount;
    if (!m_answer || !m_pending) return;
    const bool success = *m_answer;
    m_answer.reset();
    m_pending = false;
    if (success) m_signedInPlatform = m_platform;
    Action run = std::exchange(success ? m_onSuccess : m_onFailure, nullptr);
    m_onSuccess = m_onFailure = nullptr;
    if (run) run();
}

void SocialLoginManager::Login(Action onSuccess, Action onFailure, int platform) {
    ++SocialLoginManagerCalls::Of(this).LoginCount;
    if (m_signedInPlatform == platform) {
        if (onSuccess) onSuccess();
        return;
    }
    m_onSuccess = std::move(onSuccess);
    m_onFailure = std::move(onFailure);
    m_platform = platform;
    m_pending = true;
    m_answer.reset();
}

}  // namespace tovanest
