/*
 * Builds tweens as pairs of closures over one shared state: the first reads the start value when
 * play begins, the second turns a progress ratio into a write. The plain factories go through
 * layers, from axisTween to transformTween to valueTween, while oscillations, paths and rotations
 * build a ValueTween directly because they prepare more than a start value. Both routes end in
 * start(), which sets the target, adds the core to the current runtime's engine and returns a
 * Tween over that same core. The controls that kill or count only look up an engine that already
 * exists and return 0 without one.
 */
#include "platform/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/device/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Oscillation.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/ValueTween.h"

namespace platform {

namespace {

using Exact = TweenCore::Exact;

float lerpValue(float a, float b, double r) { return a + (b - a) * static_cast<float>(r); }
Vector2 lerpValue(Vector2 a, Vector2 b, double r) { return Vector2::lerpUnclamped(a, b, static_cast<float>(r)); }
Vector3 lerpValue(Vector3 a, Vector3 b, double r) { return Vector3::lerpUnclamped(a, b, static_cast<float>(r)); }
Color lerpValue(Color a, Color b, double r) { return Color::lerpUnclamped(a, b, static_cast<float>(r)); }

// Last step of every single-tween factory here. The target is set before the engine sees the core,
// and a Ref without identity, as the generic to() passes, leaves the core with no target at all.
// Engine and returned handle share the core.
Tween start(std::shared_ptr<TweenCore> core, Ref<Object> target) {
    if (target.identity() != nullptr) core->setTarget(std::move(target));
    TweenEngine::current().add(core);
    return Tween(core);
}

// A straight tween from get() to `end`.
template <class T>
Tween valueTween(std::function<T()> get, std::function<void(T)> set, T end, float duration, Ref<Object> target) {
    // Lives on the heap because the closures run long after the factory has returned. `from` is
    // only a placeholder until the startup closure fills it.
    struct State {
        std::function<T()> get;
        std::function<void(T)> set;
        T from{};
        T to{};
    };
    // Both closures below capture this pointer by value, so the state lives exactly as long as
    // something holds one of them.
    auto s = std::make_shared<State>(State{std::move(get), std::move(set), T{}, end});
    auto core = std::make_shared<ValueTween>(
        duration, [s] { s->from = s->get(); },
        [s](double ratio, Exact exact) {
            // The two ends bypass the interpolation, since a + (b - a) * 1 in floats can miss b by
            // a rounding error. With Exact::End the setter receives the given end value bit for
            // bit.
            s->set(exact == Exact::End ? s->to : exact == Exact::Start ? s->from : lerpValue(s->from, s->to, ratio));
        });
    return start(core, std::move(target));
}

// A straight tween of one value of a transform; the accessors only run while it lives.
template <class T, class Get, class Set>
Tween transformTween(Transform& transform, Get get, Set set, T end, float duration) {
    // The closures hold a Ref, not the reference parameter, because the transform may be destroyed
    // while the tween is still waiting or playing.
    Ref<Transform> ref(&transform);
    // The same Ref also becomes the tween's target, which is what kill(target) and the dead-target
    // check in ValueTween go by. The T{} result only covers a transform that is gone.
    return valueTween<T>([ref, get]() -> T { return ref ? get(*ref) : T{}; },
                         [ref, set](T v) {
                             if (Transform* t = ref.get()) set(*t, v);
                         },
                         end, duration, Ref<Object>(ref));
}

// A straight tween of one coordinate of a vector value of a transform; each write reads the value
// again, so the other coordinates keep whatever they hold by then.
template <class V, class Get, class Set>
Tween axisTween(Transform& transform, Get get, Set set, float V::*axis, float end, float duration) {
    // The member pointer picks both the coordinate and the vector type, so the same code serves
    // Vector3 positions and scales and Vector2 anchored positions. Only a float is interpolated.
    return transformTween<float>(
        transform, [get, axis](const Transform& t) { return get(t).*axis; },
        [get, set, axis](Transform& t, float v) {
            // Reading afresh lets an X and a Y tween run on one transform together. Had the whole
            // vector been kept from the start, each write would put the other coordinate back to
            // its old value.
            V value = get(t);
            value.*axis = v;
            set(t, value);
        },
        end, duration);
}

// The vector values the axis tweens move one coordinate of.
constexpr auto readLocalPosition = [](const Transform& t) { return t.localPosition(); };
constexpr auto writeLocalPosition = [](Transform& t, Vector3 v) { t.setLocalPosition(v); };
constexpr auto readLocalScale = [](const Transform& t) { return t.localScale(); };
constexpr auto writeLocalScale = [](Transform& t, Vector3 v) { t.setLocalScale(v); };
constexpr auto readAnchoredPosition = [](const Transform& t) { return t.anchoredPosition(); };
constexpr auto writeAnchoredPosition = [](Transform& t, Vector2 v) { t.setAnchoredPosition(v); };

// Local position, scale and Euler angles, as shake and punch move them.
enum class Channel { Position, Scale, Rotation };

// Must stay paired with writeChannel: an oscillation reads its start value here and writes start
// plus offset there, so both have to use the same local property for a channel.
Vector3 readChannel(const Transform& t, Channel c) {
    switch (c) {
        case Channel::Position: return t.localPosition();
        case Channel::Scale: return t.localScale();
        case Channel::Rotation: return t.localEulerAngles();
    }
    // Reached only by a value outside the enumerators; the switch returns for each named channel.
    return {};
}

void writeChannel(Transform& t, Channel c, Vector3 v) {
    switch (c) {
        case Channel::Position: t.setLocalPosition(v); break;
        case Channel::Scale: t.setLocalScale(v); break;
        case Channel::Rotation: t.setLocalEulerAngles(v); break;
    }
}

// Offsets of `oscillation` (made when play begins) around the start value; both ends are the
// start value exactly.
Tween oscillationTween(Transform& transform, Channel channel, float duration, std::function<Oscillation()> make) {
    // Only `ref`, `channel` and `make` are set by the factory. `from` and `oscillation` stay
    // default until play begins.
    struct State {
        Ref<Transform> ref;
        Channel channel;
        std::function<Oscillation()> make;
        Vector3 from;
        Oscillation oscillation;
    };
    auto s = std::make_shared<State>(State{Ref<Transform>(&transform), channel, std::move(make), {}, {}});
    auto core = std::make_shared<ValueTween>(
        duration,
        [s] {
            // The start value is taken after any delay, so movement made while the tween was
            // waiting is kept as the centre of the oscillation.
            if (Transform* t = s->ref.get()) s->from = readChannel(*t, s->channel);
            // The oscillation is made here and then reused for every ratio, so a shake draws its
            // random numbers once per startup and not once per frame.
            s->oscillation = s->make();
        },
        [s](double ratio, Exact exact) {
            Transform* t = s->ref.get();
            if (!t) return;
            // Offsets are added to the stored start value, never to the current one, so they do
            // not pile up from frame to frame. At either exact end the offset is left out and the
            // transform returns to `from` without rounding.
            writeChannel(*t, s->channel, exact == Exact::None ? s->from + s->oscillation.offsetAt(ratio) : s->from);
        });
    return start(core, Ref<Object>(s->ref));
}

Tween pathTween(Transform& transform, std::vector<Vector3> points, float duration, PathType type, int resolution,
                bool local) {
    // `points` keeps the caller's list unchanged, while `path` is built from it at startup once
    // the starting position is known.
    struct State {
        Ref<Transform> ref;
        std::vector<Vector3> points;
        PathType type;
        int resolution;
        bool local;
        TweenPath path;
    };
    auto s = std::make_shared<State>(
        State{Ref<Transform>(&transform), std::move(points), type, resolution, local, {}});
    auto core = std::make_shared<ValueTween>(
        duration,
        [s] {
            Transform* t = s->ref.get();
            if (!t) return;
            std::vector<Vector3> all;
            // One extra slot for the current position, which becomes the first point. Two given
            // points therefore make a path of three, and Exact::Start leads back to where the
            // transform stood.
            all.reserve(s->points.size() + 1);
            // Must read the same space that the apply closure writes, or the transform would jump
            // on the first frame; `local` decides both.
            all.push_back(s->local ? t->localPosition() : t->position());
            all.insert(all.end(), s->points.begin(), s->points.end());
            s->path = TweenPath(std::move(all), s->type, s->resolution);
        },
        [s](double ratio, Exact exact) {
            Transform* t = s->ref.get();
            // The path is still empty if startup found no transform, and front() or back() on an
            // empty vector is undefined.
            if (!t || s->path.points().empty()) return;
            // The ends come straight from the point list, so the tween finishes on the last given
            // point whatever the sampling of the curve yields.
            const Vector3 p = exact == Exact::End     ? s->path.points().back()
                              : exact == Exact::Start ? s->path.points().front()
                                                      : s->path.pointAt(ratio);
            if (s->local)
                t->setLocalPosition(p);
            else
                t->setPosition(p);
        });
    return start(core, Ref<Object>(s->ref));
}

// The signed difference b - a brought into (-180, 180].
float shortestDelta(float a, float b) {
    // fmod keeps the sign of b - a, so the result lies between -360 and 360 and a single
    // correction is enough. From 350 to 10 it gives -340, which becomes 20; from 10 to 350 it
    // gives 340, which becomes -20. A half turn of -180 comes out as 180.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The anchor factories call this before anything is built, so a plain transform costs one log line
// and the caller gets an empty Tween.
bool requireRect(const Transform& t, std::string_view factory) {
    if (t.isRect()) return true;
    // An unattached transform has no game object to ask, so its own name goes into the message.
    const std::string& name = t.isAttached() ? t.gameObject().name() : t.name();
    Log::error("Tweens::" + std::string(factory) + ": '" + name + "' has no rect transform; no tween made");
    return false;
}

}  // namespace

// --- generic ---------------------------------------------------------------------------------

template <TweenValue T>
Tween Tweens::to(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
                 T end, float duration) {
    // Checked now because an empty std::function would otherwise throw only when play begins, far
    // from the call that passed it.
    if (!getter || !setter) {
        Log::error("Tweens::to: a getter and a setter are needed; no tween made");
        return {};
    }
    // The empty Ref means no target: this tween is not tied to the life of an object, so whatever
    // the getter and setter use must outlive it.
    return valueTween<T>(std::move(getter), std::move(setter), end, duration, {});
}

// The template's body is in this source file, so other files can link only against the
// instantiations listed here. The list has to match the types TweenValue admits.
template Tween Tweens::to<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::to<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween Tweens::to<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween Tweens::to<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

// --- transforms ------------------------------------------------------------------------------

Tween Tweens::moveLocal(Transform& transform, Vector3 end, float duration) {
    return transformTween<Vector3>(transform, readLocalPosition, writeLocalPosition, end, duration);
}

Tween Tweens::moveLocalX(Transform& transform, float endX, float duration) {
    return axisTween(transform, readLocalPosition, writeLocalPosition, &Vector3::x, endX, duration);
}

Tween Tweens::moveLocalY(Transform& transform, float endY, float duration) {
    return axisTween(transform, readLocalPosition, writeLocalPosition, &Vector3::y, endY, duration);
}

Tween Tweens::move(Transform& transform, Vector3 end, float duration) {
    // Writes the world position at every step, so a parent that moves meanwhile does not carry the
    // transform off the line to `end`, as it would with moveLocal.
    return transformTween<Vector3>(
        transform, [](const Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.setPosition(v); },
        end, duration);
}

Tween Tweens::pathLocal(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                        int resolution) {
    return pathTween(transform, std::move(points), duration, type, resolution, true);
}

Tween Tweens::path(Transform& transform, std::vector<Vector3> points, float duration, PathType type, int resolution) {
    return pathTween(transform, std::move(points), duration, type, resolution, false);
}

Tween Tweens::scale(Transform& transform, Vector3 end, float duration) {
    return transformTween<Vector3>(transform, readLocalScale, writeLocalScale, end, duration);
}

Tween Tweens::scaleX(Transform& transform, float endX, float duration) {
    return axisTween(transform, readLocalScale, writeLocalScale, &Vector3::x, endX, duration);
}

Tween Tweens::scaleY(Transform& transform, float endY, float duration) {
    return axisTween(transform, readLocalScale, writeLocalScale, &Vector3::y, endY, duration);
}

Tween Tweens::rotateLocal(Transform& transform, Vector3 euler, float duration, RotateMode mode) {
    // `given` is what the caller asked for and `to` is what the tween really ends on; Fast makes
    // them differ by whole turns.
    struct State {
        Ref<Transform> ref;
        Vector3 given;
        RotateMode mode;
        Vector3 from;
        Vector3 to;
    };
    auto s = std::make_shared<State>(State{Ref<Transform>(&transform), euler, mode, {}, {}});
    auto core = std::make_shared<ValueTween>(
        duration,
        [s] {
            Transform* t = s->ref.get();
            if (!t) return;
            s->from = t->localEulerAngles();
            // FastBeyond360 keeps this value, so going from 350 to 10 turns back through 340
            // degrees. Fast replaces it axis by axis: the delta is 20, so `to` becomes 370 and the
            // turn crosses 360.
            s->to = s->given;
            if (s->mode == RotateMode::Fast)
                for (int axis = 0; axis < 3; ++axis) s->to[axis] = s->from[axis] + shortestDelta(s->from[axis], s->given[axis]);
        },
        [s](double ratio, Exact exact) {
            Transform* t = s->ref.get();
            if (!t) return;
            // Each Euler angle is interpolated by itself. The exact end writes `to`, so a Fast
            // tween can finish on 370 where 10 was given, which is the same orientation.
            t->setLocalEulerAngles(exact == Exact::End     ? s->to
                                   : exact == Exact::Start ? s->from
                                                           : Vector3::lerpUnclamped(s->from, s->to, static_cast<float>(ratio)));
        });
    return start(core, Ref<Object>(s->ref));
}

Tween Tweens::shakePosition(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    // Looked up now, while the current runtime is known to be the one the tween is added to. The
    // closure keeps the bare pointer, so the engine's generator has to exist when play begins.
    ShakeRandom* random = &TweenEngine::current().random();
    // Captures by value because the closure runs when play begins, after the parameters of this
    // call are gone.
    return oscillationTween(transform, Channel::Position, duration, [=] {
        return Oscillation::shake(strength, vibrato, randomness, fadeOut, *random);
    });
}

Tween Tweens::shakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    ShakeRandom* random = &TweenEngine::current().random();
    return oscillationTween(transform, Channel::Scale, duration, [=] {
        return Oscillation::shake(strength, vibrato, randomness, fadeOut, *random);
    });
}

Tween Tweens::shakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    ShakeRandom* random = &TweenEngine::current().random();
    return oscillationTween(transform, Channel::Rotation, duration, [=] {
        return Oscillation::shake(strength, vibrato, randomness, fadeOut, *random);
    });
}

Tween Tweens::punchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    // A punch takes no random source, so equal arguments describe the same swing each time.
    return oscillationTween(transform, Channel::Position, duration,
                            [=] { return Oscillation::punch(punch, vibrato, elasticity); });
}

Tween Tweens::punchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return oscillationTween(transform, Channel::Scale, duration,
                            [=] { return Oscillation::punch(punch, vibrato, elasticity); });
}

Tween Tweens::punchRotation(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return oscillationTween(transform, Channel::Rotation, duration,
                            [=] { return Oscillation::punch(punch, vibrato, elasticity); });
}

// --- rect transforms -------------------------------------------------------------------------

Tween Tweens::anchorPos(Transform& rect, Vector2 end, float duration) {
    if (!requireRect(rect, "anchorPos")) return {};
    return transformTween<Vector2>(rect, readAnchoredPosition, writeAnchoredPosition, end, duration);
}

Tween Tweens::anchorPosX(Transform& rect, float endX, float duration) {
    if (!requireRect(rect, "anchorPosX")) return {};
    return axisTween(rect, readAnchoredPosition, writeAnchoredPosition, &Vector2::x, endX, duration);
}

Tween Tweens::anchorPosY(Transform& rect, float endY, float duration) {
    if (!requireRect(rect, "anchorPosY")) return {};
    return axisTween(rect, readAnchoredPosition, writeAnchoredPosition, &Vector2::y, endY, duration);
}

// --- sequences and globals -------------------------------------------------------------------

Sequence Tweens::sequence() {
    auto core = std::make_shared<SequenceCore>();
    // Added to the engine at once, still empty; the returned Sequence shares the core, so what is
    // appended later reaches the one the engine runs.
    TweenEngine::current().add(core);
    return Sequence(core);
}

namespace {

// The current runtime's engine when there is one (the global controls need not make it).
TweenEngine* existingEngine() {
    Runtime* runtime = Runtime::tryCurrent();
    // findService only searches, whereas TweenEngine::current() is what the factories use to get
    // an engine.
    return runtime ? runtime->findService<TweenEngine>() : nullptr;
}

}  // namespace

int Tweens::killAll(bool complete) {
    TweenEngine* engine = existingEngine();
    return engine ? engine->killAll(complete) : 0;
}

int Tweens::kill(Ref<Object> target, bool complete) {
    TweenEngine* engine = existingEngine();
    return engine ? engine->kill(target, complete) : 0;
}

// Does nothing; the casts only mark the parameters as deliberately unused.
void Tweens::setCapacity(int tweeners, int sequences) {
    (void)tweeners;
    (void)sequences;
}

int Tweens::activeCount() {
    TweenEngine* engine = existingEngine();
    return engine ? static_cast<int>(engine->activeCount()) : 0;
}

}  // namespace platform
