#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "framework/services/GameDebug.h"
#include "platform/json/Record.h"

namespace tovanest {

// A dictionary that is itself the record: stored as {"keys": [...], "values": [...]}, two
// parallel arrays in the dictionary's (ascending key) order.
template<class TKey, class TValue>
class SerializableDictionary : public std::map<TKey, TValue> {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(keys), PJ_FIELD(values)};

    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(this->size());
        values.reserve(this->size());
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    // The dictionary is emptied and given the first n stored pairs, n the shorter array's length.
    // A key stored twice is bad data: it is logged and its first pair kept.
    void OnAfterDeserialize() {
        this->clear();
        const std::size_t n = keys.size() < values.size() ? keys.size() : values.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!this->emplace(keys[i], values[i]).second) {
                GameDebug::LogError("SerializableDictionary",
                                    "key at index " + std::to_string(i) + " repeats an earlier key; its first pair is kept");
            }
        }
    }

    void onBeforeSerialize() { OnBeforeSerialize(); }
    void onAfterDeserialize() { OnAfterDeserialize(); }
};

}  // namespace tovanest
