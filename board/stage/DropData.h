#pragma once

#include <vector>

#include "framework/data/Serialization.h"
#include "board/stage/DropConfig.h"
#include "board/stage/TotalDropCount.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// The refill set-up of one generator cell: its rules (a Block rule stands for its plain pieces),
// its own colour bag (empty: the level's) and, in interval mode, the share in percent of new pieces
// that take its Block rule.
class DropData {
public:
    std::vector<DropConfig> specialDropConfigs;
    std::vector<int> colorWeight;
    int normalPercent = 0;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(specialDropConfigs), PJ_FIELD(colorWeight), PJ_FIELD(normalPercent)};

    // The same set-up with every rule unused (board set-up makes one per generator, so the
    // counters start again at every play of the level).
    DropData FreshCopy() const;

    // Counted mode's choice of the rule for the next piece, which it also counts: the elements of
    // GameRule::SpecialDropPrioritylevel in order, and for each the rules of that element in list
    // order; a Block rule is taken at once and not counted, any other while its dropCount is below
    // its count (dropCount then rises by one). None when no rule qualifies; a rule for an element
    // outside the priority list is never taken.
    DropConfig* GetNormalDropConfig();
    // The first rule of the element, or none.
    DropConfig* GetDropConfig(GameElements element);
    bool HasCustomColorWeight() const { return !colorWeight.empty(); }
};

// The level's DropData records by their keys.
using DictDrop = Serialization<int, DropData>;

}  // namespace tovanest::stage

// Its converter is compiled once, with the level's other tables (StageDataTables.cpp).
PJ_RECORD_CONVERTER(tovanest::stage::DictDrop);
