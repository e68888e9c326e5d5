#include "play/QuitUITool.h"

#include "events/BattlePassManager.h"
#include "events/CollectElementManager.h"
#include "events/SettingSailManager.h"

namespace tovanest {

bool QuitUITool::CheckSettingSail() {
    const SettingSailManager* sail = SettingSailManager::instance;
    return sail != nullptr && sail->m_isActive && sail->TmpProgress > 0;
}

bool QuitUITool::CheckCollectElement() {
    const CollectElementManager* collect = CollectElementManager::instance;
    return collect != nullptr && collect->m_isActive && collect->m_cacheCount > 0;
}

bool QuitUITool::CheckBattlePass() {
    const BattlePassManager* pass = BattlePassManager::instance;
    return pass != nullptr && pass->m_isActive && pass->IfWinCanLevelUp();
}

void QuitUITool::FromSettingSail() {
    if (CheckSettingSail()) {
        m_curActivity = CheckCollectElement() ? LoseAcitvity::CollectElementAndSettingSail : LoseAcitvity::SettingSail;
    } else if (CheckCollectElement()) {
        m_curActivity = LoseAcitvity::CollectElement;
    } else {
        m_curActivity = LoseAcitvity::None;
    }
}

void QuitUITool::FindNextActivity() {
    switch (m_curActivity) {
        case LoseAcitvity::None:
            if (CheckBattlePass()) m_curActivity = LoseAcitvity::BattlePass;
            else FromSettingSail();
            break;
        case LoseAcitvity::BattlePass: FromSettingSail(); break;
        case LoseAcitvity::SettingSail:
            if (CheckCollectElement()) {
                m_curActivity = CheckSettingSail() ? LoseAcitvity::CollectElementAndSettingSail : LoseAcitvity::CollectElement;
            } else {
                m_curActivity = LoseAcitvity::None;
            }
            break;
        case LoseAcitvity::CollectElement:
        case LoseAcitvity::CollectElementAndSettingSail: m_curActivity = LoseAcitvity::None; break;
        case LoseAcitvity::Max: break;
    }
}

}  // namespace tovanest
