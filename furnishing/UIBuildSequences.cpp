// The build screen's sequences: what a purchase and a re-style show after the bookkeeping is done.
// Every step ends with one completion signal to the sequencer; a step whose animation cannot play
// (a refused camera move, a piece without grow parts) ends at once so that the screen never stays
// locked.
#include <memory>
#include <string>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "furnishing/FocusBuildingCamera.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UIBuild.h"
#include "furnishing/UIFinishAllRoom.h"
#include "furnishing/UserRoomManager.h"
#include "ui/widgets/HomeHud.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "player/UIResPanel.h"
#include "ui/animation/AgileDB.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/FlowContext.h"
#include "ui/animation/FlowManager.h"
#include "ui/animation/Flow.h"

namespace tovanest {

namespace {

// The completion signal each step must give exactly once; with no sequencer there is nothing to
// advance, so the call does nothing.
void Next() {
    if (FlowManager* flows = FlowManager::Instance) flows->GoToNextFlow();
}

// The focus, or straight on when the camera refuses it.
void Focus(const FurnitureData& piece, std::function<void()> arrived) {
    // The callback has two possible callers, the camera on arrival or the line below on refusal,
    // so both share one object. Moving it into the lambda alone would leave nothing to call when
    // the camera refuses.
    auto shared = std::make_shared<std::function<void()>>(std::move(arrived));
    if (!FocusBuildingCamera::FocusFurniture(piece, 0.0f, [shared] { (*shared)(); })) (*shared)();
}

// Same contract as Focus for the way back to the room centre: a refused move runs the callback at
// once, so the waiting step still ends.
void FocusBack(std::function<void()> arrived) {
    auto shared = std::make_shared<std::function<void()>>(std::move(arrived));
    if (!FocusBuildingCamera::FocusRoomCenter([shared] { (*shared)(); })) (*shared)();
}

// An unknown style id falls back to the first style; the result is null only when the piece has no
// styles at all. The pointer points into the piece's own list, so it must not outlive that piece.
const FurnitureData::Item* StyleOf(const FurnitureData& piece, int styleId) {
    for (const FurnitureData::Item& item : piece.iconDatas) {
        if (item.id == styleId) return &item;
    }
    return piece.iconDatas.empty() ? nullptr : &piece.iconDatas.front();
}

// The style recorded for the piece in the room being built, or 1 when there is no manager or no
// record yet.
int BuiltStyle(const FurnitureData& piece) {
    UserRoomManager* rooms = UserRoomManager::Instance;
    const UserRoomManager::FurnitureInfo* info =
        rooms ? rooms->GetFurniture(LocalUser::Current().AvailableRoomIndex, piece.id) : nullptr;
    return info ? info->currentObjId : 1;
}

int RoomIdBeingBuilt() { return RoomOrderConfig::Instance().GetRoomId(LocalUser::Current().AvailableRoomIndex); }

}  // namespace

// Price, style and room id are read once here, because the steps run later and must all describe
// this purchase. With finishRoom false the path is FlyCoin, BuildEffect, BuildEndEffect,
// NotFinishFlow; with true, BuildEndEffect is followed by RewardEffect, PreFinishEffect if its
// bundle is needed, FinishEffect and PopFinishAllRoom.
void UIBuild::PlayUnlockEffect(bool finishRoom) {
    FlowManager* flows = FlowManager::Instance;
    // Without a sequencer no step will run, so the building flag and the event lock are released
    // here; otherwise flags would go on refusing taps.
    if (!flows) {
        m_building = false;
        UnLockEvent();
        return;
    }
    const int price = Price(furnitureData).value_or(0);
    const int style = BuiltStyle(furnitureData);
    const int roomId = RoomIdBeingBuilt();
    // None of the steps below clears m_building; that is left to this callback, given to the
    // sequencer with the flow.
    flows->Begin("Build_Flow", FlowManager::ContextPriority::High, [this] { m_building = false; });
    flows->Charge("FlyCoin").Then([this, price] { FlyCoin(price); });
    flows->Charge("BuildEffect").Then([this, style] { BuildEffect(style); });
    flows->Charge("BuildEndEffect").Then([this, style] { BuildEndEffect(style); });
    flows->Charge("NotFinishFlow").If([finishRoom] { return !finishRoom; }).Then([this] { NotFinishFlow(); });
    flows->Charge("RewardEffect").If([finishRoom] { return finishRoom; }).Then([this] { PlayRewardEffect(Next); });
    flows->Charge("PreFinishEffect")
        .If([finishRoom, roomId] {
            // Only a room with base pieces has the old furniture's bundle to bring back.
            const RoomData* room = RoomManager::GetRoomById(roomId);
            bool hasBase = false;
            if (room) {
                for (const FurnitureData& piece : room->furnitures) hasBase = hasBase || piece.baseObj;
            }
            // All three must hold: the room is finished, at least one piece has a base object, and
            // the bundle is not loaded already. A room of five pieces with one base object
            // qualifies; a room with none skips the load.
            return finishRoom && hasBase && !GameBundleManager::HasLoaded(RoomManager::InitialBundle(roomId));
        })
        .Then([this] { PreFinishEffect(); });
    flows->Charge("FinishEffect").If([finishRoom] { return finishRoom; }).Then([this] { FinishEffect(); });
    flows->Charge("PopFinishAllRoom").If([finishRoom] { return finishRoom; }).Then([this] { PopFinishAllRoom(); });
    flows->End();
}

// Nothing flies for a price below 1, which includes the 0 used when the piece has no price, or
// without the resource panel.
void UIBuild::FlyCoin(int price) {
    if (price < 1 || !uiResPanel) {
        Next();
        return;
    }
    // The lock outlasts this step: BuildEffect lifts it before the selector, and NotFinishFlow or
    // PlayRewardEffect lifts it further on.
    LockEvent();
    uiResPanel->PlayUseCoin(m_coinToPos, price, Next);
}

// Hides the flags, moves the camera to the piece and then either lets the player pick a style or
// shows the only one.
void UIBuild::BuildEffect(int styleId) {
    SetActiveWithAlpha(furnitureIconsBoard.get(), false);
    // Copied because the lambda runs once the camera arrives, when the member may already describe
    // another piece.
    const FurnitureData piece = furnitureData;
    Focus(piece, [this, piece, styleId] {
        // Two or more styles give the player a choice, so events are unlocked first and the step
        // ends when the selector finishes. A piece with one style goes straight to the refresh
        // below.
        if (piece.iconDatas.size() >= 2) {
            UnLockEvent();
            ShowSelecter(Next);
            return;
        }
        m_isUnlock = false;
        const FurnitureData::Item* item = StyleOf(piece, styleId);
        UserRoomManager* rooms = UserRoomManager::Instance;
        if (!item || !rooms) {
            Next();
            return;
        }
        // Next is handed over as the completion callback, so the sequencer waits for the refresh
        // instead of moving on at once.
        rooms->RefreshFurniture(piece, item->view, false, true, true, 0.0f, Next);
    });
}

// Returns the camera to the room, sends a particle from each sprite of the piece to the package
// button, and then widens the progress bar to the new share.
void UIBuild::BuildEndEffect(int styleId) {
    const FurnitureData piece = furnitureData;
    FocusBack([this, piece, styleId] {
        UserRoomManager* rooms = UserRoomManager::Instance;
        platform::SceneObject* obj = rooms ? rooms->GetFurniturePrefab(piece) : nullptr;
        // Used both after the particles and when they cannot play. The share is read when the
        // lambda runs, the bar takes 0.2 seconds to reach it, and RefreshProgress then settles the
        // board before the step ends.
        auto bar = [this] {
            UserRoomManager* r = UserRoomManager::Instance;
            const float share = r ? r->GetCurrentBuildPercent(LocalUser::Current().AvailableRoomIndex) : 0.0f;
            ProgressDoWidth(share, 0.2f, [this] {
                RefreshProgress();
                Next();
            });
        };
        // Without the piece's object there is nothing to fly from; the error names the resource,
        // and the step ends without animating the bar.
        if (!obj) {
            const FurnitureData::Item* item = StyleOf(piece, styleId);
            GameDebug::LogError(TAG, "Can't found Prefab " + (item ? item->view.resName : std::string()));
            Next();
            return;
        }
        std::vector<platform::SpriteRenderer*> parts = obj->getComponentsInChildren<platform::SpriteRenderer>(true);
        platform::Transform* chest = btnPackage ? &btnPackage->transform() : nullptr;
        const AgileDB* presets = AgileDB::Instance();
        if (parts.empty() || !chest || !presets || !presets->Contains("BuildParticle_Fly")) {
            bar();
            return;
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            AgileManager::Mode1Agile* fly = AgileManager::Mode1("BuildParticle_Fly");
            fly->MoveFromTo(parts[i]->transform().position(), chest->position());
            // Only the first particle carries the completion. If five parts each had it, the bar
            // would run five times and the sequencer would be advanced five times for one step.
            if (i == 0) fly->OnAllComplete(bar);
            fly->Play();
        }
    });
}

// Closes the screen when the room has nothing more to build; otherwise hands control back to the
// player in Preview.
void UIBuild::NotFinishFlow() {
    UserRoomManager* rooms = UserRoomManager::Instance;
    if (!rooms || rooms->GetCanBuildCount(LocalUser::Current().AvailableRoomIndex) < 1) {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    } else {
        UnLockEvent();
        if (m_curState != BuildState::Preview) {
            ChangeState(BuildState::Preview);
        } else {
            // Already in Preview, so no state change is needed, but the flags must be redrawn
            // after the purchase.
            RefreshAllBuildIcon();
        }
    }
    Next();
}

// Hides the home HUD, shows the completion text for half a second and then opens the rewards. The
// callback is moved from lambda to lambda, which is why they are mutable: in a const lambda
// std::move would only copy it.
void UIBuild::PlayRewardEffect(std::function<void()> finish) {
    LockEvent();
    HomeHud::Hide([this, finish = std::move(finish)]() mutable {
        if (platform::Text* text = m_progressText.get()) text->setText(LocalizationManager::GetLocalizationStr("UIWorldMap_Tip_Complete"));
        Timer::AddDelayFunc(0.5f, [this, finish = std::move(finish)]() mutable {
            UnLockEvent();
            GameRewardManager* rewards = GameRewardManager::Instance;
            if (!rewards || !rewards->HasReward()) {
                // Nothing to reveal (a room without rewards): the room still closes its screen.
                if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
                if (finish) finish();
                return;
            }
            // The callback goes to the reward display rather than being called here, so the
            // following step waits for the rewards to complete.
            rewards->OnAllComplete(std::move(finish)).BoxId(11).BoxType(1).Show(UIWindowManager::WindowMode::Pop);
        });
    });
}

// The atlas comes out of the bundle, so it is loaded only in the bundle's completion callback, and
// Next follows it so that FinishEffect does not start early. For room id 3 the atlas is
// "room3_atlas_initial".
void UIBuild::PreFinishEffect() {
    const int roomId = RoomIdBeingBuilt();
    const std::string bundle = RoomManager::InitialBundle(roomId);
    GameBundleManager::LoadBundle(bundle, false)
        .OnComplete([bundle, roomId](IBundleRequestState&) {
            GameBundleManager::LoadBundleSpriteAtlas(bundle, "room" + std::to_string(roomId) + "_atlas_initial");
            Next();
        })
        .Start();
}

// Clears the room of furniture, hides the HUD and plays the completion effect. The index is read
// once so that hiding and replaying concern the same room.
void UIBuild::FinishEffect() {
    const int room = LocalUser::Current().AvailableRoomIndex;
    UserRoomManager* rooms = UserRoomManager::Instance;
    if (!rooms) {
        Next();
        return;
    }
    rooms->HideAllFurniture(room);
    HomeHud::Hide([room] {
        UserRoomManager* r = UserRoomManager::Instance;
        const RoomData* data = RoomManager::GetRoomByIndex(room);
        // With nothing to replay, the HUD hidden just above still has to come back before the step
        // ends.
        if (!r || !data || data->furnitures.empty()) {
            HomeHud::Show();
            Next();
            return;
        }
        r->PlayNewCompleteEffect(room, [] { HomeHud::Show([] { Next(); }); });
    });
}

// Ends at once unless this purchase finished the last room; a missing state or window also ends
// the step, since no callback would come from a window that cannot open.
void UIBuild::PopFinishAllRoom() {
    if (!LocalUser::Current().FinishAllRoom()) {
        Next();
        return;
    }
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    UIFinishAllRoom* window = state ? state->UI.Get<UIFinishAllRoom>() : nullptr;
    if (!window) {
        Next();
        return;
    }
    state->UI.Pop<UIFinishAllRoom>([] { Next(); });
}

// The re-style counterpart of PlayUnlockEffect, with no coins, rewards or progress: focus and
// selector, then the camera back.
void UIBuild::PlayChangeEffect() {
    FlowManager* flows = FlowManager::Instance;
    if (!flows) return;
    // Taken only after the sequencer is known to exist, because the matching unlocks are inside
    // the steps.
    LockEvent();
    const FurnitureData piece = furnitureData;
    flows->Begin("Change_Flow", FlowManager::ContextPriority::High);
    flows->Charge("ChangeEffect").Then([this, piece] {
        SetActiveWithAlpha(furnitureIconsBoard.get(), false);
        Focus(piece, [this] {
            // The selector needs the player's taps, so the lock held during the camera move is
            // lifted before it opens.
            UnLockEvent();
            ShowSelecter(Next);
        });
    });
    flows->Charge("ChangeEndEffect").Then([this] {
        FocusBack([this] {
            UnLockEvent();
            Next();
        });
    });
    flows->End();
}

}  // namespace tovanest
