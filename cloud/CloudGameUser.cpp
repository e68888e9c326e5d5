#include "cloud/CloudGameUser.h"

#include <utility>

#include "cloud/CloudGameUserCalls.h"

namespace tovanest {

void CloudGameUser::Clear1(std::string loginName, Action onSuccess, Action onFailure) {
    ++CloudGameUserCalls::Clear1Count;
    LastLoginName = std::move(loginName);
    s_onSuccess = std::move(onSuccess);
    s_onFailure = std::move(onFailure);
    s_pending = true;
}

void CloudGameUser::Reset() {
    s_pending = false;
    s_onSuccess = s_onFailure = nullptr;
    CloudGameUserCalls::Clear1Count = 0;
    LastLoginName.clear();
}

}  // namespace tovanest
