#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"

namespace platform {
class RichLabel;
}

namespace tovanest {

// Counts the number a rich-text label shows up or down to a target over a duration, then runs a
// completion. A static service: DONumber starts (or restarts) the count of one label, and the
// game's frame loop calls OnUpdate once per frame, after the timers' clocks have advanced; a
// count moves by the frame's game-clock delta (Timer::s_deltaGameTime).
//
// One count per label, keyed by the label's instance id. The count is linear in time and shows
// whole numbers (the integer part) while it runs; the first frame whose accumulated time reaches
// the duration shows the target's integer part, and the frame after it shows the target itself
// in its default text form and runs the completion once.
//
// Records are recycled: a finished one goes to the tail of an idle queue and the next new count
// takes the oldest idle one. A frame with no running count does no work and allocates nothing.
// Main thread only. A completion may start or restart counts on any label, its own included;
// a count started during the frame pass is first advanced in the next frame.
class NumberEffect {
public:
    using Callback = std::function<void()>;

    // One running count.
    class NumberItem {
    public:
        platform::Ref<platform::RichLabel> text;
        float oldValue = 0.0f;      // the number at the start of the count
        float targetValue = 0.0f;
        float currentValue = 0.0f;
        float duration = 0.0f;      // seconds
        float t = 0.0f;             // seconds counted so far
        Callback onComplete;

        // (Re)starts the record from the number the label shows now (read in the device's
        // regional format; 0 when it does not read as a number).
        void SetData(platform::RichLabel* label, float target, float seconds, Callback complete);
        // One frame of this count.
        void OnUpdate();

    private:
        friend class NumberEffect;
        void ShowInteger(int32_t value);

        int32_t m_id = 0;         // the label's instance id, which outlives the label
        bool m_finished = false;  // finished in this frame's pass; taken out after it
    };

    struct ShowingItem {
        int32_t id = 0;
        std::unique_ptr<NumberItem> item;
    };

    NumberEffect() = delete;

    // Counts `text` to `target` over `duration` seconds. A duration of 0 or less sets the text
    // to the target at once, ends a count running on the label (its completion never runs) and
    // runs onComplete at once. Otherwise a label that is counting already restarts from what it
    // shows now, with the new target, duration and completion (the earlier completion never
    // runs). A none label raises platform::NullObjectError.
    static void DONumber(platform::RichLabel* text, float target, float duration, Callback onComplete);
    // The frame's pass: every running count advances, then the finished ones go back to the
    // idle queue. A count whose label was destroyed is dropped without its completion.
    static void OnUpdate();
    // Marks the count of that label as finished in this pass.
    static void FinishItem(int32_t id);
    // Drops every count and idle record (start of a test).
    static void Reset();

    // Idle records, oldest first.
    static std::deque<std::unique_ptr<NumberItem>> numberItemsPool;
    // The running counts in the order they were started.
    static std::vector<ShowingItem> showingItems;
    // Ids whose count finished during the current pass.
    static std::vector<int32_t> finishedIds;

private:
    static NumberItem* Find(int32_t id);
};

}  // namespace tovanest
