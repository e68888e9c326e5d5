#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// An invitation the player sent, a share-data record of kind 5.
class CloudInviteData : public CloudObject {
public:
    static constexpr int Kind = 5;
    CloudInviteData() { Item("DataType", Kind); }

    std::string PlatformUserId() const { return Get<std::string>("Value1"); }
    void PlatformUserId(const std::string& v) { Item("Value1", v); }
    int Platform() const { return Get<int>("Value2"); }
    void Platform(int v) { Item("Value2", v); }
};

}  // namespace tovanest
