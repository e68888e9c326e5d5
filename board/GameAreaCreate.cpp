// GameArea: making the pieces that enter the board, their colours, and the colour assist.

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "framework/services/GameDebug.h"
#include "framework/data/ModuleSwitch.h"

namespace tovanest {

namespace {

// The colour assist's rookie protection: the switch is on and the player keeps failing the stage.
bool RookieProtected() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    // The count must exceed six, so six failures leave the protection off and the seventh turns it
    // on.
    return switches != nullptr && switches->ProtectRookies.IsActive() && BoardHost::SameStageFailCount > 6;
}

constexpr int kAssistMaxFree = 30;
// Free-piece bands without rookie protection: 0 to 20 gives two extra entries, 21 to 30 gives one,
// and 31 or more gives none.
constexpr int kAssistTwoExtraFree = 20;

}  // namespace

// Picks element, hp and colour first, either a plain random-coloured Block or a rule of the
// generator at the birth cell, and touches the cell only once the pick has succeeded. A false
// return therefore leaves the old piece in place.
bool GameArea::CreateBlock(int x, int y, int birthX, int birthY, bool avoidLine, bool init) {
    if (!CheckPosAvailable(x, y)) {
        GameDebug::LogError("GameArea", "CreateBlock off the board: " + Position(x, y).ToString());
        return false;
    }
    const BoardHost* logic = BoardHost::Current();
    // The finished state counts only when the running logic hosts this very area; another board is
    // treated as unfinished.
    const bool finished = logic != nullptr && logic->HostedArea() == this && logic->IsStageFinish();

    bool plain = false;
    if (avoidLine) {
        if (!finished && !init) return false;
        plain = true;
    } else {
        // Once the stage is finished, refills ignore the drop rules, except in a TimeReward stage,
        // which keeps using them.
        plain = init || (finished && StageType != StageData::StageType::TimeReward);
    }

    GameElements element = GameElements::Block;
    int hp = 1;
    TBlockColor color = TBlockColor::None;
    if (plain) {
        color = GetRandomColor();
    } else {
        // Generators are keyed by cell index: with Width 9, birth cell (2, 3) is 2 + 9 * 3 = 29.
        const auto found = DropData.find(birthX + Width * birthY);
        if (found == DropData.end()) return false;
        stage::DropData& drop = found->second;
        const stage::DropConfig* config = nullptr;
        if (!UseIntervalDrop) {
            // With normalPercent 70, draws of 70 and up choose a special piece. The value 1 skips
            // the draw, so it means special pieces at all times, not one normal piece in a
            // hundred.
            config = drop.GetNormalDropConfig();
        } else if (drop.normalPercent == 1 || m_gameRandom.Range(0, 100) >= drop.normalPercent) {
            // A special piece: the highest-priority element whose level-wide budget is not spent;
            // Block needs no budget.
            for (const GameElements kind : GameRule::SpecialDropPrioritylevel) {
                for (const stage::DropConfig& rule : drop.specialDropConfigs) {
                    if (rule.element != kind) continue;
                    if (kind != GameElements::Block) {
                        if (IsDropFinished(kind)) continue;
                        // The budget is spent at the moment the rule is chosen, and nothing after
                        // this point can fail, so no unit is lost on a piece that is not made.
                        ReduceDropCount(kind);
                    }
                    config = &rule;
                    break;
                }
                if (config != nullptr) break;
            }
        } else {
            // A normal piece: the generator's last Block rule.
            for (const stage::DropConfig& rule : drop.specialDropConfigs) {
                if (rule.element == GameElements::Block) config = &rule;
            }
        }
        if (config == nullptr) return false;
        element = config->element;
        hp = config->hp;
        if (drop.HasCustomColorWeight()) {
            color = GetRandomColor(&drop.colorWeight);
        } else if (GameRule::IsMatchElement(element)) {
            color = GetRandomColor();
        }
    }

    MakeBlockFree(x, y);
    if (init) {
        if (const auto cage = IceCages.find(x + Width * y); cage != IceCages.end()) {
            // A cell caged at the start takes its colour from the cage's content, replacing the
            // colour picked above.
            color = GameRule::IsMatchElement(cage->second.elements) ? GetRandomColor() : TBlockColor::None;
        }
    }
    GameBlock* block = GetFreeCapBlock();
    m_blocks[x][y] = block;
    block->SetElement(element, true);
    block->area = this;
    block->color = color;
    block->hp = hp;
    if (element == GameElements::IceCage) {
        StageData::IceCageData cage;
        cage.color = color;
        block->SetIceCageElement(cage);
    }
    if (avoidLine && GameRule::IsMatchElement(element)) {
        // The piece is already in m_blocks, so the line test sees it. ColorCount steps go once
        // round the colours: with 5 colours, 4 tries 5, 1, 2, 3 and ends on 4 again if each one
        // makes a line.
        for (int i = 0; i < ColorCount && IsHaveLine(x, y); ++i) block->color = GetNextColor(block->color);
    }
    block->RefreshBlockSprite();
    if (!init) block->RefreshOrder(y, -1);
    return true;
}

TBlockColor GameArea::GetNextColor(TBlockColor color) const {
    if (ColorCount < 1) {
        GameDebug::LogError("GameArea", "颜色数量小于1: " + std::to_string(ColorCount));
        return color;
    }
    // Colours cycle through 1 to ColorCount: with 5 colours, 3 becomes 4 and 5 becomes 1. The
    // guard above also keeps the modulo from dividing by zero.
    return static_cast<TBlockColor>(static_cast<int>(color) % ColorCount + 1);
}

bool GameArea::IsDropFinished(GameElements element) const {
    for (const auto& slot : DropCountData) {
        if (slot && slot->element == element) return slot->totalCount < 1;
    }
    // An element without a budget entry counts as spent, so a special rule for it is passed over.
    return true;
}

// Does not stop at zero; CreateBlock asks IsDropFinished first.
void GameArea::ReduceDropCount(GameElements element) {
    for (auto& slot : DropCountData) {
        if (slot && slot->element == element) --slot->totalCount;
    }
}

// Builds the assist's colour bag: a copy of the level's bag plus one or two more entries of one
// leading colour. When too many pieces are free it returns false with the bag empty.
bool GameArea::InitSubWeight() {
    SubColorWeight.clear();
    lastAddCount = 0;

    int extra = 0;
    if (RookieProtected()) {
        if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Dynamicweights:open");
        if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("Dynamicweights_open");
        extra = 2;
    } else {
        const int free = GetFreeBlockCount();
        if (free > kAssistMaxFree) return false;
        extra = free <= kAssistTwoExtraFree ? 2 : 1;
    }
    lastAddCount = extra;

    // The candidates: the colours with the most entries in the level's bag, in ascending order;
    // every colour in play when the bag is empty.
    std::vector<int> candidates;
    if (!ColorWeight.empty()) {
        SubColorWeight = ColorWeight;
        std::map<int, int> counts;
        for (const int c : ColorWeight) ++counts[c];
        int most = 0;
        for (const auto& [c, n] : counts) most = std::max(most, n);
        for (const auto& [c, n] : counts) {
            if (n == most) candidates.push_back(c);
        }
    } else {
        for (int c = 1; c <= ColorCount; ++c) {
            SubColorWeight.push_back(c);
            candidates.push_back(c);
        }
    }
    if (!candidates.empty()) {
        const int chosen = candidates[static_cast<std::size_t>(m_gameRandom.Range(0, static_cast<int>(candidates.size())))];
        // For example, the bag {1, 1, 2, 2, 3} has candidates 1 and 2; choosing 2 with two extras
        // gives {1, 1, 2, 2, 3, 2, 2}. The extras must stay at the end, because SetSubWeight
        // removes one with pop_back.
        SubColorWeight.insert(SubColorWeight.end(), static_cast<std::size_t>(extra), chosen);
    }
    return true;
}

// Adjusts the bag InitSubWeight built as the free count changes. It can take one extra away but
// never adds one back.
bool GameArea::SetSubWeight() {
    if (RookieProtected()) return true;
    const int free = GetFreeBlockCount();
    if (free > kAssistMaxFree) return false;
    if (free <= kAssistTwoExtraFree) return true;
    if (!SubColorWeight.empty() && lastAddCount == 2) {
        SubColorWeight.pop_back();
        // Recording the removal stops a later call from popping again and eating into the
        // remaining entries.
        lastAddCount = 1;
    }
    return true;
}

// Counts the pieces that pass both IsBlock and ExchangeAble, which is the number the assist's
// limits are compared with.
int GameArea::GetFreeBlockCount() const {
    int free = 0;
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            const GameBlock* piece = m_blocks[x][y];
            if (piece == nullptr || !HasGridDatas(x, y, false)) continue;
            if (GameRule::IsBlock(piece->Element()) && piece->ExchangeAble(x, y)) ++free;
        }
    }
    return free;
}

}  // namespace tovanest
