/*
 * Keeps one message box with up to two side buttons or a single centre button, built on first use
 * from a built-in template. Callers get it through Instance, set texts and actions through the
 * chained setters, then call ShowMessage. A click hides the box first and then runs the stored
 * action, and the centre button also runs the callbacks gathered by AddCallback. Without a scene
 * object the setters and ShowMessage still update the box's own state. Unload and Reset both drop
 * the box, differing only in the Unloaded flag they leave.
 */
#include "home/UIPreGameTips.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"
#include "framework/data/LocalizationManager.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

bool UIPreGameTips::Unloaded = false;

namespace {

constexpr const char* kTemplate = "Prefab/UIPreGameTips";

// Owns the single box. As a function-local static it is created on first call, so it does not
// depend on the initialisation order of other statics.
std::unique_ptr<UIPreGameTips>& Held() {
    static std::unique_ptr<UIPreGameTips> instance;
    return instance;
}

bool IsBlank(const std::string& text) {
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

void SetLabel(platform::Text* label, const std::string& text) {
    // Skips the write when the label already shows this text.
    if (label && label->text() != text) label->setText(text);
}

void SetVisible(platform::Button* button, bool visible) {
    if (button) button->gameObject().setActive(visible);
}

template <class T>
T* Part(platform::Transform* root, const char* name) {
    platform::Transform* found = UIWindow::Find(name, root);
    return found ? found->gameObject().getComponent<T>() : nullptr;
}

void RunOnce(std::function<void()>& action) {
    // Empties the slot before the call, so an action may set the same button anew for a following
    // message without having it wiped afterwards.
    if (std::function<void()> run = std::exchange(action, nullptr)) run();
}

}  // namespace

UIPreGameTips& UIPreGameTips::Instance() {
    std::unique_ptr<UIPreGameTips>& held = Held();
    if (!held) {
        // Build runs only here, right after construction. A box made while there was no "PopUp"
        // object stays unbound until Unload or Reset drops it and Instance builds another.
        held.reset(new UIPreGameTips());
        held->Build();
    }
    return *held;
}

UIPreGameTips::~UIPreGameTips() {
    // The scene copy goes with the box, because its button handlers capture this object.
    if (transform != nullptr) platform::Scene::destroy(transform->gameObject());
}

void UIPreGameTips::Unload() {
    // The flag stays true only until the next Instance call, whose Build sets it back to false.
    Unloaded = true;
    Held().reset();
}

void UIPreGameTips::Reset() {
    Unloaded = false;
    Held().reset();
}

void UIPreGameTips::Build() {
    callbackMap.clear();
    Unloaded = false;
    platform::SceneObject* popUp = platform::Scene::find("PopUp");
    parent = popUp ? &popUp->transform() : nullptr;
    if (!parent) return;  // no screen yet: the box only keeps its texts
    platform::Ref<platform::Template> tpl = platform::Resources::loadTemplate(kTemplate);
    if (!tpl.get()) {
        GameDebug::LogError("UIPreGameTips", std::string("no built-in template ") + kTemplate);
        return;
    }
    platform::SceneObject* copy = GameObjectPool::Instance().CreateObject(tpl->root(), GameObjectPool::CacheLevel::NoCache);
    if (!copy) return;
    transform = &copy->transform();
    transform->setParent(parent.get(), false);
    // Kept inactive until ShowMessage, so the template's placeholder texts are not seen.
    copy->setActive(false);

    textTitle = Part<platform::Text>(transform.get(), "TextTitle");
    textTips = Part<platform::Text>(transform.get(), "TextTips");
    buttonLeft = Part<platform::Button>(transform.get(), "ButtonLeft");
    buttonRight = Part<platform::Button>(transform.get(), "ButtonRight");
    buttonCenter = Part<platform::Button>(transform.get(), "ButtonCenter");
    auto label = [](platform::Button* button) {
        // The caption is looked up below its own button, since all three use the same child name
        // "Text".
        return button ? Part<platform::Text>(&button->transform(), "Text") : nullptr;
    };
    textButtonLeft = label(buttonLeft.get());
    textButtonRight = label(buttonRight.get());
    textButtonCenter = label(buttonCenter.get());
    if (buttonLeft != nullptr) buttonLeft->onClick().add([this] { ClickLeft(); });
    if (buttonRight != nullptr) buttonRight->onClick().add([this] { ClickRight(); });
    if (buttonCenter != nullptr) buttonCenter->onClick().add([this] { ClickCenter(); });
}

UIPreGameTips& UIPreGameTips::SetTitle(const std::string& title) {
    m_title = title.empty() ? LocalizationManager::GetLocalizationStr("UI_Message") : title;
    SetLabel(textTitle.get(), m_title);
    return *this;
}

UIPreGameTips& UIPreGameTips::SetTips(const std::string& tips) {
    m_tips = tips;
    SetLabel(textTips.get(), m_tips);
    return *this;
}

UIPreGameTips& UIPreGameTips::SetLeftButton(Action action, const std::string& text) {
    onLeftClick = std::move(action);
    // A caption made only of blanks also gets the default here, while the right and centre buttons
    // replace only an empty one.
    SetLabel(textButtonLeft.get(), IsBlank(text) ? LocalizationManager::GetLocalizationStr("UI_Btn_Cancel") : text);
    SetVisible(buttonLeft.get(), true);
    // The side buttons and the centre button exclude each other: setting a side button hides the
    // centre, and SetCenterButton hides both sides. Left and right can stand together, so the last
    // setter called decides the layout.
    SetVisible(buttonCenter.get(), false);
    return *this;
}

UIPreGameTips& UIPreGameTips::SetRightButton(Action action, const std::string& text) {
    onRightClick = std::move(action);
    SetLabel(textButtonRight.get(), text.empty() ? LocalizationManager::GetLocalizationStr("UI_Btn_OK") : text);
    SetVisible(buttonRight.get(), true);
    SetVisible(buttonCenter.get(), false);
    return *this;
}

UIPreGameTips& UIPreGameTips::SetCenterButton(Action action, const std::string& text) {
    onCenterClick = std::move(action);
    m_centerText = text.empty() ? LocalizationManager::GetLocalizationStr("UI_Btn_OK") : text;
    SetLabel(textButtonCenter.get(), m_centerText);
    SetVisible(buttonCenter.get(), true);
    SetVisible(buttonLeft.get(), false);
    SetVisible(buttonRight.get(), false);
    return *this;
}

// Hides the buttons but keeps their stored actions. With no button to click, the box stays up
// until Hide is called.
UIPreGameTips& UIPreGameTips::SetNoButton() {
    SetVisible(buttonLeft.get(), false);
    SetVisible(buttonRight.get(), false);
    SetVisible(buttonCenter.get(), false);
    return *this;
}

UIPreGameTips& UIPreGameTips::AddCallback(const std::string& key, Action action) {
    const bool present = std::any_of(callbackMap.begin(), callbackMap.end(),
                                     [&](const std::pair<std::string, Action>& entry) { return entry.first == key; });
    // The first action under a key wins and later ones are dropped, so code that asks repeatedly
    // while the box is up is called back once. The vector keeps the order of adding, which
    // ClickCenter follows.
    if (!present) callbackMap.emplace_back(key, std::move(action));
    return *this;
}

void UIPreGameTips::ShowMessage() {
    // The flag and the count change even without a scene object, so the click methods still work
    // on an unbound box.
    m_isShowing = true;
    ++m_showCount;
    if (transform == nullptr) return;
    transform->setAsLastSibling();
    transform->gameObject().setActive(true);
}

void UIPreGameTips::Hide() {
    // Stored actions and callbacks are left in place. A callback not yet run therefore waits for a
    // later centre click.
    m_isShowing = false;
    if (transform != nullptr) transform->gameObject().setActive(false);
}

void UIPreGameTips::ClickLeft() {
    // Ignores a click when the box is already hidden, such as a second tap after the first has
    // closed it.
    if (!m_isShowing) return;
    // Hiding comes before the action, because an action may call ShowMessage for a follow-up and a
    // later Hide would close that new message.
    Hide();
    RunOnce(onLeftClick);
}

void UIPreGameTips::ClickRight() {
    if (!m_isShowing) return;
    Hide();
    RunOnce(onRightClick);
}

void UIPreGameTips::ClickCenter() {
    if (!m_isShowing) return;
    Hide();
    RunOnce(onCenterClick);
    // Taken out after the centre action, so callbacks which that action adds still run now. Those
    // added by a callback during the loop land in the emptied map and wait for the next centre
    // click, and the loop's own list is not changed under it.
    std::vector<std::pair<std::string, Action>> callbacks = std::move(callbackMap);
    // A moved-from vector is only promised to be valid, not empty, so it is cleared explicitly.
    callbackMap.clear();
    for (auto& entry : callbacks) {
        if (entry.second) entry.second();
    }
}

}  // namespace tovanest
