#pragma once

namespace platform {

// Registers every UI component type with the component registry (Canvas, CanvasScaler,
// CanvasGroup, Image, RawImage, Text, RichLabel, WorldRichLabel, RectMask, Mask, the layout
// types, Button, Toggle, EventTrigger, Slider, Scrollbar, ScrollRect,
// RecyclingVerticalList, InputField and Dropdown).
// Templates naming them need this first; calling it again is harmless.
void registerUiTypes();

}  // namespace platform
