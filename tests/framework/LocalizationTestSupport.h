#pragma once

// A runtime for the localisation tests: the packed fixture of tests/fixtures/locale as read-only
// content (built-in tables under resources/Language, bundles "language/lang_en", "lang_ge",
// "lang_jp" and "ui/ui_shared"), the content manager's per-frame step, develop mode on so every
// logged error reaches the captured log, and the localisation state as at process start.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/PresentationAssetKinds.h"

namespace tovanest::testing {

class LocaleHost {
public:
    explicit LocaleHost(platform::SystemLanguage device = platform::SystemLanguage::English,
                        std::string readOnlyDir = TOVANEST_LOCALE_FIXTURE_DIR)
        : m_device(device) {
        platform::registerPresentationAssetKinds();
        App::developMode = true;
        platform::TestHostOptions options;
        options.readOnlyDir = std::move(readOnlyDir);
        m_host = std::make_unique<platform::TestHost>(options);
        Start();
    }
    ~LocaleHost() {
        Stop();
        m_host.reset();
        App::developMode = false;
    }
    LocaleHost(const LocaleHost&) = delete;
    LocaleHost& operator=(const LocaleHost&) = delete;

    platform::TestHost& host() { return *m_host; }
    // The phone's system language, now and after restarts.
    void SetDevice(platform::SystemLanguage language) {
        m_device = language;
        platform::DeviceProfile::current().systemLanguage = language;
    }

    // The app quits and starts again on the same stored data.
    void Restart() {
        Stop();
        m_host->restart();
        Start();
    }

    void Step(int frames = 1) { m_host->step(frames); }

    // Loads a bundle to the end; true when its completion callback ran.
    bool Load(const std::string& bundle) {
        bool done = false;
        GameBundleManager::LoadBundle(bundle).OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        return m_host->pumpUntil([&] { return done; }, 60);
    }

    bool PumpUntil(const std::function<bool()>& pred) { return m_host->pumpUntil(pred, 60); }

private:
    void Start() {
        platform::DeviceProfile::current().systemLanguage = m_device;
        LocalizationManager::Reset();
        MessageCenter::Instance().ClearMessage();
        m_host->runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        platform::Log::clear();
    }
    void Stop() {
        GameBundleManager::Reset();
        LocalizationManager::Reset();
        MessageCenter::Instance().ClearMessage();
    }

    platform::SystemLanguage m_device;
    std::unique_ptr<platform::TestHost> m_host;
};

}  // namespace tovanest::testing
