// The converters of the level's drop, portal and goal tables (each declared in its record's
// header).

#include "level/DropData.h"
#include "level/FukubukuroData.h"
#include "level/IceCageData.h"
#include "level/Portal.h"
#include "level/SpBoxTarget.h"
#include "platform/json/Converter.h"

PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictDrop)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictPortal)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictSpBoxTarget)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictIceCage)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictFukubukuroData)
