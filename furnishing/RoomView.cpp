/*
 * Shows a single room in a separate scene copy and replays its furnishing piece by piece. Init
 * must have succeeded before LoadRoom does anything; LoadRoom then copies the room's data, waits
 * for its bundles and calls Show, which lays out the background and base objects and starts the
 * GrowFrom timer chain. All state is static, so there is one viewer and one room at a time. Two
 * values end a chain: `stop`, set by Hide, and `s_generation`, which makes timers of an earlier
 * showing harmless. Hide also destroys the pieces and then releases the bundles.
 */
#include "furnishing/RoomView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "furnishing/GrowAnimMaker.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UserRoomManager.h"
#include "furnishing/RoomScreen.h"
#include "player/ScreenStates.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "furnishing/AdaptationRoom.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

platform::Ref<platform::SceneObject> RoomView::m_roomView;
platform::Ref<platform::SceneObject> RoomView::m_room;
platform::Ref<platform::Transform> RoomView::m_customDepthLayer;
platform::Ref<platform::Transform> RoomView::m_effectDepthLayer;
platform::Ref<platform::Transform> RoomView::m_bgDepthLayer;
platform::Ref<platform::Camera> RoomView::m_roomCamera;
platform::Ref<platform::Button> RoomView::buttonClose;
std::array<platform::Ref<platform::SceneObject>, RoomView::kSlots> RoomView::furniture_Prefabs;
RoomData RoomView::roomData;
std::vector<FurnitureData> RoomView::furnitures;

namespace {
constexpr const char* kTag = "RoomView";

// Takes the object from the current screen's pool when there is a screen, else from the global
// pool. It asks for no caching in both cases, as the viewer destroys its objects itself.
platform::SceneObject* Create(const std::string& name, platform::Transform* parent) {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (state) return state->Pool.CreatePrefab(name, parent, GameObjectPool::CacheLevel::NoCache);
    return GameObjectPool::Instance().CreatePrefab(name, parent, GameObjectPool::CacheLevel::NoCache);
}

// Empties the reference as well, so a slot can be passed again, or passed empty, without effect.
void Destroy(platform::Ref<platform::SceneObject>& slot) {
    if (platform::SceneObject* obj = slot.get()) platform::Scene::destroy(*obj);
    slot.reset();
}

// An empty name counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter keeps std::isspace within the values it accepts.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

platform::Transform* Part(const char* name) {
    platform::SceneObject* root = RoomView::m_roomView.get();
    return root ? UIWindow::Find(name, &root->transform()) : nullptr;
}
}  // namespace

// HasInit is set only once the template exists, so a failed creation can be tried again by a later
// call. m_roomView has to be assigned before the first Part call, because Part searches below it
// and finds nothing while it is empty.
void RoomView::Init() {
    if (HasInit) return;
    platform::SceneObject* view = Create("RoomView", nullptr);
    if (!view) return;  // logged by the pool
    HasInit = true;
    m_roomView = view;
    view->transform().setLocalPosition({50000.0f, 5000.0f, 0.0f});
    view->setActive(false);
    if (platform::Transform* room = Part("Room")) m_room = &room->gameObject();
    m_customDepthLayer = Part("DepthCustom");
    m_effectDepthLayer = Part("DepthEffect");
    m_bgDepthLayer = Part("DepthBg");
    if (platform::Transform* camera = Part("RoomViewCamera")) m_roomCamera = camera->gameObject().getComponent<platform::Camera>();
    if (platform::Transform* close = Part("ButtonClose")) {
        buttonClose = close->gameObject().getComponent<platform::Button>();
        if (platform::Button* button = buttonClose.get()) button->onClick().add([] { Hide(); });
    }
}

// LoadRoom uses the answer to decide whether the room's initial bundle is needed as well. It sets
// hasRoom before asking, so the logged branch is for calls made with no room loaded.
bool RoomView::HasInitialFurnitures() {
    if (!hasRoom) {
        GameDebug::LogError(kTag, "Null room data! " + std::to_string(roomIndex));
        return true;
    }
    return std::any_of(furnitures.begin(), furnitures.end(), [](const FurnitureData& piece) { return piece.baseObj; });
}

// The room is copied into the statics before any loading starts, because Show and the grow chain
// read them later from callbacks.
void RoomView::LoadRoom(int index, Callback action) {
    const RoomData* room = RoomManager::GetRoomByIndex(index);
    if (!room || !HasInit) return;
    roomIndex = index;
    roomData = *room;
    hasRoom = true;
    furnitures = room->furnitures;
    // Sorts the viewer's own copy, so the catalogue keeps its order. The sort is stable: pieces
    // with priorities 2, 1, 2 grow as 1, 2, 2, with the two equal ones still in catalogue order.
    std::stable_sort(furnitures.begin(), furnitures.end(),
                     [](const FurnitureData& a, const FurnitureData& b) { return a.unlockPriority < b.unlockPriority; });
    auto shown = std::make_shared<Callback>(std::move(action));
    // In editor mode no bundle is requested; the viewer just opens after half a second.
    if (App::IsEditorMode()) {
        Timer::AddDelayFunc(0.5f, [shown] {
            Show();
            if (*shown) (*shown)();
        });
        return;
    }
    const std::string bundle = RoomManager::RoomBundle(roomData.id);
    const std::string initial = RoomManager::InitialBundle(roomData.id);
    const bool needInitial = HasInitialFurnitures();
    auto waiting = std::make_shared<int>(0);
    const int id = roomData.id;
    // Runs once per finished load and once more from LoadRoom itself; only the call that brings
    // the counter to zero goes on. The atlases are loaded before Show, which creates the objects
    // and sets their sprites. The request state is not examined, hence the second HasLoaded test
    // for the initial bundle.
    auto done = [waiting, shown, bundle, initial, needInitial, id] {
        if (--*waiting > 0) return;
        const std::string atlas = "room" + std::to_string(id) + "_atlas";
        GameBundleManager::LoadBundleSpriteAtlas(bundle, atlas);
        if (needInitial && GameBundleManager::HasLoaded(initial)) GameBundleManager::LoadBundleSpriteAtlas(initial, atlas + "_initial");
        Show();
        if (*shown) (*shown)();
    };
    // The extra 1 in the counter stands for LoadRoom's own call of done at the end. With both
    // bundles absent it starts at 3, so even loads that complete inside Start only bring it to 1
    // and the viewer cannot open early. With nothing to load it starts at 1 and the final call
    // opens the viewer at once.
    const bool loadRoom = !GameBundleManager::HasLoaded(bundle);
    const bool loadInitial = needInitial && !GameBundleManager::HasLoaded(initial);
    *waiting = 1 + (loadRoom ? 1 : 0) + (loadInitial ? 1 : 0);
    if (loadRoom) GameBundleManager::LoadBundle(bundle, false).OnComplete([done](IBundleRequestState&) { done(); }).Start();
    if (loadInitial) GameBundleManager::LoadBundle(initial, false).OnComplete([done](IBundleRequestState&) { done(); }).Start();
    done();  // the loads not started count as done
}

// The room is fitted and filled while the viewer may still be hidden, and only then made active.
// The close button stays hidden until the last piece has grown.
void RoomView::Show() {
    if (platform::SceneObject* room = m_room.get()) {
        if (auto* fit = room->getComponent<AdaptationRoom>()) fit->SetRoomAdaptation(roomData.adaptation);
    }
    RefreshStaticRes();
    LoadBaseFurnitures();
    if (platform::SceneObject* view = m_roomView.get()) view->setActive(true);
    stop = false;
    if (platform::Button* button = buttonClose.get()) button->gameObject().setActive(false);
    // The timers carry this number along. If the viewer is closed and reopened, `stop` is false
    // again, but a leftover timer holding 3 no longer matches a generation of 4 and ends there, so
    // two chains never run side by side.
    const int generation = ++s_generation;
    Timer::AddDelayFunc(kFirstDelay, [generation] { GrowFrom(0, generation); });
}

// Handles one piece and schedules the next, so three pieces start about 0.5, 0.85 and 1.2 s after
// Show. The gap runs from the start of a piece's growth, not from its end. It goes on after a
// piece that has no view to show.
void RoomView::GrowFrom(size_t i, int generation) {
    if (stop || generation != s_generation || i >= furnitures.size()) return;
    const FurnitureData& piece = furnitures[i];
    UserRoomManager* rooms = UserRoomManager::Instance;
    const int index = RoomOrderConfig::Instance().GetRoomIndex(roomData.id);
    // Looks up which variant the player chose for this piece; without a record or a manager,
    // object id 1 is used.
    const UserRoomManager::FurnitureInfo* built = rooms ? rooms->GetFurniture(index, piece.id) : nullptr;
    if (const ViewData* view = UserRoomManager::BuiltView(piece, built ? built->currentObjId : 1)) {
        Callback last;
        // Only the final piece carries the ending, and it runs when that piece's growth completes,
        // not when it starts.
        if (i + 1 == furnitures.size()) {
            last = [] {
                PlayFurnitureCompleteEffect();
                if (platform::Button* button = buttonClose.get()) button->gameObject().setActive(true);
            };
        }
        RefreshFurniture(piece, *view, false, true, std::move(last));
    }
    Timer::AddDelayFunc(kGap, [i, generation] { GrowFrom(i + 1, generation); });
}

// Sets `stop` first, so a grow timer that fires afterwards creates nothing in the cleared slots.
void RoomView::Hide() {
    stop = true;
    if (platform::SceneObject* view = m_roomView.get()) view->setActive(false);
    Clear();
}

// The order matters: the pieces go before the bundles they are drawn from, and hasRoom is cleared
// last because UnLoadRoom returns at once without it.
void RoomView::Clear() {
    for (auto& slot : furniture_Prefabs) Destroy(slot);
    UnLoadRoom();
    hasRoom = false;
}

void RoomView::UnLoadRoom() {
    if (!hasRoom) return;
    // The home screen's room keeps its bundles: its pieces are drawn from them.
    const auto* home = dynamic_cast<const RoomScreen*>(ScreenStates::HomeState());
    if (home && RoomOrderConfig::Instance().GetRoomId(home->GetCurrentRoomIndex()) == roomData.id) return;
    GameBundleManager::UnLoad(RoomManager::RoomBundle(roomData.id));
    GameBundleManager::UnLoad(RoomManager::InitialBundle(roomData.id));
}

// A custom-depth view ignores the number and goes to the shared custom layer. Otherwise depths 1
// to 30 name a child of the room, such as "Depth4", and any other depth gives null.
platform::Transform* RoomView::GetDepthLayer(int depth, bool isCustomDepth) {
    if (isCustomDepth) return m_customDepthLayer.get();
    platform::SceneObject* room = m_room.get();
    if (!room || depth < 1 || depth > kSlots) return nullptr;
    return room->transform().find("Depth" + std::to_string(depth));
}

void RoomView::RefreshStaticRes() {
    if (platform::Transform* bg = m_bgDepthLayer.get()) {
        // Detaching the child lowers childCount at once, so the loop ends whatever the moment at
        // which destroy takes effect.
        while (bg->childCount() > 0) {
            platform::SceneObject& child = bg->getChild(bg->childCount() - 1).gameObject();
            child.transform().setParent(nullptr, false);
            platform::Scene::destroy(child);
        }
        if (!Blank(roomData.room_bg.resName)) {
            if (platform::SceneObject* obj = Create(roomData.room_bg.resName, bg)) {
                obj->transform().setLocalScale(roomData.room_bg.scale);
                obj->transform().setLocalPosition(roomData.room_bg.pos);
                obj->setName("ObjBg");
            }
        }
    }
    if (platform::Transform* custom = m_customDepthLayer.get()) {
        // Counts down because detaching a child shifts those after it. Furniture with a custom
        // depth shares this layer, so only children with "Effect_" in their names are removed.
        for (size_t i = custom->childCount(); i-- > 0;) {
            platform::SceneObject& child = custom->getChild(i).gameObject();
            if (child.name().find("Effect_") == std::string::npos) continue;
            child.transform().setParent(nullptr, false);
            platform::Scene::destroy(child);
        }
        for (const ViewData& effect : roomData.room_effect) {
            if (Blank(effect.resName)) continue;
            if (platform::SceneObject* obj = Create(effect.resName, custom)) {
                obj->transform().setLocalScale(effect.scale);
                obj->transform().setLocalPosition(effect.pos);
            }
        }
    }
}

void RoomView::LoadBaseFurnitures() {
    for (const FurnitureData& piece : furnitures) {
        if (piece.baseObj) RefreshFurniture(piece, piece.baseView, true, false, {});
    }
}

// Puts a view into the slot of its piece, reusing the object when its name already matches. Piece
// 7 with resource "sofa" uses slot index 6 and the name "Obj7_sofa"; another resource changes the
// name and so forces a new object.
void RoomView::RefreshFurniture(const FurnitureData& furniture, const ViewData& view, bool refreshBase, bool withAgile,
                                Callback callBack) {
    if (furniture.id < 1 || furniture.id > kSlots) return;
    const std::string wanted = "Obj" + std::to_string(furniture.id) + "_" + view.resName;
    platform::Ref<platform::SceneObject>& slot = furniture_Prefabs[static_cast<size_t>(furniture.id - 1)];
    platform::Ref<platform::SceneObject> old;
    if (!slot || slot->name() != wanted) {
        // With animation the previous object stays visible while the new one grows and is removed
        // on completion; without it the slot is emptied right away.
        if (slot && withAgile) {
            old = slot;
        } else {
            Destroy(slot);
        }
        slot = Create(view.resName, GetDepthLayer(furniture.depth, view.useCustomDepth));
        if (!slot) {
            // A failed creation still removes the previous object and still runs the callback, so
            // the ending attached to the last piece is not lost.
            Destroy(old);
            if (withAgile && callBack) callBack();
            return;
        }
        slot->setName(wanted);
    }
    platform::SceneObject& obj = *slot;
    obj.transform().setLocalScale(view.scale);
    obj.transform().setLocalPosition(view.pos);
    for (platform::SpriteRenderer* renderer : obj.getComponentsInChildren<platform::SpriteRenderer>(true)) {
        // Base objects are moved one sorting step below the order their renderers come with.
        if (refreshBase) renderer->setSortingOrder(renderer->sortingOrder() - 1);
        if (platform::Ref<platform::Sprite> sprite = renderer->sprite()) AppExtensions::SetSprite(renderer, sprite->name());
    }
    if (!withAgile) return;
    GameAudioManager::PlaySound("sound_changefurniture");
    GameAudioManager::PlaySound("sound_furaudiowithpartical");
    // Held as a reference instead of a pointer, because the viewer may be closed before the
    // animation starts.
    platform::Ref<platform::SceneObject> self(&obj);
    auto onStart = [self] {
        if (platform::SceneObject* shown = self.get(); shown && !shown->activeSelf()) shown->setActive(true);
    };
    auto onComplete = [old, callBack = std::move(callBack)]() mutable {
        Destroy(old);
        if (callBack) callBack();
    };
    auto* maker = obj.getComponent<GrowAnimMaker>();
    // With nothing to animate, both callbacks run at once, so the old object goes and the caller's
    // ending still happens.
    if (!maker || GrowAnimMaker::PlayOrder(obj, 0.0f).empty()) {
        onStart();
        onComplete();
        return;
    }
    maker->PlayGrowAgile(0.0f, std::move(onStart), std::move(onComplete), false);
}

// The sound pause made when the effect starts is undone by the callback set for 2 seconds.
void RoomView::PlayFurnitureCompleteEffect() {
    if (!EffectManager::Instance) return;
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_RoomCom");
    effect->OnStart([] {
        GameAudioManager::Pause(0.5f);
        GameAudioManager::PlaySound("sound_buildfinish");
    });
    if (platform::Transform* layer = m_customDepthLayer.get()) effect->SetTarget(*layer);
    effect->SetScale({100.0f, 100.0f, 0.0f});
    effect->SetCallBack([] { GameAudioManager::UnPause(0.5f); }, 2.0f);
    effect->Play();
}

// Raising the generation instead of zeroing it keeps pending timers from acting, although `stop`
// goes back to false here.
void RoomView::Reset() {
    for (auto& slot : furniture_Prefabs) Destroy(slot);
    if (platform::SceneObject* view = m_roomView.get()) platform::Scene::destroy(*view);
    m_roomView.reset();
    m_room.reset();
    m_customDepthLayer.reset();
    m_effectDepthLayer.reset();
    m_bgDepthLayer.reset();
    m_roomCamera.reset();
    buttonClose.reset();
    roomIndex = -1;
    hasRoom = false;
    furnitures.clear();
    stop = false;
    HasInit = false;
    ++s_generation;
}

}  // namespace tovanest
