#include "platform/audio/VideoService.h"

#include "platform/audio/VideoPlayer.h"
#include "platform/time/Time.h"

namespace platform {

VideoService::VideoService(Runtime& runtime) : m_runtime(runtime) {
    m_hook = m_runtime.registerPhaseHook(Phase::Animation, [this] { onAnimationPhase(); });
}

VideoService::~VideoService() { m_runtime.unregisterPhaseHook(m_hook); }

void VideoService::add(VideoPlayer& player) { m_players.emplace_back(&player); }

void VideoService::onAnimationPhase() {
    std::erase_if(m_players, [](const Ref<VideoPlayer>& p) { return p == nullptr; });
    int64_t frame = m_runtime.frameCount();
    double dt = Time::unscaledDeltaTimeAsDouble();
    // Only preparations asked for before this phase began finish now; one asked for by a
    // listener below waits for the next frame.
    std::vector<Ref<VideoPlayer>> preparing;
    for (const auto& p : m_players) {
        if (p->m_preparing) preparing.push_back(p);
    }
    auto players = m_players;
    for (const auto& p : players) {
        if (VideoPlayer* player = p.get()) player->advance(dt, frame);
    }
    for (const auto& p : preparing) {
        if (VideoPlayer* player = p.get(); player && player->m_preparing) player->completePreparation(frame);
    }
}

}  // namespace platform
