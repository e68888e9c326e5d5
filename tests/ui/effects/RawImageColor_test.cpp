// A colour forcer: its images show its colour at the end of every frame, whatever else set theirs.
#include "ui/effects/RawImageColor.h"

#include <gtest/gtest.h>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiImage.h"

namespace tovanest {
namespace {

// The four channels all differ, and none equals a channel of kRed except by accident of rounding,
// so a swapped or left-over channel shows up in the comparison.
constexpr platform::Color kForced{0.2f, 0.4f, 0.6f, 0.8f};
constexpr platform::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Another component that paints the same images red in both its per-frame calls.
class Painter : public platform::Behaviour {
public:
    platform::RawImage* raw = nullptr;
    platform::UiImage* image = nullptr;
    void update() override { Paint(); }
    void lateUpdate() override { Paint(); }

private:
    void Paint() {
        raw->setColor(kRed);
        image->setColor(kRed);
    }
};

// Floats are compared exactly: the forced colour has to come back unchanged, not merely close.
bool Same(platform::Color a, platform::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(RawImageColorTest, ItsColourWinsOverOtherComponentsEveryFrameAndMissingEntriesAreSkipped) {
    RawImageColor::registerType();
    platform::TestHost host;
    platform::SceneGraph& scene = host.runtime().scene();
    auto& raw = scene.createObject("Raw").addComponent<platform::RawImage>();
    auto& image = scene.createObject("Image").addComponent<platform::UiImage>();
    auto& gone = scene.createObject("Gone").addComponent<platform::UiImage>();

    platform::SceneObject& holder = scene.createObject("Holder");
    // The holder stays inactive while the lists and the colour are filled, so the forcer first
    // becomes active with all its data in place.
    holder.setActive(false);
    auto& forcer = holder.addComponent<RawImageColor>();
    // The null sits last in this list and first in the next one, so a loop that stopped at a null
    // entry would leave `image` red.
    forcer.rawImage_list = {&raw, nullptr};
    forcer.image_list = {nullptr, &image, &gone};
    forcer.color = kForced;
    holder.setActive(true);
    auto& painter = scene.createObject("Painter").addComponent<Painter>();  // made later, so it would run later
    painter.raw = &raw;
    painter.image = &image;
    // Destroyed after it was listed, so image_list still holds its pointer while the frames below
    // run.
    platform::destroy(gone.gameObject());

    // Painter repaints red in every frame, so a forcer that set its colour just once would fail
    // here.
    for (int frame = 0; frame < 3; ++frame) {
        host.step(1);
        EXPECT_TRUE(Same(raw.color(), kForced)) << "frame " << frame;
        EXPECT_TRUE(Same(image.color(), kForced)) << "frame " << frame;
    }
}

}  // namespace
}  // namespace tovanest
