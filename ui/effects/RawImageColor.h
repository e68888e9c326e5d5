#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"

namespace platform {
class RawImage;
class UiImage;
}  // namespace platform

namespace tovanest {

// Holds a set of raw images and images at one colour: after every frame's updates, tweens and
// animations it sets each of them to `color` again. Missing entries are skipped.
class RawImageColor : public platform::Behaviour {
public:
    // Late in the frame's late updates, after the other components have set their colours.
    static constexpr int kExecutionOrder = 1000;

    // Registers "RawImageColor" with the fields rawImage_list, image_list and color.
    static void registerType();

    std::vector<platform::Ref<platform::RawImage>> rawImage_list;
    std::vector<platform::Ref<platform::UiImage>> image_list;
    platform::Color color = platform::Color::white();

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(rawImage_list), PJ_FIELD(image_list), PJ_FIELD(color)};

    void lateUpdate() override;
};

}  // namespace tovanest
