/*
 * Copies five credential values out of CloudInitializing into a fresh struct; without a settings
 * instance the struct's own member defaults are returned.
 */
#include "cloud/HeadParameters.h"

#include "cloud/CloudInitializing.h"

namespace tovanest {

HeadParameters HeadParameters::FromSettings() {
    HeadParameters head;
    if (const CloudInitializing* settings = CloudInitializing::Instance.get()) {
        head.Token = settings->Token;
        head.AppId = settings->AppID;
        head.Appkey = settings->AppKey;
        head.ServerType = settings->ServerType;
        head.Url = settings->Url;
    }
    return head;
}

}  // namespace tovanest
