#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/VideoClip.h"
#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

class VideoPlayer;

// Listeners of one video player event, called in the order they were added.
template <class... Args>
class VideoPlayerEvent {
public:
    using Listener = std::function<void(VideoPlayer&, Args...)>;

    int addListener(Listener listener) {
        m_listeners.emplace_back(++m_nextId, std::move(listener));
        return m_nextId;
    }
    void removeListener(int id) {
        std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void removeAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    void invoke(VideoPlayer& player, Args... args) {
        auto snapshot = m_listeners;  // listeners may add or remove listeners
        for (auto& entry : snapshot) {
            if (entry.second) entry.second(player, args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 0;
};

// Plays a video clip without showing it: preparation finishes in the first animation phase
// after it was asked for, then playback keeps unscaled time against the clip's duration.
//  - prepared: the clip is ready (play() waits for it);
//  - endReached: the clip's end; playback stops there unless isLooping;
//  - failed: there is no clip to prepare or play (with a message).
class VideoPlayer : public Behaviour {
public:
    Ref<VideoClip> clip;
    bool isLooping = false;

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(clip), PJ_FIELD(isLooping)};

    VideoPlayerEvent<> prepared;
    VideoPlayerEvent<> endReached;
    VideoPlayerEvent<const std::string&> failed;

    // Starts preparing the clip (again after stop()); prepared fires in the next animation phase.
    void prepare();
    // Plays from the current time (from the start once it has reached the end); prepares first
    // when needed.
    void play();
    // Keeps the time; play() goes on from there.
    void pause();
    // Stops, rewinds to 0 and releases the preparation.
    void stop();

    bool isPrepared() const { return m_prepared; }
    // Playback runs (a play() waiting for preparation is not playing yet).
    bool isPlaying() const { return m_prepared && m_playRequested; }
    // Seconds into the clip, unscaled.
    double time() const { return m_time; }
    void setTime(double seconds);

    // Registers the component type "VideoPlayer".
    static void registerType();

private:
    friend class VideoService;

    // The animation phase: finish a pending preparation, advance playback by `dt`.
    void completePreparation(int64_t frame);
    void advance(double dt, int64_t frame);
    void track();

    bool m_tracked = false;
    bool m_prepared = false;
    bool m_preparing = false;
    bool m_playRequested = false;
    int64_t m_playFrame = -1;  // playback moves from the frame after the one it started in
    double m_time = 0.0;
};

}  // namespace platform
