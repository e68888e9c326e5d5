/*
 * Keeps the walk over the give-up notices as one stored state: each step asks LevelEvents again
 * instead of working through a prepared list, so the next notice depends on what is at stake at
 * the moment of the call.
 */
#include "play/QuitUITool.h"

#include "play/LevelEvents.h"

namespace tovanest {

bool QuitUITool::CheckSettingSail() { return LevelEvents::SailAtStake(); }

bool QuitUITool::CheckCollectElement() { return LevelEvents::CollectAtStake(); }

bool QuitUITool::CheckBattlePass() { return LevelEvents::PassLevelsUpOnWin(); }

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
        // FromSettingSail picks this state only when no pieces are at stake, so the collection
        // turns up here only if that answer has changed since. The combined state ends the walk,
        // so the collection is not repeated after it.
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
