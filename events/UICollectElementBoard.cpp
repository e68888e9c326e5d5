/*
 * Builds the collection event's reward ladder and the tips over it. Each showing fills the shared
 * header, applies the look of the edition and event kind, rebuilds the rows from a template and
 * then scrolls to the current level. A tap on a reward not yet reached goes through OnClickTips,
 * which picks one of three tip roots, lets PlaceTip position it and, for a gift box, lets FillLine
 * copy the items in. The event state is read from CollectElementManager, which is checked for null
 * before use. Two short timers finish work that follows a change of layout.
 */
#include "events/UICollectElementBoard.h"

#include <string>
#include <vector>

#include "events/CollectElementManager.h"
#include "events/UICollectElementHeader.h"
#include "events/UICollectElementHelp.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"
#include "player/GameItem.h"

namespace tovanest {

namespace {

using Header = UICollectElementHeader;

CollectElementManager* Manager() { return CollectElementManager::instance; }

void ClosePop() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

// Switched off and on again: the layout of a tip that changed its content is redone.
void Refresh(const platform::Ref<platform::Transform>& node) {
    // The tips call this from a timer, so the reference is tested when the timer fires, not when
    // it was set.
    if (!node) return;
    node->gameObject().setActive(false);
    node->gameObject().setActive(true);
}

}  // namespace

void UICollectElementBoard::OnCreate() {
    AddClickEvent("CloseBtn", ClosePop);
    AddClickEvent("UnderBtn", ClosePop);
    AddClickEvent("InfoBtn", [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->Pop<UICollectElementHelp>();
    });
    AddClickEvent("TipsButton", [this] { Header::SetShown(transform.get(), "TipsRoot", false); });
    AddClickEvent("TipsTextButton", [this] { Header::SetShown(transform.get(), "TipsTextRoot", false); });
    AddClickEvent("TipsDoubleButton", [this] { Header::SetShown(transform.get(), "TipsDoubleRoot", false); });
    // Tips start hidden here and are hidden again in OnHideOver, so a tip left open does not
    // reappear at the next showing.
    HideTips();
    // These two nodes are prototypes that FillLine copies for each item and each separator; they
    // stay hidden so that they never show as items themselves.
    m_tipsReward = Find("TipsReward", transform.get());
    m_tipsAdd = Find("TipsAdd", transform.get());
    if (m_tipsReward) m_tipsReward->gameObject().setActive(false);
    if (m_tipsAdd) m_tipsAdd->gameObject().setActive(false);
}

// The order matters: InitReward sets m_content and its height, and StopScroll ends any leftover
// motion, before the list is moved to the current level.
void UICollectElementBoard::OnPreShow() {
    Header::Fill(transform.get());
    ApplyLook();
    InitReward();
    StopScroll();
    CollectElementManager* collect = Manager();
    if (m_content && collect) {
        // One row pitch down for each level reached, from the base offset: level 0 gives y = -600,
        // level 4 gives -250 * 4 - 600 = -1600.
        m_content->setAnchoredPosition({0.0f, -kRowPitch * static_cast<float>(collect->GetCurrentLevel()) + kContentBase});
        Refresh(m_content);
    }
    if (collect) collect->SetFirstShow();
}

void UICollectElementBoard::OnUpdate() {
    if (Manager() && Manager()->IsActive()) Header::RefreshTime(transform.get());
}

void UICollectElementBoard::OnHideOver() { HideTips(); }

void UICollectElementBoard::OnBackKey() { ClosePop(); }

void UICollectElementBoard::HideTips() {
    Header::SetShown(transform.get(), "TipsRoot", false);
    Header::SetShown(transform.get(), "TipsTextRoot", false);
    Header::SetShown(transform.get(), "TipsDoubleRoot", false);
}

// Sprites depend on both edition and event kind, and the editions do not share a mapping: the
// fly-bomb background is c_collect_bg2_1 in the first edition and c_collect_bg2_2 in the other.
// StarBg, CloseBtn and TopBar are painted only in the first edition; elsewhere they keep their
// present sprites.
void UICollectElementBoard::ApplyLook() {
    CollectElementManager* collect = Manager();
    if (!collect) return;
    platform::Transform* root = transform.get();
    const bool fly = collect->GetCurrentID() == CollectElementManager::EType::CollectFlyBomb;
    if (Header::FirstEdition()) {
        Header::Paint(root, "ImageBg", fly ? "c_collect_bg2_1" : "c_collect_bg2_2");
        Header::Paint(root, "StarBg", fly ? "c_collect_star1" : "c_collect_star2");
        Header::Paint(root, "Board", fly ? "c_board1_3" : "c_board1_1");
        Header::Paint(root, "CloseBtn", fly ? "c_close_btn3" : "c_close_btn1");
        Header::Paint(root, "TopBar", fly ? "c_boardbanner3" : "c_boardbanner1");
    } else {
        Header::Paint(root, "ImageBg", fly ? "c_collect_bg2_2" : "c_collect_bg2_1");
        Header::Paint(root, "Board", fly ? "c_board1_2" : "c_board1_1");
    }
    Header::SetShown(root, "Title", !fly);
    Header::SetShown(root, "Title2", fly);
    if (!fly) Header::SetText(root, "Title", LocalizationManager::GetLocalizationStr("UICollectElement_title1_b"));
}

void UICollectElementBoard::StopScroll() {
    if (auto* scroll = GetChildComponent<platform::ScrollRect>("ScrollRect")) scroll->stopMovement();
}

// Rebuilds the whole ladder from the manager's current state, so a level gained since the last
// showing appears as done. If a required node is missing it logs an error and leaves before
// anything is destroyed.
void UICollectElementBoard::InitReward() {
    CollectElementManager* collect = Manager();
    platform::Transform* rowTemplate = Find("RewardObj", transform.get());
    platform::Transform* scroll = Find("ScrollRect", transform.get());
    m_content = scroll ? Find("Content", scroll) : nullptr;
    platform::Transform* levelRoot = Find("LevelRoot", transform.get());
    if (!collect || !rowTemplate || !m_content || !levelRoot) {
        GameDebug::LogError(kTag, "the board has no RewardObj row, no Content or no LevelRoot: no rows");
        return;
    }
    rowTemplate->gameObject().setActive(false);
    levelRoot->gameObject().setActive(false);
    // Clears the rows and the badge layer of the previous showing. RewardObj and LevelRoot must
    // stand outside Content, or they would be destroyed here before they are copied below.
    AppExtensions::DestroyChildren(m_content.get());
    AppExtensions::DestroyChildren(levelRoot);
    const int levels = collect->GetTotalLevel();
    const int current = collect->GetCurrentLevel();
    // The width is kept and the height is one pitch per level: 20 levels make 5000 units.
    m_content->setSizeDelta({m_content->sizeDelta().x, kRowPitch * static_cast<float>(levels)});
    std::vector<platform::Ref<platform::Transform>> rows;
    for (int i = 0; i < levels; ++i) {
        platform::SceneObject& copy = platform::Scene::instantiate(rowTemplate->gameObject(), m_content.get());
        // Numbered from 1, so no copy bears the template's exact name, which the next rebuild
        // searches for.
        copy.setName("RewardObj" + std::to_string(i + 1));
        copy.setActive(true);
        platform::Transform& row = copy.transform();
        // Each new row goes behind the earlier ones, so a lower level draws over the level above
        // it.
        row.setAsFirstSibling();
        // Centres the row in its slot, counted upwards: i = 0 gives 125, i = 3 gives 875.
        row.setAnchoredPosition({0.0f, kRowPitch * (static_cast<float>(i) + 0.5f)});
        Header::Paint(&row, "RewardImg", Header::Icon(collect->GetRewardsIcon(i), collect->GetRewards(i)));
        Header::SetText(&row, "RewardCount", collect->GetRewardsCount(i));
        Header::SetText(&row, "RewardLvText", std::to_string(i + 1));
        // The current level counts the levels already finished. With current = 3, rows 0 to 2 are
        // done and row 3 is the one being worked on, which gets the effect below.
        const bool done = i < current;
        Header::SetShown(&row, "RewardImg", !done);
        Header::SetShown(&row, "Collect", done);
        Header::Paint(&row, "Level", done ? "a_pass_level_bg1" : "a_pass_level_bg2");
        if (auto* progress = UIWindow::GetChildComponent<platform::UiImage>("Progress", &row)) progress->setFillAmount(done ? 1.0f : 0.0f);
        Header::SetShown(&row, "LevelEffect", !done && i == current);
        Header::SetShown(&row, "Lock", false);
        // The last level has no next level to lead to, so its bar is hidden.
        Header::SetShown(&row, "ProgressBg", i != levels - 1);
        platform::Ref<platform::Transform> reward = Find("Reward", &row);
        if (auto* button = reward ? reward->gameObject().getComponent<platform::Button>() : nullptr) {
            AddClickEvent(button, [this, i, reward] { OnClickTips(i, reward.get()); });
        }
        rows.emplace_back(&row);
    }
    // Created after the rows and therefore a later sibling in Content, which puts the badges moved
    // into it above every row. LevelRoot was emptied earlier, so the copy starts without badges.
    platform::SceneObject& badges = platform::Scene::instantiate(levelRoot->gameObject(), m_content.get());
    badges.setActive(true);
    platform::Ref<platform::Transform> layer = &badges.transform();
    // The timer can outlive the window, so the callback holds a weak pointer and does nothing once
    // the window is gone.
    std::weak_ptr<UIWindow> alive = weak_from_this();
    // The level badges move above the rows, so that no row draws over the badge of the row below.
    Timer::AddDelayFunc(kBadgeDelay, [alive, layer, rows] {
        if (alive.expired() || !layer) return;
        for (const platform::Ref<platform::Transform>& row : rows) {
            platform::Transform* badge = row ? UIWindow::Find("Level", row.get()) : nullptr;
            if (badge) badge->setParent(layer.get(), true);
        }
    });
}

// ---- tips ----

void UICollectElementBoard::OnClickTips(int i, platform::Transform* node) {
    // Levels already reached show no tip; the current one still does, as i must be below the
    // current level to be turned away. The cases are tested in order: a bundle with its own icon
    // lists its contents, then a leading double-collect item shows the element, and everything
    // else gets the text tip.
    CollectElementManager* collect = Manager();
    if (!collect || i < collect->GetCurrentLevel()) return;
    const CommonRewards* found = collect->GetRewards(i);
    if (!found) return;
    const CommonRewards& rewards = *found;
    if (rewards.iconId > 0) {
        platform::Transform* root = PlaceTip("TipsRoot", node);
        platform::Transform* one = root ? Find("ItemsRoot_OneLine", root) : nullptr;
        platform::Transform* two = root ? Find("ItemsRoot_TwoLine", root) : nullptr;
        const size_t n = rewards.commonReward.size();
        // Up to four items fit on one line. From five on, the first three go on line one and the
        // rest on line two: 5 items split 3 + 2, 7 split 3 + 4.
        if (one) one->gameObject().setActive(n < 5);
        if (two) two->gameObject().setActive(n >= 5);
        if (n < 5) {
            FillLine(one ? Find("LineOne", one) : nullptr, rewards, 0, n);
        } else {
            FillLine(two ? Find("LineOne", two) : nullptr, rewards, 0, 3);
            FillLine(two ? Find("LineTwo", two) : nullptr, rewards, 3, n);
        }
        return;
    }
    if (!rewards.commonReward.empty() && rewards.commonReward.front().type == ResType::Item &&
        rewards.commonReward.front().gameItem == GameItem::Item_CollectDouble) {
        platform::Transform* root = PlaceTip("TipsDoubleRoot", node);
        platform::Transform* item = root ? Find("TipsReward_1", root) : nullptr;
        Header::Paint(item, "RewardIcon", collect->GetElementStr());
        // PlaceTip returns the inner "Root" of the shown variant, so the outer tip node is looked
        // up again: that is the one to switch off and on once its new content is in.
        platform::Ref<platform::Transform> tip = Find("TipsDoubleRoot", transform.get());
        Timer::AddDelayFunc(kTipRefresh, [tip] { Refresh(tip); });
        return;
    }
    platform::Transform* root = PlaceTip("TipsTextRoot", node);
    const char* key = collect->GetCurrentID() == CollectElementManager::EType::CollectFlyBomb ? "UI_CollectElementTips_Unlock_FlyBomb" : "UI_CollectElementTips_Unlock_Book_b";
    Header::SetText(root, "TipsText", LocalizationManager::GetLocalizationStr(key));
    platform::Ref<platform::Transform> tip = Find("TipsTextRoot", transform.get());
    Timer::AddDelayFunc(kTipRefresh, [tip] { Refresh(tip); });
}

// The list is stopped first so that the reward does not slide away from its tip. Without a node
// the tip stays where it is. The height picks the variant: y = -0.5 shows "T", while y = 0.3, or
// exactly -0.2, shows "B". Null is returned when the tip or the variant is missing, which callers
// must allow for.
platform::Transform* UICollectElementBoard::PlaceTip(const char* rootName, platform::Transform* node) {
    StopScroll();
    platform::Transform* tip = Find(rootName, transform.get());
    if (!tip) {
        GameDebug::LogError(kTag, std::string("the board has no ") + rootName);
        return nullptr;
    }
    tip->gameObject().setActive(true);
    const platform::Vector3 at = node ? node->position() : tip->position();
    tip->setPosition(at);
    const bool below = at.y < kTipFlipY;
    platform::Transform* up = Find("T", tip);
    platform::Transform* down = Find("B", tip);
    if (up) up->gameObject().setActive(below);
    if (down) down->gameObject().setActive(!below);
    platform::Transform* shown = below ? up : down;
    return shown ? Find("Root", shown) : nullptr;
}

void UICollectElementBoard::FillLine(platform::Transform* line, const CommonRewards& rewards, size_t from, size_t to) {
    if (!line || !m_tipsReward || !m_tipsAdd) return;
    // A copy takes over the active state of its source, so the prototypes are switched on while
    // being copied and off again at the end.
    m_tipsReward->gameObject().setActive(true);
    m_tipsAdd->gameObject().setActive(true);
    AppExtensions::DestroyChildren(line);
    // Covers the half-open range from `from` to `to`, cut at the bundle's size. A separator
    // precedes each item but the first: from 3 to 5 yields item 3, a separator, item 4.
    for (size_t k = from; k < to && k < rewards.commonReward.size(); ++k) {
        if (k > from) platform::Scene::instantiate(m_tipsAdd->gameObject(), line).setName("TipsAdd");
        platform::SceneObject& item = platform::Scene::instantiate(m_tipsReward->gameObject(), line);
        item.setName("TipsReward");
        const CommonReward& reward = rewards.commonReward[k];
        Header::Paint(&item.transform(), "RewardIcon", reward.GetIconStr(false));
        Header::SetText(&item.transform(), "RewardCount", reward.GetCountStr());
    }
    m_tipsReward->gameObject().setActive(false);
    m_tipsAdd->gameObject().setActive(false);
}

}  // namespace tovanest
