#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "social/TeamActivity.h"

namespace tovanest {

// One team, a record of "TeamDataTable". Every field reads from the record's JSON body: a key
// that is absent, null or of another kind reads as 0, false or no text. Setters change the
// client copy only; a save sends them.
class TeamInfo : public CloudObject {
public:
    // The badge's sprite name: the settings' logo stem followed by a number.
    std::string teamLogo() const { return Get<std::string>("teamLogo"); }
    void teamLogo(const std::string& v) { Item("teamLogo", v); }
    std::string teamName() const { return Get<std::string>("teamName"); }
    void teamName(const std::string& v) { Item("teamName", v); }
    std::string description() const { return Get<std::string>("description"); }
    void description(const std::string& v) { Item("description", v); }
    // True: an open team, anyone who qualifies joins at once; false: joins are requests.
    bool teamType() const { return Get<bool>("teamType"); }
    void teamType(bool v) { Item("teamType", v); }
    // A multiple of 50; the team lists offer the team only above it.
    int requiredLevel() const { return Get<int>("requiredLevel"); }
    void requiredLevel(int v) { Item("requiredLevel", v); }
    // The sum of the members' levels.
    int teamScore() const { return Get<int>("teamScore"); }
    void teamScore(int v) { Item("teamScore", v); }
    TeamActivity activity() const { return static_cast<TeamActivity>(Get<int>("activity")); }
    void activity(TeamActivity v) { Item("activity", static_cast<int>(v)); }
    int memberCount() const { return Get<int>("memberCount"); }
    void memberCount(int v) { Item("memberCount", v); }
    // The leader's language number.
    int language() const { return Get<int>("language"); }
    void language(int v) { Item("language", v); }
};

}  // namespace tovanest
