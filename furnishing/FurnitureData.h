#pragma once

#include <optional>
#include <string>
#include <vector>

#include "furnishing/ViewData.h"
#include "platform/json/Record.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

// One furniture piece of a room in the catalogue: its price at each room level, its styles, its
// depth layer and the hints that decide when the build screen offers it (only unbuilt pieces of
// the lowest `unlockPriority` are offered; in each `unlockGroup` those of the lowest
// `unlockOrder`). Ids run from 1 to 30 within a room; style ids are 1, 2, 3, ... in list order.
struct FurnitureData {
    // One style of the piece.
    struct Item {
        int id = 0;
        ViewData view;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(id), PJ_FIELD(view)};
    };

    int gold = 0;                          // carried; prices come from goldLevel
    std::vector<int> goldLevel{0, 0, 0, 0, 0, 0, 0};  // entry L - 1: the price at room level L
    std::string buildAnim;                 // carried; nothing reads it
    std::string iconResName;
    platform::Vector3 particleShapeScale{0.0f, 0.0f, 0.0f};  // carried; nothing reads it
    platform::Vector3 particleOffset{0.0f, 0.0f, 0.0f};      // carried; nothing reads it
    bool baseObj = false;
    bool keepBaseBeforeAgile = false;
    ViewData baseView;
    int id = 0;
    std::string nickName;
    int unlockPriority = 0;
    int unlockGroup = 0;
    int unlockOrder = 0;
    int depth = 0;
    platform::Vector3 buildPos{0.0f, 0.0f, 0.0f};  // carried; nothing reads it
    std::vector<Item> iconDatas;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(gold),           PJ_FIELD(goldLevel),      PJ_FIELD(buildAnim),  PJ_FIELD(iconResName),
        PJ_FIELD(particleShapeScale), PJ_FIELD(particleOffset), PJ_FIELD(baseObj), PJ_FIELD(keepBaseBeforeAgile),
        PJ_FIELD(baseView),       PJ_FIELD(id),             PJ_FIELD(nickName),   PJ_FIELD(unlockPriority),
        PJ_FIELD(unlockGroup),    PJ_FIELD(unlockOrder),    PJ_FIELD(depth),      PJ_FIELD(buildPos),
        PJ_FIELD(iconDatas)};

    // The price at a room level (1 to 8, when goldLevel has that entry); otherwise none, and the
    // content fault is logged. A piece without a price is not for sale.
    std::optional<int> FindGold(int roomLevel) const;
    // The same price, 0 when there is none (logged).
    int GetGold(int roomLevel) const;
    // The piece has a style of that id.
    bool HasStyle(int objId) const;
};

}  // namespace tovanest
