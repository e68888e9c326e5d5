#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AudioCatalogue;

// One recorded request to the audio toolkit: unscaled time of the call, the operation
// ("play", "stop", "playMusic", "stopMusic", "setMusicEnabled", "pauseAll", "unpauseAll"), the
// audio name (empty when the operation has none) and its numeric arguments in call order
// (fade seconds; volume, delay, start time; 1 or 0 for a switch).
struct AudioCall {
    double time = 0.0;
    std::string op;
    std::string name;
    std::vector<float> args;

    bool operator==(const AudioCall&) const = default;
};

// The audio toolkit facade over the current runtime. It plays the named sounds and music of the
// scene's AudioCatalogue on the unscaled clock: a sound lasts its item's length (or until stopped
// when it loops), one music track plays at a time. Every request is recorded (calls()) and the
// play state is kept so the game can ask about it; what plays is heard through the mixer of the
// runtime's AudioService (the item's clip, on the sound card or the null output).
class Audio {
public:
    // Starts a sound; every call starts a new play of it. An unknown name logs a warning.
    static void play(std::string_view name);
    // Stops every play of the named sound (or music), after `fade` seconds (0: at once).
    static void stop(std::string_view name, float fade = 0.0f);
    // True while some play of that sound or music is audible (started, not ended, not paused).
    static bool isPlaying(std::string_view name);

    // Stops the current music at once and starts `name` at `volume`, after `delay` seconds,
    // `startTime` seconds into the track. The same track already playing (or paused) is left as it is. While
    // music is switched off nothing starts.
    static void playMusic(std::string_view name, float volume = 1.0f, float delay = 0.0f, float startTime = 0.0f);
    // Stops the music after `fade` seconds (0: at once).
    static void stopMusic(float fade = 0.0f);
    // Between pauseAll and unpauseAll.
    static bool isMusicPaused();
    // The music track that plays (or waits for its delay); empty when none.
    static std::string currentMusic();
    // Off stops the music at once, and no music starts while it is off. Kept in the catalogue.
    static void setMusicEnabled(bool enabled);
    static bool musicEnabled();

    // Pauses everything that plays, after fading out over `fade` seconds; new plays still start.
    static void pauseAll(float fade = 0.0f);
    // Resumes what pauseAll paused, where it stopped.
    static void unpauseAll(float fade = 0.0f);

    // Every request so far, in call order.
    static const std::vector<AudioCall>& calls();
    static void clearCalls();

    // The catalogue the facade plays from: the first on an active object, or nullptr.
    static AudioCatalogue* catalogue();
};

}  // namespace platform
