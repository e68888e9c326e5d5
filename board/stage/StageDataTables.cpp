// The converters of the level's drop, portal and goal tables (each declared in its record's
// header).

#include "board/stage/DropData.h"
#include "board/stage/FukubukuroData.h"
#include "board/stage/IceCageData.h"
#include "board/stage/Portal.h"
#include "board/stage/SpBoxTarget.h"
#include "platform/json/Converter.h"

PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictDrop)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictPortal)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictSpBoxTarget)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictIceCage)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictFukubukuroData)
