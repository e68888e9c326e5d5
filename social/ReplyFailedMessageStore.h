#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tovanest {

// The ids of team and personal messages whose reward was already paid while the record that
// proves it never reached the backend (a gift or claim not saved, a taken gift not deleted). Every
// id in it counts as answered, so the reward cannot be taken twice. It is kept on the device and
// written the moment it changes; the key goes when the set is empty.
class ReplyFailedMessageStore {
public:
    // The stored key: the ids joined by line feeds.
    static constexpr const char* kKey = "TeamReplyFailedMessage";

    std::set<std::string, std::less<>> replyFailedMessage;
    // The set differs from the stored copy (a write was refused and waits for the next save).
    bool replyFailedMessageChanged = false;
    // The set was pruned in this run of the game.
    bool replyFailedMessageRefreshed = false;

    // The stored ids, or none.
    void LoadReplyFailedMessage();
    // Adds an id (a second add changes nothing) and stores the set at once.
    void AddReplyFailedMessage(const std::string& messageId);
    bool Contains(std::string_view messageId) const { return replyFailedMessage.find(messageId) != replyFailedMessage.end(); }

    // Drops every id that is no longer the id of a received team entry nor of a received gifted
    // life, once per run, and only while both lists hold entries; then stores the set. The lists
    // hold records (pointers to them) that answer Id().
    template <class TeamList, class LivesList>
    void RefreshReplyFailedMessage(const TeamList& receiveTeamMessages, const LivesList& receiveLivesMessages) {
        if (replyFailedMessageRefreshed || replyFailedMessage.empty() || receiveTeamMessages.empty() ||
            receiveLivesMessages.empty()) {
            return;
        }
        std::set<std::string, std::less<>> kept;
        for (const auto& entry : receiveTeamMessages) {
            if (entry && Contains(entry->Id())) kept.insert(entry->Id());
        }
        for (const auto& entry : receiveLivesMessages) {
            if (entry && Contains(entry->Id())) kept.insert(entry->Id());
        }
        if (kept.size() != replyFailedMessage.size()) {
            replyFailedMessage = std::move(kept);
            replyFailedMessageChanged = true;
        }
        replyFailedMessageRefreshed = true;
        SaveReplyFailedMessage();
    }

    // Stores the set when it changed: the ids under kKey, or no key at all for an empty set. A
    // refused write keeps the set marked changed, to be tried at the next save.
    void SaveReplyFailedMessage();
};

}  // namespace tovanest
