/*
 * Works out where five buttons and four separators belong for the current index, then slides them
 * there along x, frame by frame. Init has to run first, because it binds the scene objects and
 * fills the two target tables that StartMove reads. StartMove stores a start and a distance for
 * the objects it found, and update plays those records back until the time is up. m_moving links
 * the parts: StartMove sets it, update clears it and CanClickBtn refuses while it is set.
 */
#include "ui/widgets/PageSelector.h"

#include <string>

#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "PageSelector";
}  // namespace

void PageSelector::PageButton::Open() {
    AppExtensions::SetActive(iconOpen.get(), true);
    AppExtensions::SetActive(iconClose.get(), false);
}

void PageSelector::PageButton::Close() {
    AppExtensions::SetActive(iconOpen.get(), false);
    AppExtensions::SetActive(iconClose.get(), true);
}

void PageSelector::registerType() {
    platform::ComponentRegistry::registerComponent<PageSelector>("PageSelector", jsonFields);
}

void PageSelector::Init() {
    // Has to be set before InitPosition, which reads the row's width from it.
    m_boardTrans = &transform();
    InitPosition();
    for (int i = 0; i < kButtonCount; ++i) {
        PageButton& b = buttons[static_cast<size_t>(i)];
        const std::string name = "Btn" + std::to_string(i + 1);
        platform::Transform* found = AppExtensions::FindTransform(m_boardTrans.get(), name);
        // A missing object is logged and the loop goes on; its transform stays null and AddMove
        // leaves it out of the slide.
        if (!found) GameDebug::LogError(kTag, "no " + name + " under " + gameObject().path());
        b.transform = found;
        b.button = found ? found->gameObject().getComponent<platform::Button>() : nullptr;
        b.iconOpen = found ? AppExtensions::FindComponent<platform::UiImage>(found, "IconOpen") : nullptr;
        b.iconClose = found ? AppExtensions::FindComponent<platform::UiImage>(found, "IconClose") : nullptr;
    }
    for (int i = 0; i < kLineCount; ++i) {
        const std::string name = "line" + std::to_string(i + 1);
        platform::Transform* found = AppExtensions::FindTransform(m_boardTrans.get(), name);
        if (!found) GameDebug::LogError(kTag, "no " + name + " under " + gameObject().path());
        m_lineTrans[static_cast<size_t>(i)] = found;
    }
    StartMove();
}

void PageSelector::InitPosition() {
    const float x = m_boardTrans->rect().width;
    m_selectBoardWidth = x / 6.0f;
    m_btnOffset = x / 12.0f;
    // For a width of 600 the slots are 100 wide: m_lineTarget becomes 100, 200, 300, 400, 500 and
    // m_btnTarget 50, 150, 250, 350, 450, 550.
    for (size_t i = 0; i < m_lineTarget.size(); ++i) m_lineTarget[i] = static_cast<float>(i + 1) * m_selectBoardWidth;
    for (size_t i = 0; i < m_btnTarget.size(); ++i) m_btnTarget[i] = m_btnOffset + static_cast<float>(i) * m_selectBoardWidth;
}

bool PageSelector::CanClickBtn(int index) {
    if (m_moving || index == curIndex) return false;
    curIndex = index;
    StartMove();
    return true;
}

void PageSelector::StartMove() {
    m_startTime = 0.0f;
    m_moving = true;
    m_moveObjects.clear();
    for (int i = 0; i < kButtonCount; ++i) {
        PageButton& b = buttons[static_cast<size_t>(i)];
        if (i < curIndex) {
            AddMove(b.transform, m_btnTarget[static_cast<size_t>(i)]);
            b.Close();
        } else if (i == curIndex) {
            // With width 600 and index 2, buttons 0 and 1 go to 50 and 150, button 2 to 300 in the
            // middle of its double slot, and buttons 3 and 4 to 450 and 550.
            AddMove(b.transform, m_lineTarget[static_cast<size_t>(i)]);
            b.Open();
        } else {
            AddMove(b.transform, m_btnTarget[static_cast<size_t>(i) + 1]);
            b.Close();
        }
    }
    for (int i = 0; i < kLineCount; ++i) {
        // The entry at curIndex is the centre of the open button, so separators from there on skip
        // it: for index 2 and width 600 they land on 100, 200, 400 and 500.
        const size_t slot = static_cast<size_t>(i < curIndex ? i : i + 1);
        AddMove(m_lineTrans[static_cast<size_t>(i)], m_lineTarget[slot]);
    }
}

void PageSelector::AddMove(const platform::Ref<platform::Transform>& trans, float targetX) {
    platform::Transform* t = trans.get();
    if (!t) return;
    const float startX = t->anchoredPosition().x;
    m_moveObjects.push_back({trans, startX, targetX - startX});
}

void PageSelector::update() {
    if (!m_moving) return;
    m_startTime += platform::Time::deltaTime();
    // Capping the time makes the last step land on the target exactly. A moveDuration of 0 ends
    // the move in the first update, with progress 1.
    if (m_startTime >= moveDuration) {
        m_startTime = moveDuration;
        m_moving = false;
    }
    const float progress = moveDuration > 0.0f ? m_startTime / moveDuration : 1.0f;
    for (const MoveObject& move : m_moveObjects) {
        if (platform::Transform* t = move.trans.get()) t->setAnchoredPosition({move.startX + progress * move.deltaX, 0.0f});
    }
    // Cleared after the loop, since the final step still needs the records.
    if (!m_moving) m_moveObjects.clear();
}

}  // namespace tovanest
