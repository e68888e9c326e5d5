/*
 * Looks up which kind of label sits on its object and writes the current language's font and text
 * into it. awake finds the labels, refreshes once and subscribes to the language message;
 * onDestroy takes the subscription back. RefreshText has two independent halves: the font half
 * serves the two rich labels, the text half all three kinds. Where several are present,
 * m_textMeshUI goes before m_textMesh, and that before m_text.
 */
#include "ui/widgets/UILocalization.h"

#include "content/GameBundleManager.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Utf16.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldRichLabel.h"

namespace tovanest {

namespace {

// Bundle assets carry their lower-cased key as their name, so a font is "the language's font"
// when the names match without regard to case.
bool SameName(const std::string& a, const std::string& b) {
    return platform::Utf16::toLower(a) == platform::Utf16::toLower(b);
}

// Text made up of white space alone counts as blank too.
bool IsBlank(const std::string& text) { return platform::Utf16::trim(text).empty(); }

}  // namespace

void UILocalization::registerType() {
    platform::ComponentRegistry::registerComponent<UILocalization>("UILocalization", jsonFields);
}

void UILocalization::awake() {
    m_textMeshUI = getComponent<platform::RichLabel>();
    m_textMesh = getComponent<platform::WorldRichLabel>();
    m_text = getComponent<platform::Text>();
    RefreshText();
    // The listener is bound to this object, so it has to be removed before the object goes away;
    // m_listening remembers that there is one to remove.
    MessageCenter::Instance().AddListener(MessageName::ON_LANGUAGE_CHANGE,
                                          MessageCenter::MessageNoParam::Bind(this, &UILocalization::RefreshText));
    m_listening = true;
}

void UILocalization::onDestroy() {
    if (!m_listening) return;
    // Binds the same object and method as awake did, to name the listener to be removed.
    MessageCenter::Instance().RemoveListener(MessageName::ON_LANGUAGE_CHANGE,
                                             MessageCenter::MessageNoParam::Bind(this, &UILocalization::RefreshText));
    m_listening = false;
}

void UILocalization::RefreshText() {
    platform::RichLabelBase* rich = nullptr;
    if (m_textMeshUI) {
        rich = m_textMeshUI.get();
    } else if (m_textMesh) {
        rich = m_textMesh.get();
    }
    if (rich != nullptr) {
        const std::string fontName = LocalizationManager::GetLanguageFont();
        platform::Ref<platform::Font> current = rich->font();
        // Material and size are set just when the font changes; a label that already has the
        // language's font keeps its own.
        if (current == nullptr || !SameName(current->name(), fontName)) {
            rich->setFont(GameBundleManager::GetAsset<platform::Font>(fontName));
            if (!IsBlank(fontMaterial)) {
                platform::Ref<platform::Material> material =
                    GameBundleManager::GetAsset<platform::Material>(fontName + fontMaterial);
                if (m_textMeshUI) {
                    m_textMeshUI->setSharedMaterial(material);
                } else {
                    m_textMesh->setSharedMaterial(material);
                }
            }
            if (rich->enableAutoSizing()) {
                // An auto-sizing label picks its own size, so fontSize acts as its upper limit
                // here and as the exact size otherwise.
                rich->setFontSizeMax(fontSize);
            } else {
                rich->setFontSize(fontSize);
            }
        }
    }

    // Comes after the font half, so a label without a key still gets the language's font.
    if (IsBlank(key)) return;
    const std::string text = LocalizationManager::GetLocalizationStr(key);
    if (m_textMeshUI) {
        m_textMeshUI->setText(text);
    } else if (m_textMesh) {
        m_textMesh->setText(text);
    } else if (m_text) {
        m_text->setText(text);
    } else {
        // Reached when there is a key but none of the three labels; the font half has then done
        // nothing either.
        GameDebug::LogError("UILocalization", "请在物体上添加TextMeshPro或Text脚本!");
    }
}

}  // namespace tovanest
