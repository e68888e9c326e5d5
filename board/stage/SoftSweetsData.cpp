/*
 * Breaks soft sweets into ever smaller fragments until the smallest ones count for the goal.
 * EatBlockStart takes one hit off a piece and plays its clip; EatBlockEnd must follow, since it
 * clears a broken piece from the board and splits it. A split picks random plain blocks, puts its
 * fragments on the board and in tempCreationSoftSweets at once, and then shows their flight.
 * TempGendPost holds the cells of two-cell fragments from the moment they are chosen until they
 * land. What finds no room is credited instead, so a fully broken big piece comes to four units
 * either way.
 */
#include "board/stage/SoftSweetsData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/hits/GridCommandContainer.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

namespace {

// Fragment kinds, as stored in the landings and passed to FlySoftSweets. They are not sizes: flat
// and upright both have MaxHp 2 and differ in showState.
constexpr int kSmall = 1;
constexpr int kFlat = 2;
constexpr int kUpright = 3;

// The second cell of a medium fragment of the kind.
Position SecondCell(int x, int y, int kind) { return kind == kUpright ? Position(x, y + 1) : Position(x + 1, y); }

bool Listed(const std::vector<Position>& cells, const Position& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

// Like the copy constructor, takes over the cell alone and starts whole. Moves keep hp, MaxHp and
// showState, so code that must preserve a damaged piece or a fragment has to move it.
SoftSweetsData& SoftSweetsData::operator=(const SoftSweetsData& other) {
    if (this != &other) {
        position = other.position;
        hp = kBig;
        MaxHp = kBig;
        showState = false;
        m_tempGenPost.clear();
    }
    return *this;
}

// The four cells all get layer value 1; the 4 hits are counted in the piece's hp, not in the
// layers.
void SoftSweetsData::InitBlock(GameArea& area) {
    for (int x = position.x; x < position.x + 2; ++x)
        for (int y = position.y; y < position.y + 2; ++y) area.SetLayer(x, y, GameElements::SoftSweets, 1, TBlockColor::None);
    MaxHp = kBig;
}

bool SoftSweetsData::SetData(const GameArea& area, int x, int y) {
    for (int cx = x; cx < x + 2; ++cx) {
        for (int cy = y; cy < y + 2; ++cy) {
            if (!area.HasGridDatas(cx, cy, false) || area.softSweetsData.IsRange(cx, cy)) return false;
        }
    }
    // Reached after all four cells passed, so a refused placement leaves the piece as it was.
    position = Position(x, y);
    hp = kBig;
    MaxHp = kBig;
    return true;
}

// The size is a MaxHp value, not the hits left: 4 covers the 2x2, 2 covers two cells and anything
// else the anchor alone. An upright medium piece at (3, 5) covers (3, 5) and (3, 6).
bool SoftSweetsData::IsRange(int x, int y, int size) const {
    if (size == kBig) return position.x <= x && x <= position.x + 1 && position.y <= y && y <= position.y + 1;
    if (size == 2) {
        const Position second = SecondCell(position.x, position.y, showState ? kUpright : kFlat);
        return Position(x, y) == position || Position(x, y) == second;
    }
    return Position(x, y) == position;
}

void SoftSweetsData::EatBlockStart(ObstacleHitServices& services) {
    // A piece already emptied but not yet removed by EatBlockEnd takes no further hit, which also
    // keeps hp from going negative as a clip index.
    if (hp <= 0) return;
    --hp;
    const char* clip = nullptr;
    if (MaxHp == kBig) {
        static constexpr const char* kBigClips[] = {"Ani_Popcorn_0HP", "Ani_Popcorn_1HP", "Ani_Popcorn_2HP", "Ani_Popcorn_3HP"};
        // The clip is named by the hits left: the first hit on a whole piece takes hp from 4 to 3
        // and plays Ani_Popcorn_3HP. The test keeps a larger hp from reading past the table.
        if (hp <= 3) clip = kBigClips[hp];
    } else if (MaxHp == 2) {
        if (hp == 1) clip = "Ani_Popcornheng02";
        if (hp == 0) clip = "Ani_Popcornheng002";
    } else if (hp == 0) {
        clip = "Ani_Popcornheng01";
    }
    if (clip != nullptr) services.PlayLayerAnimation(position.x, position.y, GameElements::SoftSweets, 0.0f, clip);
}

// With hits left this just refreshes the anchor's sprites. The caller erases the broken piece
// afterwards, so during the split it is still listed and its own cells cannot be chosen as
// landings.
void SoftSweetsData::EatBlockEnd(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container) {
    if (hp < 1) {
        if (MaxHp == kBig) {
            services.PlayBoardEffect("Effect_Popcorn_Broken", position.x, position.y, 2, 2);
            for (int x = position.x; x < position.x + 2; ++x)
                for (int y = position.y; y < position.y + 2; ++y) area.ClearLayer(x, y, GameElements::SoftSweets);
            m_tempGenPost.clear();
            FindAvailablePointVertical(area, services, container);
        } else if (MaxHp == 2) {
            const Position second = SecondCell(position.x, position.y, showState ? kUpright : kFlat);
            area.ClearLayer(position.x, position.y, GameElements::SoftSweets);
            area.ClearLayer(second.x, second.y, GameElements::SoftSweets);
            GenMinSoft(area, services, container);
        } else {
            services.PlayBoardEffect("Effect_Popcorn_Broken02", position.x, position.y, 1, 1);
            CreditOne(services);
            area.ClearLayer(position.x, position.y, GameElements::SoftSweets);
        }
    }
    services.ProcessGridSprites(position.x, position.y);
}

void SoftSweetsData::DestroyBlock(GameArea& area) const {
    for (int x = position.x; x < position.x + 2; ++x)
        for (int y = position.y; y < position.y + 2; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::SoftSweets);
}

// Adds one unit at this piece's anchor, also when the unit stands for a fragment without room. It
// stops when AddCollect refuses or the goal has no slot for soft sweets.
void SoftSweetsData::CreditOne(ObstacleHitServices& services) const {
    // Soft sweets finish their own credit.
    if (!services.AddCollect(position.x, position.y, GameElements::SoftSweets, TBlockColor::None, -1.0f)) return;
    const int slot = services.GetCollectTargetIndex(GameElements::SoftSweets, TBlockColor::None);
    if (slot < 0) return;
    services.OnAddCollectEnd(slot);
    services.RefreshCollectTarget(slot, true);
}

bool SoftSweetsData::SatisfyTheQuery(GameArea& area, const ListSoftSweetsData& container, int x, int y) const {
    // The bounds come first because callers probe x + 1 and y + 1 past the last column or row, and
    // m_gridCommand is indexed directly below.
    if (!GameArea::CheckPosAvailable(x, y) || x > BoardGeometry::BlockXEnd || y > BoardGeometry::BlockYEnd) return false;
    const GameBlock* block = area.GetBlock(Position(x, y));
    if (block == nullptr || !block->ExchangeAble(x, y) || block->Element() != GameElements::Block) return false;
    if (container.IsRange(x, y)) return false;
    // A cell with a valid block command pending is left alone, as a fragment would replace the
    // block that command is for.
    if (GameArea::m_gridCommand[x][y].GetValidBlockCommand() != nullptr) return false;
    return !container.SatisfyTheQuery(x, y);
}

// Chooses and places the fragments but leaves this piece's hp and its cells' layers untouched.
void SoftSweetsData::GenMediuStart(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container) {
    m_tempGenPost.clear();
    FindAvailablePointVertical(area, services, container);
}

// Chooses up to two landings, upright ones by chance and flat ones for the rest, then places the
// fragments. All draws come from the board's shared generator, so changing their number or order
// changes every later draw.
void SoftSweetsData::FindAvailablePointVertical(GameArea& area, ObstacleHitServices& services,
                                                ListSoftSweetsData& container) {
    GameRandom& random = area.m_gameRandom;
    // Upright pairs, row by row; pairs never share a cell.
    std::vector<Position> candidates;
    for (int y = 0; y < GameArea::Height; ++y) {
        for (int x = 0; x < GameArea::Width; ++x) {
            const Position upper(x, y), lower(x, y + 1);
            if (Listed(candidates, upper) || Listed(candidates, lower)) continue;
            if (!SatisfyTheQuery(area, container, x, y) || !SatisfyTheQuery(area, container, x, y + 1)) continue;
            candidates.push_back(upper);
            candidates.push_back(lower);
        }
    }
    int upright = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // An even draw between 0 and 1 for each attempt, so zero, one or two fragments stand
        // upright. It is drawn before the candidates are checked.
        if (random.Range(0, 2) != 1) continue;
        if (candidates.empty()) break;
        // Cells 2k and 2k + 1 form pair k. With 6 cells listed k is 0 to 2, and k = 1 takes and
        // erases entries 2 and 3.
        const int k = random.Range(0, static_cast<int>(candidates.size()) / 2);
        const Position upper = candidates[static_cast<std::size_t>(2 * k)];
        m_tempGenPost.emplace_back(upper, kUpright);
        // Nothing is on the board yet at this point; the hold is what makes SatisfyTheQuery refuse
        // these cells in the flat search below.
        container.AddGenPost(upper.x, upper.y, kUpright);
        candidates.erase(candidates.begin() + 2 * k, candidates.begin() + 2 * k + 2);
        ++upright;
        if (candidates.empty()) break;
    }
    // Flat pairs for the rest, column by column; the held cells no longer qualify.
    candidates.clear();
    for (int x = 0; x < GameArea::Width; ++x) {
        for (int y = 0; y < GameArea::Height; ++y) {
            const Position left(x, y), right(x + 1, y);
            if (Listed(candidates, left) || Listed(candidates, right)) continue;
            if (!SatisfyTheQuery(area, container, x, y) || !SatisfyTheQuery(area, container, x + 1, y)) continue;
            candidates.push_back(left);
            candidates.push_back(right);
        }
    }
    // Fills up to two fragments in total: after one upright landing a single flat one is drawn,
    // and none when no pair is left.
    for (int flat = 0; flat < 2 - upright && !candidates.empty(); ++flat) {
        const int k = random.Range(0, static_cast<int>(candidates.size()) / 2);
        const Position left = candidates[static_cast<std::size_t>(2 * k)];
        m_tempGenPost.emplace_back(left, kFlat);
        container.AddGenPost(left.x, left.y, kFlat);
        candidates.erase(candidates.begin() + 2 * k, candidates.begin() + 2 * k + 2);
    }
    // A fragment without room counts the two units its small pieces would have.
    for (std::size_t missing = m_tempGenPost.size(); missing < 2; ++missing) {
        CreditOne(services);
        CreditOne(services);
    }
    const auto landings = m_tempGenPost;
    for (const auto& [cell, kind] : landings) GenerateMedium(area, services, container, kind, cell.x, cell.y);
}

// Turns a broken medium piece into two units: two small fragments, one fragment and one credit, or
// two credits, depending on whether two, one or no cells qualify.
void SoftSweetsData::GenMinSoft(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container) {
    std::vector<Position> candidates;
    for (int y = 0; y < GameArea::Height; ++y)
        for (int x = 0; x < GameArea::Width; ++x)
            if (SatisfyTheQuery(area, container, x, y)) candidates.emplace_back(x, y);
    const int n = static_cast<int>(candidates.size());
    if (n >= 2) {
        GameRandom& random = area.m_gameRandom;
        const int i = random.Range(0, n);
        const Position first = candidates[static_cast<std::size_t>(i)];
        GenerateMedium(area, services, container, kSmall, first.x, first.y);
        candidates.erase(candidates.begin() + i);
        // One cell was erased, so n - 1 remain and the two fragments cannot share a cell.
        const int j = random.Range(0, n - 1);
        const Position second = candidates[static_cast<std::size_t>(j)];
        GenerateMedium(area, services, container, kSmall, second.x, second.y);
    } else if (n == 1) {
        CreditOne(services);
        GenerateMedium(area, services, container, kSmall, candidates[0].x, candidates[0].y);
    } else {
        CreditOne(services);
        CreditOne(services);
    }
}

void SoftSweetsData::GenerateMedium(GameArea& area, ObstacleHitServices& services, ListSoftSweetsData& container,
                                    int kind, int x, int y) const {
    SoftSweetsData fragment;
    const int fragmentHp = kind == kSmall ? 1 : 2;
    // The plain block is credited and freed before the soft sweet layer takes its cell.
    RecycleOldBlock(area, services, x, y);
    area.SetLayer(x, y, GameElements::SoftSweets, fragmentHp, TBlockColor::None);
    if (kind != kSmall) {
        const Position second = SecondCell(x, y, kind);
        RecycleOldBlock(area, services, second.x, second.y);
        area.SetLayer(second.x, second.y, GameElements::SoftSweets, fragmentHp, TBlockColor::None);
    }
    fragment.showState = kind == kUpright;
    fragment.hp = fragmentHp;
    fragment.position = Position(x, y);
    fragment.MaxHp = fragmentHp;
    // The move is required: a copy would reset the fragment to a whole big piece.
    container.tempCreationSoftSweets.push_back(std::move(fragment));

    ListSoftSweetsData* owner = &container;
    // The fragment is already on the board and in the list here. The landing refreshes the
    // sprites, plays the clip and releases the held cells, so services and the container must
    // outlive the flight.
    services.FlySoftSweets(kind, position.x, position.y, x, y, [&services, owner, kind, x, y] {
        services.ProcessGridSprites(x, y);
        services.PlayLayerAnimation(x, y, GameElements::SoftSweets, 0.0f, kind == kSmall ? "Ani_Popcornheng01" : "Ani_Popcornheng03");
        owner->RemoveGenPost(x, y, kind);
    });
}

void SoftSweetsData::RecycleOldBlock(GameArea& area, ObstacleHitServices& services, int x, int y) const {
    const GameBlock* block = area.GetBlock(Position(x, y));
    if (block == nullptr) return;
    // Credited first, because element and color are read from the block that MakeBlockFree then
    // releases.
    services.AddCollect(x, y, block->Element(), block->color, -1.0f);
    area.MakeBlockFree(x, y);
}

ListSoftSweetsData& ListSoftSweetsData::operator=(const ListSoftSweetsData& other) {
    if (this != &other) {
        softSweets = other.softSweets;
        tempCreationSoftSweets.clear();
        TempGendPost.clear();
    }
    return *this;
}

// Drops fragments and held cells of an earlier run before the level pieces write their layers.
void ListSoftSweetsData::InitData(GameArea& area) {
    tempCreationSoftSweets.clear();
    TempGendPost.clear();
    for (auto& piece : softSweets) piece.InitBlock(area);
}

// The list stores a copy, so the added piece starts whole whatever hits the argument had left.
void ListSoftSweetsData::AddBlock(GameArea& area, ObstacleHitServices& services, const SoftSweetsData& piece) {
    softSweets.push_back(piece);
    softSweets.back().InitBlock(area);
    services.ProcessGridSprites(piece.position.x, piece.position.y);
}

// Searches the level pieces as well as the fragments; the first test is just a shortcut for two
// empty lists.
bool ListSoftSweetsData::IsRangeTempSoftSweets(int x, int y) const {
    if (softSweets.empty() && tempCreationSoftSweets.empty()) return false;
    return IsRange(x, y);
}

void ListSoftSweetsData::EatBlockStart(ObstacleHitServices& services, int x, int y) {
    if (auto* piece = GetBlock(x, y)) piece->EatBlockStart(services);
}

void ListSoftSweetsData::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    // A split appends at most two fragments: room for them now keeps the breaking piece in place.
    tempCreationSoftSweets.reserve(tempCreationSoftSweets.size() + 2);
    for (auto* list : {&softSweets, &tempCreationSoftSweets}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            SoftSweetsData& piece = (*list)[i];
            if (!piece.IsRange(x, y, piece.MaxHp)) continue;
            piece.EatBlockEnd(area, services, *this);
            // Looked up by index again after the split. New fragments are appended behind it, so i
            // still names the broken piece.
            if ((*list)[i].hp < 1) list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

SoftSweetsData* ListSoftSweetsData::GetBlock(int x, int y) {
    return const_cast<SoftSweetsData*>(std::as_const(*this).GetBlock(x, y));
}

// Passes MaxHp, so a damaged piece keeps its full shape: a big one with 1 hit left still covers
// four cells.
const SoftSweetsData* ListSoftSweetsData::GetBlock(int x, int y) const {
    for (const auto* list : {&softSweets, &tempCreationSoftSweets})
        for (const auto& piece : *list)
            if (piece.IsRange(x, y, piece.MaxHp)) return &piece;
    return nullptr;
}

// Removes a level piece without credit or split; fragments are not searched.
void ListSoftSweetsData::DestroyBlock(GameArea& area, int x, int y) {
    for (auto it = softSweets.begin(); it != softSweets.end(); ++it) {
        if (!it->IsRange(x, y, it->MaxHp)) continue;
        it->DestroyBlock(area);
        softSweets.erase(it);
        return;
    }
}

void ListSoftSweetsData::ClearBlock() {
    softSweets.clear();
    tempCreationSoftSweets.clear();
}

bool ListSoftSweetsData::SatisfyTheQuery(int x, int y) const {
    return std::any_of(TempGendPost.begin(), TempGendPost.end(), [&](const auto& held) { return held.first == Position(x, y); });
}

// Holds both cells of a two-cell landing, each at most once.
void ListSoftSweetsData::AddGenPost(int x, int y, int kind) {
    for (const Position cell : {Position(x, y), SecondCell(x, y, kind)})
        if (!SatisfyTheQuery(cell.x, cell.y)) TempGendPost.emplace_back(cell, kind);
}

// A small fragment releases just its own cell, a medium one both.
void ListSoftSweetsData::RemoveGenPost(int x, int y, int kind) {
    std::vector<Position> cells{Position(x, y)};
    if (kind == kFlat || kind == kUpright) cells.push_back(SecondCell(x, y, kind));
    std::erase_if(TempGendPost, [&](const auto& held) { return Listed(cells, held.first); });
}

}  // namespace tovanest::stage
