#pragma once

#include <string>

#include "cloud/CloudObject.h"
#include "social/MemberType.h"

namespace tovanest {

// One membership, a record of "TeamMemberTable". Fields read as 0, false or no text when absent,
// null or of another kind; setters change the client copy only.
class TeamMember : public CloudObject {
public:
    std::string teamId() const { return Get<std::string>("teamId"); }
    void teamId(const std::string& v) { Item("teamId", v); }
    // The member's cloud account.
    std::string userId() const { return Get<std::string>("userId"); }
    void userId(const std::string& v) { Item("userId", v); }
    MemberType memberType() const { return static_cast<MemberType>(Get<int>("memberType")); }
    void memberType(MemberType v) { Item("memberType", static_cast<int>(v)); }
    std::string userName() const { return Get<std::string>("userName"); }
    void userName(const std::string& v) { Item("userName", v); }
    // The member's available stage.
    int userLevel() const { return Get<int>("userLevel"); }
    void userLevel(int v) { Item("userLevel", v); }
    // Lives sent to team-mates this week.
    int helpTimes() const { return Get<int>("helpTimes"); }
    void helpTimes(int v) { Item("helpTimes", v); }
    // The member bought the current battle pass.
    bool hasTicket() const { return Get<bool>("hasTicket"); }
    void hasTicket(bool v) { Item("hasTicket", v); }
    int language() const { return Get<int>("language"); }
    void language(int v) { Item("language", v); }
    // The portrait number as decimal text.
    std::string userHead() const { return Get<std::string>("userHead"); }
    void userHead(const std::string& v) { Item("userHead", v); }
    std::string teamName() const { return Get<std::string>("teamName"); }
    void teamName(const std::string& v) { Item("teamName", v); }
    std::string teamLogo() const { return Get<std::string>("teamLogo"); }
    void teamLogo(const std::string& v) { Item("teamLogo", v); }
    int achievementPoint() const { return Get<int>("achievementPoint"); }
    void achievementPoint(int v) { Item("achievementPoint", v); }
};

}  // namespace tovanest
