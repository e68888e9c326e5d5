#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Delegate.h"

namespace tovanest {

// The game's named publish/subscribe bus. Listeners register under an event name (the constants
// of MessageName); the owner of a change sends the event by name with a payload of values.
//
// Each name keeps two ordered lists, one per listener kind. Lists are replaced, never changed in
// place, so a send keeps the list it started with: a listener that adds or removes listeners of
// the kind that is running changes only later sends. The no-payload list is taken when its turn
// comes, after every payload listener ran. A listener that throws stops the send and the
// exception reaches the sender. Main thread only; nested sends are fine.
class MessageCenter {
public:
    using Args = std::vector<std::any>;
    // A listener that receives the payload.
    using Message = Delegate<void(const Args&)>;
    // A listener that takes no argument.
    using MessageNoParam = Delegate<void()>;

    // The single bus, created on first use.
    static MessageCenter& Instance();

    MessageCenter(const MessageCenter&) = delete;
    MessageCenter& operator=(const MessageCenter&) = delete;

    // Appends the listener to the name's list (adding an equal one twice makes it run twice).
    // None is ignored.
    void AddListener(std::string_view key, const Message& listener);
    void AddListener(std::string_view key, const MessageNoParam& listener);
    // Takes the last equal listener out of the name's list; nothing when none is equal or the
    // name is unknown. A list that becomes empty stays, with no listeners.
    void RemoveListener(std::string_view key, const Message& listener);
    void RemoveListener(std::string_view key, const MessageNoParam& listener);

    // Calls the name's payload listeners with `value` in the order they were added, then its
    // no-payload listeners. An unknown name does nothing.
    void SendMessage(std::string_view key, const Args& value = {});

    // Forgets every listener of every name.
    void ClearMessage();

private:
    MessageCenter() = default;

    template <class L>
    using ListenerMap = std::map<std::string, std::shared_ptr<const std::vector<L>>, std::less<>>;

    ListenerMap<Message> dictMessage;
    ListenerMap<MessageNoParam> dictMessageNoParam;
};

}  // namespace tovanest
