#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/services/CloudFlagInterface.h"
#include "framework/util/MessageCenter.h"

namespace tovanest {

// A remote-flag source scripted by the test.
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

// Records the named events as "NAME" or "NAME(payload int)", in the order they were raised.
class EventLog {
public:
    explicit EventLog(std::vector<std::string> names) : m_names(std::move(names)) {
        for (const std::string& name : m_names) {
            MessageCenter::Instance().AddListener(name, MessageCenter::Message([this, name](const MessageCenter::Args& args) {
                if (args.empty()) {
                    events.push_back(name);
                } else {
                    events.push_back(name + "(" + std::to_string(std::any_cast<int>(args[0])) + ")");
                }
            }));
        }
    }
    ~EventLog() { MessageCenter::Instance().ClearMessage(); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;

private:
    std::vector<std::string> m_names;
};

}  // namespace tovanest
