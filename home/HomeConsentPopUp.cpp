/*
 * Gives the ad adapter two callbacks: one makes sure the consent window exists, the other queues a
 * home pop-up that shows it. Both reach the window through ConsentWindow, so the window prepared
 * and the one shown come from the same place while the state does not change.
 */
#include "home/HomeConsentPopUp.h"

#include <utility>

#include "ads_analytics/ConsentPopUp.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/app/State.h"
#include "home/MapPopManager.h"
#include "ui/windows/UIPrivacyPolicy.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {
State* CurrentState() { return App::Instance != nullptr ? App::Instance->CurentState() : nullptr; }

// The current state's consent window (made on first use); the window manager's own before any
// state exists.
UIPrivacyPolicy* ConsentWindow() {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (windows == nullptr) return nullptr;
    State* state = CurrentState();
    return state != nullptr ? state->UI.Get<UIPrivacyPolicy>() : windows->Get<UIPrivacyPolicy>();
}
}  // namespace

void HomeConsentPopUp::Fill() {
    // Answers false only when no window could be had, for example before the window manager
    // exists.
    QLPlugin::ConsentPopUp::PrepareWindow = [] { return ConsentWindow() != nullptr; };
    QLPlugin::ConsentPopUp::RegisterPop = [](std::function<bool()> condition, std::function<void()> popped) {
        MapPopManager::Add("PopAdsGdpr")
            .SetPriority(MapPopManager::PopPriority::High)
            .SetCondition(std::move(condition))
            .SetPop([popped = std::move(popped)] {
                UIPrivacyPolicy* window = ConsentWindow();
                if (window != nullptr) {
                    const AppSkin* skin = App::Skin();
                    // Without a skin both texts are empty, and the window still opens.
                    window->SetPrivacyPolicy(true, skin ? skin->Url_UserService : std::string(),
                                             skin ? skin->Url_PrivacyPolicy : std::string());
                    if (State* state = CurrentState()) {
                        state->UI.Pop(window);
                    } else {
                        // The manager needs no check here: ConsentWindow gives a window only when
                        // there is one.
                        UIWindowManager::Instance->Pop(window);
                    }
                }
                // Runs even when no window could be opened, so the adapter is told in either case.
                if (popped) popped();
            });
    };
}

}  // namespace tovanest
