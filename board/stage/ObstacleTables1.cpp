// The converters of the obstacle tables from BandTape to HardMachine (each declared in its
// obstacle's header).

#include "level/obstacles/BandTape.h"
#include "level/obstacles/BlueBasket.h"
#include "level/obstacles/BowlingBox.h"
#include "level/obstacles/ColorMachine.h"
#include "level/obstacles/Crucible.h"
#include "level/obstacles/CupsGroup.h"
#include "level/obstacles/Curtain.h"
#include "level/obstacles/ExplodeBox.h"
#include "level/obstacles/FourFlower.h"
#include "level/obstacles/FruitBox.h"
#include "level/obstacles/GrowGrass.h"
#include "level/obstacles/HardMachine.h"
#include "platform/json/Converter.h"

PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListBandTape)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DictBlueBasket)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListBowlingBox)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListColorMachine)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DicCrucible)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListCupsGroup)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListCurtain)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListExplodeBox)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListFourFlower)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListFruitBox)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListGrowGrass)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListHardMachine)
