#include "social/TeamMessage.h"

#include <charconv>
#include <string_view>

namespace tovanest {

namespace {

// The part at `index` of the content split on "|" (empty parts dropped), read as a whole
// number; 0 when there is no such part or it is not a whole number.
int ContentPart(std::string_view content, int index) {
    int seen = 0;
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find('|', start);
        if (end == std::string_view::npos) end = content.size();
        const std::string_view part = content.substr(start, end - start);
        if (!part.empty()) {
            if (seen == index) {
                int value = 0;
                const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
                return ec == std::errc{} && ptr == part.data() + part.size() ? value : 0;
            }
            ++seen;
        }
        start = end + 1;
    }
    return 0;
}

}  // namespace

int TeamMessage::GetLivesLimit() const { return ContentPart(content(), 0); }

int TeamMessage::GetLives() const { return ContentPart(content(), 1); }

void TeamMessage::AddLives() { content(std::to_string(GetLivesLimit()) + "|" + std::to_string(GetLives() + 1)); }

}  // namespace tovanest
