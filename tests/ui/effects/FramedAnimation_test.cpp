// Frame-by-frame sprite animations on UI images (FramedImage) and sprite renderers
// (FramedSprite), with their frames "f1".."f5" and the default sprite "done" from the packed
// fixture of tests/fixtures/widgets.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/UiImage.h"
#include "ui/effects/FramedImage.h"
#include "ui/effects/FramedSprite.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// Tests override single fields with designated initializers, as in Make({.bLoop = false}), and
// these must follow the order of declaration here. The default rate of 10 frames a second gives
// the 0.1 s interval that the timing test checks.
struct Frames {
    std::string prefix = "f";
    int frameCount = 5;
    float frameRate = 10.0f;
    bool bLoop = true;
    int randFrameStart = 0;
    std::string defaultSprite = "done";
};

enum class Kind { Image, Sprite };
// GoogleTest finds this by argument-dependent lookup and prints the kind by name in failure
// messages, so it has to stay in the namespace of Kind.
void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::Image ? "FramedImage" : "FramedSprite"); }

class FramedAnimationTest : public ::testing::TestWithParam<Kind> {
protected:
    FramedAnimationTest() {
        platform::registerPresentationAssetKinds();
        App::developMode = true;
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_WIDGETS_FIXTURE_DIR;
        host = std::make_unique<platform::TestHost>(options);
        host->runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); }, -100);
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        bool loaded = false;
        GameBundleManager::LoadBundle("ui/widgets_test").OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
        // The result is kept rather than asserted, since GoogleTest's fatal assertions cannot be
        // used in a constructor. Each test therefore begins with ASSERT_TRUE(bundleLoaded).
        bundleLoaded = host->pumpUntil([&] { return loaded; }, 60);
        // Messages from the loading are dropped, so that the tests count only what comes after it.
        Log::clear();
    }
    // The manager is reset while the host still exists. The develop flag is static and would
    // otherwise carry over into later tests of the same program.
    ~FramedAnimationTest() override {
        GameBundleManager::Reset();
        host.reset();
        App::developMode = false;
    }

    // An animation of the parameter's kind on a new object, configured before it comes to life
    // and started by one frame.
    FramedAnimation& Make(const Frames& s, bool withTarget = true) {
        platform::SceneObject& o = host->runtime().scene().createObject("Anim");
        // On an active object the component could come to life inside addComponent, before its
        // fields are set below.
        o.setActive(false);
        FramedAnimation* anim = nullptr;
        if (GetParam() == Kind::Image) {
            if (withTarget) o.addComponent<platform::UiImage>();
            anim = &o.addComponent<FramedImage>();
        } else {
            if (withTarget) o.addComponent<platform::SpriteRenderer>();
            anim = &o.addComponent<FramedSprite>();
        }
        anim->prefix = s.prefix;
        anim->frameCount = s.frameCount;
        anim->frameRate = s.frameRate;
        anim->bLoop = s.bLoop;
        anim->randFrameStart = s.randFrameStart;
        anim->defaultSprite = s.defaultSprite;
        o.setActive(true);
        host->step(1);
        return *anim;
    }

    static std::string Shown(const FramedAnimation& anim) {
        platform::Ref<platform::Sprite> sprite;
        if (auto* image = anim.gameObject().getComponent<platform::UiImage>()) sprite = image->sprite();
        if (auto* renderer = anim.gameObject().getComponent<platform::SpriteRenderer>()) sprite = renderer->sprite();
        return sprite ? sprite->name() : "<none>";
    }

    // The sprites shown after each of `frames` frames of dt seconds, each new one once.
    std::vector<std::string> Play(const FramedAnimation& anim, int frames, float dt = 1.0f / 60.0f) {
        // The list opens with what is shown after the first step, so a sprite left from before the
        // call can be its first entry. Only neighbouring repeats are merged: a sprite that comes
        // back later is listed again.
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            host->step(1, dt);
            const std::string now = Shown(anim);
            if (shown.empty() || shown.back() != now) shown.push_back(now);
        }
        return shown;
    }

    std::unique_ptr<platform::TestHost> host;
    bool bundleLoaded = false;
};

TEST_P(FramedAnimationTest, FramesChangeAtMostOncePerIntervalOfGameTimeAtAnyDisplayRate) {
    ASSERT_TRUE(bundleLoaded);
    struct Case {
        const char* what;
        float dt;
        float timeScale;
    };
    const Case cases[] = {
        {"60 fps", 1.0f / 60.0f, 1.0f},
        {"30 fps", 1.0f / 30.0f, 1.0f},
        {"144 fps", 1.0f / 144.0f, 1.0f},
        {"7 fps: one change per frame", 1.0f / 7.0f, 1.0f},
        {"60 fps at half speed", 1.0f / 60.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Time::setTimeScale(c.timeScale);
        FramedAnimation& anim = Make({});
        std::vector<float> changes;
        std::string last = Shown(anim);
        const float until = platform::Time::time() + 30.0f;
        // The limit of 30 s of game time ends the loop if the animation stands still; the count of
        // changes is then asserted below.
        while (platform::Time::time() < until && changes.size() < 20) {
            host->step(1, c.dt);
            if (Shown(anim) != last) {
                last = Shown(anim);
                changes.push_back(platform::Time::time());
            }
        }
        ASSERT_EQ(changes.size(), 20u);
        const float gameDt = c.dt * c.timeScale;
        // A change can only be seen at a frame's end, so it comes up to one frame late. At 60 fps
        // a gap lies between 0.1 and about 0.117 s, at 7 fps it may reach about 0.243 s, and at
        // half speed a frame adds only 1/120 s. The 1e-4 absorbs float rounding.
        for (size_t i = 1; i < changes.size(); ++i) {
            const float gap = changes[i] - changes[i - 1];
            EXPECT_GT(gap, 0.1f - 1e-4f) << "change " << i;
            EXPECT_LE(gap, 0.1f + gameDt + 1e-4f) << "change " << i;
        }
        platform::destroy(anim.gameObject());
        // The time scale is static, so it is put back for the next test.
        platform::Time::setTimeScale(1.0f);
    }
}

TEST_P(FramedAnimationTest, ALoopStartsAfterItsRandomCounterAndCyclesThroughEveryFrame) {
    ASSERT_TRUE(bundleLoaded);
    for (int seed : {1, 7, 12345}) {
        SCOPED_TRACE(seed);
        platform::Random::setSeed(seed);
        FramedAnimation& anim = Make({.randFrameStart = 2});
        const int r = anim.curFrame;
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 7);
        EXPECT_EQ(Shown(anim), "<none>") << "the template's sprite until the first change";
        std::vector<std::string> expected;
        // The counter moves on before a sprite is set, hence k starts at 1. With r = 0 the first
        // frame is (2 + 0 + 1) % 5 + 1 = 4, and the row is f4, f5, f1, f2, f3, f4: one more than
        // the five frames, so that the cycle closes.
        for (int k = 1; k <= 6; ++k) expected.push_back("f" + std::to_string((2 + r + k) % 5 + 1));
        const std::vector<std::string> shown = Play(anim, 60);
        ASSERT_GE(shown.size(), 7u);
        EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.begin() + 7), expected);
        platform::destroy(anim.gameObject());
    }
}

TEST_P(FramedAnimationTest, AOnceAnimationEndsOnItsDefaultSpriteAndReplaysFromTheStartAfterAReset) {
    ASSERT_TRUE(bundleLoaded);
    FramedAnimation& anim = Make({.bLoop = false});
    anim.curFrame = 4;  // a random start at the last frame
    anim.isPlaying = true;
    host->step(1);
    EXPECT_EQ(Shown(anim), "done") << "no frame is left: the default sprite at once";
    EXPECT_FALSE(anim.isPlaying);

    anim.ResetToBeginningPos();
    EXPECT_TRUE(anim.isPlaying);
    // The reset leaves the sprite alone, so "done" stays until the first change. The replay opens
    // with f2, not f1, because the counter moves on from the start before a sprite is set.
    EXPECT_EQ(Play(anim, 60), (std::vector<std::string>{"done", "f2", "f3", "f4", "f5", "done"}));
    EXPECT_FALSE(anim.isPlaying);
    EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u);
}

TEST_P(FramedAnimationTest, AMissingTargetOrFrameCountIsLoggedAndChangesNothing) {
    ASSERT_TRUE(bundleLoaded);
    FramedAnimation& bare = Make({}, false);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "nothing to show the frames on Anim"));
    // Nothing is checked after these frames; they show that an animation without a target can go
    // on running.
    Play(bare, 30);

    Log::clear();
    FramedAnimation& empty = Make({.frameCount = 0});
    EXPECT_EQ(Play(empty, 60), (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(Log::count(LogLevel::Error, "no frames to play on Anim"), 1u) << "once, not every frame";

    // The two earlier animations are still in the scene and are stepped along with the new one, so
    // the error count below covers them as well.
    Log::clear();
    FramedAnimation& missing = Make({.prefix = "nope"});
    EXPECT_EQ(Play(missing, 30), (std::vector<std::string>{"<none>"})) << "a frame no bundle holds shows none";
    EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u);
}

// The returned names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FramedAnimationTest, ::testing::Values(Kind::Image, Kind::Sprite),
                         [](const auto& info) { return info.param == Kind::Image ? "FramedImage" : "FramedSprite"; });

}  // namespace
}  // namespace tovanest
