#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// The player's friends, a share-data record of kind 7 that the game never makes; Friends is a
// value of the object, not of the record.
class CloudFriends : public CloudObject {
public:
    static constexpr int Kind = 7;
    CloudFriends() { Item("DataType", Kind); }

    std::string Friends;
};

}  // namespace tovanest
