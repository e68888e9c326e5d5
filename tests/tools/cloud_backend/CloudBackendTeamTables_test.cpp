// The team tables on the loopback backend: every logged-in player reads them whole, and each
// write is taken or refused by who the writer is in the team it touches.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "tests/tools/cloud_backend/BackendClient.h"
#include "tools/cloud_backend/CloudBackend.h"

namespace cloud_backend {
namespace {

using platform::json::dumpCompact;
using platform::json::Value;

// The three role values are what a member row stores in its "memberType".
constexpr int kMember = 0;
constexpr int kLeader = 1;
constexpr int kCoLeader = 2;

// A closed team T led by "lea" with the co-leader "col" and the plain members "mem" and "mia"; an
// open team O led by "olo"; a team E without members founded by "fay"; and "out", in no team.
class TeamWorld {
public:
    // The order matters: users and tokens first, then the teams, which need an owner's id, then
    // the member rows, which need the team ids. The parameter hides the member of the same name in
    // the initializer list.
    explicit TeamWorld(BackendKind kind)
        : kind(kind), client(backend.baseUrl(kind), kind, backend.settings().appId, backend.settings().appKey) {
        for (const char* name : {"lea", "col", "mem", "mia", "olo", "fay", "out"}) {
            ids[name] = backend.seedUser(kind, name, "pw");
            tokens[name] = backend.issueToken(kind, ids[name]);
        }
        // The count of 4 agrees with the four member rows seeded below for this team: lea, col,
        // mem and mia.
        T = Seed("TeamDataTable", "lea", {{"teamName", "Tea"}, {"teamType", false}, {"memberCount", 4}});
        O = Seed("TeamDataTable", "olo", {{"teamName", "Oak"}, {"teamType", true}, {"memberCount", 1}});
        // No member row refers to this team. Its only tie to fay is that she owns the record,
        // which is what the founder cases rely on.
        E = Seed("TeamDataTable", "fay", {{"teamName", "Elm"}, {"teamType", true}});
        struct Row {
            const char* name;
            // Points at the id of T or O, which must be filled before the loop below reads it.
            const std::string* team;
            int role;
        };
        for (const Row& r : {Row{"lea", &T, kLeader}, Row{"col", &T, kCoLeader}, Row{"mem", &T, kMember},
                             Row{"mia", &T, kMember}, Row{"olo", &O, kLeader}}) {
            // "userId" holds the player's login name, while the record's owner is the id that
            // seedUser returned. The tests use the same login names in the rows they write.
            rows[r.name] = Seed("TeamMemberTable", r.name, {{"teamId", *r.team}, {"userId", r.name}, {"memberType", r.role}});
        }
    }

    // Puts a record straight into the store without a player's token, so a test can set up states
    // that a player could not create, such as an agreed request from "out". The owner must be one
    // of the seeded names: the map lookup would quietly add an empty id for another.
    std::string Seed(const std::string& bucket, const std::string& owner, Value fields) {
        return backend.seedRecord(kind, bucket, ids[owner], fields);
    }
    // The status of a create; the new id in *id.
    int Create(const std::string& who, const std::string& bucket, const Value& fields, std::string* id = nullptr) {
        auto reply = client.call("POST", "/buckets/" + bucket + "/objects", tokens[who], dumpCompact(fields));
        // Without a 201 the caller's string is left as it was.
        if (id != nullptr && reply.status == 201) *id = reply.json()["objectID"].get<std::string>();
        return reply.status;
    }
    // Goes out as a POST whose override header makes it a PATCH, so the tests send just the fields
    // they mean to change. Success is 200.
    int Update(const std::string& who, const std::string& bucket, const std::string& id, const Value& fields) {
        return client
            .call("POST", "/buckets/" + bucket + "/objects/" + id, tokens[who], dumpCompact(fields),
                  {{"X-HTTP-Method-Override", "PATCH"}})
            .status;
    }
    // Unlike Update this uses the real DELETE method. Success is 204, with no body to read.
    int Delete(const std::string& who, const std::string& bucket, const std::string& id) {
        return client.call("DELETE", "/buckets/" + bucket + "/objects/" + id, tokens[who]).status;
    }
    // A stored field of a row.
    Value Field(const std::string& bucket, const std::string& id, const std::string& key) const {
        // Reads the store directly, so the check does not depend on what some player may see.
        for (const Value& row : backend.records(kind, bucket)) {
            // A row without the key and a missing row both give a default Value, so a caller
            // cannot tell the two apart.
            if (row["_id"] == id) return row.contains(key) ? row[key] : Value();
        }
        return Value();
    }
    // Seeds an entry and returns its id. In these tests type 0 is chat, 1 a request for lives, 2 a
    // request to join, 4 a leave tip and 5 a removal tip.
    std::string Message(const std::string& from, const std::string& team, int type, const std::string& content) {
        return Seed("TeamMessageTable", from, {{"teamId", team}, {"userId", from}, {"messageType", type}, {"content", content}});
    }

    BackendKind kind;
    // Must stay declared before the client, whose initializer asks it for the address and
    // settings.
    CloudBackend backend;
    BackendClient client;
    // Keyed by login name, like the two maps below, so the cases can name players instead of ids.
    std::map<std::string, std::string> ids;
    std::map<std::string, std::string> tokens;
    std::map<std::string, std::string> rows;  // each player's member row
    // Ids of the three seeded teams. They differ from world to world, so cases read them from the
    // world they are given.
    std::string T, O, E;
};

std::string KindName(const testing::TestParamInfo<BackendKind>& info) {
    return info.param == BackendKind::Kii ? "Kii" : "Quillora";
}

// One write on a fresh world, and the status it must get.
struct Case {
    const char* name;
    // Takes the world so that a case can first bring it into the needed state; only the status it
    // returns is compared with the expected one.
    std::function<int(TeamWorld&)> write;
    int status;
};

class TeamTables : public testing::TestWithParam<BackendKind> {
protected:
    // Builds a new world for each case, so a write in one cannot change the outcome of the next
    // and the order of the cases does not matter. The cases run before this returns, which lets
    // them capture the test's local variables by reference.
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Adds the case name to failures inside the write as well, so a failed setup step can
            // be traced to its case.
            SCOPED_TRACE(c.name);
            TeamWorld world(GetParam());
            EXPECT_EQ(c.write(world), c.status);
        }
    }
};

TEST_P(TeamTables, EveryPlayerReadsThemWhole) {
    TeamWorld w(GetParam());
    const std::string all = R"({"bucketQuery":{"clause":{"type":"all"}}})";
    for (const char* bucket : {"TeamDataTable", "TeamMemberTable"}) {
        // "out" belongs to no team, so a full answer shows that reading does not depend on
        // membership.
        auto reply = w.client.call("POST", std::string("/buckets/") + bucket + "/query", w.tokens["out"], all);
        ASSERT_EQ(reply.status, 200) << bucket;
        // Three teams, and five member rows: four in T and one in O.
        EXPECT_EQ(reply.json()["results"].size(), std::string(bucket) == "TeamDataTable" ? 3u : 5u) << bucket;
    }
    auto one = w.client.call("GET", "/buckets/TeamDataTable/objects/" + w.T, w.tokens["out"]);
    ASSERT_EQ(one.status, 200);
    EXPECT_EQ(one.json()["teamName"], "Tea");
    EXPECT_EQ(w.client.call("GET", "/buckets/TeamDataTable/objects/" + w.T, "").status, 401);
    // Other application tables stay private to their writers.
    w.Seed("Rank", "lea", {{"score", 1}});
    EXPECT_TRUE(w.client.call("POST", "/buckets/Rank/query", w.tokens["out"], all).json()["results"].empty());
}

TEST_P(TeamTables, ATeamsPagesStartAtTheirOffset) {
    TeamWorld w(GetParam());
    // Asks for one team at a time; the number after the slash in the key is how many teams to
    // skip.
    auto page = [&](const std::string& key) {
        return w.client.call("POST", "/buckets/TeamDataTable/query", w.tokens["out"],
                             dumpCompact(Value{{"bucketQuery", {{"clause", {{"type", "all"}}}}},
                                               {"paginationKey", key},
                                               {"bestEffortLimit", 1}}));
    };
    auto second = page("1/1");
    ASSERT_EQ(second.status, 200);
    ASSERT_EQ(second.json()["results"].size(), 1u);
    // The teams were seeded as Tea, Oak, Elm, so skipping one gives Oak.
    EXPECT_EQ(second.json()["results"][0]["teamName"], "Oak");
    // Skipping all three is no error but an empty page, while a key that is not in this form gets
    // a 400.
    EXPECT_TRUE(page("1/3").json()["results"].empty());
    EXPECT_EQ(page("first").status, 400);
}

TEST_P(TeamTables, TeamRecordsChangeOnlyByTheirMembersAndTheSettingsOnlyByTheLeader) {
    // Fields that a plain member and a co-leader of the team may write.
    const Value upkeep{{"memberCount", 5}, {"teamScore", 300}};
    // Fields that only the leader may write; the same update sent by the co-leader gets a 403.
    const Value settings{{"description", "new"}, {"teamType", true}};
    Run({
        {"anyone founds a team", [](TeamWorld& w) { return w.Create("out", "TeamDataTable", {{"teamName", "New"}}); }, 201},
        {"a member keeps the count and score", [&](TeamWorld& w) { return w.Update("mem", "TeamDataTable", w.T, upkeep); }, 200},
        {"a co-leader too", [&](TeamWorld& w) { return w.Update("col", "TeamDataTable", w.T, upkeep); }, 200},
        {"a viewer's member check is refused", [&](TeamWorld& w) { return w.Update("out", "TeamDataTable", w.T, upkeep); }, 403},
        {"another team's member is refused", [&](TeamWorld& w) { return w.Update("olo", "TeamDataTable", w.T, upkeep); }, 403},
        {"the leader edits the settings", [&](TeamWorld& w) { return w.Update("lea", "TeamDataTable", w.T, settings); }, 200},
        {"a co-leader may not", [&](TeamWorld& w) { return w.Update("col", "TeamDataTable", w.T, settings); }, 403},
        {"a member may not", [&](TeamWorld& w) { return w.Update("mem", "TeamDataTable", w.T, {{"requiredLevel", 50}}); }, 403},
        {"a whole-record save that changes only the count",
         [](TeamWorld& w) {
             // The name and type are sent with the values they already have, and only the count
             // goes from 4 to 3. This must pass for a plain member, so the rule has to look at
             // what changes and not at which fields are sent.
             return w.Update("mem", "TeamDataTable", w.T, {{"teamName", "Tea"}, {"teamType", false}, {"memberCount", 3}});
         },
         200},
        {"a team with members is not deleted", [](TeamWorld& w) { return w.Delete("lea", "TeamDataTable", w.T); }, 403},
        {"a team without members is", [](TeamWorld& w) { return w.Delete("fay", "TeamDataTable", w.E); }, 204},
    });
    // The worlds inside Run are gone once it returns, so looking at the stored row after a refusal
    // needs one of its own.
    TeamWorld w(GetParam());
    ASSERT_EQ(w.Update("out", "TeamDataTable", w.T, upkeep), 403);
    // The refused update asked for 5; the row must still hold the seeded 4.
    EXPECT_EQ(w.Field("TeamDataTable", w.T, "memberCount"), 4) << "a refused write changes nothing";
}

TEST_P(TeamTables, APlayerJoinsOnlyAsTheTeamAllows) {
    // Takes a pointer to the team member instead of an id, because the ids do not exist until Run
    // builds the world.
    auto join = [](const std::string& who, const std::string TeamWorld::*team, int role) {
        // Captures by value, since the returned function runs after this call has ended and its
        // arguments are gone.
        return [=](TeamWorld& w) {
            return w.Create(who, "TeamMemberTable", {{"teamId", w.*team}, {"userId", who}, {"memberType", role}});
        };
    };
    Run({
        {"an open team takes a member", join("out", &TeamWorld::O, kMember), 201},
        {"a closed team refuses one it did not agree to", join("out", &TeamWorld::T, kMember), 403},
        {"a waiting request is not an agreement",
         [&](TeamWorld& w) {
             // A request whose content is still "Request" leaves the closed team closed. The next
             // case differs only in the content "Agree" and gets in.
             w.Message("out", w.T, 2, "Request");
             // Builds the join and runs it at once on the same world, so it sees the entry seeded
             // just before.
             return join("out", &TeamWorld::T, kMember)(w);
         },
         403},
        {"an agreed request lets the applicant in",
         [&](TeamWorld& w) {
             w.Message("out", w.T, 2, "Agree");
             return join("out", &TeamWorld::T, kMember)(w);
         },
         201},
        {"nobody joins as leader of a team with members", join("out", &TeamWorld::O, kLeader), 403},
        {"nor as co-leader", join("out", &TeamWorld::O, kCoLeader), 403},
        {"the founder leads a team without members", join("fay", &TeamWorld::E, kLeader), 201},
        {"someone else's empty team is not theirs to lead", join("out", &TeamWorld::E, kLeader), 403},
        {"a member of one team does not join another", join("mem", &TeamWorld::O, kMember), 403},
        {"a row for another player",
         [](TeamWorld& w) { return w.Create("out", "TeamMemberTable", {{"teamId", w.O}, {"userId", "mem"}, {"memberType", 0}}); },
         403},
        {"a team that removed the player",
         [&](TeamWorld& w) {
             // The notice goes from O's leader to "out" and carries the team's id as content. It
             // alone turns the 201 of the first case into a 403, although the team is open.
             w.Seed("PersonalMessageTable", "olo", {{"userId", "olo"}, {"addressee", "out"}, {"messageType", 1}, {"content", w.O}});
             return join("out", &TeamWorld::O, kMember)(w);
         },
         403},
        {"a team that is not there",
         [](TeamWorld& w) { return w.Create("out", "TeamMemberTable", {{"teamId", "none"}, {"userId", "out"}, {"memberType", 0}}); },
         403},
    });
}

TEST_P(TeamTables, RolesChangeOnlyAsTheLeaderAndTheSuccessionAllow) {
    // Here "row" is the name of the player whose row changes. The row's id is looked up when the
    // case runs, since it differs in each world.
    auto role = [](const std::string& who, const std::string& row, int to) {
        return [=](TeamWorld& w) { return w.Update(who, "TeamMemberTable", w.rows[row], {{"memberType", to}}); };
    };
    Run({
        {"the leader names a co-leader", role("lea", "mem", kCoLeader), 200},
        {"and unnames one", role("lea", "col", kMember), 200},
        {"a co-leader names none", role("col", "mem", kCoLeader), 403},
        {"a member does not name themselves co-leader", role("mem", "mem", kCoLeader), 403},
        {"the leader is never demoted", role("col", "lea", kMember), 403},
        {"nobody takes the lead while there is a leader", role("col", "col", kLeader), 403},
        {"the leaving leader hands the lead on",
         [&](TeamWorld& w) {
             // With this row gone the team has no leader, which is what allows the promotion: the
             // case above shows the lead refused while lea still holds it. She has no member row
             // any more at that point, yet may still name col.
             EXPECT_EQ(w.Delete("lea", "TeamMemberTable", w.rows["lea"]), 204);
             return role("lea", "col", kLeader)(w);
         },
         200},
        {"a member's check promotes a successor in a team without leader",
         [&](TeamWorld& w) {
             // The same leaderless state, but here a plain member who stays in the team makes the
             // co-leader its leader.
             EXPECT_EQ(w.Delete("lea", "TeamMemberTable", w.rows["lea"]), 204);
             return role("mia", "col", kLeader)(w);
         },
         200},
        {"an outsider does not",
         [&](TeamWorld& w) {
             // The state is the same as in the two cases above, so the 403 is due only to who is
             // asking.
             EXPECT_EQ(w.Delete("lea", "TeamMemberTable", w.rows["lea"]), 204);
             return role("out", "col", kLeader)(w);
         },
         403},
        {"a member keeps their own row up to date",
         [](TeamWorld& w) { return w.Update("mem", "TeamMemberTable", w.rows["mem"], {{"userLevel", 88}, {"helpTimes", 2}}); },
         200},
        {"but not another's", [](TeamWorld& w) { return w.Update("mia", "TeamMemberTable", w.rows["mem"], {{"userLevel", 1}}); }, 403},
        {"nor moves it to another team",
         [](TeamWorld& w) { return w.Update("mem", "TeamMemberTable", w.rows["mem"], {{"teamId", w.O}}); },
         403},
    });
}

TEST_P(TeamTables, MembersLeaveByThemselvesOrAreRemovedByTheirSeniors) {
    // The first name is the player who deletes, the second the player whose member row goes. When
    // both are the same, the player leaves.
    auto remove = [](const std::string& who, const std::string& row) {
        return [=](TeamWorld& w) { return w.Delete(who, "TeamMemberTable", w.rows[row]); };
    };
    // A player may delete their own row; otherwise the deleter must rank above the other within
    // the same team. Leading O gives olo no power over a row in T.
    Run({
        {"a member leaves", remove("mem", "mem"), 204},
        {"the leader removes a co-leader", remove("lea", "col"), 204},
        {"the leader removes a member", remove("lea", "mem"), 204},
        {"a co-leader removes a member", remove("col", "mem"), 204},
        {"a co-leader does not remove the leader", remove("col", "lea"), 403},
        {"a member removes nobody", remove("mem", "mia"), 403},
        {"another team's leader removes nobody here", remove("olo", "mem"), 403},
    });
}

TEST_P(TeamTables, TeamEntriesComeFromTheirWritersInTheirTeam) {
    // "who" sends the request, and "userId" is the writer that the entry claims. They differ only
    // in the case where one player writes as another.
    auto post = [](const std::string& who, const std::string& userId, int type, const std::string& content) {
        return [=](TeamWorld& w) {
            return w.Create(who, "TeamMessageTable",
                            {{"teamId", w.T}, {"userId", userId}, {"messageType", type}, {"content", content}});
        };
    };
    Run({
        {"a member chats", post("mem", "mem", 0, "hi"), 201},
        {"an outsider does not", post("out", "out", 0, "hi"), 403},
        {"nobody writes as another", post("mem", "mia", 0, "hi"), 403},
        {"an outsider asks to join", post("out", "out", 2, "Request"), 201},
        {"but not as agreed already", post("out", "out", 2, "Agree"), 403},
        {"a member does not ask to join their own team", post("mem", "mem", 2, "Request"), 403},
        {"a co-leader posts a removal tip", post("col", "col", 5, "mem"), 201},
        {"a member does not", post("mem", "mem", 5, "mia"), 403},
        {"an outsider posts no leave tip", post("out", "out", 4, ""), 403},
        {"the member who just left posts one, once",
         [&](TeamWorld& w) {
             // The tip is allowed only after the member's own row is gone, so the leaving has to
             // come first.
             EXPECT_EQ(w.Delete("mem", "TeamMemberTable", w.rows["mem"]), 204);
             // The first tip gets 201 and the same post again 403, so one departure allows one
             // tip.
             EXPECT_EQ(post("mem", "mem", 4, "")(w), 201);
             return post("mem", "mem", 4, "")(w);
         },
         403},
        {"a removed member posts no leave tip",
         [&](TeamWorld& w) {
             // mem's row is gone here just as in the case above; the difference is that lea
             // deleted it. The backend therefore has to tell leaving from being removed, and a
             // missing row alone is not enough.
             EXPECT_EQ(w.Delete("lea", "TeamMemberTable", w.rows["mem"]), 204);
             return post("mem", "mem", 4, "")(w);
         },
         403},
    });
}

TEST_P(TeamTables, JoinRequestsAreAnsweredByTheLeadersAndRefusalsStay) {
    // Seeds a join request from "out" in the state "stored", then lets "who" change its content to
    // "state". The default is a request that still waits.
    auto answer = [](const std::string& who, const std::string& state, const char* stored = "Request") {
        return [=](TeamWorld& w) {
            // Seeded and not posted, because "out" could not create an entry that is already
            // answered.
            const std::string request = w.Message("out", w.T, 2, stored);
            return w.Update(who, "TeamMessageTable", request, {{"content", state}});
        };
    };
    // "out" may take back their own request while it waits or after it was agreed, but not once it
    // was refused. The leader may answer a request but not delete it.
    auto remove = [](const std::string& who, const char* stored) {
        // The request is seeded while the arguments are evaluated, so it exists before the delete
        // goes out.
        return [=](TeamWorld& w) { return w.Delete(who, "TeamMessageTable", w.Message("out", w.T, 2, stored)); };
    };
    Run({
        {"the leader agrees", answer("lea", "Agree"), 200},
        {"a co-leader refuses", answer("col", "Disagree"), 200},
        {"a member answers nothing", answer("mem", "Agree"), 403},
        {"the applicant does not agree for the team", answer("out", "Agree"), 403},
        {"nor turns a refusal into an agreement", answer("out", "Agree", "Disagree"), 403},
        {"another team's leader answers nothing", answer("olo", "Agree"), 403},
        {"an answer is agree or refuse", answer("lea", "Maybe"), 403},
        {"the applicant deletes an agreed request", remove("out", "Agree"), 204},
        {"or a waiting one", remove("out", "Request"), 204},
        {"a refusal is never deleted", remove("out", "Disagree"), 403},
        {"nor is an applicant's request by the leader", remove("lea", "Request"), 403},
    });
}

TEST_P(TeamTables, OnlyTheWriterChangesAnEntryButTeamMatesCountTheirLives) {
    // The content reads "asked|given". Starting from "5|0", a team-mate may write "5|1"; "5|6"
    // gives more than the 5 asked for, and "6|1" changes the asked number, so both are refused.
    auto give = [](const std::string& who, const std::string& content) {
        return [=](TeamWorld& w) {
            // Written by mem, so that "mia" acts as a team-mate and "out" as an outsider in the
            // cases below.
            const std::string request = w.Message("mem", w.T, 1, "5|0");
            return w.Update(who, "TeamMessageTable", request, {{"content", content}});
        };
    };
    // The right to touch another's entry covers only the count of lives: mia may not edit mem's
    // chat entry, and not even the leader may delete it.
    Run({
        {"a team-mate counts a life", give("mia", "5|1"), 200},
        {"not past the asked count", give("mia", "5|6"), 403},
        {"nor with another asked count", give("mia", "6|1"), 403},
        {"an outsider counts none", give("out", "5|1"), 403},
        {"the writer edits their entry",
         [](TeamWorld& w) { return w.Update("mem", "TeamMessageTable", w.Message("mem", w.T, 0, "hi"), {{"content", "hello"}}); },
         200},
        {"nobody else does",
         [](TeamWorld& w) { return w.Update("mia", "TeamMessageTable", w.Message("mem", w.T, 0, "hi"), {{"content", "x"}}); },
         403},
        {"the writer deletes their old lives request",
         [](TeamWorld& w) { return w.Delete("mem", "TeamMessageTable", w.Message("mem", w.T, 1, "5|2")); },
         204},
        {"nobody else does",
         [](TeamWorld& w) { return w.Delete("lea", "TeamMessageTable", w.Message("mem", w.T, 0, "hi")); },
         403},
    });
}

TEST_P(TeamTables, PersonalMessagesGoBetweenTeamMatesAndRemovalNoticesStay) {
    // With "teamContent" set the message carries the id of T, as a removal notice does. The id is
    // read when the case runs, because the world does not exist earlier.
    auto send = [](const std::string& who, const std::string& to, int type, bool teamContent = false) {
        return [=](TeamWorld& w) {
            return w.Create(who, "PersonalMessageTable",
                            {{"userId", who}, {"addressee", to}, {"messageType", type}, {"content", teamContent ? w.T : ""}});
        };
    };
    // Seeds a life from mia to mem and returns its id, so the cases below can try it as addressee
    // and as a third player.
    auto gift = [](TeamWorld& w) {
        return w.Seed("PersonalMessageTable", "mia", {{"userId", "mia"}, {"addressee", "mem"}, {"messageType", 0}});
    };
    // Type 0 is a gifted life, type 1 a removal notice. A life needs both players in the same
    // team, whereas a notice needs its addressee to be out of the team already.
    Run({
        {"a life for a team-mate", send("mia", "mem", 0), 201},
        {"none for another team's player", send("mia", "olo", 0), 403},
        {"none from an outsider", send("out", "mem", 0), 403},
        {"nobody sends as another",
         [](TeamWorld& w) {
             return w.Create("mia", "PersonalMessageTable", {{"userId", "lea"}, {"addressee", "mem"}, {"messageType", 0}});
         },
         403},
        {"the leader notifies a removed member",
         [&](TeamWorld& w) {
             // mem has to be removed first. The next case sends the same notice while mem is still
             // in the team and gets a 403.
             EXPECT_EQ(w.Delete("lea", "TeamMemberTable", w.rows["mem"]), 204);
             return send("lea", "mem", 1, true)(w);
         },
         201},
        {"not one still in the team", send("lea", "mem", 1, true), 403},
        {"a member notifies nobody",
         [&](TeamWorld& w) { return send("mia", "out", 1, true)(w); },
         403},
        {"the addressee takes a gifted life", [&](TeamWorld& w) { return w.Delete("mem", "PersonalMessageTable", gift(w)); }, 204},
        {"a third player does not", [&](TeamWorld& w) { return w.Delete("lea", "PersonalMessageTable", gift(w)); }, 403},
        {"the addressee does not change it",
         [&](TeamWorld& w) { return w.Update("mem", "PersonalMessageTable", gift(w), {{"content", "x"}}); },
         403},
        {"a removal notice stays with its addressee",
         [](TeamWorld& w) {
             // Addressed to "out", who then tries to delete it. An addressee may delete a gifted
             // life, so the refusal depends on the message type and not on who asks.
             const std::string notice = w.Seed("PersonalMessageTable", "lea",
                                               {{"userId", "lea"}, {"addressee", "out"}, {"messageType", 1}, {"content", w.T}});
             return w.Delete("out", "PersonalMessageTable", notice);
         },
         403},
    });
}

// Both kinds run the same cases with the same expected statuses, so a rule changed for one kind
// must be changed for the other as well.
INSTANTIATE_TEST_SUITE_P(Kinds, TeamTables, testing::Values(BackendKind::Kii, BackendKind::Quillora), KindName);

}  // namespace
}  // namespace cloud_backend
