// The team manager's membership operations: founding, editing, joining, leaving, removing a
// member, co-leaders and the search by name.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/BucketScope.h"
#include "cloud/CloudBucket.h"
#include "cloud/CloudClause.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudQuery.h"
#include "events/BattlePassManager.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "social/FilterWord.h"
#include "social/MemberType.h"
#include "social/PersonalMessage.h"
#include "social/PortaritManager.h"
#include "social/TeamConfig.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "social/TeamMessage.h"
#include "social/TeamMessageType.h"
#include "social/TeamOperation.h"
#include "social/TeamResult.h"

namespace tovanest {

namespace {

using Answer = TeamOperation::Answer;
// Moves a player into, through and out of a team with chains of asynchronous cloud saves, deletes
// and queries. Founding and joining both end in CreateMember, which stores the member record and
// then updates LocalUser's team id, currentMember and teamMembers. Leaving runs the other way: the
// own record is deleted, the members are read again, and HandOnAfterLeave passes on the lead or
// deletes the empty team. Role and team checks use the records in memory and come before the cloud
// write. Callbacks that use the manager return without answering once the weak pointer from Life()
// has expired.
constexpr auto Once = TeamOperation::Once;
constexpr auto IsBlank = TeamOperation::IsBlank;
template <class T>
std::shared_ptr<T> TypedCopy(const CloudObject& source) {
    return TeamOperation::TypedCopy<T>(source);
}

constexpr const char* kTag = "TeamManager";
constexpr int kRequiredLevelStep = 50;

// Characters as the input fields count them (UTF-16 units).
int Utf16Length(std::string_view text) {
    int units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) add nothing, so each character is counted at its lead
        // byte. A lead byte from 0xF0 up starts a four-byte character, which takes a surrogate
        // pair in UTF-16 and counts 2. "Zoé" is four bytes but counts 3, just enough for
        // CreateTeam's minimum.
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// False (and the filter's own log) when a text holds a listed word; no filter passes everything.
bool Clean(std::string_view text) {
    const FilterWord* filter = FilterWord::Instance;
    return filter == nullptr || filter->IsIllegal(text);
}

void LogRefused(std::string_view what) { GameDebug::LogError(kTag, std::string(what) + " refused: the player's role does not allow it"); }

// No member record means the lowest role, so the permission checks below refuse while
// currentMember is not loaded.
MemberType RoleOf(const std::shared_ptr<TeamMember>& member) { return member ? member->memberType() : MemberType::Member; }

}  // namespace

// ---- record helpers ----

void TeamManager::SaveCloudObject(const std::shared_ptr<CloudObject>& record, ResultCallback onComplete) {
    // A null record is answered at once, before the call returns, while a real save answers from
    // its callback. Whatever went wrong, the caller sees just NetworkError. The callback does not
    // touch the manager, so it needs no Life() check.
    if (!record) {
        if (onComplete) onComplete(TeamResult::NetworkError);
        return;
    }
    record->Save([onComplete = std::move(onComplete)](std::shared_ptr<CloudObject>, const CloudRequestState& outcome) {
        if (onComplete) onComplete(outcome.IsSuccess() ? TeamResult::Success : TeamResult::NetworkError);
    });
}

void TeamManager::DeleteCloudObject(const std::shared_ptr<CloudObject>& record, ResultCallback onComplete) {
    if (!record) {
        if (onComplete) onComplete(TeamResult::NetworkError);
        return;
    }
    record->Delete([onComplete = std::move(onComplete)](std::shared_ptr<CloudObject>, const CloudRequestState& outcome) {
        if (onComplete) onComplete(outcome.IsSuccess() ? TeamResult::Success : TeamResult::NetworkError);
    });
}

// ---- founding ----

void TeamManager::CreateTeam(const std::shared_ptr<TeamInfo>& editInfo, ResultCallback onComplete) {
    // The local checks run from cheapest to dearest for the player: name, words, then money, and
    // nothing is written until all pass. After that come three steps that build on each other:
    // team record, leader record, payment. A failure in a later step has to take back the earlier
    // ones.
    const Answer answer = Once(std::move(onComplete));
    if (!editInfo) return answer(TeamResult::WrongName);
    const std::string name = editInfo->teamName();
    if (IsBlank(name) || Utf16Length(name) < 3) return answer(TeamResult::WrongName);
    if (!Clean(name) || !Clean(editInfo->description())) return answer(TeamResult::IllegalWord);
    const int price = TeamConfig::Instance().createTeamPrice;
    // This is a first look and reserves nothing. The money is taken after both records are saved,
    // so the balance can have dropped by then and UseMoney decides again.
    if (LocalUser::Current().Money < price) return answer(TeamResult::MoneyNotEnough);

    auto team = CloudBucket::Make(TeamDataTable, BucketScope::Application)->CreateNewObj<TeamInfo>();
    team->teamLogo(editInfo->teamLogo());
    team->teamName(name);
    team->description(editInfo->description());
    team->teamType(editInfo->teamType());
    team->requiredLevel(editInfo->requiredLevel());
    team->language(LocalizationManager::GetRankLanguage());
    std::weak_ptr<int> life = Life();
    team->Save([this, life, answer, price](std::shared_ptr<CloudObject> saved, const CloudRequestState& outcome) {
        if (life.expired()) return;
        if (!outcome.IsSuccess() || !saved) return answer(TeamResult::NetworkError);
        std::shared_ptr<TeamInfo> created = TypedCopy<TeamInfo>(*saved);
        // CreateMember takes its team from currentTeam, so this has to be set before the call.
        currentTeam = created;
        CreateMember(MemberType::Leader, [this, life, answer, created, price](TeamResult result) {
            if (life.expired()) return;
            if (result != TeamResult::Success) {
                // A team without members would stay in every list: it goes again.
                GameDebug::LogError(kTag, "The new team's leader record was not saved; the team record goes again");
                DeleteCloudObject(created, nullptr);
                // The player may have opened another team while the save ran; that one must stay.
                // UndoFounding is not needed here, because a failed CreateMember has set neither
                // the team id nor currentMember.
                if (currentTeam == created) currentTeam.reset();
                return answer(TeamResult::NetworkError);
            }
            LocalUser& user = LocalUser::Current();
            bool paid = false;
            // paid stays false unless UseMoney reports success inside the booking, and it alone
            // decides between keeping the team and undoing it.
            StoredBooking::Run("The price of a new team", [&] { paid = user.UseMoney(price, "CreateTeam"); });
            if (!paid) {
                // The diamonds went elsewhere while the records were saved: the team is not had
                // for free.
                GameDebug::LogError(kTag, "The new team's price could not be paid; the team goes again");
                UndoFounding(created);
                return answer(TeamResult::MoneyNotEnough);
            }
            LocalUser::RefreshUseMoney(price);
            if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Team_Create");
            answer(TeamResult::Success);
        });
    });
}

void TeamManager::UndoFounding(const std::shared_ptr<TeamInfo>& team) {
    // Takes back what CreateMember set, but only where it still refers to this team, so a team
    // joined in the meantime keeps its id and records.
    if (LocalUser::Current().GetTeamId() == team->Id()) LocalUser::Current().SetTeamId("");
    if (currentTeam == team) currentTeam.reset();
    // The local pointer keeps the leader record alive after currentMember is reset, since the
    // delete below still needs it.
    std::shared_ptr<TeamMember> leader = currentMember && currentMember->teamId() == team->Id() ? currentMember : nullptr;
    if (!leader) return DeleteCloudObject(team, nullptr);
    std::erase(teamMembers, leader);
    currentMember.reset();
    // A team record goes only once it has no members.
    DeleteCloudObject(leader, [team](TeamResult) { DeleteCloudObject(team, nullptr); });
}

// The team is not a parameter: currentTeam must hold the team to join, already saved so that it
// has an id. Capacity and blacklist are not checked here; ProcessJoinTeam and
// CheckJoinMessageState test for room before they call. Local state changes only after the save
// succeeded, so a failure leaves the player without a team.
void TeamManager::CreateMember(MemberType memberType, ResultCallback onComplete) {
    const Answer answer = Once(std::move(onComplete));
    std::shared_ptr<TeamInfo> team = currentTeam;
    if (!team || IsBlank(team->Id())) return answer(TeamResult::NetworkError);
    LocalUser& user = LocalUser::Current();
    auto member = CloudBucket::Make(TeamMemberTable, BucketScope::Application)->CreateNewObj<TeamMember>();
    member->memberType(memberType);
    member->teamId(team->Id());
    member->userId(CloudLoginManager::Instance ? CloudLoginManager::Instance->Account : std::string());
    member->userName(user.NickName);
    member->userLevel(user.AvailabeStage);
    member->hasTicket(BattlePassManager::Instance != nullptr && BattlePassManager::Instance->IsPaidUser());
    member->language(team->language());
    member->userHead(std::to_string(PortaritManager::GetUserPortrait()));
    member->teamName(team->teamName());
    member->teamLogo(team->teamLogo());
    member->achievementPoint(user.AchievementPoint);
    std::weak_ptr<int> life = Life();
    member->Save([this, life, answer, team, memberType](std::shared_ptr<CloudObject> saved, const CloudRequestState& outcome) {
        if (life.expired()) return;
        if (!outcome.IsSuccess() || !saved) return answer(TeamResult::NetworkError);
        LocalUser::Current().SetTeamId(team->Id());
        currentMember = TypedCopy<TeamMember>(*saved);
        teamMembers.push_back(currentMember);
        // Highest level first. The stable sort keeps equal levels in their earlier order, so a
        // newcomer with level 80 lands behind a member who already had 80.
        std::stable_sort(teamMembers.begin(), teamMembers.end(),
                         [](const auto& a, const auto& b) { return a->userLevel() > b->userLevel(); });
        // The count goes from, say, 4 to 5 in a separate save whose result is ignored, so the join
        // stands even if the stored count falls behind. FetchedMemberCount allows for that by also
        // counting the member records.
        team->memberCount(team->memberCount() + 1);
        SaveCloudObject(team, nullptr);
        if (memberType == MemberType::Member) {
            SendTeamMessage(TeamMessageType::JoinTip, "", "", nullptr);
            // claimedJoinReward stays set after the first join as a plain member, so leaving and
            // joining again arms no second reward. Founders come in as Leader and skip this block.
            if (!claimedJoinReward) {
                // Both flags in one booking: a reward is armed exactly when it was earned.
                StoredBooking::Run("The team's join reward armed", [&] {
                    ClaimedJoinReward(true);
                    HasJoinReward(true);
                });
            }
        }
        ResetRefreshTime();
        RefreshSendTeamMessage();
        if (GA* ga = QuilloraPlugin::GA()) ga->OnceOnlyEvent("Team_FirstJoin");
        answer(TeamResult::Success);
    });
}

// ---- editing ----

void TeamManager::SaveTeamInfo(const std::shared_ptr<TeamInfo>& editInfo, ResultCallback onComplete) {
    const Answer answer = Once(std::move(onComplete));
    std::shared_ptr<TeamInfo> team = currentTeam;
    if (!editInfo || !team) return answer(TeamResult::NetworkError);
    // The unchanged case is answered before the role check, so a plain member who closes the
    // editor without a change gets Success and no logged refusal.
    if (editInfo->description() == team->description() && editInfo->teamType() == team->teamType() &&
        editInfo->requiredLevel() == team->requiredLevel()) {
        return answer(TeamResult::Success);
    }
    if (!HasTeamId() || LocalUser::Current().GetTeamId() != team->Id() || RoleOf(currentMember) != MemberType::Leader) {
        LogRefused("A team edit");
        return answer(TeamResult::NetworkError);
    }
    if (!Clean(editInfo->teamName()) || !Clean(editInfo->description())) return answer(TeamResult::IllegalWord);
    // The edit goes into a copy, so currentTeam keeps the old values until the save has succeeded.
    auto edited = TypedCopy<TeamInfo>(*team);
    for (const char* key : {"teamLogo", "teamName", "description", "teamType", "requiredLevel"}) {
        // A key that editInfo does not hold is skipped and keeps the team's present value.
        if (const auto* value = editInfo->Item(key)) edited->Item(key, *value);
    }
    const int language = LocalizationManager::GetRankLanguage();
    if (edited->language() != language) edited->language(language);
    std::weak_ptr<int> life = Life();
    edited->Save([this, life, answer](std::shared_ptr<CloudObject> saved, const CloudRequestState& outcome) {
        if (life.expired()) return;
        if (!outcome.IsSuccess() || !saved) return answer(TeamResult::NetworkError);
        currentTeam = TypedCopy<TeamInfo>(*saved);
        answer(TeamResult::Success);
    });
}

// ---- joining ----

void TeamManager::JoinTeam(ResultCallback onComplete) {
    if (!currentTeam) {
        if (onComplete) onComplete(TeamResult::NetworkError);
        return;
    }
    // Joining takes two stages. This one stores the callback, raises the flag and starts the
    // reads; ProcessJoinTeam later takes the callback and decides from the lists. Both are set
    // before the reads start, so a read that finishes at once already finds them. A second call
    // before then replaces the first callback.
    onJoinTeam = Once(std::move(onComplete));
    hasJoinRequest = true;
    RefreshMembers(currentTeam->Id());
    RefreshSendTeamMessage();
    RefreshReceivePersonalMessage();
}

// Takes the larger of the stored count and the member records at hand, since either can lag
// behind. A stored count of 9 with 10 fetched members gives 10, so a team with capacity 10 counts
// as full. Members of other teams in the list are left out.
int TeamManager::FetchedMemberCount(const TeamInfo& team) const {
    int fetched = 0;
    for (const auto& member : teamMembers) {
        if (member && member->teamId() == team.Id()) ++fetched;
    }
    return std::max(team.memberCount(), fetched);
}

void TeamManager::ProcessJoinTeam() {
    // The exchange empties onJoinTeam, so a new JoinTeam during the query below stores its own
    // callback without disturbing this one.
    const Answer answer = Once(std::exchange(onJoinTeam, nullptr));
    std::shared_ptr<TeamInfo> team = currentTeam;
    if (!team) return answer(TeamResult::NetworkError);
    const std::string teamId = team->Id();
    if (FetchedMemberCount(*team) >= TeamConfig::Instance().teamCapacity) return answer(TeamResult::TeamFull);
    for (const auto& sent : sendTeamMessages) {
        // Only the first request to this team counts. An open one answers JoinResult and a refused
        // one JoinDisagree, so no second request is posted; any other state leaves the loop and
        // goes on to the checks below.
        if (!sent || sent->teamId() != teamId || sent->messageType() != TeamMessageType::RequestJoin) continue;
        const std::string state = sent->content();
        if (state == "Request") return answer(TeamResult::JoinResult);
        if (state == "Disagree") return answer(TeamResult::JoinDisagree);
        break;
    }
    for (const auto& blacklist : receiveBlackListMessages) {
        // A blacklist entry carries the id of the team that shut the player out in its content.
        if (blacklist && blacklist->content() == teamId) return answer(TeamResult::InBlacklist);
    }
    const std::string account = CloudLoginManager::Instance ? CloudLoginManager::Instance->Account : std::string();
    // Asks whether this account already has a member record in the team, which can be so even when
    // the local team id is gone. Creating another without asking would list the player twice.
    CloudQuery query(CloudClause::And(std::vector<std::optional<CloudClause>>{
        CloudClause::Equals("teamId", teamId), CloudClause::Equals("userId", account)}));
    std::weak_ptr<int> life = Life();
    CloudBucket::Make(TeamMemberTable, BucketScope::Application)
        ->Query(query, [this, life, answer, team, teamId](std::optional<CloudBucket::Records> records, const CloudRequestState& outcome) {
            if (life.expired()) return;
            if (!outcome.IsSuccess() || !records) return answer(TeamResult::NetworkError);
            if (records->empty()) {
                // currentTeam may have changed during the query, and CreateMember reads it, so it
                // is set back to the team the checks were made for. A set teamType lets the player
                // in directly; otherwise a request is posted.
                currentTeam = team;
                if (team->teamType()) return CreateMember(MemberType::Member, answer);
                return SendRequestJoinMessage(answer);
            }
            // An existing record is simply taken up again. It was counted when it was created, so
            // there is no new count, join tip or reward.
            LocalUser::Current().SetTeamId(teamId);
            currentMember = TypedCopy<TeamMember>(*records->front());
            ResetRefreshTime();
            RefreshSendTeamMessage();
            answer(TeamResult::Success);
        });
}

// ---- leaving ----

// The team's members are read again before the team id goes, a few times when the read fails:
// without them nobody takes over the lead and an emptied team stays. When every read fails the
// player is out all the same (the own record is gone); the next member check of the ones who
// stay hands the lead on or deletes the empty team.
void TeamManager::LeaveTeam(ResultCallback onComplete) {
    const Answer answer = Once(std::move(onComplete));
    // Both records are held here because the reads further down may replace currentTeam and
    // currentMember, while the handover still needs the old ones.
    std::shared_ptr<TeamInfo> team = currentTeam;
    std::shared_ptr<TeamMember> own = currentMember;
    if (!team || !own) return answer(TeamResult::NetworkError);
    std::weak_ptr<int> life = Life();
    DeleteCloudObject(own, [this, life, team, own, answer](TeamResult deleted) {
        if (life.expired()) return;
        // The own record goes first. If that fails nothing else has changed, and the player is
        // still in the team and can try again.
        if (deleted != TeamResult::Success) return answer(TeamResult::NetworkError);
        SendTeamMessage(TeamMessageType::LeaveTip, "", "", nullptr);
        RefreshMembersRetrying(team->Id(), kLeaveRefreshAttempts, [this, life, team, own, answer](TeamResult read) {
            if (life.expired()) return;
            // Cleared before the read's result is looked at, so the player is out on both paths.
            // The comparison spares the id of another team joined meanwhile.
            if (LocalUser::Current().GetTeamId() == team->Id()) LocalUser::Current().SetTeamId("");
            if (read != TeamResult::Success) {
                GameDebug::LogError(kTag, "The team's members could not be read after the leave; the lead is handed on later");
                return answer(TeamResult::NetworkError);
            }
            HandOnAfterLeave(team, own, answer);
        });
    });
}

// Needs teamMembers freshly read, because an old list could hand the lead to someone who has left
// or delete a team that still has members.
void TeamManager::HandOnAfterLeave(const std::shared_ptr<TeamInfo>& team, const std::shared_ptr<TeamMember>& own,
                                   ResultCallback answer) {
    ResetRefreshTime();
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Team_Quit");
    std::vector<std::shared_ptr<TeamMember>> others;
    for (const auto& member : teamMembers) {
        // The own record is skipped by id, in case the list still holds it.
        if (member && member->Id() != own->Id()) others.push_back(member);
    }
    if (others.empty()) return DeleteCloudObject(team, answer);
    if (own->memberType() != MemberType::Leader) return answer(TeamResult::Success);
    const auto coLeader =
        std::find_if(others.begin(), others.end(), [](const auto& m) { return m->memberType() == MemberType::CoLeader; });
    // A co-leader goes before everyone else, wherever they stand in the list. From Member 120,
    // CoLeader 80, Member 60 the co-leader takes over; without one it is the first entry, here the
    // Member with 120.
    std::shared_ptr<TeamMember> successor = coLeader != others.end() ? *coLeader : others.front();
    successor->memberType(MemberType::Leader);
    SaveCloudObject(successor, answer);
}

// ---- the leader's and co-leaders' operations ----

void TeamManager::KickOutMember(const std::shared_ptr<TeamMember>& teamMember, ResultCallback onComplete) {
    const Answer answer = Once(std::move(onComplete));
    if (!teamMember) return answer(TeamResult::NetworkError);
    const MemberType role = RoleOf(currentMember);
    const bool own = currentMember && teamMember->Id() == currentMember->Id();
    const bool sameTeam = currentMember && HasTeamId() && teamMember->teamId() == currentMember->teamId() &&
                          teamMember->teamId() == LocalUser::Current().GetTeamId();
    // A leader may remove anyone else in the team, a co-leader just plain members. Nobody removes
    // themselves this way; that is what LeaveTeam is for, which also hands on the lead.
    const bool allowed = sameTeam && !own &&
                         (role == MemberType::Leader || (role == MemberType::CoLeader && teamMember->memberType() == MemberType::Member));
    if (!allowed) {
        LogRefused("A removal");
        return answer(TeamResult::NetworkError);
    }
    std::weak_ptr<int> life = Life();
    DeleteCloudObject(teamMember, [this, life, teamMember, answer](TeamResult result) {
        if (life.expired()) return;
        if (result != TeamResult::Success) return answer(result);
        // The list may have been read again during the delete and hold a new object for the same
        // member, so the id is compared as well as the pointer.
        std::erase_if(teamMembers, [&](const auto& m) { return m == teamMember || (m && m->Id() == teamMember->Id()); });
        SendTeamMessage(TeamMessageType::KickOutTip, teamMember->userName(), "", nullptr);
        // The tip and the blacklist entry are sent without a callback: once the record is deleted,
        // the removal counts as done whatever becomes of them.
        SendBlacklistMessage(teamMember, nullptr);
        answer(TeamResult::Success);
    });
}

void TeamManager::SetCoLeader(const std::shared_ptr<TeamMember>& teamMember, ResultCallback onComplete) {
    const Answer answer = Once(std::move(onComplete));
    if (!teamMember) return answer(TeamResult::NetworkError);
    const bool sameTeam = currentMember && HasTeamId() && teamMember->teamId() == currentMember->teamId() &&
                          teamMember->teamId() == LocalUser::Current().GetTeamId();
    if (!sameTeam || RoleOf(currentMember) != MemberType::Leader) {
        LogRefused("A co-leader change");
        return answer(TeamResult::NetworkError);
    }
    // One call toggles the role: Member becomes CoLeader, and the next call turns it back. A
    // Leader record matches neither branch, so the lead cannot be given up here.
    if (teamMember->memberType() == MemberType::Member) {
        teamMember->memberType(MemberType::CoLeader);
    } else if (teamMember->memberType() == MemberType::CoLeader) {
        teamMember->memberType(MemberType::Member);
    }
    SaveCloudObject(teamMember, answer);
}

// ---- search ----

void TeamManager::RefreshSearchTeams(const std::string& searchValue, ResultCallback onComplete) {
    const Answer answer = Once(std::move(onComplete));
    const TeamConfig& config = TeamConfig::Instance();
    // The typed text goes into the query only as a clause value, never as query text.
    CloudQuery query(CloudClause::And(std::vector<std::optional<CloudClause>>{
        CloudClause::LessThan("memberCount", config.teamCapacity),
        CloudClause::LessThan("requiredLevel", LocalUser::Current().AvailabeStage),
        CloudClause::Equals("teamName", searchValue)}));
    const int listLength = config.teamListLength;
    std::weak_ptr<int> life = Life();
    CloudBucket::Make(TeamDataTable, BucketScope::Application)
        ->Query(query, [this, life, answer, listLength](std::optional<CloudBucket::Records> records, const CloudRequestState& outcome) {
            if (life.expired()) return;
            if (!outcome.IsSuccess() || !records) return answer(TeamResult::NetworkError);
            // The old results are dropped only once the new ones are there, so a failed search
            // leaves the list as it was.
            searchTeams.clear();
            // The inner max matters because a negative length cast to size_t would become huge and
            // lift the limit. With 35 records, a length of 20 keeps 20 and a length of -1 keeps
            // none.
            const size_t count = std::min(records->size(), static_cast<size_t>(std::max(listLength, 0)));
            for (size_t i = 0; i < count; ++i) searchTeams.push_back(TypedCopy<TeamInfo>(*(*records)[i]));
            answer(TeamResult::Success);
        });
}

// ---- the developer panel's data wipe ----

void TeamManager::ClearData(ResultCallback onComplete) {
    // The wipe goes through the normal leave, so the lead is handed on or the empty team deleted.
    // With a team id but no loaded records it can only log, and still answers Success.
    if (HasTeamId() && currentTeam && currentMember) return LeaveTeam(std::move(onComplete));
    if (HasTeamId()) GameDebug::LogError(kTag, "The team is not read yet; the wipe cannot leave it");
    if (onComplete) onComplete(TeamResult::Success);
}

// ---- required levels ----

int TeamManager::GetRequiredLevelCount() { return LocalUser::Current().AvailabeStage / kRequiredLevelStep + 1; }
// Turns an index into a level: 0, 1, 2 give 0, 50, 100. At stage 120 GetRequiredLevelCount gives
// 120 / 50 + 1 = 3, so the highest choice is 100 and never above the player's own stage.
int TeamManager::GetRequiredLevel(int requiredLevelIndex) { return requiredLevelIndex * kRequiredLevelStep; }
// Rounds down to the step below: 149 gives index 2, which GetRequiredLevel turns into 100.
int TeamManager::GetRequiredLevelIndex(int level) { return level / kRequiredLevelStep; }
int TeamManager::GetNextRequiredLevel() {
    // The integer division drops the remainder, so stage 120 gives 100 + 50 = 150. A stage exactly
    // on a step moves on to the next: 100 also gives 150.
    return LocalUser::Current().AvailabeStage / kRequiredLevelStep * kRequiredLevelStep + kRequiredLevelStep;
}

}  // namespace tovanest
