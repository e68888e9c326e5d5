#include "player/GlobalVars.h"

namespace tovanest {

int GlobalVars::CurStageNum = 0;
int GlobalVars::CurStageDimension = 1;

}  // namespace tovanest
