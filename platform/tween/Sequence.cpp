#include "platform/tween/Sequence.h"

#include <utility>

#include "platform/device/Log.h"
#include "platform/tween/SequenceCore.h"

namespace platform {

Sequence::Sequence(const std::shared_ptr<SequenceCore>& core) : Tween(core) {}

std::shared_ptr<SequenceCore> Sequence::sequenceCore() const {
    auto core = std::static_pointer_cast<SequenceCore>(m_core.lock());
    if (!core) Log::error("Sequence: the sequence has been killed");
    return core;
}

Sequence& Sequence::append(const Tween& tween) {
    if (auto s = sequenceCore()) s->append(tween.core());
    return *this;
}

Sequence& Sequence::join(const Tween& tween) {
    if (auto s = sequenceCore()) s->join(tween.core());
    return *this;
}

Sequence& Sequence::insert(float time, const Tween& tween) {
    if (auto s = sequenceCore()) s->insert(time, tween.core());
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    if (auto s = sequenceCore()) s->appendInterval(seconds);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (auto s = sequenceCore()) s->appendCallback(std::move(callback));
    return *this;
}

}  // namespace platform
