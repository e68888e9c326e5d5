/*
 * Edits one line of text at its end from the characters typed each frame while the field has the
 * focus. Typed text, backspaces and the setters pass through applyText(), which cuts to the limit,
 * stores the text, refreshes the label and then notifies if asked. update() first checks whether
 * the focus must go, then walks the typed units, then falls back to key codes. Focus is gained in
 * activateInputField(), which first takes it from other fields in the scene graph.
 */
#include "platform/ui/InputField.h"

#include <utility>

#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/text/Utf16.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The first `limit` UTF-16 units of text, without splitting a surrogate pair.
std::string cutToUnits(const std::string& text, int limit) {
    if (limit <= 0 || Utf16::length(text) <= limit) return text;
    std::u16string units = Utf16::toUtf16(text);
    size_t keep = static_cast<size_t>(limit);
    // With limit 3, "ab" plus an emoji is 4 units and the cut would fall between the halves of the
    // pair, so keep drops to 2 and "ab" remains.
    if (keep < units.size() && isLowSurrogate(units[keep]) && isHighSurrogate(units[keep - 1])) --keep;
    return Utf16::fromUtf16(std::u16string_view(units).substr(0, keep));
}


}  // namespace

// These accessors reach the members directly, past the setters, so filling them neither cuts the
// text nor notifies; awake() then brings the label in line.
void InputField::registerType() {
    ComponentRegistry::registerComponent<InputField>(
        "InputField",
        json::Fields{json::Field{"text", [](auto& c) -> auto& { return c.m_text; }},
                   json::Field{"characterLimit", [](auto& c) -> auto& { return c.m_characterLimit; }},
                   json::Field{"contentType", [](auto& c) -> auto& { return c.m_contentType; }},
                   json::Field{"readOnly", [](auto& c) -> auto& { return c.m_readOnly; }},
                   json::Field{"interactable", [](auto& c) -> auto& { return c.m_interactable; }},
                   json::Field{"textComponent", [](auto& c) -> auto& { return c.m_textComponent; }},
                   json::Field{"placeholder", [](auto& c) -> auto& { return c.m_placeholder; }}});
}

void InputField::setText(std::string text) { applyText(std::move(text), true); }

void InputField::setTextWithoutNotify(std::string text) { applyText(std::move(text), false); }

void InputField::applyText(std::string text, bool notify) {
    text = cutToUnits(text, m_characterLimit);
    if (text == m_text) {
        // Refreshed even for unchanged text, since the label may be showing something else.
        refreshLabel();
        return;
    }
    m_text = std::move(text);
    refreshLabel();
    // Runs last, so listeners find the new text in both the field and its label.
    if (notify) m_onValueChanged.invoke(m_text);
}

void InputField::setCharacterLimit(int limit) {
    m_characterLimit = limit < 0 ? 0 : limit;
    // Setting the text to itself cuts it to the new limit and notifies when that shortens it.
    setText(m_text);
}

void InputField::setInteractable(bool value) {
    m_interactable = value;
    if (!isInteractable()) deactivateInputField();
}

bool InputField::isInteractable() const {
    return m_interactable && (!isAttached() || CanvasGroup::interactionAllowed(gameObject()));
}

void InputField::setTextComponent(Ref<Graphic> graphic) {
    m_textComponent = std::move(graphic);
    refreshLabel();
}

void InputField::setPlaceholder(Ref<Graphic> graphic) {
    m_placeholder = std::move(graphic);
    refreshLabel();
}

void InputField::refreshLabel() {
    if (Graphic* g = m_textComponent.get()) {
        if (auto* plain = dynamic_cast<Text*>(g)) {
            if (plain->text() != m_text) plain->setText(m_text);
        } else if (auto* rich = dynamic_cast<RichLabelBase*>(g)) {
            if (rich->text() != m_text) rich->setText(m_text);
        }
    }
    if (Graphic* p = m_placeholder.get()) {
        bool show = m_text.empty();
        if (p->enabled() != show) p->setEnabled(show);
    }
}

void InputField::activateInputField() {
    if (m_focused) return;
    if (!isActiveAndEnabled() || !isInteractable()) return;
    if (SceneGraph* graph = gameObject().graph()) {
        for (InputField* other : graph->findObjectsOfType<InputField>()) {
            // Other fields end their edit before this one is marked focused, so their onEndEdit
            // runs first.
            if (other != this && other->m_focused) other->deactivateInputField();
        }
    }
    m_focused = true;
}

void InputField::deactivateInputField() {
    if (!m_focused) return;
    // Cleared before the event, so a listener that calls this again returns at once and onEndEdit
    // runs once per focus.
    m_focused = false;
    m_onEndEdit.invoke(m_text);
}

void InputField::onPointerDown(PointerEventData& /*data*/) { activateInputField(); }

void InputField::awake() { refreshLabel(); }

void InputField::onEnable() {
    EventSystem::current();
    refreshLabel();
}

void InputField::onDisable() {
    // A field being destroyed just drops the focus: its listeners may already be gone.
    if (isDestroyed() || gameObject().isDestroyed()) {
        m_focused = false;
        return;
    }
    deactivateInputField();
}

bool InputField::accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (m_contentType) {
        case InputContentType::Standard:
            return true;
        case InputContentType::IntegerNumber:
            // Typing appends, so an empty text means c would come first: '-' passes on an empty
            // field but not after "1".
            return (c >= '0' && c <= '9') || (c == '-' && m_text.empty());
        case InputContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || (c == '-' && m_text.empty()) ||
                   (c == '.' && m_text.find('.') == std::string::npos);
    }
    return true;  // an unknown type (bad template data) filters like Standard
}

bool InputField::backspace() {
    if (m_text.empty()) return false;
    std::u16string units = Utf16::toUtf16(m_text);
    size_t cut = units.size() - 1;
    // "a" plus an emoji is 3 units; cut goes from 2 to 1 so that both halves of the pair leave
    // together.
    if (cut > 0 && isLowSurrogate(units[cut]) && isHighSurrogate(units[cut - 1])) --cut;
    applyText(Utf16::fromUtf16(std::u16string_view(units).substr(0, cut)), true);
    return true;
}

void InputField::update() {
    if (!m_focused) return;
    // Checked before the input is read, so characters typed in the frame of an outside press are
    // dropped.
    if (!isInteractable() || EventSystem::pressedOutside(gameObject())) {
        deactivateInputField();
        return;
    }
    const std::string typed = Input::inputString();
    // Remembered so that a Backspace that arrived as a character is not applied again by its key
    // code below.
    const bool sawBackspace = typed.find('\b') != std::string::npos;
    const bool sawReturn = typed.find('\n') != std::string::npos;
    const std::u16string units = Utf16::toUtf16(typed);
    // m_focused is tested each round because a listener run by applyText() may drop the focus.
    for (size_t i = 0; i < units.size() && m_focused; ++i) {
        char16_t u = units[i];
        if (u == u'\n') {
            deactivateInputField();
            return;
        }
        // Comes after the newline test, so Return still ends the edit of a read-only field.
        if (m_readOnly) continue;
        if (u == u'\b') {
            backspace();
            continue;
        }
        size_t count = 1;
        char32_t c = u;
        if (isHighSurrogate(u) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            // For example 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            count = 2;
        }
        std::u16string piece = units.substr(i, count);
        // Steps over the low half before the filters, so a refused pair does not leave it to be
        // read alone.
        i += count - 1;
        if (!accepts(c)) continue;
        // With limit 5 and 4 units present a pair is refused, yet a later single unit in the same
        // frame still fits.
        if (m_characterLimit > 0 && Utf16::length(m_text) + static_cast<int>(count) > m_characterLimit) continue;
        applyText(m_text + Utf16::fromUtf16(piece), true);
    }
    if (!m_focused) return;
    // Keys pressed without a typed character (a keyboard that sends only key codes).
    if (!sawBackspace && !m_readOnly && Input::getKeyDown(KeyCode::Backspace)) backspace();
    if (!sawReturn && Input::getKeyDown(KeyCode::Return)) {
        deactivateInputField();
    }
}

}  // namespace platform
