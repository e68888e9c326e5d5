// The converters of the obstacle tables from HardPipe to SoftSweetsData (each declared in its
// obstacle's header).

#include "board/stage/HardPipe.h"
#include "board/stage/IceBox.h"
#include "board/stage/JuiceBox.h"
#include "board/stage/LinkGroup.h"
#include "board/stage/Machine.h"
#include "board/stage/MoleBox.h"
#include "board/stage/NeonBox.h"
#include "board/stage/Palette.h"
#include "board/stage/Rocket.h"
#include "board/stage/SeedBoxData.h"
#include "board/stage/SoftSweetsData.h"
#include "platform/json/Converter.h"

// These eleven expansions give the remaining obstacle tables their converter code. The stored
// members come from each record's own jsonFields, so a new field is added there and needs no edit
// here, while a new table type needs its own line. Members left out of jsonFields, such as a
// rocket's run-time counts, are neither read nor written.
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
