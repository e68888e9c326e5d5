#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "social/TeamMessageType.h"

namespace tovanest {

// One team chat entry, a record of "TeamMessageTable". Fields read as 0 or no text when absent,
// null or of another kind; setters change the client copy only.
class TeamMessage : public CloudObject {
public:
    std::string teamId() const { return Get<std::string>("teamId"); }
    void teamId(const std::string& v) { Item("teamId", v); }
    // The sender's cloud account.
    std::string userId() const { return Get<std::string>("userId"); }
    void userId(const std::string& v) { Item("userId", v); }
    std::string userName() const { return Get<std::string>("userName"); }
    void userName(const std::string& v) { Item("userName", v); }
    TeamMessageType messageType() const { return static_cast<TeamMessageType>(Get<int>("messageType")); }
    void messageType(TeamMessageType v) { Item("messageType", static_cast<int>(v)); }
    // The id of the entry this one answers, or no text.
    std::string fromMessage() const { return Get<std::string>("fromMessage"); }
    void fromMessage(const std::string& v) { Item("fromMessage", v); }
    std::string content() const { return Get<std::string>("content"); }
    void content(const std::string& v) { Item("content", v); }

    // A lives request's content is "limit|given". The parts are split on "|" with empty parts
    // dropped; a missing part or one that is not a whole number reads 0.
    int GetLivesLimit() const;
    int GetLives() const;
    // Counts one more life given: the content becomes limit|(given + 1). The caller saves.
    void AddLives();
};

}  // namespace tovanest
