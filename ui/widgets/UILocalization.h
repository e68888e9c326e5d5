#pragma once

#include <string>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class RichLabel;
class Text;
class WorldRichLabel;
}  // namespace platform

namespace tovanest {

// Makes a text label of a template follow the current language: its text comes from a
// localisation key and its font from the language's font. It refreshes when it comes to life and
// whenever "ON_LANGUAGE_CHANGE" is sent.
class UILocalization : public platform::Behaviour {
public:
    // Registers "UILocalization" with the fields key, fontMaterial and fontSize.
    static void registerType();

    // Localisation key of the label's text; blank leaves the text as authored.
    std::string key;
    // Suffix of the font material: the material asset named font name + suffix. Blank: the
    // font's own material.
    std::string fontMaterial;
    // Font size set together with a new font.
    float fontSize = 36.0f;

    // The labels on the same object, found when it comes to life.
    platform::Ref<platform::RichLabel> m_textMeshUI;
    platform::Ref<platform::WorldRichLabel> m_textMesh;
    platform::Ref<platform::Text> m_text;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(key), PJ_FIELD(fontMaterial), PJ_FIELD(fontSize)};

    // Re-fonts the rich-text label when its font is not the language's, then sets the text of
    // the first label found to the key's text.
    void RefreshText();

    void awake() override;
    void onDestroy() override;

private:
    bool m_listening = false;
};

}  // namespace tovanest
