#pragma once

#include <cstdint>

#include "platform/render/RenderBackend.h"

namespace platform {

// The back end of runs without a window (tests, captures, servers): it does not ask for the
// screen, has no input of its own (tests inject into InputState directly) and keeps a copy of the
// last frame presented to it, so tests can look at it.
class HeadlessBackend : public RenderBackend {
public:
    bool wantsScreen() const override { return false; }
    void present(const Image& framebuffer) override;
    void pollInput(InputState& input) override;

    // The last frame presented; empty before the first.
    const Image& lastFrame() const { return m_lastFrame; }
    // How many frames were presented.
    int64_t presentCount() const { return m_presentCount; }

private:
    Image m_lastFrame;
    int64_t m_presentCount = 0;
};

}  // namespace platform
