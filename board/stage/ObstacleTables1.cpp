// The converters of the obstacle tables from BandTape to HardMachine (each declared in its
// obstacle's header).

#include "board/stage/BandTape.h"
#include "board/stage/BlueBasket.h"
#include "board/stage/BowlingBox.h"
#include "board/stage/ColorMachine.h"
#include "board/stage/Crucible.h"
#include "board/stage/CupsGroup.h"
#include "board/stage/Curtain.h"
#include "board/stage/ExplodeBox.h"
#include "board/stage/FourFlower.h"
#include "board/stage/FruitBox.h"
#include "board/stage/GrowGrass.h"
#include "board/stage/HardMachine.h"
#include "platform/json/Converter.h"

// Each line expands the converter code for one table, at global scope and with the type's full
// name, so twelve tables are converted from a single compiled place. The obstacle headers hold
// just the declaration and the forward header, which keeps the full converter machinery out of
// their users. A table listed here must not be expanded again elsewhere, or its converter would be
// defined twice.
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
