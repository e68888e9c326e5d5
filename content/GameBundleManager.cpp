#include "content/GameBundleManager.h"

#include "framework/GameDebug.h"

namespace tovanest {

const char* ToString(BundleRequestKind kind) {
    switch (kind) {
        case BundleRequestKind::CacheLoad: return "CacheLoad";
        case BundleRequestKind::HotUpgrade: return "HotUpgrade";
        case BundleRequestKind::Local: return "Local";
        case BundleRequestKind::RemoteLoad: return "RemoteLoad";
        case BundleRequestKind::ForceUpgrade: return "ForceUpgrade";
        case BundleRequestKind::Download: return "Download";
    }
    return "Unknown";
}

namespace {

// A request that is in no queue: Start does nothing, so nothing set on it is ever called.
class EmptyRequest : public IBundleRequestAction {
public:
    IBundleRequestAction& OnCondition(std::function<bool()>) override { return *this; }
    IBundleRequestAction& OnComplete(Callback) override { return *this; }
    IBundleRequestAction& OnStart(Callback) override { return *this; }
    IBundleRequestAction& OnProgressChange(Callback) override { return *this; }
    IBundleRequestAction& SetTag(std::any) override { return *this; }
    IBundleRequestAction& SetGroup(std::string) override { return *this; }
    void Update() override {}
    void Start() override {}
};

EmptyRequest& emptyRequest() {
    static EmptyRequest request;
    return request;
}

}  // namespace

bool GameBundleManager::HasLoaded(std::string_view) { return false; }

IBundleRequestAction& GameBundleManager::LoadBundle(std::string_view bundleName, bool) {
    GameDebug::LogError("GameBundleManager", "No bundle source for " + std::string(bundleName));
    return emptyRequest();
}

void GameBundleManager::UnLoad(std::string_view, bool) {}

void GameBundleManager::Update() {}

}  // namespace tovanest
