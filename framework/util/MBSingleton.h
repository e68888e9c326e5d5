#pragma once

#include <mutex>
#include <string>

#include "platform/device/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace tovanest {

// Base of scene components that exist once and outlive scene changes:
//   class QuilloraADS : public MBSingleton<QuilloraADS> { ... };
// Reading Instance() gives the one object of type T: the one held, else the first found in the
// loaded scenes, else a new scene object named after the type (kept across scene loads). Once an
// object of type T has been destroyed (which happens to the instance when the app closes), no
// instance is handed out any more. Subclasses that override onDestroy call this class's too.
template<class T>
class MBSingleton : public platform::Behaviour {
public:
    // Set whenever an object of type T is destroyed; from then on Instance() gives none.
    static inline bool applicationIsQuitting = false;

    // The single instance (not owned: its scene object owns it); none once quitting.
    static T* Instance() {
        if (!applicationIsQuitting && _instance.identity() != nullptr && _instance == nullptr) {
            // The held instance is gone, even if its teardown has not run yet.
            applicationIsQuitting = true;
        }
        if (applicationIsQuitting) {
            platform::Log::warning("[Singleton] Instance '" + TypeName() +
                                   "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_instance == nullptr) {
            std::vector<T*> found = platform::Scene::findObjectsOfType<T>();
            if (found.size() > 1) {
                platform::Log::error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
                _instance = found.front();
            } else if (found.empty()) {
                platform::SceneObject& object = platform::Scene::createObject(TypeName());
                // Held before its awake runs, so the new component already finds itself.
                object.setActive(false);
                T& created = object.template addComponent<T>();
                _instance = &created;
                platform::Scene::keepAcrossLoads(object);
                object.setActive(true);
                platform::Log::info("[Singleton] An instance of " + TypeName() + " is needed in the scene, so '" +
                                    object.name() + "' was created and kept across scene loads.");
            } else {
                _instance = found.front();
                platform::Log::info("[Singleton] Using instance already created: " + found.front()->gameObject().name());
            }
        }
        return _instance.get();
    }

    // Installs `value` as the instance, kept across scene loads. While an instance is held the
    // given object is destroyed instead.
    static void SetInstance(T* value) {
        if (value == nullptr) return;
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_instance != nullptr) {
            if (_instance.get() != value) platform::destroy(*value);
            return;
        }
        _instance = value;
        platform::Scene::keepAcrossLoads(value->gameObject());
    }

    // The type's name without its namespaces ("QuilloraADS").
    static std::string TypeName() {
        std::string name = platform::ComponentRegistry::demangledName(typeid(T));
        if (name.find('<') == std::string::npos) {
            const size_t colon = name.rfind("::");
            if (colon != std::string::npos) name = name.substr(colon + 2);
        }
        return name;
    }

    void onDestroy() override { applicationIsQuitting = true; }

private:
    static inline platform::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
};

}  // namespace tovanest
