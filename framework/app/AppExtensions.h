#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/util/Delegate.h"
#include "platform/json/ValueFwd.h"
#include "platform/render/Sprite.h"
#include "platform/scene/NullObjectError.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"

namespace platform {
class Button;
class SpriteRenderer;
class UiImage;
}  // namespace platform

namespace tovanest {

// Where a node hung before SetMemoryParent moved it: its parent (none for a root) and its
// sibling index there.
struct ParentIndexGroup {
    platform::Ref<platform::Transform> parent;
    int index = 0;
};

// Small static helpers on scene objects, widgets, texts, dates and numbers. Windows and widgets
// call the setters every frame, so they return without touching the scene when nothing would
// change. The object a helper works on is its first argument; passing none where a row says so
// raises platform::NullObjectError.
class AppExtensions {
public:
    AppExtensions() = delete;

    // ---- hierarchy lookup ----

    // A direct child of `parent` named `name` (or a "A/B" path below it); else the same search
    // under each child that has children, in sibling order. So direct children always win over
    // deeper matches. Never raises: a failure (a missing parent included) is logged and gives
    // nullptr.
    static platform::Transform* FindTransform(platform::Transform* parent, std::string_view name) noexcept;

    // The T on the node FindTransform finds (its children are not searched), or nullptr.
    template <class T>
    static T* FindComponent(platform::Transform* parent, std::string_view name) {
        platform::Transform* found = FindTransform(parent, name);
        return found ? found->gameObject().getComponent<T>() : nullptr;
    }
    // The first T in pre-order: the parent itself, then each child followed by its own subtree
    // (inactive objects included).
    template <class T>
    static T* FindComponent(platform::Transform* parent) {
        return FirstInTree<T>(Require(parent).gameObject());
    }
    // Appends every T on the parent and below it, inactive ones included; the list is not
    // cleared first.
    template <class T>
    static void FindComponents(platform::Transform* parent, std::vector<T*>& list) {
        for (T* c : Require(parent).gameObject().template getComponentsInChildren<T>(true)) list.push_back(c);
    }
    // Appends every T of the objects named exactly `name`: the parent's own first, then each
    // child's subtree in sibling order.
    template <class T>
    static void FindComponents(platform::Transform* parent, std::string_view name, std::vector<T*>& list) {
        const platform::SceneObject& object = Require(parent).gameObject();
        if (object.isDestroyed()) return;
        if (object.name() == name) {
            for (T* c : object.template getComponents<T>()) list.push_back(c);
        }
        for (size_t i = 0; i < object.childCount(); ++i) FindComponents<T>(&object.child(i).transform(), name, list);
    }

    // ---- activation, layers and parents ----

    // Sets the component's object's own active flag when it differs; none (or destroyed) does
    // nothing.
    static void SetActive(platform::Component* component, bool active);
    // Sets the layer of the target and its subtree; a subtree whose root is on the layer already
    // is left as it is.
    static void SetLayer(platform::SceneObject* target, int layer);
    // Detaches and destroys every child at once.
    static void DestroyChildren(platform::Transform* node);
    // Moves `trans` under `parent` keeping its world position, remembering where it was (the
    // first call before a reset wins).
    static void SetMemoryParent(platform::Transform* trans, platform::Transform* parent);
    // Puts `trans` back under the remembered parent at the remembered sibling index.
    static void ResetMemoryParent(platform::Transform* trans);
    static void LocalPositionX(platform::Transform* node, float value);
    static void LocalPositionY(platform::Transform* node, float value);
    static void LocalPositionZ(platform::Transform* node, float value);
    static void LocalScaleX(platform::Transform* node, float value);
    static void LocalScaleY(platform::Transform* node, float value);
    static void LocalScaleZ(platform::Transform* node, float value);

    // ---- sprites, colour and buttons ----

    // By name: nothing when the shown sprite already bears the name and its texture is alive;
    // an empty name clears it; otherwise the loaded bundles' sprite of that name (none when no
    // bundle holds it).
    static void SetSprite(platform::SpriteRenderer* renderer, std::string_view sprite);
    static void SetSprite(platform::UiImage* image, std::string_view sprite);
    // Assigns only when the sprite differs.
    static void SetSprite(platform::SpriteRenderer* renderer, platform::Ref<platform::Sprite> sprite);
    static void SetSprite(platform::UiImage* image, platform::Ref<platform::Sprite> sprite);
    static void SetAlpha(platform::SpriteRenderer* renderer, float value);
    static void SetAlpha(platform::UiImage* image, float value);
    // The click listeners of a button. An action is removed by a copy of the value that was
    // added (or, for a bound method, by binding it again); every registration of it goes.
    static void AddListener(platform::Button* button, Delegate<void()> action);
    static void RemoveListener(platform::Button* button, const Delegate<void()>& action);

    // ---- texts, dates, numbers and JSON ----

    // "00:00:00" below zero; "2d 5h" from a day on; "07:05" (minutes:seconds) below an hour;
    // else "3h 20m". Seconds are dropped, not rounded, in the day and hour forms.
    static std::string GetCountdownStr(const platform::TimeSpan& span);
    // Decimal integers with an optional sign and surrounding white space. A missing text raises
    // NullObjectError, a malformed one platform::FormatError.
    static int ToInt(const std::optional<std::string>& text);
    // A missing text gives 0; a malformed one raises. Read the same on every device.
    static int64_t ToInt64(const std::optional<std::string>& text);
    // Point as decimal separator, comma as group separator; a missing text gives 0.
    static float ToSingle(const std::optional<std::string>& text);
    // Read the same on every device (ISO 8601 or "MM/dd/yyyy HH:mm:ss"); a missing text gives
    // the earliest date, a malformed one raises platform::FormatError.
    static platform::DateTime ToDate(const std::optional<std::string>& text);
    // The same calendar date and time of day, marked UTC, without sub-second parts.
    static platform::DateTime ToMongoDate(const platform::DateTime& value);
    // "yyyy_MM_dd".
    static std::string ToChallengeDay(const platform::DateTime& value);
    // First character upper-cased; a missing text raises NullObjectError, an empty one
    // std::out_of_range.
    static std::string ToFirstUper(const std::optional<std::string>& text);
    // Missing, empty, or nothing but U+0020 spaces (tabs and line breaks are content).
    static bool IsNullOrWhiteSpace(const std::optional<std::string>& text);
    // Week 1 begins on 1 January, every later week on a Monday.
    static int WeekOfYear(const platform::DateTime& value);
    // 32-bit sum, wrapping on overflow.
    static int Sum(std::span<const int> values);
    // True when the object holds the key, whatever its value.
    static bool Has(const platform::json::Value& object, std::string_view key);

    // The remembered parents (diagnostics and tests).
    static const std::unordered_map<platform::Ref<platform::Transform>, ParentIndexGroup>& ParentIndex() {
        return m_parentIndex;
    }

private:
    static platform::Transform& Require(platform::Transform* node) {
        if (!node || node->isDestroyed()) throw platform::NullObjectError("AppExtensions: the node is none");
        return *node;
    }
    static platform::Transform* FindIn(const platform::Transform& parent, std::string_view name);
    // One axis of a node's local position or scale set, the others kept.
    static void SetLocalPositionAxis(platform::Transform* node, float platform::Vector3::*axis, float value);
    static void SetLocalScaleAxis(platform::Transform* node, float platform::Vector3::*axis, float value);
    template <class T>
    static T* FirstInTree(const platform::SceneObject& object) {
        if (T* own = object.getComponent<T>()) return own;
        for (size_t i = 0; i < object.childCount(); ++i) {
            const platform::SceneObject& child = object.child(i);
            if (child.isDestroyed()) continue;
            if (T* found = FirstInTree<T>(child)) return found;
        }
        return nullptr;
    }

    static std::unordered_map<platform::Ref<platform::Transform>, ParentIndexGroup> m_parentIndex;
    // The platform's click event removes listeners by the id it gave; this keeps the ids of the
    // actions added here, per button.
    static std::unordered_map<platform::Ref<platform::Button>, std::vector<std::pair<Delegate<void()>, int>>>
        m_buttonListeners;
};

}  // namespace tovanest
