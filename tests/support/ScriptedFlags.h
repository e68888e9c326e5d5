#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/CloudFlagInterface.h"

namespace testsupport {

// Remote flags a test writes by hand: named ints and texts; a flag not written reads as 0 (or the
// asked default) and as empty text. Nothing loads: a load finishes at once, and runs its
// completion only when `completeLoads` is set. Every int key asked is recorded in `asked`.
class ScriptedFlags : public tovanest::CloudFlagInterface {
public:
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> strings;
    bool completeLoads = false;
    mutable std::vector<std::string> asked;

    void LoadServerFlag(std::string_view, std::function<void()> onComplete) override {
        if (completeLoads && onComplete) onComplete();
    }
    void SetLoadCondition(std::function<bool()>) override {}
    int GetIntFlag(std::string_view key) const override { return GetIntFlag(key, 0); }
    int GetIntFlag(std::string_view key, int defaultValue) const override {
        asked.emplace_back(key);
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

}  // namespace testsupport
