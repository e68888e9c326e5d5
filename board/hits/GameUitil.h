#pragma once

#include <array>
#include <span>
#include <string>

#include "board/CollectEffectType.h"
#include "board/GameElements.h"
#include "board/TBlockColor.h"
#include "platform/scene/Vector3.h"
#include "player/GameItem.h"

namespace tovanest {

class GameArea;
class GameRandom;

// The names of the content that shows board elements, colours, hit points and items (sprites,
// view templates, clips, effects, sounds, goal and item icons), and the board helpers shared by
// the hit steps. Names are case-sensitive; an empty name means there is nothing to show.
class GameUitil {
public:
    // The obstacles that cover more than one cell.
    static std::array<GameElements, 11> BigGridElement;

    // Seconds a hit on the element with that many hits left takes.
    static float GetEatDuration(GameElements element, int hp);
    // Elements whose hit animation plays even when their goal credit flies.
    static bool CanPlayCollectAndEat(GameElements element);
    // The stem of an element's resource names; empty for kinds without one.
    static std::string GetElementStr(GameElements element);
    // How a credited element reaches its goal.
    static CollectEffectType GetCollectEffectType(GameElements element);
    // The sprite name of the element's goal icon.
    static std::string GetCollectIcon(GameElements element, TBlockColor color);
    // The sound played when the element is eaten at that hp.
    static std::string GetEatAudioStr(GameElements element, int hp);
    // The particle effect of a hit on (or the removal of) the element; empty when it has none.
    static std::string GetEatEffectStr(GameElements element, TBlockColor color, int hp);
    // Seconds the hit effect waits before it plays.
    static float GetEatEffectDelay(GameElements element, int hp);
    // The clip a piece view plays when hit; "EatAnim" unless the kind has its own or none.
    static std::string GetEatAnimStr(GameElements element, int hp);
    // The sound of a special piece being made.
    static std::string GetGenSpecialAudioStr(GameElements element);
    // The sprite of an element in a colour and with that many hits left.
    static std::string GetElementImgStr(GameElements element, TBlockColor color, int hp);
    // The view template of an element. Kinds without one of their own take "GridPrefab" when
    // they lie on another layer than Block (by the level's layer table, or the default layers
    // when none is given), else "Block".
    static std::string GetElementPrefabName(GameElements element, std::span<const int> layers = {});
    // The idle clip of a special piece; empty for other kinds.
    static std::string GetIdleAnima(GameElements element, int hp);
    // The sprite atlas of a cell layer.
    static std::string GetElementLayerAtlasStr(int layer);
    // A swap of these two pieces shows its swap motion: false only between two of the line,
    // bomb and fly-bomb specials.
    static bool NeedPlayMoveBlock(GameElements from, GameElements to);
    // Kinds that may not be a collection target.
    static bool CanBeCollectTarget(GameElements element);
    // Machine, Palette, FourFlower, Susliks, GrowGrass and GlassBox.
    static bool IsAbandonElement(GameElements element);
    // The scale a fly bomb's target takes on the element; zero for single-cell kinds.
    static platform::Vector3 GetFlyBombTargetScale(GameElements element);
    // The colour's word ("purple" .. "blue"); empty for None and unknown colours.
    static std::string GetTBlockColorStr(TBlockColor color);

    // ---- items ----
    // The item pictures and IsInfiniteItem answer as GameItemImages (player/) does.
    static std::string GetPurchasedItemImg(GameItem item);
    // The large icon of an in-level booster.
    static std::string GetPurchasedItemImgBig(GameItem item);
    // Badge and shop icons of the time-limited items.
    static std::string GetInfiniteItemImgStr(GameItem item);
    static std::string GetInfiniteItemImgStrShop(GameItem item);
    // The board sprite of an extra-moves special; a line lies horizontal when isHor.
    static std::string GetItemImgStr(GameItem item, bool isHor);
    // The time-limited items: unlimited rainbow, hearts, bomb, line and the double collect.
    static bool IsInfiniteItem(GameItem item);
    // The special an item places on the board. A line takes its direction from one draw of the
    // board's random source (0 horizontal, 1 vertical), which moves that source on.
    static GameElements GetItemToGameElements(GameItem item, GameRandom& random);

    // A special piece may be made on the cell: no cage or grow grass on it, and no ice-cage piece.
    static bool CanGenBomb(const GameArea& area, int x, int y);
};

}  // namespace tovanest
