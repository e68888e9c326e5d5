#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// The player's public values, a share-data record of kind 6.
class CloudUserPublicData : public CloudObject {
public:
    static constexpr int Kind = 6;
    CloudUserPublicData() { Item("DataType", Kind); }

    int Sentiment() const { return Get<int>("Value1"); }
    void Sentiment(int v) { Item("Value1", v); }
    int SentimentChance() const { return Get<int>("Value2"); }
    void SentimentChance(int v) { Item("Value2", v); }
};

}  // namespace tovanest
