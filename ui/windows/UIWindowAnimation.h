#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Ref.h"
#include "ui/animation/UIAgileObject.h"
#include "ui/windows/UIWindowManager.h"
#include "ui/windows/UIWindowSchema.h"

namespace tovanest {

// What a window animation plays. Windows play the first three.
enum class UIWindowAnimationType { Show = 0, Hide = 1, Idle = 2, Click = 3, Customer = 4 };

// The animation component on the root of every window template. It names the layer the window
// lives on, binds the window to its schema in the animation database (the schema whose objectId
// is this component's id), plays the schema's show, hide or idle agiles on the root and on child
// animation objects (found by their ids), and tells the window when every animation it counted
// has ended. Looping animations are started but never waited for.
class UIWindowAnimation : public UIAgileObject {
public:
    enum class LayerType { Normal = 0, PopUp = 1 };

    UIWindowAnimation() = default;
    ~UIWindowAnimation() override = default;

    // Registers "UIWindowAnimation" (template fields id, fixOriginal, layerType, IsTestMode,
    // UseDefaultAnimation).
    static void registerType();

    // Id of the schema used by windows with UseDefaultAnimation.
    static std::string DefaultAnimation;

    std::unordered_map<std::string, platform::Ref<UIAgileObject>> m_agiles;  // by id, root included
    UIWindowSchema* m_windowData = nullptr;  // owned by the animation database
    LayerType layerType = LayerType::Normal;
    bool IsTestMode = false;  // the manager leaves a hidden, still active window alone
    bool UseDefaultAnimation = false;
    // Raised when a play has ended.
    UIWindowManager::Hook<void()> OnWindowPlayOver;
    int m_playingCount = 0;  // animations counted in the current play
    int m_playedCount = 0;   // counted animations that have ended

    // Collects the window's animation objects by id (once). Throws on two objects of one id.
    void BindWindow();
    using UIAgileObject::Play;
    // Plays the schema's animations of one type. A window without a schema (or before the
    // animation data is loaded) logs the error and ends the play at once.
    void Play(UIWindowAnimationType type);
    // The root's own agile has ended.
    void OnComplete() override;
    // A child animation of the current play has ended.
    void CountPlayedAgiles();

private:
    void PlayOver();
    void CheckPlayOver();
    // The end of a child's agile started by the play `generation`.
    void ChildEnded(UIAgileObject* child, int generation);

    int m_generation = 0;          // counts plays, so late ends of an earlier play are ignored
    bool m_starting = false;       // the play is still starting its animations
    bool m_waiting = false;        // a play waits for counted animations
    bool m_rootPending = false;    // the root's animation is counted and has not ended
    bool m_rootStarting = false;   // the root's Play is running
    bool m_rootEndedEarly = false;  // ... and the root ended inside it
    UIAgileObject* m_startingChild = nullptr;
    bool m_childEndedEarly = false;
    std::vector<UIAgileObject*> m_pendingChildren;  // identities only
};

}  // namespace tovanest
