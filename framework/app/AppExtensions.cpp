/*
 * Scene helpers take the node or widget they work on, check it and then change it, while the text,
 * date and number helpers are pure conversions. Require and RequireObject treat a destroyed object
 * like a null one and throw; SetActive ignores both, and FindTransform turns the exception into a
 * log entry. Two static maps carry state between calls. SetMemoryParent records where a node hung
 * and ResetMemoryParent uses that record up, so the first must run before the second. AddListener
 * stores each click action with the id its button gave, and RemoveListener looks the ids up there.
 */
#include "framework/app/AppExtensions.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "framework/services/IBundleSource.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Log.h"
#include "platform/json/Value.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/text/Culture.h"
#include "platform/text/Numbers.h"
#include "platform/text/Utf16.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace tovanest {

// An entry exists from a node's first SetMemoryParent until its ResetMemoryParent.
std::unordered_map<platform::Ref<platform::Transform>, ParentIndexGroup> AppExtensions::m_parentIndex;
std::unordered_map<platform::Ref<platform::Button>, std::vector<std::pair<Delegate<void()>, int>>>
    AppExtensions::m_buttonListeners;

namespace {

// Gives a reference that is valid at the time of the call, or throws with `what` in the message.
// It serves widgets and scene objects; transforms go through Require.
template <class T>
T& RequireObject(T* target, const char* what) {
    if (!target || target->isDestroyed()) throw platform::NullObjectError(std::string("AppExtensions: ") + what + " is none");
    return *target;
}

// Compares names before asking the bundles, so a call repeated every frame with the same name
// costs no lookup. A sprite whose texture is gone fails the test even when its name matches, and
// is fetched again.
template <class Target>
void SetSpriteByName(Target& target, std::string_view name) {
    const platform::Ref<platform::Sprite> current = target.sprite();
    if (current != nullptr && current->name() == name && current->texture() != nullptr) return;
    if (name.empty()) {
        target.setSprite(nullptr);
        return;
    }
    target.setSprite(IBundleSource::Current().GetSprite(name));
}

// Compares object identity, not names: two different sprites with the same name still cause an
// assignment.
template <class Target>
void SetSpriteObject(Target& target, const platform::Ref<platform::Sprite>& sprite) {
    if (target.sprite().get() != sprite.get()) target.setSprite(sprite);
}

// Reads the whole colour and writes it back, so red, green and blue survive. The value is passed
// on without clamping.
template <class Target>
void SetAlphaOf(Target& target, float value) {
    platform::Color color = target.color();
    color.a = value;
    target.setColor(color);
}

}  // namespace

// ---- hierarchy lookup ----

platform::Transform* AppExtensions::FindIn(const platform::Transform& parent, std::string_view name) {
    // Tests this level before going down, then searches depth first. With A/C/Target and B/Target
    // under the parent, and A before B, the result is A/C/Target although the other lies higher
    // up.
    if (platform::Transform* direct = parent.find(name)) return direct;
    for (size_t i = 0; i < parent.childCount(); ++i) {
        const platform::Transform& child = parent.getChild(i);
        // A childless node has nothing below it to search, and its own name was already tested by
        // the find call on its parent.
        if (child.isDestroyed() || child.childCount() == 0) continue;
        if (platform::Transform* deeper = FindIn(child, name)) return deeper;
    }
    return nullptr;
}

// The function is noexcept, so an exception that escaped would end the program. Building the log
// message allocates and can itself throw, hence the inner try.
platform::Transform* AppExtensions::FindTransform(platform::Transform* parent, std::string_view name) noexcept {
    try {
        return FindIn(Require(parent), name);
    } catch (const std::exception& e) {
        try {
            platform::Log::error("FindTransform " + std::string(name) + ": " + e.what());
        } catch (...) {
        }
    } catch (...) {
    }
    return nullptr;
}

// ---- activation, layers and parents ----

void AppExtensions::SetActive(platform::Component* component, bool active) {
    if (!component || component->isDestroyed()) return;
    platform::SceneObject& object = component->gameObject();
    if (object.activeSelf() != active) object.setActive(active);
}

// Sets the target's own layer first, then walks its children. The early return also stops the
// recursion: if a child is already on the layer, objects below it on other layers keep theirs.
void AppExtensions::SetLayer(platform::SceneObject* target, int layer) {
    platform::SceneObject& object = RequireObject(target, "the target");
    if (object.layer() == layer) return;
    object.setLayer(layer);
    for (size_t i = 0; i < object.childCount(); ++i) {
        platform::SceneObject& child = object.child(i);
        if (child.childCount() > 0) SetLayer(&child, layer);
        // Needed for children without children of their own, which the recursion above skips.
        child.setLayer(layer);
    }
}

// Takes child 0 each time, because detaching a child moves the next one into its place. Detaching
// comes before destroying, so the loop's end depends on the child count falling and not on when
// the destruction takes effect.
void AppExtensions::DestroyChildren(platform::Transform* node) {
    platform::Transform& parent = Require(node);
    while (parent.childCount() > 0) {
        platform::Transform& child = parent.getChild(0);
        child.setParent(nullptr);
        if (parent.childCount() > 0 && &parent.getChild(0) == &child) {
            // An object outside any scene cannot be detached; stop rather than spin.
            platform::Log::error("DestroyChildren: could not detach " + child.gameObject().name());
            return;
        }
        platform::Scene::destroy(child.gameObject());
    }
}

// The old parent and index must be read before setParent changes them. An existing entry is kept:
// a node at index 2 under A that is moved to B and then to C still returns to A at index 2.
void AppExtensions::SetMemoryParent(platform::Transform* trans, platform::Transform* parent) {
    platform::Transform& node = Require(trans);
    const platform::Ref<platform::Transform> key(node);
    if (m_parentIndex.find(key) == m_parentIndex.end()) {
        m_parentIndex.emplace(key, ParentIndexGroup{platform::Ref<platform::Transform>(node.parent()), node.siblingIndex()});
    }
    node.setParent(parent, true);
}

void AppExtensions::ResetMemoryParent(platform::Transform* trans) {
    platform::Transform& node = Require(trans);
    auto it = m_parentIndex.find(platform::Ref<platform::Transform>(node));
    if (it == m_parentIndex.end()) {
        // The message says that a Transform whose parent was not changed through SetMemoryParent
        // must not be passed here. The node is left where it is.
        GameDebug::LogError("Extensions", "没有通过SetMemoryParent修改父级的Transform不可以调用这个方法!");
        return;
    }
    // Copied, because erasing the entry destroys the original. With the entry gone, a later
    // SetMemoryParent records a fresh position.
    const ParentIndexGroup group = it->second;
    m_parentIndex.erase(it);
    node.setParent(group.parent.get(), true);
    // The index counts among the children of the current parent, so it can only be restored after
    // the parent.
    node.setSiblingIndex(group.index);
}

// The member pointer selects the axis, which lets one body serve X, Y and Z. Require runs first,
// so the later use of node is known to be non-null.
void AppExtensions::SetLocalPositionAxis(platform::Transform* node, float platform::Vector3::*axis, float value) {
    platform::Vector3 p = Require(node).localPosition();
    p.*axis = value;
    node->setLocalPosition(p);
}

void AppExtensions::SetLocalScaleAxis(platform::Transform* node, float platform::Vector3::*axis, float value) {
    platform::Vector3 s = Require(node).localScale();
    s.*axis = value;
    node->setLocalScale(s);
}

void AppExtensions::LocalPositionX(platform::Transform* node, float value) {
    SetLocalPositionAxis(node, &platform::Vector3::x, value);
}
void AppExtensions::LocalPositionY(platform::Transform* node, float value) {
    SetLocalPositionAxis(node, &platform::Vector3::y, value);
}
void AppExtensions::LocalPositionZ(platform::Transform* node, float value) {
    SetLocalPositionAxis(node, &platform::Vector3::z, value);
}
void AppExtensions::LocalScaleX(platform::Transform* node, float value) {
    SetLocalScaleAxis(node, &platform::Vector3::x, value);
}
void AppExtensions::LocalScaleY(platform::Transform* node, float value) {
    SetLocalScaleAxis(node, &platform::Vector3::y, value);
}
void AppExtensions::LocalScaleZ(platform::Transform* node, float value) {
    SetLocalScaleAxis(node, &platform::Vector3::z, value);
}

// ---- sprites, colour and buttons ----

void AppExtensions::SetSprite(platform::SpriteRenderer* renderer, std::string_view sprite) {
    SetSpriteByName(RequireObject(renderer, "the renderer"), sprite);
}

void AppExtensions::SetSprite(platform::UiImage* image, std::string_view sprite) {
    SetSpriteByName(RequireObject(image, "the image"), sprite);
}

void AppExtensions::SetSprite(platform::SpriteRenderer* renderer, platform::Ref<platform::Sprite> sprite) {
    SetSpriteObject(RequireObject(renderer, "the renderer"), sprite);
}

void AppExtensions::SetSprite(platform::UiImage* image, platform::Ref<platform::Sprite> sprite) {
    SetSpriteObject(RequireObject(image, "the image"), sprite);
}

void AppExtensions::SetAlpha(platform::SpriteRenderer* renderer, float value) {
    SetAlphaOf(RequireObject(renderer, "the renderer"), value);
}

void AppExtensions::SetAlpha(platform::UiImage* image, float value) {
    SetAlphaOf(RequireObject(image, "the image"), value);
}

// A missing button throws even when the action is empty; an empty action is then ignored. Adding
// the same action twice registers it twice, under two ids.
void AppExtensions::AddListener(platform::Button* button, Delegate<void()> action) {
    platform::Button& target = RequireObject(button, "the button");
    if (!action) return;
    // The lambda holds its own copy of the action, so the parameter can still be moved into the
    // list below.
    const int id = target.onClick().add([action] { action(); });
    // Forget the listeners of buttons that are gone.
    for (auto it = m_buttonListeners.begin(); it != m_buttonListeners.end();) {
        it = it->first == nullptr ? m_buttonListeners.erase(it) : std::next(it);
    }
    m_buttonListeners[platform::Ref<platform::Button>(target)].emplace_back(std::move(action), id);
}

void AppExtensions::RemoveListener(platform::Button* button, const Delegate<void()>& action) {
    platform::Button& target = RequireObject(button, "the button");
    auto it = m_buttonListeners.find(platform::Ref<platform::Button>(target));
    if (it == m_buttonListeners.end()) return;
    auto& entries = it->second;
    // Continues after a match, because the same action may have been added more than once. Each
    // match is removed from the button's event by its id and then from the list.
    for (auto entry = entries.begin(); entry != entries.end();) {
        if (entry->first == action) {
            target.onClick().remove(entry->second);
            entry = entries.erase(entry);
        } else {
            ++entry;
        }
    }
    // Drops the button's key with its last action, so a later call for it returns at the lookup.
    if (entries.empty()) m_buttonListeners.erase(it);
}

// ---- texts, dates, numbers and JSON ----

std::string AppExtensions::GetCountdownStr(const platform::TimeSpan& span) {
    if (span.totalSeconds() < 0) return "00:00:00";
    char text[48];
    if (span.days() >= 1) {
        std::snprintf(text, sizeof text, "%dd %dh", span.days(), span.hours());
    } else if (span.hours() < 1) {
        std::snprintf(text, sizeof text, "%02d:%02d", span.minutes(), span.seconds());
    } else {
        std::snprintf(text, sizeof text, "%dh %dm", span.hours(), span.minutes());
    }
    return text;
}

// Unlike ToInt64 and ToSingle, which fall back to zero, this one treats a missing text as an
// error.
int AppExtensions::ToInt(const std::optional<std::string>& text) {
    if (!text) throw platform::NullObjectError("ToInt: the text is none");
    return platform::parseInt32(*text);
}

int64_t AppExtensions::ToInt64(const std::optional<std::string>& text) {
    if (!text) return 0;
    return platform::parseInt64(*text);
}

float AppExtensions::ToSingle(const std::optional<std::string>& text) {
    if (!text) return 0.0f;
    // The invariant culture keeps "1.5" at one and a half on a device whose own language writes a
    // decimal comma.
    return platform::parseFloat(*text, platform::Culture::invariant());
}

platform::DateTime AppExtensions::ToDate(const std::optional<std::string>& text) {
    if (!text) return platform::DateTime::MinValue;
    return platform::DateTime::parse(*text, platform::Culture::invariant());
}

// Rebuilds the date from its fields without converting between time zones: 14:05:09.750 local time
// becomes 14:05:09 UTC.
platform::DateTime AppExtensions::ToMongoDate(const platform::DateTime& value) {
    return platform::DateTime(value.year(), value.month(), value.day(), value.hour(), value.minute(), value.second(), 0,
                              platform::DateTimeKind::Utc);
}

std::string AppExtensions::ToChallengeDay(const platform::DateTime& value) {
    return value.toString("yyyy_MM_dd", platform::Culture::invariant());
}

std::string AppExtensions::ToFirstUper(const std::optional<std::string>& text) {
    if (!text) throw platform::NullObjectError("ToFirstUper: the text is none");
    if (text->empty()) throw std::out_of_range("ToFirstUper: the text is empty");
    // The first UTF-8 sequence is upper-cased on its own; the rest stays byte for byte.
    size_t first = 1;
    // The lead byte tells the length of the UTF-8 sequence. In "élan" it is 0xC3, so two bytes are
    // upper-cased and "lan" is appended unchanged.
    const auto lead = static_cast<unsigned char>((*text)[0]);
    if (lead >= 0xF0) {
        first = 4;
    } else if (lead >= 0xE0) {
        first = 3;
    } else if (lead >= 0xC0) {
        first = 2;
    }
    // A sequence cut off by the end of the text would put `first` past the end, and the second
    // substr would then throw.
    if (first > text->size()) first = text->size();
    return platform::Utf16::toUpper(std::string_view(*text).substr(0, first)) + text->substr(first);
}

bool AppExtensions::IsNullOrWhiteSpace(const std::optional<std::string>& text) {
    if (!text) return true;
    // An empty text also gives npos, so it counts as blank.
    return text->find_first_not_of(' ') == std::string::npos;
}

int AppExtensions::WeekOfYear(const platform::DateTime& value) { return value.weekOfYear(); }

int AppExtensions::Sum(std::span<const int> values) {
    // Unsigned arithmetic wraps by definition, whereas signed overflow is undefined. 2147483647
    // plus 1 gives -2147483648.
    uint32_t sum = 0;
    for (int v : values) sum += static_cast<uint32_t>(v);
    return static_cast<int>(sum);
}

bool AppExtensions::Has(const platform::json::Value& object, std::string_view key) {
    // Arrays, texts, numbers and null give false.
    return object.is_object() && object.contains(key);
}

}  // namespace tovanest
