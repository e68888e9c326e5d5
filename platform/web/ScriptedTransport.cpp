/*
 * Answers web requests from a list of rules, counting frames instead of using a network. start()
 * logs the request, picks a rule and builds the whole answer at once, storing it with the frame it
 * falls due; later rule changes therefore don't affect it. poll() hands out what is due and
 * forgets it, while cancel() drops an entry that has not come out yet. Rules, pending answers and
 * the log are separate lists, so clearing rules or log leaves running requests alone.
 */
#include "platform/web/ScriptedTransport.h"

#include <algorithm>
#include <stdexcept>

#include "platform/device/Log.h"

namespace platform {

ScriptedAnswer ScriptedAnswer::respond(int status, std::string body, HeaderList headers,
                                       int latencyFrames) {
    ScriptedAnswer a;
    a.kind = Kind::Respond;
    a.status = status;
    a.body = std::move(body);
    a.headers = std::move(headers);
    a.latencyFrames = latencyFrames;
    return a;
}

ScriptedAnswer ScriptedAnswer::connectionError(std::string text, int latencyFrames) {
    ScriptedAnswer a;
    a.kind = Kind::ConnectionError;
    a.status = -1;
    a.errorText = std::move(text);
    a.latencyFrames = latencyFrames;
    return a;
}

// Keeps the default status and latency, but start() reads neither for this kind.
ScriptedAnswer ScriptedAnswer::never() {
    ScriptedAnswer a;
    a.kind = Kind::Never;
    return a;
}

void ScriptedTransport::on(std::string method, std::string urlPattern, ScriptedAnswer answer,
                           RuleUse use) {
    // With a latency of 0, a request started in frame 5 would already be due in a poll of frame 5.
    // Never is exempt because its latency is not used.
    if (answer.kind != ScriptedAnswer::Kind::Never && answer.latencyFrames < 1) {
        throw std::invalid_argument("A scripted answer needs a latency of at least one frame");
    }
    m_rules.push_back(Rule{std::move(method), std::move(urlPattern), std::move(answer), use});
}

void ScriptedTransport::clearRules() { m_rules.clear(); }

bool ScriptedTransport::matches(const std::string& pattern, const std::string& url) {
    if (!pattern.empty() && pattern.back() == '*') {
        std::string_view prefix(pattern.data(), pattern.size() - 1);
        return url.size() >= prefix.size() && std::string_view(url).substr(0, prefix.size()) == prefix;
    }
    return pattern == url;
}

void ScriptedTransport::start(const TransportRequest& request, int64_t frame) {
    m_log.push_back(ScriptedRequestLog{frame, request.method, request.url, request.headers, request.body});

    // Due in the next frame unless a rule below says otherwise, which is the timing an unmatched
    // request gets.
    Pending pending{request.id, frame + 1, TransportAnswer{}};
    pending.answer.id = request.id;

    auto rule = std::find_if(m_rules.begin(), m_rules.end(), [&](const Rule& r) {
        return r.method == request.method && matches(r.pattern, request.url);
    });
    if (rule == m_rules.end()) {
        Log::warning("No scripted answer for " + request.method + " " + request.url);
        pending.answer.error = "No scripted answer for " + request.url;
        m_pending.push_back(std::move(pending));
        return;
    }

    const ScriptedAnswer& a = rule->answer;
    switch (a.kind) {
        case ScriptedAnswer::Kind::Respond:
            pending.dueFrame = frame + a.latencyFrames;
            pending.answer.answered = true;
            pending.answer.status = a.status;
            pending.answer.statusLine = statusLineFor(a.status);
            // Copied rather than moved, since a Repeat rule must answer later requests with the
            // same content.
            pending.answer.headers = a.headers;
            pending.answer.body = a.body;
            break;
        case ScriptedAnswer::Kind::ConnectionError:
            pending.dueFrame = frame + a.latencyFrames;
            pending.answer.error = a.errorText;
            break;
        case ScriptedAnswer::Kind::Never:
            // A negative due frame fails the first test in poll(), so the entry stays until
            // cancel() removes it.
            pending.dueFrame = -1;
            break;
    }
    // Must follow the last use of a, which refers into the erased rule. With two Once rules for
    // the same request, the first answers the first request and the second answers the next.
    if (rule->use == RuleUse::Once) m_rules.erase(rule);
    m_pending.push_back(std::move(pending));
}

void ScriptedTransport::cancel(uint64_t id) {
    std::erase_if(m_pending, [id](const Pending& p) { return p.id == id; });
}

std::vector<TransportAnswer> ScriptedTransport::poll(int64_t frame) {
    // One poll can cover several due frames: with no poll in frame 12, a poll of frame 13 takes
    // answers due in 12 and in 13, hence the sort after collecting.
    std::vector<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->dueFrame >= 0 && it->dueFrame <= frame) {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // Earlier due frames ended first; within a frame, the order of starting.
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.dueFrame < b.dueFrame; });
    std::vector<TransportAnswer> out;
    out.reserve(due.size());
    for (auto& p : due) out.push_back(std::move(p.answer));
    return out;
}

TransportProgress ScriptedTransport::progress(uint64_t id) const {
    for (const auto& p : m_pending) {
        // Nothing counts as received before the answer comes out of poll(). The total is the
        // scripted body's size, or -1 when the entry holds an error or never ends.
        if (p.id == id) return TransportProgress{0, p.answer.answered ? int64_t(p.answer.body.size()) : -1};
    }
    return TransportProgress{};
}

}  // namespace platform
