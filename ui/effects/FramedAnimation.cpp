/*
 * Steps a counter on game time and turns it into a sprite that the derived class shows. Each
 * update picks one of two paths: advance the counter when the interval has passed, or settle on
 * the default sprite at the end of a non-looping run. Both go through Lookup, which caches
 * sprites, and ShowIfDifferent, which skips needless changes.
 */
#include "ui/effects/FramedAnimation.h"

#include <charconv>

#include "content/GameBundleManager.h"
#include "framework/services/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Random.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "FramedAnimation";
constexpr int kRandomStartFrames = 8;

}  // namespace

void FramedAnimation::ResetToBeginningPos() {
    // The update tests curFrame and not isPlaying, so zeroing the counter is what lets an ended
    // animation run again.
    curFrame = 0;
    isPlaying = true;
}

void FramedAnimation::start() {
    m_hasTarget = TakeTarget();
    if (!m_hasTarget) GameDebug::LogError(kTag, "nothing to show the frames on " + gameObject().path());
    m_lastFrameTime = platform::Time::time();
    curFrame = platform::Random::range(0, kRandomStartFrames);
}

void FramedAnimation::update() {
    if (!m_hasTarget) return;
    if (bLoop || curFrame + 1 < frameCount) {
        const float now = platform::Time::time();
        // With a frameRate of 0 the interval is infinite, so the counter never moves.
        if (!(now - m_lastFrameTime > FrameInterval())) return;
        // This has to come before the remainder below, which would otherwise divide by zero.
        if (frameCount <= 0) {
            if (!m_reportedNoFrames) GameDebug::LogError(kTag, "no frames to play on " + gameObject().path());
            m_reportedNoFrames = true;
            return;
        }
        m_lastFrameTime = now;
        // One step is taken however late the update is, so a slow frame delays the animation
        // rather than skipping sprites.
        ++curFrame;
        int frame = (randFrameStart + curFrame) % frameCount;
        // The remainder keeps the sign of a negative randFrameStart: with 8 frames a sum of -5
        // gives -5, corrected to 3, and sprite 4 is shown.
        if (frame < 0) frame += frameCount;
        ShowIfDifferent(Lookup(frame + 1));
    } else {
        isPlaying = false;
        ShowIfDifferent(Lookup(0));
    }
}

platform::Ref<platform::Sprite> FramedAnimation::Lookup(int n) {
    const size_t slots = static_cast<size_t>(frameCount > 0 ? frameCount : 0) + 1;
    // The fields are public, so a changed prefix, count or default name empties the cache; it also
    // keeps n within the slots.
    if (m_sprites.size() != slots || m_spritesPrefix != prefix || m_spritesDefault != defaultSprite) {
        m_sprites.assign(slots, {});
        m_spritesPrefix = prefix;
        m_spritesDefault = defaultSprite;
    }
    platform::Ref<platform::Sprite>& slot = m_sprites[static_cast<size_t>(n)];
    // A name that was not found leaves its slot empty and is looked up again at the next request.
    if (slot) return slot;
    if (n == 0) {
        slot = GameBundleManager::GetAsset<platform::Sprite>(defaultSprite);
    } else {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        m_name.assign(prefix);
        m_name.append(digits, end);
        slot = GameBundleManager::GetAsset<platform::Sprite>(m_name);
    }
    return slot;
}

void FramedAnimation::ShowIfDifferent(platform::Ref<platform::Sprite> sprite) {
    if (Shown().get() != sprite.get()) Show(std::move(sprite));
}

}  // namespace tovanest
