#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

namespace platform {
class ParticleSystem;
class SceneObject;
}  // namespace platform

namespace tovanest {

// On the root of a furniture template that wants its own build particles: a list of bursts, each
// sitting at a part of the template with its own size, scale and offset.
class BuildEffectMaker : public platform::Component {
public:
    // One burst of "Effect_RoomBuild".
    struct BuildEffect {
        std::string parent;                 // the part it sits at; empty or the root's name: the root
        platform::Vector2 size{1.0f, 1.0f};  // factors on the emission shapes' width and height
        float scale = 1.0f;
        platform::Vector2 offset{0.0f, 0.0f};

        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(parent), PJ_FIELD(size), PJ_FIELD(scale), PJ_FIELD(offset)};

        // Sizes the enabled emission shapes of every particle system of the effect object.
        void Refresh(platform::SceneObject& particle) const;
        // (size.x × fx × shapeTime, size.y × fy × shapeTime, 0), with (fx, fy) (1.2, 1.2) for a
        // system named "SmokeB" and (1.0, 1.5) for any other.
        static void SetShapeScale(platform::ParticleSystem& system, platform::Vector2 scale);
    };

    // A factor on every burst's shape size.
    static inline float shapeTime = 1.0f;

    // Registers "BuildEffectMaker" (field effectList).
    static void registerType();

    std::vector<BuildEffect> effectList;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(effectList)};

    // Plays every burst: made at its anchor, then moved under the room's effect layer keeping its
    // world placement.
    void PlayEffect();
};

}  // namespace tovanest
