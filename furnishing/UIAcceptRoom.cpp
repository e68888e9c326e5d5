/*
 * Runs the new-room window in two modes chosen by m_playAccept: the ceremony, opened by
 * PlayAccept, and the task view, opened by ShowTaskView. Both start from the hidden state set by
 * OnPreShow and share the opening animation in OnClickOpen. The ceremony then plays the
 * finished-room effect, moves the circle to the stamp, waits for the accept tap, stamps and closes
 * itself; the task view stamps at once and offers a close button. Each step starts the next from
 * its completion callback, with input locked during the opening, and those callbacks check a weak
 * pointer before touching the window.
 */
#include "furnishing/UIAcceptRoom.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "ui/windows/UIWindowManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "ui/widgets/HomeHud.h"
#include "furnishing/RoomScreen.h"
#include "furnishing/RoomTutorials.h"
#include "ui/animation/PresetPlayer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"
#include "ui/animation/AgileDB.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"
#include "ui/animation/Mode2Agile.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {
namespace {

constexpr float kEffectScale = 100.0f;
constexpr float kRoomComLength = 2.0f;    // seconds of "Effect_RoomCom" before the circle travels
constexpr float kTaskStampDelay = 0.7f;   // the task view's stamp comes this long after the open
constexpr float kCloseAfterStamp = 0.3f;  // the ceremony closes this long after its stamp

// Passes null through, so a missing node becomes a null object, which SetShown ignores.
platform::SceneObject* ObjectOf(platform::Transform* found) { return found ? &found->gameObject() : nullptr; }

// Closes the current pop: through the current screen's window facade when there is a current
// screen (so that its windows go when it unloads), else straight at the window manager.
void ClosePopOfScreen() {
    if (tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr) {
        state->UI.ClosePop();
    } else if (UIWindowManager* manager = UIWindowManager::Instance) {
        manager->ClosePop();
    }
}

// A missing node is logged but does not stop the window from being built.
platform::Transform* FindNode(std::string_view name, platform::Transform* root) {
    platform::Transform* found = UIWindow::Find(name, root);
    if (!found) GameDebug::LogError("UIAcceptRoom", "the window has no object " + std::string(name));
    return found;
}

void SetShown(platform::SceneObject* obj, bool shown) {
    if (obj) obj->setActive(shown);
}

template <class T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject().setActive(shown);
}

// A particle effect made as a child of `parent`; none, logged, when it cannot be made.
std::shared_ptr<ParticleEffect> MakeEffect(const char* name, platform::Transform* parent) {
    // Callers must handle a null result: the ceremony has to go on without its effect, as it would
    // otherwise stop with input locked.
    if (!EffectManager::Instance || !parent) {
        GameDebug::LogError("UIAcceptRoom", std::string("cannot play the effect ") + name);
        return nullptr;
    }
    std::shared_ptr<ParticleEffect> effect = EffectManager::Instance->CreateEffect<ParticleEffect>(name);
    if (!effect->IsBound()) {
        GameDebug::LogError("UIAcceptRoom", std::string("missing effect ") + name);
        return nullptr;
    }
    effect->SetTarget(*parent);
    effect->SetScale({kEffectScale, kEffectScale, 0.0f});
    return effect;
}

}  // namespace

// The mode is set before the pop, because OnShowOver, OnClickOpen and OnPreHide read it to choose
// their path.
void UIAcceptRoom::PlayAccept() {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    UIAcceptRoom* window = state ? state->UI.Get<UIAcceptRoom>() : nullptr;
    if (!window) return;
    window->m_playAccept = true;
    state->UI.Pop<UIAcceptRoom>();
}

// Same window in its other mode, opened with PopSub instead of Pop.
void UIAcceptRoom::ShowTaskView() {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    UIAcceptRoom* window = state ? state->UI.Get<UIAcceptRoom>() : nullptr;
    if (!window) return;
    window->m_playAccept = false;
    state->UI.PopSub<UIAcceptRoom>();
}

void UIAcceptRoom::OnCreate() {
    btnAccept = GetChildComponent<platform::Button>("AcceptBtn");
    btnOpen = GetChildComponent<platform::Button>("OpenBtn");
    btnClose = GetChildComponent<platform::Button>("CloseBtn");
    roomImg = GetChildComponent<platform::UiImage>("RoomImg");
    midTrans = FindNode("Mask", transform.get());
    stamp = ObjectOf(FindNode("Stamp", transform.get()));
    openText = ObjectOf(FindNode("TapToOpen", transform.get()));
    acceptText = ObjectOf(FindNode("TapToAccept", transform.get()));
    circleMask = ObjectOf(FindNode("CircleMask", transform.get()));
    loopEffect = ObjectOf(FindNode("UIEffect_AcceptRoom1", transform.get()));
    stampEffect = ObjectOf(FindNode("UIEffect_AcceptRoom_Accept", transform.get()));
    AddClickEvent(btnOpen.get(), [this] { OnClickOpen(); });
    AddClickEvent(btnAccept.get(), [this] { OnClickAccept(); });
    AddClickEvent(btnClose.get(), [] { ClosePopOfScreen(); });
}

// Hides the controls and effects, so each appears only when its step of the sequence is reached.
void UIAcceptRoom::OnPreShow() {
    const LocalUser& user = LocalUser::Current();
    if (platform::UiImage* image = roomImg.get()) {
        // The picture follows the viewed room, translated from room index to room id: id 12 gives
        // "r12_preview". An index without a room gives id 0 and so "r0_preview".
        const int roomId = RoomOrderConfig::Instance().GetRoomId(user.CurrentViewRoomIndex);
        AppExtensions::SetSprite(image, "r" + std::to_string(roomId) + "_preview");
    }
    if (platform::Transform* mask = midTrans.get()) mask->setSizeDelta({931.0f, 55.0f});
    SetShown(openText.get(), false);
    SetShown(acceptText.get(), false);
    SetShown(btnOpen, false);
    SetShown(btnAccept, false);
    SetShown(btnClose, false);
    SetShown(circleMask.get(), false);
    SetShown(loopEffect.get(), false);
    SetShown(stamp.get(), false);
    SetShown(stampEffect.get(), false);
    // Keyed by the index of the room being built, not the viewed one, such as
    // "HasPopedAcceptRoom3". It is written on showing, in both modes, so it does not depend on the
    // player reaching the accept step.
    DB::SetInt("HasPopedAcceptRoom" + std::to_string(user.AvailableRoomIndex), 1);
}

// The task view opens without waiting for a tap; the ceremony offers the open button first.
void UIAcceptRoom::OnShowOver() {
    if (!m_playAccept) {
        OnClickOpen();
        return;
    }
    PresetPlayer::Play("Common_Btn_Idle", openText.get());
    SetShown(btnOpen, true);
}

// Locks input for the whole opening. The lock is released at the end of the branch taken: in
// StampTask for the task view, or when the circle arrives in MoveCircleToStamp.
void UIAcceptRoom::OnClickOpen() {
    LockEvent();
    SetShown(openText.get(), false);
    SetShown(btnOpen, false);
    std::weak_ptr<UIWindow> alive = weak_from_this();
    PresetPlayer::Play("UIAcceptRoom_Open", ObjectOf(transform.get()), [this, alive] {
        if (alive.expired()) return;
        if (!m_playAccept) {
            StampTask();
            return;
        }
        std::shared_ptr<ParticleEffect> effect = MakeEffect("Effect_RoomCom", transform.get());
        // Without the effect the circle moves right away, so the sequence still reaches the step
        // that unlocks input.
        if (!effect) {
            MoveCircleToStamp();
            return;
        }
        effect->OnStart([] {
            GameAudioManager::Pause(0.5f);
            GameAudioManager::PlaySound("sound_buildfinish");
        });
        effect->SetCallBack(
            [this, alive] {
                // Sound is resumed before the window is checked, so it comes back even if the
                // window has gone during the effect.
                GameAudioManager::UnPause(0.5f);
                if (!alive.expired()) MoveCircleToStamp();
            },
            kRoomComLength);
        effect->Play();
    });
}

// Input is unlocked and the accept button shown only in `arrived`, so every path through here has
// to end in it.
void UIAcceptRoom::MoveCircleToStamp() {
    std::weak_ptr<UIWindow> alive = weak_from_this();
    auto arrived = [this, alive] {
        if (alive.expired()) return;
        SetShown(loopEffect.get(), true);
        SetShown(btnAccept, true);
        PresetPlayer::Play("Common_Btn_Idle", acceptText.get());
        UnLockEvent();
    };
    platform::SceneObject* circle = circleMask.get();
    platform::SceneObject* aim = stamp.get();
    const AgileDB* db = AgileDB::Instance();
    // When a node or the preset is missing, the circle is placed on the stamp directly if both
    // exist, and `arrived` is called by hand. A missing database as a whole does not count as a
    // missing preset.
    if (!circle || !aim || (db && !db->GetAgile("UIAcceptRoom_MoveAim"))) {
        GameDebug::LogError("UIAcceptRoom", "cannot play the animation preset UIAcceptRoom_MoveAim");
        if (circle && aim) circle->transform().setPosition(aim->transform().position());
        SetShown(circle, true);
        arrived();
        return;
    }
    circle->setActive(true);
    AgileManager::Mode2Agile* mode = AgileManager::Mode2("UIAcceptRoom_MoveAim", circle);
    // The path is computed from the current positions, so it follows the window's layout instead
    // of fixed coordinates.
    mode->MoveFromTo(circle->transform().position(), aim->transform().position());
    mode->OnAllComplete(std::move(arrived));
    mode->Play();
}

// The stamp effect object is shown at once while the stamp animation waits for its delay. Closing
// becomes possible only after the stamp has landed.
void UIAcceptRoom::StampTask() {
    SetShown(stampEffect.get(), true);
    std::weak_ptr<UIWindow> alive = weak_from_this();
    PresetPlayer::Play(
        "UIAccept_stamp", stamp.get(),
        [this, alive] {
            if (alive.expired()) return;
            UnLockEvent();
            SetShown(btnClose, true);
            GameAudioManager::PlaySound("sound_stamp");
        },
        kTaskStampDelay);
}

// Applies to the ceremony only. Locking input and hiding the button keep a second tap from
// starting the stamp and the delayed close twice.
void UIAcceptRoom::OnClickAccept() {
    if (!m_playAccept) return;
    LockEvent();
    SetShown(btnAccept, false);
    SetShown(stampEffect.get(), true);
    std::weak_ptr<UIWindow> alive = weak_from_this();
    PresetPlayer::Play("UIAccept_stamp", stamp.get(), [this, alive] {
        if (alive.expired()) return;
        SetShown(acceptText.get(), false);
        GameAudioManager::PlaySound("sound_stamp");
        Timer::AddDelayFunc(kCloseAfterStamp, [this, alive] {
            // Only this window, while it is still the pop up: a state change in between took it.
            if (alive.expired() || !Activite()) return;
            ClosePopOfScreen();
        });
    });
    platform::SceneObject* circle = circleMask.get();
    // This callback holds its own reference to the circle and never touches the window, so it
    // needs no weak pointer check.
    PresetPlayer::Play("UIAcceptRoom_CircleMaskHide", circle, [circle = platform::Ref<platform::SceneObject>(circle)] {
        if (platform::SceneObject* hidden = circle.get()) hidden->setActive(false);
    });
    SetShown(loopEffect.get(), false);
    if (std::shared_ptr<ParticleEffect> effect = MakeEffect("UIEffect_AcceptRoom2", circle ? &circle->transform() : nullptr)) {
        effect->SetLocalPosition({0.0f, 0.0f, 0.0f});
        effect->Play();
    }
}

// The home HUD is brought back only after the ceremony; the task view leaves it as it is.
void UIAcceptRoom::OnPreHide() {
    SetShown(stampEffect.get(), false);
    if (m_playAccept) HomeHud::Show();
}

// Runs after either mode. The cast yields null when there is no current screen or it is not a room
// screen, and then no tutorial is offered.
void UIAcceptRoom::OnHideOver() {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (const auto* home = dynamic_cast<const RoomScreen*>(state)) RoomTutorials::LoadFtue(home->NeedPopAcceptRoom());
}

}  // namespace tovanest
