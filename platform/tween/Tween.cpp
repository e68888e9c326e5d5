/*
 * Passes calls on a handle to the tween core that it watches through a weak pointer. Options,
 * callbacks and controls go through one helper that locks the pointer and does nothing when the
 * core is gone. Queries lock it themselves and fall back to false or zero. The handle holds no
 * playback state, so copies made from one handle agree with each other.
 */
#include "platform/tween/Tween.h"

#include <utility>

namespace platform {

namespace {

template <class F>
void with(const std::weak_ptr<TweenCore>& weak, F&& fn) {
    // The locked pointer lives until fn returns, so a callback that kills the tween in mid-call
    // cannot free the core under it.
    if (auto core = weak.lock()) fn(*core);
}

}  // namespace

Tween& Tween::setDelay(float seconds) {
    with(m_core, [&](TweenCore& c) { c.setDelay(seconds); });
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    with(m_core, [&](TweenCore& c) { c.setLoops(loops, type); });
    return *this;
}

Tween& Tween::setEase(Ease ease) {
    with(m_core, [&](TweenCore& c) { c.setEase(ease); });
    return *this;
}

Tween& Tween::setEase(const AnimationCurve& curve) {
    with(m_core, [&](TweenCore& c) { c.setEase(curve); });
    return *this;
}

Tween& Tween::setUpdate(bool ignoreTimeScale) {
    with(m_core, [&](TweenCore& c) { c.setIgnoreTimeScale(ignoreTimeScale); });
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    with(m_core, [&](TweenCore& c) { c.setAutoKill(autoKill); });
    return *this;
}

Tween& Tween::setTarget(Ref<Object> target) {
    with(m_core, [&](TweenCore& c) { c.setTarget(std::move(target)); });
    return *this;
}

Tween& Tween::onStart(std::function<void()> callback) {
    with(m_core, [&](TweenCore& c) { c.onStart = std::move(callback); });
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback) {
    with(m_core, [&](TweenCore& c) { c.onUpdate = std::move(callback); });
    return *this;
}

Tween& Tween::onStepComplete(std::function<void()> callback) {
    with(m_core, [&](TweenCore& c) { c.onStepComplete = std::move(callback); });
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
    with(m_core, [&](TweenCore& c) { c.onComplete = std::move(callback); });
    return *this;
}

Tween& Tween::onKill(std::function<void()> callback) {
    with(m_core, [&](TweenCore& c) { c.onKill = std::move(callback); });
    return *this;
}

void Tween::play() {
    with(m_core, [](TweenCore& c) { c.play(); });
}

void Tween::pause() {
    with(m_core, [](TweenCore& c) { c.pause(); });
}

// Tweens only play forward here, so this is play().
void Tween::playForward() { play(); }

void Tween::restart() {
    with(m_core, [](TweenCore& c) { c.restart(); });
}

void Tween::complete() {
    with(m_core, [](TweenCore& c) { c.complete(); });
}

void Tween::kill(bool complete) {
    with(m_core, [&](TweenCore& c) { c.kill(complete); });
}

bool Tween::isActive() const {
    auto c = m_core.lock();
    return c && c->isActive();
}

// A tween that completes and is then auto-killed keeps its complete flag, so the isActive() test
// is what makes this false while someone else still holds the core.
bool Tween::isComplete() const {
    auto c = m_core.lock();
    return c && c->isActive() && c->isComplete();
}

bool Tween::isPlaying() const {
    auto c = m_core.lock();
    return c && c->isPlaying();
}

// setLoops() stores 0 as 1 and negatives as -1, so 0 here means that the core is gone.
int Tween::loops() const {
    auto c = m_core.lock();
    return c ? c->loops() : 0;
}

int Tween::completedLoops() const {
    auto c = m_core.lock();
    return c ? c->completedLoops() : 0;
}

float Tween::elapsed(bool includeLoops) const {
    auto c = m_core.lock();
    return c ? static_cast<float>(c->elapsed(includeLoops)) : 0.0f;
}

// The core computes in double; the infinity of an endless tween survives the narrowing to float.
float Tween::duration(bool includeLoops) const {
    auto c = m_core.lock();
    return c ? static_cast<float>(c->duration(includeLoops)) : 0.0f;
}

}  // namespace platform
