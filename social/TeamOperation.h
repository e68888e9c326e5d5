#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "cloud/CloudObject.h"
#include "cloud/CloudObjectBody.h"
#include "social/TeamResult.h"

namespace tovanest {

// Small helpers the team manager's operations share: the completion that runs once, the blank
// test of texts the player typed, and the typed copy of a record the backend answered.
class TeamOperation {
public:
    using Answer = std::function<void(TeamResult)>;

    TeamOperation() = delete;

    // A completion that runs the given one (when there is one) at its first call only; every
    // operation answers exactly once, whichever of its roads ends it.
    static Answer Once(Answer onComplete) {
        auto pending = std::make_shared<Answer>(std::move(onComplete));
        return [pending](TeamResult result) {
            if (Answer run = std::exchange(*pending, nullptr)) run(result);
        };
    }

    // Empty, or nothing but white space (ASCII and the ideographic space).
    static bool IsBlank(std::string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') continue;
            if (text.substr(i, 3) == "\xE3\x80\x80") {
                i += 2;
                continue;
            }
            return false;
        }
        return true;
    }

    // A record of class T with the source's fields, bucket and URL and a body of its own.
    template <class T>
    static std::shared_ptr<T> TypedCopy(const CloudObject& source) {
        auto typed = std::make_shared<T>();
        typed->LoadFromCloudObject(source, true);
        typed->Body = std::make_shared<CloudObjectBody>(typed);
        return typed;
    }
};

}  // namespace tovanest
