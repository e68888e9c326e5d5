/*
 * Holds the storage for the settings asset that Instance() caches.
 */
#include "framework/app/AppData.h"

namespace tovanest {

platform::Ref<AppData> AppData::m_instance;

}  // namespace tovanest
