/*
 * Turns touches and the mouse into pointer events for UI components, once per run of its UIEvents
 * hook. process() reads the pointers, lets go of those that vanished and passes the rest to
 * handle(), which raycasts and then calls handlers. A press fixes the objects that receive the
 * later events, kept per pointer id in m_pointers until release. raycast() lists hits front to
 * back, so the first one is what the pointer touches. Handlers can change the scene during a call,
 * so targets are held as Refs and looked up again before use.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/ui/BeginDragHandler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/EndDragHandler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"
#include "platform/ui/UiClipping.h"

namespace platform {

namespace {

// A component of `o` that implements H and is an enabled behaviour on an active object.
template <class H>
bool isLiveHandler(const Component& c) {
    // The handler interfaces are separate from Component, so the dynamic_cast crosses to another
    // base of the same object.
    if (c.isDestroyed() || !dynamic_cast<const H*>(&c)) return false;
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return b && b->isActiveAndEnabled();
}

template <class H>
bool handles(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (isLiveHandler<H>(*c)) return true;
    }
    return false;
}

// The first object from `start` up to the root that handles H; nullptr when none does.
template <class H>
SceneObject* findHandlerUp(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent()) {
        if (!o->isDestroyed() && handles<H>(*o)) return o;
    }
    return nullptr;
}

// Calls every live H on `target`. Handlers may destroy or disable things: each is checked
// again right before its call.
template <class H, class F>
void execute(const Ref<SceneObject>& target, F&& call) {
    SceneObject* o = target.get();
    if (!o || !o->activeInHierarchy()) return;
    // Gathered before the first call, so a handler that adds or removes components does not
    // disturb the loop over the object's list, and one added meanwhile is not called this time.
    std::vector<Ref<Component>> found;
    for (const auto& c : o->components()) {
        if (isLiveHandler<H>(*c)) found.emplace_back(c.get());
    }
    for (const auto& ref : found) {
        Component* c = ref.get();
        if (c && isLiveHandler<H>(*c)) call(*dynamic_cast<H*>(c));
    }
}

// One of the three interfaces is enough to make an object the drag target; execute() later skips
// the events it does not implement.
bool isDragHandler(SceneObject& o) {
    return handles<BeginDragHandler>(o) || handles<DragHandler>(o) || handles<EndDragHandler>(o);
}

SceneObject* findDragTargetUp(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent()) {
        if (!o->isDestroyed() && isDragHandler(*o)) return o;
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : m_runtime(runtime) {
    // The hook captures this object, which is why the destructor has to unregister it.
    m_hook = m_runtime.registerPhaseHook(Phase::UIEvents, [this] { process(); }, kHookOrder);
}

EventSystem::~EventSystem() { m_runtime.unregisterPhaseHook(m_hook); }

EventSystem* EventSystem::current() {
    Runtime* runtime = Runtime::tryCurrent();
    return runtime ? &runtime->service<EventSystem>() : nullptr;
}

bool EventSystem::pressedOutside(const SceneObject& area) {
    std::vector<Vector2> presses;
    // Touches take precedence; the mouse is asked only when there are none. Only presses that
    // began this frame count, not those still held.
    if (Input::touchCount() > 0) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::getTouch(i);
            if (t.phase == TouchPhase::Began) presses.push_back(t.position);
        }
    } else if (Input::getMouseButtonDown(0)) {
        Vector3 m = Input::mousePosition();
        presses.push_back({m.x, m.y});
    }
    if (presses.empty()) return false;
    EventSystem* events = EventSystem::current();
    // One press outside is enough, even when another one lands inside.
    for (Vector2 p : presses) {
        // Without an event system nothing can be hit-tested, so the press counts as outside.
        if (!events) return true;
        auto hits = events->m_hitLists.lease();
        events->raycast(p, *hits);
        // Only the front hit decides: a graphic from elsewhere that covers the area makes the
        // press an outside one.
        if (hits->empty() || !hits->front().graphic) return true;
        if (!hits->front().graphic->transform().isChildOf(area.transform())) return true;
    }
    return false;
}

std::vector<UiRaycastHit> EventSystem::raycastAll(Vector2 screenPoint) const {
    std::vector<UiRaycastHit> hits;
    raycast(screenPoint, hits);
    return hits;
}

void EventSystem::raycast(Vector2 screenPoint, std::vector<UiRaycastHit>& hits) const {
    hits.clear();
    auto entries = m_canvasEntryLists.lease();
    std::vector<CanvasEntry>& canvases = *entries;
    {
        auto found = m_canvasLists.lease();
        m_runtime.scene().findObjectsOfType(*found);
        size_t index = 0;
        for (Canvas* c : *found) {
            // A nested canvas without its own sorting is left out because the canvas above already
            // returns its graphics; listing it here would report them twice.
            if (!c->enabled() || !(c->isRootCanvas() || c->overrideSorting())) continue;
            Camera* cam = c->eventCamera();
            CanvasEntry e{c, c->effectiveRenderMode() == CanvasRenderMode::Overlay, 0, c->sortingOrder(),
                          cam ? cam->depth() : 0.0f, index++};
            e.layer = Layers::sortingLayerOrDefault(c->sortingLayerName());
            canvases.push_back(e);
        }
    }
    // Sorts front to back, overlays ahead of the rest. On one layer, a canvas with order 30000
    // comes before one with order 0. The index settles full ties in favour of the canvas found
    // later, which matters because std::sort does not keep the order of equal elements.
    std::sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.overlay != b.overlay) return a.overlay;
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.index > b.index;
    });

    auto graphicList = m_graphicLists.lease();
    std::vector<Graphic*>& graphics = *graphicList;
    for (const CanvasEntry& e : canvases) {
        Camera* cam = e.canvas->eventCamera();
        // An overlay's world space is screen pixels, so the point serves unchanged when there is
        // no camera.
        Vector3 world(screenPoint.x, screenPoint.y, 0.0f);
        if (cam) {
            // A canvas cannot be hit through a camera that is switched off or whose pixel rect
            // does not contain the point.
            if (!cam->isActiveAndEnabled() || !cam->pixelRect().contains(screenPoint)) continue;
            world = cam->screenToWorldPoint({screenPoint.x, screenPoint.y, e.canvas->rootCanvas().planeDistance()});
        }
        e.canvas->graphicsInDrawOrder(graphics);
        // Graphics arrive in draw order, so the last one drawn lies on top and is tested first.
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
            if (!CanvasGroup::raycastsAllowed(g->gameObject())) continue;
            const Transform& t = g->rectTransform();
            // Testing in the graphic's local space lets the plain rect check work for rotated and
            // scaled graphics too.
            Vector3 local = t.inverseTransformPoint(world);
            if (!t.rect().contains(Vector2(local.x, local.y))) continue;
            // Being inside the rect is not enough: the point must also survive clipping, and the
            // graphic itself may still refuse it.
            if (!UiClipping::isVisibleAt(t, world)) continue;
            if (!g->isRaycastLocationValid(screenPoint, cam)) continue;
            hits.push_back({g, cam});
        }
    }
}

bool EventSystem::isPointerOverUIAt(Vector2 screenPoint) const {
    auto hits = m_hitLists.lease();
    raycast(screenPoint, *hits);
    return !hits->empty();
}

// Answers from the last processed frame without a new raycast, unlike isPointerOverUIAt. The mouse
// has id -1, and an id that was not present in that frame gives false.
bool EventSystem::isPointerOverUI(int pointerId) const {
    auto it = std::find_if(m_overUI.begin(), m_overUI.end(), [pointerId](const auto& p) { return p.first == pointerId; });
    return it != m_overUI.end() && it->second;
}

void EventSystem::readPointers(std::vector<PointerInput>& out) {
    const InputState& in = m_runtime.input();
    if (in.touchCount() > 0) {
        for (const Touch& t : in.touches()) {
            PointerPhase phase = PointerPhase::Stationary;
            switch (t.phase) {
                case TouchPhase::Began: phase = PointerPhase::Began; break;
                case TouchPhase::Moved: phase = PointerPhase::Moved; break;
                case TouchPhase::Stationary: phase = PointerPhase::Stationary; break;
                case TouchPhase::Ended: phase = PointerPhase::Ended; break;
                case TouchPhase::Canceled: phase = PointerPhase::Canceled; break;
            }
            out.push_back({t.fingerId, t.position, phase});
        }
        // While touches are present the mouse is not reported, and forgetting that it was held
        // prevents a made-up release once they end. A mouse press still open is let go by
        // process() as a vanished pointer.
        m_mouseWasHeld = false;
        return;
    }
    Vector3 m = in.mousePosition();
    Vector2 mouse(m.x, m.y);
    if (in.getMouseButtonDown(0)) {
        out.push_back({-1, mouse, PointerPhase::Began});
        // Pressed and released between two frames: the press and the release both count now.
        if (in.getMouseButtonUp(0)) out.push_back({-1, mouse, PointerPhase::Ended});
    } else if (in.getMouseButton(0)) {
        out.push_back({-1, mouse, mouse == m_lastMouse ? PointerPhase::Stationary : PointerPhase::Moved});
    } else if (in.getMouseButtonUp(0) || m_mouseWasHeld) {
        out.push_back({-1, mouse, PointerPhase::Ended});
    }
    m_mouseWasHeld = in.getMouseButton(0);
    // Updated after the comparison above, which needs the previous frame's position to tell moved
    // from stationary.
    m_lastMouse = mouse;
}

void EventSystem::process() {
    auto pointers = m_inputLists.lease();
    const std::vector<PointerInput>& inputs = *pointers;
    readPointers(*pointers);
    // Rebuilt each frame, so pointers that are gone no longer count as being over the UI.
    m_overUI.clear();
    // Pointers that vanished without a release (input replaced, runtime restarted) let go
    // without a click.
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        bool seen = std::any_of(inputs.begin(), inputs.end(), [&](const PointerInput& p) { return p.id == it->first; });
        if (seen) {
            ++it;
            continue;
        }
        // The state is copied and its entry erased before any handler runs, so the loop already
        // stands on the next pointer by then.
        PointerState lost = it->second;
        it = m_pointers.erase(it);
        PointerEventData data;
        data.position = lost.lastPosition;
        data.pressPosition = lost.pressPosition;
        data.pressEventCamera = lost.pressCamera;
        data.dragging = lost.dragging;
        execute<PointerUpHandler>(lost.upTarget, [&](PointerUpHandler& h) { h.onPointerUp(data); });
        if (lost.dragging) execute<EndDragHandler>(lost.dragTarget, [&](EndDragHandler& h) { h.onEndDrag(data); });
    }
    for (const PointerInput& p : inputs) handle(p);
}

void EventSystem::handle(const PointerInput& input) {
    SceneObject* hitObject = nullptr;
    Camera* hitCamera = nullptr;
    {
        auto hits = m_hitLists.lease();
        raycast(input.position, *hits);
        if (!hits->empty()) {
            hitObject = &hits->front().graphic->gameObject();
            hitCamera = hits->front().eventCamera;
        }
    }
    // A pointer can come twice in one frame, as a quick press and release; the later result
    // replaces the earlier one.
    auto over = std::find_if(m_overUI.begin(), m_overUI.end(), [&](const auto& p) { return p.first == input.id; });
    if (over != m_overUI.end())
        over->second = hitObject != nullptr;
    else
        m_overUI.emplace_back(input.id, hitObject != nullptr);

    if (input.phase == PointerPhase::Began) {
        PointerState s;
        s.pressPosition = input.position;
        s.lastPosition = input.position;
        s.pressCamera = hitCamera;
        // Each target is searched upwards on its own, so a press on a label can find its click
        // handler on the button above and a drag handler higher still. They stay fixed until
        // release, wherever the pointer goes.
        s.downTarget = Ref<SceneObject>(findHandlerUp<PointerDownHandler>(hitObject));
        s.upTarget = Ref<SceneObject>(findHandlerUp<PointerUpHandler>(hitObject));
        s.clickTarget = Ref<SceneObject>(findHandlerUp<PointerClickHandler>(hitObject));
        s.dragTarget = Ref<SceneObject>(findDragTargetUp(hitObject));
        s.clickEligible = s.clickTarget.get() != nullptr;
        // Stored before the handler is called; a press with an id that is still recorded replaces
        // the old state.
        m_pointers[input.id] = s;
        PointerEventData data{input.id, input.position, {}, input.position, s.pressCamera, hitObject, false};
        execute<PointerDownHandler>(s.downTarget, [&](PointerDownHandler& h) { h.onPointerDown(data); });
        return;
    }

    auto it = m_pointers.find(input.id);
    if (it == m_pointers.end()) return;  // pressed before the event system existed
    PointerState& s = it->second;
    // Must be taken before the last position is overwritten on the next line.
    Vector2 delta = input.position - s.lastPosition;
    s.lastPosition = input.position;
    PointerEventData data{input.id, input.position, delta, s.pressPosition, s.pressCamera, hitObject, s.dragging};

    // Distance is measured from the press, so slow movement adds up over frames. Squares avoid a
    // root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and starts the drag. With no
    // drag target no drag begins, and the click stays possible however far the pointer travels.
    if (!s.dragging && s.dragTarget.get() &&
        (input.position - s.pressPosition).sqrMagnitude() >= m_dragThreshold * m_dragThreshold) {
        s.dragging = true;
        s.clickEligible = false;
        data.dragging = true;
        execute<BeginDragHandler>(s.dragTarget, [&](BeginDragHandler& h) { h.onBeginDrag(data); });
    }
    // Not an else branch: the frame that begins a drag can also send its first onDrag, and a
    // release that moved sends a last one before the pointer goes up.
    if (s.dragging && delta.sqrMagnitude() > 0.0f) {
        execute<DragHandler>(s.dragTarget, [&](DragHandler& h) { h.onDrag(data); });
    }

    if (input.phase != PointerPhase::Ended && input.phase != PointerPhase::Canceled) return;
    // Copied and erased first, so the release handlers run with the pointer already forgotten and
    // `s` is not used after its entry is gone.
    PointerState released = s;
    m_pointers.erase(it);
    execute<PointerUpHandler>(released.upTarget, [&](PointerUpHandler& h) { h.onPointerUp(data); });
    // A click needs a real release, not a cancel, no drag since the press, and a release over
    // something that leads to the same click target. Pressing a button's label and releasing on
    // its icon therefore still clicks; sliding off the button does not.
    if (input.phase == PointerPhase::Ended && released.clickEligible && released.clickTarget.get() &&
        findHandlerUp<PointerClickHandler>(hitObject) == released.clickTarget.get()) {
        execute<PointerClickHandler>(released.clickTarget, [&](PointerClickHandler& h) { h.onPointerClick(data); });
    }
    // Comes last, after pointer up. Starting a drag cleared clickEligible, so one release sends
    // either a click or an end of drag, not both.
    if (released.dragging) execute<EndDragHandler>(released.dragTarget, [&](EndDragHandler& h) { h.onEndDrag(data); });
}

}  // namespace platform
