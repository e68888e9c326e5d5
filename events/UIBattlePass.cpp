/*
 * Draws the battle pass window and turns clicks on its reward cells into claims or tips. OnCreate
 * wires the buttons and builds the rows; OnPreShow repaints the header, the scroll position and
 * the rows; OnShowOver starts the level-up animation when m_needPlayEffect is set. While that flag
 * is set the window paints tmp_level and tmp_exp, and the animation then carries it to the current
 * values. Pass data is read through the helpers in `pass`, which answer with defaults when there
 * is no manager.
 */
#include "events/UIBattlePass.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "events/BattlePassManager.h"
#include "events/UIBattlePassInfo.h"
#include "events/UIBattlePassTicket.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/scene/Scene.h"
#include "platform/text/Format.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "ui/adaptation/ScreenAdaption.h"
#include "ui/animation/PresetPlayer.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "UIBattlePass";
// Shared by the counting number, the bar and the list's scroll. The number and the bar start
// together and need the same duration to end together.
constexpr float kCountTime = 0.5f;
constexpr float kTipRefresh = 0.05f;
constexpr float kTipMiddle = 50.0f;

// What the window reads from the pass and asks of it, in one place.
namespace pass {

// Looked up at each call rather than kept. Without a manager the helpers answer level 1, no
// experience, unpaid and ID -1, so the window can still be drawn.
BattlePassManager* Get() { return BattlePassManager::Instance; }
int Level() { return Get() ? Get()->CurrentData.level : 1; }
int Exp() { return Get() ? Get()->CurrentData.exp : 0; }
int TmpLevel() { return Get() ? Get()->tmp_level : 1; }
int TmpExp() { return Get() ? Get()->tmp_exp : 0; }
bool Paid() { return Get() && Get()->CurrentData.paid; }
bool FinishPass() { return Get() && Get()->FinishPass(); }
int CurrentID() { return Get() ? Get()->GetCurrentID() : -1; }
// The experience that leaves level `lv`; 0 from the last level on.
int Need(int lv) { return Get() && lv >= 1 ? Get()->GetNextLevelExp(lv) : 0; }
CommonRewards Reward(int lv, bool free) { return Get() ? Get()->GetRewardByLv(lv, free) : CommonRewards{}; }
bool CanCollect(int lv, bool free, bool exceptPaid) { return Get() && Get()->CurrentData.IsCanCollectReward(lv, free, exceptPaid); }
bool Collected(int lv, bool free) { return Get() && Get()->CurrentData.IsCollectedReward(lv, free); }
std::optional<CommonRewards> Accept(int lv, bool free) { return Get() ? Get()->AcceptReward(lv, free) : std::nullopt; }
void OnPopTipWindow() {
    if (Get()) Get()->OnPopTipWindow();
}
std::string DeltaTime() { return Get() ? Get()->GetDeltaTime(false) : std::string(); }
void ClearLastAddExp() {
    if (Get()) Get()->lastAddExp = 0;
}
// The rewards the home screen's reminder dot counts: claimable ones of both tracks.
int RewardCount() {
    int count = 0;
    // Each answer adds 0 or 1, so a level with both tracks claimable counts as two.
    for (int lv = 1; lv <= UIBattlePass::kLevels; ++lv) count += CanCollect(lv, true, false) + CanCollect(lv, false, false);
    return count;
}

}  // namespace pass

// A null object is skipped, which lets callers pass the result of a lookup straight in. A window
// lacking one part then still refreshes the rest.
void SetShown(platform::SceneObject* object, bool shown) {
    if (object) object->setActive(shown);
}
void SetShown(const platform::Ref<platform::SceneObject>& object, bool shown) { SetShown(object.get(), shown); }

platform::SceneObject* Child(platform::Transform* root, std::string_view name) {
    platform::Transform* found = root ? UIWindow::Find(name, root) : nullptr;
    return found ? &found->gameObject() : nullptr;
}

void SetText(platform::Transform* root, std::string_view name, const std::string& text) {
    if (platform::Text* label = root ? UIWindow::GetChildComponent<platform::Text>(name, root) : nullptr) label->setText(text);
}

void SetIcon(platform::SceneObject* object, const std::string& sprite) {
    if (platform::UiImage* image = object ? object->getComponent<platform::UiImage>() : nullptr) AppExtensions::SetSprite(image, sprite);
}

void SetCount(platform::SceneObject* object, const std::string& count) {
    if (platform::Text* label = object ? object->getComponent<platform::Text>() : nullptr) label->setText(count);
}

void ClosePop() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

void OpenHelp() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->PopSub<UIBattlePassInfo>();
}

// Children that are not found stay empty, and a null root gives a cell with nothing in it. The
// setters used on cells skip empty parts.
UIBattlePassRewardObj::Cell BindCell(platform::Transform* root) {
    UIBattlePassRewardObj::Cell cell;
    cell.root = root;
    cell.RewardImg = Child(root, "RewardImg");
    cell.RewardCount = Child(root, "RewardCount");
    cell.CollectBtn = Child(root, "CollectBtn");
    cell.Collect = Child(root, "Collect");
    cell.CollectedIcon = Child(root, "CollectedIcon");
    cell.MaskImg = Child(root, "MaskImg");
    cell.Lock = Child(root, "Lock");
    return cell;
}

}  // namespace

// ---- creation and the window's life ----

void UIBattlePass::OnCreate() {
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
    if (platform::Button* help = GetChildComponent<platform::Button>("ButtonHelp")) AddClickEvent(help, OpenHelp, true, "sound_show_help");
    AddClickEvent("LevelBarBg", OpenHelp);
    AddClickEvent("ButtonPurchase", [this] { OpenTicket(); });
    // Whether the pass is paid is asked at the click, not at binding, so the area stops opening
    // the ticket window after a purchase without being wired again.
    AddClickEvent("Premium", [this] {
        if (!pass::Paid()) OpenTicket();
    });
    AddClickEvent("TipsButton", [this] { SetShown(Child(transform.get(), "TipsRoot"), false); });
    AddClickEvent("TipsTextButton", [this] { SetShown(Child(transform.get(), "TipsTextRoot"), false); });
    SetShown(Child(transform.get(), "TipsRoot"), false);
    SetShown(Child(transform.get(), "TipsTextRoot"), false);
    // Kept as the base height for OnPreShow, which changes the scroll's size on tall screens.
    if (platform::SceneObject* scroll = Child(transform.get(), "ScrollRect")) m_scrollHeight = scroll->transform().sizeDelta().y;
    m_timeText = GetChildComponent<platform::Text>("TimeText");
    BuildRows();
}

void UIBattlePass::BuildRows() {
    platform::SceneObject* rowTemplate = Child(transform.get(), "RewardObj");
    platform::SceneObject* content = Child(transform.get(), "Content");
    if (!rowTemplate || !content) {
        GameDebug::LogError(kTag, "the window has no RewardObj row or no Content");
        return;
    }
    rowTemplate->setActive(false);
    rewardObjs.clear();
    boardEffects.clear();
    for (int i = 0; i < kLevels; ++i) {
        platform::SceneObject& copy = platform::Scene::instantiate(*rowTemplate, &content->transform());
        copy.setName("RewardObj" + std::to_string(i));
        platform::Transform& row = copy.transform();
        platform::Vector2 at = rowTemplate->transform().anchoredPosition();
        row.setAnchoredPosition({at.x, at.y - kRowPitch * static_cast<float>(i)});
        copy.setActive(true);

        UIBattlePassRewardObj obj;
        obj.root = &row;
        obj.Level = Child(&row, "Level");
        obj.Progress = Child(&row, "Progress");
        obj.Line = Child(&row, "Line");
        obj.SelectedBg = Child(&row, "SelectedBg");
        // A row's label is its index, but its cells belong to the level one higher: row 0 reads
        // "0" and carries level 1's rewards. Refreshes, claims and the unlock animation all rely
        // on this offset.
        SetText(&row, "RewardLvText", std::to_string(i));
        const int lv = i + 1;
        for (const bool free : {true, false}) {
            platform::SceneObject* cellObject = Child(&row, free ? "Free" : "Paid");
            UIBattlePassRewardObj::Cell cell = BindCell(cellObject ? &cellObject->transform() : nullptr);
            // Pictures and counts are filled in here, while RefreshMidObjs changes only which
            // parts of a cell are shown. Different bundles would need the rows built again.
            const CommonRewards rewards = pass::Reward(lv, free);
            SetIcon(cell.RewardImg.get(), rewards.GetIconStr());
            SetCount(cell.RewardCount.get(), rewards.GetCountStr());
            if (platform::Button* button = cellObject ? cellObject->getComponent<platform::Button>() : nullptr) {
                // The level and track are captured by value, since both loop variables are gone by
                // the time a click arrives.
                AddClickEvent(button, [this, lv, free] { free ? OnClickFreeCollectBtn(lv) : OnClickPaidCollectBtn(lv); });
            }
            (free ? obj.Free : obj.Paid) = cell;
        }
        // Pushed even when the glow is missing, so that boardEffects[i] and rewardObjs[i] keep
        // describing the same row. RefreshPaidRewardEffect derives the level from this index.
        boardEffects.push_back(Child(obj.Paid.root.get(), "Effect_BattlePassIGlow"));
        rewardObjs.push_back(obj);
    }
}

void UIBattlePass::OnPreShow() {
    pass::OnPopTipWindow();
    // These three refreshes read m_needPlayEffect, which OnShowOver clears later, so a pending
    // level-up opens on the state it starts from.
    RefreshTopBoard();
    RefreshMidBoard();
    RefreshMidObjs();
    pass::ClearLastAddExp();
    if (platform::SceneObject* id = Child(transform.get(), "BattlePassId")) {
        id->setActive(App::DevelopMode());
        SetText(transform.get(), "BattlePassId", platform::format("ID:{0}", pass::CurrentID()));
    }
    // A screen taller than the design gives the scroll the extra height.
    const ScreenAdaption& screen = ScreenAdaption::Instance();
    // With a GameWidth of 1080, a GameHeight of 1920 and an Aspect of 0.5 this is 2160 - 1920 =
    // 240. The test on Aspect avoids a division by zero.
    const float extra = screen.Aspect > 0 ? screen.GameWidth / screen.Aspect - screen.GameHeight : 0.0f;
    if (platform::SceneObject* scroll = Child(transform.get(), "ScrollRect"); scroll && extra > 0) {
        const platform::Vector2 size = scroll->transform().sizeDelta();
        // Added to the height saved in OnCreate, not to the size just read; otherwise each opening
        // would make the scroll taller again.
        scroll->transform().setSizeDelta({size.x, m_scrollHeight + extra});
    }
    SetShown(Child(transform.get(), "Effect_UIBattlePassGlow"), true);
}

void UIBattlePass::OnShowOver() {
    SetShown(Child(transform.get(), "Effect_Battle_Show"), true);
    RefreshPaidRewardEffect();
    if (m_needPlayEffect) {
        // Cleared before the animation starts, because the refreshes at its end must paint the
        // current level rather than the tmp values.
        m_needPlayEffect = false;
        PlayLevelUpEffect();
    }
}

void UIBattlePass::OnPreHide() {
    SetShown(Child(transform.get(), "Effect_Battle_Show"), false);
    for (const platform::Ref<platform::SceneObject>& glow : boardEffects) SetShown(glow, false);
    SetShown(Child(transform.get(), "Effect_UIBattlePassGlow"), false);
    if (refreshHome) refreshHome();
}

void UIBattlePass::OnHideOver() {
    // OnPreShow does not hide the bubbles, so one left open here would be there at the next
    // opening.
    SetShown(Child(transform.get(), "TipsRoot"), false);
    SetShown(Child(transform.get(), "TipsTextRoot"), false);
}

void UIBattlePass::OnUpdate() {
    platform::Text* time = m_timeText.get();
    if (!time) return;
    std::string left = pass::DeltaTime();
    // This runs on each update, so the label is set only when the text has changed.
    if (left != time->text()) time->setText(std::move(left));
}

void UIBattlePass::OnBackKey() { ClosePop(); }

void UIBattlePass::OpenTicket() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->PopSub<UIBattlePassTicket>();
}

// ---- the header and the rows ----

void UIBattlePass::RefreshTopBoard() {
    const int level = m_needPlayEffect ? pass::TmpLevel() : pass::Level();
    const int exp = m_needPlayEffect ? pass::TmpExp() : pass::Exp();
    SetText(transform.get(), "LvText", std::to_string(level));
    platform::UiImage* bar = GetChildComponent<platform::UiImage>("LvProgress");
    // While an animation is pending, even a finished pass keeps the numeric display, because the
    // bar still has to fill up from tmp_exp.
    if (pass::FinishPass() && !m_needPlayEffect) {
        SetText(transform.get(), "ExpText", LocalizationManager::GetLocalizationStr("Hud_Max"));
        if (bar) bar->setFillAmount(1.0f);
    } else {
        const int need = pass::Need(level);
        SetText(transform.get(), "ExpText", std::to_string(exp) + "/" + std::to_string(need));
        // 30 of 120 fills a quarter. A level that needs nothing gives an empty bar instead of
        // dividing by zero.
        if (bar) bar->setFillAmount(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 0.0f);
    }
    SetShown(Child(transform.get(), "ButtonPurchase"), !pass::Paid());
    SetShown(Child(transform.get(), "Purchased"), pass::Paid());
}

void UIBattlePass::RefreshMidBoard(bool /*autoScroll*/) {
    platform::ScrollRect* scroll = GetChildComponent<platform::ScrollRect>("ScrollRect");
    platform::SceneObject* content = Child(transform.get(), "Content");
    if (!content) return;
    // Leftover scroll movement would carry the content away from the position set below.
    if (scroll) scroll->stopMovement();
    const float shown = static_cast<float>(m_needPlayEffect ? pass::TmpLevel() : pass::Level());
    float y = 0;
    // A larger y scrolls further down the list. With nothing to claim, -360 + 250 gives the same
    // -110 offset as the animation's start; with claims waiting the list stops 250 units earlier,
    // which keeps more of the lower levels in view. Level 1 stays at the top.
    if (m_needPlayEffect) y = kRowPitch * shown - 110.0f;
    else if (shown > 1) y = kRowPitch * shown - 360.0f + (pass::RewardCount() == 0 ? 250.0f : 0.0f);
    const platform::Vector2 at = content->transform().anchoredPosition();
    content->transform().setAnchoredPosition({at.x, y});
    content->setActive(false);
    content->setActive(true);
}

void UIBattlePass::RefreshMidObjs() {
    const int shown = m_needPlayEffect ? pass::TmpLevel() : pass::Level();
    const bool paid = pass::Paid();
    for (int i = 0; i < static_cast<int>(rewardObjs.size()); ++i) {
        UIBattlePassRewardObj& row = rewardObjs[static_cast<size_t>(i)];
        const int lv = i + 1;
        // The line sits on the row whose index equals the level: at level 5 that is row 5, the
        // first one not reached, as it holds level 6's rewards. At the last level no row matches
        // and no line is shown.
        SetShown(row.Line, shown == i);
        SetShown(row.SelectedBg, shown == i);
        // PlayUnlockEffect covers the same indexes: a tmp level of 3 and a level of 5 give rows 3
        // and 4, the cells of levels 4 and 5.
        if (m_needPlayEffect && pass::TmpLevel() <= i && i < pass::Level()) {
            // Rows the animation is about to unlock keep their look until it does.
            SetShown(row.Free.CollectedIcon, false);
            SetShown(row.Paid.CollectedIcon, false);
            SetShown(row.Free.CollectBtn, false);
            continue;
        }
        const bool reached = shown >= lv;
        SetIcon(row.Level.get(), reached ? "a_pass_level_bg1" : "a_pass_level_bg2");
        if (platform::UiImage* fill = row.Progress ? row.Progress->getComponent<platform::UiImage>() : nullptr) fill->setFillAmount(reached ? 1.0f : 0.0f);

        const bool freeTaken = pass::Collected(lv, true);
        SetShown(row.Free.CollectBtn, pass::CanCollect(lv, true, false));
        SetShown(row.Free.Collect, freeTaken);
        SetShown(row.Free.CollectedIcon, freeTaken);
        SetShown(row.Free.MaskImg, freeTaken);

        const bool paidTaken = pass::Collected(lv, false);
        SetShown(row.Paid.Lock, !paid);
        SetShown(row.Paid.CollectBtn, paid && pass::CanCollect(lv, false, false));
        SetShown(row.Paid.Collect, paid && paidTaken);
        SetShown(row.Paid.CollectedIcon, paidTaken);
        SetShown(row.Paid.MaskImg, paidTaken);
    }
}

void UIBattlePass::RefreshPaidRewardEffect() {
    // The glow depends on the claim alone: it stays on for paid cells that are not reached yet,
    // and also while the pass is unpaid.
    for (size_t i = 0; i < boardEffects.size(); ++i) SetShown(boardEffects[i], !pass::Collected(static_cast<int>(i) + 1, false));
}

// ---- claims and tips ----

bool UIBattlePass::Claim(int lv, bool free) {
    std::optional<CommonRewards> granted = pass::Accept(lv, free);
    GameRewardManager* rewards = GameRewardManager::Instance;
    if (!granted || !rewards || !rewards->HasReward()) return false;
    // The rows read the claimed state back from the pass, so they are refreshed after Accept, not
    // before it.
    RefreshMidObjs();
    RefreshPaidRewardEffect();
    const size_t row = static_cast<size_t>(lv - 1);
    if (row < rewardObjs.size()) {
        UIBattlePassRewardObj::Cell& cell = free ? rewardObjs[row].Free : rewardObjs[row].Paid;
        if (platform::SceneObject* picture = cell.RewardImg.get()) {
            // A copy flies off while the cell keeps its own picture. It gets the same parent and
            // local position, so it starts exactly on top of the original.
            platform::SceneObject& flying = platform::Scene::instantiate(*picture, picture->transform().parent());
            flying.transform().setLocalPosition(picture->transform().localPosition());
            platform::Ref<platform::SceneObject> held = &flying;
            PresetPlayer::Play("UIBattlePass_ClaimReward", &flying, [held] {
                // The copy may already be gone when the preset ends, for instance together with
                // the window, so the reference is checked before it is destroyed.
                if (platform::SceneObject* landed = held.get()) platform::Scene::destroy(*landed);
            });
        }
    }
    rewards->Finished();
    GameAudioManager::PlaySound("sound_battlepass_getitem");
    return true;
}

// A click that cannot claim explains itself instead. A bundle with an iconId below 1 gets a text
// saying it was taken or the level is too low; other bundles get a box listing their items.
void UIBattlePass::OnClickFreeCollectBtn(int lv) {
    if (pass::CanCollect(lv, true, false)) {
        Claim(lv, true);
        return;
    }
    const size_t row = static_cast<size_t>(lv - 1);
    platform::Transform* cell = row < rewardObjs.size() ? rewardObjs[row].Free.root.get() : nullptr;
    const CommonRewards rewards = pass::Reward(lv, true);
    if (rewards.iconId < 1) ShowTips_Text(true, cell, pass::Collected(lv, true) ? "UIBattlePass_RewardGot" : "UIBattlePass_RewardLowLevel");
    else ShowTips_Box(rewards, true, cell);
}

void UIBattlePass::OnClickPaidCollectBtn(int lv) {
    const bool paid = pass::Paid();
    if (paid && pass::CanCollect(lv, false, false)) {
        Claim(lv, false);
        return;
    }
    const size_t row = static_cast<size_t>(lv - 1);
    UIBattlePassRewardObj::Cell* cell = row < rewardObjs.size() ? &rewardObjs[row].Paid : nullptr;
    platform::Transform* at = cell ? cell->root.get() : nullptr;
    platform::SceneObject* lock = cell ? cell->Lock.get() : nullptr;
    const CommonRewards rewards = pass::Reward(lv, false);
    // Without a claim the answer depends on the bundle and on payment. An iconId below 1 gives a
    // text, level 1 opens the ticket window while unpaid and does nothing once paid, and other
    // levels list their items. The lock preset plays for unpaid cells except in the level 1 case.
    if (rewards.iconId < 1) {
        if (paid) {
            ShowTips_Text(false, at, pass::Collected(lv, false) ? "UIBattlePass_RewardGot" : "UIBattlePass_RewardLowLevel");
        } else {
            ShowTips_Text(false, at, "UIBattlePass_RewardVip");
            PresetPlayer::Play("UIBattlePass_Locked", lock);
        }
    } else if (lv == 1) {
        if (!paid) OpenTicket();
    } else {
        ShowTips_Box(rewards, false, at);
        if (!paid) PresetPlayer::Play("UIBattlePass_Locked", lock);
    }
}

// Shared by both kinds of tip: it shows the bubble at the cell and returns the "Root" of the
// corner in use, into which the caller moves its content. The result is null when the bubble or
// that corner is missing.
platform::Transform* UIBattlePass::PlaceTip(platform::Transform* root, bool free, platform::Transform* trans) {
    if (!root) return nullptr;
    GameAudioManager::PlaySound("sound_window_show");
    if (platform::ScrollRect* scroll = GetChildComponent<platform::ScrollRect>("ScrollRect")) scroll->stopMovement();
    root->gameObject().setActive(true);
    platform::SceneObject* at = Child(root, "TipsAt");
    if (at && trans) at->transform().setPosition(trans->position());
    // Over the middle of the screen (down to half a world unit below it, 50 canvas units) the
    // bubble hangs below the cell, lower down it stands above it.
    const bool high = trans == nullptr || !transform || transform->inverseTransformPoint(trans->position()).y >= -kTipMiddle;
    // Free cells use the left corners and paid cells the right ones; B goes with a high cell and T
    // with a low one. A free cell near the top therefore gets "LB".
    const char* corner = free ? (high ? "LB" : "LT") : (high ? "RB" : "RT");
    platform::Transform* used = nullptr;
    for (const char* name : {"LB", "RB", "LT", "RT"}) {
        platform::SceneObject* each = Child(root, name);
        // Compared as a string_view, because comparing two char pointers would compare addresses
        // instead of text. Hiding the other three corners also removes the one an earlier tip
        // used.
        SetShown(each, name == std::string_view(corner));
        if (each && name == std::string_view(corner)) used = UIWindow::Find("Root", &each->transform());
    }
    return used;
}

void UIBattlePass::ShowTips_Box(const CommonRewards& rewards, bool free, platform::Transform* trans) {
    platform::SceneObject* tips = Child(transform.get(), "TipsRoot");
    platform::Transform* corner = PlaceTip(tips ? &tips->transform() : nullptr, free, trans);
    if (!tips) return;
    platform::SceneObject* one = Child(&tips->transform(), "ItemsRoot_OneLine");
    platform::SceneObject* two = Child(&tips->transform(), "ItemsRoot_TwoLine");
    const std::vector<CommonReward>& items = rewards.commonReward;
    // Four items stay on one line; five are split into three and two, and seven into three and
    // four.
    const bool twoLines = items.size() >= 5;
    SetShown(one, !twoLines);
    SetShown(two, twoLines);
    platform::SceneObject* lines = twoLines ? two : one;
    if (!lines) return;
    if (corner) {
        // One block of lines is moved from corner to corner, so its local position is reset each
        // time to sit at the new parent's origin.
        lines->transform().setParent(corner, false);
        lines->transform().setLocalPosition({0, 0, 0});
    }
    platform::Transform* first = UIWindow::Find("LineOne", &lines->transform());
    if (twoLines) {
        AddRewardAndPlus(first, items, 0, 3);
        AddRewardAndPlus(UIWindow::Find("LineTwo", &lines->transform()), items, 3, items.size());
    } else {
        AddRewardAndPlus(first, items, 0, items.size());
    }
}

void UIBattlePass::ShowTips_Text(bool free, platform::Transform* trans, const std::string& key) {
    platform::SceneObject* tips = Child(transform.get(), "TipsTextRoot");
    platform::Transform* corner = PlaceTip(tips ? &tips->transform() : nullptr, free, trans);
    if (!tips) return;
    platform::SceneObject* label = Child(&tips->transform(), "TipsText");
    if (label && corner) {
        label->transform().setParent(corner, false);
        label->transform().setLocalPosition({0, 0, 0});
    }
    SetText(&tips->transform(), "TipsText", LocalizationManager::GetLocalizationStr(key));
    // Hidden and shown again a moment later, so the bubble takes the new text's size.
    std::weak_ptr<UIWindow> alive = weak_from_this();
    platform::Ref<platform::SceneObject> held = tips;
    // Hide and show use the same delay, so they must run in the order they were added for the
    // bubble to end up visible. The weak pointer turns both into no-ops once the window is gone.
    Timer::AddDelayFunc(kTipRefresh, [alive, held] {
        if (!alive.expired()) SetShown(held.get(), false);
    });
    Timer::AddDelayFunc(kTipRefresh, [alive, held] {
        if (!alive.expired()) SetShown(held.get(), true);
    });
}

// Fills one line with the items from `from` up to but not including `to`, with a plus sign between
// neighbours, centred on the root.
void UIBattlePass::AddRewardAndPlus(platform::Transform* root, const std::vector<CommonReward>& rewards, size_t from, size_t to) {
    if (!root) return;
    while (root->childCount() > 0) {
        platform::Transform& child = root->getChild(0);
        // Detaching lowers childCount at once, so the loop ends no matter when the destroy takes
        // effect.
        child.setParent(nullptr, false);
        platform::Scene::destroy(child.gameObject());
    }
    platform::SceneObject* item = Child(transform.get(), "TipsReward");
    platform::SceneObject* plus = Child(transform.get(), "TipsAdd");
    if (!item) return;
    // Callers may pass an end beyond the list; the cut keeps the indexing below within it.
    to = std::min(to, rewards.size());
    constexpr float kItemWidth = 120.0f, kPlusWidth = 50.0f;
    const size_t count = to > from ? to - from : 0;
    // Three items take 3 * 120 + 2 * 50 = 460, so x starts at -230 and the item centres land on
    // -170, 0 and 170.
    const float width = static_cast<float>(count) * kItemWidth + static_cast<float>(count > 0 ? count - 1 : 0) * kPlusWidth;
    float x = -width / 2;
    for (size_t i = from; i < to; ++i) {
        if (i > from && plus) {
            platform::SceneObject& sign = platform::Scene::instantiate(*plus, root);
            sign.transform().setLocalPosition({x + kPlusWidth / 2, 0, 0});
            sign.setActive(true);
            x += kPlusWidth;
        }
        platform::SceneObject& copy = platform::Scene::instantiate(*item, root);
        copy.transform().setLocalPosition({x + kItemWidth / 2, 0, 0});
        SetIcon(Child(&copy.transform(), "RewardIcon"), rewards[i].GetIconStr(false));
        SetCount(Child(&copy.transform(), "RewardCount"), rewards[i].GetCountStr());
        copy.setActive(true);
        x += kItemWidth;
    }
    // The copies were switched on one by one, so hiding the two templates does not affect them.
    item->setActive(false);
    SetShown(plus, false);
}

// ---- the level-up animation ----

void UIBattlePass::PlayLevelUpEffect() {
    // Paired with the UnLockEvent calls in PlayRewardEffect, one in each of its branches. A new
    // way out of the animation has to unlock as well, or the window stays locked.
    LockEvent();
    PlayNumEffect(pass::TmpLevel(), pass::TmpExp(), pass::Level(), pass::Exp(), [this] { PlayRewardEffect(); });
}

// Plays one bar run per level and calls itself for the next. From level 3 to 5 it fills level 3 to
// its need, then level 4 from 0 to its need, then level 5 from 0 to toExp, and calls onFinish
// after that third run.
void UIBattlePass::PlayNumEffect(int fromLv, int fromExp, int toLv, int toExp, std::function<void()> onFinish) {
    ++barRuns;
    const int need = pass::Need(fromLv);
    const int target = fromLv == toLv ? toExp : need;
    platform::Text* expText = GetChildComponent<platform::Text>("ExpText");
    platform::UiImage* bar = GetChildComponent<platform::UiImage>("LvProgress");
    // Held in a shared pointer because the tween's getter and setter go on using it after this
    // method has returned.
    auto count = std::make_shared<float>(static_cast<float>(fromExp));
    platform::Ref<platform::Text> label = expText;
    platform::Tweens::to<float>([count] { return *count; },
                                [count, label, need](float value) {
                                    *count = value;
                                    if (platform::Text* shown = label.get()) shown->setText(std::to_string(static_cast<int>(value)) + "/" + std::to_string(need));
                                },
                                static_cast<float>(target), kCountTime);
    if (fromLv != toLv) GameAudioManager::PlaySound("sound_battlepass_progress");
    std::weak_ptr<UIWindow> alive = weak_from_this();
    auto next = [this, alive, fromLv, toLv, toExp, onFinish] {
        // The tween can complete after the window is gone, so this test has to come before `this`
        // is used.
        if (alive.expired()) return;
        if (fromLv != toLv) {
            SetText(transform.get(), "LvText", std::to_string(fromLv + 1));
            // The bar is full at this point; without the reset the next level's run would start
            // from there instead of from empty.
            if (platform::UiImage* reset = GetChildComponent<platform::UiImage>("LvProgress")) reset->setFillAmount(0);
            PlayNumEffect(fromLv + 1, 0, toLv, toExp, onFinish);
        } else if (onFinish) {
            onFinish();
        }
    };
    // Only the run that ends on the target level gets the particle effect, not the runs that pass
    // through a level.
    if (fromLv == toLv && EffectManager::Instance && bar) {
        std::shared_ptr<ParticleEffect> effect = EffectManager::Instance->CreateEffect<ParticleEffect>("UIEffect_BattlePassLevelUp");
        if (effect->IsBound()) {
            effect->SetTarget(bar->gameObject().transform());
            effect->SetScale({100.0f, 100.0f, 1.0f});
            effect->SetLocalPosition({0, 0, 0});
            effect->Play();
        }
    }
    // Without a bar there is no tween whose completion would continue the chain, so the next step
    // is called directly; otherwise onFinish, and the unlocking that follows it, would not be
    // reached.
    if (!bar) {
        next();
        return;
    }
    // A level that needs nothing, as from the last one on, fills the bar completely.
    const float end = need > 0 ? static_cast<float>(target) / static_cast<float>(need) : 1.0f;
    platform::Tweens::fillAmount(*bar, end, kCountTime).onComplete(next);
}

void UIBattlePass::PlayRewardEffect() {
    const int from = pass::TmpLevel();
    const int to = pass::Level();
    const int count = to - from;
    GameAudioManager::PlaySound("sound_progress");
    GameAudioManager::PlaySound("sound_battlepass_newlevel");
    // Gives null for an index without a row. This happens at the last level, since the line sits
    // on the row with the level's own index.
    auto rowObject = [this](int i) -> platform::SceneObject* {
        return i >= 0 && i < static_cast<int>(rewardObjs.size()) ? rewardObjs[static_cast<size_t>(i)].Line.get() : nullptr;
    };
    std::weak_ptr<UIWindow> alive = weak_from_this();
    PresetPlayer::Play("UIBattlePass_Line_Hide", rowObject(from), [this, alive, from, to, count, rowObject] {
        if (alive.expired()) return;
        if (platform::SceneObject* content = Child(transform.get(), "Content")) {
            // Going from level 3 to 5 scrolls two row pitches. RefreshMidBoard started the list at
            // the tmp level's position, so it ends at pitch times the new level minus 110.
            const float y = content->transform().anchoredPosition().y + static_cast<float>(count) * kRowPitch;
            platform::Tweens::anchorPosY(content->transform(), y, kCountTime);
        }
        // No row is left for the line to appear on, so there is no second preset whose end could
        // unlock the window. It is unlocked here, and the header is refreshed because a finished
        // pass is displayed differently.
        if (to >= kLevels) {
            UnLockEvent();
            RefreshTopBoard();
            RefreshMidObjs();
        } else {
            GameAudioManager::PlaySound("sound_battlepass_newlevel");
            PresetPlayer::Play("UIBattlePass_Line_Show", rowObject(to), [this, alive] {
                if (alive.expired()) return;
                UnLockEvent();
                RefreshMidObjs();
            });
        }
        // Starts alongside the scroll and the line's appearance rather than after them.
        PlayUnlockEffect(from, to);
    });
}

void UIBattlePass::PlayUnlockEffect(int from, int to) {
    const bool paid = pass::Paid();
    // Covers the cells of levels from + 1 to `to`, the rows RefreshMidObjs left untouched. The
    // paid column joins in only when the pass is paid, since its cells otherwise stay locked.
    for (int i = std::max(0, from); i < to && i < static_cast<int>(rewardObjs.size()); ++i) {
        UIBattlePassRewardObj& row = rewardObjs[static_cast<size_t>(i)];
        PresetPlayer::Play("UIBattlePass_Unlock", row.Free.CollectBtn.get());
        if (paid) PresetPlayer::Play("UIBattlePass_Unlock", row.Paid.CollectBtn.get());
    }
}

}  // namespace tovanest
