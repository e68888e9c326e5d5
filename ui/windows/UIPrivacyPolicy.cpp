/*
 * Takes both links from the skin at creation and lets SetPrivacyPolicy replace them along with the
 * consent flag. That flag gates both ways out: without it, accepting and closing do nothing.
 * Leaving goes through whichever object manages the pops instead of hiding the window directly.
 */
#include "ui/windows/UIPrivacyPolicy.h"

#include <utility>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/app/State.h"
#include "framework/data/DB.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {
// Prefers the current state's UI and turns to the window manager when there is no application or
// no current state; with neither, nothing happens.
void CloseCurrentPop() {
    if (State* state = App::Instance ? App::Instance->CurentState() : nullptr) {
        state->UI.ClosePop();
    } else if (UIWindowManager* windows = UIWindowManager::Instance) {
        windows->ClosePop();
    }
}
}  // namespace

void UIPrivacyPolicy::OnCreate() {
    if (const AppSkin* skin = App::Skin()) {
        urlService = skin->Url_UserService;
        urlPrivacy = skin->Url_PrivacyPolicy;
    }
    buttonAccept = GetChildComponent<platform::Button>("ButtonAccept");
    buttonService = GetChildComponent<platform::Button>("ButtonService");
    buttonPrivacy = GetChildComponent<platform::Button>("ButtonPrivacy");
    AddClickEvent(buttonAccept.get(), [this] { OnAccept(); });
    // The link is read at click time, so one set later by SetPrivacyPolicy is the one opened.
    AddClickEvent(buttonService.get(), [this] { platform::AppServices::openURL(urlService); });
    AddClickEvent(buttonPrivacy.get(), [this] { platform::AppServices::openURL(urlPrivacy); });
    // An older template has no close button: accepting is then the only way out.
    buttonClose = GetChildComponent<platform::Button>("ButtonClose", transform.get());
    // The lookup overload with a start transform does not log a missing child, which is a legal
    // layout here.
    if (buttonClose) AddClickEvent(buttonClose.get(), [this] { OnClose(); });
}

void UIPrivacyPolicy::OnPreShow() {
    // Visibility is decided here, so SetPrivacyPolicy has to be called before the show.
    if (platform::Button* close = buttonClose.get()) close->gameObject().setActive(isGdpr);
}

void UIPrivacyPolicy::SetPrivacyPolicy(bool gdpr, std::string service, std::string privacy) {
    isGdpr = gdpr;
    urlService = std::move(service);
    urlPrivacy = std::move(privacy);
}

void UIPrivacyPolicy::OnAccept() {
    if (!isGdpr) return;
    DB::SetInt(kGdprKey, 1);
    if (QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads()) ads->SendAcceptGdpr();
    CloseCurrentPop();
}

void UIPrivacyPolicy::OnClose() {
    if (!isGdpr) return;
    CloseCurrentPop();
}

}  // namespace tovanest
