#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/WebTransport.h"

namespace platform {

// What a scripted rule answers with.
struct ScriptedAnswer {
    enum class Kind { Respond, ConnectionError, Never };

    Kind kind = Kind::Respond;
    int status = 200;
    HeaderList headers;       // sent back exactly as given, in order
    std::string body;
    int latencyFrames = 1;    // the answer arrives in the async-completion phase of frame send + latency
    std::string errorText;    // ConnectionError only

    static ScriptedAnswer respond(int status, std::string body = {}, HeaderList headers = {},
                                  int latencyFrames = 1);
    static ScriptedAnswer connectionError(std::string text, int latencyFrames = 1);
    // The request stays in progress until it is disposed.
    static ScriptedAnswer never();
};

enum class RuleUse { Once, Repeat };

// One request the scripted transport saw.
struct ScriptedRequestLog {
    int64_t frame = 0;
    std::string method;
    std::string url;
    HeaderList headers;
    std::optional<std::string> body;
};

// The test transport: answers requests from rules instead of a network, on frame counts instead
// of real time. Rules are tried in the order they were added; the first whose method equals the
// request's and whose pattern matches the URL wins. A pattern is an exact URL, or a prefix
// followed by "*". A one-shot rule is used up by its first match. A request no rule matches
// fails with a connection error "No scripted answer for <url>" in the next frame and logs a
// warning.
class ScriptedTransport : public WebTransport {
public:
    // Throws std::invalid_argument for a latency below one frame.
    void on(std::string method, std::string urlPattern, ScriptedAnswer answer,
            RuleUse use = RuleUse::Once);
    void clearRules();
    size_t ruleCount() const { return m_rules.size(); }

    // Every request started, in order.
    const std::vector<ScriptedRequestLog>& requests() const { return m_log; }
    void clearLog() { m_log.clear(); }

    void start(const TransportRequest& request, int64_t frame) override;
    void cancel(uint64_t id) override;
    std::vector<TransportAnswer> poll(int64_t frame) override;
    TransportProgress progress(uint64_t id) const override;

    static bool matches(const std::string& pattern, const std::string& url);

private:
    struct Rule {
        std::string method;
        std::string pattern;
        ScriptedAnswer answer;
        RuleUse use;
    };
    struct Pending {
        uint64_t id;
        int64_t dueFrame;  // -1: never
        TransportAnswer answer;
    };

    std::vector<Rule> m_rules;
    std::vector<Pending> m_pending;  // in start order
    std::vector<ScriptedRequestLog> m_log;
};

}  // namespace platform
