// Clip documents, the "clip" bundle kind and templates holding an Animation.
#include "platform/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/Bundles.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

// The values differ from a clip's defaults, so a member that was not read shows up: the rate is 30
// and not 60, and the length 0.5 lies beyond the last key at 0.25 and the last event at 0.4. The
// events stand in reverse time order to test the sorting.
const char* kPop = R"({
  "name": "Pop", "length": 0.5, "frameRate": 30, "wrapMode": "PingPong",
  "curves": [
    {"path": "Icon", "component": "Transform", "property": "localScale.x",
     "keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0},
              {"time": 0.25, "value": 2, "inTangent": 0, "outTangent": 0}],
     "postWrapMode": 1},
    {"path": "", "component": "GameObject", "property": "active",
     "keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": "Infinity"}]}
  ],
  "events": [
    {"time": 0.4, "function": "late", "intParameter": 3},
    {"time": 0.1, "function": "early", "stringParameter": "s", "floatParameter": 1.5}
  ]
})";

// Captures the log for the document tests and is also the base of the bundle tests, since both
// check which errors are reported.
class ClipLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override { Log::setCapture(false); }
};

using ClipDocument = ClipLogTest;

TEST_F(ClipDocument, ReadsEveryMember) {
    std::string error;
    auto clip = AnimationClip::parse(kPop, "", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "Pop");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FLOAT_EQ(clip->frameRate(), 30.0f);
    EXPECT_EQ(clip->wrapMode(), AnimationWrapMode::PingPong);
    ASSERT_EQ(clip->curves().size(), 2u);
    // Refers into the clip's own list and is used again further down, so the clip must stay alive
    // and unchanged until then.
    const AnimationCurveBinding& scale = clip->curves()[0];
    EXPECT_EQ(scale.path, "Icon");
    EXPECT_EQ(scale.component, "Transform");
    EXPECT_EQ(scale.property, "localScale.x");
    EXPECT_EQ(scale.curve.keyCount(), 2u);
    EXPECT_EQ(scale.curve.postWrapMode(), CurveWrapMode::Loop);
    EXPECT_TRUE(std::isinf(clip->curves()[1].curve.keys()[0].outTangent));
    ASSERT_EQ(clip->events().size(), 2u);  // in time order
    EXPECT_EQ(clip->events()[0].functionName, "early");
    EXPECT_EQ(clip->events()[0].stringParameter, "s");
    EXPECT_FLOAT_EQ(clip->events()[0].floatParameter, 1.5f);
    EXPECT_EQ(clip->events()[1].functionName, "late");
    EXPECT_EQ(clip->events()[1].intParameter, 3);
    // A well-formed document must not log anything, including for members it leaves out, such as
    // the second curve's wrap modes.
    EXPECT_TRUE(Log::entries().empty());

    // Written and read back, the clip is the same.
    auto back = AnimationClip::fromValue(clip->toValue(), "");
    ASSERT_NE(back, nullptr);
    // Comparing the compact text covers each member that is written, without naming them one by
    // one.
    EXPECT_EQ(json::dumpCompact(back->toValue()), json::dumpCompact(clip->toValue()));
    EXPECT_EQ(back->curves()[0].curve, scale.curve);
    EXPECT_EQ(back->events(), clip->events());

    // A given name wins over the document's.
    EXPECT_EQ(AnimationClip::parse(kPop, "pop_asset")->name(), "pop_asset");
}

// An empty document is valid and gives a Once clip of length 0 at 60 frames per second. The wrap
// mode may be a name or a number, with 2 for PingPong and 3 for ClampForever. In the last case the
// event at 2.5 outlasts the key at 1.5, so it sets the length.
TEST_F(ClipDocument, DefaultsAndWrapModeSpellings) {
    struct Case {
        const char* text;
        AnimationWrapMode mode;
        float length;
    };
    const Case cases[] = {
        {R"({})", AnimationWrapMode::Once, 0.0f},
        {R"({"wrapMode":"Loop"})", AnimationWrapMode::Loop, 0.0f},
        {R"({"wrapMode":3})", AnimationWrapMode::ClampForever, 0.0f},
        {R"({"wrapMode":2,"length":4})", AnimationWrapMode::PingPong, 4.0f},
        // Without a length: the latest key or event.
        {R"({"curves":[{"component":"Transform","property":"localScale.x","keys":[{"time":1.5,"value":0}]}]})",
         AnimationWrapMode::Once, 1.5f},
        {R"({"events":[{"time":2.5,"function":"f"}],
             "curves":[{"component":"Transform","property":"localScale.x","keys":[{"time":1.5,"value":0}]}]})",
         AnimationWrapMode::Once, 2.5f},
    };
    for (const Case& c : cases) {
        auto clip = AnimationClip::parse(c.text, "c");
        ASSERT_NE(clip, nullptr) << c.text;
        EXPECT_EQ(clip->wrapMode(), c.mode) << c.text;
        EXPECT_FLOAT_EQ(clip->length(), c.length) << c.text;
        EXPECT_FLOAT_EQ(clip->frameRate(), 60.0f) << c.text;
    }
    EXPECT_TRUE(Log::entries().empty());
}

// A broken part costs only itself: parse still returns a clip, the error names the clip and the
// part, and the valid parts stay. Only a document that is not a JSON object gives null.
TEST_F(ClipDocument, BrokenPartsAreSkippedWithAnError) {
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
        size_t curves;
        size_t events;
    };
    // Placed first in the list, so the broken curve after it has index 1, as the expected message
    // says, and the good one must survive it.
    const char* good = R"({"component":"Transform","property":"localScale.x","keys":[{"time":1,"value":0}]})";
    const std::string withGood = std::string(R"({"curves":[)") + good + ",";
    const std::string a = withGood + R"("nope",{"component":"Transform"}]})";
    // Of the four events, the first is no object, the second has no time and the third has a text
    // as its time. The last has a time but no function, which is enough for it to be kept.
    const std::string b = withGood + R"({"property":"active","keys":[]}],)" +
                          R"("events":[1,{"function":"no time"},{"time":"x"},{"time":0.5}]})";
    // The first two rows point into the strings built above, which therefore have to outlive the
    // loop.
    const Case cases[] = {
        {"curve not an object, curve without property", a.c_str(), "curve 1: not an object", 1, 0},
        {"curve without component, bad events", b.c_str(), "event 1 is not an object with a time", 1, 1},
        {"curves not an array", R"({"curves":{}})", "\"curves\" is not an array", 0, 0},
        {"events not an array", R"({"events":"x"})", "\"events\" is not an array", 0, 0},
        {"unknown wrap mode", R"({"wrapMode":"Sometimes"})", "\"wrapMode\" is not", 0, 0},
        {"wrap mode number out of range", R"({"wrapMode":4})", "\"wrapMode\" is not", 0, 0},
        {"negative length", R"({"length":-1})", "\"length\" is not a non-negative number", 0, 0},
        {"zero frame rate", R"({"frameRate":0})", "frame rate", 0, 0},
    };
    for (const Case& c : cases) {
        Log::clear();
        auto clip = AnimationClip::parse(c.text, "broken");
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_TRUE(Log::contains(LogLevel::Error, c.logged)) << c.what;
        EXPECT_TRUE(Log::contains(LogLevel::Error, "AnimationClip 'broken'")) << c.what;
        EXPECT_EQ(clip->curves().size(), c.curves) << c.what;
        EXPECT_EQ(clip->events().size(), c.events) << c.what;
        // None of the cases holds a usable wrap mode or frame rate, so both must be at their
        // defaults, also where a bad value was given.
        EXPECT_EQ(clip->wrapMode(), AnimationWrapMode::Once) << c.what;
        EXPECT_GE(clip->length(), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(clip->frameRate(), 60.0f) << c.what;
    }

    // An array, cut-off JSON, empty text and a bare number: there is no clip to return, and the
    // reason goes to the caller's error string.
    for (const char* text : {"[1,2]", "{\"name\":", "", "7"}) {
        std::string error;
        EXPECT_EQ(AnimationClip::parse(text, "x", &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST_F(ClipDocument, BuiltInCode) {
    AnimationClip clip("Made");
    clip.setCurve("", "Transform", "localPosition.x", AnimationCurve::linear(0.0f, 0.0f, 2.0f, 1.0f));
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);  // grows to the last key
    // A second curve for the same path, component and property replaces the first. The length does
    // not shrink with it: it stays at 2 although the last key is now at 1.
    clip.setCurve("", "Transform", "localPosition.x", AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(clip.curves().size(), 1u);  // one curve per property
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    // An explicit length may be shorter than the curves.
    clip.setLength(0.75f);
    EXPECT_FLOAT_EQ(clip.length(), 0.75f);
    // A negative length, a NaN frame rate and an event at infinity are each refused with one
    // error, which makes the three counted below, and the earlier values stay.
    clip.setLength(-1.0f);
    clip.setFrameRate(std::nanf(""));
    EXPECT_FLOAT_EQ(clip.length(), 0.75f);
    EXPECT_FLOAT_EQ(clip.frameRate(), 60.0f);
    AnimationEvent e;
    e.time = std::numeric_limits<float>::infinity();
    clip.addEvent(e);
    EXPECT_TRUE(clip.events().empty());
    EXPECT_EQ(Log::count(LogLevel::Error, "AnimationClip 'Made'"), 3u);
}

// A bundle file made the way the content packer writes clip entries (the document as compact
// JSON), with a template that holds an Animation.
class ClipBundleTest : public ClipLogTest {
protected:
    // The template below names its component by the type text "Animation", so the type has to be
    // registered before a template is instantiated.
    static void SetUpTestSuite() { Animation::registerType(); }

    // Writes the bundle into the host's data directory and returns its path. It holds two valid
    // clips, one that cannot be parsed, and a template that refers to the valid ones.
    std::string writeBundle() {
        auto entry = [](std::string path, std::string kind, std::string text) {
            BundleFile::Asset asset;
            asset.path = std::move(path);
            asset.kind = std::move(kind);
            // The parse result is dereferenced without a check, so the text given to this helper
            // has to be valid JSON.
            asset.payload = json::dumpCompact(*json::parse(text));
            return asset;
        };
        std::vector<BundleFile::Asset> assets;
        assets.push_back(entry("anim/pop.clip", "clip", kPop));
        assets.push_back(entry("anim/spin.clip", "clip",
                               R"({"wrapMode":"Loop","curves":[{"component":"Transform","property":"localEulerAngles.z",
                                   "keys":[{"time":0,"value":0,"inTangent":90,"outTangent":90},
                                           {"time":1,"value":90,"inTangent":90,"outTangent":90}]}]})"));
        // Built by hand because its payload is cut off in the middle, and the helper above needs
        // text that parses.
        BundleFile::Asset broken;
        broken.path = "anim/broken.clip";
        broken.kind = "clip";
        broken.payload = "{\"curves\":";
        assets.push_back(broken);
        // The template refers to the clips by bare file name. Its child "Icon" is the path that
        // the pop clip's scale curve looks for.
        assets.push_back(entry("anim/popper.template", "template", R"({
            "name": "Popper",
            "components": [{"type": "Animation",
                            "fields": {"clip": {"asset": "spin"}, "clips": [{"asset": "pop"}, {"asset": "spin"}]}}],
            "children": [{"name": "Icon"}]})"));
        const std::string path = m_host.dataDir() + "/anim_clips";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps the bytes from being translated.
        std::ofstream(path, std::ios::binary) << BundleFile::write("anim/anim_clips", assets);
        return path;
    }

    TestHost m_host;
};

TEST_F(ClipBundleTest, ClipEntriesLoadAsClipsAndTemplatesPlayThem) {
    auto op = Bundles::loadFromFileAsync(writeBundle());
    // One host frame is enough for the load to finish; the operation is checked only after it.
    m_host.step();
    ASSERT_TRUE(op->isDone());
    Ref<Bundle> bundle = op->bundle();
    ASSERT_NE(bundle, nullptr);

    // Found by its bare name; the full path further down must give the same object and not a
    // second copy.
    Ref<AnimationClip> pop = bundle->loadAsset<AnimationClip>("pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->name(), "pop");  // named after its file
    EXPECT_EQ(pop->wrapMode(), AnimationWrapMode::PingPong);
    EXPECT_EQ(pop->events().size(), 2u);
    EXPECT_EQ(bundle->loadAsset<AnimationClip>("anim/pop.clip"), pop);

    // An entry that cannot be read gives null and an error when it is asked for; the bundle and
    // its other assets stay usable.
    EXPECT_EQ(bundle->loadAsset<AnimationClip>("broken"), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "cannot read asset 'anim/broken.clip'"));

    Ref<Template> popper = bundle->loadAsset<Template>("popper");
    ASSERT_NE(popper, nullptr);
    SceneObject& object = instantiate(*popper);
    Animation* animation = object.getComponent<Animation>();
    ASSERT_NE(animation, nullptr);
    // "spin" is both the default clip and in the clip list, but it is held once, so there are two
    // clips and not three.
    EXPECT_EQ(animation->clipCount(), 2);
    EXPECT_EQ(animation->getClip("pop"), pop);
    EXPECT_EQ(animation->getClip("Pop"), pop) << "code names a clip as its file is spelled; the bundle holds it lower case";
    EXPECT_TRUE(animation->playAutomatically());
    EXPECT_TRUE(animation->isPlaying("spin"));  // the default clip started with the object
    m_host.step(1, 0.25f);
    // The curve rises at a steady 90 degrees per second, so a quarter of a second gives 22.5.
    EXPECT_NEAR(object.transform().localEulerAngles().z, 22.5f, 1e-3f);

    // A copy holds the same clips and starts its own default clip.
    ASSERT_TRUE(animation->play("pop"));
    SceneObject& copy = instantiate(object);
    Animation* copied = copy.getComponent<Animation>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clipCount(), 2);
    EXPECT_TRUE(copied->isPlaying("spin"));
    m_host.step(1, 0.25f);
    // The copy plays spin, which does not touch Icon, so its scale stays 1. The original is at
    // 0.25 s of pop, exactly on the last key, so it shows 2 and has not yet looped back to 1.
    EXPECT_FLOAT_EQ(copy.transform().find("Icon")->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(object.transform().find("Icon")->localScale().x, 2.0f);
}

}  // namespace
}  // namespace platform
