#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A step spanning more passes than this (a tiny clip under a long frame) only reports the events
// of its last passes.
constexpr double kMaxPasses = 100.0;

struct Interval {
    double lo = 0.0, hi = 0.0;
    bool loClosed = false, hiClosed = true;
    bool contains(double x) const {
        return (x > lo || (loClosed && x == lo)) && (x < hi || (hiClosed && x == hi));
    }
};

// `t` brought into [0, period).
double wrap(double t, double period) {
    double w = t - std::floor(t / period) * period;
    if (w >= period || w < 0.0) w = 0.0;  // rounding at the edges
    return w;
}

// Events of a clip played once, in time order.
void linearHits(const std::vector<AnimationEvent>& events, const Interval& range,
                std::vector<const AnimationEvent*>& hits) {
    for (const AnimationEvent& e : events)
        if (range.contains(e.time)) hits.push_back(&e);
}

// Events of a repeating clip on the unwrapped timeline: a loop passes event e at e + k * length;
// a ping-pong round of 2 * length passes it at e on the way out and at 2 * length - e on the way
// back (the turning points count once).
void periodicHits(const std::vector<AnimationEvent>& events, double length, bool pingPong, const Interval& range,
                  std::vector<const AnimationEvent*>& hits) {
    const double period = pingPong ? 2.0 * length : length;
    const double first = std::floor(range.lo / period);
    const double last = std::floor(range.hi / period);
    for (double k = first, n = 0; k <= last && n <= kMaxPasses + 2.0; k += 1.0, n += 1.0) {
        const double base = k * period;
        for (const AnimationEvent& e : events) {
            if (e.time < 0.0f || e.time > length) continue;
            if (range.contains(base + e.time)) hits.push_back(&e);
        }
        if (!pingPong) continue;
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (!(it->time > 0.0f && it->time < length)) continue;
            if (range.contains(base + 2.0 * length - it->time)) hits.push_back(&*it);
        }
    }
}

}  // namespace

AnimationState::AnimationState(std::string name, Ref<AnimationClip> clip)
    : m_name(std::move(name)), m_clip(std::move(clip)) {
    if (const AnimationClip* c = m_clip.get()) m_wrapMode = c->wrapMode();
}

float AnimationState::length() const {
    const AnimationClip* c = m_clip.get();
    return c ? c->length() : 0.0f;
}

void AnimationState::setTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    m_time = seconds;
    m_fromStart = false;
}

float AnimationState::normalizedTime() const {
    const float l = length();
    return l > 0.0f ? static_cast<float>(m_time / l) : 0.0f;
}

void AnimationState::setNormalizedTime(float value) { setTime(value * length()); }

void AnimationState::setSpeed(float speed) {
    if (std::isfinite(speed)) m_speed = speed;
}

float AnimationState::poseTime() const {
    const double l = length();
    if (l > 0.0 && m_wrapMode == AnimationWrapMode::Loop) return static_cast<float>(wrap(m_time, l));
    if (l > 0.0 && m_wrapMode == AnimationWrapMode::PingPong) {
        const double w = wrap(m_time, 2.0 * l);
        return static_cast<float>(w <= l ? w : 2.0 * l - w);
    }
    return static_cast<float>(m_time);
}

AnimationState::Step AnimationState::advance(double delta, std::vector<AnimationEvent>& crossed) {
    const AnimationClip* clip = m_clip.get();
    if (!clip) return {poseTime(), false};
    if (!std::isfinite(delta)) delta = 0.0;

    const double length = clip->length();
    const bool fromStart = m_fromStart && m_time == 0.0;
    m_fromStart = false;
    const bool forward = delta >= 0.0;
    const double from = m_time;
    const double to = from + delta;

    AnimationWrapMode mode = m_wrapMode;
    // A repeating clip of no length has nowhere to go: it holds its only pose.
    if (!(length > 0.0) && (mode == AnimationWrapMode::Loop || mode == AnimationWrapMode::PingPong))
        mode = AnimationWrapMode::ClampForever;

    std::vector<const AnimationEvent*> hits;
    Step step;
    if (mode == AnimationWrapMode::Once || mode == AnimationWrapMode::ClampForever) {
        const bool reached = forward ? to >= length : to <= 0.0;
        const double end = reached ? (forward ? length : 0.0) : to;
        const Interval range = forward ? Interval{from, end, fromStart, true} : Interval{end, from, true, false};
        linearHits(clip->events(), range, hits);
        m_time = end;
        step.poseTime = static_cast<float>(end);
        step.finished = reached && mode == AnimationWrapMode::Once;
    } else {
        const bool pingPong = mode == AnimationWrapMode::PingPong;
        const double period = pingPong ? 2.0 * length : length;
        const double span = kMaxPasses * period;
        Interval range;
        if (forward) {
            range = to - from > span ? Interval{to - span, to, false, true} : Interval{from, to, fromStart, true};
        } else {
            range = from - to > span ? Interval{to, to + span, true, false} : Interval{to, from, true, false};
        }
        periodicHits(clip->events(), length, pingPong, range, hits);
        m_time = wrap(to, period);
        step.poseTime = poseTime();
    }
    if (!forward) std::reverse(hits.begin(), hits.end());
    for (const AnimationEvent* e : hits) crossed.push_back(*e);
    return step;
}

}  // namespace platform
