/*
 * Registers the room catalogue with the bundles under its type name.
 */
#include "furnishing/RoomSetting.h"

#include "platform/bundles/Bundles.h"

namespace tovanest {

void RoomSetting::registerType() { platform::Bundles::registerDataType<RoomSetting>(TypeName); }

}  // namespace tovanest
