/*
 * Keeps the set of ids in step with the local store through a changed flag: loading lowers it,
 * adding a new id raises it, and saving lowers it once the store accepts.
 */
#include "social/ReplyFailedMessageStore.h"

#include <vector>

#include "framework/data/DB.h"

namespace tovanest {

void ReplyFailedMessageStore::LoadReplyFailedMessage() {
    // Ids still waiting to be stored are lost here, so load before adding.
    replyFailedMessage.clear();
    replyFailedMessageChanged = false;
    if (!DB::HasKey(kKey)) return;
    for (std::string& id : DB::GetStringArray(kKey)) {
        if (!id.empty()) replyFailedMessage.insert(std::move(id));
    }
}

void ReplyFailedMessageStore::AddReplyFailedMessage(const std::string& messageId) {
    // A known id returns before the save.
    if (messageId.empty() || !replyFailedMessage.insert(messageId).second) return;
    replyFailedMessageChanged = true;
    SaveReplyFailedMessage();
}

void ReplyFailedMessageStore::SaveReplyFailedMessage() {
    if (!replyFailedMessageChanged) return;
    if (replyFailedMessage.empty()) {
        DB::DeleteKey(kKey);
        replyFailedMessageChanged = false;
        return;
    }
    const std::vector<std::string> ids(replyFailedMessage.begin(), replyFailedMessage.end());
    if (DB::SetStringArray(kKey, ids)) replyFailedMessageChanged = false;
}

}  // namespace tovanest
