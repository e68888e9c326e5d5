/*
 * Keeps a chosen index within a list of options, mirrors it on a caption and builds a pop-up list
 * from a template. A click leads to show(), which copies the template and its item and gives the
 * toggle of each copy a listener; a tap on an item then runs selectItem, which sets the value and
 * hides the list. Whatever changes the options must leave m_value in range before
 * refreshShownValue, which indexes with it. m_list refers to the open list and is what isShown
 * tests.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>
#include <utility>

#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"

namespace platform {

namespace {

// Picks the setter by the graphic's real type; a null pointer or another kind of graphic is left
// alone, as both casts then give null.
void setLabel(Graphic* g, const std::string& text) {
    if (auto* plain = dynamic_cast<Text*>(g)) {
        plain->setText(text);
    } else if (auto* rich = dynamic_cast<RichLabelBase*>(g)) {
        rich->setText(text);
    }
}


// The sibling indices leading from `top` down to `node`.
std::vector<size_t> pathBetween(const Transform& top, const Transform& node) {
    // Collected from the node upwards and then reversed, so child 0 of the top's child 2 gives {2,
    // 0}. The node must be `top` or lie below it, since the loop ends at `top` alone.
    std::vector<size_t> path;
    for (const Transform* t = &node; t != &top; t = t->parent()) path.push_back(static_cast<size_t>(t->siblingIndex()));
    std::reverse(path.begin(), path.end());
    return path;
}

// A path taken in one tree finds the matching object in a copy as long as both have the same order
// of children.
Transform& follow(Transform& top, const std::vector<size_t>& path) {
    Transform* t = &top;
    for (size_t i : path) t = &t->getChild(i);
    return *t;
}

}  // namespace

void Dropdown::registerType() {
    ComponentRegistry::registerComponent<Dropdown>(
        "Dropdown", json::Fields{json::Field{"options", [](auto& c) -> auto& { return c.m_options; }},
                               json::Field{"value", [](auto& c) -> auto& { return c.m_value; }},
                               json::Field{"interactable", [](auto& c) -> auto& { return c.m_interactable; }},
                               json::Field{"captionText", [](auto& c) -> auto& { return c.m_captionText; }},
                               json::Field{"captionImage", [](auto& c) -> auto& { return c.m_captionImage; }}});
}

void Dropdown::setOptions(std::vector<DropdownOption> options) {
    m_options = std::move(options);
    // Comes before the refresh, which indexes the options with the value: 5 with three new options
    // becomes 2. Listeners are not told of this change.
    clampValue();
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) m_options.push_back({t, nullptr});
    // Appending cannot push the value out of range, so no clamp is needed here.
    refreshShownValue();
}

void Dropdown::addOptions(const std::vector<DropdownOption>& options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    m_options.clear();
    m_value = 0;
    refreshShownValue();
}

void Dropdown::setValue(int value) { set(value, true); }

void Dropdown::setValueWithoutNotify(int value) { set(value, false); }

void Dropdown::set(int value, bool notify) {
    if (m_options.empty()) return;
    // Clamping before the comparison makes an index past the end count as the last option: with
    // three options and value 2, setting 9 changes nothing and notifies no one.
    value = std::clamp(value, 0, static_cast<int>(m_options.size()) - 1);
    if (value == m_value) return;
    m_value = value;
    // The caption is updated first, so listeners already find it showing the new option.
    refreshShownValue();
    if (notify) m_onValueChanged.invoke(m_value);
}

void Dropdown::clampValue() {
    int top = m_options.empty() ? 0 : static_cast<int>(m_options.size()) - 1;
    m_value = std::clamp(m_value, 0, top);
}

bool Dropdown::isInteractable() const {
    // The groups are looked up through the game object, so the attachment test has to come first.
    return m_interactable && (!isAttached() || CanvasGroup::interactionAllowed(gameObject()));
}

void Dropdown::setCaptionText(Ref<Graphic> graphic) {
    m_captionText = std::move(graphic);
    refreshShownValue();
}

void Dropdown::setCaptionImage(Ref<UiImage> image) {
    m_captionImage = std::move(image);
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    const DropdownOption* chosen = m_options.empty() ? nullptr : &m_options[static_cast<size_t>(m_value)];
    if (Graphic* caption = m_captionText.get()) setLabel(caption, chosen ? chosen->text : std::string());
    if (UiImage* image = m_captionImage.get()) {
        Ref<Sprite> sprite = chosen ? chosen->image : Ref<Sprite>();
        image->setSprite(sprite);
        image->setEnabled(static_cast<bool>(sprite));
    }
}

void Dropdown::show() {
    if (isShown() || !isActiveAndEnabled() || !isInteractable()) return;
    SceneGraph* graph = gameObject().graph();
    if (!graph) return;
    Transform* tpl = transform().find("Template");
    if (!tpl) {
        Log::error("Dropdown '" + gameObject().name() + "': no child \"Template\" to build the list from");
        return;
    }
    Toggle* protoToggle = nullptr;
    for (Toggle* t : tpl->gameObject().getComponentsInChildren<Toggle>(true)) {
        // A Toggle on the template's root is passed over: the item is removed from the finished
        // list at the end, so it must be an object below the root.
        if (&t->gameObject() != &tpl->gameObject()) {
            protoToggle = t;
            break;
        }
    }
    if (!protoToggle) {
        Log::error("Dropdown '" + gameObject().name() + "': its \"Template\" holds no item with a Toggle");
        return;
    }
    // Remembers where the item sits in the template, so that its counterpart can be found in the
    // copy.
    const std::vector<size_t> itemPath = pathBetween(*tpl, protoToggle->transform());

    SceneObject& list = graph->instantiate(tpl->gameObject(), &transform());
    list.setName("Dropdown List");
    list.transform().copyLocalValues(*tpl);
    Canvas* canvas = list.getComponent<Canvas>();
    if (!canvas) canvas = &list.addComponent<Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(kListSortingOrder);
    if (Canvas* outer = gameObject().getComponentInParent<Canvas>()) {
        // The sorting layer is compared before the order, so the high order lifts the list above
        // the canvas only when both are on the same layer.
        canvas->setSortingLayerName(outer->rootCanvas().sortingLayerName());
    }

    Transform& proto = follow(list.transform(), itemPath);
    // Switched off before it is copied; the copies are activated one by one after their label,
    // image and toggle are set.
    proto.gameObject().setActive(false);
    const float itemHeight = proto.rect().height;
    Transform* content = proto.parent();
    // The listeners hold this Ref and test it when they run, instead of keeping a bare pointer to
    // the dropdown.
    Ref<Dropdown> self(this);
    for (size_t i = 0; i < m_options.size(); ++i) {
        const DropdownOption& option = m_options[i];
        SceneObject& item = graph->instantiate(proto.gameObject(), content);
        item.setName("Item " + std::to_string(i) + ": " + option.text);
        item.transform().copyLocalValues(proto);
        if (item.transform().isRect()) {
            Vector2 p = proto.anchoredPosition();
            // Items stack downwards from the prototype's place: with height 20 and the prototype
            // at y = -10, item 2 lands at -50.
            item.transform().setAnchoredPosition({p.x, p.y - itemHeight * static_cast<float>(i)});
        }
        if (Text* label = item.getComponentInChildren<Text>(true)) {
            label->setText(option.text);
        } else if (RichLabel* rich = item.getComponentInChildren<RichLabel>(true)) {
            rich->setText(option.text);
        }
        if (Transform* imageNode = item.transform().find("Item Image")) {
            if (UiImage* image = imageNode->gameObject().getComponent<UiImage>()) {
                image->setSprite(option.image);
                image->setEnabled(static_cast<bool>(option.image));
            }
        }
        Toggle* toggle = item.getComponent<Toggle>();
        // Set silently and before the listener is added, so marking the chosen option does not
        // count as a choice.
        toggle->setIsOnWithoutNotify(static_cast<int>(i) == m_value);
        const int index = static_cast<int>(i);
        // The new toggle state is ignored: switching off the item that was already on also reaches
        // selectItem, which then leaves the value as it is and closes the list.
        toggle->onValueChanged().add([self, index](bool) {
            if (Dropdown* d = self.get()) d->selectItem(index);
        });
        item.setActive(true);
    }
    // The content is already sized for one item, so it grows by the others: five options of height
    // 20 add 80. The test for no options also keeps the unsigned size() - 1 from wrapping round.
    if (content && content->isRect() && !m_options.empty()) {
        Vector2 size = content->sizeDelta();
        content->setSizeDelta({size.x, size.y + itemHeight * static_cast<float>(m_options.size() - 1)});
    }
    // The prototype has done its work and would otherwise remain as an extra object beside the
    // real items.
    graph->destroy(proto.gameObject());
    list.setActive(true);
    m_list = Ref<SceneObject>(&list);
}

void Dropdown::hide() {
    SceneObject* list = m_list.get();
    // Cleared before the list is deactivated, so code that runs as a result already sees the
    // dropdown as closed, and a nested hide() finds nothing to do.
    m_list.reset();
    if (!list || list->isDestroyed()) return;
    list->setActive(false);
    if (SceneGraph* graph = list->graph()) graph->destroy(*list);
}

void Dropdown::selectItem(int index) {
    // Listeners of the value run while the list is still open, because hiding comes second.
    setValue(index);
    hide();
}

void Dropdown::onPointerClick(PointerEventData& /*data*/) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    if (isShown()) {
        hide();
    } else {
        show();
    }
}

void Dropdown::awake() {
    clampValue();
    refreshShownValue();
}

void Dropdown::onEnable() {
    EventSystem::current();
    refreshShownValue();
}

void Dropdown::onDisable() {
    if (isDestroyed() || gameObject().isDestroyed()) {
        m_list.reset();  // the list goes with the dropdown
        return;
    }
    hide();
}

void Dropdown::update() {
    // The list is a child of the dropdown, so a press on an item counts as inside. A press on the
    // dropdown itself is left to onPointerClick; closing here would make the following click open
    // the list again.
    if (isShown() && EventSystem::pressedOutside(gameObject())) hide();
}

}  // namespace platform
