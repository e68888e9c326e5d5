#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"

namespace platform {

class Camera;
class CanvasGroup;
class Graphic;
class Material;
class RichLabel;
class SpriteRenderer;
class Transform;
class UiImage;
class WorldRichLabel;

// How a rotation tween turns: Fast takes the shortest signed difference on each Euler axis;
// FastBeyond360 goes linearly from the start angles to the given ones, so 0 to 360 is a full turn.
enum class RotateMode { Fast, FastBeyond360 };

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                     std::is_same_v<T, Color>;

// The tween engine's factories and global controls. Every factory makes a tween of the current
// runtime that starts at the next tween step (unless paused before it) and reads its start values
// when play begins, after the delay. Transform tweens hold their transform as the target: when it
// is destroyed they die silently. Default ease: OutQuad. The factories need a current runtime
// (std::logic_error otherwise); the global controls do nothing without one.
class Tweens {
public:
    // --- generic -----------------------------------------------------------------------------
    // From getter() (read when play begins) to `end`, shown through setter.
    template <TweenValue T>
    static Tween to(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration);

    // --- transforms ----------------------------------------------------------------------------
    static Tween moveLocal(Transform& transform, Vector3 end, float duration);
    static Tween moveLocalX(Transform& transform, float endX, float duration);
    static Tween moveLocalY(Transform& transform, float endY, float duration);
    static Tween move(Transform& transform, Vector3 end, float duration);
    // Along a path from the current (local or world) position through `points`.
    static Tween pathLocal(Transform& transform, std::vector<Vector3> points, float duration,
                           PathType type = PathType::Linear, int resolution = 10);
    static Tween path(Transform& transform, std::vector<Vector3> points, float duration,
                      PathType type = PathType::Linear, int resolution = 10);
    static Tween scale(Transform& transform, Vector3 end, float duration);
    static Tween scaleX(Transform& transform, float endX, float duration);
    static Tween scaleY(Transform& transform, float endY, float duration);
    // The local Euler angles, in degrees.
    static Tween rotateLocal(Transform& transform, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
    // Oscillations around the start value that end exactly on it. randomness in degrees (0..180).
    static Tween shakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween shakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween shakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    // A kick by `punch` that swings back `vibrato` times, by `elasticity` (0..1) of each swing.
    static Tween punchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween punchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween punchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);

    // --- rect transforms (an error and no tween for a plain transform) ---------------------------
    static Tween anchorPos(Transform& rect, Vector2 end, float duration);
    static Tween anchorPosX(Transform& rect, float endX, float duration);
    static Tween anchorPosY(Transform& rect, float endY, float duration);

    // --- fades and colours (the target is the component or material) --------------------------
    // fade moves only the alpha; a canvas group's alpha stays within 0..1.
    static Tween fade(Graphic& graphic, float endAlpha, float duration);
    static Tween fade(CanvasGroup& group, float endAlpha, float duration);
    static Tween fade(SpriteRenderer& renderer, float endAlpha, float duration);
    static Tween color(Graphic& graphic, Color end, float duration);
    static Tween color(SpriteRenderer& renderer, Color end, float duration);
    static Tween color(Material& material, Color end, float duration);

    // --- others -------------------------------------------------------------------------------
    static Tween fillAmount(UiImage& image, float end, float duration);
    static Tween orthoSize(Camera& camera, float end, float duration);
    // Types `value` into the label: at progress p it shows the first floor(p * n) of its n
    // visible code points (see RichTextReveal; without richText markup counts as text). The
    // last value shown is `value` exactly.
    static Tween text(RichLabel& label, std::string value, float duration, bool richText = true);
    static Tween text(WorldRichLabel& label, std::string value, float duration, bool richText = true);

    // --- sequences -----------------------------------------------------------------------------
    static Sequence sequence();

    // --- global controls -------------------------------------------------------------------------
    // Each returns the number of tweens killed.
    static int killAll(bool complete = false);
    static int kill(Ref<Object> target, bool complete = false);
    // Pool sizes are not needed here; kept so start-up code can call it.
    static void setCapacity(int tweeners, int sequences);
    // Top-level tweens alive (playing, paused or complete and kept).
    static int activeCount();
};

}  // namespace platform
