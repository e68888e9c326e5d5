#pragma once

#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// A bare list as the top level of a document: {"values": [T, ...]}.
template<class T>
class JsonTemplate {
public:
    std::vector<T> values;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(values)};
};

}  // namespace tovanest
