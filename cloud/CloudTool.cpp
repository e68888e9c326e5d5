/*
 * Checks and parses answers of the backend and builds the URLs of its requests. An answer passes
 * the cheap shape test first and the real parser after it; the first reports through the request's
 * outcome, the second through an empty result and the log. For URLs, values are escaped one by one
 * and then put into a pattern, since escaping the finished URL would also encode its slashes.
 */
#include "cloud/CloudTool.h"

#include <string>

#include "framework/services/GameDebug.h"
#include "platform/json/Document.h"

namespace tovanest {

bool CloudTool::ValidateJson(std::string_view text, CloudRequestState& outcome) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    size_t last = text.size();
    while (last > first && blank(text[last - 1])) --last;
    // The length test also guards the indexing below: an empty or blank text has no first
    // character to read.
    bool ok = last - first >= 2;
    if (ok) {
        const char open = text[first];
        const char close = text[last - 1];
        ok = (open == '{' && close == '}') || (open == '[' && close == ']');
    }
    if (ok) {
        // Only breaks inside the trimmed text count: "{}" followed by a newline passes, a newline
        // between the braces fails.
        const std::string_view inside = text.substr(first, last - first);
        ok = inside.find('\n') == std::string_view::npos && inside.find('\r') == std::string_view::npos;
    }
    if (!ok) outcome.Result = platform::WebResult::DataProcessingError;
    return ok;
}

std::optional<platform::json::Value> CloudTool::ParseAnswer(std::string_view text, std::string_view url) {
    std::string error;
    auto value = platform::json::parse(text, &error);
    if (!value) {
        // The parser's own text may quote the answer, which can hold a token: only the depth
        // limit is named.
        const bool tooDeep = error.find("nested deeper") != std::string::npos;
        GameDebug::LogError("Cloud", "the answer of " + std::string(url) +
                                         (tooDeep ? " is nested deeper than the JSON reader takes" : " is not JSON"));
    }
    return value;
}

std::string CloudTool::EscapePath(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Without the cast a byte above 0x7F could be negative and index outside kHex. "/" is 0x2F
        // and becomes "%2F".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string CloudTool::Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 64);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{') {
            const size_t close = pattern.find('}', i);
            // An empty pair "{}" holds no index and is copied as it stands.
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') digits = false;
                    else index = index * 10 + static_cast<size_t>(pattern[k] - '0');
                }
                // "{10}" gives index 1*10+0 = 10 and needs eleven arguments; with fewer, the brace
                // is copied as plain text.
                if (digits && index < args.size()) {
                    out += *(args.begin() + index);
                    // The loop's ++i then steps past the brace. Inserted text is not scanned
                    // again, so an argument containing "{1}" stays literal.
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

}  // namespace tovanest
