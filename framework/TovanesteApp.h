#pragma once

#include <memory>
#include <string>

#include "framework/App.h"

namespace tovanest {

class IpDetector;

// The game's application object: starts the game's services in their order and runs the game's
// per-frame work.
class TovanesteApp : public App {
public:
    TovanesteApp();
    ~TovanesteApp() override;

    // App::Instance as the game's application; none when there is no application object.
    static TovanesteApp* RealInstance();

    std::string ClassName() const override { return "TovanesteApp"; }

    // The IP-country lookup of this run, while it runs.
    IpDetector* Detector() const { return m_ipDetector.get(); }

protected:
    void OnInit() override;
    void OnConnectNet(NetState net, bool isFirst) override;

private:
    void StartGame();
    void InitContent();

    std::unique_ptr<IpDetector> m_ipDetector;
};

}  // namespace tovanest
