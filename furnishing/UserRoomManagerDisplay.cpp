// The room on the home screen: placing the pieces of a room in the home scene's layers, swapping
// a piece's picture with its grow animation, the finished-room ceremony and room switches.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/app/State.h"
#include "framework/util/StringHelper.h"
#include "furnishing/BuildEffectMaker.h"
#include "furnishing/GrowAnimMaker.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UserRoomManager.h"
#include "ui/widgets/HomeHud.h"
#include "player/ScreenStates.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {

namespace {
// Serves as the log tag and also as the prefix of the DB key in RebindSprites, so changing this
// text makes templates that were already reported count as new.
constexpr const char* kNoCacheLog = "FurnitureError";

// Prefers the pool of the current state and falls back to the global pool when there is no app or
// no state yet. The result can be null, so callers test it before use.
platform::SceneObject* CreateFromPool(const std::string& name, platform::Transform* parent) {
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (state) return state->Pool.CreatePrefab(name, parent, GameObjectPool::CacheLevel::NoCache);
    return GameObjectPool::Instance().CreatePrefab(name, parent, GameObjectPool::CacheLevel::NoCache);
}

// An empty string counts as blank too, because all_of is true on an empty range. Taking each
// character as unsigned char matters: isspace is undefined for negative values, which plain char
// can give for non-ASCII bytes.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Re-binds every sprite renderer of the object by its sprite's name; a renderer without a sprite
// is reported once per template name over all runs (`oncePerTemplate`), or once per call.
void RebindSprites(platform::SceneObject& obj, const std::string& resName, bool oncePerTemplate) {
    for (platform::SpriteRenderer* renderer : obj.getComponentsInChildren<platform::SpriteRenderer>(true)) {
        platform::Ref<platform::Sprite> sprite = renderer->sprite();
        if (sprite) {
            AppExtensions::SetSprite(renderer, sprite->name());
            continue;
        }
        if (oncePerTemplate) {
            // For a template named "Sofa" the key is "FurnitureErrorSofa". The flag is written at
            // the first empty renderer, so a second one in the same object is skipped as well,
            // while renderers that do have a sprite are still re-bound.
            const std::string key = std::string(kNoCacheLog) + resName;
            if (DB::GetInt(key, 0) != 0) continue;
            DB::SetInt(key, 1);
            GameDebug::LogError(kNoCacheLog, resName);
            GameDebug::LogError(kNoCacheLog, renderer->gameObject().name());
        } else {
            GameDebug::LogError(kNoCacheLog, resName);
            return;
        }
    }
}

// Accepts an empty slot: nothing is destroyed and the reset changes nothing. Emptying the slot
// afterwards is what makes RefreshFurniture create a new object for that piece.
void DestroyObject(platform::Ref<platform::SceneObject>& slot) {
    if (platform::SceneObject* obj = slot.get()) platform::Scene::destroy(*obj);
    slot.reset();
}
}  // namespace

// Gives null for a room without a record, which callers treat as a room where nothing has been
// built. The pointer leads into m_userRooms itself, so it must not outlive the entry.
const UserRoomManager::UserRoom* UserRoomManager::FindUserRoom(int index) const {
    auto found = m_userRooms.find(index);
    return found == m_userRooms.end() ? nullptr : &found->second;
}

// An id that matches no item falls back to the first one: with items 1, 2 and 3, id 5 gives the
// view of item 1. Null comes back only when the piece has no items. The pointer leads into the
// furniture passed in, so that must stay alive while the view is used.
const ViewData* UserRoomManager::BuiltView(const FurnitureData& furniture, int currentObjId) {
    for (const FurnitureData::Item& item : furniture.iconDatas) {
        if (item.id == currentObjId) return &item.view;
    }
    return furniture.iconDatas.empty() ? nullptr : &furniture.iconDatas.front().view;
}

void UserRoomManager::EnterAvaliableRoom(int roomIndex, bool refreshRoom, bool blockHUD) {
    EnteredRoom = roomIndex;
    HeldHud = blockHUD;
    if (refreshRoom) {
        // Slots are keyed by piece id alone, not by room, so the old room has to be emptied first.
        // Otherwise a piece that is neither built nor a base object in the new room would go on
        // showing the previous room's picture.
        DestroyFurnitureObjects();
        LoadAvaliableRoomFurnitures(roomIndex);
        RefreshStaticRes(roomIndex);
    }
    if (platform::Camera* camera = GlobalVars::cameraMap.get()) camera->gameObject().setActive(true);
    if (!blockHUD) HomeHud::Show();
    GameAudioManager::UnPause(0.5f);
    // Stays after the refresh above, since RefreshStaticRes is where the entered room's music is
    // chosen.
    GameAudioManager::AutoPlayMusic();
}

// Counts explicit clears only; EnterAvaliableRoom calls DestroyFurnitureObjects directly and
// leaves the counter alone.
void UserRoomManager::ClearFurnitures() {
    ++ClearFurnituresCount;
    DestroyFurnitureObjects();
}

void UserRoomManager::DestroyFurnitureObjects() {
    for (auto& slot : RoomManager::furniture_Prefabs) DestroyObject(slot);
}

// Places each piece in one of three ways: a built piece gets the view its record selects, an
// unbuilt base piece gets its base view, and any other unbuilt piece gets no object. All
// placements are plain ones, without animation, sound or callback.
void UserRoomManager::LoadAvaliableRoomFurnitures(int roomIndex) {
    const RoomData* room = RoomManager::GetRoomByIndex(roomIndex);
    if (!room) return;
    RoomManager::AdaptationRoom(*room);
    const UserRoom* record = FindUserRoom(roomIndex);
    for (const FurnitureData& piece : room->furnitures) {
        const FurnitureInfo* built = record ? record->GetFurniture(piece.id) : nullptr;
        if (built) {
            if (const ViewData* view = BuiltView(piece, built->currentObjId)) RefreshFurniture(piece, *view, false, false, false, 0.0f, {});
        } else if (piece.baseObj) {
            RefreshFurniture(piece, piece.baseView, true, false, false, 0.0f, {});
        }
    }
}

void UserRoomManager::RefreshStaticRes(int roomIndex) {
    const RoomData* room = RoomManager::GetRoomByIndex(roomIndex);
    if (!room) return;
    if (platform::Transform* bgLayer = RoomManager::GetBgLayer()) {
        // Detaching the child lowers childCount at once, so the loop ends no matter when the scene
        // actually removes a destroyed object.
        while (bgLayer->childCount() > 0) {
            platform::SceneObject& child = bgLayer->getChild(bgLayer->childCount() - 1).gameObject();
            child.transform().setParent(nullptr, false);
            platform::Scene::destroy(child);
        }
        if (!Blank(room->room_bg.resName)) {
            if (platform::SceneObject* bg = CreateFromPool(room->room_bg.resName, bgLayer)) {
                bg->transform().setLocalScale(room->room_bg.scale);
                bg->transform().setLocalPosition(room->room_bg.pos);
                bg->setName("ObjBg");
                RebindSprites(*bg, room->room_bg.resName, false);
            }
        }
    }
    if (platform::Transform* custom = RoomManager::GetDepthLayer(0, true)) {
        // Pieces can live in this layer too, through useCustomDepth, so only children with
        // "Effect_" in their names are removed. Walking from the last index down keeps a removal
        // from shifting children not yet visited: with four children the order is 3, 2, 1, 0.
        for (size_t i = custom->childCount(); i-- > 0;) {
            platform::SceneObject& child = custom->getChild(i).gameObject();
            if (child.name().find("Effect_") == std::string::npos) continue;
            child.transform().setParent(nullptr, false);
            platform::Scene::destroy(child);
        }
        for (const ViewData& effect : room->room_effect) {
            if (Blank(effect.resName)) continue;
            if (platform::SceneObject* obj = CreateFromPool(effect.resName, custom)) {
                obj->transform().setLocalScale(effect.scale);
                obj->transform().setLocalPosition(effect.pos);
            }
        }
    }
    LocalUser::SetCurrentMapMusic(room->music);
}

// Puts a piece into its slot, reusing the object there if it already shows the wanted template and
// replacing it otherwise. Without withAgile the old object goes at once and the method ends after
// placing the new one, so callBack is not called. With withAgile the old object stays until the
// new one has grown, and callBack follows its removal.
void UserRoomManager::RefreshFurniture(const FurnitureData& furniture, const ViewData& view, bool refreshBase, bool withAgile,
                                       bool withParticle, float delay, Callback callBack) {
    if (furniture.id < 1 || furniture.id > RoomManager::kLayerCount) {
        GameDebug::LogError(TAG, "furniture id " + std::to_string(furniture.id) + " is outside 1..30");
        return;
    }
    // The object's name doubles as the record of what the slot shows. Piece 7 with template "Sofa"
    // is "Obj7_Sofa" in slot 6; asking for it again only updates its scale, position and sprites.
    const std::string wanted = "Obj" + std::to_string(furniture.id) + "_" + view.resName;
    platform::Ref<platform::SceneObject>& slot = RoomManager::furniture_Prefabs[static_cast<size_t>(furniture.id - 1)];
    platform::Ref<platform::SceneObject> old;
    if (!slot || slot->name() != wanted) {
        if (slot) {
            if (withAgile) {
                // The old picture is kept on screen so the piece does not leave a gap while its
                // replacement waits out the delay and grows.
                old = slot;
            } else {
                DestroyObject(slot);
            }
        }
        platform::SceneObject* created = CreateFromPool(view.resName, RoomManager::GetDepthLayer(furniture.depth, view.useCustomDepth));
        // The slot switches to the new object before any animation starts, so from here
        // GetFurniturePrefab returns the new one and only the local reference still leads to the
        // old.
        slot = platform::Ref<platform::SceneObject>(created);
        if (!created) {
            // A missing template (logged by the pool): the piece shows nothing, and a waiting
            // sequence goes on.
            if (old) DestroyObject(old);
            if (withAgile && callBack) callBack();
            return;
        }
        created->setName(wanted);
    }
    platform::SceneObject& obj = *slot;
    obj.transform().setLocalScale(view.scale);
    obj.transform().setLocalPosition(view.pos);
    if (refreshBase) {
        for (platform::SpriteRenderer* renderer : obj.getComponentsInChildren<platform::SpriteRenderer>(true)) {
            renderer->setSortingOrder(renderer->sortingOrder() - 1);
        }
    }
    RebindSprites(obj, view.resName, true);
    if (!withAgile) return;
    GameAudioManager::PlaySound("sound_changefurniture");
    GameAudioManager::PlaySound("sound_furaudiowithpartical");
    if (withParticle) {
        EffectMakerPlay(obj.transform());
        // Gives the build effect a second's head start: a delay of 0.5 becomes 1.5 before the
        // piece grows.
        delay += 1.0f;
    }
    platform::Ref<platform::SceneObject> self(&obj);
    // The object may be gone by the time the delay has passed, hence the test. Activating it here
    // also brings back a reused piece that HideAllFurniture switched off.
    auto onStart = [self] {
        if (platform::SceneObject* shown = self.get(); shown && !shown->activeSelf()) shown->setActive(true);
    };
    // The lambda is mutable because DestroyObject resets the captured reference. On a first
    // placement or a reuse that reference is empty, and only callBack has any effect.
    auto onComplete = [old, callBack = std::move(callBack)]() mutable {
        DestroyObject(old);
        if (callBack) callBack();
    };
    GrowAnimMakerPlay(obj.transform(), std::move(onStart), std::move(onComplete), delay, withParticle);
}

// An id out of range gives null without a log, just as an empty slot does.
platform::SceneObject* UserRoomManager::GetFurniturePrefab(const FurnitureData& furniture) const {
    if (furniture.id < 1 || furniture.id > RoomManager::kLayerCount) return nullptr;
    return RoomManager::furniture_Prefabs[static_cast<size_t>(furniture.id - 1)].get();
}

// A template with its own BuildEffectMaker plays that; other pieces share the general effect,
// which is placed in the effect layer at the piece's local position.
void UserRoomManager::EffectMakerPlay(platform::Transform& trans) {
    if (auto* maker = trans.gameObject().getComponent<BuildEffectMaker>()) {
        maker->PlayEffect();
        return;
    }
    if (!EffectManager::Instance) return;
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_RoomBuild");
    if (platform::Transform* layer = RoomManager::GetEffectDepthLayer()) effect->SetTarget(*layer);
    effect->SetScale({100.0f, 100.0f, 0.0f}).SetLocalPosition(trans.localPosition()).SetAudio("sound_furaudiowithpartical");
    effect->Play();
}

void UserRoomManager::GrowAnimMakerPlay(platform::Transform& trans, Callback onStart, Callback onComplete, float delay,
                                        bool needEndEffect) {
    auto* maker = trans.gameObject().getComponent<GrowAnimMaker>();
    if (!maker || GrowAnimMaker::PlayOrder(trans.gameObject(), delay).empty()) {
        // A template that cannot grow: it shows at once, and whoever waits on it goes on rather
        // than waiting for ever.
        if (onStart) onStart();
        if (onComplete) onComplete();
        return;
    }
    maker->PlayGrowAgile(delay, std::move(onStart), std::move(onComplete), needEndEffect);
}

// Returns base pieces to their base view and merely switches the others off. Those stay in their
// slots, so a later animated RefreshFurniture with the same view can reuse them.
void UserRoomManager::HideAllFurniture(int roomIndex) {
    const RoomData* room = RoomManager::GetRoomByIndex(roomIndex);
    if (!room) return;
    for (const FurnitureData& piece : room->furnitures) {
        if (piece.baseObj) {
            RefreshFurniture(piece, piece.baseView, true, false, false, 0.0f, {});
        } else if (platform::SceneObject* obj = GetFurniturePrefab(piece)) {
            obj->setActive(false);
        }
    }
}

// Compares priority first, then group, then order: (1, 2, 1) comes before (1, 2, 3), and both
// before (2, 1, 1). Pieces equal in all three keep their incoming order, as the sort is stable.
void UserRoomManager::RoomDisplaySort(std::vector<FurnitureData>& room) {
    std::stable_sort(room.begin(), room.end(), [](const FurnitureData& a, const FurnitureData& b) {
        if (a.unlockPriority != b.unlockPriority) return a.unlockPriority < b.unlockPriority;
        if (a.unlockGroup != b.unlockGroup) return a.unlockGroup < b.unlockGroup;
        return a.unlockOrder < b.unlockOrder;
    });
}

void UserRoomManager::PlayNewCompleteEffect(int roomIndex, Callback onFinish) {
    const RoomData* room = RoomManager::GetRoomByIndex(roomIndex);
    if (!room || room->furnitures.empty()) return;
    // Sorting works on a copy because the room's own data is const and shared with the other
    // methods.
    std::vector<FurnitureData> pieces = room->furnitures;
    RoomDisplaySort(pieces);
    const UserRoom* record = FindUserRoom(roomIndex);
    // Behind a shared pointer the callback can be moved out inside a lambda that is not mutable.
    auto finish = std::make_shared<Callback>(std::move(onFinish));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const FurnitureData& piece = pieces[i];
        const FurnitureInfo* built = record ? record->GetFurniture(piece.id) : nullptr;
        // A piece without a record is shown with item 1, or with its first item if no item has
        // that id.
        const ViewData* view = BuiltView(piece, built ? built->currentObjId : 1);
        if (!view) continue;
        Callback done;
        // Only the last piece in sorted order leads on to the closing effect. The lambda captures
        // this, so the manager must outlive the animation.
        if (i + 1 == pieces.size()) {
            done = [this, finish] { PlayFurnitureCompleteEffect(std::move(*finish)); };
        }
        // Starts are spaced by position in the list: three pieces begin after 0, 1 and 2 gaps. A
        // piece skipped for lack of a view still uses up its place in the timing.
        RefreshFurniture(piece, *view, false, true, false, kCompleteGap * static_cast<float>(i), std::move(done));
    }
}

// Pauses the music when the effect starts and resumes it in the callback, just before onFinish.
// Without an effect manager onFinish runs at once, so the sequence waiting on it still continues.
void UserRoomManager::PlayFurnitureCompleteEffect(Callback onFinish) {
    if (!EffectManager::Instance) {
        if (onFinish) onFinish();
        return;
    }
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_RoomCom");
    effect->OnStart([] {
        GameAudioManager::Pause(0.5f);
        GameAudioManager::PlaySound("sound_buildfinish");
    });
    if (platform::Transform* layer = RoomManager::GetEffectDepthLayer()) effect->SetTarget(*layer);
    effect->SetScale({100.0f, 100.0f, 0.0f});
    effect->SetCallBack(
        [onFinish = std::move(onFinish)] {
            GameAudioManager::UnPause(0.5f);
            if (onFinish) onFinish();
        },
        2.0f);
    effect->Play();
}

void UserRoomManager::OnRoomChange(int roomIndex) {
    const int roomId = RoomOrderConfig::Instance().GetRoomId(roomIndex);
    // While either of the room's bundles is still downloading, the switch is refused with a tip
    // and the current state stays as it is.
    if (GameBundleManager::IsDownloadingBundle(RoomManager::RoomBundle(roomId)) ||
        GameBundleManager::IsDownloadingBundle(RoomManager::InitialBundle(roomId))) {
        State* state = App::Instance ? App::Instance->CurentState() : nullptr;
        if (UIGameTips* tips = state ? state->UI.Get<UIGameTips>() : nullptr) {
            tips->ShowTextTips(LocalizationManager::GetLocalizationStr("Tips_RoomPreLoading"), 2.0f);
        }
        return;
    }
    LocalUser& user = LocalUser::Current();
    // Done before the reload, so the home state being opened already finds the changed order.
    if (roomIndex == user.AvailableRoomIndex) user.SetFixedRoomOrder(-1);
    if (App::Instance) App::Instance->ReloadState(ScreenStates::NewHome(roomIndex));
}

// Valid indexes run from 0 to MaxRoomCount - 1: with a count of 10, 9 is accepted and 10 refused.
// A refusal changes nothing.
bool UserRoomManager::JumpToNewRoom(int roomIndex) {
    if (roomIndex < 0 || roomIndex >= GlobalVars::CurrentStageToRoomConfig.MaxRoomCount) return false;
    LocalUser::Current().SetAvailableRoomIndex(roomIndex, true);
    LoadUserRoomData();
    return true;
}

}  // namespace tovanest
