#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// A league room record; it has no "DataType" and the game never makes one.
class CloudChampionRoom : public CloudObject {
public:


    std::string RoomID() const { return Get<std::string>("Value1"); }
    void RoomID(const std::string& v) { Item("Value1", v); }
    std::string Version() const { return Get<std::string>("Value2"); }
    void Version(const std::string& v) { Item("Value2", v); }
    int UserCount() const { return Get<int>("Value3"); }
    void UserCount(int v) { Item("Value3", v); }
};

}  // namespace tovanest
