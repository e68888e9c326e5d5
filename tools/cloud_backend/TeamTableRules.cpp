/*
 * Decides whether a logged-in caller may create, change or delete a row in one of four team
 * tables, giving an empty string for yes and a reason for no. The three checks change nothing;
 * they look at the rows as stored before the write, fetched through a callback. An accepted write
 * is then reported back, which updates two sets of (team id, login) pairs that later checks
 * consult. A caller has two identities: the login is matched against "userId" and "addressee", the
 * backend user id against "_owner".
 */
#include "tools/cloud_backend/TeamTableRules.h"

#include <optional>

#include "platform/json/Document.h"
#include "platform/json/Value.h"

namespace cloud_backend {

using platform::json::Value;

namespace {

constexpr const char* kTeams = "TeamDataTable";
constexpr const char* kMembers = "TeamMemberTable";
constexpr const char* kMessages = "TeamMessageTable";
constexpr const char* kPersonal = "PersonalMessageTable";

// Values of "memberType" in a member row.
constexpr int kMember = 0;
constexpr int kLeader = 1;
constexpr int kCoLeader = 2;

// Values of "messageType" in the team entries.
constexpr int kRequestLives = 1;
constexpr int kRequestJoin = 2;
constexpr int kLeaveTip = 4;
constexpr int kKickOutTip = 5;

// Values of "messageType" in personal messages. The numbering is separate from that of the team
// entries: 1 is a lives request there and a blacklist notice here, so a type means something only
// together with its bucket.
constexpr int kGiveLives = 0;
constexpr int kBlacklist = 1;

std::string Text(const Value& row, std::string_view key) { return platform::json::getString(row, key); }
int Number(const Value& row, std::string_view key) { return platform::json::getInt(row, key); }

// The fields a write changes: those of the body whose value differs from the stored row (the
// server's own fields and the client's save markers aside).
std::set<std::string> Changed(const Value& stored, const Value& fields) {
    std::set<std::string> changed;
    // Walks the body alone, so a stored field that the body leaves out does not count as changed.
    // With {"memberCount": 3} stored, a body of {"memberCount": 3, "teamScore": 10, "_modified":
    // ...} yields just "teamScore".
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        if (key.empty() || key[0] == '_' || key == "safetySave" || key == "coverid") continue;
        auto was = stored.find(key);
        if (was == stored.end() || *was != it.value()) changed.insert(key);
    }
    return changed;
}

// True for an empty set as well; MayUpdate has already returned by then when nothing changed.
bool OnlyFrom(const std::set<std::string>& changed, std::initializer_list<std::string_view> allowed) {
    for (const std::string& key : changed) {
        bool found = false;
        for (std::string_view a : allowed) found = found || key == a;
        if (!found) return false;
    }
    return true;
}

// The result points at the row itself, not into the vector, so it outlives a temporary vector
// passed in but not the stored row.
const Value* FindById(const std::vector<const Value*>& rows, const std::string& id) {
    for (const Value* row : rows) {
        if (Text(*row, "_id") == id) return row;
    }
    return nullptr;
}

// The member rows of one team.
std::vector<const Value*> MembersOf(const TeamTableRules::Rows& rows, const std::string& teamId) {
    std::vector<const Value*> members;
    for (const Value* row : rows(kMembers)) {
        if (Text(*row, "teamId") == teamId) members.push_back(row);
    }
    return members;
}

// The caller's member row in the team; none when they are not in it.
const Value* RowOf(const TeamTableRules::Rows& rows, const std::string& teamId, const std::string& login) {
    for (const Value* row : MembersOf(rows, teamId)) {
        if (Text(*row, "userId") == login) return row;
    }
    return nullptr;
}

// Keeps "not in the team" (none) apart from a plain member, whose role is 0.
std::optional<int> RoleIn(const TeamTableRules::Rows& rows, const std::string& teamId, const std::string& login) {
    const Value* row = RowOf(rows, teamId, login);
    if (row == nullptr) return std::nullopt;
    return Number(*row, "memberType");
}

bool Leads(const TeamTableRules::Rows& rows, const std::string& teamId, const std::string& login) {
    const std::optional<int> role = RoleIn(rows, teamId, login);
    return role && (*role == kLeader || *role == kCoLeader);
}

bool HasLeader(const TeamTableRules::Rows& rows, const std::string& teamId) {
    for (const Value* row : MembersOf(rows, teamId)) {
        if (Number(*row, "memberType") == kLeader) return true;
    }
    return false;
}

// The "limit|given" content of a lives request; none when it does not read so.
std::optional<std::pair<int, int>> LivesCount(const std::string& content) {
    // "5|2" reads as limit 5, given 2. The split is at the first bar, and the fallback of -1 makes
    // a half that does not convert fail the range check below, just as a negative number does.
    const std::size_t bar = content.find('|');
    if (bar == std::string::npos) return std::nullopt;
    const int limit = platform::json::asInt(Value(content.substr(0, bar)), -1);
    const int given = platform::json::asInt(Value(content.substr(bar + 1)), -1);
    if (limit < 0 || given < 0) return std::nullopt;
    return std::make_pair(limit, given);
}

}  // namespace

bool TeamTableRules::IsTeamTable(std::string_view bucket) {
    return bucket == kTeams || bucket == kMembers || bucket == kMessages || bucket == kPersonal;
}

bool TeamTableRules::Departed(const std::string& teamId, const std::string& login) const {
    return m_departed.count({teamId, login}) != 0;
}

// Expects a bucket that IsTeamTable accepts: a name matching none of the first three tables is
// judged as a personal message.
std::string TeamTableRules::MayCreate(const std::string& bucket, const Value& fields, const Caller& caller,
                                      const Rows& rows) const {
    // Comes before the "userId" check, so that check binds the other three tables and not a team
    // row.
    if (bucket == kTeams) return {};
    if (Text(fields, "userId") != caller.login) return "a row names its own writer as \"userId\"";

    if (bucket == kMembers) {
        const std::string teamId = Text(fields, "teamId");
        const Value* team = FindById(rows(kTeams), teamId);
        if (team == nullptr) return "no such team";
        // Looks through the members of all teams, not just the one being joined, which keeps a
        // player to one membership at a time.
        for (const Value* row : rows(kMembers)) {
            if (Text(*row, "userId") == caller.login) return "the player is in a team already";
        }
        const int role = Number(fields, "memberType");
        if (role == kLeader) {
            // The founder is recognised by the "_owner" stamp of the team row. Once the team has a
            // member, even its founder has to join as a plain member.
            if (Text(*team, "_owner") != caller.userId || !MembersOf(rows, teamId).empty()) {
                return "only the founder of a team without members becomes its leader";
            }
            return {};
        }
        if (role != kMember) return "a player joins as a plain member";
        // Must run before the open-team shortcut below, or a removed player could walk back into
        // an open team. A blacklist notice carries the team id in "content".
        for (const Value* message : rows(kPersonal)) {
            if (Number(*message, "messageType") == kBlacklist && Text(*message, "addressee") == caller.login &&
                Text(*message, "content") == teamId) {
                return "the team removed this player";
            }
        }
        if (platform::json::getBool(*team, "teamType")) return {};
        for (const Value* message : rows(kMessages)) {
            // "Agree" can be relied on here because a request is created with the content
            // "Request" and MayUpdate lets just a leader or co-leader rewrite it.
            if (Number(*message, "messageType") == kRequestJoin && Text(*message, "teamId") == teamId &&
                Text(*message, "userId") == caller.login && Text(*message, "content") == "Agree") {
                return {};
            }
        }
        return "a closed team takes only players it agreed to";
    }

    if (bucket == kMessages) {
        const std::string teamId = Text(fields, "teamId");
        if (FindById(rows(kTeams), teamId) == nullptr) return "no such team";
        const int type = Number(fields, "messageType");
        if (type == kRequestJoin) {
            if (RowOf(rows, teamId, caller.login) != nullptr) return "a member does not ask to join";
            if (Text(fields, "content") != "Request") return "a join request is posted as \"Request\"";
            return {};
        }
        // Covers a sender whose member row is already gone. A leave tip from someone still in the
        // team falls through to the membership check at the end.
        if (type == kLeaveTip && RowOf(rows, teamId, caller.login) == nullptr) {
            if (!Departed(teamId, caller.login) || m_leaveTipSent.count({teamId, caller.login}) != 0) {
                return "only the member who just left posts the leave tip";
            }
            return {};
        }
        if (type == kKickOutTip) return Leads(rows, teamId, caller.login) ? "" : "only a leader or co-leader removes";
        return RowOf(rows, teamId, caller.login) != nullptr ? "" : "only a member writes in the team";
    }

    // Personal messages.
    const std::string addressee = Text(fields, "addressee");
    const int type = Number(fields, "messageType");
    if (type == kGiveLives) {
        // Finds the caller's own membership first, then looks for the addressee in that same team.
        for (const Value* row : rows(kMembers)) {
            if (Text(*row, "userId") != caller.login) continue;
            if (RowOf(rows, Text(*row, "teamId"), addressee) != nullptr) return {};
        }
        return "lives go only to a team-mate";
    }
    if (type == kBlacklist) {
        const std::string teamId = Text(fields, "content");
        if (!Leads(rows, teamId, caller.login)) return "only a leader or co-leader removes";
        // Fixes the order of a removal: the member row is deleted first, and the blacklist notice
        // is posted after it.
        if (RowOf(rows, teamId, addressee) != nullptr) return "the player is still in the team";
        return {};
    }
    return "no such message kind";
}

std::string TeamTableRules::MayUpdate(const std::string& bucket, const Value& stored, const Value& fields,
                                      const Caller& caller, const Rows& rows) const {
    const std::set<std::string> changed = Changed(stored, fields);
    // A body that repeats the stored values is accepted from any caller, before roles or ownership
    // are looked at.
    if (changed.empty()) return {};
    const bool own = Text(stored, "_owner") == caller.userId;

    if (bucket == kTeams) {
        const std::string teamId = Text(stored, "_id");
        const std::optional<int> role = RoleIn(rows, teamId, caller.login);
        if (!role) return "only a member changes the team";
        if (*role == kLeader) return {};
        // Reached by plain members and co-leaders alike; a co-leader has no extra rights over the
        // team row.
        return OnlyFrom(changed, {"memberCount", "teamScore", "activity", "language"})
                   ? ""
                   : "only the leader changes the team's settings";
    }

    if (bucket == kMembers) {
        const std::string teamId = Text(stored, "teamId");
        if (changed.count("teamId") != 0 || changed.count("userId") != 0) return "a membership keeps its team and player";
        if (changed.count("memberType") != 0) {
            // A role is set by someone other than the row's owner in most cases below, so mixing
            // in other fields would let them rewrite that player's data.
            if (!OnlyFrom(changed, {"memberType"})) return "a role changes on its own";
            const int from = Number(stored, "memberType");
            const int to = platform::json::getInt(fields, "memberType");
            if (from == kLeader) return "a leader is never demoted";
            if (to == kLeader) {
                if (HasLeader(rows, teamId)) return "the team has a leader";
                // A leader who leaves can still name a successor: deleting their row puts (team,
                // login) into the departed set, the team then has no leader, and this test passes
                // although the caller has no member row any more.
                if (RowOf(rows, teamId, caller.login) == nullptr && !Departed(teamId, caller.login)) {
                    return "only a member hands the lead on";
                }
                return {};
            }
            if (to != kMember && to != kCoLeader) return "no such role";
            // An empty role also compares unequal to kLeader, so a caller outside the team is
            // refused here too.
            if (RoleIn(rows, teamId, caller.login) != kLeader || own) return "only the leader names co-leaders";
            return {};
        }
        return own ? "" : "a member changes only their own row";
    }

    if (bucket == kMessages) {
        const std::string teamId = Text(stored, "teamId");
        const int type = Number(stored, "messageType");
        // The other rules judge an entry by these three fields, so even its writer cannot turn it
        // into another kind or move it to another team.
        if (changed.count("teamId") != 0 || changed.count("userId") != 0 || changed.count("messageType") != 0) {
            return "an entry keeps its team, sender and kind";
        }
        // Tested before ownership, so that the player who asked cannot agree to their own request.
        if (type == kRequestJoin) {
            if (!OnlyFrom(changed, {"content"})) return "a join request changes only its answer";
            const std::string answer = platform::json::getString(fields, "content");
            if (answer != "Agree" && answer != "Disagree") return "a join request is answered \"Agree\" or \"Disagree\"";
            return Leads(rows, teamId, caller.login) ? "" : "only a leader or co-leader answers a join request";
        }
        if (own) return {};
        if (type == kRequestLives && OnlyFrom(changed, {"content"})) {
            if (RowOf(rows, teamId, caller.login) == nullptr) return "only a team-mate gives lives";
            const auto before = LivesCount(Text(stored, "content"));
            const auto after = LivesCount(platform::json::getString(fields, "content"));
            // From "5|2", a write of "5|3" passes; "5|6" is refused for going past the limit and
            // "6|3" for altering it.
            if (!before || !after || after->first != before->first || after->second > after->first) {
                return "a lives request keeps its asked count and is never given past it";
            }
            return {};
        }
        return "only its writer changes an entry";
    }

    return own ? "" : "only its writer changes a message";
}

std::string TeamTableRules::MayDelete(const std::string& bucket, const Value& stored, const Caller& caller,
                                      const Rows& rows) const {
    const bool own = Text(stored, "_owner") == caller.userId;
    if (bucket == kTeams) {
        // The last member row has to be deleted before the team row can be.
        return MembersOf(rows, Text(stored, "_id")).empty() ? "" : "a team with members stays";
    }
    if (bucket == kMembers) {
        if (own) return {};
        const std::string teamId = Text(stored, "teamId");
        const std::optional<int> role = RoleIn(rows, teamId, caller.login);
        // An empty role equals neither constant, so a caller who is not in the team drops through
        // to the refusal.
        if (role == kLeader) return {};
        if (role == kCoLeader && Number(stored, "memberType") == kMember) return {};
        return "only the leader, or a co-leader for a plain member, removes a member";
    }
    if (bucket == kMessages) {
        if (!own) return "only its writer deletes an entry";
        // A request that is still open or was agreed to can be withdrawn by its writer.
        if (Number(stored, "messageType") == kRequestJoin && Text(stored, "content") == "Disagree") {
            return "a refused join request stays";
        }
        return {};
    }
    if (own) return {};
    if (Text(stored, "addressee") == caller.login) {
        // MayCreate bars a removed player by finding this notice, so deleting it would let the
        // addressee back into the team.
        return Number(stored, "messageType") == kBlacklist ? "a removal notice stays" : "";
    }
    return "only its writer or addressee deletes a message";
}

// To be called once a create has been accepted. MayCreate has made sure that the new member row
// names the caller, so the caller's login identifies the player.
void TeamTableRules::Created(const std::string& bucket, const Value& fields, const Caller& caller) {
    if (bucket == kMembers) {
        // Clears the player's entries for every team, not just the one joined: joining anywhere
        // ends the right to post a leave tip or hand on the lead in a former team.
        std::erase_if(m_departed, [&](const auto& entry) { return entry.second == caller.login; });
        std::erase_if(m_leaveTipSent, [&](const auto& entry) { return entry.second == caller.login; });
    } else if (bucket == kMessages && Number(fields, "messageType") == kLeaveTip) {
        const std::pair<std::string, std::string> key{Text(fields, "teamId"), caller.login};
        // A tip posted while still a member is not recorded, so it does not use up the one allowed
        // after leaving.
        if (m_departed.count(key) != 0) m_leaveTipSent.insert(key);
    }
}

// To be called once a delete has been accepted, with the row as it was stored. A row removed by a
// leader or co-leader is not recorded, so a removed player gains none of the rights of one who
// left.
void TeamTableRules::Deleted(const std::string& bucket, const Value& stored, const Caller& caller) {
    if (bucket == kMembers && Text(stored, "_owner") == caller.userId) {
        m_departed.insert({Text(stored, "teamId"), caller.login});
        // Each departure starts with its leave tip unsent.
        m_leaveTipSent.erase({Text(stored, "teamId"), caller.login});
    }
}

}  // namespace cloud_backend
