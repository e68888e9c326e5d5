/*
 * Builds and drives the scene object that shows one obstacle layer of a cell. CreateLayer turns an
 * element into its view kind and looks up the maker for that kind, and the LayerItem constructor
 * takes a prefab copy from the pool and puts it under the board's grid node. The other methods
 * work on that copy, or are helpers for finding parts, playing clips and placing views. The copy
 * may be absent, so they test the references first, and DestroyLayer returns it to the pool and
 * empties them.
 */
#include "board_view/LayerItem.h"

#include <array>
#include <utility>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "board/hits/GameUitil.h"
#include "board/kinds/ObstacleKinds.h"
#include "board_view/BoardViewPool.h"
#include "board_view/LayerItemBandTape.h"
#include "board_view/LayerItemBlueBasket.h"
#include "board_view/LayerItemBowlingBox.h"
#include "board_view/LayerItemCage.h"
#include "board_view/LayerItemColorMachine.h"
#include "board_view/LayerItemCrucible.h"
#include "board_view/LayerItemCupsGroup.h"
#include "board_view/LayerItemCurtain.h"
#include "board_view/LayerItemDefault.h"
#include "board_view/LayerItemDoogFood.h"
#include "board_view/LayerItemEmitter.h"
#include "board_view/LayerItemExplodeBox.h"
#include "board_view/LayerItemFoam.h"
#include "board_view/LayerItemFourFlower.h"
#include "board_view/LayerItemFruitBox.h"
#include "board_view/LayerItemGameAreaSeed.h"
#include "board_view/LayerItemGlassBox.h"
#include "board_view/LayerItemGrowGrass.h"
#include "board_view/LayerItemHardMachine.h"
#include "board_view/LayerItemHardPipe.h"
#include "board_view/LayerItemHardTiles.h"
#include "board_view/LayerItemHat.h"
#include "board_view/LayerItemIceBox.h"
#include "board_view/LayerItemJuiceBox.h"
#include "board_view/LayerItemLink.h"
#include "board_view/LayerItemMachine.h"
#include "board_view/LayerItemMoleBox.h"
#include "board_view/LayerItemNeonBox.h"
#include "board_view/LayerItemPalette.h"
#include "board_view/LayerItemRocket.h"
#include "board_view/LayerItemSeedBox.h"
#include "board_view/LayerItemSoftSweets.h"
#include "board_view/LayerItemSuslicks.h"
#include "board_view/LayerParts.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

using T = UseLayerType;

// Makes the view of one view kind.
using MakeLayer = std::unique_ptr<LayerItem> (*)(GameElements element, Position position);

// Drops the element so that each class built from a position alone fits the MakeLayer signature.
template <class View>
std::unique_ptr<LayerItem> MakeView(GameElements, Position position) {
    return std::make_unique<View>(position);
}

// The default view serves many elements, so unlike MakeView this maker passes the element on.
std::unique_ptr<LayerItem> MakeDefault(GameElements element, Position position) {
    return std::make_unique<LayerItemDefault>(element, position);
}

// The view class of each view kind; a kind without one has none here.
constexpr std::size_t kLayerTypes = static_cast<std::size_t>(T::GameAreaSeed) + 1;
// Indexed by the numeric value of the view kind. Slots not assigned here stay null, which
// CreateLayer reports as a missing class. The table ends at GameAreaSeed, so a maker for a kind
// with a higher value needs kLayerTypes raised first; without that the constant evaluation fails
// to compile.
constexpr std::array<MakeLayer, kLayerTypes> kMakers = [] {
    std::array<MakeLayer, kLayerTypes> makers{};
    makers[static_cast<std::size_t>(T::Default)] = &MakeDefault;
    makers[static_cast<std::size_t>(T::ExplodeBox)] = &MakeView<LayerItemExplodeBox>;
    makers[static_cast<std::size_t>(T::JuiceBox)] = &MakeView<LayerItemJuiceBox>;
    makers[static_cast<std::size_t>(T::Foam)] = &MakeView<LayerItemFoam>;
    makers[static_cast<std::size_t>(T::Palette)] = &MakeView<LayerItemPalette>;
    makers[static_cast<std::size_t>(T::Susliks)] = &MakeView<LayerItemSuslicks>;
    makers[static_cast<std::size_t>(T::BlueBasket)] = &MakeView<LayerItemBlueBasket>;
    makers[static_cast<std::size_t>(T::Hat)] = &MakeView<LayerItemHat>;
    makers[static_cast<std::size_t>(T::DogFood)] = &MakeView<LayerItemDoogFood>;
    makers[static_cast<std::size_t>(T::FruitBox)] = &MakeView<LayerItemFruitBox>;
    makers[static_cast<std::size_t>(T::Rocket)] = &MakeView<LayerItemRocket>;
    makers[static_cast<std::size_t>(T::BowlingBox)] = &MakeView<LayerItemBowlingBox>;
    makers[static_cast<std::size_t>(T::Crucible)] = &MakeView<LayerItemCrucible>;
    makers[static_cast<std::size_t>(T::Cage)] = &MakeView<LayerItemCage>;
    makers[static_cast<std::size_t>(T::SeedBox)] = &MakeView<LayerItemSeedBox>;
    makers[static_cast<std::size_t>(T::SoftSweets)] = &MakeView<LayerItemSoftSweets>;
    makers[static_cast<std::size_t>(T::Emitter)] = &MakeView<LayerItemEmitter>;
    makers[static_cast<std::size_t>(T::MoleBox)] = &MakeView<LayerItemMoleBox>;
    makers[static_cast<std::size_t>(T::HardTiles)] = &MakeView<LayerItemHardTiles>;
    makers[static_cast<std::size_t>(T::GameAreaSeed)] = &MakeView<LayerItemGameAreaSeed>;
    makers[static_cast<std::size_t>(T::Link)] = &MakeView<LayerItemLink>;
    makers[static_cast<std::size_t>(T::GlassBox)] = &MakeView<LayerItemGlassBox>;
    makers[static_cast<std::size_t>(T::Curtain)] = &MakeView<LayerItemCurtain>;
    makers[static_cast<std::size_t>(T::NeonBox)] = &MakeView<LayerItemNeonBox>;
    makers[static_cast<std::size_t>(T::Machine)] = &MakeView<LayerItemMachine>;
    makers[static_cast<std::size_t>(T::FourFlower)] = &MakeView<LayerItemFourFlower>;
    makers[static_cast<std::size_t>(T::ColorMachine)] = &MakeView<LayerItemColorMachine>;
    makers[static_cast<std::size_t>(T::HardMachine)] = &MakeView<LayerItemHardMachine>;
    makers[static_cast<std::size_t>(T::IceBox)] = &MakeView<LayerItemIceBox>;
    makers[static_cast<std::size_t>(T::BandTape)] = &MakeView<LayerItemBandTape>;
    makers[static_cast<std::size_t>(T::HardPipe)] = &MakeView<LayerItemHardPipe>;
    makers[static_cast<std::size_t>(T::GrowGrass)] = &MakeView<LayerItemGrowGrass>;
    makers[static_cast<std::size_t>(T::CupsGroup)] = &MakeView<LayerItemCupsGroup>;
    return makers;
}();

}  // namespace

// Without a board, an area, a grid node or a pooled copy the constructor returns early and item
// stays empty. The view still exists with its element and position, so a non-null LayerItem does
// not prove that anything is on screen.
LayerItem::LayerItem(GameElements element, Position position) : m_element(element), m_position(position) {
    BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() == nullptr || !logic->GridNode()) return;
    const std::string name = GameUitil::GetElementPrefabName(element, logic->HostedArea()->ElementLayerIndex);
    platform::SceneObject* copy = BoardViewPool::Create(name, logic->GridNode());
    if (copy == nullptr) return;
    item = copy;
    copy->transform().setLocalScale(GameBlock::BLOCK_SCALE);
    m_sprite = copy->getComponent<platform::SpriteRenderer>();
    // The sorting group is looked up only when the root has no sprite, so at most one of the two
    // references is set, and SetSortOrder follows the same preference.
    if (!m_sprite) m_sortGroup = copy->getComponent<platform::SortingGroup>();
}

// Writes the order only when it differs from the current one. With neither a sprite nor a group on
// the root the call does nothing.
void LayerItem::SetSortOrder(int sort) {
    if (platform::SpriteRenderer* sprite = m_sprite.get()) {
        if (sprite->sortingOrder() != sort) sprite->setSortingOrder(sort);
    } else if (platform::SortingGroup* group = m_sortGroup.get()) {
        if (group->sortingOrder() != sort) group->setSortingOrder(sort);
    }
}

// The argument is ignored: the depth comes from the layer index of the element in the hosted area,
// or from layer 0 when there is no board or area.
void LayerItem::RefreshOrder(int) {
    const BoardHost* logic = BoardHost::Current();
    const int layer = logic != nullptr && logic->HostedArea() != nullptr ? logic->HostedArea()->GetElementLayerIndex(m_element) : 0;
    SetSortOrder(BoardGeometry::GetLayerDepth(layer));
}

// The cell is recorded even when there is no scene object, and MissingRecord later reports it. The
// row is negated because rows count downwards while the scene's y axis points up: cell (2, 3)
// lands at x = GetXPos(2), y = -GetYPos(3).
void LayerItem::SetPosition(int x, int y) {
    m_position = Position(x, y);
    if (platform::SceneObject* view = item.get()) {
        view->transform().setLocalPosition({BoardGeometry::GetXPos(static_cast<float>(x)), -BoardGeometry::GetYPos(static_cast<float>(y)), 0.0f});
    }
}

// Affects only views with a sprite on their root; one drawn through a sorting group keeps its look
// here.
void LayerItem::RefreshGraphics(GameElements element, TBlockColor color, int hp) {
    if (platform::SpriteRenderer* sprite = m_sprite.get()) AppExtensions::SetSprite(sprite, GameUitil::GetElementImgStr(element, color, hp));
}

void LayerItem::SetActive(bool active) {
    if (platform::SceneObject* view = item.get()) view->setActive(active);
}

// Plays nothing: the callback is dropped without being called and the length is 0, so a caller
// can't count on it to continue a sequence.
float LayerItem::PlayAnimation(const std::string&, std::function<void()>) { return 0.0f; }

float LayerItem::PlayAnimation(float, const std::string&) { return 0.0f; }

// Emptying the references after the disposal makes a second call do nothing, and keeps later calls
// such as SetActive or SetPosition from touching an object that is back in the pool.
void LayerItem::DestroyLayer() {
    if (platform::SceneObject* view = item.get()) BoardViewPool::Dispose(*view);
    item.reset();
    m_sprite.reset();
    m_sortGroup.reset();
}

// ---- What the obstacle views share ----

platform::Transform* LayerItem::FindPart(std::string_view name) const {
    // An unknown name gives null, which ShowPart accepts, so callers can pass the result straight
    // on.
    platform::SceneObject* found = LayerParts::Node(item.get(), name);
    return found != nullptr ? &found->transform() : nullptr;
}

// Callers keep parts as raw pointers, so a destroyed part is tested for as well as a null one.
void LayerItem::ShowPart(platform::Transform* part, bool show) {
    if (part == nullptr || part->isDestroyed()) return;
    LayerParts::Show(&part->gameObject(), show);
}

// Looks at the root object only, not at its children. ClipLength and PlayClip both accept the null
// returned when there is no player.
platform::Animation* LayerItem::RootPlayer() const {
    platform::SceneObject* view = item.get();
    return view != nullptr ? view->getComponent<platform::Animation>() : nullptr;
}

// An empty name means the player's own clip, as it does in PlayClip, so both methods speak of the
// same clip for the same arguments. No player or no such default clip gives 0.
float LayerItem::ClipLength(platform::Animation* player, const std::string& name) {
    if (player == nullptr) return 0.0f;
    if (name.empty()) return player->clip() ? player->clip()->length() : 0.0f;
    return LayerParts::ClipLength(player, name);
}

// Returns whether something was started. A named clip is looked up first, so an unknown name
// returns false and leaves whatever is playing alone.
bool LayerItem::PlayClip(platform::Animation* player, const std::string& name) {
    if (player == nullptr) return false;
    if (name.empty()) return player->play();
    if (LayerParts::Clip(player, name) == nullptr) return false;
    // Stopped first so that a clip already running starts again from its beginning.
    player->stop(name);
    return player->play(name);
}

// For a clip of 0.8 seconds the callback is timed 0.8 seconds ahead and 0.8 is returned. If
// nothing starts, the result is 0 and the callback is never scheduled. The timer runs apart from
// the player, so stopping the clip early doesn't bring the callback forward, and whatever it
// captures must stay valid until then.
float LayerItem::PlayAndReportBack(platform::Animation* player, const std::string& name, std::function<void()> onFinish) {
    const float length = ClipLength(player, name);
    if (!PlayClip(player, name)) return 0.0f;
    if (onFinish) Timer::AddDelayFunc(length, std::move(onFinish));
    return length;
}

// The node is shown before playing, since particles on a hidden node would not appear. Stopping
// first lets a system that is still running start over.
void LayerItem::PlayParticles(platform::ParticleSystem* particles) {
    if (particles == nullptr) return;
    ShowPart(&particles->gameObject().transform(), true);
    particles->stop();
    particles->play();
}

// Places the view at the centre of a two by two square instead of a single cell. Unlike
// SetPosition it leaves m_position as it was.
void LayerItem::PlaceTwoByTwo(int x, int y) {
    const platform::Vector3 centre = LayerParts::SquareCentre(x, y);
    PlaceAt(centre.x, centre.y);
}

// Takes board units, not cells, and writes y unchanged, so the caller supplies the downward sign
// that SetPosition adds itself.
void LayerItem::PlaceAt(float x, float y) {
    if (platform::SceneObject* view = item.get()) view->transform().setLocalPosition({x, y, 0.0f});
}

GameArea* LayerItem::Area() {
    BoardHost* logic = BoardHost::Current();
    return logic != nullptr ? logic->HostedArea() : nullptr;
}

// For a view whose board data is absent: it logs the cell and hides the object instead of leaving
// the bare prefab visible. The view itself stays alive.
void LayerItem::MissingRecord(std::string_view kind) {
    GameDebug::LogError("LayerItem", "no " + std::string(kind) + " record at " + std::to_string(m_position.x) + "," +
                                         std::to_string(m_position.y) + ": nothing is shown");
    SetActive(false);
}

// Returns null, with a logged error, for an element outside 0 to GameElementsCount - 1 or for a
// kind without a maker, so callers must test the result. The range is checked first because
// GetLayerType uses the element to look up its kind record.
std::unique_ptr<LayerItem> LayerItem::CreateLayer(GameElements element, Position position) {
    if (const int e = static_cast<int>(element); e < 0 || e >= GameElementsCount) {
        GameDebug::LogError("LayerItem", "no view for element " + std::to_string(static_cast<int>(element)));
        return nullptr;
    }
    const UseLayerType type = GetLayerType(element);
    // The unsigned conversion turns a negative kind into a huge number, so this one comparison
    // rejects values on both sides of the table.
    if (const auto n = static_cast<std::size_t>(type); n < kMakers.size() && kMakers[n] != nullptr) {
        return kMakers[n](element, position);
    }
    GameDebug::LogError("LayerItem", "no view class for element " + std::to_string(static_cast<int>(element)) + " (" +
                                         ToString(type) + ")");
    return nullptr;
}

UseLayerType LayerItem::GetLayerType(GameElements element) { return ObstacleKinds::Of(element).layerView; }

}  // namespace tovanest
