/*
 * Runs the give-up popup as a chain of notices on one window. Showing it resets QuitTool and puts
 * up the heart board; each confirm press then goes through RefreshMidBoard, which moves QuitTool
 * on and fills the board for the activity it lands on. When no activity is left, that same press
 * fails the level through GameLogic. The position in the chain is kept in QuitTool and not in the
 * window, so the reset must come before the first press.
 */
#include "play/UIGiveUp.h"

#include <optional>
#include <string>

#include "play/GameLogic.h"
#include "board/GameElements.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameAudioManager.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/Timer.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "play/LevelEvents.h"
#include "player/CommonRewards.h"
#include "board/stage/StageData.h"
#include "player/GlobalVars.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

using Activity = QuitUITool::LoseAcitvity;

// This helper and the two below skip null parts, because the widgets come from lookups by name and
// the callers pass the results on unchecked.
void SetShown(platform::Transform* part, bool shown) {
    if (part != nullptr) part->gameObject().setActive(shown);
}

void SetText(platform::RichLabel* label, const std::string& text) {
    if (label != nullptr) label->setText(text);
}

void SetSprite(platform::UiImage* image, const std::string& sprite) {
    if (image != nullptr) AppExtensions::SetSprite(image, sprite);
}

// The look of one difficulty: title font suffix, background, heart board, close button, title
// banner, confirm button, tip colour and event boards.
struct Look {
    // Appended to the language font's name to form the name of the title's material.
    const char* fontSuffix;
    const char* bg;
    const char* heartBoard;
    const char* close;
    const char* title;
    const char* sure;
    // Channels run from 0 to 1. The f in 255.0f matters: 35 / 255 in integers would be 0, while 35
    // / 255.0f is about 0.137.
    platform::Color tip;
    const char* eventBoard;
};
// Indexed by the stage's Difficuty value cast to int, so the rows must stay in the enum's order.
// Another difficulty needs both a row here and a wider range check in RefreshLook.
const Look kLooks[] = {
    {"-blue", "c_board1_1", "c_bar4", "c_close_btn1", "c_boardbanner1", "c_btn_red_blue", {35 / 255.0f, 118 / 255.0f, 170 / 255.0f, 1}, "g_bar5_1"},
    {"-red", "c_board1_2", "c_bar4_1", "c_close_btn2", "c_boardbanner2", "c_btn_red_red", {204 / 255.0f, 39 / 255.0f, 69 / 255.0f, 1}, "g_bar5_2"},
    {"-purple", "c_board1_3", "c_bar4_2", "c_close_btn3", "c_boardbanner3", "c_btn_red_purple", {153 / 255.0f, 41 / 255.0f, 205 / 255.0f, 1}, "g_bar5_3"},
};

}  // namespace

// The boards are looked up before their images and tips, which are fetched from the boards or
// searched below them. Both close buttons are routed to OnBackKey, so its check on the current
// popup covers all three ways out.
void UIGiveUp::OnCreate() {
    buttonSure = GetChildComponent<platform::Button>("ButtonSure");
    buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    underBtn = GetChildComponent<platform::Button>("UnderBtn");
    title = GetChildComponent<platform::RichLabel>("TextTitle");
    tip = GetChildComponent<platform::RichLabel>("TipHeart");
    headImg = GetChildComponent<platform::UiImage>("ImageTitle");
    bg = GetChildComponent<platform::UiImage>("ImageBG");
    heartBoard = Find("HeartBoard", transform.get());
    collectElementAndSettingSailBoard = Find("CollectElementAndSettingSailBoard", transform.get());
    battlePassBoard = Find("BattlePassBoard", transform.get());
    if (heartBoard) heartImg = heartBoard->gameObject().getComponent<platform::UiImage>();
    if (collectElementAndSettingSailBoard) {
        collectElementAndSettingSailBoardImg = collectElementAndSettingSailBoard->gameObject().getComponent<platform::UiImage>();
        collectElementAndSettingSailTip = GetChildComponent<platform::RichLabel>("MergeTip", collectElementAndSettingSailBoard.get());
    }
    if (battlePassBoard) {
        battlePassBoardImg = battlePassBoard->gameObject().getComponent<platform::UiImage>();
        battlePassTip = GetChildComponent<platform::RichLabel>("BPTip", battlePassBoard.get());
    }
    if (buttonSure) btnImg = buttonSure->gameObject().getComponent<platform::UiImage>();
    AddClickEvent(buttonSure.get(), [this] { OnClickSure(); });
    AddClickEvent(buttonClose.get(), [this] { OnBackKey(); });
    AddClickEvent(underBtn.get(), [this] { OnBackKey(); });
}

// HasPopUI raised here is lowered again in OnHideOver; the two must stay paired, or the level flow
// remains held.
void UIGiveUp::OnPreShow() {
    QuitTool.Reset();
    RefreshMidBoard(true);
    if (GameLogic* logic = GameLogic::Instance) logic->HasPopUI = true;
    RefreshLook();
}

void UIGiveUp::RefreshLook() {
    // Without stage data the first row of kLooks applies.
    const int d = GlobalVars::CurStageData ? static_cast<int>(GlobalVars::CurStageData->Difficuty) : 0;
    // A value outside the table leaves the current look in place instead of reading past kLooks.
    if (d < 0 || d > 2) return;
    const Look& look = kLooks[d];
    SetSprite(bg.get(), look.bg);
    SetSprite(heartImg.get(), look.heartBoard);
    // The background and heart board follow the difficulty under every skin; all that comes after
    // this line changes under the Solvane skin alone.
    if (App::Skin() != AppSkin::Solvane()) return;
    // If no such material is found, the title keeps the one it has.
    if (platform::Material* font = GameBundleManager::GetAsset<platform::Material>(LocalizationManager::GetLanguageFont() + look.fontSuffix).get()) {
        if (title) title->setMaterial(font);
    }
    if (buttonClose) SetSprite(buttonClose->gameObject().getComponent<platform::UiImage>(), look.close);
    SetSprite(headImg.get(), look.title);
    SetSprite(btnImg.get(), look.sure);
    for (platform::RichLabel* label : {tip.get(), collectElementAndSettingSailTip.get(), battlePassTip.get()}) {
        if (label != nullptr) label->setColor(look.tip);
    }
    SetSprite(collectElementAndSettingSailBoardImg.get(), look.eventBoard);
    SetSprite(battlePassBoardImg.get(), look.eventBoard);
}

// The icon's sprite name carries the streak, so a streak of 2 picks "a_sail2". Hiding returns
// before the sprite is touched.
void UIGiveUp::ShowSailIcon(bool show) {
    platform::Transform* icon = Find("SettingSailIcon", collectElementAndSettingSailBoard.get());
    SetShown(icon, show);
    if (!show || icon == nullptr) return;
    SetSprite(icon->gameObject().getComponent<platform::UiImage>(), "a_sail" + std::to_string(LevelEvents::SailStreak()));
}

// Shares its board with ShowSailIcon. Each case that shows this board calls both, since the notice
// before may have left the other icon on.
void UIGiveUp::ShowElement(bool show) {
    platform::Transform* icon = Find("ElementIcon", collectElementAndSettingSailBoard.get());
    SetShown(icon, show);
    if (!show) return;
    if (icon != nullptr) {
        // With no sprite for the element the icon keeps its present picture, and the count below
        // is still written.
        if (std::optional<std::string> sprite = LevelEvents::CollectElementSprite()) {
            SetSprite(icon->gameObject().getComponent<platform::UiImage>(), *sprite);
        }
    }
    SetText(GetChildComponent<platform::RichLabel>("IconCount", collectElementAndSettingSailBoard.get()),
            std::to_string(LevelEvents::CollectGathered()));
}

// Hides all three boards first, so at most one shows afterwards. False means all of them stay
// hidden, which OnClickSure takes as the end of the notices.
bool UIGiveUp::RefreshMidBoard(bool showHeart) {
    SetShown(heartBoard.get(), false);
    SetShown(collectElementAndSettingSailBoard.get(), false);
    SetShown(battlePassBoard.get(), false);
    if (showHeart) {
        SetShown(heartBoard.get(), true);
        return true;
    }
    // Each call with showHeart false uses up one step, so calling this merely to redraw the
    // current notice would skip to the next.
    QuitTool.FindNextActivity();
    // Chooses between the two wordings of the collect notices; any element other than FlyBomb gets
    // the PurpleBlock text.
    const bool flyBomb = LevelEvents::CollectElement() == GameElements::FlyBomb;
    switch (QuitTool.GetCurrentActivity()) {
        case Activity::BattlePass: {
            SetShown(battlePassBoard.get(), true);
            CommonRewards reward = LevelEvents::PassReward();
            if (platform::Transform* icon = Find("RewardIcon", battlePassBoard.get())) {
                SetSprite(icon->gameObject().getComponent<platform::UiImage>(), reward.GetIconStr());
            }
            SetText(GetChildComponent<platform::RichLabel>("RewardCount", battlePassBoard.get()), reward.GetCountStr());
            // The same number goes on both sides of the slash, so a need of 20 reads "20/20".
            const int need = LevelEvents::PassNextLevelExp();
            SetText(GetChildComponent<platform::RichLabel>("ProgressText", battlePassBoard.get()), std::to_string(need) + "/" + std::to_string(need));
            return true;
        }
        case Activity::SettingSail:
            SetShown(collectElementAndSettingSailBoard.get(), true);
            ShowSailIcon(true);
            ShowElement(false);
            SetText(collectElementAndSettingSailTip.get(), LocalizationManager::GetLocalizationStr("UIGiveUp_QuitTip_SettingSail"));
            return true;
        case Activity::CollectElement:
            SetShown(collectElementAndSettingSailBoard.get(), true);
            ShowSailIcon(false);
            ShowElement(true);
            SetText(collectElementAndSettingSailTip.get(),
                    LocalizationManager::GetLocalizationStr(flyBomb ? "UIGiveUp_QuitTip_CollectElement_Flybomb"
                                                                    : "UIGiveUp_QuitTip_CollectElement_PurpleBlock_B"));
            return true;
        case Activity::CollectElementAndSettingSail:
            SetShown(collectElementAndSettingSailBoard.get(), true);
            ShowSailIcon(true);
            ShowElement(true);
            SetText(collectElementAndSettingSailTip.get(),
                    LocalizationManager::GetLocalizationStr(flyBomb ? "UIGiveUp_QuitTip_CollectElementAndSettingSail_Flybomb"
                                                                    : "UIGiveUp_QuitTip_CollectElementAndSettingSai_PurpleBlock_B"));
            return true;
        // Both values end the chain, and the caller goes on to fail the level.
        case Activity::None:
        case Activity::Max: return false;
    }
    return false;
}

// While a notice is still due, the press only shows it. After the last one, the fail reason is set
// before GameReallyFail so that it is already in place when the failure is handled. The timer's
// lambda captures nothing from the window, so it can still run its UnPause three seconds later if
// the window is gone by then.
void UIGiveUp::OnClickSure() {
    if (RefreshMidBoard(false)) return;
    GameLogic* logic = GameLogic::Instance;
    if (logic == nullptr) return;
    logic->SetFailReason(TGameFailReason::QuitBySelf);
    logic->GameReallyFail();
    GameAudioManager::Pause(1.0f);
    GameAudioManager::PlaySound("sound_gamefaild");
    Timer::AddDelayFunc(3.0f, [] { GameAudioManager::UnPause(0.5f); });
}

void UIGiveUp::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        // ClosePop names no window, so this check keeps a call from here from closing another
        // popup that has become the current one.
        if (windows->CurrentPop() == this) windows->ClosePop();
    }
}

// Lowered once hiding is over, not at the press, so the flow stays held while the window is still
// going away.
void UIGiveUp::OnHideOver() {
    if (GameLogic* logic = GameLogic::Instance) logic->HasPopUI = false;
}

}  // namespace tovanest
