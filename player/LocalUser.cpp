#include "player/LocalUser.h"

namespace tovanest {

LocalUser& LocalUser::Current() {
    static LocalUser user;
    return user;
}

}  // namespace tovanest
