/*
 * Registers the mask component with its two template fields, each exposed through an accessor that
 * returns a reference to the member itself.
 */
#include "platform/render/SpriteMask.h"


#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void SpriteMask::registerType() {
    ComponentRegistry::registerComponent<SpriteMask>(
        "SpriteMask", json::Fields{json::Field{"sprite", [](auto& c) -> auto& { return c.m_sprite; }},
                                 json::Field{"alphaCutoff", [](auto& c) -> auto& { return c.m_alphaCutoff; }}});
}

}  // namespace platform
