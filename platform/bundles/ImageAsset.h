/*
 * Holds a decoded image as a named object; the size accessors read the image itself, so there is
 * no second copy of the dimensions to keep in step.
 */
#pragma once

#include <string>

#include "platform/render/Image.h"
#include "platform/scene/Object.h"

namespace platform {

// A decoded RGBA8 picture of a bundle.
class ImageAsset : public Object {
public:
    ImageAsset(std::string name, Image image) : Object(std::move(name)), m_image(std::move(image)) {}

    const Image& image() const { return m_image; }
    int width() const { return m_image.width; }
    int height() const { return m_image.height; }

private:
    Image m_image;
};

}  // namespace platform
