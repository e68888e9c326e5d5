// The sound card through SDL: opened on SDL's dummy driver, connected to a runtime's mixer, and
// told apart from other devices when SDL reports one removed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/testing/TestHost.h"
#include "platform/window/SdlAudioDevice.h"

namespace platform {
namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = SdlAudioDevice::open(&error);
        ASSERT_NE(device, nullptr) << error;
    }
    TestHost host;
    std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioDeviceTest, TheCardPlaysTheRuntimesMixUntilItIsReleased) {
    AudioService& audio = host.runtime().service<AudioService>();
    audio.useDevice(device.get());
    EXPECT_EQ(device->connected(), &audio.mixer());
    host.step(3);  // frames go on while the card pulls on its own thread
    audio.releaseDevice(device.get());
    EXPECT_EQ(device->connected(), nullptr);
    EXPECT_EQ(audio.device(), nullptr);
}

TEST_F(SdlAudioDeviceTest, ARemovedEventNamesOnlyThisOutput) {
    struct Case {
        uint32_t type;
        bool otherDevice, capture, removed;
    };
    const Case cases[] = {
        {SDL_AUDIODEVICEREMOVED, false, false, true},
        {SDL_AUDIODEVICEREMOVED, true, false, false},
        {SDL_AUDIODEVICEREMOVED, false, true, false},
        {SDL_AUDIODEVICEADDED, false, false, false},
    };
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = c.type;
        event.adevice.which = c.otherDevice ? device->id() + 1 : device->id();
        event.adevice.iscapture = c.capture ? 1 : 0;
        EXPECT_EQ(device->removedBy(event), c.removed);
    }
}

}  // namespace
}  // namespace platform
