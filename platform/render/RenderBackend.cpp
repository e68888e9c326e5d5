#include "platform/render/RenderBackend.h"

namespace platform {

RenderBackend::~RenderBackend() = default;

}  // namespace platform
