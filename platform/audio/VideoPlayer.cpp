/*
 * Keeps the playback state of one video player, which VideoService moves on in each animation
 * phase. prepare() and play() only set flags and join the service; completePreparation() and
 * advance() act on them later and fire the events. State is updated before an event is invoked, so
 * a listener can call back into the player.
 */
#include "platform/audio/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/VideoService.h"
#include "platform/device/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Runtime.h"

namespace platform {

void VideoPlayer::registerType() { ComponentRegistry::registerComponent<VideoPlayer>("VideoPlayer"); }

void VideoPlayer::track() {
    // Joined once only, or the service would advance the player twice per frame. Without a runtime
    // the flag stays false, so the next call tries again.
    if (m_tracked) return;
    Runtime* runtime = Runtime::tryCurrent();
    if (!runtime) {
        Log::error("VideoPlayer: no runtime is running; the player cannot prepare or play");
        return;
    }
    runtime->service<VideoService>().add(*this);
    m_tracked = true;
}

void VideoPlayer::prepare() {
    track();
    if (m_prepared) return;
    m_preparing = true;
}

void VideoPlayer::play() {
    track();
    if (m_prepared && clip != nullptr && m_time >= clip->duration()) m_time = 0.0;
    // Remembers the frame playback starts in, so advance() in that same frame adds no time. A
    // repeated play() while playing keeps the earlier frame.
    if (!m_playRequested && m_prepared) m_playFrame = Runtime::tryCurrent() ? Runtime::current().frameCount() : 0;
    m_playRequested = true;
    if (!m_prepared) m_preparing = true;
}

void VideoPlayer::pause() { m_playRequested = false; }

void VideoPlayer::stop() {
    m_playRequested = false;
    m_prepared = false;
    m_preparing = false;
    m_time = 0.0;
}

void VideoPlayer::setTime(double seconds) {
    // There is no upper limit here: a time past the end is settled by the next advance(), or
    // rewound by play().
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    m_time = seconds;
}

void VideoPlayer::completePreparation(int64_t frame) {
    m_preparing = false;
    if (clip == nullptr) {
        m_playRequested = false;
        Log::error("VideoPlayer '" + (isAttached() ? gameObject().path() : std::string("?")) +
                   "': there is no clip to prepare");
        failed.invoke(*this, "no clip");
        return;
    }
    m_prepared = true;
    m_playFrame = frame;  // a waiting play() starts now and moves from the next frame on
    prepared.invoke(*this);
}

void VideoPlayer::advance(double dt, int64_t frame) {
    if (!isPlaying() || frame <= m_playFrame || !isActiveAndEnabled()) return;
    if (clip == nullptr) {
        // Drops the preparation as well, so a later play() has to prepare again.
        stop();
        failed.invoke(*this, "the clip was destroyed");
        return;
    }
    double duration = clip->duration();
    m_time += dt;
    if (m_time < duration) return;
    if (isLooping && duration > 0.0) {
        // The overshoot is kept so loops do not drift: at 1.75 s of a 2 s clip, a step of 0.75 s
        // gives 2.5 and goes on from 0.5. A step spanning several loops still fires endReached
        // once.
        m_time = std::fmod(m_time, duration);
    } else {
        m_time = std::max(0.0, duration);
        m_playRequested = false;
    }
    endReached.invoke(*this);
}

}  // namespace platform
