/*
 * Makes the UI components known to the component registry by calling their registerType functions
 * one after another. The UiService constructor calls this before it hooks into the render phase,
 * so the types are registered by the time its first pass runs. A new UI component needs its
 * include and its call added here.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RecyclingVerticalList.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldRichLabel.h"

namespace platform {

// Runs once for each UiService, so a second runtime in the process repeats every call. The
// template name is chosen inside registerType and may differ from the class name: UiImage
// registers as "Image".
void registerUiTypes() {
    Canvas::registerType();
    CanvasScaler::registerType();
    CanvasGroup::registerType();
    UiImage::registerType();
    RawImage::registerType();
    Text::registerType();
    RichLabel::registerType();
    WorldRichLabel::registerType();
    RectMask::registerType();
    Mask::registerType();
    HorizontalLayoutGroup::registerType();
    VerticalLayoutGroup::registerType();
    LayoutElement::registerType();
    Button::registerType();
    Toggle::registerType();
    EventTrigger::registerType();
    Slider::registerType();
    Scrollbar::registerType();
    ScrollRect::registerType();
    RecyclingVerticalList::registerType();
    InputField::registerType();
    Dropdown::registerType();
}

}  // namespace platform
