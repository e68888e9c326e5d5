/*
 * Builds the settings of one edition from preprocessor values. Each macro has a fallback, so the
 * code compiles when the build passes none of them. Macros ending in 0 or 1 are picked by edition
 * name, while the debug flag, time-out and URL tables are the same for both editions.
 */
#include "cloud/CloudBuildSettings.h"

#include <cstdlib>

// The build passes these in (root CMakeLists.txt); a build without them has no backend.
#ifndef TOVANEST_CLOUD_SERVER_TYPE_0
#define TOVANEST_CLOUD_SERVER_TYPE_0 0
#endif
#ifndef TOVANEST_CLOUD_SERVER_TYPE_1
#define TOVANEST_CLOUD_SERVER_TYPE_1 0
#endif
#ifndef TOVANEST_CLOUD_SITE_0
#define TOVANEST_CLOUD_SITE_0 ""
#endif
#ifndef TOVANEST_CLOUD_SITE_1
#define TOVANEST_CLOUD_SITE_1 ""
#endif
#ifndef TOVANEST_CLOUD_APP_ID_0
#define TOVANEST_CLOUD_APP_ID_0 ""
#endif
#ifndef TOVANEST_CLOUD_APP_ID_1
#define TOVANEST_CLOUD_APP_ID_1 ""
#endif
#ifndef TOVANEST_CLOUD_APP_KEY_0
#define TOVANEST_CLOUD_APP_KEY_0 ""
#endif
#ifndef TOVANEST_CLOUD_APP_KEY_1
#define TOVANEST_CLOUD_APP_KEY_1 ""
#endif
#ifndef TOVANEST_CLOUD_DEBUG
#define TOVANEST_CLOUD_DEBUG 0
#endif
#ifndef TOVANEST_CLOUD_TIMEOUT_SECONDS
// Has to be a quoted string, because ForEdition hands it to strtod; a bare number would not
// compile.
#define TOVANEST_CLOUD_TIMEOUT_SECONDS "20"
#endif
#ifndef TOVANEST_CLOUD_KII_URLS
#define TOVANEST_CLOUD_KII_URLS ""
#endif
#ifndef TOVANEST_CLOUD_QUILLORA_URLS
#define TOVANEST_CLOUD_QUILLORA_URLS ""
#endif

namespace tovanest {

namespace {

// 1 gives Kii and 2 gives Quillora; any other number, the fallback 0 included, gives None instead
// of an error.
CloudServerType Kind(int value) {
    return value == 1 ? CloudServerType::Kii : value == 2 ? CloudServerType::Quillora : CloudServerType::None;
}

}  // namespace

CloudBuildSettings CloudBuildSettings::ForEdition(std::string_view edition) {
    CloudBuildSettings settings;
    if (edition == "velquin") {
        settings.ServerType = Kind(TOVANEST_CLOUD_SERVER_TYPE_1);
        settings.Site = TOVANEST_CLOUD_SITE_1;
        settings.AppID = TOVANEST_CLOUD_APP_ID_1;
        settings.AppKey = TOVANEST_CLOUD_APP_KEY_1;
    } else {
        settings.ServerType = Kind(TOVANEST_CLOUD_SERVER_TYPE_0);
        settings.Site = TOVANEST_CLOUD_SITE_0;
        settings.AppID = TOVANEST_CLOUD_APP_ID_0;
        settings.AppKey = TOVANEST_CLOUD_APP_KEY_0;
    }
    settings.IsDebug = TOVANEST_CLOUD_DEBUG != 0;
    const double timeout = std::strtod(TOVANEST_CLOUD_TIMEOUT_SECONDS, nullptr);
    // strtod returns 0 for text that does not start with a number, so "abc", "0" and "-5" all keep
    // the struct's default of 20 seconds, while "15" replaces it.
    if (timeout > 0) settings.RequestTimeout = timeout;
    settings.Urls.Kii = CloudServerUrls::ParseList(TOVANEST_CLOUD_KII_URLS);
    settings.Urls.Quillora = CloudServerUrls::ParseList(TOVANEST_CLOUD_QUILLORA_URLS);
    return settings;
}

}  // namespace tovanest
