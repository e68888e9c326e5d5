// Building the channel tweens of the step an agile object is about to play.
#include <cmath>
#include <numbers>

#include "framework/services/GameDebug.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"
#include "platform/tween/Tweens.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/BezierUtils.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {

using platform::Color;
using platform::Ref;
using platform::Transform;
using platform::Tween;
using platform::Tweens;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr int kCurveSegments = 10;
constexpr float kEdgePixels = 5.0f;

// Ends a tween that is still under way where it stands, without completing it. An empty handle or
// a finished tween is left alone.
void KillIfRunning(Tween& tween) {
    if (tween.isActive() && !tween.isComplete()) tween.kill(false);
}

}  // namespace

// Old tweens are dropped first, then each channel that the step has and that is not ignored gets a
// new one. A channel without a tween keeps an empty handle, also when agileData is null.
void UIAgileObject::ResetAnimation() {
    m_playingTweenCount = 0;
    m_playedTweenCount = 0;
    m_colorChange = false;

    KillIfRunning(m_tweenAlpha);
    if (m_tweenColor.isActive()) m_tweenColor.kill(false);
    KillIfRunning(m_tweenPos);
    KillIfRunning(m_tweenRotate);
    KillIfRunning(m_tweenScale);
    m_tweenPos = m_tweenScale = m_tweenAlpha = m_tweenRotate = m_tweenColor = Tween();

    // The restore has to sit between the kills and the builders: a live tween could overwrite the
    // restored values, and the builders take the current transform as their starting point.
    if (fixOriginal) ResetToOriginalValue();

    if (agileData) {
        // The builders dereference their data record unchecked, so they belong behind these tests.
        // BuildPos runs first and may empty m_to, which BuildScale also reads for
        // ScaleToXYZTarget.
        if (agileData->CanPlayPos() && !ignorePos) BuildPos();
        if (agileData->CanPlayScale() && !ignoreScale) BuildScale();
        if (agileData->CanPlayRotate() && !ignoreRotation) BuildRotate();
        if (agileData->CanPlayAlpha() && !ignoreAlpha) BuildAlpha();
        if (agileData->CanPlayColor() && !ignoreColor) BuildColor();
    }
    State = AnimState::None;
}

// Applies the settings common to all channels. The delay is used as stored, since m_timeScale only
// stretches durations. applyEase is false for the X/Y sequences, whose two parts already carry
// their own curves.
void UIAgileObject::FinishTween(Tween& tween, const TweenerData& record, bool applyEase) {
    tween.setDelay(record.dely);
    switch (record.type) {
        // -1 repeats without end, so a looping tween never completes by itself.
        case TweenerData::Style::Loop: tween.setLoops(-1, platform::LoopType::Restart); break;
        case TweenerData::Style::PingPong: tween.setLoops(1, platform::LoopType::Yoyo); break;
        case TweenerData::Style::Once: tween.setLoops(1); break;
    }
    if (applyEase) tween.setEase(record.curve);
    // A new tween would otherwise start running in the engine's next step; it has to wait until
    // its channel is started.
    tween.pause();
}

// Without the animation camera the world point comes back unchanged, so callers then compare world
// coordinates instead of pixels.
Vector3 UIAgileObject::ToScreen(Vector3 world) const {
    if (const platform::Camera* camera = AgileManager::agileCamera.get()) return camera->worldToScreenPoint(world);
    return world;
}

// Flips the offset on an axis where the target would land near or beyond the screen edge. With
// from (100, 50) and offset (30, 20) the plain result is (130, 70), with x flipped (70, 70), with
// both flipped (70, 30). The z offset is never flipped.
Vector3 UIAgileObject::GetToLocalPos(Vector3 from, Vector3 moveOffset) const {
    const float z = from.z + moveOffset.z;
    const Vector3 p(from.x + moveOffset.x, from.y + moveOffset.y, z);
    // Without the animation camera there is no screen to test against.
    if (!AgileManager::agileCamera) return p;

    const Transform* parent = transform().parent();
    // The points are in the parent's space, so they go through the parent to world space before
    // projection; without a parent, local and world are the same.
    auto screenOf = [&](Vector3 local) { return ToScreen(parent ? parent->transformPoint(local) : local); };
    // True beyond the edge as well as close to it: at a width of 1920, x = 1916 leaves 4 pixels
    // and x = 1950 leaves -30, both within the limit of 5.
    auto nearX = [&](Vector3 s) { return s.x <= kEdgePixels || AgileManager::screenWidth - s.x <= kEdgePixels; };
    auto nearY = [&](Vector3 s) { return s.y <= kEdgePixels || AgileManager::screenHeight - s.y <= kEdgePixels; };
    const Vector3 mirrored(from.x - moveOffset.x, from.y - moveOffset.y, z);

    const Vector3 sp = screenOf(p);
    if (nearX(sp)) {
        const Vector3 q(from.x - moveOffset.x, from.y + moveOffset.y, z);
        // Flipping x gives a new point whose y is tested again; if that is near an edge too, both
        // axes flip, and this last candidate is taken without a further test.
        return nearY(screenOf(q)) ? mirrored : q;
    }
    if (nearY(sp)) {
        const Vector3 q(from.x + moveOffset.x, from.y - moveOffset.y, z);
        return nearX(screenOf(q)) ? mirrored : q;
    }
    return p;
}

// Each move kind either leaves a paused tween in m_tweenPos or returns early with the handle
// empty.
void UIAgileObject::BuildPos() {
    using MoveType = TweenerData_Pos::MoveType;
    const TweenerData_Pos& r = *agileData->posData;
    Transform& t = transform();
    // A larger time scale means a slower move: duration 0.5 with m_timeScale 2 gives 1.
    const float d = r.duration * m_timeScale;
    // Read before the object is moved, so start, end and curve point all count from the same
    // place. With x = 100, from.x = -50 and to.x = 0, the move runs from 50 to 100.
    const Vector3 l = t.localPosition();
    const bool autoScreen = r.mode == TweenerData_Pos::PosMode::AutoScreen;

    // Targets are world positions given by code; the moves work in the parent's space.
    auto targetsToLocal = [&]() -> bool {
        const Transform* parent = t.parent();
        // Converts m_to in place, so from here on its entries are local positions.
        for (Vector3& p : m_to)
            if (parent) p = parent->inverseTransformPoint(p);
        if (m_to.empty()) {
            GameDebug::LogError(DebugTag, m_agileName + ":" + agileData->name + " 没有设置 to 目标!");
            return false;
        }
        return true;
    };
    // Moves x and y at the same time, each with its own curve, which a single move tween could not
    // do. z stays as it is.
    auto xyz = [&](float x, float y) {
        platform::Sequence seq = Tweens::sequence();
        Tween tx = Tweens::moveLocalX(t, x, d);
        tx.setEase(r.curve);
        Tween ty = Tweens::moveLocalY(t, y, d);
        ty.setEase(r.curve1);
        seq.append(tx).join(ty);
        m_tweenPos = seq;
        FinishTween(m_tweenPos, r, false);
    };

    switch (r.posType) {
        case MoveType::MoveToRelativePos:
        case MoveType::MoveToTarget: {
            Vector3 s, e;
            if (r.posType == MoveType::MoveToRelativePos) {
                s = autoScreen ? GetToLocalPos(l, r.from) : l + r.from;
                e = autoScreen ? GetToLocalPos(l, r.to) : l + r.to;
            } else {
                // Leaves before the object is touched, so a step without a target neither moves it
                // nor builds a tween.
                if (!targetsToLocal()) return;
                s = l;
                e = m_to.front();
            }
            t.setLocalPosition(s);
            if (r.useCurve) {
                const Vector3 c = autoScreen ? GetToLocalPos(l, r.curveMoves) : l + r.curveMoves;
                m_tweenPos = Tweens::pathLocal(t, BezierUtils::GetBeizerList(s, c, e, kCurveSegments), d,
                                               platform::PathType::CatmullRom, kCurveSegments);
            } else if (r.posType == MoveType::MoveToRelativePos) {
                m_tweenPos = Tweens::moveLocal(t, e, d);
            } else {
                // Several targets become a path of straight lines through all of them; a single
                // one is a plain move to the first entry.
                if (m_to.size() >= 2)
                    m_tweenPos = Tweens::pathLocal(t, m_to, d, platform::PathType::Linear, kCurveSegments);
                else
                    m_tweenPos = Tweens::moveLocal(t, e, d);
                m_to.clear();
            }
            FinishTween(m_tweenPos, r, true);
            break;
        }
        case MoveType::MoveToShake:
            // For shake and punch, from is no start position: its x, cut to a whole number, and
            // its y are passed as settings of the effect, and to gives its vector.
            m_tweenPos = Tweens::shakePosition(t, d, r.to, static_cast<int>(r.from.x), r.from.y, true);
            FinishTween(m_tweenPos, r, true);
            break;
        case MoveType::MoveToPunch:
            m_tweenPos = Tweens::punchPosition(t, r.to, d, static_cast<int>(r.from.x), r.from.y);
            FinishTween(m_tweenPos, r, true);
            break;
        case MoveType::MoveToXYZ: xyz(r.to.x, r.to.y); break;
        case MoveType::MoveToXYZTarget:
            if (!targetsToLocal()) return;
            xyz(m_to.front().x, m_to.front().y);
            break;
        case MoveType::MoveToCircle: {
            Vector3 centre;
            std::vector<Vector3> points = BezierUtils::GetCirclePoint(Vector2(l.x, l.y), r.from.y, r.from.z, r.from.x,
                                                                      static_cast<int>(r.to.x), centre);
            if (points.empty()) {
                GameDebug::LogError(DebugTag, m_agileName + ":" + agileData->name + " circle direction must be 1 or -1");
                return;
            }
            // The time scale does not apply to circles.
            m_tweenPos = Tweens::pathLocal(t, std::move(points), r.duration, platform::PathType::CatmullRom,
                                           kCurveSegments);
            FinishTween(m_tweenPos, r, true);
            const float angle = r.from.y;
            const float dir = r.from.z;
            // The callback outlives this call, so it holds a reference it can test on every
            // update, and copies of the centre and the two numbers.
            Ref<Transform> ref(&t);
            m_tweenPos.onUpdate([ref, centre, angle, dir] {
                Transform* tr = ref.get();
                if (!tr) return;
                const Vector3 dv = tr->localPosition() - centre;
                // At the centre itself there is no direction, and 0/0 would put NaN into the
                // rotation.
                if (dv.x == 0.0f && dv.y == 0.0f) return;
                // atan only covers -90 to 90 degrees, so the left half needs another 180. For dv
                // (-1, 1) it gives -45, and with the additions 495 plus angle, the same as 135
                // plus angle. Adding 360 changes no direction.
                float z = std::atan(dv.y / dv.x) * 180.0f / static_cast<float>(std::numbers::pi) + angle + 360.0f;
                if (dv.x < 0.0f && dv.y != 0.0f)
                    z += 180.0f;
                else if (!(dv.x > 0.0f && dv.y > 0.0f))
                    z += 360.0f;
                // Running round the other way, the object faces the opposite direction, hence the
                // half turn.
                if (dir == -1.0f) z -= 180.0f;
                tr->setLocalEulerAngles(Vector3(0.0f, 0.0f, z));
            });
            break;
        }
    }
}

void UIAgileObject::BuildScale() {
    using ScaleType = TweenerData_Scale::ScaleType;
    const TweenerData_Scale& r = *agileData->scaleData;
    Transform& t = transform();
    const float d = r.duration * m_timeScale;
    auto xyz = [&](float x, float y) {
        platform::Sequence seq = Tweens::sequence();
        Tween tx = Tweens::scaleX(t, x, d);
        tx.setEase(r.curve);
        Tween ty = Tweens::scaleY(t, y, d);
        ty.setEase(r.curve1);
        seq.append(tx).join(ty);
        m_tweenScale = seq;
        FinishTween(m_tweenScale, r, false);
    };

    switch (r.scaleType) {
        case ScaleType::ScaleToRelativeValue: {
            // A zero from uses the saved scale, so an object currently shrunk to zero can still
            // grow. With originalScale (2, 2, 1) and to (1, 1, 1) it goes from zero to (2, 2, 1);
            // any other from multiplies the current scale.
            const Vector3 base = TweenerData::SameVector(r.from, Vector3::zero()) ? originalScale : t.localScale();
            t.setLocalScale(Vector3::scale(base, r.from));
            m_tweenScale = Tweens::scale(t, Vector3::scale(base, r.to), d);
            break;
        }
        case ScaleType::ScaleToTarget:
            t.setLocalScale(m_scaleFrom);
            m_tweenScale = Tweens::scale(t, m_scaleTo, d);
            // Back to the default, so a later ScaleToTarget step without a new target ends at
            // scale one.
            m_scaleTo = Vector3::one();
            break;
        case ScaleType::ScaleToShake:
            m_tweenScale = Tweens::shakeScale(t, d, r.to, static_cast<int>(r.from.x), r.from.y, true);
            break;
        case ScaleType::ScaleToPunch:
            m_tweenScale = Tweens::punchScale(t, r.to, d, static_cast<int>(r.from.x), r.from.y);
            break;
        case ScaleType::ScaleToEdge: return;  // no tween for this kind
        case ScaleType::ScaleToAbsoluteValue:
            t.setLocalScale(r.from);
            m_tweenScale = Tweens::scale(t, r.to, d);
            break;
        // Returns instead of breaking because xyz has already finished the sequence; the call
        // below the switch would lay r.curve over the curves of the two axes.
        case ScaleType::ScaleToXYZ: xyz(originalScale.x * r.to.x, originalScale.y * r.to.y); return;
        case ScaleType::ScaleToXYZTarget:
            if (m_to.empty()) return;
            xyz(m_to.front().x, m_to.front().y);
            return;
    }
    FinishTween(m_tweenScale, r, true);
}

void UIAgileObject::BuildRotate() {
    using RotateType = TweenerData_Rotation::RotateType;
    const TweenerData_Rotation& r = *agileData->rotateData;
    Transform& t = transform();
    const float d = r.duration * m_timeScale;
    // Taken before the start angle is set, so from and to are both offsets from the same rotation.
    const Vector3 a = t.localEulerAngles();

    switch (r.rotateType) {
        case RotateType::RotateToRelativeValue:
            t.setLocalEulerAngles(a + r.from);
            // FastBeyond360 keeps full turns: an end 720 degrees further on spins twice instead of
            // standing still.
            m_tweenRotate = Tweens::rotateLocal(t, a + r.to, d, platform::RotateMode::FastBeyond360);
            break;
        case RotateType::RotateToTarget:
            t.setLocalEulerAngles(m_rotateFrom);
            m_tweenRotate = Tweens::rotateLocal(t, m_rotateTo, d, platform::RotateMode::FastBeyond360);
            break;
        case RotateType::RotateToShake:
            m_tweenRotate = Tweens::shakeRotation(t, d, r.to, static_cast<int>(r.from.x), r.from.y, true);
            break;
        case RotateType::RotateToPunch:
            m_tweenRotate = Tweens::punchRotation(t, r.to, d, static_cast<int>(r.from.x), r.from.y);
            break;
        case RotateType::RotateToAbsoluteValue:
            t.setLocalEulerAngles(r.from);
            m_tweenRotate = Tweens::rotateLocal(t, r.to, d, platform::RotateMode::FastBeyond360);
            break;
        case RotateType::RotateToTargetNear:
            t.setLocalEulerAngles(m_rotateFrom);
            // Fast takes the short way round: from 350 to 10 degrees it turns 20 forward, not 340
            // back.
            m_tweenRotate = Tweens::rotateLocal(t, m_rotateTo, d, platform::RotateMode::Fast);
            break;
        case RotateType::RotateToTargetPosition: {
            const Vector3 q = ToScreen(t.position());
            const Vector3 target = ToScreen(m_rotateToPos);
            m_rotateToPos = Vector3::zero();
            const Vector2 dv(target.x - q.x, target.y - q.y);
            // The angle from straight up has no sign, so targets on the right are negated below:
            // dv (10, 0) gives -90, dv (-10, 0) gives 90. Coinciding points have no direction and
            // count as 0.
            float angle = dv.magnitude() < 1e-15f ? 0.0f : Vector2::angle(Vector2(0.0f, 1.0f), dv);
            if (dv.x > 0.0f) angle = -angle;
            // The z of the step's from wins; only when from is zero does the offset given by code
            // apply.
            const float offset = TweenerData::SameVector(r.from, Vector3::zero()) ? m_rotateOffset.z : r.from.z;
            m_tweenRotate =
                Tweens::rotateLocal(t, Vector3(0.0f, 0.0f, offset + angle), d, platform::RotateMode::Fast);
            break;
        }
    }
    FinishTween(m_tweenRotate, r, true);
}

void UIAgileObject::BuildAlpha() {
    // With nothing to fade there is no tween, and the channel stays empty.
    if (!m_canvasGroup && m_renders.empty() && m_graphics.empty()) return;
    const TweenerData_Alpha& r = *agileData->alphaData;
    // The tween reads its start through alphaGet, so m_alphaValue must hold from beforehand.
    // Applying it at once also shows the start value while the tween is paused or delayed.
    m_alphaValue = r.from;
    SetAlphaValue(m_alphaValue);
    // The tween's lambdas hold a Ref rather than this, so an update after the object is gone does
    // nothing.
    Ref<UIAgileObject> self(this);
    m_tweenAlpha = Tweens::to<float>(
        [self] { return self ? self->alphaGet() : 0.0f; },
        [self](float v) {
            if (UIAgileObject* o = self.get()) o->alphaSet(v);
        },
        r.to, r.duration * m_timeScale);
    // A tween built from a getter and setter knows no object of its own; this ties it to the
    // transform.
    m_tweenAlpha.setTarget(Ref<platform::Object>(&transform()));
    FinishTween(m_tweenAlpha, r, true);
}

void UIAgileObject::BuildColor() {
    // A canvas group alone is not enough here, unlike for alpha, as it has no colour to set.
    if (m_renders.empty() && m_graphics.empty()) return;
    const TweenerData_Color& r = *agileData->colorData;
    m_colorValue = r.from;
    SetColorValue(m_colorValue);
    Ref<UIAgileObject> self(this);
    m_tweenColor = Tweens::to<Color>(
        [self] { return self ? self->colorGet() : Color::white(); },
        [self](Color v) {
            if (UIAgileObject* o = self.get()) o->colorSet(v);
        },
        r.to, r.duration * m_timeScale);
    m_tweenColor.setTarget(Ref<platform::Object>(&transform()));
    FinishTween(m_tweenColor, r, true);
}

}  // namespace tovanest
