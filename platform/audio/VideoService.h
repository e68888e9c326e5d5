#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"

namespace platform {

class VideoPlayer;

// Drives the video players of a runtime in the animation phase: preparations finish, playback
// time moves on unscaled time, ends and failures are reported. Players join when first asked to
// prepare or play.
class VideoService {
public:
    explicit VideoService(Runtime& runtime);
    ~VideoService();
    VideoService(const VideoService&) = delete;
    VideoService& operator=(const VideoService&) = delete;

    void add(VideoPlayer& player);

private:
    void onAnimationPhase();

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    std::vector<Ref<VideoPlayer>> m_players;
};

}  // namespace platform
