#pragma once

#include <optional>
#include <string_view>

namespace tovanest {

// The answer state of a join request. A request entry stores the state's name ("Request",
// "Agree", "Disagree") as its content, never the number.
enum class JoinMessageState : int {
    Request = 0,
    Agree = 1,
    Disagree = 2,
};

// The stored name of a state.
constexpr std::string_view JoinMessageStateName(JoinMessageState state) {
    switch (state) {
        case JoinMessageState::Request: return "Request";
        case JoinMessageState::Agree: return "Agree";
        case JoinMessageState::Disagree: return "Disagree";
    }
    return "Request";
}

// The state a stored name stands for; none for any other text.
constexpr std::optional<JoinMessageState> ParseJoinMessageState(std::string_view name) {
    if (name == "Request") return JoinMessageState::Request;
    if (name == "Agree") return JoinMessageState::Agree;
    if (name == "Disagree") return JoinMessageState::Disagree;
    return std::nullopt;
}

}  // namespace tovanest
