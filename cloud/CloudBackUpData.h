#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// A backup of the player record kept on the server, a share-data record of kind 4.
class CloudBackUpData : public CloudObject {
public:
    static constexpr int Kind = 4;
    CloudBackUpData() { Item("DataType", Kind); }

    int DataVersion() const { return Get<int>("Value1"); }
    void DataVersion(int v) { Item("Value1", v); }
    std::string Data() const { return Get<std::string>("Value2"); }
    void Data(const std::string& v) { Item("Value2", v); }
    std::string FinishedRollBack() const { return Get<std::string>("Value3"); }
    void FinishedRollBack(const std::string& v) { Item("Value3", v); }
};

}  // namespace tovanest
