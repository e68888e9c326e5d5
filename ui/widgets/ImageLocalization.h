#pragma once

#include <string>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class UiImage;
}  // namespace platform

namespace tovanest {

// Makes a UI image of a template show the sprite made for the current language: key + "_" + the
// language's name in lower case (btn_start in German shows btn_start_german). It refreshes when
// it comes to life and whenever "ON_LANGUAGE_CHANGE" is sent.
class ImageLocalization : public platform::Behaviour {
public:
    // Registers "ImageLocalization" with the field key.
    static void registerType();

    // Base name of the localised sprite.
    std::string key;
    // The image on the same object, found when it comes to life.
    platform::Ref<platform::UiImage> image;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(key)};

    // The sprite name for the current language.
    std::string SpriteName() const;
    void RefreshImage();

    void awake() override;
    void onDestroy() override;

private:
    bool m_listening = false;
};

}  // namespace tovanest
