// The team's upkeep, run by the clients of the players who look at the team: the member check on
// fresh member data, the weekly help reset, the local score on a stage change, the automatic leave
// beyond the capacity and the name sync.
#include <algorithm>
#include <string>

#include "cloud/CloudLoginManager.h"
#include "cloud/CloudRequestState.h"
#include "events/BattlePassManager.h"
#include "framework/data/LocalizationManager.h"
#include "platform/text/DateTime.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "social/MemberType.h"
#include "social/PortaritManager.h"
#include "social/TeamActivity.h"
#include "social/TeamConfig.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"

namespace tovanest {

namespace {

// Keeps the team and member records in step with what the player's client knows. CheckMembers does
// most of the work: it totals the fetched members, corrects the team record and then the player's
// own, fills a missing leader, sorts by level and flags a player who is beyond the capacity. It
// compares against lastSunday, which RefreshLastSunday must have set for the current week. The
// other methods work on the currentMember that CheckMembers picks out. Changes go to the client
// copy first and are saved separately, without waiting for the answer.
std::string Account() { return CloudLoginManager::Instance ? CloudLoginManager::Instance->Account : std::string(); }

// Without a battle pass manager the ticket reads as not bought.
bool TicketBought() { return BattlePassManager::Instance != nullptr && BattlePassManager::Instance->IsPaidUser(); }

// No callback is given, so a failed save goes unnoticed here and the client copy keeps the new
// value. Nothing is written for a null record or while logged out.
void SaveQuietly(const std::shared_ptr<CloudObject>& record) {
    if (record && TeamManager::LoggedIn()) record->Save(nullptr);
}

// Highest level first; members of equal level keep their order. The comparison dereferences both
// sides, so the list must hold no null entries.
void SortByLevel(std::vector<std::shared_ptr<TeamMember>>& members) {
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a->userLevel() > b->userLevel(); });
}

}  // namespace

void TeamManager::RefreshLastSunday() {
    const platform::DateTime now = GlobalVars::ServerTime();
    // Steps back to the start of the week's Sunday. With Sunday numbered 0, a Wednesday goes back
    // 3 days and a Sunday stays on its own date.
    lastSunday = now.date().addDays(-static_cast<int>(now.dayOfWeek()));
}

// The order of the steps matters: the player's level is updated before the sort, and the sort
// comes before the capacity test, which goes by position. Checked is set at the very end, when the
// list is in its final order.
void TeamManager::CheckMembers() {
    const std::string account = Account();
    int levelSum = 0;
    int helpSum = 0;
    bool activeThisWeek = false;
    bool found = false;
    bool hasLeader = false;
    std::shared_ptr<TeamMember> successor;
    for (const auto& member : teamMembers) {
        levelSum += member->userLevel();
        // A record not modified since Sunday may still hold the help count of an earlier week, so
        // it adds nothing to the sum.
        if (member->Has("_modified") && member->ModifyTime() >= lastSunday) {
            helpSum += member->helpTimes();
            activeThisWeek = true;
        }
        // A member record without a userId reads as empty text and would match a player who has no
        // account, hence the test for an empty one.
        if (!account.empty() && member->userId() == account) {
            found = true;
            currentMember = member;
        }
        if (member->memberType() == MemberType::Leader) {
            hasLeader = true;
        } else if (member->memberType() == MemberType::CoLeader) {
            // With several co-leaders, the last in list order becomes the successor.
            successor = member;
        }
    }

    // The members were read for this team: an empty answer means the team has nobody left.
    const bool listIsCurrentTeams = currentTeam && !m_membersTeamId.empty() && m_membersTeamId == currentTeam->Id();
    if (currentTeam && teamMembers.empty() && listIsCurrentTeams) {
        // A leave whose member read failed left the team behind; it goes now.
        if (LoggedIn()) currentTeam->Delete(nullptr);
    } else if (currentTeam) {
        // Collects all differences, so that the team record is saved at most once per pass, and
        // not at all when nothing differs.
        bool changed = false;
        const int count = static_cast<int>(teamMembers.size());
        if (currentTeam->memberCount() != count) {
            currentTeam->memberCount(count);
            changed = true;
        }
        if (currentTeam->teamScore() != levelSum) {
            currentTeam->teamScore(levelSum);
            changed = true;
        }
        // Low means no record was modified this week. Otherwise 99 helps in total give Medium and
        // 100 give High.
        const TeamActivity activity =
            !activeThisWeek ? TeamActivity::Low : (helpSum > 99 ? TeamActivity::High : TeamActivity::Medium);
        if (currentTeam->activity() != activity) {
            currentTeam->activity(activity);
            changed = true;
        }
        const int language = LocalizationManager::GetRankLanguage();
        // Only the leader's client sets the team's language, so members with other languages do
        // not overwrite each other. Testing found first ensures that currentMember was set in this
        // pass.
        if (found && currentMember->memberType() == MemberType::Leader &&
            (!currentTeam->Has("language") || currentTeam->language() != language)) {
            currentTeam->language(language);
            changed = true;
        }
        // Only a member keeps the team record up: a player who only looks at the team writes nothing.
        if (changed && found) SaveQuietly(currentTeam);
    }

    LocalUser& user = LocalUser::Current();
    // Applies only when the team looked at is the player's own; being absent from another team's
    // list means nothing.
    if (!found && currentTeam && currentTeam->Id() == user.GetTeamId()) {
        // The player's record is gone: removed from the team.
        user.SetTeamId("");
    }

    if (found) {
        TeamMember& own = *currentMember;
        bool changed = false;
        if (own.userLevel() != user.AvailabeStage) {
            own.userLevel(user.AvailabeStage);
            changed = true;
        }
        if (own.hasTicket() != TicketBought()) {
            own.hasTicket(TicketBought());
            changed = true;
        }
        // Language and portrait are only filled in when absent; values already on the record are
        // left alone.
        if (!own.Has("language")) {
            own.language(currentTeam ? currentTeam->language() : LocalizationManager::GetRankLanguage());
            changed = true;
        }
        if (!own.Has("userHead")) {
            own.userHead(std::to_string(PortaritManager::GetUserPortrait()));
            changed = true;
        }
        // The team shown may differ from the one this record belongs to, and its name and logo
        // must not be copied in that case.
        if (currentTeam && own.teamId() == currentTeam->Id()) {
            if (!own.Has("teamName") || own.teamName() != currentTeam->teamName()) {
                own.teamName(currentTeam->teamName());
                changed = true;
            }
            if (!own.Has("teamLogo") || own.teamLogo() != currentTeam->teamLogo()) {
                own.teamLogo(currentTeam->teamLogo());
                changed = true;
            }
        }
        if (own.achievementPoint() != user.AchievementPoint) {
            own.achievementPoint(user.AchievementPoint);
            changed = true;
        }
        if (changed) SaveQuietly(currentMember);
    }

    // Any member's client may fill the gap, but not that of a mere visitor. Without a co-leader
    // the first member in the order as read is promoted, since the sort has not run yet.
    if (!hasLeader && !teamMembers.empty() && found) {
        const std::shared_ptr<TeamMember> promoted = successor ? successor : teamMembers.front();
        promoted->memberType(MemberType::Leader);
        SaveQuietly(promoted);
    }

    SortByLevel(teamMembers);

    const int capacity = TeamConfig::Instance().teamCapacity;
    if (found && static_cast<int>(teamMembers.size()) > capacity && currentMember->memberType() == MemberType::Member) {
        const auto at = std::find(teamMembers.begin(), teamMembers.end(), currentMember);
        // Positions count from 0: with a capacity of 30 and 32 members, those at 30 and 31, the
        // lowest levels, are beyond it. Leaders and co-leaders are not flagged, even when they
        // stand there.
        if (at - teamMembers.begin() >= capacity) needLeaveTeam = true;
    }

    memberState->SetState(RequestState::Checked);
}

// hasResetHelps limits the reset to once per Sunday: it is set on that day's first pass and
// cleared on the first pass of another day.
void TeamManager::ResetMemberHelps() {
    if (!currentMember) return;
    if (GlobalVars::ServerTime().dayOfWeek() != platform::DayOfWeek::Sunday) {
        if (hasResetHelps) HasResetHelps(false);
        return;
    }
    if (hasResetHelps) return;
    // Set before the save starts, so that further passes do not send a second one while it is
    // under way.
    HasResetHelps(true);
    if (currentMember->userId() != Account() || currentMember->helpTimes() == 0) return;
    currentMember->helpTimes(0);
    if (!LoggedIn()) return HasResetHelps(false);
    currentMember->Save([this, life = Life()](std::shared_ptr<CloudObject>, const CloudRequestState& outcome) {
        // A failed save tries again at a later pass of the same Sunday.
        if (!life.expired() && !outcome.IsSuccess()) HasResetHelps(false);
    });
}

// Adjusts the client copies only and saves nothing. A call with the stage already on the member
// record returns early, so the same gain is not added twice.
void TeamManager::OnStageChange() {
    const int stage = LocalUser::Current().AvailabeStage;
    if (!HasTeamId() || !currentTeam || !currentMember || currentMember->userLevel() == stage) return;
    currentMember->userLevel(stage);
    SortByLevel(teamMembers);
    // Adds just the difference: a score of 500 with changedStage 40 and a new stage of 43 becomes
    // 503.
    currentTeam->teamScore(currentTeam->teamScore() + stage - changedStage);
    changedStage = stage;
}

// Reading the change also uses it up: a second call at the same stage returns 0. OnStageChange
// works from the same changedStage, so whichever runs first takes the difference.
int TeamManager::GetChangeStage() {
    const int stage = LocalUser::Current().AvailabeStage;
    const int change = stage - changedStage;
    changedStage = stage;
    return change;
}

void TeamManager::SyncMemberName() {
    if (!isActive || !currentMember) return;
    const LocalUser& user = LocalUser::Current();
    const std::string teamId = currentMember->teamId();
    // The name is written only while the record belongs to the player's present team, and only
    // when it differs, which spares a save on each call.
    if (teamId.empty() || teamId != user.GetTeamId() || currentMember->userName() == user.NickName) return;
    currentMember->userName(user.NickName);
    SaveQuietly(currentMember);
}

// Does not look at needLeaveTeam itself; the caller decides when to leave.
void TeamManager::AutoLeaveTeam() {
    if (!currentMember || !LoggedIn()) return;
    currentMember->Delete([this, life = Life()](std::shared_ptr<CloudObject>, const CloudRequestState& outcome) {
        // On failure the next member check flags the leave again while the player is still beyond.
        if (life.expired() || !outcome.IsSuccess()) return;
        // The local team id is cleared only after the backend has deleted the membership, so a
        // failed delete leaves the player in the team on both sides.
        LocalUser::Current().SetTeamId("");
        ResetRefreshTime();
    });
}

}  // namespace tovanest
