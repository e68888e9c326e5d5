/*
 * Queues mail records and shows them one at a time on a plain board or on a board with reward
 * cells. SetConfig stores a record as the current one and may queue it. OnPreShow then settles
 * which record is on screen, strips rewards that may not be paid, and fills the matching board.
 * Close takes that record out of m_currentConfig and either hands its rewards to GameRewardManager
 * or just closes the pop. The read mark in DB ties the ends together: SetConfig checks it, while
 * OnPreShow or the reward completion writes it.
 */
#include "home/UIMail.h"

#include <string>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/data/DB.h"
#include "framework/util/GameObjectPool.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"

namespace tovanest {
namespace {

std::string MailKey(const std::string& id) { return "Mail_" + id; }

void SetText(platform::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

void SetActive(platform::Transform* object, bool active) {
    if (object) object->gameObject().setActive(active);
}

}  // namespace

void UIMail::OnCreate() {
    m_underBtn = GetChildComponent<platform::Button>("UnderBtn");
    m_buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    m_normalBoard = Find("NormalBoard", transform.get());
    m_normalTitle = GetChildComponent<platform::Text>("NormalTitle");
    m_normalTip = GetChildComponent<platform::Text>("NormalTip");
    m_rewardBoard = Find("RewardBoard", transform.get());
    m_rewardTitle = GetChildComponent<platform::Text>("RewardTitle");
    m_rewardTip = GetChildComponent<platform::Text>("RewardTip");
    m_rewardObj = Find("RewardObj", transform.get());
    SetActive(m_rewardObj.get(), false);
    AddClickEvent(m_underBtn.get(), [this] { Close(); });
    AddClickEvent(m_buttonClose.get(), [this] { Close(); });
}

UIMail* UIMail::SetConfig(const UIMailData& config, MailSource source) {
    m_currentConfig = Entry{config, source};
    // The read mark counts only for popOnce records; others can queue again after being read. A
    // record that fails this test still stays in m_currentConfig, so PopImmediately can show it.
    if (config.IsAvailable() && !(config.popOnce && DB::GetInt(MailKey(config.id), 0) != 0)) {
        m_configs.push_back(m_currentConfig);
    }
    return this;
}

void UIMail::PopImmediately() {
    popImmediately = true;
    if (UIWindowManager* manager = UIWindowManager::Instance) manager->Pop(this);
}

void UIMail::OnPreShow() {
    // PopImmediately sets the flag so that the record from the last SetConfig is kept here instead
    // of being replaced by the head of the queue. With an empty queue the current record is also
    // kept.
    if (!popImmediately && !m_configs.empty()) {
        m_currentConfig = std::move(m_configs.front());
        m_configs.pop_front();
    }
    // The flag covers one show only; the next one takes from the queue again.
    popImmediately = false;
    ClearCells();

    UIMailData& mail = m_currentConfig.data;
    // This must run before the boards are chosen. The mail variable refers to m_currentConfig
    // itself, so clearing the rewards here turns the record into a plain message for the rest of
    // this method and for Close as well.
    if (mail.HasRewards() && !IsTrusted(m_currentConfig.source)) {
        LogError("mail " + mail.id + ": its rewards are refused, the record does not come from a trusted source");
        mail.rewards = CommonRewards{};
    }

    SetActive(m_normalBoard.get(), !mail.HasRewards());
    SetActive(m_rewardBoard.get(), mail.HasRewards());
    if (!mail.HasRewards()) {
        SetText(m_normalTitle.get(), mail.title);
        SetText(m_normalTip.get(), mail.content);
        // A plain message counts as read once it is shown. A reward mail is marked only after its
        // rewards are complete, in Close.
        DB::SetInt(MailKey(mail.id), 1);
        return;
    }
    SetText(m_rewardTitle.get(), mail.title);
    SetText(m_rewardTip.get(), mail.content);
    platform::Transform* cellTemplate = m_rewardObj.get();
    if (!cellTemplate) return;
    for (const CommonReward& reward : mail.rewards.commonReward) {
        platform::SceneObject* cell = GameObjectPool::Instance().CreateObject(cellTemplate->gameObject());
        if (!cell) continue;
        cell->transform().setLocalScale(platform::Vector3(1.0f, 1.0f, 1.0f));
        // The template was deactivated in OnCreate, so its copies are switched on here.
        cell->setActive(true);
        m_cells.push_back(cell);
        if (platform::Transform* icon = Find("Icon", &cell->transform())) {
            const bool money = reward.type == ResType::Money;
            const float side = money ? 150.0f : 110.0f;
            icon->setSizeDelta(platform::Vector2(side, side));
            if (auto* image = icon->gameObject().getComponent<platform::UiImage>()) {
                image->setSprite(GameBundleManager::GetSprite(money ? "c_item_gems" : reward.GetIconStr(false)));
            }
        }
        SetText(GetChildComponent<platform::Text>("Count", &cell->transform()), "x" + std::to_string(reward.count));
    }
}

void UIMail::OnBackKey() { Close(); }

void UIMail::Close() {
    // Emptying the current record first means a second Close finds no rewards and cannot grant
    // them twice.
    Entry closing = std::exchange(m_currentConfig, Entry{});
    if (closing.data.HasRewards() && IsTrusted(closing.source) && GameRewardManager::Instance) {
        closing.data.rewards.Accept("Mail");
        const std::string key = MailKey(closing.data.id);
        // The key is captured by value because the closing record is a local that is gone once
        // this method returns.
        GameRewardManager::Instance->OnAllComplete([key] { DB::SetInt(key, 1); });
        GameRewardManager::Instance->Show(GameRewardManager::WindowMode::Pop);
        return;
    }
    if (UIWindowManager* manager = UIWindowManager::Instance) manager->ClosePop();
}

void UIMail::ClearCells() {
    // Cells go back to the pool at the next show, before new ones are made, so m_cells lists only
    // the cells of the current mail.
    for (platform::SceneObject* cell : m_cells) GameObjectPool::Instance().FreeToPool(*cell);
    m_cells.clear();
}

}  // namespace tovanest
