/*
 * Activates the team system, runs its backend requests and publishes their answers as client data.
 * DetectActive has to come before InitData, which makes the feeds and adds the listeners; until
 * then a feed request answers NetworkError and Update returns at once. RequestData starts the
 * feeds that are due, and their answers refill the lists and move the feed states on. Update then
 * runs the check steps in order of dependence and fires onDataChecked once every feed stands at
 * Checked. Request callbacks hold a weak life token, so an answer arriving after the manager's
 * destruction changes nothing.
 */
#include "social/TeamManager.h"

#include <cctype>
#include <optional>
#include <utility>

#include "cloud/BucketScope.h"
#include "cloud/CloudBucket.h"
#include "cloud/CloudClause.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginState.h"
#include "cloud/CloudQuery.h"
#include "cloud/CloudRequestState.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/text/Random.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "social/PersonalMessage.h"
#include "social/PersonalMessageType.h"
#include "social/TeamConfig.h"
#include "social/TeamInfo.h"
#include "social/TeamMember.h"
#include "social/TeamMessage.h"
#include "social/TeamResult.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

using Records = CloudBucket::Records;
using RequestState = CloudDataState::RequestState;

// Empty text counts as blank too, since all_of over nothing is true. The unsigned char parameter
// matters: isspace is undefined for the negative values that bytes of UTF-8 text can have as plain
// char.
bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Without a login manager the account is the empty string.
std::string Account() { return CloudLoginManager::Instance ? CloudLoginManager::Instance->Account : std::string(); }

// Turns raw records into objects of the table's own type, in the order received. Null records are
// skipped and do not count towards `most`: with most = 1 and a null first record, the second one
// is returned.
template <class T>
std::vector<std::shared_ptr<T>> Typed(const Records& records, size_t most = SIZE_MAX) {
    std::vector<std::shared_ptr<T>> typed;
    typed.reserve(std::min(records.size(), most));
    for (const auto& record : records) {
        if (typed.size() >= most) break;
        if (!record) continue;
        auto copy = std::make_shared<T>();
        copy->LoadFromCloudObject(*record, true);
        typed.push_back(std::move(copy));
    }
    return typed;
}

// One query of a team table; `done` gets the records, or none when the request failed.
void Ask(const char* bucket, CloudQuery query, std::function<void(std::optional<Records>)> done) {
    // Without a login the answer comes before Ask returns, so a caller must have its feed state
    // set beforehand.
    if (!TeamManager::LoggedIn()) return done(std::nullopt);
    CloudBucket::Make(bucket, BucketScope::Application)
        ->Query(query, [done = std::move(done)](std::optional<Records> records, const CloudRequestState& outcome) {
            // A request reported as successful but carrying no record list is passed on as a
            // failure; an empty list is a valid answer.
            done(outcome.IsSuccess() && records ? std::move(records) : std::nullopt);
        });
}

// The callback is optional throughout, and calling an empty std::function would throw.
void Answer(const TeamManager::ResultCallback& onComplete, TeamResult result) {
    if (onComplete) onComplete(result);
}

// A list feed's request: Requesting, one query, then RequestSuccess before `fill` refills the
// list, or RequestFail with the list as it was. Nothing runs once the manager is gone.
void Fetch(std::weak_ptr<int> life, CloudDataState* feed, const char* bucket, const CloudClause& clause,
           std::function<void(const Records&)> fill, TeamManager::ResultCallback onComplete) {
    // Requesting must be set before Ask. A logged-out Ask answers immediately, and the other order
    // would overwrite its RequestFail and leave the feed waiting for an answer that had already
    // come.
    feed->SetState(RequestState::Requesting);
    Ask(bucket, CloudQuery(clause),
        [life = std::move(life), feed, fill = std::move(fill), onComplete = std::move(onComplete)](std::optional<Records> records) {
            // The life check has to come first: `feed` is a raw pointer into the manager, and
            // `fill` captures the manager itself.
            if (life.expired()) return;
            if (!records) {
                feed->SetState(RequestState::RequestFail);
                return Answer(onComplete, TeamResult::NetworkError);
            }
            feed->SetState(RequestState::RequestSuccess);
            // Update runs on this same thread, so it cannot see RequestSuccess before the list is
            // refilled.
            fill(*records);
            Answer(onComplete, TeamResult::Success);
        });
}

}  // namespace

TeamManager::TeamManager() = default;

// Only InitData adds the listeners, so there is nothing to remove without it. Among the members,
// m_life is declared after the feeds and so is destroyed before them, which expires the callbacks'
// tokens first.
TeamManager::~TeamManager() {
    if (initData) {
        MessageCenter& bus = MessageCenter::Instance();
        bus.RemoveListener(MessageName::ON_NAME_CHANGE, MessageCenter::MessageNoParam::Bind(this, &TeamManager::SyncMemberName));
        bus.RemoveListener(MessageName::ON_STAGE_NUMBER_CHANGE, MessageCenter::MessageNoParam::Bind(this, &TeamManager::OnStageChange));
        bus.RemoveListener(MessageName::ON_BUY_BATTLE_PASS, MessageCenter::MessageNoParam::Bind(this, &TeamManager::SendBattlePassGift));
    }
}

bool TeamManager::LoggedIn() { return CloudLoginManager::Instance != nullptr && CloudLoginManager::Instance->IsLogined(); }

bool TeamManager::HasTeamId() { return !Blank(LocalUser::Current().GetTeamId()); }

void TeamManager::DetectActive() {
    // The stage test includes the open level itself: with teamOpenLevel at 20, stage 20 opens
    // teams and stage 19 does not. A later call can also set isActive back to false, which stops
    // RequestData and Update but keeps the feeds.
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    isActive = switches != nullptr && switches->Team.IsActive() &&
               LocalUser::Current().AvailabeStage >= TeamConfig::Instance().teamOpenLevel;
}

void TeamManager::InitData() {
    // The guard keeps a repeated call from replacing feeds that pending answers still point to and
    // from adding the listeners twice.
    if (!isActive || initData) return;
    initData = true;
    // Capturing the bare `this` is enough here, as the manager owns the feeds that hold this
    // action.
    auto change = [this](RequestState state) { OnDataStateChange(state); };
    auto teamOnly = [] { return HasTeamId(); };
    teamState = std::make_unique<CloudDataState>(0, change, teamOnly);
    memberState = std::make_unique<CloudDataState>(300, change, teamOnly);
    receiveTeamMessageState = std::make_unique<CloudDataState>(180, change, teamOnly);
    // With a team, the own entries are read once; the membership operations read them again.
    sendTeamMessageState = std::make_unique<CloudDataState>(300, change, [this] {
        return !HasTeamId() || sendTeamMessageState->GetState() != RequestState::Checked;
    });
    receivePersonalMessageState = std::make_unique<CloudDataState>(300, change);
    sendPersonalMessageState = std::make_unique<CloudDataState>(0, change);
    joinTeamsState = std::make_unique<CloudDataState>(0, change);
    // SetIgnoreRefreshInterval may have been called before the feeds existed; its stored value
    // reaches them here.
    for (int i = 0; i < kFeedCount; ++i) Feed(i)->SetIgnoreInterval(ignoreRefreshInterval);

    RefreshLastSunday();
    // A flag that was never stored reads as 0 and so as false.
    hasResetHelps = DB::GetInt("HasResetHelps", 0) == 1;
    claimedJoinReward = DB::GetInt("ClaimedJoinReward", 0) == 1;
    hasJoinReward = DB::GetInt("HasJoinReward", 0) == 1;
    // Takes the present stage as the starting point, so that only stages gained from here on count
    // as a change.
    changedStage = LocalUser::Current().AvailabeStage;
    MessageCenter& bus = MessageCenter::Instance();
    bus.AddListener(MessageName::ON_NAME_CHANGE, MessageCenter::MessageNoParam::Bind(this, &TeamManager::SyncMemberName));
    bus.AddListener(MessageName::ON_STAGE_NUMBER_CHANGE, MessageCenter::MessageNoParam::Bind(this, &TeamManager::OnStageChange));
    bus.AddListener(MessageName::ON_BUY_BATTLE_PASS, MessageCenter::MessageNoParam::Bind(this, &TeamManager::SendBattlePassGift));
    LoadReplyFailedMessage();
}

// Lets loops treat the separate feed members as one list. The cases must cover 0 to kFeedCount -
// 1, because Update and InitData dereference the result for each of those indexes.
CloudDataState* TeamManager::Feed(int index) const {
    switch (index) {
        case 0: return teamState.get();
        case 1: return memberState.get();
        case 2: return receiveTeamMessageState.get();
        case 3: return sendTeamMessageState.get();
        case 4: return receivePersonalMessageState.get();
        case 5: return sendPersonalMessageState.get();
        case 6: return joinTeamsState.get();
        default: return nullptr;
    }
}

// A feed that has not been made is in no state, so the answer is false.
bool TeamManager::Is(const std::unique_ptr<CloudDataState>& feed, RequestState state) {
    return feed && feed->GetState() == state;
}

void TeamManager::RequestData() {
    if (!isActive || !initData) return;
    // One copy of the id serves all three team requests, so they ask about the same team even if
    // the user's id changes in between.
    const std::string teamId = LocalUser::Current().GetTeamId();
    if (teamState->NeedRefresh()) RefreshTeam(teamId);
    if (memberState->NeedRefresh()) RefreshMembers(teamId);
    if (receiveTeamMessageState->NeedRefresh()) RefreshReceiveTeamMessage(teamId);
    if (receivePersonalMessageState->NeedRefresh()) RefreshReceivePersonalMessage();
    if (sendTeamMessageState->NeedRefresh()) RefreshSendTeamMessage();
    if (sendPersonalMessageState->NeedRefresh()) RefreshSendPersonalMessage();
    if (joinTeamsState->NeedRefresh()) RefreshJoinTeams();

    // Starting a feed sets it to Requesting, and OnDataStateChange then clears allDataChecked. The
    // flag is therefore still true here only if everything was checked before and no feed was due.
    const bool checked = allDataChecked;
    if (checked) {
        onDataChecked.Fire();
    } else {
        onDataRequesting.Fire();
    }
    allDataChecked = checked;

    if (Is(memberState, RequestState::Checked)) ResetMemberHelps();
    // The prune compares the stored ids with both lists, so it waits until both feeds have passed
    // their checks.
    if (Is(receiveTeamMessageState, RequestState::Checked) && Is(receivePersonalMessageState, RequestState::Checked)) {
        RefreshReplyFailedMessage();
    }
    SaveReplyFailedMessage();
}

// Every screen state shows its windows through the one window manager.
bool TeamManager::NoPopOpen() {
    // A missing window manager counts as no pop-up, so it does not hold up the automatic leave.
    const UIWindowManager* windows = UIWindowManager::Instance;
    return windows == nullptr || windows->CurrentPop() == nullptr;
}

void TeamManager::Update() {
    if (!isActive || !initData) return;
    // This stands before the allDataChecked return because the leave may have to wait for a pop-up
    // to close long after the feeds are done. The flag is cleared first so that one detection
    // starts one leave.
    if (needLeaveTeam && NoPopOpen()) {
        needLeaveTeam = false;
        AutoLeaveTeam();
    }
    // Nothing is left to check until a feed goes to Requesting again and clears the flag.
    if (allDataChecked) return;
    // The team comes first because its check can drop the team id. It sets Checked directly, so a
    // waiting member feed can pass its own check in the same frame.
    if (Is(teamState, RequestState::RequestSuccess)) CheckTeam();
    if (Is(memberState, RequestState::RequestSuccess) && Is(teamState, RequestState::Checked)) CheckMembers();
    if (Is(sendTeamMessageState, RequestState::RequestSuccess)) CheckSendTeamMessage();
    if (Is(receivePersonalMessageState, RequestState::RequestSuccess)) CheckReceivePersonalMessage();
    if (Is(sendPersonalMessageState, RequestState::RequestSuccess)) CheckSendPersonalMessage();
    // The chat check comes last: it runs only when the members and both lists of own sent messages
    // have been checked.
    if (Is(receiveTeamMessageState, RequestState::RequestSuccess) && Is(memberState, RequestState::Checked) &&
        Is(sendPersonalMessageState, RequestState::Checked) && Is(sendTeamMessageState, RequestState::Checked)) {
        CheckReceiveTeamMessage();
    }
    // A join waits for three feeds only: members, own team messages and received direct messages.
    // While one of them is still under way and none has failed, the request stays pending for the
    // next frame.
    if (hasJoinRequest) {
        if (Is(memberState, RequestState::Checked) && Is(sendTeamMessageState, RequestState::Checked) &&
            Is(receivePersonalMessageState, RequestState::Checked)) {
            // Cleared before the call, so the request is processed once and a new one made during
            // the call is not lost.
            hasJoinRequest = false;
            ProcessJoinTeam();
        } else if (Is(memberState, RequestState::RequestFail) || Is(sendTeamMessageState, RequestState::RequestFail) ||
                   Is(receivePersonalMessageState, RequestState::RequestFail)) {
            // One failed feed is enough to end the wait, even if the other two are checked.
            hasJoinRequest = false;
            Answer(onJoinTeam, TeamResult::NetworkError);
        }
    }
    // One feed in any other state, a failed one included, holds back the notification.
    for (int i = 0; i < kFeedCount; ++i) {
        if (Feed(i)->GetState() != RequestState::Checked) return;
    }
    onDataChecked.Fire();
    allDataChecked = true;
}

void TeamManager::CheckTeam() {
    teamState->SetState(RequestState::Checked);
    if (HasTeamId() && !currentTeam) LocalUser::Current().SetTeamId("");
}

void TeamManager::OnDataStateChange(RequestState state) {
    // Only these two states matter here. RequestSuccess and Checked are picked up by Update, which
    // polls the feeds.
    if (state == RequestState::RequestFail) {
        onDataRequestFail.Fire();
    } else if (state == RequestState::Requesting) {
        allDataChecked = false;
    }
}

// ---- feed requests ----

void TeamManager::RefreshTeam(const std::string& teamId, ResultCallback onComplete) {
    // Before InitData there is no feed to track the request, so it is refused without asking the
    // backend. The other feed requests begin with the same test.
    if (!teamState) return Answer(onComplete, TeamResult::NetworkError);
    teamState->SetState(RequestState::Requesting);
    Ask(TeamDataTable, CloudQuery(CloudClause::Equals("_id", teamId)),
        [this, life = Life(), onComplete = std::move(onComplete)](std::optional<Records> records) {
            if (life.expired()) return;
            if (!records) {
                teamState->SetState(RequestState::RequestFail);
                return Answer(onComplete, TeamResult::NetworkError);
            }
            teamState->SetState(RequestState::RequestSuccess);
            // No record is still a successful request: the feed stays at RequestSuccess, so Update
            // goes on to CheckTeam, while the caller hears NotFindTeam.
            if (records->empty()) return Answer(onComplete, TeamResult::NotFindTeam);
            auto found = Typed<TeamInfo>(*records, 1);
            if (found.empty()) return Answer(onComplete, TeamResult::NotFindTeam);
            currentTeam = std::move(found.front());
            Answer(onComplete, TeamResult::Success);
        });
}

void TeamManager::RefreshMembers(const std::string& teamId, ResultCallback onComplete) {
    if (!memberState) return Answer(onComplete, TeamResult::NetworkError);
    Fetch(Life(), memberState.get(), TeamMemberTable, CloudClause::Equals("teamId", teamId),
          [this, teamId](const Records& records) {
              // The list and the id of its team change together, and only on success. After a
              // failed request both still describe the team fetched before.
              teamMembers = Typed<TeamMember>(records);
              m_membersTeamId = teamId;
          },
          std::move(onComplete));
}

void TeamManager::RefreshReceiveTeamMessage(const std::string& teamId, ResultCallback onComplete) {
    if (!receiveTeamMessageState) return Answer(onComplete, TeamResult::NetworkError);
    Fetch(Life(), receiveTeamMessageState.get(), TeamMessageTable, CloudClause::Equals("teamId", teamId),
          [this](const Records& records) { receiveTeamMessages = Typed<TeamMessage>(records); }, std::move(onComplete));
}

void TeamManager::RefreshSendTeamMessage(ResultCallback onComplete) {
    if (!sendTeamMessageState) return Answer(onComplete, TeamResult::NetworkError);
    // Selects by author and not by team, so the list can hold the player's messages to more than
    // one team.
    Fetch(Life(), sendTeamMessageState.get(), TeamMessageTable, CloudClause::Equals("userId", Account()),
          [this](const Records& records) { sendTeamMessages = Typed<TeamMessage>(records); }, std::move(onComplete));
}

void TeamManager::RefreshSendPersonalMessage(ResultCallback onComplete) {
    if (!sendPersonalMessageState) return Answer(onComplete, TeamResult::NetworkError);
    Fetch(Life(), sendPersonalMessageState.get(), PersonalMessageTable, CloudClause::Equals("userId", Account()),
          [this](const Records& records) { sendPersonalMessages = Typed<PersonalMessage>(records); },
          std::move(onComplete));
}

void TeamManager::RefreshReceivePersonalMessage(ResultCallback onComplete) {
    if (!receivePersonalMessageState) return Answer(onComplete, TeamResult::NetworkError);
    Fetch(Life(), receivePersonalMessageState.get(), PersonalMessageTable, CloudClause::Equals("addressee", Account()),
          [this](const Records& records) {
              // Both lists come from this one query, so both are emptied first; otherwise messages
              // gone from the backend would stay, and the others would be added twice. Messages of
              // other types are left out.
              receiveLivesMessages.clear();
              receiveBlackListMessages.clear();
              for (auto& message : Typed<PersonalMessage>(records)) {
                  if (message->messageType() == PersonalMessageType::GiveLives) {
                      receiveLivesMessages.push_back(std::move(message));
                  } else if (message->messageType() == PersonalMessageType::Blacklist) {
                      receiveBlackListMessages.push_back(std::move(message));
                  }
              }
          },
          std::move(onComplete));
}

// Works in two requests: a count of the matching teams, then one page of them. The feed stays at
// Requesting across both, and a failure of either ends it at RequestFail.
void TeamManager::RefreshJoinTeams(ResultCallback onComplete) {
    if (!joinTeamsState) return Answer(onComplete, TeamResult::NetworkError);
    joinTeamsState->SetState(RequestState::Requesting);
    const TeamConfig& config = TeamConfig::Instance();
    std::vector<std::optional<CloudClause>> clauses;
    if (!joinIgnoreLanguage) clauses.emplace_back(CloudClause::Equals("language", LocalizationManager::GetRankLanguage()));
    // Both limits are strict. With a capacity of 30, a team of 29 is offered and a full one is
    // not; a team requiring level 50 is offered from stage 51.
    clauses.emplace_back(CloudClause::LessThan("memberCount", config.teamCapacity));
    clauses.emplace_back(CloudClause::LessThan("requiredLevel", LocalUser::Current().AvailabeStage));
    const CloudClause clause = CloudClause::And(clauses);
    // A configured length of zero or less still asks for one team.
    const int length = std::max(1, config.teamListLength);
    // Count does not go through Ask, so the login test is made here as well.
    if (!LoggedIn()) {
        joinTeamsState->SetState(RequestState::RequestFail);
        return Answer(onComplete, TeamResult::NetworkError);
    }
    CloudBucket::Make(TeamDataTable, BucketScope::Application)
        ->Count(CloudQuery(clause), [this, life = Life(), clause, length, onComplete = std::move(onComplete)](
                                        int count, const CloudRequestState& outcome) mutable {
            if (life.expired()) return;
            if (!outcome.IsSuccess()) {
                joinTeamsState->SetState(RequestState::RequestFail);
                return Answer(onComplete, TeamResult::NetworkError);
            }
            // A random page of the matching teams, so that players spread over them.
            const int offset = length < count ? platform::Random::range(0, count - length + 2) : 0;
            // The page uses the same clause as the count, so the offset refers to the same
            // selection of teams.
            CloudQuery query(clause);
            query.Limit(length);
            // The key is written as length/offset: a length of 20 and an offset of 40 give
            // "20/40".
            query.NextPaginationKey(std::to_string(length) + "/" + std::to_string(offset));
            Ask(TeamDataTable, std::move(query),
                [this, life, length, onComplete = std::move(onComplete)](std::optional<Records> records) {
                    if (life.expired()) return;
                    if (!records) {
                        joinTeamsState->SetState(RequestState::RequestFail);
                        return Answer(onComplete, TeamResult::NetworkError);
                    }
                    // This feed has no check step in Update, so it goes straight to Checked; left
                    // at RequestSuccess, it would keep allDataChecked from ever becoming true.
                    joinTeamsState->SetState(RequestState::Checked);
                    joinTeams = Typed<TeamInfo>(*records, static_cast<size_t>(length));
                    Answer(onComplete, TeamResult::Success);
                });
        });
}

// ---- switches and queries ----

void TeamManager::ResetRefreshTime() {
    for (int i = 0; i < kFeedCount; ++i) {
        // The feeds do not exist before InitData, and the call then has no effect.
        if (CloudDataState* feed = Feed(i)) {
            feed->ResetRefreshTime();
            feed->ResetState();
        }
    }
}

void TeamManager::SetIgnoreRefreshInterval(bool value) {
    // Kept in the manager as well, so that feeds made later by InitData start with it.
    ignoreRefreshInterval = value;
    for (int i = 0; i < kFeedCount; ++i) {
        if (CloudDataState* feed = Feed(i)) feed->SetIgnoreInterval(value);
    }
}

void TeamManager::SetJoinIgnoreLanguage(bool value) {
    joinIgnoreLanguage = value;
    // The present list was fetched under the old language rule, so its feed is reset to be asked
    // again under the new one.
    if (joinTeamsState) {
        joinTeamsState->ResetRefreshTime();
        joinTeamsState->ResetState();
    }
}

bool TeamManager::NoNetwork() {
    // A missing App or login manager counts as no network, and the order of the tests keeps either
    // null pointer from being read.
    const bool offline = App::Instance == nullptr || App::Instance->Net() == App::NetState::None;
    return offline || CloudLoginManager::Instance == nullptr ||
           CloudLoginManager::Instance->CurrLoginState != CloudLoginState::LoginSuccess;
}

// Waits for allDataChecked because CheckTeam may still drop the team id, which would change the
// answer.
bool TeamManager::NeedPopTeam() const { return isActive && !NoNetwork() && !HasTeamId() && allDataChecked; }

int TeamManager::GetPendingMessageCount() const {
    // The stored count may be left from an earlier team, so it is reported only while the player
    // has a team id and a loaded team.
    if (!HasTeamId() || !currentTeam) return 0;
    return pendingMessageCount;
}

void TeamManager::HasResetHelps(bool value) {
    // The member and the stored value change together; InitData reads the stored one back at the
    // next start. The two setters below work the same way.
    hasResetHelps = value;
    DB::SetInt("HasResetHelps", value ? 1 : 0);
}
void TeamManager::ClaimedJoinReward(bool value) {
    claimedJoinReward = value;
    DB::SetInt("ClaimedJoinReward", value ? 1 : 0);
}
void TeamManager::HasJoinReward(bool value) {
    hasJoinReward = value;
    DB::SetInt("HasJoinReward", value ? 1 : 0);
}

void TeamManager::RefreshMembersRetrying(const std::string& teamId, int attempts, ResultCallback onComplete) {
    // Each failure starts the next request from its own callback, with no delay. With attempts =
    // 3, calls run with 3, 2 and 1, and the third result is passed on whatever it is. A value of
    // zero or less still asks once.
    RefreshMembers(teamId, [this, life = Life(), teamId, attempts, onComplete = std::move(onComplete)](TeamResult result) {
        if (life.expired()) return;
        if (result != TeamResult::Success && attempts > 1) {
            return RefreshMembersRetrying(teamId, attempts - 1, onComplete);
        }
        Answer(onComplete, result);
    });
}

void TeamManager::RefreshReplyFailedMessage() {
    replyFailedMessage.RefreshReplyFailedMessage(receiveTeamMessages, receiveLivesMessages);
}

void TeamManager::AddTeamLives(const std::shared_ptr<PersonalMessage>& message, const ResultCallback& onComplete,
                               bool refresh) {
    // Tested before anything changes: with full hearts the gift stays in the list and on the
    // backend and can be accepted later.
    if (HeartManager::IsFullHeart()) return Answer(onComplete, TeamResult::LivesFull);
    HeartManager::AddHeart(1, "Team", refresh);
    // The caller may hand an entry of the list itself: hold the record before it leaves the list.
    const std::shared_ptr<PersonalMessage> taken = message;
    // Removes by pointer, so it takes out this very object and not another copy of the same
    // record.
    std::erase(receiveLivesMessages, taken);
    // The life is taken before the gift leaves the backend; a gift that stays there counts as
    // answered, so that it cannot be taken twice.
    if (taken && !taken->Id().empty()) {
        // The callback gets its own copy of the id, so it does not depend on the record when the
        // answer comes.
        const std::string id = taken->Id();
        // No delete can be sent without a login, so the id is noted at once, just as after a
        // failed delete.
        if (!LoggedIn()) {
            AddReplyFailedMessage(id);
        } else {
            taken->Delete([this, life = Life(), id](std::shared_ptr<CloudObject>, const CloudRequestState& outcome) {
                // The life check comes first, as the reply-failed store belongs to the manager.
                if (!life.expired() && !outcome.IsSuccess()) AddReplyFailedMessage(id);
            });
        }
    }
    // Does not wait for the delete: Success means that the heart was granted, not that the backend
    // has removed the gift.
    Answer(onComplete, TeamResult::Success);
}

}  // namespace tovanest
