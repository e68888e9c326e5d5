/*
 * Turns the text of an absolute URI into one normalised string in a single pass from left to
 * right. tryCreate trims the text, takes the scheme up to the first colon, then follows one of two
 * paths: after "//" it splits off user info, host and port and escapes what remains, otherwise it
 * handles the rest as opaque text. A rejection leaves through fail(), so the caller gets a message
 * and an empty result.
 */
#include "platform/text/Uri.h"

namespace platform {

namespace {

// Lets the parser give up in one statement. A successful parse does not touch the caller's string,
// so an old message stays in it.
std::optional<std::string> fail(std::string* error, const char* message) {
    if (error) *error = message;
    return std::nullopt;
}

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isUriSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Escapes what may not appear literally in a URI.
std::string escape(std::string_view part) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        // Unsigned, so bytes from 0x80 up compare as large and the table index stays within 0 to
        // 15: 0xC3 gives 12 and 3, hence "%C3".
        const auto b = static_cast<unsigned char>(part[i]);
        // An escape is kept only when two hex digits follow it, so "%41" is not escaped twice,
        // while "%zz" becomes "%25zz" and a final "%4" becomes "%254".
        const bool keptEscape = b == '%' && i + 2 < part.size() && isHex(part[i + 1]) && isHex(part[i + 2]);
        const bool mustEscape = b <= 0x20 || b >= 0x7F || b == '"' || b == '<' || b == '>' || b == '\\' ||
                                b == '^' || b == '`' || b == '{' || b == '|' || b == '}' || (b == '%' && !keptEscape);
        if (mustEscape) {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

// Expects a lower-case scheme; -1 means no known default. tryCreate uses it both to drop a
// redundant port and, through a positive result, to choose the web path rules.
int defaultPort(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    if (scheme == "ftp") return 21;
    return -1;
}

}  // namespace

std::optional<std::string> Uri::tryCreate(std::string_view text, std::string* error) {
    while (!text.empty() && isUriSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isUriSpace(text.back())) text.remove_suffix(1);
    if (text.empty()) return fail(error, "Invalid URI: The URI is empty.");

    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return fail(error, "Invalid URI: The format of the URI could not be determined.");
    }
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        if (!(isAlpha(c) || (i > 0 && (isDigit(c) || c == '+' || c == '-' || c == '.')))) {
            return fail(error, i == 0 ? "Invalid URI: The format of the URI could not be determined."
                                      : "Invalid URI: The URI scheme is not valid.");
        }
        // Lower-casing here lets the later tests for "file" and "mailto" be plain comparisons.
        scheme += lower(c);
    }
    std::string_view rest = text.substr(colon + 1);
    std::string out = scheme + ":";

    const bool hierarchical = rest.substr(0, 2) == "//";
    if (hierarchical) {
        rest.remove_prefix(2);
        // A backslash ends the authority too, so it can't become part of the host.
        const size_t authorityEnd = rest.find_first_of("/?#\\");
        std::string_view authority = rest.substr(0, authorityEnd);
        rest = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

        std::string userInfo;
        // The last "@" divides, so an earlier one stays in the user info.
        const size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            userInfo = escape(authority.substr(0, at)) + "@";
            authority.remove_prefix(at + 1);
        }
        std::string_view hostText = authority;
        std::string_view portText;
        // A bracketed host has colons of its own, so the port is looked for only after the "]":
        // "[::1]:81" gives host "[::1]" and port text "81".
        if (!authority.empty() && authority.front() == '[') {
            const size_t close = authority.find(']');
            if (close == std::string_view::npos) return fail(error, "Invalid URI: The hostname could not be parsed.");
            hostText = authority.substr(0, close + 1);
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty()) {
                if (after.front() != ':') return fail(error, "Invalid URI: The hostname could not be parsed.");
                portText = after.substr(1);
            }
        } else {
            const size_t portColon = authority.rfind(':');
            if (portColon != std::string_view::npos) {
                hostText = authority.substr(0, portColon);
                portText = authority.substr(portColon + 1);
            }
        }
        std::string host;
        for (char c : hostText) {
            const auto b = static_cast<unsigned char>(c);
            // The host is checked, not escaped: a space, a control character or even "%" makes the
            // whole parse fail.
            if (b <= 0x20 || c == '"' || c == '<' || c == '>' || c == '%' || c == '^' || c == '`' || c == '{' ||
                c == '|' || c == '}') {
                return fail(error, "Invalid URI: The hostname could not be parsed.");
            }
            host += lower(c);
        }
        if (host.empty() && scheme != "file") return fail(error, "Invalid URI: The hostname could not be parsed.");
        int port = -1;
        // A host text shorter than the authority means a port separator was split off. The colon
        // test alone would also be true for a bare "[::1]".
        if (authority.find(':') != std::string_view::npos && !(hostText.size() == authority.size())) {
            if (portText.empty()) {
                port = -1;  // "host:" means the default port
            } else {
                long value = 0;
                for (char c : portText) {
                    if (!isDigit(c)) return fail(error, "Invalid URI: Invalid port specified.");
                    value = value * 10 + (c - '0');
                    // Checked after each digit, so value never passes 655359 and a long run of
                    // digits can't overflow it.
                    if (value > 65535) return fail(error, "Invalid URI: Invalid port specified.");
                }
                port = static_cast<int>(value);
            }
        }
        out += "//" + userInfo + host;
        // Under http, "Host:80" is written as "host", while "Host:8080" keeps its port.
        if (port >= 0 && port != defaultPort(scheme)) out += ":" + std::to_string(port);

        // Path, query and fragment; web schemes read "\" as "/" and always have a path.
        std::string remainder(rest);
        const bool web = defaultPort(scheme) > 0 || scheme == "file";
        if (web) {
            // Only backslashes before the query or fragment are changed; a later one is left to
            // escape(), which writes %5C.
            const size_t queryStart = remainder.find_first_of("?#");
            for (size_t i = 0; i < remainder.size() && i < queryStart; ++i) {
                if (remainder[i] == '\\') remainder[i] = '/';
            }
            // Also covers a remainder that starts at the query: "?q" becomes "/?q".
            if (remainder.empty() || remainder.front() != '/') remainder.insert(0, "/");
        }
        out += escape(remainder);
        return out;
    }

    // Opaque form, e.g. "mailto:someone@example.com?subject=Hi there": the address's host part is
    // lower-cased, the rest escaped.
    std::string body(rest);
    if (scheme == "mailto") {
        const size_t queryStart = body.find('?');
        // Searching backwards from the "?" keeps an "@" inside the query from being taken for the
        // address's separator.
        const size_t at = body.rfind('@', queryStart == std::string::npos ? std::string::npos : queryStart);
        if (at != std::string::npos) {
            const size_t end = queryStart == std::string::npos ? body.size() : queryStart;
            for (size_t i = at + 1; i < end; ++i) body[i] = lower(body[i]);
        }
    }
    out += escape(body);
    return out;
}

}  // namespace platform
