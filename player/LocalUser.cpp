#include "player/LocalUser.h"

#include <limits>

#include "framework/App.h"
#include "framework/DB.h"

namespace tovanest {

LocalUser& LocalUser::Current() {
    static LocalUser current;
    return current;
}

void LocalUser::SetFixedRoomOrder(int roomOrder) {
    FixedRoomOrder = roomOrder;
    DB::SetInt("FixedRoomOrder", roomOrder);
}

void LocalUser::RefreshTodayAdsCount() {
    DB::SetInt("LocalUserAdsCount", 0);
    const bool limited = App::LT < 3 || HasPurchased;
    DB::SetInt("LocalUserAdsMaxCount", limited ? 4 : std::numeric_limits<int>::max());
}

}  // namespace tovanest
