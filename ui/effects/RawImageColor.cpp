/*
 * Writes one shared colour over two lists of images in the late pass, without comparing first, so
 * a colour set on them earlier in the frame does not last.
 */
#include "ui/effects/RawImageColor.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiImage.h"

namespace tovanest {

void RawImageColor::registerType() {
    platform::ComponentRegistry::registerComponent<RawImageColor>("RawImageColor", jsonFields, kExecutionOrder);
}

void RawImageColor::lateUpdate() {
    for (const auto& raw : rawImage_list) {
        if (platform::RawImage* r = raw.get()) r->setColor(color);
    }
    for (const auto& image : image_list) {
        if (platform::UiImage* i = image.get()) i->setColor(color);
    }
}

}  // namespace tovanest
