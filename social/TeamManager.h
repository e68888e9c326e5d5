#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/CloudDataState.h"
#include "framework/util/Singleton.h"
#include "platform/text/DateTime.h"
#include "social/ReplyFailedMessageStore.h"
#include "social/TeamDataEvent.h"
#include "social/TeamEventHandle.h"

namespace tovanest {

class CloudObject;
class TeamInfo;
class TeamMember;
class TeamMessage;
class PersonalMessage;
enum class TeamResult : int;
enum class MemberType : int;
enum class TeamMessageType : int;
enum class PersonalMessageType : int;

inline constexpr char kDuplicateTeamManager[] = "重复的单例:TeamManager";

// The process-wide owner of what this client knows about teams: the player's team and own
// membership, the member list, the team chat and the direct messages, the suggested and searched
// team lists. Seven feeds keep them fresh from the four team tables; the per-frame Update runs a
// check step on each feed's fresh data in a fixed order. Made once by the start screen; the home
// map drives it (DetectActive on preload, InitData and RequestData on load, Update each frame).
// Main thread only: every backend answer arrives on it through the frame loop.
//
// The work is split over several files, one per concern: TeamManager.cpp (activation, feeds,
// per-frame update), TeamManagerUpkeep.cpp (member check, weekly cycle, score, automatic leave,
// name sync), TeamManagerMembership.cpp and TeamManagerJoin.cpp (founding, joining, leaving,
// join approvals, gifts, join reward), TeamManagerMessages.cpp (messages, chat, result texts).
class TeamManager : public Singleton<TeamManager, kDuplicateTeamManager> {
public:
    using ResultCallback = std::function<void(TeamResult)>;
    using MessageCallback = std::function<void(std::shared_ptr<TeamMessage>, TeamResult)>;
    using RequestState = CloudDataState::RequestState;

    // Throws "重复的单例:TeamManager" when one exists.
    TeamManager();
    TeamManager(const TeamManager&) = delete;
    TeamManager& operator=(const TeamManager&) = delete;
    ~TeamManager();

    static inline TeamManager*& Instance = s_instance;

    // ---- the team tables (all of application scope) ----
    static constexpr const char* TeamDataTable = "TeamDataTable";
    static constexpr const char* TeamMemberTable = "TeamMemberTable";
    static constexpr const char* TeamMessageTable = "TeamMessageTable";
    static constexpr const char* PersonalMessageTable = "PersonalMessageTable";

    // Where the player's current way into a team began, for the join's analytics (HELP: the lives
    // window); the home screen resets it whenever a page other than the team page shows.
    enum class ESource : int { UNKNOW = 0, FTUE = 1, HELP = 2 };

    // ======== activation, feeds, per-frame update (TeamManager.cpp) ========

    bool isActive = false;
    bool initData = false;
    // The player's team while in one; otherwise the team last opened from a team list.
    std::shared_ptr<TeamInfo> currentTeam;
    // The player's own record in currentTeam; keeps its last value when the player is not found.
    std::shared_ptr<TeamMember> currentMember;
    std::vector<std::shared_ptr<TeamMember>> teamMembers;
    std::vector<std::shared_ptr<TeamMessage>> receiveTeamMessages;
    std::vector<std::shared_ptr<TeamMessage>> sendTeamMessages;
    std::vector<std::shared_ptr<PersonalMessage>> receiveLivesMessages;
    std::vector<std::shared_ptr<PersonalMessage>> receiveBlackListMessages;
    std::vector<std::shared_ptr<PersonalMessage>> sendPersonalMessages;
    std::vector<std::shared_ptr<TeamInfo>> joinTeams;
    std::vector<std::shared_ptr<TeamInfo>> searchTeams;

    // The seven feeds, made by InitData (none before).
    std::unique_ptr<CloudDataState> teamState;
    std::unique_ptr<CloudDataState> memberState;
    std::unique_ptr<CloudDataState> receiveTeamMessageState;
    std::unique_ptr<CloudDataState> sendTeamMessageState;
    std::unique_ptr<CloudDataState> receivePersonalMessageState;
    std::unique_ptr<CloudDataState> sendPersonalMessageState;
    std::unique_ptr<CloudDataState> joinTeamsState;

    TeamDataEvent onDataRequesting;
    TeamDataEvent onDataChecked;
    TeamDataEvent onDataRequestFail;
    // All seven feeds are checked and onDataChecked has fired since the last fetch began.
    bool allDataChecked = false;

    // A join waits for its feeds; onJoinTeam gets its answer.
    bool hasJoinRequest = false;
    ResultCallback onJoinTeam;

    bool hasResetHelps = false;
    bool claimedJoinReward = false;
    bool hasJoinReward = false;
    // Sunday 00:00 of the current week on the server clock.
    platform::DateTime lastSunday = platform::DateTime::MinValue;
    // The member check found the player beyond the team's capacity.
    bool needLeaveTeam = false;
    // The available stage when the team score was last adjusted.
    int changedStage = 0;
    bool ignoreRefreshInterval = false;
    bool joinIgnoreLanguage = false;
    ESource JoinTeamSource = ESource::UNKNOW;

    // On every preload of the home map: open when the teams switch is on and the available stage
    // has reached the open stage.
    void DetectActive();
    bool IsActive() const { return isActive; }
    // Once per process, when active: the feeds, the week, the stored flags, the listeners.
    void InitData();
    // Starts every feed that is due; tells the pages whether they wait or may show.
    void RequestData();
    // The per-frame step while the home map is current.
    void Update();

    // Feed requests; each sets its feed to Requesting, asks once and answers onComplete (when
    // given) with Success, NetworkError or (the team) NotFindTeam.
    void RefreshTeam(const std::string& teamId, ResultCallback onComplete = nullptr);
    void RefreshMembers(const std::string& teamId, ResultCallback onComplete = nullptr);
    void RefreshReceiveTeamMessage(const std::string& teamId, ResultCallback onComplete = nullptr);
    void RefreshSendTeamMessage(ResultCallback onComplete = nullptr);
    void RefreshReceivePersonalMessage(ResultCallback onComplete = nullptr);
    void RefreshSendPersonalMessage(ResultCallback onComplete = nullptr);
    void RefreshJoinTeams(ResultCallback onComplete = nullptr);
    // The member request asked again, up to `attempts` times in all, until one answers; the leave
    // uses it so that a passing failure does not leave the team without a successor.
    void RefreshMembersRetrying(const std::string& teamId, int attempts, ResultCallback onComplete = nullptr);
    static constexpr int kLeaveRefreshAttempts = 3;

    // The pages' notifications. The handle holds the registration: once it is released or gone,
    // the handler is never called again.
    [[nodiscard]] TeamEventHandle AddOnDataRequesting(TeamDataEvent::Handler handler) { return onDataRequesting.Add(std::move(handler)); }
    [[nodiscard]] TeamEventHandle AddOnDataChecked(TeamDataEvent::Handler handler) { return onDataChecked.Add(std::move(handler)); }
    [[nodiscard]] TeamEventHandle AddOnDataRequestFail(TeamDataEvent::Handler handler) { return onDataRequestFail.Add(std::move(handler)); }
    // The change action of every feed.
    void OnDataStateChange(RequestState state);
    // Every feed back to None and never refreshed.
    void ResetRefreshTime();
    void SetIgnoreRefreshInterval(bool value);
    bool GetIgnoreRefreshInterval() const { return ignoreRefreshInterval; }
    void SetJoinIgnoreLanguage(bool value);
    bool GetJoinIgnoreLanguage() const { return joinIgnoreLanguage; }
    // No network, or not logged in to the backend.
    static bool NoNetwork();
    // Logged in to the backend: without it no team request is sent, and each fails at once.
    static bool LoggedIn();
    bool NeedPopTeam() const;
    int GetPendingMessageCount() const;
    // The player's team id is not empty or white space.
    static bool HasTeamId();
    // The team's feed check: drops a team id whose team record is gone.
    void CheckTeam();

    const std::vector<std::shared_ptr<TeamInfo>>& GetJoinTeams() const { return joinTeams; }
    const std::vector<std::shared_ptr<TeamInfo>>& GetSearchTeams() const { return searchTeams; }
    const std::vector<std::shared_ptr<TeamMember>>& GetTeamMembers() const { return teamMembers; }
    const std::shared_ptr<TeamInfo>& GetCurrentTeam() const { return currentTeam; }
    void SetCurrentTeam(std::shared_ptr<TeamInfo> teamInfo) { currentTeam = std::move(teamInfo); }
    const std::shared_ptr<TeamMember>& GetCurrentMember() const { return currentMember; }
    const std::vector<std::shared_ptr<TeamMessage>>& SendTeamMessages() const { return sendTeamMessages; }
    const std::vector<std::shared_ptr<TeamMessage>>& ReceiveTeamMessage() const { return receiveTeamMessages; }
    const std::vector<std::shared_ptr<PersonalMessage>>& ReceiveLivesMessages() const { return receiveLivesMessages; }
    platform::DateTime LastSunday() const { return lastSunday; }
    bool HasResetHelps() const { return hasResetHelps; }
    bool ClaimedJoinReward() const { return claimedJoinReward; }
    bool HasJoinReward() const { return hasJoinReward; }
    // Each also stores its int ("HasResetHelps", "ClaimedJoinReward", "HasJoinReward": 1 / 0).
    void HasResetHelps(bool value);
    void ClaimedJoinReward(bool value);
    void HasJoinReward(bool value);

    // ======== upkeep: member check, weekly cycle, score (TeamManagerUpkeep.cpp) ========

    // The member feed's check step.
    void CheckMembers();
    void RefreshLastSunday();
    // The player's own weekly help reset, once per Sunday.
    void ResetMemberHelps();
    // "ON_STAGE_NUMBER_CHANGE": the own level and the team score in the client copies.
    void OnStageChange();
    // The stage change since the last call.
    int GetChangeStage();
    // "ON_NAME_CHANGE": the own record takes the new nickname.
    void SyncMemberName();
    // Leaves a team whose capacity the player is beyond.
    void AutoLeaveTeam();

    // ======== membership operations (teamops: TeamManagerMembership.cpp, TeamManagerJoin.cpp) ========

    static void SaveCloudObject(const std::shared_ptr<CloudObject>& record, ResultCallback onComplete = nullptr);
    static void DeleteCloudObject(const std::shared_ptr<CloudObject>& record, ResultCallback onComplete = nullptr);
    void CreateTeam(const std::shared_ptr<TeamInfo>& editInfo, ResultCallback onComplete = nullptr);
    void CreateMember(MemberType memberType, ResultCallback onComplete = nullptr);
    void SaveTeamInfo(const std::shared_ptr<TeamInfo>& editInfo, ResultCallback onComplete = nullptr);
    void JoinTeam(ResultCallback onComplete = nullptr);
    void ProcessJoinTeam();
    void LeaveTeam(ResultCallback onComplete = nullptr);
    void KickOutMember(const std::shared_ptr<TeamMember>& teamMember, ResultCallback onComplete = nullptr);
    void SetCoLeader(const std::shared_ptr<TeamMember>& teamMember, ResultCallback onComplete = nullptr);
    void RefreshSearchTeams(const std::string& searchValue, ResultCallback onComplete = nullptr);
    // Leaves the team when the player is in one (the developer panel's data wipe); onComplete
    // hears the leave's answer, or Success at once without a team to leave.
    void ClearData(ResultCallback onComplete = nullptr);
    static int GetRequiredLevelCount();
    static int GetRequiredLevel(int requiredLevelIndex);
    static int GetRequiredLevelIndex(int level);
    static int GetNextRequiredLevel();

    // ======== messages: chat, lives, join requests, gifts (teammsg: TeamManagerMessages.cpp) ========

    // The player's own current lives request.
    std::shared_ptr<TeamMessage> lastLiveMessage;
    platform::DateTime tempTimeSpan = platform::DateTime::MinValue;
    // The chat-text cool-down, on the server clock.
    platform::DateTime dialogMessageSendTime = platform::DateTime::MinValue;
    int dialogMessageSendInterval = 10;
    int pendingMessageCount = 0;
    // Own records whose save has not completed.
    std::vector<std::shared_ptr<TeamMessage>> sendingTeamMessage;
    std::vector<std::shared_ptr<PersonalMessage>> sendingPersonalMessage;

    void SendTeamMessage(TeamMessageType type, const std::string& content, const std::string& fromMessage,
                         MessageCallback onComplete = nullptr);
    void SendPersonalMessage(PersonalMessageType type, const std::string& addressee, const std::string& fromMessage,
                             const std::string& content, ResultCallback onComplete = nullptr);
    void SendDialogMessage(const std::string& content, ResultCallback onComplete = nullptr);
    void SendBlacklistMessage(const std::shared_ptr<TeamMember>& teamMember, ResultCallback onComplete = nullptr);
    void CheckSendTeamMessage();
    void CheckSendPersonalMessage();
    void CheckReceivePersonalMessage();
    void CheckReceiveTeamMessage();
    // The localised text shown for a result.
    static std::string GetResultContent(TeamResult result);
    // The player has answered this lives request: a gift of lives for it was sent, or its save
    // failed after the reward was paid (the id is in the reply-failed set).
    bool HasSendLives(const std::shared_ptr<TeamMessage>& message) const;

    // ======== join approvals, battle-pass gifts, join reward (teamops: TeamManagerJoin.cpp) ========

    void SendRequestJoinMessage(ResultCallback onComplete = nullptr);
    void AgreeJoinMessage(const std::shared_ptr<TeamMessage>& message, ResultCallback onComplete = nullptr);
    void DisagreeJoinMessage(const std::shared_ptr<TeamMessage>& message, ResultCallback onComplete = nullptr);
    void CheckJoinMessageState(const std::shared_ptr<TeamMessage>& message);
    // "ON_BUY_BATTLE_PASS": posts a gift to the team.
    void SendBattlePassGift();
    void SendClaimBattlePassGiftMessage(const std::shared_ptr<TeamMessage>& fromMessage, ResultCallback onComplete = nullptr);
    bool HasClaimGift(const std::shared_ptr<TeamMessage>& message) const;
    bool SendJoinReward();
    // An agreed request is being joined; a second agreement waits for the next check.
    bool joiningAgreedTeam = false;

    // ======== reply-failed message store (ReplyFailedMessageStore over "TeamReplyFailedMessage") ========

    // Ids of messages answered with a reward whose proving record did not reach the backend;
    // stored the moment an id comes in.
    ReplyFailedMessageStore replyFailedMessage;
    void LoadReplyFailedMessage() { replyFailedMessage.LoadReplyFailedMessage(); }
    // The once-per-run prune over the chat and the received gifted lives.
    void RefreshReplyFailedMessage();
    void SaveReplyFailedMessage() { replyFailedMessage.SaveReplyFailedMessage(); }
    void AddReplyFailedMessage(const std::string& messageId) { replyFailedMessage.AddReplyFailedMessage(messageId); }
    bool IsReplyFailed(std::string_view messageId) const { return replyFailedMessage.Contains(messageId); }

    // ======== lives gifts (the lives window) ========

    // Accepts one gifted life: unless the hearts are full it grants a heart ("Team"; the heart
    // event only with `refresh`), the message leaves receiveLivesMessages and is deleted on the
    // backend (its id joins the reply-failed ids when that fails); LivesFull otherwise. The answer
    // comes at once.
    void AddTeamLives(const std::shared_ptr<PersonalMessage>& message, const ResultCallback& onComplete, bool refresh);

private:
    static constexpr int kFeedCount = 7;
    static bool Is(const std::unique_ptr<CloudDataState>& feed, RequestState state);
    // The current screen state shows no pop-up window.
    static bool NoPopOpen();
    // The team whose members teamMembers holds.
    std::string m_membersTeamId;
    // Whether this manager still lives when an answer arrives.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    std::weak_ptr<int> Life() const { return m_life; }
    // The feeds in table order (none before InitData).
    CloudDataState* Feed(int index) const;

    // ---- membership and join helpers (TeamManagerMembership.cpp, TeamManagerJoin.cpp) ----
    // Takes back a founding whose price could not be paid: both records and the team id.
    void UndoFounding(const std::shared_ptr<TeamInfo>& team);
    // The team's member count: its record's, or more when the member feed fetched more of it.
    int FetchedMemberCount(const TeamInfo& team) const;
    // The leave once the members are read again: the lead handed on, or the emptied team deleted.
    void HandOnAfterLeave(const std::shared_ptr<TeamInfo>& team, const std::shared_ptr<TeamMember>& own,
                          ResultCallback answer);
    void AnswerJoinMessage(const std::shared_ptr<TeamMessage>& message, const std::string& state, ResultCallback onComplete);
};

}  // namespace tovanest
