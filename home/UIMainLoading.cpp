/*
 * Drives a loading screen from set-up to its end through a stored end time, an optional condition
 * and three one-shot actions. The builder methods only store values; OnUpdate polls them and
 * starts HideRoutine, which leads through Hide to End. An m_endTime of 0 means that no end is
 * scheduled, and isShow must be true before the screen can end. The bound scene parts may be null,
 * so they are tested before they are used.
 */
#include "home/UIMainLoading.h"

#include <algorithm>
#include <utility>

#include "framework/app/App.h"
#include "home/HudManager.h"
#include "ui/animation/PresetPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

UIMainLoading::UIMainLoading() {
    isShow = true;
    // The first object to be built keeps the role; a later one leaves the instance alone, and its
    // destructor does too.
    if (!instance) instance = this;
}

UIMainLoading::~UIMainLoading() {
    if (instance == this) instance = nullptr;
}

float UIMainLoading::Now() { return platform::Time::realTimeSinceStart(); }

void UIMainLoading::RunOnce(Action& action) {
    // The slot is emptied before the call, so an action that stores a new one in the same slot
    // does not lose it, and a nested call cannot run the old one again.
    if (Action run = std::exchange(action, nullptr)) run();
}

void UIMainLoading::Init() {
    m_setUp = true;
    platform::Transform* root = nullptr;
    if (platform::SceneObject* ui = platform::Scene::find("UI")) root = ui->transform().find("UIMainLoading");
    transform = root;
    auto child = [root](const char* name) { return root ? UIWindow::Find(name, root) : nullptr; };
    auto image = [&](const char* name) -> platform::UiImage* {
        platform::Transform* found = child(name);
        return found ? found->gameObject().getComponent<platform::UiImage>() : nullptr;
    };
    platform::Transform* bg = child("LoadingImg");
    m_loadingBg = bg ? &bg->gameObject() : nullptr;
    m_progressBg = image("ProgressBg");
    m_progress = image("Progress");
    platform::Transform* text = child("TextProgress");
    m_textProgress = text ? text->gameObject().getComponent<platform::Text>() : nullptr;
    platform::Transform* logo = child("Logo");
    m_logo = logo ? &logo->gameObject() : nullptr;

    if (m_progressBg != nullptr) m_progressBg->gameObject().setActive(false);
    if (m_progress != nullptr) m_progress->setFillAmount(1.0f);
    if (m_textProgress != nullptr) m_textProgress->setText("");
    m_progressText.clear();
    if (root) root->gameObject().setActive(true);
}

UIMainLoading& UIMainLoading::SetDuration(float seconds) {
    // The minimum wins over shorter times: at time 10, SetDuration(0.5f) gives an end time of 11,
    // and SetDuration(3) gives 13.
    m_endTime = Now() + std::max(seconds, kMinDuration);
    return *this;
}

UIMainLoading& UIMainLoading::SetCondition(std::function<bool()> condition) {
    m_endCondition = std::move(condition);
    // OnUpdate ignores an end time of 0, so a condition set without a duration would never be
    // looked at unless a time were filled in here.
    if (m_endTime <= 0) m_endTime = Now() + kMinDuration;
    return *this;
}

UIMainLoading& UIMainLoading::OnHide(Action action) {
    m_onHideOver = std::move(action);
    return *this;
}

UIMainLoading& UIMainLoading::OnStart(Action action) {
    m_onStart = std::move(action);
    return *this;
}

UIMainLoading& UIMainLoading::OnComplete(Action action) {
    m_onComplete1 = std::move(action);
    return *this;
}

void UIMainLoading::ShowLoading() {
    m_setUp = true;
    // isShow is true from construction, so the first call takes this path and plays no animation.
    // Only a screen that has already ended animates in.
    if (isShow) {
        RunOnce(m_onStart);
        return;
    }
    platform::SceneObject* screen = transform != nullptr ? &transform->gameObject() : nullptr;
    if (screen) screen->setActive(true);
    PresetPlayer::Play("MainLoading_Show", screen, [this] {
        // Until this runs isShow is false, and OnUpdate cannot end the screen while it is still
        // coming in.
        isShow = true;
        RunOnce(m_onStart);
    });
}

void UIMainLoading::SetProcess(float progress) {
    if (m_progressBg != nullptr && !m_progressBg->gameObject().activeSelf()) m_progressBg->gameObject().setActive(true);
    if (m_progress != nullptr) m_progress->setFillAmount(progress);
    // The invariant culture keeps the decimal separator a point whatever the device language: 0.25
    // gives "Downloading(25.00%)".
    m_progressText = platform::format(platform::Culture::invariant(), "Downloading({0:F2}%)", progress * 100.0f);
    if (m_textProgress != nullptr) m_textProgress->setText(m_progressText);
}

void UIMainLoading::OnUpdate() {
    if (!isShow || m_endTime == 0) return;
    if (!(Now() - m_endTime > 0)) return;
    // The condition is asked only after the time has passed, then again on each update until it
    // holds.
    if (m_endCondition && !m_endCondition()) return;
    App::StartCoroutineWork(HideRoutine());
}

platform::Routine UIMainLoading::HideRoutine() {
    // Cleared before the wait, so that OnUpdate does not start a second routine in the frames that
    // follow.
    m_endTime = 0;
    m_endCondition = nullptr;
    co_await platform::nextFrame();
    RunOnce(m_onComplete1);
    Hide();
}

void UIMainLoading::Hide() {
    PresetPlayer::Play("MainLoadingHide", m_loadingBg.get(), [this] { End(); });
}

void UIMainLoading::End() {
    // The state changes before the hide action runs, so that action already sees IsHidden as true.
    isShow = false;
    HudManager::UnLockEvent();
    RunOnce(m_onHideOver);
    if (transform != nullptr) transform->gameObject().setActive(false);
}

void UIMainLoading::Destory() {
    // Only the current instance clears the pointer, so another screen that holds the role keeps
    // it.
    if (instance == this) instance = nullptr;
    if (transform != nullptr) platform::Scene::destroy(transform->gameObject());
    transform = nullptr;
}

}  // namespace tovanest
