#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/CloudRequestState.h"
#include "platform/json/ValueFwd.h"

namespace tovanest {

// Small helpers of the cloud client.
class CloudTool {
public:
    CloudTool() = delete;

    // True when the text, white space around it aside, opens and closes with braces or with
    // square brackets and holds no line break; otherwise sets outcome.Result to 4 (the answer
    // cannot be processed) and gives false. It looks only at that shape; it does not parse.
    static bool ValidateJson(std::string_view text, CloudRequestState& outcome);

    // The answer parsed as JSON; none when it does not parse (also when it is nested deeper than
    // the parser takes), with the reason logged under the tag "Cloud".
    static std::optional<platform::json::Value> ParseAnswer(std::string_view text, std::string_view url);

    // A value made safe to stand as one segment of a URL path: every byte but the unreserved
    // letters, digits and "-._~" percent-encoded, so "/", "?", "#" and blanks cannot reach
    // another path.
    static std::string EscapePath(std::string_view value);

    // The template with {0}, {1}, ... replaced by the arguments, in order; a place without an
    // argument is left as it stands.
    static std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
};

}  // namespace tovanest
