/*
 * Dresses the level-passed banner for the stage's difficulty, plays its sound and reports when the
 * show is over. OnCreate caches the parts, OnPreShow picks one sprite set and the matching effect,
 * and OnShowOver runs onFinished. Audio is paused from OnPreShow until OnPreHide.
 */
#include "play/UILevelPassEffectNew.h"

#include <string>
#include <utility>

#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameAudioManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "board/stage/StageData.h"
#include "player/GlobalVars.h"

namespace tovanest {

namespace {
// The position is the sprite set's number, which OnPreShow uses as the index into effects.
constexpr const char* kEffects[] = {"UIEffect_LevelPassNew", "UIEffect_LevelPassNew_1", "UIEffect_LevelPassNew_2"};
// Runs parallel to m_ribbonFlags, so that array must not be longer than this list.
constexpr const char* kRibbonHolders[] = {"LeftTrumpets1", "LeftTrumpets2", "RightTrumpets1", "RightTrumpets2"};
}  // namespace

void UILevelPassEffectNew::OnCreate() {
    m_underFlag = GetChildComponent<platform::UiImage>("UnderFlag");
    m_board = GetChildComponent<platform::UiImage>("Board");
    m_textBg = GetChildComponent<platform::UiImage>("TextBg");
    m_l1 = GetChildComponent<platform::UiImage>("L1");
    m_e1 = GetChildComponent<platform::UiImage>("E1");
    m_v = GetChildComponent<platform::UiImage>("V");
    m_e2 = GetChildComponent<platform::UiImage>("E2");
    m_l2 = GetChildComponent<platform::UiImage>("L2");
    m_complete = GetChildComponent<platform::UiImage>("TextComplete");
    // The ribbons all bear the same name, so each is searched for under its own holder.
    for (size_t i = 0; i < m_ribbonFlags.size(); ++i) {
        if (platform::Transform* holder = Find(kRibbonHolders[i], transform.get())) {
            m_ribbonFlags[i] = GetChildComponent<platform::SpriteRenderer>("g_pass_ribbon", holder);
        }
    }
    for (size_t i = 0; i < effects.size(); ++i) effects[i] = Find(kEffects[i], transform.get());
}

// Effects are switched off first because an earlier show may have left one on. A difficulty
// outside 0 to 2 changes no sprites and starts no effect, but the sound still plays.
void UILevelPassEffectNew::OnPreShow() {
    for (auto& effect : effects) {
        if (effect) effect->gameObject().setActive(false);
    }
    const int difficulty = GlobalVars::CurStageData ? static_cast<int>(GlobalVars::CurStageData->Difficuty) : 0;
    if (difficulty >= 0 && difficulty <= 2) {
        // The second edition swaps the sets of the two harder difficulties.
        int set = difficulty;
        // 3 - 1 gives 2 and 3 - 2 gives 1, while 0 keeps its set.
        if (App::Skin() != AppSkin::Solvane() && difficulty > 0) set = 3 - difficulty;
        // Set 0 has bare names such as "g_pass_bg"; set 2 gives "g_pass_bg_2".
        const std::string suffix = set == 0 ? "" : "_" + std::to_string(set);
        const std::pair<platform::UiImage*, const char*> images[] = {
            {m_underFlag.get(), "g_pass_underflag"}, {m_board.get(), "g_pass_bg"}, {m_textBg.get(), "g_pass_textbg"},
            {m_l1.get(), "g_pass_l1"}, {m_e1.get(), "g_pass_e1"}, {m_v.get(), "g_pass_v"}, {m_e2.get(), "g_pass_e2"},
            {m_l2.get(), "g_pass_l2"}, {m_complete.get(), "g_pass_complete"}};
        for (const auto& [image, sprite] : images) {
            if (image != nullptr) AppExtensions::SetSprite(image, sprite + suffix);
        }
        for (auto& ribbon : m_ribbonFlags) {
            if (ribbon) AppExtensions::SetSprite(ribbon.get(), "g_pass_ribbon" + suffix);
        }
        if (platform::Transform* effect = effects[static_cast<size_t>(set)].get()) effect->gameObject().setActive(true);
    }
    GameAudioManager::Pause(0.5f);
    GameAudioManager::PlaySound("sound_levelpass");
}

void UILevelPassEffectNew::OnShowOver() {
    // The callback is taken out of the member before it runs, so it fires once per assignment and
    // may itself set a new onFinished.
    if (auto done = std::exchange(onFinished, nullptr)) done();
}

// Matches the Pause in OnPreShow; without it the audio would stay paused after the banner.
void UILevelPassEffectNew::OnPreHide() { GameAudioManager::UnPause(0.5f); }

}  // namespace tovanest
