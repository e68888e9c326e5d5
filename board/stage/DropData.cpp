/*
 * Copies a generator's refill rules with fresh counters and picks the rule for its next piece.
 * Picking a counted rule changes state, so a call made merely to look uses up a piece.
 */
#include "board/stage/DropData.h"

#include "board/GameRule.h"

namespace tovanest::stage {

DropData DropData::FreshCopy() const {
    DropData copy;
    copy.specialDropConfigs.reserve(specialDropConfigs.size());
    for (const DropConfig& rule : specialDropConfigs) copy.specialDropConfigs.push_back(rule.FreshCopy());
    copy.colorWeight = colorWeight;
    copy.normalPercent = normalPercent;
    return copy;
}

DropConfig* DropData::GetNormalDropConfig() {
    for (const GameElements element : GameRule::SpecialDropPrioritylevel) {
        for (DropConfig& rule : specialDropConfigs) {
            if (rule.element != element) continue;
            // Elements listed after Block get a turn only when there is no Block rule.
            if (element == GameElements::Block) return &rule;
            if (rule.DropFinished()) continue;
            // With count 2, two picks raise dropCount to 2 and the third call skips the rule.
            rule.ReduceCount();
            return &rule;
        }
    }
    return nullptr;
}

DropConfig* DropData::GetDropConfig(GameElements element) {
    for (DropConfig& rule : specialDropConfigs) {
        if (rule.element == element) return &rule;
    }
    return nullptr;
}

}  // namespace tovanest::stage
