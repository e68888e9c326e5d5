#pragma once

#include <string_view>

#include "platform/scene/Ref.h"

namespace platform {
class AnimationClip;
class Sprite;
class Template;
class TextAsset;
}  // namespace platform

namespace tovanest {

class AppData;
class IBundleRequestAction;
class IBundleRequestState;

// The content bundles as the code of this folder asks for them: assets by name from the loaded
// bundles, loading and unloading bundles, and the per-frame step of the loads. The content manager
// (content/GameBundleManager) is the source; it puts itself in place when the program starts.
// Without it nothing is loaded: every asset is none, and a load is refused (logged) and never
// completes.
class IBundleSource {
public:
    virtual ~IBundleSource() = default;

    // The source in force (the content manager; a source of nothing while there is none).
    static IBundleSource& Current();
    static void SetCurrent(IBundleSource* source);

    virtual platform::Ref<platform::Sprite> GetSprite(std::string_view spriteName) = 0;
    virtual platform::Ref<platform::AnimationClip> GetAnimationClip(std::string_view clipName) = 0;
    virtual platform::Ref<platform::Template> GetPrefab(std::string_view prefabName) = 0;
    virtual platform::Ref<platform::TextAsset> GetTextAsset(std::string_view textAssetName) = 0;
    // A settings asset by asset name in any loaded bundle, or by name in one bundle (none when
    // that bundle is not loaded).
    virtual platform::Ref<AppData> GetAppData(std::string_view assetName) = 0;
    virtual platform::Ref<AppData> GetAppData(std::string_view bundle, std::string_view assetName) = 0;

    // Whether the bundle counts as loaded for a screen state (always in editor mode).
    virtual bool HasLoaded(std::string_view bundle) = 0;
    // Whether the bundle is loaded now.
    virtual bool IsLoaded(std::string_view bundle) = 0;
    // A new load request, to be set up and started: LoadBundle(name, atlas).OnComplete(...).Start().
    virtual IBundleRequestAction& LoadBundle(std::string_view bundle, bool autoLoadAtlas) = 0;
    // The request that stands for a bundle already loaded: complete, nothing to fetch.
    virtual IBundleRequestState& LoadedRequest() = 0;
    virtual void UnLoad(std::string_view bundle) = 0;
    // Drives the loads one frame on.
    virtual void Update() = 0;
};

}  // namespace tovanest
