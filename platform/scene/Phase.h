#pragma once

namespace platform {

// The phases of one frame, in the order the runtime runs them. The runtime itself does the
// phases that need no facility above the scene library; the rest are filled by hooks
// (Runtime::registerPhaseHook) from the libraries that own them.
enum class Phase {
    FrameStart = 1,        // frameCount += 1; clocks advance
    Input = 2,             // injected input applied
    AsyncCompletions = 3,  // web poll, bundle loads, in completion order
    MainThreadQueue = 4,   // postToMainThread queue
    Start = 5,             // start pass (repeats until nothing is pending)
    UIEvents = 6,          // UI events, gestures
    Update = 7,            // update() of started, enabled behaviours
    Tweens = 8,
    Routines = 9,          // routines resume
    Animation = 10,        // clips, particles, audio, video
    LateUpdate = 11,
    Render = 12,           // layout, render, post-render
    EndOfFrame = 13,       // end-of-frame routines, captures
    Teardown = 14,         // destroyed objects torn down, scene load, quit
};

constexpr int kPhaseCount = 14;

}  // namespace platform
