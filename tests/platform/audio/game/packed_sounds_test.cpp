// The game's packed content sounds: every item of its audio catalogue finds its clip in the
// audio bundles, and what it plays is heard.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundClip.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/Bundles.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"

namespace platform {
namespace {

const std::string kPackaged = std::string(TOVANEST_CONTENT_DIR) + "/packaged/";

class PackedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The component type and the clip kind are registered before the bundles are read, so that
        // the controller template and the sounds can be built from them.
        AudioCatalogue::registerType();
        SoundClip::registerAssetKind();
        for (const char* name : {"datas/gamedatas", "audio/game_sound", "audio/game_music"}) {
            auto op = Bundles::loadFromFileAsync(kPackaged + name);
            // One frame must be enough to finish a load; the assertion below fails on a bundle
            // that needs more.
            host.step();
            ASSERT_TRUE(op->isDone()) << name;
            ASSERT_NE(op->bundle(), nullptr) << name;
        }
        Ref<Template> controller = Bundles::findLoaded("datas/gamedatas")->loadAsset<Template>("AudioController");
        ASSERT_NE(controller, nullptr);
        Scene::instantiate(*controller);
        // Instantiating the template is what makes the catalogue available to the facade.
        ASSERT_NE(Audio::catalogue(), nullptr);
    }
    TestHost host;
};

TEST_F(PackedSoundsTest, EveryItemsClipIsInTheAudioBundlesAndHasSound) {
    const AudioCatalogue& catalogue = *Audio::catalogue();
    // The exact count notices items lost in packing, so a change of the packed catalogue has to
    // change this number too.
    ASSERT_EQ(catalogue.items.size(), 175u);
    for (const AudioItem& item : catalogue.items) {
        SCOPED_TRACE(item.name);
        // This guards the clips[0] below, as an item without clips would be read out of range.
        ASSERT_EQ(item.clips.size(), 1u);
        // The category alone decides the bundle: "Music" items live in game_music, all others in
        // game_sound.
        const char* bundle = item.category == "Music" ? "audio/game_music" : "audio/game_sound";
        Ref<SoundClip> clip = Bundles::findLoaded(bundle)->loadAsset<SoundClip>(item.clips[0]);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->data()->frames(), 0);
        // The catalogue's length is compared with the clip's, to a millisecond, only for sounds
        // that play once.
        if (!item.loop) {
            EXPECT_NEAR(clip->length(), item.length, 0.001);
        }
    }
}

TEST_F(PackedSoundsTest, TheHomesMusicAndACoinAreHeard) {
    AudioService& audio = host.runtime().service<AudioService>();
    audio.nullOutput().record(3.0);
    const int64_t start = AudioService::frameAt(Time::unscaledTimeAsDouble());
    Audio::playMusic("sound_inmap");
    host.step(60);
    const int64_t coin = AudioService::frameAt(Time::unscaledTimeAsDouble());
    // The stretch between the two marks holds the music alone. It becomes the yardstick for the
    // coin, so the test needs no fixed level for the packed files.
    const float musicAlone = audio.nullOutput().peak(start, coin - start);
    Audio::play("sound_coin");
    host.step(30);
    EXPECT_GT(musicAlone, 0.1f);
    // In the quarter second after its start the coin has to lift the peak above what the music
    // reached alone.
    EXPECT_GT(audio.nullOutput().peak(coin, AudioMixer::kRate / 4), musicAlone);
}

}  // namespace
}  // namespace platform
