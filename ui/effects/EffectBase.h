#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

// One played visual effect: a pooled copy of an effect template, configured through a fluent
// chain and started with Play(). Effects are made by EffectManager::CreateEffect and are not
// reused: once the manager finds a playing effect finished, its object goes back to the current
// state's pool and the effect itself is dropped.
//
// "Bound" means the effect has its object. Every setter does nothing on an unbound effect, except
// SetTarget (which logs "effect prefab is empty！") and SetCallBack (which still schedules).
//
// Effects are shared: the manager keeps the playing and the waiting ones alive, so the caller may
// drop its handle right after Play().
class EffectBase : public std::enable_shared_from_this<EffectBase> {
public:
    using Callback = std::function<void()>;

    EffectBase() = default;
    virtual ~EffectBase() = default;
    EffectBase(const EffectBase&) = delete;
    EffectBase& operator=(const EffectBase&) = delete;

    // ---- fields ----
    platform::Ref<platform::SceneObject> effectObj;  // the bound copy of the template
    platform::Ref<platform::Transform> target;       // the node it is attached to
    bool asChild = false;                            // child of the target, or follower beside it
    platform::Vector3 offset;                        // added to the target's position
    std::string audio;                               // sound played when the effect starts
    float delay = 0;                                 // seconds before the effect starts
    float startTime = 0;                             // game time at which a delayed effect starts
    Callback onStart;                                // run when the effect starts

    float StartTime() const { return startTime; }
    platform::SceneObject* EffectObj() const { return effectObj.get(); }
    bool IsBound() const { return effectObj != nullptr; }

    // Binds the effect to `obj` (nullptr leaves it unbound): resets audio, delay, offset and the
    // start callback, deactivates the object and reads the kind's components.
    void InitEffect(platform::SceneObject* obj);

    // Attaches the object to `target`: as its child (keeping the world position when asked,
    // else at local position = offset), or as a follower under the target's parent at the
    // target's local position + offset, tracked every frame. The object takes the target's
    // render layer.
    EffectBase& SetTarget(platform::Transform& targetNode, bool asChild = true, bool keepWorldPos = false);
    EffectBase& SetPosition(platform::Vector3 position);
    EffectBase& SetLocalPosition(platform::Vector3 position);
    // Local Euler angles in degrees.
    EffectBase& SetRotation(platform::Vector3 eulerDegrees);
    EffectBase& SetScale(platform::Vector3 scale);
    EffectBase& SetAudio(std::string name);
    EffectBase& SetDelay(float seconds);
    EffectBase& SetOffset(platform::Vector3 value);
    EffectBase& OnStart(Callback callback);
    // Schedules `callback` at now + execTime + the delay set so far (so SetDelay comes first).
    // A negative execTime is a programming error; a missing callback schedules nothing.
    EffectBase& SetCallBack(Callback callback, float execTime = 0);
    // Render layer of the object and its children.
    EffectBase& SetLayer(int layer);

    // Starts the effect now (delay 0) or hands it to the manager's delayed list.
    void Play();
    void Stop();
    // A follower's step: local position = target's local position + offset.
    void SyncPosition();

    // ---- what each kind of effect implements ----
    virtual void InitData() = 0;
    virtual void PlayEffect() = 0;
    virtual void StopEffect() = 0;
    virtual bool CanRecovery() = 0;
    virtual float GetDuration() = 0;
    virtual EffectBase& SetDuration(float duration) = 0;

private:
    // Play with no delay left: activate, register, sound, start callback, the kind's play.
    void StartNow();
    friend class EffectManager;
};

}  // namespace tovanest
