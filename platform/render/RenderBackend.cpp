/*
 * Default GPU hooks: no batcher, so the screen goes to present().
 */
#include "platform/render/RenderBackend.h"

namespace platform {

RenderBackend::~RenderBackend() = default;

GpuBatcher* RenderBackend::beginGpuFrame(int, int) { return nullptr; }

void RenderBackend::presentGpuFrame() {}

}  // namespace platform
