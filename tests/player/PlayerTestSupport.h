/*
 * Turns raised messages into strings a test can compare: a listener for each given name appends to
 * one shared list, and Take hands that list over and leaves it empty, so the next Take holds just
 * what was raised since.
 */
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/util/MessageCenter.h"
#include "tests/support/ScriptedFlags.h"

namespace tovanest {

using testsupport::ScriptedFlags;

// Records the named events as "NAME" or "NAME(payload int)", in the order they were raised.
class EventLog {
public:
    explicit EventLog(std::vector<std::string> names) : m_names(std::move(names)) {
        for (const std::string& name : m_names) {
            MessageCenter::Instance().AddListener(name, MessageCenter::Message([this, name](const MessageCenter::Args& args) {
                if (args.empty()) {
                    events.push_back(name);
                } else {
                    // The first argument must hold exactly an int, since any_cast throws for
                    // another type.
                    events.push_back(name + "(" + std::to_string(std::any_cast<int>(args[0])) + ")");
                }
            }));
        }
    }
    ~EventLog() { MessageCenter::Instance().ClearMessage(); }
    // The listeners capture this, so they would not write into a copy.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> Take() { return std::exchange(events, {}); }

    std::vector<std::string> events;

private:
    std::vector<std::string> m_names;
};

}  // namespace tovanest
