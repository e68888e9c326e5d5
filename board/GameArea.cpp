/*
 * Carries the board's basic operations: reading and writing a cell's layer slots, telling whether
 * pieces can move on a cell, drawing colours and recycling pieces. Layer writes go through
 * SetLayer and ClearLayer, which also keep the layer range, the change count and the fly bombs'
 * targets in step. Pieces circulate between the cells and a class-wide pool: GetFreeCapBlock hands
 * one out and MakeBlockFree takes it back. Init has to run before positions are looked up, because
 * its first run fills the position cache. ClearArea resets the play state, and ClearLogic drops
 * the level's cells.
 */
#include "board/GameArea.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/FlyBombManager.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board/kinds/ObstacleKinds.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"

namespace tovanest {

namespace {

// Every piece ever made; the pool and the cells hold them by plain pointer. Pieces live as long
// as the process, like the pool itself.
std::vector<std::unique_ptr<GameBlock>>& BlockStore() {
    // The store holds owning pointers rather than the pieces themselves, so a piece keeps its
    // address when the vector grows and the plain pointers elsewhere stay valid.
    static std::vector<std::unique_ptr<GameBlock>> store;
    return store;
}

constexpr int SlotCount = GameLayerCount;

}  // namespace

GameArea::Grid<Position> GameArea::GPos{};
GameArea::Grid<GridCommandContainer> GameArea::m_gridCommand{};

namespace {

static_assert(GameArea::Width <= GridCommandContainer::MaxBoardColumns &&
              GameArea::Height <= GridCommandContainer::MaxBoardRows);

// Each cell's queue knows its cell from the start, so the board tally counts every hit queued on
// the board.
[[maybe_unused]] const bool kQueuesPlaced = [] {
    // Runs during static initialisation, after m_gridCommand because that is defined earlier in
    // this same source file; moving the definition below this would touch queues not yet
    // constructed.
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y) GameArea::m_gridCommand[x][y].PlaceOnBoard(x, y);
    return true;
}();

}  // namespace

std::deque<GameBlock*> GameArea::m_blockPool;
// The two limits start reversed, so the first layer set becomes both the lowest and the highest.
GameLayer GameArea::MinLayer = GameLayer::Max;
GameLayer GameArea::MaxLayer = GameLayer::None;

GameArea::GameArea() {
    // Start-up installs the obstacle kinds before the first board: a board made without them
    // plays every obstacle as a plain piece, and takes no level (RefreshStageData refuses).
    if (!ObstacleKinds::Installed()) GameDebug::LogError("GameArea", "board made before the obstacle kinds were installed");
}

void GameArea::LeftSteps(int value) {
    leftSteps = value;
    // On other stage types the count is only stored: nothing is announced and no finish check is
    // asked for.
    if (StageType == StageData::StageType::Normal) {
        MessageCenter::Instance().SendMessage(MessageName::ON_STEPS_CHANGE, {value});
        // Out of moves: the level flow decides whether the level is won or lost.
        BoardHost* logic = BoardHost::Current();
        if (value < 1 && logic != nullptr && logic->HostedArea() == this) logic->MarkStageCheck();
    }
}

bool GameArea::HasAnyGridElement(const StageData::DataItem& cell) {
    return std::any_of(cell.Grids.begin(), cell.Grids.end(),
                       [](const StageData::GridData& slot) { return slot.element != GameElements::None; });
}

TBlockColor GameArea::GetGridElementColor(int x, int y, GameElements element) const {
    const auto* slot = Slot(x, y, element);
    // The slot's colour is answered whichever element fills that layer, so a caller that needs
    // this very kind has to test HasGridElement as well.
    return slot != nullptr ? slot->color : TBlockColor::None;
}

bool GameArea::HasPreSettingColorBlock(int x, int y) const {
    for (GameElements kind : GameRule::CanPreSettingColorBlocks) {
        const auto* slot = Slot(x, y, kind);
        if (slot != nullptr && slot->element == kind && slot->color != TBlockColor::None) return true;
    }
    return false;
}

void GameArea::SetLayer(int x, int y, GameElements element, int hp, TBlockColor color) {
    auto* slot = Slot(x, y, element);
    if (slot == nullptr) {
        GameDebug::LogError("GameArea", "SetLayer on a cell without that layer: " + Position(x, y).ToString() +
                                            " element " + std::to_string(static_cast<int>(element)));
        return;
    }
    slot->element = element;
    slot->color = color;
    slot->hp = hp;
    // The refill compares this count with the one it last found nothing to do at, so a write to a
    // slot that skips it could leave pieces hanging.
    ++m_layerChanges;
    const auto layer = static_cast<GameLayer>(GetElementLayerIndex(element));
    // Setting a layer can only widen the range: with limits 3 and 6, layer 8 moves the upper one
    // to 8 and layer 4 moves neither.
    if (layer < MinLayer) MinLayer = layer;
    if (layer > MaxLayer) MaxLayer = layer;
    // While the level is being set up the targets are not refreshed cell by cell.
    if (!IsInitData) RefreshFlyBombSnapshot(x, y);
}

// Empties the element's whole layer slot, whichever element is in it. Unlike SetLayer, it
// refreshes the fly bombs' target during set-up too.
void GameArea::ClearLayer(int x, int y, GameElements element) {
    auto* slot = Slot(x, y, element);
    if (slot == nullptr) {
        GameDebug::LogError("GameArea", "ClearLayer on a cell without that layer: " + Position(x, y).ToString() +
                                            " element " + std::to_string(static_cast<int>(element)));
        return;
    }
    *slot = StageData::GridData{};
    ++m_layerChanges;
    const auto layer = static_cast<GameLayer>(GetElementLayerIndex(element));
    // Removing something at a limit may shrink the range, but another cell may still hold that
    // layer. Only a full scan can tell, so it is left to RefreshMaxMinLayer.
    if (layer == MinLayer || layer == MaxLayer) m_needRefreshLayer = true;
    RefreshFlyBombSnapshot(x, y);
}

void GameArea::RefreshFlyBombSnapshot(int x, int y) {
    if (m_refreshFlyBombSnapshot) {
        m_refreshFlyBombSnapshot(x, y);
        return;
    }
    // Without a hook of its own, the running level's board keeps its fly bombs' targets.
    if (RunByLevel() && BoardHost::Current()->HostedFlyBombs()) BoardHost::Current()->HostedFlyBombs()->SnapShot.RefreshGridSnapshot(x, y);
}

int GameArea::GetElementFlyBombScore(GameElements element) const {
    // A negative element becomes a huge unsigned number here, so the single comparison below
    // refuses both ends.
    const auto e = static_cast<std::size_t>(element);
    return e < ElementFlyBombScore.size() ? ElementFlyBombScore[e] : 0;
}

GameElements GameArea::GetBigElement(int x, int y) const {
    GameElements found = GameElements::None;
    int foundLayer = -1;
    for (GameElements kind : GameUitil::BigGridElement) {
        if (!HasGridElement(x, y, kind)) continue;
        const int layer = GetElementLayerIndex(kind);
        if (layer > foundLayer) {
            found = kind;
            foundLayer = layer;
        }
    }
    return found;
}

GameBlock* GameArea::GetBlock(const Position& pos) const {
    if (!CheckPosAvailable(pos)) return nullptr;
    return m_blocks[pos.x][pos.y];
}

Position GameArea::GetGamePos(int index) {
    // Truncating division, as the cell index is defined: index -1 has column -1.
    const int x = index % Width;
    const int y = index / Width;
    // Index 20 is column 2, row 2. Index -9 passes this test with column 0, but its row is -1 and
    // the other overload refuses it, as it does index 99 with row 11.
    if (x < 0) return Position::UnAvailablePos;
    return GetGamePos(x, y);
}

Position GameArea::GetGamePos(int x, int y) {
    if (!CheckPosAvailable(x, y)) return Position::UnAvailablePos;
    return GPos[x][y];
}

namespace {

// The cell lets pieces move (see ValidateGridMoveAbleState), from its layers.
bool MoveAbleLayers(const std::vector<StageData::GridData>& grids, int pieceLayer) {
    // A cell without slots gives -1, so the scan below finds nothing and the cell counts as open.
    const int top = std::min(SlotCount - 1, static_cast<int>(grids.size()) - 1);
    int found = -1;
    for (int layer = top; layer > pieceLayer; --layer) {
        if (grids[static_cast<std::size_t>(layer)].element != GameElements::None) {
            found = layer;
            break;
        }
    }
    if (found < 0) return true;
    const GameElements a = grids[static_cast<std::size_t>(found)].element;
    if (a != GameElements::HardTiles && a != GameElements::Foam) return false;
    // With pieces on layer 3 and foam as the top element on layer 7, pieces pass while 4 to 6 are
    // empty; anything on 5 blocks them, even a second foam or hard tile.
    for (int layer = found - 1; layer > pieceLayer; --layer) {
        if (grids[static_cast<std::size_t>(layer)].element != GameElements::None) return false;
    }
    return true;
}

}  // namespace

bool GameArea::ValidateGridMoveAbleState(int x, int y) const {
    if (!CheckPosAvailable(x, y)) return false;
    const auto& cell = GridDatas[x][y];
    if (!cell) return false;
    return MoveAbleLayers(cell->Grids, GetElementLayerIndex(GameElements::Block));
}

bool GameArea::PieceLayerOpen(int x, int y) const {
    if (!CheckPosAvailable(x, y)) return false;
    const auto& cell = GridDatas[x][y];
    if (!cell) return false;
    const auto& grids = cell->Grids;
    // What HasGridElement reads for the two covers, from the cell at hand.
    const auto holds = [&](GameElements element) {
        const int layer = GetElementLayerIndex(element);
        return layer > 0 && static_cast<std::size_t>(layer) < grids.size() && grids[static_cast<std::size_t>(layer)].element == element;
    };
    // MoveAbleLayers lets a lone foam or hard tile through, so both covers have to be refused
    // before it is asked.
    if (holds(GameElements::Foam) || holds(GameElements::HardTiles)) return false;
    return MoveAbleLayers(grids, GetElementLayerIndex(GameElements::Block));
}

TBlockColor GameArea::GetRandomColor(const std::vector<int>* customWeight) {
    const BoardHost* logic = BoardHost::Current();
    const bool assisted = logic != nullptr && logic->HostedArea() == this && logic->UsesSubWeight();
    // A given bag wins even when it is empty: the draw then falls to ColorCount below, not to the
    // level's bag.
    const std::vector<int>& list = customWeight != nullptr ? *customWeight : assisted ? SubColorWeight : ColorWeight;
    if (!list.empty()) {
        const int index = m_gameRandom.Range(0, static_cast<int>(list.size()));
        // The entries are colour numbers and a colour's weight is how often it appears: a bag of
        // 1, 1, 2 gives colour 1 for two of its three indices.
        return static_cast<TBlockColor>(list[static_cast<std::size_t>(index)]);
    }
    // Keeps the remainder below from dividing by zero; this way out uses no draw.
    if (ColorCount < 1) {
        GameDebug::LogError("GameArea", "颜色数量小于1: " + std::to_string(ColorCount));
        return TBlockColor::Color1;
    }
    // With five colours a draw of 12 gives 12 % 5 + 1 = 3.
    return static_cast<TBlockColor>(m_gameRandom.Next() % ColorCount + 1);
}

void GameArea::RefreshMaxMinLayer() {
    if (!m_needRefreshLayer) return;
    // Starts from the reversed limits again, so on a board with no elements they stay at None and
    // Max.
    MaxLayer = GameLayer::None;
    MinLayer = GameLayer::Max;
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            const auto& cell = GridDatas[x][y];
            if (!cell) continue;
            for (const auto& slot : cell->Grids) {
                if (slot.element == GameElements::None) continue;
                const auto layer = static_cast<GameLayer>(GetElementLayerIndex(slot.element));
                if (layer < MinLayer) MinLayer = layer;
                if (layer > MaxLayer) MaxLayer = layer;
            }
        }
    }
    m_needRefreshLayer = false;
    GameDebug::Log("GameLayer", "Max:" + ToString(MaxLayer) + " Min:" + ToString(MinLayer));
}

void GameArea::MakeBlockFree(int x, int y) {
    if (!CheckPosAvailable(x, y)) return;
    GameBlock* block = m_blocks[x][y];
    // A piece whose MakeFree answers false is not put in the pool, yet the cell lets go of it
    // either way.
    if (block != nullptr && block->MakeFree()) m_blockPool.push_back(block);
    m_blocks[x][y] = nullptr;
}

GameBlock* GameArea::GetFreeCapBlock() {
    GameBlock* block = nullptr;
    if (!m_blockPool.empty()) {
        // Pieces return at the back and leave from the front, so the one that has been free
        // longest is reused first.
        block = m_blockPool.front();
        m_blockPool.pop_front();
    } else {
        block = CreateBlock();
    }
    block->MakeActive();
    return block;
}

GameBlock* GameArea::CreateBlock() {
    auto& store = BlockStore();
    store.push_back(std::make_unique<GameBlock>());
    GameBlock* block = store.back().get();
    block->area = this;
    // The new piece is free but not yet in the pool: Init queues it there, while GetFreeCapBlock
    // activates it at once.
    block->MakeFree();
    return block;
}

void GameArea::Init() {
    if (m_blockPool.empty()) {
        for (int i = 0; i < InitialBlockCount; ++i) m_blockPool.push_back(CreateBlock());
        for (int i = 0; i < InitialCommandCount; ++i) GridCommandContainer::MakeFree(GridCommandContainer::NewCommand());
        for (int x = 0; x < Width; ++x) {
            for (int y = 0; y < Height; ++y) {
                m_gridCommand[x][y] = GridCommandContainer{};
                GPos[x][y] = Position(x, y);
            }
        }
        return;
    }
    // Later boards keep the pool and the position cache and only empty the queues, which may still
    // hold hits from the board before.
    for (auto& column : m_gridCommand) {
        for (auto& container : column) container.Clear();
    }
}

void GameArea::ClearArea() {
    // Rebuilding the list in ascending order before the shuffle makes the result depend on the
    // random draws alone, not on the order left by the previous level.
    m_randomColunms.clear();
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
        m_randomColunms.push_back(x);
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
            if (CheckPosAvailable(x, y)) m_gridCommand[x][y].Clear();
        }
    }
    m_bDropFromLeft = true;
    m_needProcessDropDownEnd = false;
    // What earlier passes remembered about busy rows and an idle refill belongs to the old state,
    // so the next passes have to work it out afresh.
    m_busyRowsKept = false;
    m_refillIdleKept = false;
    StopDropping = false;
    hasEmitterDelet = false;
    hasHatClosed = false;

    // Takes one draw per column, so the source must be seeded before this for a repeatable order,
    // and every later draw shifts if the call moves.
    ShuffleColumns();
}

void GameArea::ShuffleColumns() {
    std::vector<std::pair<int, int>> keyed;  // (key, column)
    keyed.reserve(m_randomColunms.size());
    for (int column : m_randomColunms) keyed.emplace_back(m_gameRandom.Next(), column);
    // Compares the keys only: columns 0, 1, 2 with keys 7, 3, 7 become 1, 0, 2.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) m_randomColunms[i] = keyed[i].second;
}

void GameArea::ClearLogic() {
    for (auto& column : GridDatas) {
        // Destroys the cell records; the piece pointers in m_blocks are left as they are.
        for (auto& cell : column) cell.reset();
    }
    m_needProcessDropDownEnd = false;
    // The remembered refill inputs hold plain pointers to the cells just destroyed. A new cell
    // could get the same address and compare as unchanged, so they must not be trusted again.
    m_refillIdleKept = false;
}

}  // namespace tovanest
