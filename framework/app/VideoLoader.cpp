/*
 * Plays the introduction on a first run and then moves on to the next scene. start() either leaves
 * at once or hooks the player's events, and from there the events drive the flow. Preparation
 * starts playback and sets showSkip, which lets update() count down and fade in the skip image;
 * the end, a failure or a click loads the next scene.
 */
#include "framework/app/VideoLoader.h"

#include <string>

#include "framework/app/AppExtensions.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "VideoLoader";
}

void VideoLoader::start() {
    if (DB::GetInt(WATCHED_KEY) != 0) {
        platform::Scene::load(NEXT_SCENE);
        return;
    }
    // Stored before the scene is searched, so a run that fails or is closed during the video
    // counts as watched too.
    DB::SetInt(WATCHED_KEY, 1);

    platform::SceneObject* prefab = platform::Scene::find("VideoPrefab");
    platform::SceneObject* playerObject = platform::Scene::find("VideoPlayer");
    videoPlayer = playerObject ? playerObject->getComponent<platform::VideoPlayer>() : nullptr;
    if (videoPlayer == nullptr) {
        // Without a player the video scene could never end: go on to the game.
        GameDebug::LogError(kTag, "no video player \"VideoPlayer\" in the scene; the video is skipped");
        platform::Scene::load(NEXT_SCENE);
        return;
    }
    // The listeners are kept by the player, so they hold a Ref and test it before each use instead
    // of capturing a bare this.
    platform::Ref<VideoLoader> self(this);
    videoPlayer->endReached.addListener([self](platform::VideoPlayer& player) {
        if (self != nullptr) self->ChangeScenes(player);
    });
    videoPlayer->prepared.addListener([self](platform::VideoPlayer& player) {
        if (self != nullptr) self->PlayVideo(player);
    });
    videoPlayer->failed.addListener([self](platform::VideoPlayer& player, const std::string& message) {
        if (self == nullptr) return;
        GameDebug::LogError(kTag, "the video cannot play (" + message + "); the video is skipped");
        self->ChangeScenes(player);
    });
    // Called once all three listeners are attached, so neither a quick success nor a quick failure
    // goes unheard.
    videoPlayer->prepare();

    platform::Button* skip =
        prefab ? AppExtensions::FindComponent<platform::Button>(&prefab->transform(), "SkipBtn") : nullptr;
    if (skip == nullptr) {
        GameDebug::LogError(kTag, "no button \"SkipBtn\" under \"VideoPrefab\"; the video cannot be skipped");
        return;
    }
    skip->onClick().add([] { platform::Scene::load(NEXT_SCENE); });
    skipImg = skip->getComponent<platform::UiImage>();
    SetSkipAlpha(0.0f);
}

void VideoLoader::update() {
    if (!showSkip) return;
    const float dt = platform::Time::deltaTime();
    showSkipTime -= dt;
    if (showSkipTime > 0.0f) return;
    // The frame that ends the wait already counts towards the fade. With alphaDuration 1 and
    // frames of 0.25 the alpha runs 0.25, 0.5, 0.75, 1. A duration of 0 goes straight to the else
    // branch, so nothing is divided by zero.
    alphaPlayTime += dt;
    if (alphaPlayTime < alphaDuration) {
        SetSkipAlpha(alphaPlayTime / alphaDuration);
    } else {
        // The fade ends fully opaque, not at the last step below one.
        SetSkipAlpha(1.0f);
        showSkip = false;
    }
}

void VideoLoader::ChangeScenes(platform::VideoPlayer& /*player*/) { platform::Scene::load(NEXT_SCENE); }

void VideoLoader::PlayVideo(platform::VideoPlayer& player) {
    showSkip = true;
    player.play();
}

void VideoLoader::SetSkipAlpha(float alpha) {
    if (skipImg != nullptr) AppExtensions::SetAlpha(skipImg.get(), alpha);
}

void VideoLoader::registerType() {
    platform::ComponentRegistry::registerComponent<VideoLoader>(
        "VideoLoader", platform::json::Fields{PJ_FIELD(showSkipTime), PJ_FIELD(alphaDuration)});
}

}  // namespace tovanest
