#pragma once

// Remote flags a test writes by hand: named ints and texts, nothing loads.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "framework/services/CloudFlagInterface.h"

namespace tovanest::testing {

class ScriptedFlags : public CloudFlagInterface {
public:
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;

    void LoadServerFlag(std::string_view, std::function<void()>) override {}
    void SetLoadCondition(std::function<bool()>) override {}
    int GetIntFlag(std::string_view key) const override { return GetIntFlag(key, 0); }
    int GetIntFlag(std::string_view key, int defaultValue) const override {
        auto it = ints.find(key);
        return it == ints.end() ? defaultValue : it->second;
    }
    std::string GetStringFlag(std::string_view key) const override {
        auto it = strings.find(key);
        return it == strings.end() ? std::string() : it->second;
    }
    bool IsActive() const override { return true; }
    void Update() override {}
    bool IsLoadFinished() const override { return true; }
};

}  // namespace tovanest::testing
