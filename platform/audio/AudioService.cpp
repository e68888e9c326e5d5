/*
 * Keeps the play state of sounds and music as a list of tracks on the unscaled clock, and mirrors
 * each change to mixer voices. A track's end comes from its item's length and never from the
 * mixer, so queries work the same with a device, the null output or a missing clip. Most requests
 * are recorded, settle the tracks to the present, change them and queue mixer requests. Phase
 * hooks settle the tracks during the animation phase and feed the null output at frame start.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoundClip.h"
#include "platform/bundles/Bundles.h"
#include "platform/device/Log.h"
#include "platform/scene/SceneGraph.h"
#include "platform/time/Time.h"

namespace platform {

namespace {

// Fades, delays and start times are seconds; anything negative or not a number means none.
float nonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

AudioService::AudioService(Runtime& runtime) : m_runtime(runtime) {
    SoundClip::registerAssetKind();
    // Starts the null output at the present, not at clock zero.
    m_null.skipTo(frameAt(now()));
    m_hook = m_runtime.registerPhaseHook(Phase::Animation, [this] { settleAll(); });
    m_mixHook = m_runtime.registerPhaseHook(Phase::FrameStart, [this] { onFrameStart(); });
}

// The hooks capture this and the device reads the mixer, so both must be detached before the
// members go.
AudioService::~AudioService() {
    m_runtime.unregisterPhaseHook(m_hook);
    m_runtime.unregisterPhaseHook(m_mixHook);
    if (m_device) m_device->connect(nullptr);
}

int64_t AudioService::frameAt(double seconds) { return std::llround(seconds * AudioMixer::kRate); }

// The null output hears the time since the last frame started; a device hears it by itself.
void AudioService::onFrameStart() {
    const int64_t until = frameAt(now());
    if (m_device) {
        // Keeps the null output's position current while a device plays, so that losing the device
        // leaves no backlog to mix.
        m_null.skipTo(until);
        return;
    }
    // A long jump of the clock (the app was in the background) is not mixed in full.
    m_null.skipTo(until - AudioMixer::kRate);
    m_null.mixUntil(*m_mixer, until);
}

void AudioService::useDevice(AudioDevice* device) {
    if (device == m_device) return;
    // The old device lets go before the new one connects, because the mixer allows only one thread
    // to pull from it.
    if (m_device) m_device->connect(nullptr);
    m_device = device;
    if (m_device) m_device->connect(m_mixer.get());
}

void AudioService::releaseDevice(AudioDevice* device) {
    // Releasing a device that has already been replaced must not disconnect its successor.
    if (device && device == m_device) useDevice(nullptr);
}

void AudioService::deviceLost(std::string_view why) {
    if (!m_lossLogged) {
        m_lossLogged = true;
        Log::warning("Audio: the sound device is gone (" + std::string(why) + "); the game goes on without sound");
    }
    useDevice(nullptr);
}

// Takes the result of a mixer request and warns at the first dropped one only, as a full ring
// would otherwise flood the log.
void AudioService::noteQueued(bool accepted) {
    if (accepted || m_fullLogged) return;
    m_fullLogged = true;
    Log::warning("Audio: the mixer is not keeping up; some sounds are dropped");
}

const SoundData* AudioService::clipFor(const AudioItem& item) {
    if (item.clips.empty()) return nullptr;
    // Successive plays of an item go round its clips: with three clips the order is 0, 1, 2, 0.
    // The turn advances even if the clip is not found.
    size_t& turn = m_nextClip[item.name];
    const std::string& name = item.clips[turn % item.clips.size()];
    ++turn;
    if (auto it = m_clips.find(name); it != m_clips.end()) return it->second.get();
    for (const Ref<Bundle>& bundle : Bundles::loadedBundles()) {
        if (!bundle) continue;
        if (Ref<SoundClip> clip = bundle->loadAsset<SoundClip>(name)) {
            // The cached pointer keeps the samples alive for the mixer, which does not own them;
            // dropping an entry while a voice plays it would leave that voice reading freed
            // memory.
            const std::shared_ptr<const SoundData>& data = m_clips.emplace(name, clip->data()).first->second;
            return data.get();
        }
    }
    // Only the warning is remembered, not the failure: the next play searches again and finds the
    // clip if its bundle has been loaded by then.
    if (m_missingClips.insert(name).second)
        Log::warning("Audio: no loaded bundle holds the clip '" + name + "' of '" + item.name + "'; it plays silent");
    return nullptr;
}

AudioMixer::VoiceId AudioService::startVoice(const AudioItem& item, float gain, double offset, double delay) {
    const SoundData* clip = clipFor(item);
    if (!clip) return 0;
    // Id 0 stands for no voice, so it is skipped when the counter wraps. The id is returned even
    // if the start was dropped; later requests for it then match no voice and are ignored.
    const AudioMixer::VoiceId id = ++m_lastVoice == 0 ? ++m_lastVoice : m_lastVoice;
    noteQueued(m_mixer->start(id, clip, gain, item.loop, offset, delay));
    return id;
}

void AudioService::stopVoice(const Track& track, double fade) {
    if (track.voice != 0) noteQueued(m_mixer->stop(track.voice, fade));
}

double AudioService::now() const { return Time::unscaledTimeAsDouble(); }

// Searched for on each call, so a catalogue that appears or goes with a scene change is noticed.
AudioCatalogue* AudioService::catalogue() const { return m_runtime.scene().findObjectOfType<AudioCatalogue>(); }

void AudioService::record(std::string op, std::string_view name, std::vector<float> args) {
    m_calls.push_back(AudioCall{now(), std::move(op), std::string(name), std::move(args)});
}

// Brings one track up to time t and returns false once it is over. It handles the earliest of end,
// stop and pause first, so a late call gives the same result as a punctual one. A 3 s sound
// started at 10 with a pause due at 12, settled at 20, is kept as paused with 2 s played; resumed
// at 30, it ends at 31.
bool AudioService::settle(Track& track, double t) {
    for (;;) {
        double end = (track.loop || track.paused) ? kNever
                                                  : track.runningFrom + std::max(0.0, track.length - track.played);
        double pause = track.paused ? kNever : track.pauseAt;
        double first = std::min({end, track.stopAt, pause});
        if (first > t) return true;
        // On a tie the end goes before a stop, and a stop before a pause. A paused track can still
        // be stopped.
        if (end <= track.stopAt && end <= pause) return false;  // played to its end
        if (track.stopAt <= pause) return false;                 // a stop's fade has run out
        // A pause's fade has run out: keep the position and wait for unpauseAll.
        track.played += std::max(0.0, pause - track.runningFrom);
        // A pause during the start delay saves the rest of the wait: due to run at 15 and paused
        // at 12, the track keeps 3 s.
        track.delayLeft = std::max(0.0, track.runningFrom - pause);
        track.paused = true;
        track.pauseAt = kNever;
    }
}

bool AudioService::audible(const Track& track, double t) { return !track.paused && t >= track.runningFrom; }

void AudioService::settleAll() {
    double t = now();
    std::erase_if(m_tracks, [this, t](Track& track) {
        if (settle(track, t)) return false;
        // The voice may still sound, since a clip can be longer than its item's length; stopping
        // one that has ended does nothing.
        stopVoice(track);
        return true;
    });
}

void AudioService::play(std::string_view name) {
    // Recorded before the lookup, so requests for unknown names appear in the list too.
    record("play", name, {});
    AudioCatalogue* cat = catalogue();
    const AudioItem* item = cat ? cat->findItem(name) : nullptr;
    if (!item) {
        Log::warning("Audio: no sound named '" + std::string(name) + "' in the audio catalogue");
        return;
    }
    Track track;
    track.name = item->name;
    track.loop = item->loop;
    track.volume = cat->effectiveVolume(*item);
    track.length = std::max(0.0f, item->length);
    track.runningFrom = now();
    // Without a clip the voice is 0, but the track is still added and counts as playing for its
    // length.
    track.voice = startVoice(*item, track.volume, 0.0, 0.0);
    m_tracks.push_back(std::move(track));
}

void AudioService::stop(std::string_view name, float fade) {
    fade = nonNegative(fade);
    record("stop", name, {fade});
    settleAll();
    double t = now();
    for (auto& track : m_tracks) {
        // A stop can only bring the end forward: with 2 s of fade left, a new stop with a 5 s fade
        // changes nothing.
        if (track.name == name && t + fade < track.stopAt) {
            track.stopAt = t + fade;
            stopVoice(track, fade);
        }
    }
    // With no fade the stop time equals the present, so this removes the tracks at once and
    // isPlaying() is false straight after.
    settleAll();
}

bool AudioService::isPlaying(std::string_view name) {
    settleAll();
    double t = now();
    return std::any_of(m_tracks.begin(), m_tracks.end(),
                       [&](const Track& track) { return track.name == name && audible(track, t); });
}

void AudioService::playMusic(std::string_view name, float volume, float delay, float startTime) {
    delay = nonNegative(delay);
    startTime = nonNegative(startTime);
    record("playMusic", name, {volume, delay, startTime});
    settleAll();
    if (!musicEnabled()) return;
    AudioCatalogue* cat = catalogue();
    const AudioItem* item = cat ? cat->findItem(name) : nullptr;
    if (!item) {
        Log::warning("Audio: no music named '" + std::string(name) + "' in the audio catalogue");
        return;
    }
    // The same track, playing (or paused) and not on its way out, goes on undisturbed.
    for (const auto& track : m_tracks) {
        // Volume, delay and start time of the new request are ignored in this case. A track that
        // is fading out does not match, so the request starts it afresh.
        if (track.music && track.name == name && track.stopAt == kNever) return;
    }
    std::erase_if(m_tracks, [this](const Track& track) {
        if (track.music) stopVoice(track);
        return track.music;
    });
    Track track;
    track.name = item->name;
    track.music = true;
    track.loop = item->loop;
    // Only the caller's volume is limited to 0 to 1, with NaN or infinity read as 1; the catalogue
    // volume then scales it, so 0.5 with 0.8 gives 0.4.
    track.volume = (std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f) * cat->effectiveVolume(*item);
    track.length = std::max(0.0f, item->length);
    // The start time counts as already played: 50 s into a 60 s track with a 2 s delay, the end is
    // 12 s from now.
    track.played = startTime;
    track.runningFrom = now() + delay;
    track.voice = startVoice(*item, track.volume, startTime, delay);
    m_tracks.push_back(std::move(track));
    // Drops a one-shot whose start time lies at or past its end, if there is no delay.
    settleAll();
}

void AudioService::stopMusic(float fade) {
    fade = nonNegative(fade);
    record("stopMusic", {}, {fade});
    settleAll();
    double t = now();
    for (auto& track : m_tracks) {
        if (track.music && t + fade < track.stopAt) {
            track.stopAt = t + fade;
            stopVoice(track, fade);
        }
    }
    settleAll();
}

std::string AudioService::currentMusic() {
    settleAll();
    for (const auto& track : m_tracks) {
        // Music that is fading out is no longer reported, though it can still be heard; paused
        // music is.
        if (track.music && track.stopAt == kNever) return track.name;
    }
    return {};
}

bool AudioService::musicEnabled() {
    AudioCatalogue* cat = catalogue();
    return cat ? cat->musicEnabled : m_musicEnabledFallback;
}

void AudioService::setMusicEnabled(bool enabled) {
    record("setMusicEnabled", {}, {enabled ? 1.0f : 0.0f});
    // Kept as well as the catalogue's own switch, so the choice is remembered while the scene has
    // no catalogue.
    m_musicEnabledFallback = enabled;
    if (AudioCatalogue* cat = catalogue()) cat->musicEnabled = enabled;
    if (!enabled) {
        std::erase_if(m_tracks, [this](const Track& track) {
            if (track.music) stopVoice(track);
            return track.music;
        });
    }
}

void AudioService::pauseAll(float fade) {
    fade = nonNegative(fade);
    record("pauseAll", {}, {fade});
    settleAll();
    // A second pause without an unpause changes nothing, so sounds started since the first one
    // play on.
    if (m_paused) return;
    m_paused = true;
    double t = now();
    for (auto& track : m_tracks) {
        if (!track.paused) {
            track.pauseAt = std::min(track.pauseAt, t + fade);
            if (track.voice != 0) noteQueued(m_mixer->pause(track.voice, fade));
        }
    }
    // Without a fade the pause is due now; settling marks the tracks paused before the call
    // returns.
    settleAll();
}

void AudioService::unpauseAll(float fade) {
    fade = nonNegative(fade);
    record("unpauseAll", {}, {fade});
    // Must come before pauseAt is cleared: a pause that fell due since the last settling would
    // otherwise be lost, and the silent time would count as played.
    settleAll();
    m_paused = false;
    double t = now();
    for (auto& track : m_tracks) {
        if (track.voice != 0) noteQueued(m_mixer->resume(track.voice, fade));
        // Also cancels a pause whose fade is still running; such a track keeps its original
        // timing.
        track.pauseAt = kNever;
        if (track.paused) {
            track.paused = false;
            track.runningFrom = t + track.delayLeft;
            track.delayLeft = 0.0;
        }
    }
}

}  // namespace platform
