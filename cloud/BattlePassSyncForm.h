#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

// The battle pass record as the player-record sync merges it: read from the stored record
// ("UserBattlePassData": id, paid, exp, level, getRewards) or from its compact cloud form (i, p, e,
// r, l), merged with the server's copy, and written back in either form. The flags are the
// record's reward flows: 0 none taken, 1 free taken, 2 paid taken, 3 both.
class BattlePassSyncForm {
public:
    static constexpr int kLevelCount = 30;

    int id = 0;
    bool paid = false;
    int exp = 0;
    int level = 1;
    std::vector<int> flags = std::vector<int>(kLevelCount, 0);

    // None (the reason in *error) for an empty text, a text that is no JSON object, or a
    // record whose level, experience or flags cannot be a pass's.
    static std::optional<BattlePassSyncForm> FromLocal(std::string_view text, std::string* error = nullptr);
    static std::optional<BattlePassSyncForm> FromCloud(std::string_view text, std::string* error = nullptr);

    // Takes in the server's copy of the same week: a higher level with its experience, the larger
    // experience on an equal level, a paid pass, and the flags one by one (two different taken
    // flags become both taken, otherwise the larger stays). Flags beyond this record's own are not
    // read; their count is returned so that the caller can log them.
    int Merge(const BattlePassSyncForm& server);

    // The compact cloud text.
    std::string ToCloudText() const;
    // The stored record's text: `stored` (the text it was read from, empty for a new record) with
    // the five fields replaced, so that anything else the record carries stays.
    std::string ToLocalText(std::string_view stored) const;

private:
    // A flag of two copies of one level.
    static int MergeFlag(int local, int server);
};

}  // namespace tovanest
