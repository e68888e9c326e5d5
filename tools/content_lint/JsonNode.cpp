/*
 * Turns JSON text into a tree of nodes by recursive descent, then answers lookups by key in that
 * tree. Parse runs a Reader over the text; Document asks for one value, Value chooses the routine
 * from the first character, and Object and Array call back into Value for what they hold. The
 * routines share one forward-moving cursor and one line counter. Whichever of them returns false
 * has already recorded the reason through Fail, so callers only pass the false upward.
 */
#include "tools/content_lint/JsonNode.h"

#include <cstdlib>

namespace tovanest::lint {

namespace {

// Views the text without copying it, so the text must outlive the Reader. Nothing resets the
// cursor, so each Reader is good for one Document call.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    bool Document(JsonNode& out) {
        if (!Value(out, 0)) return false;
        Space();
        if (m_pos != m_text.size()) return Fail("text after the value");
        return true;
    }

    std::string error;

private:
    // Bounds the recursion, so that deep nesting ends in an error and not in an exhausted stack.
    // The outermost value has depth 0, so 257 levels of values pass and the 258th fails.
    static constexpr int kMaxDepth = 256;

    bool Fail(const std::string& why) {
        // The first reason wins, and its line is where the cursor stood at that moment. The false
        // result lets callers write "return Fail(...)".
        if (error.empty()) error = "line " + std::to_string(m_line) + ": " + why;
        return false;
    }

    void Space() {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            // Line breaks are counted as they are skipped between tokens; Value depends on this
            // count for the line of a node.
            if (c == '\n') ++m_line;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return;
            ++m_pos;
        }
    }

    bool Literal(std::string_view word) {
        // Near the end of the text substr returns a shorter piece, which then compares unequal.
        // What follows the word is left to the caller: "truex" passes here and fails on the "x" in
        // Document, Object or Array.
        if (m_text.substr(m_pos, word.size()) != word) return Fail("unexpected character");
        m_pos += word.size();
        return true;
    }

    // Expects the cursor on the opening quote, which callers have checked, and leaves it just
    // after the closing one.
    bool String(std::string& out) {
        ++m_pos;  // the opening quote
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"') return true;
            if (c == '\n') return Fail("a line break inside a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as a string
            // without its end.
            if (m_pos >= m_text.size()) break;
            const char e = m_text[m_pos++];
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    if (m_pos + 4 > m_text.size()) return Fail("a cut-short \\u escape");
                    // The copy gives strtoul a terminated string and keeps it from reading digits
                    // that follow the escape.
                    const std::string hex(m_text.substr(m_pos, 4));
                    char* end = nullptr;
                    const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
                    // A stop before the fourth character means a non-hex one: "12G4" ends after
                    // two.
                    if (end != hex.c_str() + 4) return Fail("a bad \\u escape");
                    m_pos += 4;
                    // Names are what the lint compares; a code point is kept as UTF-8 (a surrogate
                    // half as it stands, which no name uses).
                    if (code < 0x80) {
                        out.push_back(static_cast<char>(code));
                    } else if (code < 0x800) {
                        // Two bytes carry 5 and 6 bits: 0xE9 gives 0xC3 0xA9.
                        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
                        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                    } else {
                        // Three bytes carry 4, 6 and 6 bits: 0x20AC gives 0xE2 0x82 0xAC.
                        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
                        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
                        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
                    }
                    break;
                }
                default: return Fail("a bad escape");
            }
        }
        return Fail("a string without its end");
    }

    bool Number(JsonNode& out) {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            // Gathers characters loosely and leaves the grammar to strtod: "1-2" is collected
            // whole, but strtod stops after the 1 and the number is refused.
            if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E') ++m_pos;
            else break;
        }
        const std::string digits(m_text.substr(start, m_pos - start));
        char* end = nullptr;
        out.number = std::strtod(digits.c_str(), &end);
        // Value sends any unrecognised first character here, which gives empty digits. They need
        // their own test, since strtod then ends exactly where the empty string does.
        if (digits.empty() || end != digits.c_str() + digits.size()) return Fail("a bad number");
        out.kind = JsonNode::Kind::Number;
        return true;
    }

    bool Value(JsonNode& out, int depth) {
        if (depth > kMaxDepth) return Fail("nested too deep");
        Space();
        if (m_pos >= m_text.size()) return Fail("a value is missing");
        // Taken after Space and before any member is read, so it is the line of the value's first
        // character.
        out.line = m_line;
        const char c = m_text[m_pos];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind = JsonNode::Kind::String;
            return String(out.text);
        }
        if (c == 't' || c == 'f') {
            out.kind = JsonNode::Kind::Bool;
            out.boolean = c == 't';
            return Literal(c == 't' ? "true" : "false");
        }
        // The kind is left alone because callers pass a fresh node, whose kind is already Null.
        if (c == 'n') return Literal("null");
        return Number(out);
    }

    bool Object(JsonNode& out, int depth) {
        out.kind = JsonNode::Kind::Object;
        ++m_pos;
        Space();
        // The empty object is settled before the loop, which insists on a key each time round. So
        // {"a":1,} fails with "a key is missing".
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return true;
        }
        while (true) {
            Space();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"') return Fail("a key is missing");
            std::string key;
            if (!String(key)) return false;
            Space();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':') return Fail("':' is missing");
            ++m_pos;
            JsonNode value;
            if (!Value(value, depth + 1)) return false;
            // A repeated key is kept as a second member; Find returns the first.
            out.fields.emplace_back(std::move(key), std::move(value));
            Space();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == '}') {
                ++m_pos;
                return true;
            }
            return Fail("',' or '}' is missing");
        }
    }

    bool Array(JsonNode& out, int depth) {
        out.kind = JsonNode::Kind::Array;
        ++m_pos;
        Space();
        // As in Object, only an empty array may close here. In [1,] the bracket after the comma
        // goes to Value and ends as "a bad number".
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return true;
        }
        while (true) {
            JsonNode value;
            if (!Value(value, depth + 1)) return false;
            out.items.push_back(std::move(value));
            Space();
            if (m_pos < m_text.size() && m_text[m_pos] == ',') {
                ++m_pos;
                continue;
            }
            if (m_pos < m_text.size() && m_text[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            return Fail("',' or ']' is missing");
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
};

}  // namespace

std::optional<JsonNode> JsonNode::Parse(std::string_view text, std::string* error) {
    Reader reader(text);
    JsonNode node;
    if (!reader.Document(node)) {
        // The partly built node is dropped on failure; on success *error is left untouched.
        if (error) *error = reader.error;
        return std::nullopt;
    }
    return node;
}

const JsonNode* JsonNode::Find(std::string_view key) const {
    // Nodes of other kinds have no fields, so they need no test of kind. The pointer leads into
    // this node's vector and lasts only while that vector is unchanged.
    for (const auto& [name, value] : fields)
        if (name == key) return &value;
    return nullptr;
}

double JsonNode::NumberOr(std::string_view key, double fallback) const {
    const JsonNode* v = Find(key);
    return v && v->IsNumber() ? v->number : fallback;
}

std::string JsonNode::StringOr(std::string_view key, const std::string& fallback) const {
    const JsonNode* v = Find(key);
    return v && v->IsString() ? v->text : fallback;
}

bool JsonNode::BoolOr(std::string_view key, bool fallback) const {
    const JsonNode* v = Find(key);
    return v && v->kind == Kind::Bool ? v->boolean : fallback;
}

}  // namespace tovanest::lint
