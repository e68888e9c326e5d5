#pragma once

// A runtime whose scene holds an audio catalogue and whose loaded bundle holds its clips, with
// the null output recording what is heard.

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundData.h"
#include "platform/audio/WavFile.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/Bundles.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"

namespace platform::testing {

// A sine of `hz` at `amp` for `seconds`; a whole number of cycles loops without a seam.
inline SoundData Tone(double seconds, double hz, float amp = 0.8f, int rate = 22050, int channels = 1) {
    SoundData s;
    s.rate = rate;
    s.channels = channels;
    const size_t frames = static_cast<size_t>(std::llround(seconds * rate));
    for (size_t i = 0; i < frames; ++i) {
        const float v = amp * static_cast<float>(std::sin(6.283185307179586 * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) s.samples.push_back(v);
    }
    return s;
}

// The catalogue: effects "sound_coin" (0.25 s), "sound_soft" (half volume), "sound_button1" in
// the "Board" category at a quarter; music "sound_inmap" (a 0.5 s loop) and "sound_ingame".
inline const char* kSoundCatalogue = R"({
  "name": "AudioController",
  "components": [{
    "type": "AudioCatalogue",
    "fields": {
      "categories": [{"name": "Music", "volume": 1}, {"name": "UI"}, {"name": "Board", "volume": 0.25}],
      "items": [
        {"name": "sound_coin", "category": "UI", "clips": ["coin"], "length": 0.25},
        {"name": "sound_soft", "category": "UI", "clips": ["coin"], "volume": 0.5, "length": 0.25},
        {"name": "sound_button1", "category": "Board", "clips": ["coin"], "length": 0.25},
        {"name": "sound_broken", "category": "UI", "clips": ["broken"], "length": 0.25},
        {"name": "sound_inmap", "category": "Music", "clips": ["loop"], "loop": true, "length": 96},
        {"name": "sound_ingame", "category": "Music", "clips": ["loop"], "loop": true, "length": 88}
      ],
      "musicEnabled": true
    }
  }]
})";

// Writes the clips as a bundle of "sound" entries and loads it.
inline Ref<Bundle> LoadClips(TestHost& host, const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<BundleFile::Asset> assets;
    for (const auto& [path, bytes] : files) assets.push_back({path, "sound", bytes, nlohmann::ordered_json::object()});
    const std::string file = dir.write("audio/test_sounds", BundleFile::write("audio/test_sounds", assets));
    auto op = Bundles::loadFromFileAsync(file);
    host.step();
    EXPECT_TRUE(op->isDone());
    return op->bundle();
}

class SoundWorld : public ::testing::Test {
protected:
    void SetUp() override {
        AudioCatalogue::registerType();
        std::string error;
        tmpl = Template::parse(kSoundCatalogue, "AudioController", nullptr, &error);
        ASSERT_TRUE(tmpl) << error;
        Scene::instantiate(*tmpl);
        bundle = LoadClips(host, dir, {{"audio/coin.wav", WavFile::encode(Tone(0.25, 880.0))},
                                       {"audio/loop.wav", WavFile::encode(Tone(0.5, 440.0, 0.5f))},
                                       {"audio/broken.wav", "RIFF....WAVEjunk"}});
        ASSERT_NE(bundle, nullptr);
        audio().nullOutput().record(10.0);
    }

    AudioService& audio() { return host.runtime().service<AudioService>(); }
    const NullAudioOutput& heard() { return audio().nullOutput(); }
    // The mixer frame heard now (what is asked for now is heard from here).
    static int64_t Now() { return AudioService::frameAt(Time::unscaledTimeAsDouble()); }
    static int64_t Frames(double seconds) { return std::llround(seconds * AudioMixer::kRate); }
    float Peak(int64_t from, double seconds) { return heard().peak(from, Frames(seconds)); }
    void Step(int frames) { host.step(frames, 1.0f / 60.0f); }

    TestHost host;
    TempDir dir{"tovanest-sound"};
    std::unique_ptr<Template> tmpl;
    Ref<Bundle> bundle;
};

}  // namespace platform::testing
