/*
 * Keeps the list of windows and moves them between shown, hidden, current pop and covered pop.
 * Windows are held by shared pointers, and the current pop, the stack of covered pops and the mask
 * stack hold further shares of the same objects. Pop and PopSub hide the old pop and pass the new
 * one to ShowAsCurrentPop, while ClosePop goes the other way and brings back the newest covered
 * pop. InitLayer should run before InitUIMask, which parents the mask on the pop-up layer. Update
 * drives the windows each frame, drops destroyed ones from the list and handles the back key.
 */
#include "ui/windows/UIWindowManager.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"
#include "framework/util/TypeName.h"
#include "framework/app/State.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/windows/UIWindowAnimation.h"

namespace tovanest {

namespace {

constexpr std::string_view kTag = "UIWindowManager";

// The type name of the current screen state, or "" when there is none.
std::string CurrentStateName() {
    if (!App::Instance || !App::Instance->CurentState()) return {};
    return App::Instance->CurentState()->ClassName();
}

}  // namespace

std::string UIWindowManager::DefaultClickSound;

UIWindowManager::UIWindowManager() {
    GameObjectPool::Instance();
}

UIWindowManager::~UIWindowManager() {
    // Windows still standing hear of their end, so that nothing they subscribed to (the message
    // centre's events, say) calls into a window that is gone.
    const std::vector<std::shared_ptr<UIWindow>> windows = m_windows;
    // The loop runs over a copy, so a window that changes m_windows while it is being destroyed
    // can't disturb it. Instance is cleared only afterwards, so code run by DestoryWindow can
    // still reach the manager.
    for (const std::shared_ptr<UIWindow>& window : windows) {
        if (window != nullptr && window->GetState() != UIWindowState::Destory) window->DestoryWindow();
    }
    if (Instance == this) Instance = nullptr;
}

// ---- set-up ----

void UIWindowManager::InitLayer(platform::Transform& root) {
    m_layerNormal = AppExtensions::FindTransform(&root, "Normal");
    m_layerPopUp = AppExtensions::FindTransform(&root, "PopUp");
    // A missing layer is logged, not thrown, so later users of the layers have to check for null.
    if (!m_layerNormal) GameDebug::LogError(kTag, "The UI root " + root.gameObject().name() + " has no layer Normal");
    if (!m_layerPopUp) GameDebug::LogError(kTag, "The UI root " + root.gameObject().name() + " has no layer PopUp");
}

void UIWindowManager::SetCamera(platform::Camera* camera) { m_camera = camera; }

void UIWindowManager::InitUIMask(platform::SceneObject& maskObj) {
    platform::Transform& mask = maskObj.transform();
    m_mask = &mask;
    // Without a pop-up layer the mask keeps its present parent. The local placement is reset after
    // the move, so it is relative to the new parent.
    if (platform::Transform* layer = m_layerPopUp.get()) mask.setParent(layer, false);
    mask.setLocalPosition(platform::Vector3::zero());
    mask.setLocalScale(platform::Vector3::one());
    mask.setLocalEulerAngles(platform::Vector3::zero());
    maskObj.setActive(false);
}

// ---- names ----

std::string UIWindowManager::GetWindowName(const std::type_info& type) { return TypeName::Of(type); }

// An empty name is blank as well; Create then falls back to the name of the window class.
bool UIWindowManager::Blank(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// ---- windows ----

UIWindow* UIWindowManager::Get(std::string_view windowName) const {
    for (const auto& window : m_windows) {
        if (window->State != UIWindowState::Destory && window->m_name == windowName) return window.get();
    }
    return nullptr;
}

platform::SceneObject& UIWindowManager::InstantiateTemplate(const std::string& name) {
    platform::SceneObject* object =
        GameObjectPool::Instance().CreatePrefab(name, nullptr, GameObjectPool::CacheLevel::NoRelease);
    if (!object) throw std::runtime_error("Window:" + name + "不存在!请检查资源文件!");
    return *object;
}

UIWindow* UIWindowManager::AddWindow(std::shared_ptr<UIWindow> window, platform::SceneObject& object,
                                     const std::string& name, bool madeHere) {
    try {
        window->Bind(object, name, m_camera.get());
    } catch (...) {
        // The half-bound object would stay in the scene with nobody owning it.
        if (madeHere && !object.isDestroyed()) platform::destroy(object);
        throw;
    }
    // The window is stored only after Bind has succeeded, so a failed one can't be found by name
    // or updated.
    m_windows.push_back(window);
    return window.get();
}

std::shared_ptr<UIWindow> UIWindowManager::Share(UIWindow* window) const {
    if (!window) return nullptr;
    // Joins the ownership that already exists. Building a new shared_ptr from the raw pointer
    // would create a second owner and delete the window twice.
    std::shared_ptr<UIWindow> shared = window->weak_from_this().lock();
    if (!shared) throw std::logic_error("The window " + window->Name() + " was not made by the window manager");
    return shared;
}

void UIWindowManager::ThrowWrongClass(const std::string& name, const std::string& wanted) {
    throw std::logic_error("Window:" + name + " is not a " + wanted);
}

std::vector<UIWindow*> UIWindowManager::GetUIWindows() const {
    std::vector<UIWindow*> out;
    out.reserve(m_windows.size());
    // Destroyed windows that Update has not yet removed are included. The pointers carry no
    // ownership.
    for (const auto& window : m_windows) out.push_back(window.get());
    return out;
}

void UIWindowManager::SetCurrentPop(UIWindow* window) { m_currentPop = Share(window); }

platform::Vector2 UIWindowManager::Resolution() const {
    platform::Transform* layer = m_layerNormal.get();
    if (!layer) return {};
    const platform::Rect rect = layer->rect();
    return {rect.width, rect.height};
}

// If A was covered first and B second, the result is "B_A". The current pop is not part of the
// path, and an empty stack gives an empty string.
std::string UIWindowManager::GetCurrentPopPath() const {
    std::string path;
    for (auto it = m_stackPopWindows.rbegin(); it != m_stackPopWindows.rend(); ++it) {
        if (!path.empty()) path += "_";
        path += (*it)->Name();
    }
    return path;
}

// ---- show and hide ----

void UIWindowManager::Show(UIWindow* window, Callback callback) {
    if (!window || window->Activite()) return;
    // The mode is set before the call, so it is already in place for code that runs during Show.
    window->ShowMode = WindowMode::Normal;
    if (callback) {
        window->Show(std::move(callback));
    } else {
        window->Show(true);
    }
}

void UIWindowManager::ShowWithoutAnim(UIWindow* window) {
    if (!window || window->Activite()) return;
    window->ShowMode = WindowMode::Normal;
    window->Show(false);
}

void UIWindowManager::Hide(UIWindow* window, Callback callback) {
    if (!window || !window->Activite()) return;
    window->HideMode = WindowMode::Normal;
    if (callback) {
        window->Hide(std::move(callback));
    } else {
        window->Hide(true);
    }
}

void UIWindowManager::HideWithoutAnim(UIWindow* window) {
    if (!window || !window->Activite()) return;
    window->HideMode = WindowMode::Normal;
    window->Hide(false);
}

UIWindow* UIWindowManager::Pop(UIWindow* window, Callback callback) {
    // A window that is already active is returned unchanged and its callback is dropped.
    if (!window || window->Activite()) return window;
    // The stack of covered pops is left alone. With A covered by B, Pop(C) hides B and makes C
    // current while A stays on the stack, so closing C leads back to A and not to B.
    std::shared_ptr<UIWindow> old = m_currentPop;
    if (old) {
        old->HideMode = WindowMode::Pop;
        old->Hide(true);
    }
    ShowAsCurrentPop(*window, old, WindowMode::Pop, std::move(callback));
    return window;
}

UIWindow* UIWindowManager::PopSub(UIWindow* window, Callback callback) {
    if (!window || window->Activite()) return window;
    std::shared_ptr<UIWindow> old = m_currentPop;
    if (old) {
        // The old pop goes on the stack before it is hidden, so code run by its Hide already sees
        // it as covered. With A current, PopSub(B) leaves A on the stack and B current.
        m_stackPopWindows.push_back(old);
        old->HideMode = WindowMode::PopSub;
        old->Hide(true);
    }
    ShowAsCurrentPop(*window, old, WindowMode::PopSub, std::move(callback));
    return window;
}

void UIWindowManager::ShowAsCurrentPop(UIWindow& window, const std::shared_ptr<UIWindow>& old, WindowMode mode,
                                       Callback callback) {
    std::shared_ptr<UIWindow> shown = Share(&window);
    // The new pop becomes current before it is shown, so callbacks fired during Show see it
    // through CurrentPop. OnPopWindow follows once the show has started, not when its animation
    // has ended.
    m_currentPop = shown;
    shown->SetPopFrom(old.get());
    shown->ShowMode = mode;
    if (callback) {
        shown->Show(std::move(callback));
    } else {
        shown->Show(true);
    }
    if (OnPopWindow.HasSubscriber()) OnPopWindow.Invoke();
}

void UIWindowManager::ClosePop(Callback callback) {
    // This local share keeps the closing window alive after m_currentPop is reset or replaced
    // below.
    std::shared_ptr<UIWindow> closing = m_currentPop;
    if (!closing) return;
    closing->HideMode = m_stackPopWindows.empty() ? WindowMode::Pop : WindowMode::PopSub;
    // Remembered now, because the callback is moved away before the last line of this method needs
    // the answer.
    const bool withCallback = static_cast<bool>(callback);
    if (withCallback) {
        closing->m_hideCallback = std::move(callback);
    } else {
        // The notification names the state that was current when the pop was closed, even when
        // the hide ends in another one.
        closing->m_hideCallback = [stateName = CurrentStateName()] {
            // The manager is looked up again when the callback runs, since it may be gone by then.
            UIWindowManager* manager = Instance;
            if (manager && manager->OnClosePopWindow.HasSubscriber()) manager->OnClosePopWindow.Invoke(stateName);
        };
    }
    closing->Hide(true);

    if (m_stackPopWindows.empty()) {
        m_currentPop.reset();
    } else {
        std::shared_ptr<UIWindow> covered = m_stackPopWindows.back();
        m_stackPopWindows.pop_back();
        m_currentPop = covered;
        // The mode depends on what is still covered after the removal. With A and B stacked under
        // C, closing C shows B as PopSub because A remains; closing B then shows A as Pop.
        covered->ShowMode = m_stackPopWindows.empty() ? WindowMode::Pop : WindowMode::PopSub;
        if (!covered->Activite()) covered->Show(true);
    }
    // With a caller's callback, the hook is raised here, right after the hide was started and any
    // covered pop restored. Without one, the hide callback set above raises it, so it is not
    // raised twice.
    if (withCallback && OnClosePopWindow.HasSubscriber()) OnClosePopWindow.Invoke(CurrentStateName());
}

// ---- mask ----

void UIWindowManager::ShowMask(UIWindow* window) {
    platform::Transform* mask = m_mask.get();
    if (!mask || !window) return;
    platform::Transform* target = window->transform.get();
    if (!target) return;
    // Drawn directly under the window: first place, then the place just before the window.
    mask->setAsFirstSibling();
    // Moving the mask to the front first makes this index right for siblings. With the mask at 5
    // and the window at 3, the first step pushes the window to 4; the mask then goes to 3,
    // directly below it. Without that step it would land at 2, with another sibling in between.
    mask->setSiblingIndex(target->siblingIndex() - 1);
    if (!mask->gameObject().activeSelf()) mask->gameObject().setActive(true);
}

void UIWindowManager::PushMaskWindow(UIWindow* window) {
    if (!window) return;
    // Entries are not merged: a window pushed twice needs two removals. Each entry also shares
    // ownership, so its pointer stays valid even after the window has left m_windows.
    m_needMaskWindows.push_back(Share(window));
    ShowMask(window);
}

// Only dead entries at the top are dropped. One buried under a live window stays until it reaches
// the top.
UIWindow* UIWindowManager::LiveMaskTop() {
    while (!m_needMaskWindows.empty()) {
        UIWindow* top = m_needMaskWindows.back().get();
        if (top->State != UIWindowState::Destory && top->transform) return top;
        m_needMaskWindows.pop_back();
    }
    return nullptr;
}

void UIWindowManager::PopMaskWindow(UIWindow* window) {
    // Searches from the newest entry, so with A, B, A on the stack, removing A leaves A, B and the
    // mask moves under B. A window without an entry changes nothing.
    auto it = std::find_if(m_needMaskWindows.rbegin(), m_needMaskWindows.rend(),
                           [window](const std::shared_ptr<UIWindow>& w) { return w.get() == window; });
    if (it == m_needMaskWindows.rend()) return;
    // A reverse iterator's base() points one element past the one it refers to, so it has to be
    // advanced by one first to erase the match itself.
    m_needMaskWindows.erase(std::next(it).base());
    if (UIWindow* top = LiveMaskTop()) {
        ShowMask(top);
    } else {
        HideMask();
    }
}

void UIWindowManager::PopMaskWindow() {
    if (m_needMaskWindows.empty()) return;
    PopMaskWindow(m_needMaskWindows.back().get());
}

void UIWindowManager::HideMask() {
    if (platform::Transform* mask = m_mask.get()) mask->gameObject().setActive(false);
}

std::vector<UIWindow*> UIWindowManager::NeedMaskWindows() const {
    std::vector<UIWindow*> out;
    for (const auto& window : m_needMaskWindows) out.push_back(window.get());
    return out;
}

// ---- hooks ----

void UIWindowManager::WindowEventHandle(UIWindow* window, platform::Button* button) {
    if (OnWindowEventHandle.HasSubscriber()) OnWindowEventHandle.Invoke(window, button);
}

bool UIWindowManager::WindowEventValidata(UIWindow* window) {
    // The subscriber check must come first, because invoking a predicate hook with no subscriber
    // throws.
    return !OnClickValidate.HasSubscriber() || OnClickValidate.Invoke(window);
}

void UIWindowManager::WindowStateChange(UIWindow* window) {
    if (OnWindowStateChange.HasSubscriber()) OnWindowStateChange.Invoke(window);
}

// ---- per frame ----

void UIWindowManager::Update() {
    for (size_t i = 0; i < m_windows.size();) {
        // An index and a shared copy are used because window->Update() may add windows or drop
        // references; an iterator or a bare reference into the vector could become invalid.
        std::shared_ptr<UIWindow> window = m_windows[i];
        platform::Transform* root = window->transform.get();
        // A hidden window whose root is still active gets no Update this frame. Its root is
        // switched off here, except in test mode, where it stays active and the window is skipped
        // on later frames too while hidden.
        if (window->State == UIWindowState::Hide && root && root->gameObject().activeSelf()) {
            if (!window->IsTestMode()) root->gameObject().setActive(false);
            ++i;
            continue;
        }
        window->Update();
        if (window->State == UIWindowState::Destory) {
            // The position is searched again because the list may have changed during the update.
            // The index stays put: when B is removed from A, B, C, C moves into its slot and comes
            // next.
            auto it = std::find(m_windows.begin(), m_windows.end(), window);
            if (it != m_windows.end()) m_windows.erase(it);
            continue;
        }
        ++i;
    }

    if (m_pressBackKey) {
        // Cleared before the checks, so one press is tried once and is not kept for later if it is
        // refused. It is refused without a subscriber that agrees, or when the pop is still
        // animating or locked.
        m_pressBackKey = false;
        UIWindow* pop = m_currentPop.get();
        if (OnShowWindowBackKey.HasSubscriber() && OnShowWindowBackKey.Invoke() && pop &&
            pop->State == UIWindowState::Show && !pop->m_lockEvent) {
            try {
                pop->OnBackKey();
            } catch (const std::exception& error) {
                GameDebug::LogError(kTag, pop->Name() + error.what());
            }
        }
    }
    // Read after the handling above, so a press takes effect in the next Update, once the windows
    // have been updated again.
    if (platform::Input::getKeyDown(platform::KeyCode::Escape)) m_pressBackKey = true;
}

}  // namespace tovanest
