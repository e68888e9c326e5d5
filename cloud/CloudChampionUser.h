#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// A league member record; it has no "DataType" and the game never makes one.
class CloudChampionUser : public CloudObject {
public:


    std::string RoomID() const { return Get<std::string>("Value1"); }
    void RoomID(const std::string& v) { Item("Value1", v); }
    int CupCount() const { return Get<int>("Value2"); }
    void CupCount(int v) { Item("Value2", v); }
    std::string Nickname() const { return Get<std::string>("Value3"); }
    void Nickname(const std::string& v) { Item("Value3", v); }
    std::string HeadUrl() const { return Get<std::string>("Value4"); }
    void HeadUrl(const std::string& v) { Item("Value4", v); }
};

}  // namespace tovanest
