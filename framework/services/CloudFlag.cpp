/*
 * Chooses the flag source anew on each Instance() call, so an install shows at the next one.
 */
#include "framework/services/CloudFlag.h"

#include "framework/services/QuilloraFlag.h"

namespace tovanest {

std::unique_ptr<CloudFlagInterface> CloudFlag::m_instance;

CloudFlagInterface& CloudFlag::Instance() {
    if (m_instance) return *m_instance;
    return Default();
}

// Destroys the source installed before, so references Instance() gave to it must not be kept
// across this call.
void CloudFlag::SetInstance(std::unique_ptr<CloudFlagInterface> source) { m_instance = std::move(source); }

QuilloraFlag& CloudFlag::Default() {
    static QuilloraFlag source;
    return source;
}

}  // namespace tovanest
