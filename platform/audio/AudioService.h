#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/audio/SoundData.h"
#include "platform/scene/Runtime.h"

namespace platform {

class AudioCatalogue;
class AudioDevice;
struct AudioItem;

// The audio toolkit's per-runtime state behind the Audio facade: the plays in progress and the
// call record. Finished plays are dropped in the animation phase; queries settle lazily so they
// are exact at any moment of the frame.
//
// What is heard follows the same plays: each one is a voice of the mixer playing its item's
// clip (the clips are sound assets of the loaded bundles, found by name), at the item's volume,
// with its fades, pauses and loops. The mixer plays into the audio device connected with
// useDevice(), or else into the null output, which each frame's start mixes up to the unscaled
// clock.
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

    // The device that plays the mix from now on (nullptr: none, the null output takes over).
    void useDevice(AudioDevice* device);
    // Lets go of `device` if it is the one in use (it is going away).
    void releaseDevice(AudioDevice* device);
    // The device in use stopped working (unplugged, closed by the system): the null output
    // takes over and the run goes on; logged once per runtime.
    void deviceLost(std::string_view why);
    AudioDevice* device() const { return m_device; }

    AudioMixer& mixer() { return *m_mixer; }
    NullAudioOutput& nullOutput() { return m_null; }
    // The mixer frame heard at unscaled time `seconds`.
    static int64_t frameAt(double seconds);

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
        AudioMixer::VoiceId voice = 0;  // what is heard of it (0: nothing)
    };

    double now() const;
    void record(std::string op, std::string_view name, std::vector<float> args);
    // Applies what happened to the track up to `t`; false once it has ended or stopped.
    static bool settle(Track& track, double t);
    void settleAll();
    static bool audible(const Track& track, double t);
    // The decoded clip the item plays next, or nullptr (no clip of that name is loaded).
    const SoundData* clipFor(const AudioItem& item);
    AudioMixer::VoiceId startVoice(const AudioItem& item, float gain, double offset, double delay);
    void stopVoice(const Track& track, double fade = 0.0);
    // Warns once when the mixer's ring of requests was full and one was dropped.
    void noteQueued(bool accepted);
    void onFrameStart();

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    Runtime::HookId m_mixHook = 0;
    // Clips heard so far, kept while the service lives so the mixer never outlives what it plays.
    std::map<std::string, std::shared_ptr<const SoundData>, std::less<>> m_clips;
    std::map<std::string, size_t, std::less<>> m_nextClip;  // an item's next clip, in turn
    std::set<std::string, std::less<>> m_missingClips;     // warned about once
    std::unique_ptr<AudioMixer> m_mixer = std::make_unique<AudioMixer>();
    NullAudioOutput m_null;
    AudioDevice* m_device = nullptr;
    AudioMixer::VoiceId m_lastVoice = 0;
    bool m_lossLogged = false;
    bool m_fullLogged = false;
    std::vector<Track> m_tracks;
    std::vector<AudioCall> m_calls;
    bool m_paused = false;
    bool m_musicEnabledFallback = true;  // used while no catalogue is in the scene
};

}  // namespace platform
