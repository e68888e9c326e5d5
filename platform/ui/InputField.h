#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Graphic;

// Which characters typing may add to an input field.
enum class InputContentType {
    Standard = 0,       // any printable character
    IntegerNumber = 1,  // digits, and a '-' as the first character
    DecimalNumber = 2,  // digits, one '.', and a '-' as the first character
};

// A one-line text entry. A tap (pointer down) on it focuses it when it is interactable; a press
// that lands anywhere else (on other UI or on nothing) takes the focus away. While focused, the
// text typed in each frame is added at the end: "\b" (or the Backspace key) removes the last
// character, "\n" (or the Return key) ends the edit and drops the focus. Typed characters pass
// the content type filter and the character limit; control characters are dropped. A read-only
// field takes the focus but ignores typing.
//
// onValueChanged(text) runs for every change of the text, typed or set (not for
// setTextWithoutNotify). onEndEdit(text) runs once each time the field loses the focus: on
// Return, on a press elsewhere, on deactivateInputField, when it stops being interactable or is
// disabled (a field being destroyed drops the focus without it).
//
// The text component (a Text or a RichLabel) shows the text; the placeholder graphic is enabled
// exactly while the text is empty.
class InputField : public Behaviour, public PointerDownHandler {
public:
    InputField() = default;
    ~InputField() override = default;

    // Registers "InputField" (fields text, characterLimit, contentType, readOnly, interactable,
    // textComponent, placeholder).
    static void registerType();

    const std::string& text() const { return m_text; }
    // Cut to the character limit (never inside a character); onValueChanged runs when it changed.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    UiEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }
    UiEvent<const std::string&>& onEndEdit() { return m_onEndEdit; }

    // In UTF-16 units (an emoji counts 2); 0 means no limit. A lower limit cuts the current text.
    int characterLimit() const { return m_characterLimit; }
    void setCharacterLimit(int limit);
    InputContentType contentType() const { return m_contentType; }
    void setContentType(InputContentType type) { m_contentType = type; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool value) { m_readOnly = value; }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value);
    // Its own flag and every parent canvas group's.
    bool isInteractable() const;

    Ref<Graphic> textComponent() const { return m_textComponent; }
    void setTextComponent(Ref<Graphic> graphic);
    Ref<Graphic> placeholder() const { return m_placeholder; }
    void setPlaceholder(Ref<Graphic> graphic);

    bool isFocused() const { return m_focused; }
    // Focuses the field (taking the focus from any other field of the scene); refused while it
    // is not active, enabled and interactable.
    void activateInputField();
    // Drops the focus; onEndEdit runs when the field had it.
    void deactivateInputField();

    void onPointerDown(PointerEventData& data) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    // Whether character c may be appended to the current text.
    bool accepts(char32_t c) const;
    bool backspace();
    void applyText(std::string text, bool notify);
    void refreshLabel();

    std::string m_text;
    int m_characterLimit = 0;
    InputContentType m_contentType = InputContentType::Standard;
    bool m_readOnly = false;
    bool m_interactable = true;
    bool m_focused = false;
    Ref<Graphic> m_textComponent;
    Ref<Graphic> m_placeholder;
    UiEvent<const std::string&> m_onValueChanged;
    UiEvent<const std::string&> m_onEndEdit;
};

}  // namespace platform
