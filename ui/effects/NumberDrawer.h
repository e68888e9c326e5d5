#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class SpriteRenderer;
class Text;
}  // namespace platform

namespace tovanest {

// Draws a non-negative integer on a number template, one sprite per digit: the digit slots
// (m_numbers) show the sprites SurName + "0" .. "9", NumberInterval local x units apart, aligned
// left, right or centred on x 0. Slot i shows place i - h, where h is the number of leading slots
// hidden (none with FilledWithZero), so the units digit stands at the right end of the row;
// places beyond maxIntLenth are not shown. With AttachLabel set the number is written into that
// label instead. It can also glide from one number to another on real time, fast at first and
// slowing down near the target (each frame covers the share of the remaining distance that the
// time since the last shown change is of the duration), then run OnNumberChangeFinished once.
//
// Template type "NumberDrawer" (fields AttachLabel, maxIntLenth, m_numbers, FilledWithZero,
// SurName, NumberInterval, Align). Missing digit slots are skipped.
class NumberDrawer : public platform::Behaviour {
public:
    enum class NumberAlign { Left = 0, Right = 1, Center = 2 };

    static void registerType();

    platform::Ref<platform::Text> AttachLabel;
    int maxIntLenth = 3;
    std::vector<platform::Ref<platform::SpriteRenderer>> m_numbers;
    bool FilledWithZero = false;
    int m_curNumber = -1;
    std::string SurName;
    int NumberInterval = 20;
    NumberAlign Align = NumberAlign::Center;
    int m_targetNumber = -1;
    float m_duration = 0.0f;
    float m_curMotionStartTime = 0.0f;  // real time the glide started
    float m_lastChangeTime = 0.0f;      // real time of the last shown change
    std::function<void()> OnNumberChangeFinished;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(AttachLabel),    PJ_FIELD(maxIntLenth), PJ_FIELD(m_numbers),
                               PJ_FIELD(FilledWithZero), PJ_FIELD(SurName),     PJ_FIELD(NumberInterval),
                               PJ_FIELD(Align)};

    // Shows the number at once (nothing when it is shown already).
    void SetNumberRapid(int number);
    // Glides from the shown number to `number` over `duration` seconds. Ignored when `number` is
    // the current target. A duration of 0 or less shows it at once and ends a running glide.
    void SetNumber(int number, float duration);
    // Shows numberFrom at once and glides to numberTo. Ignored when the two are equal; a
    // duration of 0 or less raises std::logic_error.
    void SetSpaceNumber(int numberFrom, int numberTo, float duration);
    // Shows "X" followed by the number: the number with a 1 in the place above its highest digit,
    // whose slot (the last one, when the number has fewer digits than slots) shows SurName + "X".
    void SetNumberX(int number);
    void SetAlpha(float alpha);
    // Disabling also empties AttachLabel. Sets the active flag of every digit slot.
    void SetEnable(bool enable);
    int GetNumber() const { return m_curNumber; }

    void start() override;
    void update() override;

private:
    platform::SpriteRenderer* Slot(int index) const;
    void StartGlide(int target, float duration);

    bool m_gliding = false;  // a glide runs (its start time may be 0, the first real-time instant)
    bool m_showsX = false;   // the row shows SetNumberX's form, which m_curNumber does not describe
};

}  // namespace tovanest
