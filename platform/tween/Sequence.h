#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Tween.h"

namespace platform {

class SequenceCore;

// A handle to a sequence (Tweens::sequence()): a timeline of tweens and callbacks played as one
// tween. The sequence takes ownership of the tweens added to it; from then on they are driven
// by it and their own controls are ignored. Add everything before the sequence starts. A sequence
// eases linearly unless given an ease.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<SequenceCore>& core);

    // At the current end of the timeline.
    Sequence& append(const Tween& tween);
    // At the same time as the tween added last.
    Sequence& join(const Tween& tween);
    // At `time` seconds from the sequence's start.
    Sequence& insert(float time, const Tween& tween);
    // Moves the end of the timeline on by `seconds`.
    Sequence& appendInterval(float seconds);
    // A callback run when the timeline reaches its current end.
    Sequence& appendCallback(std::function<void()> callback);

private:
    std::shared_ptr<SequenceCore> sequenceCore() const;
};

}  // namespace platform
