#include "home/UIMainLoading.h"

#include <algorithm>
#include <utility>

#include "framework/App.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/time/Time.h"

namespace tovanest {

UIMainLoading::UIMainLoading() {
    if (!instance) instance = this;
}

UIMainLoading::~UIMainLoading() {
    if (instance == this) instance = nullptr;
}

float UIMainLoading::Now() { return platform::Time::realTimeSinceStart(); }

void UIMainLoading::Init() {
    if (platform::SceneObject* ui = platform::Scene::find("UI")) {
        if (platform::Transform* found = ui->transform().find("UIMainLoading")) m_object = &found->gameObject();
    }
    m_progressText.clear();
    ShowLoading();
}

UIMainLoading& UIMainLoading::SetDuration(float seconds) {
    m_endTime = Now() + std::max(seconds, kMinDuration);
    m_durationSet = true;
    return *this;
}

UIMainLoading& UIMainLoading::SetCondition(std::function<bool()> condition) {
    m_condition = std::move(condition);
    if (!m_durationSet) m_endTime = Now() + kMinDuration;
    return *this;
}

UIMainLoading& UIMainLoading::OnHide(std::function<void()> action) {
    m_onHide = std::move(action);
    return *this;
}

void UIMainLoading::ShowLoading() {
    m_showing = true;
    m_hidden = false;
    if (m_object != nullptr) m_object->setActive(true);
}

void UIMainLoading::OnUpdate() {
    if (!m_showing || m_hiding) return;
    if (Now() < m_endTime) return;
    if (m_condition && !m_condition()) return;
    m_hiding = true;
    App::StartCoroutineWork(Hide());
}

void UIMainLoading::SetProcess(float progress) {
    m_progressText = platform::format(platform::Culture::invariant(), "Downloading({0:F2}%)", progress * 100.0f);
}

platform::Routine UIMainLoading::Hide() {
    if (m_object != nullptr) m_object->setActive(false);
    m_showing = false;
    m_hiding = false;
    m_hidden = true;
    if (m_onHide) std::exchange(m_onHide, nullptr)();
    co_return;
}

}  // namespace tovanest
