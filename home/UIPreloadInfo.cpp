/*
 * Draws two fill bars and a text line from the content manager's bundle progress event. OnCreate
 * finds the widgets and subscribes, OnPreShow empties them for a new showing, and OnProgress
 * redraws them on download reports. The subscription id ties the window's lifetime to the event.
 */
#include "home/UIPreloadInfo.h"

#include <string>

#include "content/GameBundleManager.h"
#include "framework/services/IBundleRequestState.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace tovanest {

namespace {

// The share is a fraction, so 0.256 gives "25.60%"; the invariant culture keeps the decimal point
// in every language.
std::string Percent(float share) {
    return platform::format(platform::Culture::invariant(), "{0:F2}%", share * 100.0f);
}

}  // namespace

void UIPreloadInfo::OnCreate() {
    buttonOk = GetChildComponent<platform::Button>("ButtonOk");
    imageProcessCurrent = GetChildComponent<platform::UiImage>("ImageProcessCurrent");
    imageProcessTotal = GetChildComponent<platform::UiImage>("ImageProcessTotal");
    textProcess = GetChildComponent<platform::Text>("TextProcess");
    AddClickEvent(buttonOk.get(), [] {
        if (tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr) {
            state->UI.ClosePop();
        } else if (UIWindowManager::Instance) {
            UIWindowManager::Instance->ClosePop();
        }
    });
    // The handler captures this window, so the id is kept for Unsubscribe; a report after
    // destruction would reach a dead object.
    m_progressId = GameBundleManager::OnBundleProgressChange.Add(
        [this](IBundleRequestState& request, float total) { OnProgress(request, total); });
}

void UIPreloadInfo::OnPreShow() {
    if (imageProcessCurrent != nullptr) imageProcessCurrent->setFillAmount(0);
    if (imageProcessTotal != nullptr) imageProcessTotal->setFillAmount(0);
    if (textProcess != nullptr) textProcess->setText("");
}

void UIPreloadInfo::OnProgress(IBundleRequestState& request, float totalProgress) {
    if (request.GetState() != BundleRequestKind::Download) return;
    // With no download running both bars go to full, whatever the report says. Otherwise bundle
    // "a" at 0.5 and total 0.25 reads "[a-50.00%] 25.00%".
    const bool downloading = GameBundleManager::IsDownloading();
    const float current = downloading ? request.GetProgress() : 1.0f;
    const float total = downloading ? totalProgress : 1.0f;
    if (imageProcessCurrent != nullptr) imageProcessCurrent->setFillAmount(current);
    if (imageProcessTotal != nullptr) imageProcessTotal->setFillAmount(total);
    if (textProcess == nullptr) return;
    textProcess->setText(downloading ? "[" + request.GetBundleName() + "-" + Percent(request.GetProgress()) + "] " +
                                           Percent(totalProgress)
                                     : "100% Finished!");
}

void UIPreloadInfo::Unsubscribe() {
    // Zero means not subscribed, so the destructor's call after OnDestroy does nothing.
    if (m_progressId == 0) return;
    GameBundleManager::OnBundleProgressChange.Remove(m_progressId);
    m_progressId = 0;
}

}  // namespace tovanest
