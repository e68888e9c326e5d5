#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace tovanest {

// What FramedImage and FramedSprite share: a frame-by-frame sprite animation on the game clock.
// Frame n is the sprite named prefix + n (n from 1, looked up by name in the loaded bundles).
//
// At start the frame counter takes a random value 0..7. Every frame, while the animation loops
// or has frames left (curFrame + 1 < frameCount), it moves the counter on by one once more than
// a frame interval of game time has passed since the last change and shows frame
// (randFrameStart + curFrame) mod frameCount + 1. A non-looping animation at its end shows
// defaultSprite instead and clears isPlaying. Until the first change the object shows the
// sprite its template gives it. Sprites are looked up once per name and kept while their
// bundle stays loaded, so a running animation costs no lookup.
class FramedAnimation : public platform::Behaviour {
public:
    std::string prefix;
    int frameCount = 0;
    float frameRate = 0.0f;
    bool bLoop = true;
    int randFrameStart = 0;
    std::string defaultSprite;
    // Cleared when a non-looping animation has ended; set by ResetToBeginningPos.
    bool isPlaying = false;
    float m_lastFrameTime = 0.0f;  // game time of the last frame change
    int curFrame = 0;

    // Counter back to 0, isPlaying set.
    void ResetToBeginningPos();

    void start() override;
    void update() override;

protected:
    // The template fields: prefix, frameCount, frameRate, bLoop, randFrameStart, defaultSprite.
    static auto fieldTable() {
        return platform::json::Fields{
            platform::json::Field{"prefix", [](auto& c) -> auto& { return c.prefix; }},
            platform::json::Field{"frameCount", [](auto& c) -> auto& { return c.frameCount; }},
            platform::json::Field{"frameRate", [](auto& c) -> auto& { return c.frameRate; }},
            platform::json::Field{"bLoop", [](auto& c) -> auto& { return c.bLoop; }},
            platform::json::Field{"randFrameStart", [](auto& c) -> auto& { return c.randFrameStart; }},
            platform::json::Field{"defaultSprite", [](auto& c) -> auto& { return c.defaultSprite; }}};
    }

    // Takes the component that shows the frames; false when the object has none.
    virtual bool TakeTarget() = 0;
    // Seconds between frame changes.
    virtual float FrameInterval() const = 0;
    virtual platform::Ref<platform::Sprite> Shown() const = 0;
    virtual void Show(platform::Ref<platform::Sprite> sprite) = 0;

private:
    // The sprite of frame n (1..frameCount), or of the default sprite for n = 0.
    platform::Ref<platform::Sprite> Lookup(int n);
    void ShowIfDifferent(platform::Ref<platform::Sprite> sprite);

    bool m_hasTarget = false;
    bool m_reportedNoFrames = false;
    // Sprites found so far: [0] the default sprite, [n] frame n, for the prefix and count below.
    std::vector<platform::Ref<platform::Sprite>> m_sprites;
    std::string m_spritesPrefix;
    std::string m_spritesDefault;
    std::string m_name;  // reused for prefix + number
};

}  // namespace tovanest
