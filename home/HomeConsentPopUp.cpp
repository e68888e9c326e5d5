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
UIPrivacyPolicy* ConsentWindow() {
    State* state = App::Instance != nullptr ? App::Instance->CurentState() : nullptr;
    return state != nullptr && UIWindowManager::Instance != nullptr ? state->UI.Get<UIPrivacyPolicy>() : nullptr;
}
}  // namespace

void HomeConsentPopUp::Fill() {
    QLPlugin::ConsentPopUp::PrepareWindow = [] { return ConsentWindow() != nullptr; };
    QLPlugin::ConsentPopUp::RegisterPop = [](std::function<bool()> condition, std::function<void()> popped) {
        MapPopManager::Add("PopAdsGdpr")
            .SetPriority(MapPopManager::PopPriority::High)
            .SetCondition(std::move(condition))
            .SetPop([popped = std::move(popped)] {
                State* state = App::Instance != nullptr ? App::Instance->CurentState() : nullptr;
                UIPrivacyPolicy* window = ConsentWindow();
                if (state != nullptr && window != nullptr) {
                    const AppSkin* skin = App::Skin();
                    window->SetPrivacyPolicy(true, skin ? skin->Url_UserService : std::string(),
                                             skin ? skin->Url_PrivacyPolicy : std::string());
                    state->UI.Pop(window);
                }
                if (popped) popped();
            });
    };
}

}  // namespace tovanest
