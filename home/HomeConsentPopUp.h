#pragma once

namespace tovanest {

// Lends the ad adapter the home screen's consent pop-up: the consent window of the current
// screen state and the home pop-up "PopAdsGdpr" that opens it.
class HomeConsentPopUp {
public:
    HomeConsentPopUp() = delete;

    static void Fill();
};

}  // namespace tovanest
