#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// A reward code the player has used, a share-data record of kind 3.
class CloudUserUseCode : public CloudObject {
public:
    static constexpr int Kind = 3;
    CloudUserUseCode() { Item("DataType", Kind); }

    std::string RewordCode() const { return Get<std::string>("Value1"); }
    void RewordCode(const std::string& v) { Item("Value1", v); }
    platform::DateTime UseDate() const { return Get<platform::DateTime>("Value2"); }
    void UseDate(const platform::DateTime& v) { Item("Value2", v.toString("o")); }
};

}  // namespace tovanest
