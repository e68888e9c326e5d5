/*
 * Holds the pointer to the bundle source in force and gives callers something to call when there
 * is none. Current falls back to NoBundles, whose lookups return empty references and whose
 * LoadBundle logs the refusal and returns a RefusedRequest. Callers can therefore chain their
 * set-up calls without null checks, but must not wait for a completion that will not come.
 */
#include "framework/services/IBundleSource.h"

#include <any>
#include <string>

#include "framework/app/AppData.h"
#include "framework/services/GameDebug.h"
#include "framework/services/IBundleRequestAction.h"
#include "framework/services/TestBundleRequestState.h"
#include "platform/anim/AnimationClip.h"
#include "platform/bundles/TextAsset.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Template.h"

namespace tovanest {
namespace {

constexpr const char* kTag = "IBundleSource";

// A load refused for want of a content manager: its set-up calls are kept by nobody and it
// never starts.
class RefusedRequest final : public IBundleRequestAction {
public:
    // Returning the same object keeps the chain going; the function passed in is destroyed unused.
    IBundleRequestAction& OnCondition(std::function<bool()>) override { return *this; }
    IBundleRequestAction& OnComplete(Callback) override { return *this; }
    IBundleRequestAction& OnStart(Callback) override { return *this; }
    IBundleRequestAction& OnProgressChange(Callback) override { return *this; }
    IBundleRequestAction& SetTag(std::any) override { return *this; }
    IBundleRequestAction& SetGroup(std::string) override { return *this; }
    void Update() override {}
    void Start() override {}
};

// The source while there is no content manager: nothing is loaded.
class NoBundles final : public IBundleSource {
public:
    platform::Ref<platform::Sprite> GetSprite(std::string_view) override { return {}; }
    platform::Ref<platform::AnimationClip> GetAnimationClip(std::string_view) override { return {}; }
    platform::Ref<platform::Template> GetPrefab(std::string_view) override { return {}; }
    platform::Ref<platform::TextAsset> GetTextAsset(std::string_view) override { return {}; }
    platform::Ref<AppData> GetAppData(std::string_view) override { return {}; }
    platform::Ref<AppData> GetAppData(std::string_view, std::string_view) override { return {}; }
    bool HasLoaded(std::string_view) override { return false; }
    bool IsLoaded(std::string_view) override { return false; }
    IBundleRequestAction& LoadBundle(std::string_view bundle, bool) override {
        GameDebug::LogError(kTag, "There is no content manager: the bundle " + std::string(bundle) + " is not loaded");
        // Static because the caller gets a reference that outlives this call. One object can serve
        // all refused loads, since it holds no state.
        static RefusedRequest refused;
        return refused;
    }
    IBundleRequestState& LoadedRequest() override {
        // One shared object with an empty bundle name, so its address tells a caller nothing about
        // which bundle was meant.
        static TestBundleRequestState loaded("");
        return loaded;
    }
    void UnLoad(std::string_view) override {}
    void Update() override {}
};

// Not owned. The constant initialiser takes effect before any constructor of a global runs, so a
// source set during static initialisation isn't reset to nullptr later.
IBundleSource* s_current = nullptr;

}  // namespace

// The choice is made anew at each call. A reference kept from before SetCurrent goes on pointing
// to the earlier source.
IBundleSource& IBundleSource::Current() {
    static NoBundles none;
    return s_current != nullptr ? *s_current : none;
}

// Passing nullptr brings NoBundles back; do that before the current source is destroyed, or
// Current returns a dangling reference.
void IBundleSource::SetCurrent(IBundleSource* source) { s_current = source; }

}  // namespace tovanest
