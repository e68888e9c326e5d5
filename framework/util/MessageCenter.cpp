/*
 * Keeps listeners in two maps by event name, one for listeners that take a payload and one for
 * those that take none. Adding and removing build a changed copy of a name's list and swap it in,
 * while sending holds a shared pointer to the list it walks.
 */
#include "framework/util/MessageCenter.h"

#include <algorithm>

namespace tovanest {

namespace {

template <class L, class Map>
void Append(Map& map, std::string_view key, const L& listener) {
    if (!listener) return;
    auto it = map.find(key);
    if (it == map.end()) {
        // A new name starts with an empty list, so the copy below always has a source. The key
        // string is built only here.
        it = map.emplace(std::string(key), std::make_shared<const std::vector<L>>()).first;
    }
    auto next = std::make_shared<std::vector<L>>(*it->second);
    next->push_back(listener);
    it->second = std::move(next);
}

template <class L, class Map>
void RemoveLast(Map& map, std::string_view key, const L& listener) {
    auto it = map.find(key);
    if (it == map.end()) return;
    const std::vector<L>& current = *it->second;
    auto found = std::find(current.rbegin(), current.rend(), listener);
    if (found == current.rend()) return;
    auto next = std::make_shared<std::vector<L>>(current);
    // Turns the reverse iterator into a forward index. In A, B, A a search for A stops at once,
    // the distance to rend is 3, and index 2 is erased.
    next->erase(next->begin() + (std::distance(found, current.rend()) - 1));
    it->second = std::move(next);
}

// Returns the pointer by value, so the list outlives its map entry. An unknown name gives null,
// which SendMessage skips.
template <class L, class Map>
std::shared_ptr<const std::vector<L>> Snapshot(const Map& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

MessageCenter& MessageCenter::Instance() {
    static MessageCenter instance;
    return instance;
}

void MessageCenter::AddListener(std::string_view key, const Message& listener) {
    Append(dictMessage, key, listener);
}

void MessageCenter::AddListener(std::string_view key, const MessageNoParam& listener) {
    Append(dictMessageNoParam, key, listener);
}

void MessageCenter::RemoveListener(std::string_view key, const Message& listener) {
    RemoveLast(dictMessage, key, listener);
}

void MessageCenter::RemoveListener(std::string_view key, const MessageNoParam& listener) {
    RemoveLast(dictMessageNoParam, key, listener);
}

void MessageCenter::SendMessage(std::string_view key, const Args& value) {
    // Each list is held for the whole of its turn, so changes made by the listeners (even a
    // ClearMessage) leave the running turn alone.
    if (auto payloadListeners = Snapshot<Message>(dictMessage, key)) {
        for (const Message& listener : *payloadListeners) listener(value);
    }
    if (auto plainListeners = Snapshot<MessageNoParam>(dictMessageNoParam, key)) {
        for (const MessageNoParam& listener : *plainListeners) listener();
    }
}

void MessageCenter::ClearMessage() {
    dictMessage.clear();
    dictMessageNoParam.clear();
}

}  // namespace tovanest
