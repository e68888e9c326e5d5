/*
 * Draws an integer as a row of digit sprites, or as text when a label is attached, and can glide
 * from one number to another on real time. SetNumber and SetSpaceNumber start a glide, update
 * works out the value in between, and SetNumberRapid does the drawing for all of them. m_curNumber
 * is the number last drawn and m_targetNumber the one the glide heads for. Slots run from the
 * units upwards, with unused ones hidden at the front of the list.
 */
#include "ui/effects/NumberDrawer.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "framework/app/AppExtensions.h"
#include "framework/util/SafeCall.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/Format.h"
#include "platform/text/Numbers.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace tovanest {

namespace {

// 10^k, or 0 once it is beyond every int (then no int has a digit there).
int64_t PowerOfTen(int k) {
    int64_t p = 1;
    for (int i = 0; i < k; ++i) {
        p *= 10;
        // The largest power returned is 10^11, which leaves room for the multiplication by 10 in
        // Digit.
        if (p > 100000000000LL) return 0;
    }
    return p;
}

// The digit of place k (units are place 0): (number mod 10^(k+1)) div 10^k.
int Digit(int number, int k) {
    const int64_t p = PowerOfTen(k);
    if (p == 0) return 0;
    // For 907 and place 2 this is 907 % 1000 = 907, then 907 / 100 = 9. The 64-bit arithmetic
    // matters from place 9 on, where p * 10 is beyond an int.
    return static_cast<int>((static_cast<int64_t>(number) % (p * 10)) / p);
}

}  // namespace

void NumberDrawer::registerType() {
    platform::ComponentRegistry::registerComponent<NumberDrawer>("NumberDrawer", jsonFields);
}

// No number of 0 or above equals -1, so the first one set, even 0, is drawn and not taken as
// already shown.
void NumberDrawer::start() { m_curNumber = -1; }

platform::SpriteRenderer* NumberDrawer::Slot(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_numbers.size()) return nullptr;
    return m_numbers[static_cast<size_t>(index)].get();
}

void NumberDrawer::SetNumberRapid(int number) {
    // After SetNumberX the last slot holds the X sprite, so even the same number has to be drawn
    // again.
    if (number == m_curNumber && !m_showsX) return;
    m_curNumber = number;
    m_showsX = false;
    if (AttachLabel != nullptr) {
        AttachLabel->setText(platform::toText(number));
        return;
    }
    const int length = maxIntLenth;
    // Zero has no nonzero digit for the search below to find, so without this case nothing would
    // be hidden and the whole row would show zeros.
    if (number == 0 && !FilledWithZero) {
        if (platform::SpriteRenderer* slot = Slot(0)) {
            AppExtensions::SetActive(slot, true);
            AppExtensions::SetSprite(slot, SurName + "0");
            AppExtensions::LocalPositionX(&slot->transform(), 0.0f);
        }
        for (int i = 1; i < length; ++i) AppExtensions::SetActive(Slot(i), false);
        return;
    }
    int hidden = 0;
    if (!FilledWithZero) {
        for (int k = length - 1; k >= 0; --k) {
            if (Digit(number, k) != 0) {
                // The search goes from the highest place down: 907 in a row of 5 stops at place 2,
                // so 2 slots are hidden and 3 shown.
                hidden = length - 1 - k;
                break;
            }
        }
    }
    const int shown = length - hidden;
    for (int i = 0; i < length; ++i) {
        platform::SpriteRenderer* slot = Slot(i);
        if (slot == nullptr) continue;
        if (i < hidden) {
            AppExtensions::SetActive(slot, false);
            continue;
        }
        // The first visible slot takes the units: for 907 in a row of 5, slot 2 shows 7, slot 3
        // shows 0 and slot 4 shows 9.
        const int k = i - hidden;
        AppExtensions::SetActive(slot, true);
        AppExtensions::SetSprite(slot, SurName + static_cast<char>('0' + Digit(number, k)));
        int x = 0;
        // With an interval of 20 and 3 digits, the units, tens and hundreds sit at 40, 20, 0 for
        // Left, at 0, -20, -40 for Right and at 20, 0, -20 for Center.
        switch (Align) {
            case NumberAlign::Left: x = NumberInterval * (shown - 1 - k); break;
            case NumberAlign::Right: x = -NumberInterval * k; break;
            case NumberAlign::Center: x = NumberInterval * (shown - 1) / 2 - NumberInterval * k; break;
        }
        AppExtensions::LocalPositionX(&slot->transform(), static_cast<float>(x));
    }
}

void NumberDrawer::StartGlide(int target, float duration) {
    const float now = platform::Time::realTimeSinceStart();
    m_duration = duration;
    m_targetNumber = target;
    m_curMotionStartTime = now;
    m_lastChangeTime = now;
    m_gliding = true;
}

void NumberDrawer::SetNumber(int number, float duration) {
    // Asking again for the number a glide is heading for leaves that glide and its timing alone.
    if (number == m_targetNumber) return;
    if (duration <= 0.0f) {
        // Shown at once; a glide still running would take the row away from it again.
        m_gliding = false;
        m_curMotionStartTime = 0.0f;
        m_targetNumber = number;
        SetNumberRapid(number);
        return;
    }
    StartGlide(number, duration);
}

void NumberDrawer::SetSpaceNumber(int numberFrom, int numberTo, float duration) {
    if (numberFrom == numberTo) return;
    if (!(duration > 0.0f)) throw std::logic_error("NumberDrawer.SetSpaceNumber: the duration must be above 0");
    // Drawing the start number also sets m_curNumber, from which update computes the glide.
    SetNumberRapid(numberFrom);
    StartGlide(numberTo, duration);
}

void NumberDrawer::SetNumberX(int number) {
    int64_t power = 10;  // 10^n, n the number of decimal digits (1 below 10)
    while (number >= power) power *= 10;
    // The added power puts one extra digit in front, whose slot then takes the X: 12 becomes 112,
    // and the leading 1 is replaced, leaving X, 1, 2.
    SetNumberRapid(static_cast<int>(number + power));
    if (!m_numbers.empty()) {
        if (platform::SpriteRenderer* last = m_numbers.back().get()) AppExtensions::SetSprite(last, SurName + "X");
    }
    m_showsX = true;
}

void NumberDrawer::SetAlpha(float alpha) {
    for (const auto& slot : m_numbers) {
        if (slot != nullptr) AppExtensions::SetAlpha(slot.get(), alpha);
    }
}

void NumberDrawer::SetEnable(bool enable) {
    if (!enable && AttachLabel != nullptr) AttachLabel->setText("");
    for (const auto& slot : m_numbers) AppExtensions::SetActive(slot.get(), enable);
}

// The glide, on real time. A frame later than the whole duration after the last change lands on
// the target instead of overshooting it.
void NumberDrawer::update() {
    if (!m_gliding) return;
    const float now = platform::Time::realTimeSinceStart();
    const float elapsed = now - m_lastChangeTime;
    // Each step covers a share of what is left, counted from the last change, so the glide slows
    // down: from 0 to 100 over 1 second, updates 0.5 seconds apart give 50 and then 75.
    const int value = elapsed >= m_duration
                          ? m_targetNumber
                          : platform::toInt32(static_cast<float>(m_curNumber) +
                                              elapsed * static_cast<float>(m_targetNumber - m_curNumber) / m_duration);
    if (value != m_curNumber) {
        // The time moves only when the number does, so fractions too small to change it add up
        // over the following frames.
        m_lastChangeTime = now;
        SetNumberRapid(value);
    }
    if (value == m_targetNumber) {
        // The glide is closed before the callback runs, so a new glide started from the callback
        // is not cancelled here.
        m_gliding = false;
        m_curMotionStartTime = 0.0f;
        SetNumberRapid(value);
        SafeCall::Call(OnNumberChangeFinished);
    }
}

}  // namespace tovanest
