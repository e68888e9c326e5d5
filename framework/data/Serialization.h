#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "framework/services/GameDebug.h"
#include "platform/json/Record.h"

namespace tovanest {

// Serialisable wrappers for a list (Serialization<T>) and for a dictionary
// (Serialization<TKey, TValue>).
template<class... Ts>
class Serialization;

// A list: {"target": [T, ...]}.
template<class T>
class Serialization<T> {
public:
    std::vector<T> target;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(target)};
};

// A dictionary stored as two parallel lists: {"keys": [...], "values": [...]}. `target` lives in
// memory only; the hooks move the pairs between it and the two lists. The dictionary enumerates
// its keys in ascending order, so that is the order of the stored lists.
template<class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;
    std::map<TKey, TValue> target;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(keys), PJ_FIELD(values)};

    // Before writing: the lists become the dictionary's keys and values, keys[i] with values[i].
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(target.size());
        values.reserve(target.size());
        for (const auto& [key, value] : target) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // After reading: a new dictionary of the first n pairs, n the shorter list's length. A key
    // stored twice is bad data: it is logged and its first pair kept.
    void OnAfterDeserialize() {
        std::map<TKey, TValue> rebuilt;
        const std::size_t n = keys.size() < values.size() ? keys.size() : values.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!rebuilt.emplace(keys[i], values[i]).second) {
                GameDebug::LogError("Serialization",
                                    "key at index " + std::to_string(i) + " repeats an earlier key; its first pair is kept");
            }
        }
        target = std::move(rebuilt);
    }

    // Hooks as the json serialiser calls them.
    void onBeforeSerialize() { OnBeforeSerialize(); }
    void onAfterDeserialize() { OnAfterDeserialize(); }
};

}  // namespace tovanest
