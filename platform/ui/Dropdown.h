#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Graphic;
class SceneObject;
class UiImage;

// One choice of a dropdown. Templates give the text only; images are set from code.
struct DropdownOption {
    std::string text;
    Ref<Sprite> image;

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(text)};
};

// A button that opens a list of options and shows the chosen one. value is the index of the
// chosen option, kept within the options (0 when there are none; setting it then does nothing).
// onValueChanged(index) runs only when the value really changes, and not for
// setValueWithoutNotify. The caption (a Text or a RichLabel) shows the chosen option's text and
// the caption image its image (disabled when it has none).
//
// A click on the dropdown, when it is active, enabled and interactable, shows the list (a second
// click hides it). show() copies the child named "Template" (usually inactive) as "Dropdown List"
// under the dropdown, drawn above the rest of the canvas. The template's first object with a
// Toggle is the item: it is copied once per option, each copy one item height below the previous
// one, its first Text (or RichLabel) showing the option's text, a child "Item Image" (when there
// is one) the option's image, and its toggle on for the chosen option. A tap on an item chooses
// that option and hides the list; a press anywhere outside the dropdown hides it too.
class Dropdown : public Behaviour, public PointerClickHandler {
public:
    static constexpr int kListSortingOrder = 30000;

    Dropdown() = default;
    ~Dropdown() override = default;

    // Registers "Dropdown" (fields options, value, interactable, captionText, captionImage).
    static void registerType();

    const std::vector<DropdownOption>& options() const { return m_options; }
    void setOptions(std::vector<DropdownOption> options);
    void addOptions(const std::vector<std::string>& texts);
    void addOptions(const std::vector<DropdownOption>& options);
    // No options and value 0.
    void clearOptions();

    int value() const { return m_value; }
    void setValue(int value);
    void setValueWithoutNotify(int value);
    UiEvent<int>& onValueChanged() { return m_onValueChanged; }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool value) { m_interactable = value; }
    // Its own flag and every parent canvas group's.
    bool isInteractable() const;

    Ref<Graphic> captionText() const { return m_captionText; }
    void setCaptionText(Ref<Graphic> graphic);
    Ref<UiImage> captionImage() const { return m_captionImage; }
    void setCaptionImage(Ref<UiImage> image);
    // Shows the chosen option on the caption now (done on every change).
    void refreshShownValue();

    // Opens the list; a missing template or item is logged and nothing opens.
    void show();
    void hide();
    bool isShown() const { return static_cast<bool>(m_list); }
    // The open list, or none.
    Ref<SceneObject> list() const { return m_list; }

    void onPointerClick(PointerEventData& data) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void set(int value, bool notify);
    void clampValue();
    void selectItem(int index);

    std::vector<DropdownOption> m_options;
    int m_value = 0;
    bool m_interactable = true;
    Ref<Graphic> m_captionText;
    Ref<UiImage> m_captionImage;
    Ref<SceneObject> m_list;
    UiEvent<int> m_onValueChanged;
};

}  // namespace platform
