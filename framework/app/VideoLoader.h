#pragma once

#include "platform/audio/VideoPlayer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiImage.h"

namespace tovanest {

// The introductory video, shown once per installation before the scene "Start". On its scene it
// finds "VideoPrefab" (with the button "SkipBtn" somewhere below it) and "VideoPlayer"; the video
// plays once prepared, its end or a click on the skip button loads "Start". The skip button is
// clickable from the start; it stays transparent for showSkipTime seconds of playback and then
// fades in over alphaDuration seconds. Template type "VideoLoader" (fields showSkipTime,
// alphaDuration).
class VideoLoader : public platform::Behaviour {
public:
    static constexpr const char* WATCHED_KEY = "WatchedStartVideo";
    static constexpr const char* NEXT_SCENE = "Start";

    bool showSkip = false;
    float showSkipTime = 5.0f;
    float alphaDuration = 1.0f;
    float alphaPlayTime = 0.0f;
    platform::Ref<platform::UiImage> skipImg;
    platform::Ref<platform::VideoPlayer> videoPlayer;

    // Loads "Start"; bound to the video's end.
    void ChangeScenes(platform::VideoPlayer& player);
    // Starts the skip button's reveal and the playback; bound to the video's "prepared" event.
    void PlayVideo(platform::VideoPlayer& player);

    void start() override;
    void update() override;

    static void registerType();

private:
    void SetSkipAlpha(float alpha);
};

}  // namespace tovanest
