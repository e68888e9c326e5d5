#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/device/Log.h"

namespace platform {

SequenceCore::SequenceCore() : TweenCore(0.0f) { setEase(Ease::Linear); }

bool SequenceCore::canAdd(const std::shared_ptr<TweenCore>& child, std::string_view operation) const {
    auto refuse = [&](std::string_view why) {
        Log::error(std::string("Sequence::") + std::string(operation) + ": " + std::string(why));
        return false;
    };
    if (!m_active) return refuse("the sequence has been killed");
    if (m_startupDone) return refuse("the sequence has already started");
    if (m_parent) return refuse("the sequence is already inside another sequence");
    if (!child) return refuse("no tween given");
    if (!child->isActive()) return refuse("the tween has been killed");
    if (child.get() == this) return refuse("a sequence cannot contain itself");
    if (child->isNested()) return refuse("the tween is already in a sequence");
    if (child->hasStarted()) return refuse("the tween has already started");
    return true;
}

void SequenceCore::insertItem(Item item) {
    auto pos = std::upper_bound(m_items.begin(), m_items.end(), item.start,
                                [](double start, const Item& it) { return start < it.start; });
    m_items.insert(pos, std::move(item));
}

void SequenceCore::add(double at, const std::shared_ptr<TweenCore>& child) {
    if (child->infinite()) {
        Log::warning("Sequence: a tween with infinite loops inside a sequence plays one loop");
        child->setLoops(1, child->loopType());
    }
    child->m_parent = this;
    Item item;
    item.start = at + child->delay();
    item.length = child->duration(true);
    item.tween = child;
    m_duration = std::max(m_duration, item.start + item.length);
    m_lastInsertTime = at;
    insertItem(std::move(item));
}

bool SequenceCore::append(const std::shared_ptr<TweenCore>& child) {
    if (!canAdd(child, "append")) return false;
    add(m_duration, child);
    return true;
}

bool SequenceCore::join(const std::shared_ptr<TweenCore>& child) {
    if (!canAdd(child, "join")) return false;
    add(m_lastInsertTime, child);
    return true;
}

bool SequenceCore::insert(double time, const std::shared_ptr<TweenCore>& child) {
    if (!canAdd(child, "insert")) return false;
    add(std::isfinite(time) && time > 0.0 ? time : 0.0, child);
    return true;
}

void SequenceCore::appendInterval(double seconds) {
    if (m_startupDone || m_parent) {
        Log::error("Sequence::appendInterval: the sequence has already started or is inside another sequence");
        return;
    }
    if (std::isfinite(seconds) && seconds > 0.0) m_duration += seconds;
}

void SequenceCore::appendCallback(std::function<void()> callback) {
    if (m_startupDone || m_parent) {
        Log::error("Sequence::appendCallback: the sequence has already started or is inside another sequence");
        return;
    }
    if (!callback) return;
    Item item;
    item.start = m_duration;
    item.callback = std::move(callback);
    insertItem(std::move(item));
}

bool SequenceCore::targetsDead() const {
    if (TweenCore::targetsDead()) return true;
    for (const Item& it : m_items)
        if (it.tween && it.tween->targetsDead()) return true;
    return false;
}

void SequenceCore::apply(double ratio, Exact exact) {
    double to;
    if (exact == Exact::End)
        to = m_duration;
    else if (exact == Exact::Start)
        to = 0.0;
    else
        to = std::clamp(ratio, 0.0, 1.0) * m_duration;
    drive(to);
}

void SequenceCore::drive(double to) {
    const uint64_t since = epoch();
    const double from = m_timeline;
    m_timeline = to;
    if (to >= from) {
        for (size_t i = 0; i < m_items.size(); ++i) {
            Item& it = m_items[i];
            if (to < it.start) break;
            if (!it.tween) {
                if (!it.fired) {
                    it.fired = true;
                    fire(it.callback);
                }
            } else {
                TweenCore& child = *it.tween;
                if (child.m_complete) continue;
                if (!child.ensureStarted()) return;
                child.advanceTo(std::min(to - it.start, it.length));
            }
            if (interrupted(since)) return;
        }
        return;
    }
    // Backward (the return half of a Yoyo loop): children in reverse order.
    for (size_t i = m_items.size(); i-- > 0;) {
        Item& it = m_items[i];
        if (!it.tween) {
            if (it.fired && to < it.start) {
                it.fired = false;
                fire(it.callback);
            }
        } else {
            TweenCore& child = *it.tween;
            if (!child.m_startupDone) continue;
            const bool before = to < it.start;
            const double local = std::clamp(to - it.start, 0.0, it.length);
            if (local < child.m_position || (child.m_complete && (local < it.length || before))) child.retreatTo(local);
        }
        if (interrupted(since)) return;
    }
}

void SequenceCore::rewindLoop() {
    for (size_t i = m_items.size(); i-- > 0;) {
        Item& it = m_items[i];
        it.fired = false;
        if (it.tween) it.tween->resetToStart();
    }
    m_timeline = 0.0;
}

void SequenceCore::killChildren() {
    for (Item& it : m_items)
        if (it.tween) it.tween->killNow();
}

}  // namespace platform
