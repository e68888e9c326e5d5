// The converters of the obstacle tables from HardPipe to SoftSweetsData (each declared in its
// obstacle's header).

#include "level/obstacles/HardPipe.h"
#include "level/obstacles/IceBox.h"
#include "level/obstacles/JuiceBox.h"
#include "level/obstacles/LinkGroup.h"
#include "level/obstacles/Machine.h"
#include "level/obstacles/MoleBox.h"
#include "level/obstacles/NeonBox.h"
#include "level/obstacles/Palette.h"
#include "level/obstacles/Rocket.h"
#include "level/obstacles/SeedBoxData.h"
#include "level/obstacles/SoftSweetsData.h"
#include "platform/json/Converter.h"

PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListHardPipe)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListIceBox)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListJuiceBox)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListLink)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListMachine)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListMoleBox)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListNeonBox)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListPalette)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListRocket)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::DicSeedBox)
PJ_RECORD_CONVERTER_BODY(tovanest::stage::ListSoftSweetsData)
