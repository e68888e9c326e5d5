#pragma once

#include <string_view>

#include "platform/audio/SoundData.h"

namespace tovanest::sounds {

// The game's sounds, made from their names: what a name says it is (a match, a cascade, a
// special piece, an obstacle's hit or break, a button, a coin, a star or reward, a win, a loss)
// picks its recipe, and the name seeds its pitch and noise, so the same name always gives the
// same sound.
class SoundRecipes {
public:
    static constexpr int kEffectRate = 22050;  // mono
    static constexpr int kMusicRate = 44100;   // stereo
    static constexpr double kMusicSeconds = 8.0;

    // A sound effect lasting `seconds`.
    static platform::SoundData effect(std::string_view name, double seconds);
    // A music loop of kMusicSeconds whose end runs into its start without a seam.
    static platform::SoundData music(std::string_view name);
};

}  // namespace tovanest::sounds
