// Boosters on the board: the level's queue of items brought into it (unlimited boosters, the
// chosen ones, the retry reward, the win streak's, the continue's extras), the cells they land on
// and their arrival as special pieces.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/hits/GameUitil.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Random.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "play/RetryAdsRewardConfig.h"
#include "play/UIGameTop.h"
#include "player/GameUserItemManager.h"
#include "player/InfiniteItemManager.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode1Agile.h"
#include "ui/tutorial/FtueManager.h"

namespace tovanest {

namespace {

// Items are collected first and landed later. SetPrePlayingData fills the m_prePlayingItem queue
// and TryStartPrePlaying holds it until the board is still and has enough free cells.
// PlayPrePlayingItemAnim then picks the cells and turns their pieces at once, while the flights
// only show it. An entry leaves the queue when its flight ends or when nothing can land for it.
// Streak entries take a second route, dropped from a boat on a timer, and draw from the same
// shared list of free cells. Extra moves from the retry reward travel outside the queue in
// m_addStepCount.
constexpr const char* kTag = "PrePlayingItems";
// The win streak's boat comes first; the other items wait for it.
constexpr float kSettingSailDelay = 2.0f;
// The boat drops its items a second into its crossing.
constexpr float kSettingSailDrop = 1.0f;
// Entries start this many seconds apart by queue index: index 2 waits 0.4 s, or 2.4 s when the
// boat goes first.
constexpr float kItemInterval = 0.2f;

// A missing streak state counts as inactive, so callers need no null check of their own.
bool StreakActive() {
    const WinStreakState* streak = LevelEvents::Sail();
    return streak != nullptr && streak->m_isActive;
}

// Tells the entries that PlayPrePlayingItemAnim lands itself from those left to the boat;
// SettingSail entries answer false.
bool Placed(PrePlayingItems::Type type) {
    return type == PrePlayingItems::Type::PreGameItem || type == PrePlayingItems::Type::AddStep;
}

// Whether the item turns a piece into a special (without the line's draw of its direction).
bool LandsAsSpecial(GameItem item) {
    // A booster that is not listed here is dropped from the queue by TryStartPrePlaying, so a new
    // one has to be added. Item_AddStep answers false as well and is exempted by the caller.
    switch (item) {
        case GameItem::ItemPreGame_Rainbow:
        case GameItem::ItemPreGame_Bomb:
        case GameItem::ItemPreGame_Line:
        case GameItem::Item_AddStep_LineBomb:
        case GameItem::Item_AddStep_Bomb:
        case GameItem::Item_AddStep_FlyBomb:
        case GameItem::Item_AddStep_Rainbow:
        case GameItem::Item_InfiniteRainbow:
        case GameItem::Item_InfiniteBomb:
        case GameItem::Item_InfiniteLine: return true;
        default: return false;
    }
}

}  // namespace

// A draw above 19 switches the distance rule on, roughly four times in five. When on, rainbows are
// placed last and kept off the neighbours of cells already used.
void GameLogic::RandomDistanceForRainbow() { m_randomKeepDistanceForRainbow = platform::Random::range(0, 100) > 19; }

// Counts the item for the end-of-level report whatever its type. The pre-game flag is raised for
// unlimited, chosen and retry-reward items alike, since they are all queued as PreGameItem, but
// not for streak items.
void GameLogic::AddPrePlayingItem(GameItem item, PrePlayingItems::Type type) {
    m_prePlayingItem.emplace_back(item, type, 0);
    ++m_useItemCount;
    if (type == PrePlayingItems::Type::PreGameItem) m_usePreGameItem = true;
}

// Forgets the choices once they are queued; otherwise the next SetPrePlayingData would queue and
// use up the same boosters again.
void GameLogic::ClearPreGameItems() {
    StartStageItemList.clear();
    UseAdsItem = false;
}

// Builds the queue in a fixed order: unlimited boosters, chosen ones, the retry reward, then the
// streak's items. That order decides the start delays and, unless rainbows are moved to the end,
// who picks a cell first.
void GameLogic::SetPrePlayingData() {
    const struct {
        GameItem unlimited;
        GameItem booster;
    } kUnlimited[] = {{GameItem::Item_InfiniteRainbow, GameItem::ItemPreGame_Rainbow},
                      {GameItem::Item_InfiniteBomb, GameItem::ItemPreGame_Bomb},
                      {GameItem::Item_InfiniteLine, GameItem::ItemPreGame_Line}};
    // An unlimited booster enters as its ordinary counterpart, so the landing code needs no case
    // for it, and UseItem is not called for it.
    for (const auto& u : kUnlimited) {
        if (!InfiniteItemManager::HasInfiniteItem(u.unlimited)) continue;
        AddPrePlayingItem(u.booster, PrePlayingItems::Type::PreGameItem);
        InfiniteItemManager::StatisticsInfiniteItem(u.unlimited);
    }
    // None marks an empty choice. The entry is queued before the stock is touched, so it still
    // lands when there is no item manager.
    for (GameItem item : StartStageItemList) {
        if (item == GameItem::None) continue;
        AddPrePlayingItem(item, PrePlayingItems::Type::PreGameItem);
        if (GameUserItemManager* items = GameUserItemManager::Instance) items->UseItem(item, 1, "PreGame");
    }
    // The stored loss count both unlocks the retry reward and selects it: with 0 losses UseAdsItem
    // brings nothing.
    const int losses = DB::GetInt("SameStageFailCount", 0);
    if (UseAdsItem && losses > 0) {
        if (const auto reward = RetryAdsRewardConfig::GetItem(losses)) {
            // Reward moves need no cell, so they wait in m_addStepCount instead of the queue. They
            // count as one used item however many there are: a reward of 3 moves raises
            // m_useItemCount by 1.
            if (reward->step > 0) {
                m_addStepCount = reward->step;
                ++m_useItemCount;
            }
            for (GameItem item : reward->items) AddPrePlayingItem(item, PrePlayingItems::Type::PreGameItem);
        }
    }
    // Has to come after both the chosen list and UseAdsItem have been read.
    ClearPreGameItems();
    for (const CommonReward& reward : LevelListeners::SailGameStart()) AddPrePlayingItem(reward.gameItem, PrePlayingItems::Type::SettingSail);
}

// Collects the plain pieces that can be exchanged, column by column. Cells are later picked by
// index with the board's random, so changing this order changes the cell a given draw yields.
std::vector<Position> GameLogic::GetItemCanUsePos(bool /*exceptFixColor*/) const {
    std::vector<Position> cells;
    const GameArea& area = *gameArea;
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
            const GameBlock* piece = area.m_blocks[x][y];
            if (piece != nullptr && piece->Element() == GameElements::Block && piece->ExchangeAble(x, y)) cells.push_back({x, y});
        }
    }
    return cells;
}

// Extra-moves entries turn no piece and are left out: a bomb, a line and an Item_AddStep need 2
// cells. Streak items count, because they draw from the same cells.
int GameLogic::GetItemNeedPosCount() const {
    return static_cast<int>(std::count_if(m_prePlayingItem.begin(), m_prePlayingItem.end(),
                                          [](const PrePlayingItems& e) { return e.item != GameItem::Item_AddStep; }));
}

// Needs both a running streak and a queued streak entry. The same answer delays the other items
// and lets the boat sail, so the two stay in step.
bool GameLogic::HasSettingSailItem() const {
    return StreakActive() && std::any_of(m_prePlayingItem.begin(), m_prePlayingItem.end(), [](const PrePlayingItems& e) {
               return e.type == PrePlayingItems::Type::SettingSail;
           });
}

// Returns true only when the landing has begun and the flow has changed. False means either that
// nothing is left to land or that the level must wait, in which case the queue is kept for a later
// call.
bool GameLogic::TryStartPrePlaying() {
    // GrantPrePlayingSteps zeroes its count, so calling this repeatedly with an empty queue grants
    // the moves once.
    if (m_prePlayingItem.empty()) {
        // A retry reward of moves alone: nothing to land, the moves come at once.
        if (m_addStepCount > 0) GrantPrePlayingSteps();
        return false;
    }
    // Both waits come before the queue or the cells are touched, so a later call starts from the
    // same state.
    if (FtueManager::Instance != nullptr && FtueManager::Instance->Working()) return false;
    if (!IsNothingMoving(false)) return false;
    // Entries that can never land would hold the level for good: they are dropped.
    const WinStreakState* streak = LevelEvents::Sail();
    // The threshold of 1 matches the one in PlaySettingSailPregameItemAnim, which returns below it
    // without dropping anything and would leave the entries queued.
    const int streakProgress = streak != nullptr ? streak->TmpProgress : 0;
    std::erase_if(m_prePlayingItem, [&](const PrePlayingItems& e) {
        // Item_AddStep is spared although it needs no piece: the landing pass takes it out of the
        // queue itself.
        const bool noPiece = e.item != GameItem::Item_AddStep && !LandsAsSpecial(e.item);
        const bool noBoat = e.type == PrePlayingItems::Type::SettingSail && (!StreakActive() || streakProgress < 1);
        if (noPiece || noBoat) {
            GameDebug::LogError(kTag, "queued item " + std::to_string(static_cast<int>(e.item)) + " cannot land: dropped");
        }
        return noPiece || noBoat;
    });
    // Dropping entries may have emptied the queue, and then no animation runs to grant the
    // reward's moves, so they are granted here.
    if (m_prePlayingItem.empty()) {
        if (m_addStepCount > 0) GrantPrePlayingSteps();
        return false;
    }
    // The list is rebuilt only on request, because GetPrePlayingItemPosition uses it up cell by
    // cell and relies on taken cells staying out of it.
    if (m_needRefreshPrePlayingItemValidatePos) {
        m_PrePlayingItemValidatePos = GetItemCanUsePos(false);
        m_needRefreshPrePlayingItemValidatePos = false;
    }
    // All or nothing: three entries that need a piece and two free cells start none of them.
    if (static_cast<int>(m_PrePlayingItemValidatePos.size()) < GetItemNeedPosCount()) return false;
    PlayPrePlayingItemAnim();
    EnterFlow(TGameFlow::EGameState_PrePlaying);
    return true;
}

// Takes a cell out of the free list and records it as used, so two items cannot get the same one.
// Returns UnAvailablePos when the list is empty, which callers treat as nothing to land on.
Position GameLogic::GetPrePlayingItemPosition(bool isRainbow) {
    std::vector<Position>& valid = m_PrePlayingItemValidatePos;
    if (valid.empty()) return Position::UnAvailablePos;
    GameRandom& random = gameArea->m_gameRandom;
    Position chosen = Position::UnAvailablePos;
    if (isRainbow && m_randomKeepDistanceForRainbow) {
        std::vector<Position> candidates = valid;
        for (const Position& used : m_usedPrePlayingItemPos) {
            // Strikes the four side neighbours of every used cell: for (3,4) these are (3,3),
            // (4,4), (3,5) and (2,4), while diagonals stay. Erasing a cell that is not in the list
            // does nothing, so the board's edges need no check.
            for (const Position n : {Position{used.x, used.y - 1}, Position{used.x + 1, used.y}, Position{used.x, used.y + 1},
                                     Position{used.x - 1, used.y}}) {
                std::erase(candidates, n);
            }
        }
        // If the neighbours were all that was left, chosen stays unavailable and the plain draw
        // below takes over: the distance is a preference, not a condition.
        if (!candidates.empty()) chosen = candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
    }
    if (chosen == Position::UnAvailablePos) chosen = valid[static_cast<std::size_t>(random.Range(0, static_cast<int>(valid.size())))];
    m_usedPrePlayingItemPos.push_back(chosen);
    std::erase(valid, chosen);
    return chosen;
}

// Takes out one equal entry, so two identical bombs need two landings. An entry that is already
// gone is ignored.
void GameLogic::RemovePrePlayingItem(const PrePlayingItems& entry) {
    const auto found = std::find(m_prePlayingItem.begin(), m_prePlayingItem.end(), entry);
    if (found != m_prePlayingItem.end()) m_prePlayingItem.erase(found);
}

// Turns the pieces for the directly placed entries now and schedules their flights, then hands the
// streak's entries to the boat and grants the reward's moves.
void GameLogic::PlayPrePlayingItemAnim() {
    GameRandom& random = gameArea->m_gameRandom;
    // Rainbows move to the end, keeping the order within both groups, so that the used cells they
    // must avoid are already known. The element found here only sorts; the one that lands is
    // worked out again in the loop below.
    if (m_randomKeepDistanceForRainbow) {
        std::vector<PrePlayingItems> others;
        std::vector<PrePlayingItems> rainbows;
        for (const PrePlayingItems& e : m_prePlayingItem) {
            (GameUitil::GetItemToGameElements(e.item, random) == GameElements::Rainbow ? rainbows : others).push_back(e);
        }
        others.insert(others.end(), rainbows.begin(), rainbows.end());
        m_prePlayingItem = std::move(others);
    }
    const bool streak = HasSettingSailItem();
    // The landing callbacks take entries out of the queue: walk a copy.
    const std::vector<PrePlayingItems> batch = m_prePlayingItem;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const PrePlayingItems entry = batch[i];
        if (!Placed(entry.type)) continue;
        const GameElements element = GameUitil::GetItemToGameElements(entry.item, random);
        const Position cell = GetPrePlayingItemPosition(element == GameElements::Rainbow);
        GameBlock* piece = cell == Position::UnAvailablePos ? nullptr : gameArea->m_blocks[cell.x][cell.y];
        if (element == GameElements::None || piece == nullptr) {
            // Nothing lands (the extra-moves item, or a cell that went): the entry is done.
            RemovePrePlayingItem(entry);
            continue;
        }
        // The replaced piece is booked as collected before SetElement, while its old element and
        // colour can still be read.
        AddCollect(cell.x, cell.y, piece->Element(), piece->color, -1.0f, nullptr);
        piece->SetElement(element, false);
        const int pieceId = piece->id;
        // The index counts skipped entries too: with a streak item at index 0, a bomb at index 1
        // starts after 2.2 s.
        const float delay = (streak ? kSettingSailDelay : 0.0f) + static_cast<float>(i) * kItemInterval;
        // The flight's callbacks run later, so they look the cell up again and compare ids. A
        // piece that has moved away or been replaced gives null and is left alone.
        auto live = [this, cell, pieceId]() -> GameBlock* {
            GameBlock* at = gameArea->m_blocks[cell.x][cell.y];
            return at != nullptr && at->id == pieceId ? at : nullptr;
        };
        // Start and end are the same cell, so the item appears in place. The first callback hides
        // the turned piece and the second shows it with its new look.
        FlyCollect("PreGameItem", "Effect_CollectFly", GameUitil::GetElementImgStr(element, TBlockColor::None, 1),
                   GameUitil::GetGenSpecialAudioStr(element), GetTransPos(cell.x, cell.y), GetTransPos(cell.x, cell.y), delay, 1.0f,
                   [live] {
                       if (GameBlock* at = live()) {
                           at->RefreshPrefab();
                           at->SetVisible(false);
                       }
                   },
                   [this, live, entry] {
                       if (GameBlock* at = live()) {
                           at->RefreshBlockSprite();
                           at->SetVisible(true);
                       }
                       // Runs even when the piece is gone; otherwise the entry would stay in the
                       // queue.
                       RemovePrePlayingItem(entry);
                   });
    }
    // The boat comes last because its items choose their cells when they drop, from what the loop
    // above has left over.
    PlaySettingSailPregameItemAnim();
    GrantPrePlayingSteps();
}

// Runs in three stages: the boat sails, a timer drops the items from their seats towards cells,
// and a second effect on the cell finishes the landing and frees the entry.
void GameLogic::PlaySettingSailPregameItemAnim() {
    const WinStreakState* sail = LevelEvents::Sail();
    // Progress is capped at 3 for the prefab and preset names: 5 still gives "Sail3Prefab" and
    // "SailBoat_3".
    const int progress = sail != nullptr ? std::min(sail->TmpProgress, 3) : 0;
    if (!HasSettingSailItem() || progress < 1) return;
    GameRandom& random = gameArea->m_gameRandom;
    // Each streak item's piece is drawn once, in queue order, before the boat sails.
    struct Drop {
        PrePlayingItems entry;
        GameElements element;
        platform::Ref<platform::Transform> seat;  // the boat's place of the item
    };
    std::vector<Drop> drops;
    for (const PrePlayingItems& entry : m_prePlayingItem) {
        // The element is fixed here so that the icon on the boat and the special that lands agree;
        // drawing it again later could give a line the other direction.
        if (entry.type == PrePlayingItems::Type::SettingSail) drops.push_back({entry, GameUitil::GetItemToGameElements(entry.item, random), {}});
    }
    State* state = App::Instance != nullptr ? App::Instance->CurentState() : nullptr;
    const std::string p = std::to_string(progress);
    // The boat may be null. The items still drop then, starting from the board's position.
    platform::SceneObject* boat = state != nullptr ? state->Pool.CreatePrefab("Sail" + p + "Prefab", GameObjectPool::CacheLevel::NoRelease) : nullptr;
    if (boat != nullptr) {
        for (std::size_t k = 0; k < drops.size(); ++k) {
            // Seats are numbered from 1 in queue order: drop 0 looks for "Item1".
            platform::Transform* seat = AppExtensions::FindTransform(&boat->transform(), "Item" + std::to_string(k + 1));
            drops[k].seat = seat;
            const GameElements e = drops[k].element;
            // Lines get a sprite for the direction drawn above; other elements keep the art the
            // prefab brings.
            if (seat == nullptr || (e != GameElements::LineVertical && e != GameElements::LineHorizontal)) continue;
            if (auto* sprite = seat->gameObject().getComponent<platform::SpriteRenderer>()) {
                AppExtensions::SetSprite(sprite, e == GameElements::LineVertical ? "bomb_vertical" : "bomb_horizontal");
            }
        }
    }
    const platform::Vector3 boardPos = gameAreaPrefab ? gameAreaPrefab->transform().position() : platform::Vector3{};
    // Works on copies of the drops and the position, because the locals are gone when the timer
    // fires.
    auto unload = Guarded([this, drops, boardPos] {
        for (const Drop& drop : drops) {
            // The cell is chosen at the drop, not at the sailing, so cells taken since then are
            // already off the list.
            const Position cell = GetPrePlayingItemPosition(drop.element == GameElements::Rainbow);
            GameBlock* piece = cell == Position::UnAvailablePos ? nullptr : gameArea->m_blocks[cell.x][cell.y];
            if (drop.element == GameElements::None || piece == nullptr) {
                // Nothing to land on: the entry is done, or the level would wait for it for good.
                RemovePrePlayingItem(drop.entry);
                continue;
            }
            // The state is looked up again because a second has passed since the boat was made and
            // another one may be current.
            State* now = App::Instance != nullptr ? App::Instance->CurentState() : nullptr;
            platform::SceneObject* fly = now != nullptr ? now->Pool.CreatePrefab("Effect_CollectFly", GameObjectPool::CacheLevel::NoRelease) : nullptr;
            const std::string icon = GameUitil::GetElementImgStr(drop.element, TBlockColor::None, 1);
            if (fly != nullptr) {
                if (auto* sprite = AppExtensions::FindComponent<platform::SpriteRenderer>(&fly->transform(), "Ani/GameElem")) {
                    AppExtensions::SetSprite(sprite, icon);
                }
                fly->setActive(false);
            }
            // The seat's position is read at the drop, since the boat has moved by then. A missing
            // seat falls back to the board's position.
            const platform::Vector3 from = drop.seat ? drop.seat->position() : boardPos;
            const platform::Vector3 to = GetTransPos(cell.x, cell.y);
            AddCollect(cell.x, cell.y, piece->Element(), piece->color, -1.0f, nullptr);
            // The board holds the special from this moment; only its look waits for the landing.
            piece->SetElement(drop.element, false);
            auto live = [this, cell, pieceId = piece->id]() -> GameBlock* {
                GameBlock* at = gameArea->m_blocks[cell.x][cell.y];
                return at != nullptr && at->id == pieceId ? at : nullptr;
            };
            const PrePlayingItems entry = drop.entry;
            const GameElements element = drop.element;
            AgileManager::Mode1Agile* flight = AgileManager::Mode1("Sail_ItemFly");
            if (fly != nullptr) flight->Object(fly);
            // The entry is removed at the end of the second effect, not of the flight, so the
            // queue stays filled until the piece shows its new look.
            flight->MoveFromTo(from, to)
                ->Depth(FTUE_DEPTH)
                ->OnAllComplete(Guarded([this, live, entry, element, icon, to] {
                    FlyCollect("PreGameItem", "Effect_CollectFly", icon, GameUitil::GetGenSpecialAudioStr(element), to, to, 0.0f, 1.0f,
                               [live] {
                                   if (GameBlock* at = live()) at->RefreshPrefab();
                               },
                               [this, live, entry] {
                                   if (GameBlock* at = live()) at->RefreshBlockSprite();
                                   RemovePrePlayingItem(entry);
                               });
                }));
            flight->Play();
        }
    });
    GameAudioManager::PlaySound("sound_settingsailshow");
    AgileManager::Mode1Agile* sailing = AgileManager::Mode1("SailBoat_" + p);
    if (boat != nullptr) sailing->Object(boat);
    sailing->SetStartPos(boardPos);
    sailing->Play();
    // On the game clock rather than inside the preset, so a boat whose preset is shorter (or
    // missing) still drops its items.
    Timer::AddDelayFunc(kSettingSailDrop, std::move(unload));
}

// Adds the reward's moves to the board and to the counters kept for the reports. With 20 moves
// left and 3 granted the board has 23 and m_extraSteps grows by 3, which StaticEndGameDatas later
// subtracts again.
void GameLogic::GrantPrePlayingSteps() {
    if (m_addStepCount < 1) return;
    if (UIGameTop* top = GameTop()) top->LockStepNum();
    gameArea->LeftSteps(gameArea->LeftSteps() + m_addStepCount);
    m_extraSteps += m_addStepCount;
    m_extraSteps_PreGame += m_addStepCount;
    TotalAddStep(m_totalAddStep + m_addStepCount);
    PlayAddStepEffect({});
    // Makes the grant one-off: later calls return at the first check.
    m_addStepCount = 0;
}

}  // namespace tovanest
