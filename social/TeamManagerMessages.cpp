// The team manager's messages: the two send paths, chat text with its cool-down, the check steps
// that turn the four message feeds into the chat and its pending count, and the result texts.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/BucketScope.h"
#include "cloud/CloudBucket.h"
#include "cloud/CloudLoginManager.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "platform/text/Format.h"
#include "platform/text/FormatError.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "social/FilterWord.h"
#include "social/MemberType.h"
#include "social/PersonalMessage.h"
#include "social/PersonalMessageType.h"
#include "social/TeamConfig.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "social/TeamMessage.h"
#include "social/TeamMessageType.h"
#include "social/TeamResult.h"

namespace tovanest {
namespace {

// Carries the team manager's outgoing messages and turns the fetched lists into what the chat
// shows. A send builds a cloud record, puts it in the sent list, answers the caller, and then
// holds the record in a "sending" list until its save returns. The check steps merge those unsaved
// records into the lists they work on, so the player's own fresh entries are taken into account
// before the backend has them. Each check step sets its request state to Checked last, once its
// list is complete. The chat step also reads the member list and, through HasSendLives, the sent
// personal messages, so its result is only as current as those.
constexpr const char* kTag = "TeamManager";
// The chat cool-down's seconds, for a result text asked while no manager lives.
constexpr int kDialogMessageSendInterval = 10;

// Gives an empty string when there is no login manager, so callers need no null check of their
// own.
std::string Account() {
    return CloudLoginManager::Instance != nullptr ? CloudLoginManager::Instance->Account : std::string();
}

// Empty text counts as blank, because all_of holds for an empty range. The range from tab to
// carriage return covers the ASCII line and tab characters; any other byte, including those of a
// non-ASCII space, makes the text non-blank.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Compares shared pointers, so it removes this very record and not one with equal fields. A record
// that is not in the list leaves the list unchanged.
template <class List, class Record>
void EraseRecord(List& list, const Record& record) {
    list.erase(std::remove(list.begin(), list.end(), record), list.end());
}

// The result names as the localisation keys spell them ("Team_" + name), by number.
constexpr std::string_view kResultNames[] = {
    "Success",       "NetworkError", "MoneyNotEnough", "WrongName",        "EmptyContent", "NotFindTeam",
    "TeamFull",      "LivesFull",    "LivesLimit",     "LivesInterval",    "AlreadySendLives",
    "AlreadyClaim",  "JoinResult",   "JoinDisagree",   "LostMember",       "IllegalWord",  "InBlacklist",
    "WaitDialogInterval"};

}  // namespace

// ---- sending ----

void TeamManager::SendTeamMessage(TeamMessageType type, const std::string& content, const std::string& fromMessage,
                                  MessageCallback onComplete) {
    if (!currentTeam || currentTeam->Id().empty()) {
        // Every entry belongs to a team record; without one there is nowhere to post it.
        GameDebug::LogError(kTag, "A team message of kind " + std::to_string(static_cast<int>(type)) +
                                      " has no team to go to; nothing is sent");
        if (onComplete) onComplete(nullptr, TeamResult::NetworkError);
        return;
    }
    auto message = CloudBucket::Make(TeamMessageTable, BucketScope::Application)->CreateNewObj<TeamMessage>();
    // Each field through the record's own setter: the texts never become JSON text themselves.
    message->teamId(currentTeam->Id());
    message->userId(Account());
    message->userName(LocalUser::Current().NickName);
    message->messageType(type);
    message->content(content);
    message->fromMessage(fromMessage);
    // The caller is answered before the save starts: Success means the entry was accepted on the
    // client, not that the backend stored it. A later failure does not reach onComplete.
    sendTeamMessages.push_back(message);
    if (onComplete) onComplete(message, TeamResult::Success);
    // Must come before Save, so that the completion finds the record to remove whenever it runs.
    sendingTeamMessage.push_back(message);
    // The save can outlive the manager. The life token is tested before any member is touched, and
    // the captured message keeps the record alive until the answer arrives.
    message->Save([this, life = Life(), message, type](const std::shared_ptr<CloudObject>&, const CloudRequestState& outcome) {
        if (life.expired()) return;
        EraseRecord(sendingTeamMessage, message);
        // Only a failed gift claim is followed up, under the id of the entry it answers. Other
        // kinds just leave the sending list.
        if (!outcome.IsSuccess() && type == TeamMessageType::ClaimBattlePassGift) {
            AddReplyFailedMessage(message->fromMessage());
        }
    });
}

// Follows the same order as SendTeamMessage, but needs no team and does not hand the record back.
// The early Success again says nothing about the save; here a failed GiveLives is the kind that
// gets noted, under the id in fromMessage.
void TeamManager::SendPersonalMessage(PersonalMessageType type, const std::string& addressee,
                                      const std::string& fromMessage, const std::string& content,
                                      ResultCallback onComplete) {
    auto message =
        CloudBucket::Make(PersonalMessageTable, BucketScope::Application)->CreateNewObj<PersonalMessage>();
    message->userId(Account());
    message->userName(LocalUser::Current().NickName);
    message->addressee(addressee);
    message->fromMessage(fromMessage);
    message->messageType(type);
    message->content(content);
    sendPersonalMessages.push_back(message);
    if (onComplete) onComplete(TeamResult::Success);
    sendingPersonalMessage.push_back(message);
    message->Save([this, life = Life(), message, type](const std::shared_ptr<CloudObject>&, const CloudRequestState& outcome) {
        if (life.expired()) return;
        EraseRecord(sendingPersonalMessage, message);
        if (!outcome.IsSuccess() && type == PersonalMessageType::GiveLives) {
            AddReplyFailedMessage(message->fromMessage());
        }
    });
}

void TeamManager::SendBlacklistMessage(const std::shared_ptr<TeamMember>& teamMember, ResultCallback onComplete) {
    if (!teamMember) {
        GameDebug::LogError(kTag, "A removal notice without a member; nothing is sent");
        if (onComplete) onComplete(TeamResult::NetworkError);
        return;
    }
    // The notice is addressed to the member's account and carries the team id as its content. It
    // answers no entry, hence the empty fromMessage.
    SendPersonalMessage(PersonalMessageType::Blacklist, teamMember->userId(), "", teamMember->teamId(),
                        std::move(onComplete));
}

void TeamManager::SendDialogMessage(const std::string& content, ResultCallback onComplete) {
    // Holds onComplete by reference, so it serves only the early refusals; further down the
    // callback is moved away and this must not be used any more.
    const auto answer = [&onComplete](TeamResult result) {
        if (onComplete) onComplete(result);
    };
    if (IsBlank(content)) return answer(TeamResult::EmptyContent);
    if (FilterWord::Instance != nullptr && !FilterWord::Instance->IsIllegal(content)) {
        return answer(TeamResult::IllegalWord);
    }
    const platform::DateTime now = GlobalVars::ServerTime();
    // The end of the wait is already allowed. With an interval of 10 and a line sent at 12:00:00,
    // a try at 12:00:09 is refused and one at 12:00:10 passes.
    if (dialogMessageSendTime.addSeconds(dialogMessageSendInterval) > now) return answer(TeamResult::WaitDialogInterval);
    // Chat goes only to the player's own team: a team the player only looks at takes no lines.
    if (!HasTeamId() || !currentTeam || currentTeam->Id() != LocalUser::Current().GetTeamId()) {
        GameDebug::LogError(kTag, "Chat text while not in the team shown; nothing is sent");
        return answer(TeamResult::NetworkError);
    }
    // Stamped only after the refusals above, so refused text does not start a new wait.
    dialogMessageSendTime = now;
    // This callback runs inside SendTeamMessage, before the save begins, which is why it can use
    // the manager without a life token. It puts the line into the chat at once.
    SendTeamMessage(TeamMessageType::Dialog, content, "",
                    [this, onComplete = std::move(onComplete)](std::shared_ptr<TeamMessage> message, TeamResult result) {
                        if (message) receiveTeamMessages.push_back(std::move(message));
                        if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Team_SendMessage");
                        if (onComplete) onComplete(result);
                    });
}

// ---- the check steps ----

void TeamManager::CheckSendTeamMessage() {
    // A join request's check may take entries out of the list: walk a copy so that each entry
    // present now is looked at once.
    const std::vector<std::shared_ptr<TeamMessage>> present = sendTeamMessages;
    for (const auto& message : present) {
        if (!message) continue;
        if (message->messageType() == TeamMessageType::RequestLives) {
            // Each lives request overwrites the one before, so the last in list order is kept.
            lastLiveMessage = message;
        } else if (message->messageType() == TeamMessageType::RequestJoin) {
            CheckJoinMessageState(message);
        }
    }
    // Unsaved entries come after the loop above, so a lives request still being saved takes
    // precedence over a listed one.
    for (const auto& message : sendingTeamMessage) {
        sendTeamMessages.push_back(message);
        if (message->messageType() == TeamMessageType::RequestLives) lastLiveMessage = message;
    }
    if (sendTeamMessageState) sendTeamMessageState->SetState(RequestState::Checked);
}

void TeamManager::CheckSendPersonalMessage() {
    // HasSendLives searches this list, so a lives reply still being saved already counts as sent.
    sendPersonalMessages.insert(sendPersonalMessages.end(), sendingPersonalMessage.begin(), sendingPersonalMessage.end());
    if (sendPersonalMessageState) sendPersonalMessageState->SetState(RequestState::Checked);
}

void TeamManager::CheckReceivePersonalMessage() {
    std::vector<std::shared_ptr<PersonalMessage>> kept;
    kept.reserve(receiveLivesMessages.size());
    for (auto& message : receiveLivesMessages) {
        if (message && IsReplyFailed(message->Id())) {
            // The life was taken but its deletion failed: delete it again, and never show it.
            message->Delete(nullptr);
        } else {
            kept.push_back(std::move(message));
        }
    }
    receiveLivesMessages = std::move(kept);
    if (receivePersonalMessageState) receivePersonalMessageState->SetState(RequestState::Checked);
}

void TeamManager::CheckReceiveTeamMessage() {
    // Counted afresh on each run, so repeated checks do not add up.
    pendingMessageCount = 0;
    const std::string account = Account();
    // Anyone but a plain member handles join requests, co-leaders included. Without a current
    // member the player counts as not leading.
    const bool leads = currentMember && currentMember->memberType() != MemberType::Member;
    const auto inTeam = [this](const std::string& userId) {
        return std::any_of(teamMembers.begin(), teamMembers.end(),
                           [&userId](const auto& member) { return member && member->userId() == userId; });
    };

    std::vector<std::shared_ptr<TeamMessage>> chat;
    chat.reserve(receiveTeamMessages.size() + sendingTeamMessage.size());
    for (auto& message : receiveTeamMessages) {
        if (!message) continue;
        const bool own = message->userId() == account;
        bool stays = false;
        bool pending = false;
        switch (message->messageType()) {
            case TeamMessageType::RequestLives:
                // The content reads "limit|lives": "5|2" stays because 2 < 5, while "5|5" is
                // filled and goes. Unreadable content gives 0 and 0 and is dropped too, as is a
                // request whose sender is no longer in the team.
                stays = message->GetLives() < message->GetLivesLimit() && inTeam(message->userId());
                if (stays && own) lastLiveMessage = message;
                // The player's own request is shown but never asks the player to act, and one
                // already answered no longer counts.
                pending = stays && !own && !HasSendLives(message);
                break;
            case TeamMessageType::RequestJoin:
                // Join requests are shown only to those who lead, and any content other than
                // "Request" removes the entry.
                stays = leads && message->content() == "Request";
                pending = stays;
                break;
            case TeamMessageType::SendBattlePassGift:
                // A gift stays in the chat after it is claimed; claiming only takes it out of the
                // pending count.
                stays = true;
                pending = !HasClaimGift(message);
                break;
            case TeamMessageType::ClaimBattlePassGift:
                // The content names the account the notice is meant for, so other players drop it.
                stays = message->content() == account && !own;
                break;
            case TeamMessageType::JoinTip:
            case TeamMessageType::LeaveTip:
                stays = !own;
                break;
            default:
                stays = true;
                break;
        }
        if (!stays) continue;
        if (pending) ++pendingMessageCount;
        chat.push_back(std::move(message));
    }
    // Of the unsaved entries only lives requests and gifts are added here. A lives request is the
    // player's own and so is not counted as pending.
    for (const auto& message : sendingTeamMessage) {
        if (message->messageType() == TeamMessageType::RequestLives) {
            if (message->GetLives() < message->GetLivesLimit()) {
                lastLiveMessage = message;
                chat.push_back(message);
            }
        } else if (message->messageType() == TeamMessageType::SendBattlePassGift) {
            chat.push_back(message);
            if (!HasClaimGift(message)) ++pendingMessageCount;
        }
    }

    // Plain entries in creation order, then claim notices, then unanswered lives requests, then
    // join requests: one key per entry, so the order is a true ordering whatever the entries. An
    // entry the backend has not stamped yet is the newest of its group.
    struct Keyed {
        int group;
        std::int64_t created;
        std::shared_ptr<TeamMessage> message;
    };
    const auto group = [this](const std::shared_ptr<TeamMessage>& message) {
        switch (message->messageType()) {
            case TeamMessageType::RequestJoin:
                return 3;
            case TeamMessageType::RequestLives:
                // An answered request falls back among the plain entries. Its group depends on the
                // sent messages at the time of this check.
                return HasSendLives(message) ? 0 : 2;
            case TeamMessageType::ClaimBattlePassGift:
                return HasClaimGift(message) ? 0 : 1;
            default:
                return 0;
        }
    };
    std::vector<Keyed> keyed;
    keyed.reserve(chat.size());
    for (auto& message : chat) {
        const std::int64_t created = message->Has("_created") ? message->CreateTime().ticks()
                                                             : std::numeric_limits<std::int64_t>::max();
        // Braced initialisers run left to right, so the group is worked out while the message is
        // still held. Moving the message to an earlier field would hand group a null pointer.
        keyed.push_back({group(message), created, std::move(message)});
    }
    // For example, a join request created at 5, an unanswered lives request at 7 and a chat line
    // at 9 come out as 9, 7, 5, since the group outranks the time. Equal keys keep their order in
    // the chat list.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.group != b.group ? a.group < b.group : a.created < b.created;
    });
    // The entries that stayed were moved out above and left null pointers here, so the list is
    // emptied before it is refilled.
    receiveTeamMessages.clear();
    for (auto& entry : keyed) receiveTeamMessages.push_back(std::move(entry.message));
    if (receiveTeamMessageState) receiveTeamMessageState->SetState(RequestState::Checked);
}

// A request counts as answered if its id is noted as a failed reply or if a sent personal message
// refers to it.
bool TeamManager::HasSendLives(const std::shared_ptr<TeamMessage>& message) const {
    if (!message) return false;
    const std::string id = message->Id();
    // An entry without an id must not be searched for: a removal notice has an empty fromMessage
    // and would match it.
    if (id.empty()) return false;
    if (IsReplyFailed(id)) return true;
    return std::any_of(sendPersonalMessages.begin(), sendPersonalMessages.end(),
                       [&id](const auto& sent) { return sent && sent->fromMessage() == id; });
}

// ---- result texts ----

std::string TeamManager::GetResultContent(TeamResult result) {
    // The number indexes kResultNames, so the names must keep the order of the TeamResult values.
    // A negative value turns into a huge unsigned one and is caught by the same range test.
    const auto number = static_cast<std::size_t>(result);
    if (number >= std::size(kResultNames)) {
        GameDebug::LogError(kTag, "No text for team result " + std::to_string(static_cast<int>(result)));
        return {};
    }
    const std::string text = LocalizationManager::GetLocalizationStr("Team_" + std::string(kResultNames[number]));
    int argument = 0;
    switch (result) {
        case TeamResult::MoneyNotEnough:
            argument = TeamConfig::Instance().createTeamPrice;
            break;
        case TeamResult::LivesLimit:
            argument = TeamConfig::Instance().livesLimit;
            break;
        case TeamResult::WaitDialogInterval:
            argument = Instance != nullptr ? Instance->dialogMessageSendInterval : kDialogMessageSendInterval;
            break;
        default:
            // Only the three results above carry a number; other texts skip formatting, so braces
            // in them do no harm.
            return text;
    }
    try {
        return platform::format(text, argument);
    } catch (const platform::FormatError& error) {
        GameDebug::LogError(kTag, "The text of team result " + std::string(kResultNames[number]) +
                                      " does not format: " + error.what());
        // A translation with a broken placeholder is shown unformatted rather than letting the
        // exception reach the caller.
        return text;
    }
}

}  // namespace tovanest
