/*
 * Keeps an image's sprite in step with the current language. Waking finds the image, sets its
 * sprite and subscribes to the language message, whose handler builds the name afresh and sets it
 * again; destruction ends the subscription.
 */
#include "ui/widgets/ImageLocalization.h"

#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Utf16.h"
#include "platform/ui/UiImage.h"

namespace tovanest {

void ImageLocalization::registerType() {
    platform::ComponentRegistry::registerComponent<ImageLocalization>("ImageLocalization", jsonFields);
}

void ImageLocalization::awake() {
    image = getComponent<platform::UiImage>();
    RefreshImage();
    MessageCenter::Instance().AddListener(MessageName::ON_LANGUAGE_CHANGE,
                                          MessageCenter::MessageNoParam::Bind(this, &ImageLocalization::RefreshImage));
    m_listening = true;
}

void ImageLocalization::onDestroy() {
    // Only awake sets the flag, so an object destroyed without having woken has no listener to
    // remove.
    if (!m_listening) return;
    // Binds the same object and method as awake does, so the two calls must be changed together.
    MessageCenter::Instance().RemoveListener(MessageName::ON_LANGUAGE_CHANGE,
                                             MessageCenter::MessageNoParam::Bind(this, &ImageLocalization::RefreshImage));
    m_listening = false;
}

std::string ImageLocalization::SpriteName() const {
    // The underscore is added even to an empty key, which in German gives "_german".
    return key + "_" + platform::Utf16::toLower(LocalizationManager::LanguageName(LocalizationManager::CurLanguage()));
}

void ImageLocalization::RefreshImage() {
    // awake subscribes even when it found no image, so this error is logged again at each language
    // change.
    if (image == nullptr) {
        GameDebug::LogError("ImageLocalization", "no Image on " + gameObject().path());
        return;
    }
    AppExtensions::SetSprite(image.get(), SpriteName());
}

}  // namespace tovanest
