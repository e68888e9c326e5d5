#include "tools/make_sounds/SoundRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "tools/make_sounds/Synth.h"

namespace tovanest::sounds {

namespace {

using Wave = Synth::Wave;

uint32_t hashOf(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

bool has(std::string_view name, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [name](std::string_view w) { return name.find(w) != std::string_view::npos; });
}

// A semitone above or below 440 Hz.
double note(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

}  // namespace

platform::SoundData SoundRecipes::effect(std::string_view name, double seconds) {
    seconds = std::clamp(seconds, 0.05, 5.0);
    Synth s(kEffectRate, seconds);
    const uint32_t h = hashOf(name);
    const int shift = static_cast<int>(h % 7u);  // each name its own pitch
    const double d = seconds;
    if (has(name, {"gamefaild", "exchange_faile"})) {  // a loss: falling minor steps
        const int steps[] = {0, -3, -7, -12};
        for (int i = 0; i < 4; ++i) s.tone(d * i / 4.0, d / 3.0, note(steps[i] - 2), 0.5f, Wave::Triangle);
        s.glide(0.0, d, note(-14), note(-26), 0.3f, Wave::Saw);
    } else if (has(name, {"levelpass", "gamewin", "buildfinish"})) {  // a win: a rising major fanfare
        const int steps[] = {3, 7, 10, 15, 19};
        for (int i = 0; i < 5; ++i) s.tone(d * i / 6.0, d / 2.0, note(steps[i]), 0.5f, Wave::Triangle);
        s.tone(d * 5.0 / 6.0 - 0.02, d / 6.0 + 0.02, note(22), 0.4f, Wave::Sine);
    } else if (has(name, {"coin", "diamond", "piggy"})) {  // a coin: two bright blips
        s.tone(0.0, d * 0.4, note(26 + shift % 3), 0.5f, Wave::Square);
        s.tone(d * 0.25, d * 0.75, note(31 + shift % 3), 0.5f, Wave::Square);
    } else if (has(name, {"star", "reward", "heart", "restore", "stamp", "add_step", "packagepop", "lottory",
                          "hudshow", "changefurniture", "furaudio"})) {  // a star or reward: a sparkle
        for (int i = 0; i < 4; ++i) s.tone(d * i / 5.0, d * 0.5, note(15 + shift + 4 * i), 0.4f, Wave::Sine);
    } else if (has(name, {"button"})) {  // a button: a short click
        s.tone(0.0, std::min(d, 0.06), note(27 + shift), 0.6f, Wave::Square);
        s.noise(0.0, std::min(d, 0.02), 0.3f, 6000.0, h);
    } else if (has(name, {"bigbomb", "bomb_big", "bombbomb", "bomb", "explode", "linkbomb"})) {  // an explosion
        s.noise(0.0, d, 0.9f, 900.0, h);
        s.glide(0.0, d, 110.0, 40.0, 0.7f, Wave::Sine);
    } else if (has(name, {"rocket", "line", "plane", "bomb_fly", "flybomb", "useeat", "horizontal", "vertical"})) {
        s.noise(0.0, d, 0.5f, 3000.0, h);  // a special that flies: a whoosh
        s.glide(0.0, d, note(-12 + shift), note(12 + shift), 0.4f, Wave::Saw);
    } else if (has(name, {"rainbow", "genspecial", "genbomb", "genrocket", "genflybomb", "chaincollect"})) {
        for (int i = 0; i < 6; ++i) s.tone(d * i / 8.0, d * 0.4, note(12 + shift + 3 * i), 0.35f, Wave::Triangle);
    } else if (has(name, {"drop", "fall", "bubble", "seed"})) {  // a cascade: a falling bloop
        s.glide(0.0, d, note(5 + shift), note(-7 + shift), 0.6f, Wave::Sine);
    } else if (has(name, {"break", "broken", "remove", "hammer", "crystal", "ice", "glass", "wall", "statue",
                          "vase"})) {  // an obstacle breaking: a crunch
        s.noise(0.0, d, 0.8f, 2500.0, h);
        s.tone(0.0, d * 0.5, note(-5 + shift), 0.4f, Wave::Square);
    } else if (has(name, {"hit", "hpdown", "close", "open"})) {  // an obstacle taking a hit: a knock
        s.noise(0.0, d * 0.5, 0.6f, 1500.0, h);
        s.tone(0.0, d * 0.5, note(-12 + shift), 0.5f, Wave::Triangle);
    } else {  // a match, a collected piece, an obstacle's own sound: a pluck of its own pitch
        s.tone(0.0, d, note(3 + 2 * shift), 0.5f, Wave::Triangle);
        s.tone(0.0, d * 0.6, note(15 + 2 * shift), 0.2f, Wave::Sine);
    }
    s.normalise(0.7f);
    platform::SoundData sound;
    sound.rate = kEffectRate;
    sound.channels = 1;
    sound.samples = s.samples();
    return sound;
}

platform::SoundData SoundRecipes::music(std::string_view name) {
    // Four chords of two seconds, a bass note and a melody on each beat; the level's music is
    // quicker and brighter than the home's.
    const bool level = name.find("ingame") != std::string_view::npos;
    const std::array<std::array<int, 3>, 4> chords = level ? std::array<std::array<int, 3>, 4>{{{3, 7, 10}, {-2, 2, 5}, {0, 3, 7}, {-4, 0, 3}}}
                                                           : std::array<std::array<int, 3>, 4>{{{-9, -5, -2}, {-4, 0, 3}, {-7, -4, 0}, {-2, 2, 5}}};
    const int beats = level ? 4 : 2;  // melody notes per chord
    const uint32_t h = hashOf(name);
    Synth left(kMusicRate, kMusicSeconds, true);
    Synth right(kMusicRate, kMusicSeconds, true);
    const double bar = kMusicSeconds / 4.0;
    for (int c = 0; c < 4; ++c) {
        const double at = c * bar;
        for (int i = 0; i < 3; ++i) {
            // Pads that hold into the next chord, so the music never falls quiet.
            left.tone(at, bar * 1.3, note(chords[c][i]), 0.12f, Wave::Triangle, 0.5);
            right.tone(at + 0.01, bar * 1.3, note(chords[c][i] + (i == 1 ? 12 : 0)), 0.12f, Wave::Triangle, 0.5);
        }
        left.tone(at, bar * 1.1, note(chords[c][0] - 24), 0.25f, Wave::Sine, 1.0);
        right.tone(at, bar * 1.1, note(chords[c][0] - 24), 0.25f, Wave::Sine, 1.0);
        for (int b = 0; b < beats; ++b) {
            const int pick = static_cast<int>((h >> ((c * beats + b) % 16 * 2)) & 3u) % 3;
            const double t = at + b * bar / beats;
            const double hz = note(chords[c][static_cast<size_t>(pick)] + 12);
            left.tone(t, bar / beats * 1.5, hz, 0.18f, Wave::Sine);
            right.tone(t + 0.005, bar / beats * 1.5, hz, 0.15f, Wave::Sine);
        }
    }
    left.normalise(0.6f);
    right.normalise(0.6f);
    platform::SoundData sound;
    sound.rate = kMusicRate;
    sound.channels = 2;
    sound.samples.resize(left.samples().size() * 2);
    for (size_t i = 0; i < left.samples().size(); ++i) {
        sound.samples[2 * i] = left.samples()[i];
        sound.samples[2 * i + 1] = right.samples()[i];
    }
    return sound;
}

}  // namespace tovanest::sounds
