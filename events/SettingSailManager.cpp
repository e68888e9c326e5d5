#include "events/SettingSailManager.h"

#include <string>

#include "events/SettingSailManagerCalls.h"
#include "framework/data/DB.h"

namespace tovanest {

void SettingSailManager::ClearData() {
    for (int rank = 1; rank <= 3; ++rank) DB::SetInt("boat_rank" + std::to_string(rank), 0);
}

bool SettingSailManager::NeedPopTipWindow() const {
    if (!m_isActive) {
        DB::SetInt("SettingSail_PopTip", 0);
        return false;
    }
    return DB::GetInt("SettingSail_PopTip", 0) != 1;
}
SettingSailManager::~SettingSailManager() { SettingSailManagerCalls::Forget(this); }

void SettingSailManager::OnGameStart() { ++SettingSailManagerCalls::Of(this).gameStarts; }

}  // namespace tovanest
