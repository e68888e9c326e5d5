/*
 * Appending a reward passes it on to its owner right away and adds it to the pending totals; a
 * later reveal only shows those totals, so one that cannot play takes nothing from the player. The
 * options from the fluent calls sit in members beside the totals and have to be set before the
 * reveal call that reads them. Every early exit of the three reveals goes through
 * EndWithoutReveal, which clears that shared state and still runs the completion. The weighted
 * draws at the end are static and touch none of it.
 */
#include "player/GameRewardManager.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/app/State.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Random.h"
#include "player/GameItemImages.h"
#include "player/GameUserItemManager.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "player/UINewItem.h"
#include "player/UIResPanel.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"
#include "ui/animation/Mode2Agile.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

namespace {

State* CurrentState() { return App::Instance ? App::Instance->CurentState() : nullptr; }

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

GameRewardManager::GameRewardManager() = default;

GameRewardManager::~GameRewardManager() = default;

// ---- grants ----

void GameRewardManager::CheckSource(std::string_view source) {
    if (IsBlank(source)) GameDebug::LogError(kTag, "没有设置奖励来源!");
}

bool GameRewardManager::Grants(int amount, std::string_view what) {
    // Zero is refused without a log and a negative amount with one; either way the caller returns
    // before it changes the totals or the flow.
    if (amount >= 1) return true;
    if (amount < 0) GameDebug::LogError(kTag, "A negative reward is not granted: " + std::string(what) + " " + std::to_string(amount));
    return false;
}

GameRewardManager& GameRewardManager::AppendCoins(int count, std::string_view source) {
    CheckSource(source);
    if (!Grants(count, "coins")) return *this;
    m_coins += count;
    LocalUser::Current().AddCoin(count, source, false);
    m_flow = RewardFlow::HasSavedToLocal;
    return *this;
}

GameRewardManager& GameRewardManager::AppendMoney(int count, std::string_view sources) {
    CheckSource(sources);
    if (!Grants(count, "money")) return *this;
    m_moneys += count;
    LocalUser::Current().AddMoney(count, sources);
    m_flow = RewardFlow::HasSavedToLocal;
    return *this;
}

void GameRewardManager::AppendItem(GameItem item, int count, int timelimit, std::string_view source) {
    CheckSource(source);
    const int index = static_cast<int>(item);
    // The number becomes an index into m_items, so it is checked before any indexing; None is 22,
    // equal to kItemCount, and is turned away here.
    if (index < 0 || index >= kItemCount) {
        GameDebug::LogError(kTag, "This item cannot be granted: " + ToString(item));
        return;
    }
    if (GameItemImages::IsInfiniteItem(item)) {
        // The minutes are what must be 1 or more here, and count is not looked at. Grants of 30
        // and 15 minutes leave 45 in the item's counter.
        if (!Grants(timelimit, ToString(item) + " minutes")) return;
        m_items[static_cast<size_t>(index)] += timelimit;
        InfiniteItemManager::StartInfiniteItem(item, timelimit, source);
    } else {
        if (!Grants(count, ToString(item))) return;
        m_items[static_cast<size_t>(index)] += count;
        if (item == GameItem::Item_AddOneHeart) {
            // As many hearts as the reveal shows.
            HeartManager::AddHeart(count, "RewardCode", false);
        } else if (GameUserItemManager* items = GameUserItemManager::Instance) {
            items->AddItem(item, count, timelimit, source);
        } else {
            GameDebug::LogError(kTag, "No inventory for the reward " + ToString(item));
        }
    }
    m_flow = RewardFlow::HasSavedToLocal;
}

bool GameRewardManager::HasReward() const {
    if (m_coins >= 1 || m_moneys >= 1) return true;
    for (int count : m_items) {
        if (count != 0) return true;
    }
    return false;
}

// ---- reveals ----

void GameRewardManager::Finished() {
    m_flow = RewardFlow::Success;
    m_coins = 0;
    m_moneys = 0;
    m_items.fill(0);
    m_rewardAgile = kDefaultRewardAgile;
    // Dropped without being run: Show has already handed it to the window, and EndWithoutReveal
    // moves it out before calling here. m_revealWindow is not reset, so a window set once serves
    // later reveals too.
    m_onComplete = nullptr;
    m_refreshRes = true;
    m_disableFly = false;
    m_boxId = -1;
    m_flyBox = nullptr;
    m_titleId = ETitle::Default;
    m_boxType = 0;
}

void GameRewardManager::EndWithoutReveal() {
    // Moved to a local because Finished empties the member; run last, it can append rewards and
    // set options that Finished no longer wipes.
    std::function<void()> done = std::move(m_onComplete);
    m_onComplete = nullptr;
    Finished();
    if (done) done();
}

UINewItem* GameRewardManager::GetRewardWindow() {
    State* state = CurrentState();
    return state ? state->UI.Get<UINewItem>() : nullptr;
}

void GameRewardManager::Show(WindowMode mode) {
    if (!HasReward()) {
        State* state = CurrentState();
        UIWindow* pop = state ? state->UI.CurrentPop() : nullptr;
        UIWindow* from = pop ? pop->PopFrom() : nullptr;
        // The names are copied before ClosePop, so the log still tells which pop-up was on top. A
        // pop-up found here implies a state, hence no second check of state before closing.
        const std::string name = pop ? pop->Name() : "Empty";
        const std::string fromName = from ? from->Name() : "Empty";
        if (pop && mode == WindowMode::Pop) state->UI.ClosePop();
        GameDebug::LogError(kTag, "Empty reward! CurrentPop " + name + " PopFrom " + fromName);
        EndWithoutReveal();
        return;
    }
    if (mode != WindowMode::Pop && mode != WindowMode::PopSub && mode != WindowMode::Normal) {
        // Nothing would open and nothing would ever end the reveal.
        GameDebug::LogError(kTag, "The reward reveal cannot open in this window mode; the rewards are granted");
        EndWithoutReveal();
        return;
    }
    IRewardRevealWindow* window = m_revealWindow ? m_revealWindow : GetRewardWindow();
    if (!window) {
        GameDebug::LogError(kTag, "No reward window to reveal in; the rewards are granted");
        EndWithoutReveal();
        return;
    }
    // Every value handed over comes from the pending members except UseCollectElementIcon, which
    // is fixed to false here.
    window->FlyBox(m_flyBox.get())
        .BoxId(m_boxId)
        .BoxType(m_boxType)
        .SetTitle(m_titleId)
        .SetItems(m_coins, m_moneys, m_items)
        .UseCollectElementIcon(false)
        .OnGetRewardComplete(m_onComplete)
        .RefreshResource(m_refreshRes)
        .DisableFly(m_disableFly)
        .RewardAgile(m_rewardAgile);
    // Set before Open: a window that called Finished from inside Open would otherwise have its
    // Success overwritten by PlayAnimation.
    m_flow = RewardFlow::PlayAnimation;
    window->Open(mode);
}

void GameRewardManager::ShowByIdleAnim(platform::SceneObject& rewardObj, bool witchEffect) {
    if (!HasReward()) {
        GameDebug::LogError(kTag, "Empty reward!");
        EndWithoutReveal();
        return;
    }
    State* state = CurrentState();
    platform::SceneObject* clone =
        state ? state->Pool.CreateObject(rewardObj, State::StateObjectPool::CacheLevel::NoCache) : nullptr;
    if (!clone) {
        GameDebug::LogError(kTag, "No copy of the reward object to reveal with; the rewards are granted");
        EndWithoutReveal();
        return;
    }
    m_flow = RewardFlow::PlayAnimation;
    platform::Ref<platform::SceneObject> copy(clone);
    // Captures the reference by value, since the animation may complete after this function has
    // returned. The object and the current state are both looked up at that moment, and either may
    // be missing by then.
    auto giveBack = [copy] {
        State* current = CurrentState();
        if (platform::SceneObject* object = copy.get(); object && current) current->Pool.FreeToPool(*object);
    };
    try {
        AgileManager::Mode2("RewardIdleAnim", clone)
            ->OnAllComplete([this, giveBack] {
                EndWithoutReveal();
                giveBack();
            })
            ->Play();
    } catch (const std::exception& error) {
        GameDebug::LogError(kTag, std::string("The reward animation cannot play; the rewards are granted: ") + error.what());
        EndWithoutReveal();
        giveBack();
        return;
    }
    if (witchEffect && EffectManager::Instance) {
        auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_Endless_Reward");
        effect->SetTarget(clone->transform(), false, false).SetDelay(0.6f).SetScale({100.0f, 100.0f, 1.0f});
        effect->Play();
    }
}

void GameRewardManager::ShowByDiamondToPanel(platform::Transform* panelParent, platform::Transform* from) {
    if (!HasReward()) {
        GameDebug::LogError(kTag, "Empty reward!");
        EndWithoutReveal();
        return;
    }
    if (m_moneys <= 0) {
        GameDebug::LogError(kTag, "Empty diamond reward!");
        EndWithoutReveal();
        return;
    }
    m_flow = RewardFlow::PlayAnimation;
    UIResPanel::PlayDiamondToPanel(panelParent, from, [this] {
        // Must run before EndWithoutReveal, which sets m_moneys back to 0.
        LocalUser::RefreshAddMoney(m_moneys);
        EndWithoutReveal();
    });
}

// ---- options ----

GameRewardManager& GameRewardManager::DisableFly() {
    m_disableFly = true;
    return *this;
}

GameRewardManager& GameRewardManager::BoxId(int boxId) {
    if (boxId > 0) m_boxId = boxId;
    return *this;
}

GameRewardManager& GameRewardManager::FlyBox(platform::Transform* fromBox) {
    m_flyBox = fromBox;
    return *this;
}

GameRewardManager& GameRewardManager::SetTitle(ETitle titleId) {
    m_titleId = titleId;
    return *this;
}

GameRewardManager& GameRewardManager::BoxType(int type) {
    m_boxType = type;
    return *this;
}

GameRewardManager& GameRewardManager::RefreshResources(bool refreshRes) {
    m_refreshRes = refreshRes;
    return *this;
}

GameRewardManager& GameRewardManager::RewardAgile(std::string agileName) {
    m_rewardAgile = std::move(agileName);
    return *this;
}

GameRewardManager& GameRewardManager::OnAllComplete(std::function<void()> action) {
    // A completion run by EndWithoutReveal may call this without causing the message, because the
    // member was emptied before it ran.
    if (m_onComplete) GameDebug::LogError(kTag, "不要在OnAllComplete中继续调用OnAllComplete!");
    m_onComplete = std::move(action);
    return *this;
}

// ---- weighted draws ----

const std::vector<CommonReward>* GameRewardManager::GetRandomReward(const std::vector<RandomCommonReward>& list,
                                                                    int& rewardIndex,
                                                                    const std::function<int(int)>& draw) {
    rewardIndex = 0;
    if (list.empty()) return nullptr;
    int total = 0;
    for (const RandomCommonReward& entry : list) total += entry.weight > 0 ? entry.weight : 0;
    int r = 0;
    // With a total of 0 nothing is drawn: r and the running sum both stay 0, the strict comparison
    // below never holds, and index 0 remains the answer.
    if (total > 0) r = draw ? draw(total) : platform::Random::range(0, total);
    int cumulative = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        cumulative += list[i].weight > 0 ? list[i].weight : 0;
        // Strictly less, so with r in range an entry of weight 0 is passed over. Weights 2, 0, 3
        // give a total of 5: r of 0 or 1 picks index 0, and r of 2, 3 or 4 picks index 2, as the
        // sum is still 2 at index 1.
        if (r < cumulative) {
            rewardIndex = static_cast<int>(i);
            break;
        }
    }
    // Points into the caller's list, so it is good only while that list lives and is not changed.
    return &list[static_cast<size_t>(rewardIndex)].rewards;
}

const std::vector<CommonReward>* GameRewardManager::GetRandomReward(const std::vector<RandomCommonReward>& list) {
    int index = 0;
    return GetRandomReward(list, index);
}

std::vector<float> GameRewardManager::GetExpectCount(const std::vector<RandomCommonReward>& list, int randomCount) {
    int total = 0;
    for (const RandomCommonReward& entry : list) total += entry.weight > 0 ? entry.weight : 0;
    std::vector<float> expected(list.size(), 0.0f);
    if (total <= 0) return expected;
    for (size_t i = 0; i < list.size(); ++i) {
        const int weight = list[i].weight > 0 ? list[i].weight : 0;
        // Weights 1 and 3 with 8 draws give 2 and 6. Both operands are made float first, as an
        // integer division would cut the share down to 0.
        expected[i] = static_cast<float>(weight) / static_cast<float>(total) * static_cast<float>(randomCount);
    }
    return expected;
}

}  // namespace tovanest
