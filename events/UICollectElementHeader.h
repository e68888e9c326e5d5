#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Transform.h"
#include "player/CommonRewards.h"

namespace tovanest {

// What the collection event's board and help windows both show on top, read from the event's
// record: the element to collect ("GameElement"), the next level's reward ("Reward",
// "RewardCount"), the progress ("Progress" fill and "ProgressTxt": "Max" once finished, else
// "exp/need") and the time left ("TimeText"). And the look both take from the edition and the
// event's kind: the sprite on a named image node, shown or hidden nodes.
class UICollectElementHeader {
public:
    UICollectElementHeader() = delete;

    static void Fill(platform::Transform* root);
    static void RefreshTime(platform::Transform* root);

    // The event's icon of a reward bundle, or, where the event has none of its own (coins), the
    // bundle's own icon, so that no reward shows as an empty picture.
    static std::string Icon(const std::string& eventIcon, const CommonRewards* rewards);

    // The edition is the first one (Solvane).
    static bool FirstEdition();
    // Sets the sprite of the image node `name` below root; a blank sprite leaves it unchanged.
    static void Paint(platform::Transform* root, std::string_view name, std::string_view sprite);
    static void SetShown(platform::Transform* root, std::string_view name, bool shown);
    static void SetText(platform::Transform* root, std::string_view name, std::string_view text);
};

}  // namespace tovanest
