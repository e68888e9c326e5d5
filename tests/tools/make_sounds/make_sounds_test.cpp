// The sound generator: every clip the audio template names is made, each recipe sounds as its
// kind should, music loops without a seam, and the same input gives the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/SoundDecoder.h"
#include "platform/testing/TempDir.h"
#include "tools/make_sounds/OggWriter.h"
#include "tools/make_sounds/SoundCatalogue.h"
#include "tools/make_sounds/SoundRecipes.h"

namespace tovanest::sounds {
namespace {

namespace fs = std::filesystem;

const std::string kTemplate = std::string(TOVANEST_SOURCE_DIR) + "/assets/datas/gamedatas/AudioController.template.json";

// A file that cannot be opened reads as an empty string instead of raising an error, so the
// caller's own checks have to notice it.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The loudest absolute sample in the half-open range [from, to). Indices count single samples, not
// frames, so in stereo both channels share the range. The default end is cut to the sample count,
// and an empty range gives 0, which fails the lower bounds set in the tests.
float Peak(const platform::SoundData& s, size_t from = 0, size_t to = SIZE_MAX) {
    float loudest = 0.0f;
    for (size_t i = from; i < std::min(to, s.samples.size()); ++i) loudest = std::max(loudest, std::fabs(s.samples[i]));
    return loudest;
}

TEST(MakeSoundsTest, EveryItemOfTheGamesAudioTemplateNamesAClip) {
    std::string error;
    auto clips = SoundCatalogue::read(Read(kTemplate), &error);
    ASSERT_TRUE(clips) << error;
    // Tied to the template as it stands: adding or removing a sound item there means changing this
    // count and the file count in the tool test below.
    EXPECT_EQ(clips->size(), 175u);
    int music = 0;
    for (const auto& clip : *clips) {
        EXPECT_EQ(clip.clip, clip.item);
        if (clip.music) ++music;
    }
    EXPECT_EQ(music, 2);  // the home's and the level's
}

TEST(MakeSoundsTest, EachKindOfEffectIsASoundOfItsLengthThatEndsInSilence) {
    const char* names[] = {"sound_eatblock",  "sound_drop",   "sound_bomb",      "sound_rocket",   "sound_rainbow",
                           "sound_genflybomb", "sound_hardice", "sound_hardmachine_break", "sound_bandtape_hit",
                           "sound_button1",   "sound_coin",   "sound_getreward", "sound_levelpass", "sound_gamefaild"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const platform::SoundData s = SoundRecipes::effect(name, 0.3);
        EXPECT_EQ(s.rate, SoundRecipes::kEffectRate);
        EXPECT_EQ(s.channels, 1);
        EXPECT_DOUBLE_EQ(s.seconds(), 0.3);
        EXPECT_NEAR(Peak(s), 0.7f, 0.001f);
        EXPECT_LT(Peak(s, s.samples.size() - 20), 0.05f);  // no click at the end
        EXPECT_EQ(s.samples, SoundRecipes::effect(name, 0.3).samples);  // the same name, the same sound
    }
    // Without this, a recipe that ignored its name and gave one sound for everything would still
    // pass the loop.
    EXPECT_NE(SoundRecipes::effect("sound_coin", 0.3).samples, SoundRecipes::effect("sound_button1", 0.3).samples);
}

TEST(MakeSoundsTest, MusicIsAStereoLoopWhoseEndRunsIntoItsStart) {
    for (const char* name : {"sound_inmap", "sound_ingame"}) {
        SCOPED_TRACE(name);
        const platform::SoundData s = SoundRecipes::music(name);
        EXPECT_EQ(s.rate, SoundRecipes::kMusicRate);
        EXPECT_EQ(s.channels, 2);
        EXPECT_DOUBLE_EQ(s.seconds(), SoundRecipes::kMusicSeconds);
        const size_t n = s.samples.size();
        for (int c = 0; c < 2; ++c) {
            // Round the seam the step between neighbours is no bigger than inside the loop.
            float largest = 0.0f;
            // Samples are interleaved, so neighbours in one channel are two apart: for c = 1 the
            // first pair is samples 3 and 1. The seam check then compares sample 1 with sample n -
            // 1, the last of the same channel.
            for (size_t i = 2 + static_cast<size_t>(c); i < n; i += 2) largest = std::max(largest, std::fabs(s.samples[i] - s.samples[i - 2]));
            EXPECT_LE(std::fabs(s.samples[static_cast<size_t>(c)] - s.samples[n - 2 + static_cast<size_t>(c)]), largest);
        }
        // Never 20 ms without sound.
        const size_t window = static_cast<size_t>(0.02 * s.rate) * 2;
        // The window holds 20 ms of both channels and moves on by half its length, so a silent gap
        // of 30 ms contains a whole window wherever it starts.
        for (size_t at = 0; at + window <= n; at += window / 2) ASSERT_GT(Peak(s, at, at + window), 0.01f) << at;
        const std::string ogg = OggWriter::encode(s);
        EXPECT_EQ(ogg, OggWriter::encode(s));  // the same bytes every build
        // The frame count has to survive encoding, since added or lost frames would be heard at
        // the loop point.
        EXPECT_EQ(platform::SoundDecoder::decode(ogg, name).frames(), s.frames());
    }
}

TEST(MakeSoundsTest, TheToolWritesEveryClipAndDropsLeftOvers) {
    platform::TempDir out("tovanest-make-sounds");
    const std::string stale = out.write("bundles/audio/game_sound/sound_gone.wav", "old");
    const std::string command = std::string(MAKE_SOUNDS_EXE) + " --catalogue " + kTemplate + " --out " + out.path().string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_FALSE(fs::exists(stale));
    std::istringstream listing(Read(out.path() / "sounds.txt"));
    int files = 0;
    // If sounds.txt is missing the listing is empty and this loop never runs; the file count after
    // it is what fails then.
    for (std::string path; std::getline(listing, path); ++files) {
        SCOPED_TRACE(path);
        const platform::SoundData s = platform::SoundDecoder::decode(Read(out.path() / path), path);
        EXPECT_GT(s.frames(), 0);
        EXPECT_GT(Peak(s), 0.5f);
    }
    EXPECT_EQ(files, 175);
    EXPECT_TRUE(fs::exists(out.path() / "bundles/audio/game_music/sound_inmap.ogg"));
    EXPECT_TRUE(fs::exists(out.path() / "bundles/audio/game_sound/sound_coin.wav"));
    EXPECT_NE(std::system((std::string(MAKE_SOUNDS_EXE) + " --out " + out.path().string()).c_str()), 0);  // no catalogue
}

}  // namespace
}  // namespace tovanest::sounds
