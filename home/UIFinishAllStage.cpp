/*
 * Fills the window's tip with the date of the next stages and closes the window again. A show
 * first records itself in DB, then puts the date from GetUpdateTime into the localized text. Both
 * buttons and the back key end in the same close of the window manager's current pop.
 */
#include "home/UIFinishAllStage.h"

#include <string>

#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/GlobalVars.h"

namespace tovanest {

void UIFinishAllStage::OnCreate() {
    m_btnClose = GetChildComponent<platform::Button>("CloseBtn");
    m_btnGo = GetChildComponent<platform::Button>("StartBtn");
    m_tip = GetChildComponent<platform::Text>("Text");
    AddClickEvent(m_btnClose.get(), [this] { OnBackKey(); });
    AddClickEvent(m_btnGo.get(), [this] { OnBackKey(); });
}

void UIFinishAllStage::OnPreShow() {
    DB::SetInt("PopedUIFinishAllStage", 1);
    if (platform::Text* tip = m_tip.get()) {
        std::string text = LocalizationManager::GetLocalizationStr("UIFinishAllStage_Tip");
        const std::string date = GetUpdateTime();
        // The search resumes after the inserted date, so a repeated placeholder is filled too and
        // the date itself is not scanned.
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + date.size())) {
            text.replace(at, 3, date);
        }
        tip->setText(text);
    }
}

std::string UIFinishAllStage::GetUpdateTime() {
    const platform::DateTime now = GlobalVars::TimeNow();
    const TovanestSettingData* settings = TovanesteApp::SettingData.get();
    platform::DateTime next = settings ? settings->StageToRoomConfig.GetNextUpdateTime(now) : now;
    // On Wednesday the 1st the fallback gives Friday the 3rd plus seven days, the 10th; on Friday
    // the 3rd it gives the 17th.
    if (!settings || now > next) next = GlobalVars::GetNextFridayDate(now).addDays(7);
    return next.toString("MMM dd");
}

void UIFinishAllStage::OnBackKey() {
    if (UIWindowManager* manager = UIWindowManager::Instance) manager->ClosePop();
}

}  // namespace tovanest
