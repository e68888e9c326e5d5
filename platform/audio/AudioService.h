#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/scene/Runtime.h"

namespace platform {

class AudioCatalogue;

// The audio toolkit's per-runtime state behind the Audio facade: the plays in progress and the
// call record. Finished plays are dropped in the animation phase; queries settle lazily so they
// are exact at any moment of the frame.
class AudioService {
public:
    explicit AudioService(Runtime& runtime);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    void play(std::string_view name);
    void stop(std::string_view name, float fade);
    bool isPlaying(std::string_view name);
    void playMusic(std::string_view name, float volume, float delay, float startTime);
    void stopMusic(float fade);
    bool isMusicPaused() const { return m_paused; }
    std::string currentMusic();
    void setMusicEnabled(bool enabled);
    bool musicEnabled();
    void pauseAll(float fade);
    void unpauseAll(float fade);

    const std::vector<AudioCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    AudioCatalogue* catalogue() const;

private:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    struct Track {
        std::string name;
        bool music = false;
        bool loop = false;
        float volume = 1.0f;
        double length = 1.0;
        double played = 0.0;      // seconds of the clip played before `runningFrom`
        double runningFrom = 0.0;  // unscaled time from which it runs (start plus delay)
        bool paused = false;
        double delayLeft = 0.0;   // of a start delay, while paused
        double pauseAt = kNever;  // a pause fading out
        double stopAt = kNever;   // a stop fading out
    };

    double now() const;
    void record(std::string op, std::string_view name, std::vector<float> args);
    // Applies what happened to the track up to `t`; false once it has ended or stopped.
    static bool settle(Track& track, double t);
    void settleAll();
    static bool audible(const Track& track, double t);

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    std::vector<Track> m_tracks;
    std::vector<AudioCall> m_calls;
    bool m_paused = false;
    bool m_musicEnabledFallback = true;  // used while no catalogue is in the scene
};

}  // namespace platform
