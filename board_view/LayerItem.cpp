#include "board_view/LayerItem.h"

#include <array>
#include <utility>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "board/hits/GameUitil.h"
#include "board_view/BoardViewPool.h"
#include "board_view/GameBlock.h"
#include "board_view/LayerItemBandTape.h"
#include "board_view/LayerItemColorMachine.h"
#include "board_view/LayerItemCupsGroup.h"
#include "board_view/LayerItemCurtain.h"
#include "board_view/LayerItemDefault.h"
#include "board_view/LayerItemFourFlower.h"
#include "board_view/LayerItemGlassBox.h"
#include "board_view/LayerItemGrowGrass.h"
#include "board_view/LayerItemHardMachine.h"
#include "board_view/LayerItemHardPipe.h"
#include "board_view/LayerItemIceBox.h"
#include "board_view/LayerItemLink.h"
#include "board_view/LayerItemMachine.h"
#include "board_view/LayerItemNeonBox.h"
#include "board_view/PlaceholderLayerItem.h"
#include "framework/AppExtensions.h"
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

std::unique_ptr<LayerItem> LayerItem::CreateLayer(GameElements element, Position position) {
    const UseLayerType type = GetLayerType(element);
    switch (type) {
        case UseLayerType::Default: return std::make_unique<LayerItemDefault>(element, position);
        case UseLayerType::Link: return std::make_unique<LayerItemLink>(position);
        case UseLayerType::GlassBox: return std::make_unique<LayerItemGlassBox>(position);
        case UseLayerType::Curtain: return std::make_unique<LayerItemCurtain>(position);
        case UseLayerType::NeonBox: return std::make_unique<LayerItemNeonBox>(position);
        case UseLayerType::Machine: return std::make_unique<LayerItemMachine>(position);
        case UseLayerType::FourFlower: return std::make_unique<LayerItemFourFlower>(position);
        case UseLayerType::ColorMachine: return std::make_unique<LayerItemColorMachine>(position);
        case UseLayerType::HardMachine: return std::make_unique<LayerItemHardMachine>(position);
        case UseLayerType::IceBox: return std::make_unique<LayerItemIceBox>(position);
        case UseLayerType::BandTape: return std::make_unique<LayerItemBandTape>(position);
        case UseLayerType::HardPipe: return std::make_unique<LayerItemHardPipe>(position);
        case UseLayerType::GrowGrass: return std::make_unique<LayerItemGrowGrass>(position);
        case UseLayerType::CupsGroup: return std::make_unique<LayerItemCupsGroup>(position);
        default: break;
    }
    return std::make_unique<PlaceholderLayerItem>(element, position, type);
}

UseLayerType LayerItem::GetLayerType(GameElements element) {
    for (const KindOf& kind : kKinds) {
        if (kind.element == element) return kind.type;
    }
    return UseLayerType::Default;
}

}  // namespace tovanest
