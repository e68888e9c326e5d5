#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/ValueFwd.h"

namespace cloud_backend {

// Who writes to the four team tables ("TeamDataTable", "TeamMemberTable", "TeamMessageTable",
// "PersonalMessageTable"), checked by the backend before any row changes. Every logged-in user
// reads them whole; a write is judged against the rows as stored. A player is named in the rows by
// their login name ("userId", "addressee"); a row's writer is the backend's "_owner" stamp.
//
// Teams ("TeamDataTable"):
//  - anyone creates one (founding, made by its leader-to-be);
//  - a member changes the upkeep fields ("memberCount", "teamScore", "activity", "language");
//    only the leader changes anything else (the settings: name, badge, description, type,
//    required level);
//  - a team is deleted only once it has no member rows left.
// Members ("TeamMemberTable"):
//  - a player adds only their own row ("userId" their login), and only while they have no row in
//    any team: as `Leader` (1) only into a team of their own founding that has no members yet; as
//    a plain `Member` (0) into an open team, or into a closed one that agreed to their join request;
//    never into a team that removed them (a blacklist message of that team to them);
//  - the row's owner changes their own fields but never "teamId", "userId" or "memberType";
//  - the leader makes a plain member co-leader (2) and back; when a team has no leader, a member
//    or the member who just left promotes one row to `Leader`; a leader is never demoted;
//  - a row is deleted by its owner (leaving), by the leader (any other row) or by a co-leader (a
//    plain member's row).
// Team entries ("TeamMessageTable"):
//  - the writer is the sender ("userId" their login) and a member of the entry's team; except a
//    join request ("messageType" 2, content "Request"), which a non-member posts to a team, and a
//    leave tip (4), which the member who just left posts once; removal tips (5) come only from the
//    leader or a co-leader;
//  - the writer alone changes or deletes an entry; a join request's content is rewritten to
//    "Agree" or "Disagree" only by the team's leader or a co-leader, and a refused request is never
//    deleted; a lives request's given count is raised by the team's members (content only, the
//    asked count kept, never past it).
// Personal messages ("PersonalMessageTable"):
//  - the writer is the sender ("userId" their login); a gifted life (0) goes only to a team-mate;
//    a blacklist message (1) only from the leader or a co-leader of the team it names, to a player
//    no longer in it;
//  - the writer alone changes a message; the writer or the addressee deletes it, but a blacklist
//    message is never deleted by its addressee.
class TeamTableRules {
public:
    struct Caller {
        std::string userId;  // the backend user id ("_owner" of what they write)
        std::string login;   // the login name the game uses as the player's account
    };
    // The stored rows of an application bucket, by name.
    using Rows = std::function<std::vector<const platform::json::Value*>(const std::string& bucket)>;

    static bool IsTeamTable(std::string_view bucket);

    // Each answers the empty text when the write may go ahead, else why it is refused (a 403).
    std::string MayCreate(const std::string& bucket, const platform::json::Value& fields, const Caller& caller,
                          const Rows& rows) const;
    std::string MayUpdate(const std::string& bucket, const platform::json::Value& stored,
                          const platform::json::Value& fields, const Caller& caller, const Rows& rows) const;
    std::string MayDelete(const std::string& bucket, const platform::json::Value& stored, const Caller& caller,
                          const Rows& rows) const;

    // What an accepted write leaves to remember: a member who leaves may still post their leave
    // tip and hand the lead on; a new membership ends that.
    void Created(const std::string& bucket, const platform::json::Value& fields, const Caller& caller);
    void Deleted(const std::string& bucket, const platform::json::Value& stored, const Caller& caller);

private:
    bool Departed(const std::string& teamId, const std::string& login) const;

    // (team id, login) of members who left by deleting their own row, and whether their leave tip
    // went.
    std::set<std::pair<std::string, std::string>> m_departed;
    std::set<std::pair<std::string, std::string>> m_leaveTipSent;
};

}  // namespace cloud_backend
