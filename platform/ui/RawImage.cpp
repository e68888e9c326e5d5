/*
 * Registers the raw image for loading by name, joining the fields shared by graphics with its own
 * texture and uvRect, read and written in place.
 */
#include "platform/ui/RawImage.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void RawImage::registerType() {
    ComponentRegistry::registerComponent<RawImage>(
        "RawImage", json::concatFields(graphicFields(),
                                   json::Fields{json::Field{"texture", [](auto& c) -> auto& { return c.m_texture; }},
                                              json::Field{"uvRect", [](auto& c) -> auto& { return c.m_uvRect; }}}));
}

}  // namespace platform
