// The team manager's join approvals on both sides, the battle-pass gift and its claim, and the
// one-time join reward.

#include <algorithm>
#include <memory>
#include <string>

#include "cloud/CloudLoginManager.h"
#include "framework/services/GameDebug.h"
#include "player/CommonReward.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "social/JoinMessageState.h"
#include "social/MemberType.h"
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

// Carries a join request from its posting to the membership, and pays out the battle-pass gift and
// the join reward. The applicant posts a request as a TeamMessage, a leader or co-leader writes
// the verdict into that record's content, and CheckJoinMessageState on the applicant's side turns
// an agreement into a member record through CreateMember. A claim points back at its gift by id.
// Both payouts are booked through StoredBooking together with the flag or note that stops a second
// one. Callbacks that use the manager first check the weak pointer from Life().
constexpr const char* kTag = "TeamManager";

// The state is stored as text in the message's content and compared as text. ProcessJoinTeam
// compares that content with the literals "Request" and "Disagree", so a renamed state has to
// change there too.
const std::string kRequest(JoinMessageStateName(JoinMessageState::Request));
const std::string kAgree(JoinMessageStateName(JoinMessageState::Agree));
const std::string kDisagree(JoinMessageStateName(JoinMessageState::Disagree));

}  // namespace

// ---- join requests ----

void TeamManager::SendRequestJoinMessage(ResultCallback onComplete) {
    SendTeamMessage(TeamMessageType::RequestJoin, kRequest, "",
                    [onComplete = std::move(onComplete)](std::shared_ptr<TeamMessage>, TeamResult result) {
                        if (onComplete) onComplete(result);
                    });
}

void TeamManager::AgreeJoinMessage(const std::shared_ptr<TeamMessage>& message, ResultCallback onComplete) {
    AnswerJoinMessage(message, kAgree, std::move(onComplete));
}

void TeamManager::DisagreeJoinMessage(const std::shared_ptr<TeamMessage>& message, ResultCallback onComplete) {
    AnswerJoinMessage(message, kDisagree, std::move(onComplete));
}

// Both verdicts come through here. Without a currentMember the role falls back to Member, which
// refuses. The message's team id must match both the member record and LocalUser, so a request
// left over from an earlier team is not answered.
void TeamManager::AnswerJoinMessage(const std::shared_ptr<TeamMessage>& message, const std::string& state,
                                    ResultCallback onComplete) {
    const TeamOperation::Answer answer = TeamOperation::Once(std::move(onComplete));
    const MemberType role = currentMember ? currentMember->memberType() : MemberType::Member;
    const bool ownTeam = message && currentMember && HasTeamId() && message->teamId() == currentMember->teamId() &&
                         message->teamId() == LocalUser::Current().GetTeamId();
    if (!message || message->messageType() != TeamMessageType::RequestJoin || !ownTeam || role == MemberType::Member) {
        GameDebug::LogError(kTag, "A join answer refused: only the team's leader and co-leaders answer its requests");
        return answer(TeamResult::NetworkError);
    }
    message->content(state);
    SaveCloudObject(message, answer);
    const std::string id = message->Id();
    // The request leaves the list and the count at once, without waiting for the save's result.
    // Matching by id also removes another copy of the same record.
    std::erase_if(receiveTeamMessages, [&](const auto& m) { return m && m->Id() == id; });
    if (pendingMessageCount > 0) --pendingMessageCount;
}

void TeamManager::CheckJoinMessageState(const std::shared_ptr<TeamMessage>& message) {
    if (!message || message->messageType() != TeamMessageType::RequestJoin) return;
    const std::string content = message->content();
    if (HasTeamId()) {
        // With a team already joined, an agreed or still open request has no use and its record is
        // deleted. A refused one stays.
        if (content == kAgree || content == kRequest) {
            DeleteCloudObject(message, nullptr);
            std::erase(sendTeamMessages, message);
        }
        return;
    }
    // One agreed team at a time: a second agreement waits for the next check, so two teams never
    // race for currentTeam.
    if (content != kAgree || joiningAgreedTeam) return;
    joiningAgreedTeam = true;
    const std::string teamId = message->teamId();
    std::weak_ptr<int> life = Life();
    // Every exit from the chain below has to call done, or joiningAgreedTeam stays set and no
    // later agreement is taken up. Just an expired manager skips it, since the flag went with it.
    auto done = [this, life] {
        if (!life.expired()) joiningAgreedTeam = false;
    };
    RefreshTeam(teamId, [this, life, teamId, done](TeamResult read) {
        if (life.expired()) return;
        // The player may have joined or opened another team during the read, so both are checked
        // again after each one. CreateMember works on whatever currentTeam holds and would
        // otherwise join the wrong team.
        if (read != TeamResult::Success || HasTeamId() || !currentTeam || currentTeam->Id() != teamId) return done();
        RefreshMembers(teamId, [this, life, teamId, done](TeamResult members) {
            if (life.expired()) return;
            if (members != TeamResult::Success || HasTeamId() || !currentTeam || currentTeam->Id() != teamId) return done();
            if (FetchedMemberCount(*currentTeam) >= TeamConfig::Instance().teamCapacity) return done();
            CreateMember(MemberType::Member, [done](TeamResult) { done(); });
        });
    });
}

// ---- the battle-pass gift ----

void TeamManager::SendBattlePassGift() {
    if (!IsActive() || !currentMember) return;
    const std::string teamId = currentMember->teamId();
    // The blank test is needed because two blank ids would count as equal.
    if (TeamOperation::IsBlank(teamId) || teamId != LocalUser::Current().GetTeamId()) return;
    std::weak_ptr<int> life = Life();
    SendTeamMessage(TeamMessageType::SendBattlePassGift, "", "", [this, life](std::shared_ptr<TeamMessage> gift, TeamResult) {
        if (!life.expired() && gift) receiveTeamMessages.push_back(gift);
    });
    if (!currentMember->hasTicket()) {
        currentMember->hasTicket(true);
        SaveCloudObject(currentMember, nullptr);
    }
}

void TeamManager::SendClaimBattlePassGiftMessage(const std::shared_ptr<TeamMessage>& fromMessage, ResultCallback onComplete) {
    const TeamOperation::Answer answer = TeamOperation::Once(std::move(onComplete));
    if (!fromMessage || fromMessage->messageType() != TeamMessageType::SendBattlePassGift || fromMessage->Id().empty()) {
        GameDebug::LogError(kTag, "A claim of something that is no battle-pass gift");
        return answer(TeamResult::NetworkError);
    }
    if (HasClaimGift(fromMessage)) return answer(TeamResult::AlreadyClaim);
    const std::string giftId = fromMessage->Id();
    std::weak_ptr<int> life = Life();
    // The gift is paid in the callback, after the claim was posted. When the manager is gone by
    // then, nothing is paid but answer still runs, so onComplete must not rely on the manager.
    SendTeamMessage(TeamMessageType::ClaimBattlePassGift, fromMessage->userId(), giftId,
                    [this, life, answer, giftId](std::shared_ptr<TeamMessage> claim, TeamResult result) {
                        // A claim that could not even be posted pays nothing.
                        if (life.expired() || !claim || result != TeamResult::Success) return answer(result);
                        // The gift and the note that it was claimed are stored together, so a
                        // restart before the claim reaches the backend never pays it again.
                        StoredBooking::Run("The team's battle-pass gift", [&] {
                            TeamConfig::Instance().battlePassGift.Accept("TeamBPGift");
                            AddReplyFailedMessage(giftId);
                        });
                        if (pendingMessageCount > 0) --pendingMessageCount;
                        answer(result);
                    });
}

// Two traces count as claimed: the id noted by AddReplyFailedMessage at payout, or a sent message
// whose fromMessage is that id. The note still holds when the claim is not in sendTeamMessages.
bool TeamManager::HasClaimGift(const std::shared_ptr<TeamMessage>& message) const {
    if (!message) return false;
    const std::string id = message->Id();
    if (IsReplyFailed(id)) return true;
    return std::any_of(sendTeamMessages.begin(), sendTeamMessages.end(),
                       [&](const auto& sent) { return sent && sent->fromMessage() == id; });
}

// ---- the join reward ----

bool TeamManager::SendJoinReward() {
    // CreateMember arms this flag. The early exits below leave it set, so a later call can still
    // pay.
    if (!hasJoinReward) return false;
    const CommonReward& reward = TeamConfig::Instance().joinReward;
    if (reward.count < 1) return false;
    if (GameRewardManager::Instance == nullptr) {
        GameDebug::LogError(kTag, "The join reward waits: there is no reward manager");
        return false;
    }
    // The grant and the cleared flag are one booking: a quit before the reveal ends pays nothing
    // twice.
    return StoredBooking::Run("The team's join reward", [&] {
        reward.Accept("Team_JoinReward");
        HasJoinReward(false);
    });
}

}  // namespace tovanest
