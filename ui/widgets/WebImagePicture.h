#pragma once

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace tovanest {

// Owns the picture a web image put on this object: the decoded texture (when the object is its
// only user) and the whole-picture sprite shown from it. The picture lives as long as the object
// that shows it, however long the request that fetched it does; a new picture frees the old one.
class WebImagePicture : public platform::Component {
public:
    // The holder on `object`, added when it has none.
    static WebImagePicture& On(platform::SceneObject& object);

    // Makes `texture` the held picture, taking `owned` (the same texture, or none when someone
    // else owns it, as a placeholder's owner does), and gives a sprite of the whole picture with
    // a centred pivot. The previous sprite and texture are freed.
    platform::Ref<platform::Sprite> Hold(std::unique_ptr<platform::Texture> owned, platform::Ref<platform::Texture> texture);

    platform::Ref<platform::Texture> texture() const { return m_shown; }

private:
    std::unique_ptr<platform::Texture> m_texture;
    std::unique_ptr<platform::Sprite> m_sprite;
    platform::Ref<platform::Texture> m_shown;
};

}  // namespace tovanest
