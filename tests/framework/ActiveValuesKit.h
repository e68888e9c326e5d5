#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/RemoteConfigKit.h"

namespace tovanest::testing {

// The reading side of a remote-configuration service for tests: the values in force are those the
// last activation put there (Activate); fetching is left to the test's own service.
class ActiveValuesKit : public RemoteConfigKit {
public:
    using Values = std::map<std::string, std::string>;

    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        for (const auto& entry : m_active) keys.push_back(entry.first);
        return keys;
    }
    std::string GetValue(std::string_view key) const override {
        auto it = m_active.find(std::string(key));
        return it == m_active.end() ? "" : it->second;
    }

protected:
    void Activate(Values values) { m_active = std::move(values); }

private:
    Values m_active;
};

}  // namespace tovanest::testing
