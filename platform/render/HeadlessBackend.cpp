/*
 * Presenting copies the whole frame over the last one; polling leaves input untouched.
 */
#include "platform/render/HeadlessBackend.h"

namespace platform {

void HeadlessBackend::present(const Image& framebuffer) {
    m_lastFrame = framebuffer;
    ++m_presentCount;
}

void HeadlessBackend::pollInput(InputState&) {}

}  // namespace platform
