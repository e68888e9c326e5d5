#include "board_view/LayerItem.h"

#include <array>
#include <utility>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "board/hits/GameUitil.h"
#include "board_view/BoardViewPool.h"
#include "board_view/GameBlock.h"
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

using E = GameElements;
using T = UseLayerType;

struct KindOf {
    E element;
    T type;
};

// Elements drawn by a view kind of their own; every other element is drawn by the one-sprite view.
constexpr std::array kKinds{
    KindOf{E::JuiceBox, T::JuiceBox},       KindOf{E::Hat, T::Hat},
    KindOf{E::ColorMachine, T::ColorMachine}, KindOf{E::IceBox, T::IceBox},
    KindOf{E::Foam, T::Foam},               KindOf{E::HardMachine, T::HardMachine},
    KindOf{E::Machine, T::Machine},         KindOf{E::Palette, T::Palette},
    KindOf{E::FourFlower, T::FourFlower},   KindOf{E::Curtain, T::Curtain},
    KindOf{E::Susliks, T::Susliks},         KindOf{E::GrowGrass, T::GrowGrass},
    KindOf{E::GlassBox, T::GlassBox},       KindOf{E::Link, T::Link},
    KindOf{E::Cage, T::Cage},               KindOf{E::BlueBasket, T::BlueBasket},
    KindOf{E::BandTape, T::BandTape},       KindOf{E::ExplodeBox, T::ExplodeBox},
    KindOf{E::CupsGroup, T::CupsGroup},     KindOf{E::FruitBox, T::FruitBox},
    KindOf{E::Rocket, T::Rocket},           KindOf{E::NeonBox, T::NeonBox},
    KindOf{E::HardPipe, T::HardPipe},       KindOf{E::DogFood, T::DogFood},
    KindOf{E::BowlingBox, T::BowlingBox},   KindOf{E::Crucible, T::Crucible},
    KindOf{E::HardTiles, T::HardTiles},     KindOf{E::SeedBox, T::SeedBox},
    KindOf{E::GameAreaSeed, T::GameAreaSeed}, KindOf{E::SoftSweets, T::SoftSweets},
    KindOf{E::Emitter, T::Emitter},         KindOf{E::MoleBox, T::MoleBox},
};

}  // namespace

LayerItem::LayerItem(GameElements element, Position position) : m_element(element), m_position(position) {
    GameLogic* logic = GameLogic::Instance;
    if (logic == nullptr || logic->gameArea == nullptr || !logic->m_gridNode) return;
    const std::string name = GameUitil::GetElementPrefabName(element, logic->gameArea->ElementLayerIndex);
    platform::SceneObject* copy = BoardViewPool::Create(name, logic->m_gridNode.get());
    if (copy == nullptr) return;
    item = copy;
    copy->transform().setLocalScale(GameBlock::BLOCK_SCALE);
    m_sprite = copy->getComponent<platform::SpriteRenderer>();
    if (!m_sprite) m_sortGroup = copy->getComponent<platform::SortingGroup>();
}

void LayerItem::SetSortOrder(int sort) {
    if (platform::SpriteRenderer* sprite = m_sprite.get()) {
        if (sprite->sortingOrder() != sort) sprite->setSortingOrder(sort);
    } else if (platform::SortingGroup* group = m_sortGroup.get()) {
        if (group->sortingOrder() != sort) group->setSortingOrder(sort);
    }
}

void LayerItem::RefreshOrder(int) {
    const GameLogic* logic = GameLogic::Instance;
    const int layer = logic != nullptr && logic->gameArea != nullptr ? logic->gameArea->GetElementLayerIndex(m_element) : 0;
    SetSortOrder(GameLogic::GetLayerDepth(layer));
}

void LayerItem::SetPosition(int x, int y) {
    m_position = Position(x, y);
    if (platform::SceneObject* view = item.get()) {
        view->transform().setLocalPosition({GameLogic::GetXPos(static_cast<float>(x)), -GameLogic::GetYPos(static_cast<float>(y)), 0.0f});
    }
}

void LayerItem::RefreshGraphics(GameElements element, TBlockColor color, int hp) {
    if (platform::SpriteRenderer* sprite = m_sprite.get()) AppExtensions::SetSprite(sprite, GameUitil::GetElementImgStr(element, color, hp));
}

void LayerItem::SetActive(bool active) {
    if (platform::SceneObject* view = item.get()) view->setActive(active);
}

float LayerItem::PlayAnimation(const std::string&, std::function<void()>) { return 0.0f; }

float LayerItem::PlayAnimation(float, const std::string&) { return 0.0f; }

void LayerItem::DestroyLayer() {
    if (platform::SceneObject* view = item.get()) BoardViewPool::Dispose(*view);
    item.reset();
    m_sprite.reset();
    m_sortGroup.reset();
}

// ---- What the obstacle views share ----

platform::Transform* LayerItem::FindPart(std::string_view name) const {
    platform::SceneObject* found = LayerParts::Node(item.get(), name);
    return found != nullptr ? &found->transform() : nullptr;
}

void LayerItem::ShowPart(platform::Transform* part, bool show) {
    if (part == nullptr || part->isDestroyed()) return;
    LayerParts::Show(&part->gameObject(), show);
}

platform::Animation* LayerItem::RootPlayer() const {
    platform::SceneObject* view = item.get();
    return view != nullptr ? view->getComponent<platform::Animation>() : nullptr;
}

float LayerItem::ClipLength(platform::Animation* player, const std::string& name) {
    if (player == nullptr) return 0.0f;
    if (name.empty()) return player->clip() ? player->clip()->length() : 0.0f;
    return LayerParts::ClipLength(player, name);
}

bool LayerItem::PlayClip(platform::Animation* player, const std::string& name) {
    if (player == nullptr) return false;
    if (name.empty()) return player->play();
    if (LayerParts::Clip(player, name) == nullptr) return false;
    player->stop(name);
    return player->play(name);
}

float LayerItem::PlayAndReportBack(platform::Animation* player, const std::string& name, std::function<void()> onFinish) {
    const float length = ClipLength(player, name);
    if (!PlayClip(player, name)) return 0.0f;
    if (onFinish) Timer::AddDelayFunc(length, std::move(onFinish));
    return length;
}

void LayerItem::PlayParticles(platform::ParticleSystem* particles) {
    if (particles == nullptr) return;
    ShowPart(&particles->gameObject().transform(), true);
    particles->stop();
    particles->play();
}

void LayerItem::PlaceTwoByTwo(int x, int y) {
    const platform::Vector3 centre = LayerParts::SquareCentre(x, y);
    PlaceAt(centre.x, centre.y);
}

void LayerItem::PlaceAt(float x, float y) {
    if (platform::SceneObject* view = item.get()) view->transform().setLocalPosition({x, y, 0.0f});
}

GameArea* LayerItem::Area() {
    GameLogic* logic = GameLogic::Instance;
    return logic != nullptr ? logic->gameArea.get() : nullptr;
}

void LayerItem::MissingRecord(std::string_view kind) {
    GameDebug::LogError("LayerItem", "no " + std::string(kind) + " record at " + std::to_string(m_position.x) + "," +
                                         std::to_string(m_position.y) + ": nothing is shown");
    SetActive(false);
}

std::unique_ptr<LayerItem> LayerItem::CreateLayer(GameElements element, Position position) {
    if (const int e = static_cast<int>(element); e < 0 || e >= GameElementsCount) {
        GameDebug::LogError("LayerItem", "no view for element " + std::to_string(static_cast<int>(element)));
        return nullptr;
    }
    const UseLayerType type = GetLayerType(element);
    switch (type) {
        case T::Default: return std::make_unique<LayerItemDefault>(element, position);
        case T::ExplodeBox: return std::make_unique<LayerItemExplodeBox>(position);
        case T::JuiceBox: return std::make_unique<LayerItemJuiceBox>(position);
        case T::Foam: return std::make_unique<LayerItemFoam>(position);
        case T::Palette: return std::make_unique<LayerItemPalette>(position);
        case T::Susliks: return std::make_unique<LayerItemSuslicks>(position);
        case T::BlueBasket: return std::make_unique<LayerItemBlueBasket>(position);
        case T::Hat: return std::make_unique<LayerItemHat>(position);
        case T::DogFood: return std::make_unique<LayerItemDoogFood>(position);
        case T::FruitBox: return std::make_unique<LayerItemFruitBox>(position);
        case T::Rocket: return std::make_unique<LayerItemRocket>(position);
        case T::BowlingBox: return std::make_unique<LayerItemBowlingBox>(position);
        case T::Crucible: return std::make_unique<LayerItemCrucible>(position);
        case T::Cage: return std::make_unique<LayerItemCage>(position);
        case T::SeedBox: return std::make_unique<LayerItemSeedBox>(position);
        case T::SoftSweets: return std::make_unique<LayerItemSoftSweets>(position);
        case T::Emitter: return std::make_unique<LayerItemEmitter>(position);
        case T::MoleBox: return std::make_unique<LayerItemMoleBox>(position);
        case T::HardTiles: return std::make_unique<LayerItemHardTiles>(position);
        case T::GameAreaSeed: return std::make_unique<LayerItemGameAreaSeed>(position);
        case T::Link: return std::make_unique<LayerItemLink>(position);
        case T::GlassBox: return std::make_unique<LayerItemGlassBox>(position);
        case T::Curtain: return std::make_unique<LayerItemCurtain>(position);
        case T::NeonBox: return std::make_unique<LayerItemNeonBox>(position);
        case T::Machine: return std::make_unique<LayerItemMachine>(position);
        case T::FourFlower: return std::make_unique<LayerItemFourFlower>(position);
        case T::ColorMachine: return std::make_unique<LayerItemColorMachine>(position);
        case T::HardMachine: return std::make_unique<LayerItemHardMachine>(position);
        case T::IceBox: return std::make_unique<LayerItemIceBox>(position);
        case T::BandTape: return std::make_unique<LayerItemBandTape>(position);
        case T::HardPipe: return std::make_unique<LayerItemHardPipe>(position);
        case T::GrowGrass: return std::make_unique<LayerItemGrowGrass>(position);
        case T::CupsGroup: return std::make_unique<LayerItemCupsGroup>(position);
        default: break;
    }
    GameDebug::LogError("LayerItem", "no view class for element " + std::to_string(static_cast<int>(element)) + " (" +
                                         ToString(type) + ")");
    return nullptr;
}

UseLayerType LayerItem::GetLayerType(GameElements element) {
    for (const KindOf& kind : kKinds) {
        if (kind.element == element) return kind.type;
    }
    return UseLayerType::Default;
}

}  // namespace tovanest
