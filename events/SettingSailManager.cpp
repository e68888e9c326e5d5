#include "events/SettingSailManager.h"

#include <string>

#include "framework/DB.h"

namespace tovanest {

void SettingSailManager::ClearData() {
    for (int rank = 1; rank <= 3; ++rank) DB::SetInt("boat_rank" + std::to_string(rank), 0);
}

}  // namespace tovanest
