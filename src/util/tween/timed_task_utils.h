#pragma once
// Factories of small timed behaviours: wait, then call back; or move, scale,
// rotate, fade or recolour something over a duration along an easing curve.
// Each returns a new task that has not started: start it on a component (which
// then stops it when it goes away) or on the shared TimedTaskRunner, and stop it
// there to cut it short. A stopped task leaves its target at the value of its last
// step and calls nothing more.
//
// Timing of the duration tweens: every step, the first included, adds one frame's
// delta time (real when unscaledTime) before computing the value, and the task
// ends (writing the exact end value for the transform tweens, then calling
// finishedCallback) on the step after the one in which the elapsed time first
// passed the duration. With clamp the progress and the eased progress are kept
// within 0 to 1; without it, overshooting curves overshoot.
//
// Easing comes either as a ZBEase::Type or as an animation curve (null means
// linear). A curve is copied when the factory is called, so the caller's curve
// need not outlive the task. In the curve overloads the curve has no default, so
// a call that leaves out the easing always means the type overload.
//
// Targets are checked every step: a transform whose object has been destroyed
// ends its task (logged, no callbacks), a destroyed graphic, sprite, renderer or
// canvas group is simply no longer written. Colour tweens of a material hold the
// material alive.
#include <functional>
#include <memory>

#include "platform/anim/animation_curve.h"
#include "platform/core/color.h"
#include "platform/core/vector.h"
#include "platform/tasks/timed_task.h"
#include "util/tween/zb_ease.h"

namespace engine {
class Transform;
class Graphic;
class SpriteRenderer;
class Renderer;
class CanvasGroup;
class Material;
}  // namespace engine

namespace ZBGameplay {

class TimedTaskUtils {
public:
    using Callback = std::function<void()>;
    using FloatCallback = std::function<void(float)>;
    using VectorCallback = std::function<void(engine::Vector3)>;
    using ColourCallback = std::function<void(engine::Color)>;
    using Curve = engine::AnimationCurve;
    using Type = ZBEase::Type;
    using MaterialPtr = std::shared_ptr<engine::Material>;

    // ---- Waits --------------------------------------------------------------
    // Waits delayInSeconds of game (scaled) time, then calls finishedCallback.
    static engine::TimedTask Delay(float delayInSeconds, Callback finishedCallback = {});
    // The same in real time: keeps counting while the game is paused.
    static engine::TimedTask DelayRealtime(float delayInSeconds, Callback finishedCallback = {});
    // Waits `frames` frames; with frames <= 0 it calls back in its first step.
    static engine::TimedTask WaitFrames(int frames, Callback finishedCallback = {});
    // Calls back at the end of the current frame, after drawing.
    static engine::TimedTask WaitForEndOfFrame(Callback finishedCallback = {});

    // ---- Transform tweens (onValueChanged receives the value written) -------
    // World position from origin to target.
    static engine::TimedTask MoveTo(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                    float duration, Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                    Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask MoveTo(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                    float duration, const Curve* curve, VectorCallback onValueChanged = {},
                                    Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // Local position from origin to target.
    static engine::TimedTask MoveToLocal(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                         float duration, Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                         Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask MoveToLocal(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                         float duration, const Curve* curve, VectorCallback onValueChanged = {},
                                         Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // Local scale from startScale to endScale.
    static engine::TimedTask ScaleTo(engine::Transform* transform, engine::Vector3 startScale, engine::Vector3 endScale,
                                     float duration, Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                     Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask ScaleTo(engine::Transform* transform, engine::Vector3 startScale, engine::Vector3 endScale,
                                     float duration, const Curve* curve, VectorCallback onValueChanged = {},
                                     Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // Turns the world rotation to targetRot (Euler degrees) at rotationSpeed shares
    // of the whole turn per second: it takes 1 / rotationSpeed seconds whatever the
    // angle. The first step writes the start; onValueChanged receives the
    // transform's new world Euler angles after each write but the final one,
    // which sets targetRot exactly and calls finishedCallback.
    static engine::TimedTask Rotate(engine::Transform* transform, engine::Vector3 targetRot, float rotationSpeed,
                                    Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                    Callback finishedCallback = {}, bool unscaledTime = false);
    static engine::TimedTask Rotate(engine::Transform* transform, engine::Vector3 targetRot, float rotationSpeed,
                                    const Curve* curve, VectorCallback onValueChanged = {},
                                    Callback finishedCallback = {}, bool unscaledTime = false);
    // Turns the world (or local) rotation from where it is at the first step to
    // targetRot (Euler degrees) over duration; onValueChanged receives the Euler
    // angles of the interpolated rotation.
    static engine::TimedTask RotateTo(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                      Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                      Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask RotateTo(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                      const Curve* curve, VectorCallback onValueChanged = {},
                                      Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask RotateToLocal(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                           Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                           Callback finishedCallback = {}, bool clamp = true,
                                           bool unscaledTime = false);
    static engine::TimedTask RotateToLocal(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                           const Curve* curve, VectorCallback onValueChanged = {},
                                           Callback finishedCallback = {}, bool clamp = true,
                                           bool unscaledTime = false);

    // ---- Value tweens: they write nothing; the callback is required ---------
    static engine::TimedTask LerpFloat(float startValue, float endValue, float duration,
                                       FloatCallback valueChangedCallback, Callback finishedCallback = {},
                                       Type type = ZBEase::LINEAR, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpFloat(float startValue, float endValue, float duration,
                                       FloatCallback valueChangedCallback, Callback finishedCallback,
                                       const Curve* curve, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpVector(engine::Vector3 startValue, engine::Vector3 endValue, float duration,
                                        VectorCallback valueChangedCallback, Type type = ZBEase::LINEAR,
                                        Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpVector(engine::Vector3 startValue, engine::Vector3 endValue, float duration,
                                        VectorCallback valueChangedCallback, const Curve* curve,
                                        Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // Colours are interpolated channel by channel.
    static engine::TimedTask LerpColour(engine::Color startColour, engine::Color endColour, float duration,
                                        ColourCallback valueChangedCallback, Type type = ZBEase::LINEAR,
                                        Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpColour(engine::Color startColour, engine::Color endColour, float duration,
                                        ColourCallback valueChangedCallback, const Curve* curve,
                                        Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);

    // ---- Colour of a target: written each step, then onValueChanged ---------
    static engine::TimedTask LerpGraphicColour(engine::Graphic* graphic, engine::Color startColour,
                                               engine::Color endColour, float duration, Type type = ZBEase::LINEAR,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpGraphicColour(engine::Graphic* graphic, engine::Color startColour,
                                               engine::Color endColour, float duration, const Curve* curve,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpSpriteColour(engine::SpriteRenderer* sprite, engine::Color startColour,
                                              engine::Color endColour, float duration, Type type = ZBEase::LINEAR,
                                              ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                              bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpSpriteColour(engine::SpriteRenderer* sprite, engine::Color startColour,
                                              engine::Color endColour, float duration, const Curve* curve,
                                              ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                              bool clamp = true, bool unscaledTime = false);
    // The material's main colour.
    static engine::TimedTask LerpMaterialColour(MaterialPtr material, engine::Color startColour,
                                                engine::Color endColour, float duration, Type type = ZBEase::LINEAR,
                                                ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                                bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpMaterialColour(MaterialPtr material, engine::Color startColour,
                                                engine::Color endColour, float duration, const Curve* curve,
                                                ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                                bool clamp = true, bool unscaledTime = false);
    // LerpMaterialColour on the renderer's own material, taken (and created if
    // need be) when this is called.
    static engine::TimedTask LerpRendererColour(engine::Renderer* renderer, engine::Color startColour,
                                                engine::Color endColour, float duration, Type type = ZBEase::LINEAR,
                                                ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                                bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpRendererColour(engine::Renderer* renderer, engine::Color startColour,
                                                engine::Color endColour, float duration, const Curve* curve,
                                                ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                                bool clamp = true, bool unscaledTime = false);

    // ---- Alpha ---------------------------------------------------------------
    // Reports r, g, b of color with the alpha eased from startAlpha to endAlpha.
    static engine::TimedTask LerpAlpha(engine::Color color, float startAlpha, float endAlpha, float duration,
                                       ColourCallback valueChangedCallback, Type type = ZBEase::LINEAR,
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpAlpha(engine::Color color, float startAlpha, float endAlpha, float duration,
                                       ColourCallback valueChangedCallback, const Curve* curve,
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // The target overloads keep the r, g, b the target has when this is called,
    // write the colour with the eased alpha each step and pass the alpha on.
    static engine::TimedTask LerpAlpha(engine::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                                       Type type = ZBEase::LINEAR, FloatCallback onValueChanged = {},
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpAlpha(engine::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                                       const Curve* curve, FloatCallback onValueChanged = {},
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpAlpha(MaterialPtr material, float startAlpha, float endAlpha, float duration,
                                       Type type = ZBEase::LINEAR, FloatCallback onValueChanged = {},
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpAlpha(MaterialPtr material, float startAlpha, float endAlpha, float duration,
                                       const Curve* curve, FloatCallback onValueChanged = {},
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // Each step writes to whatever material the renderer's material() gives then.
    static engine::TimedTask LerpAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                                       Type type = ZBEase::LINEAR, FloatCallback onValueChanged = {},
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                                       const Curve* curve, FloatCallback onValueChanged = {},
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // The group's alpha; the easing is resolved when this is called.
    static engine::TimedTask LerpAlpha(engine::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                       float duration, Type type = ZBEase::LINEAR, FloatCallback onValueChanged = {},
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    static engine::TimedTask LerpAlpha(engine::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                       float duration, const Curve* curve, FloatCallback onValueChanged = {},
                                       Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);

    // ---- Building blocks with a ready ease function ------------------------
    // The transform must still exist when the task takes its first step.
    static engine::TimedTask MoveToInternal(bool isLocal, engine::Transform* transform, engine::Vector3 origin,
                                            engine::Vector3 target, float duration, EaseFunction function,
                                            VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                            bool unscaledTime);
    static engine::TimedTask ScaleToInternal(engine::Transform* transform, engine::Vector3 startScale,
                                             engine::Vector3 endScale, float duration, EaseFunction function,
                                             VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                             bool unscaledTime);
    static engine::TimedTask RotateInternal(engine::Transform* transform, engine::Vector3 targetRot,
                                            float rotationSpeed, EaseFunction function, VectorCallback onValueChanged,
                                            Callback finishedCallback, bool unscaledTime);
    static engine::TimedTask RotateToInternal(bool isLocal, engine::Transform* transform, engine::Vector3 targetRot,
                                              float duration, EaseFunction function, VectorCallback onValueChanged,
                                              Callback finishedCallback, bool clamp, bool unscaledTime);
    static engine::TimedTask LerpFloatInternal(float startValue, float endValue, float duration, EaseFunction function,
                                               FloatCallback valueChangedCallback, Callback finishedCallback,
                                               bool clamp, bool unscaledTime);
    static engine::TimedTask LerpVectorInternal(engine::Vector3 startValue, engine::Vector3 endValue, float duration,
                                                EaseFunction function, VectorCallback valueChangedCallback,
                                                Callback finishedCallback, bool clamp, bool unscaledTime);
    static engine::TimedTask LerpColourInternal(engine::Color startColour, engine::Color endColour, float duration,
                                                EaseFunction function, ColourCallback valueChangedCallback,
                                                Callback finishedCallback, bool clamp, bool unscaledTime);
};

}  // namespace ZBGameplay
