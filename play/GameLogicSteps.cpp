// Continues: moves and items added when a level has run out of moves, and the level plays on.

#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "play/UIAddStep.h"
#include "play/UIGameTop.h"
#include "player/GameUserItemManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

void GameLogic::AddStepExtras(const AddStepConfig& config, bool byAds, bool byItem, bool bySubscribe) {
    GameAudioManager::PlaySound("sound_add_step");
    m_hasProgressFinished = false;
    m_failReason = TGameFailReason::None;
    // The two counters differ: moves from an advert or the subscription raise neither, an item
    // raises only m_analyticsStepTime, and a wallet purchase raises both.
    if (!byAds && !bySubscribe) {
        ++m_analyticsStepTime;
        if (!byItem) ++m_addStepTimes;
    }
    // The bar's number is locked before LeftSteps changes; the callback in PlayAddStepEffect
    // unlocks it, so the two calls must stay paired.
    if (UIGameTop* top = GameTop()) top->LockStepNum();
    gameArea->LeftSteps(gameArea->LeftSteps() + config.step);
    m_extraSteps += config.step;
    m_extraSteps_AfterGame += config.step;
    TotalAddStep(m_totalAddStep + config.step);
    for (const AddStepConfig::AddStepExtras& extra : config.extras) {
        // A hammer goes to the player's items in one call with the full count. Any other extra is
        // queued for the board one piece at a time, so a count of 3 makes three AddPrePlayingItem
        // calls.
        if (extra.item == GameItem::ItemInGame_Hammer) {
            if (GameUserItemManager* items = GameUserItemManager::Instance) items->AddItem(extra.item, extra.count, 0, "AddStep");
            continue;
        }
        for (int i = 0; i < extra.count; ++i) {
            AddPrePlayingItem(extra.item, PrePlayingItems::Type::AddStep);
        }
    }
    EnterFlow(TGameFlow::EGameState_Playing);
    GameAudioManager::UnPause(0.5f);
    // The moves fly from the offer's diamond button (the offer is still standing or just gone).
    const UIWindowManager* windows = UIWindowManager::Instance;
    const UIAddStep* offer = windows != nullptr ? windows->Get<UIAddStep>(UIWindowManager::GetWindowName<UIAddStep>()) : nullptr;
    PlayAddStepEffect(offer != nullptr ? offer->AddStepBtnPos() : platform::Vector3{});
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("AddStep");
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("AddStep");
    // Raised before the user property below reads it back, so the value sent there includes this
    // purchase: with 4 stored, 5 is reported.
    DB::SetInt("TotalAddStepCount", DB::GetInt("TotalAddStepCount", 0) + 1);
    // Only moves paid from the wallet spent diamonds; an advert, an item or the subscription spent none.
    if (VedidEdadedovAnalytics* events = VedidEdadedovAnalytics::Instance) {
        events->Track_add_step(byAds || byItem || bySubscribe ? 0 : config.price, byItem);
    }
    VedidEdadedovAnalytics::SetUser_add_step_times(DB::GetInt("TotalAddStepCount", 0));
}

void GameLogic::PlayAddStepEffect(platform::Vector3 from) {
    // Without a bar the flight ends at the zero vector. The callback looks the bar up again
    // instead of keeping the pointer, since the bar may have changed by then, and it reads
    // LeftSteps only when it runs, so the message carries the count of that moment.
    FlyCollect("AddStep_Effect_Fly", "AddStep_Effect_Fly", "", "", from, GameTop() != nullptr ? GameTop()->StepTransformPos : platform::Vector3{}, 0.0f, 1.0f, nullptr, [this] {
        UIGameTop* top = GameTop();
        if (top != nullptr) top->PlayStepEffect();
        if (top != nullptr) top->UnlockStepNum();
        MessageCenter::Instance().SendMessage(MessageName::ON_STEPS_CHANGE, {gameArea->LeftSteps()});
    });
}

void GameLogic::AddAddStepItem(int count) {
    m_addStepCount = count;
    ++m_useItemCount;
}

}  // namespace tovanest
