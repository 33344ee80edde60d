/*
 * Declares a stateless front for tweens that begin as soon as they are requested. A call names a
 * target, its values and a duration or speed, then picks the easing by type or by curve; the
 * definition builds the matching task and hands it straight to the runner. The returned handle is
 * the caller's link back to that tween, because the class keeps no record of what it has started.
 * If there is no runner, the handle is a default-constructed one.
 */
#pragma once
// The tweens of TimedTaskUtils, started at once on the shared TimedTaskRunner, so
// they run on whatever the caller's own lifetime; each returns the runner's handle
// (stop it with TimedTaskRunner::Instance()->Stop). Parameters and defaults are
// those of the TimedTaskUtils member each one calls.
#include "platform/core/component.h"
#include "util/tween/timed_task_utils.h"

namespace ZBGameplay {

// The members are all static and there is no data, so no instance is needed. The aliases are those
// of TimedTaskUtils, so a callback or curve made for one class fits the other. Default arguments
// stand only in these declarations; the definitions repeat the signatures without them.
class AutoExtensions {
public:
    using Callback = TimedTaskUtils::Callback;
    using FloatCallback = TimedTaskUtils::FloatCallback;
    using VectorCallback = TimedTaskUtils::VectorCallback;
    using ColourCallback = TimedTaskUtils::ColourCallback;
    using Curve = TimedTaskUtils::Curve;
    using Type = ZBEase::Type;
    using MaterialPtr = TimedTaskUtils::MaterialPtr;

    // The easing type has a default and the other overload's curve has none, so a call that stops
    // after duration resolves here, with linear easing, clamping and game time.
    static engine::TaskHandle AutoMoveTo(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                         float duration, Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                         Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // The pointer is forwarded as it is; a null curve is not replaced by linear easing at this
    // level.
    static engine::TaskHandle AutoMoveTo(engine::Transform* transform, engine::Vector3 origin, engine::Vector3 target,
                                         float duration, const Curve* curve, VectorCallback onValueChanged = {},
                                         Callback finishedCallback = {}, bool clamp = true, bool unscaledTime = false);
    // Takes the same argument types as AutoMoveTo, so mixing up the two still compiles; only the
    // builder called differs.
    static engine::TaskHandle AutoMoveToLocal(engine::Transform* transform, engine::Vector3 origin,
                                              engine::Vector3 target, float duration, Type type = ZBEase::LINEAR,
                                              VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                              bool clamp = true, bool unscaledTime = false);
    // Setting unscaledTime means writing out what precedes it: curve, {}, {}, true, true gives no
    // callbacks, clamping and unscaled time.
    static engine::TaskHandle AutoMoveToLocal(engine::Transform* transform, engine::Vector3 origin,
                                              engine::Vector3 target, float duration, const Curve* curve,
                                              VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                              bool clamp = true, bool unscaledTime = false);
    // Both scales are vectors, so doubling a normal-sized object goes from (1, 1, 1) to (2, 2, 2).
    static engine::TaskHandle AutoScaleTo(engine::Transform* transform, engine::Vector3 startScale,
                                          engine::Vector3 endScale, float duration, Type type = ZBEase::LINEAR,
                                          VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                          bool clamp = true, bool unscaledTime = false);
    // A caller who wants only finishedCallback puts {} in the onValueChanged slot before it.
    static engine::TaskHandle AutoScaleTo(engine::Transform* transform, engine::Vector3 startScale,
                                          engine::Vector3 endScale, float duration, const Curve* curve,
                                          VectorCallback onValueChanged = {}, Callback finishedCallback = {},
                                          bool clamp = true, bool unscaledTime = false);
    // rotationSpeed sits where AutoRotateTo has duration, and both are floats: 90.0f is a speed
    // here but a length of time there.
    static engine::TaskHandle AutoRotate(engine::Transform* transform, engine::Vector3 targetRot, float rotationSpeed,
                                         Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                         Callback finishedCallback = {}, bool unscaledTime = false);
    // Ending a call with curve, {}, {}, true sets unscaledTime here but clamp in AutoRotateTo, so
    // check the flags when changing one into the other.
    static engine::TaskHandle AutoRotate(engine::Transform* transform, engine::Vector3 targetRot, float rotationSpeed,
                                         const Curve* curve, VectorCallback onValueChanged = {},
                                         Callback finishedCallback = {}, bool unscaledTime = false);
    // Only the target rotation is passed, unlike the move and scale tweens, so the caller cannot
    // choose the start through this signature.
    static engine::TaskHandle AutoRotateTo(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                           Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                           Callback finishedCallback = {}, bool clamp = true,
                                           bool unscaledTime = false);
    // Swapping an easing type for a curve changes only the fourth argument; the callbacks and
    // flags keep their positions and defaults.
    static engine::TaskHandle AutoRotateTo(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                           const Curve* curve, VectorCallback onValueChanged = {},
                                           Callback finishedCallback = {}, bool clamp = true,
                                           bool unscaledTime = false);
    // No conversion to local space happens on the way: targetRot goes to RotateToLocal exactly as
    // given.
    static engine::TaskHandle AutoRotateToLocal(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                                Type type = ZBEase::LINEAR, VectorCallback onValueChanged = {},
                                                Callback finishedCallback = {}, bool clamp = true,
                                                bool unscaledTime = false);
    // This class does not track tweens that overlap on one transform, so keep the handle if a
    // later rotation is to replace this one.
    static engine::TaskHandle AutoRotateToLocal(engine::Transform* transform, engine::Vector3 targetRot, float duration,
                                                const Curve* curve, VectorCallback onValueChanged = {},
                                                Callback finishedCallback = {}, bool clamp = true,
                                                bool unscaledTime = false);

    // Colour of a graphic, a sprite, a material, or a renderer's own material.
    static engine::TaskHandle AutoLerpColourTo(engine::Graphic* graphic, engine::Color startColour,
                                               engine::Color endColour, float duration, Type type = ZBEase::LINEAR,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);
    // The static type of the first argument picks the overload. A bare nullptr fits several
    // pointer types and does not compile, so a null target needs a typed pointer.
    static engine::TaskHandle AutoLerpColourTo(engine::Graphic* graphic, engine::Color startColour,
                                               engine::Color endColour, float duration, const Curve* curve,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);
    // A variable declared as SpriteRenderer* matches this overload exactly, ahead of any that
    // would need a pointer conversion, and so reaches LerpSpriteColour.
    static engine::TaskHandle AutoLerpColourTo(engine::SpriteRenderer* sprite, engine::Color startColour,
                                               engine::Color endColour, float duration, Type type = ZBEase::LINEAR,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);
    // The start colour is not read from the sprite here, so carrying on from a tween stopped
    // halfway means passing the colour it had reached.
    static engine::TaskHandle AutoLerpColourTo(engine::SpriteRenderer* sprite, engine::Color startColour,
                                               engine::Color endColour, float duration, const Curve* curve,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);
    // The material pointer is taken by value and moved on to the builder, so passing a named
    // variable leaves that variable unchanged.
    static engine::TaskHandle AutoLerpColourTo(MaterialPtr material, engine::Color startColour, engine::Color endColour,
                                               float duration, Type type = ZBEase::LINEAR,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);
    // Both ends have the same type, so reversed colours still compile and run the tween backwards.
    static engine::TaskHandle AutoLerpColourTo(MaterialPtr material, engine::Color startColour, engine::Color endColour,
                                               float duration, const Curve* curve, ColourCallback onValueChanged = {},
                                               Callback finishedCallback = {}, bool clamp = true,
                                               bool unscaledTime = false);
    // Takes the renderer itself, so the caller need not fetch a material first.
    static engine::TaskHandle AutoLerpColourTo(engine::Renderer* renderer, engine::Color startColour,
                                               engine::Color endColour, float duration, Type type = ZBEase::LINEAR,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);
    // The callback slot takes a ColourCallback, where the alpha tweens declare a FloatCallback.
    static engine::TaskHandle AutoLerpColourTo(engine::Renderer* renderer, engine::Color startColour,
                                               engine::Color endColour, float duration, const Curve* curve,
                                               ColourCallback onValueChanged = {}, Callback finishedCallback = {},
                                               bool clamp = true, bool unscaledTime = false);

    // Alpha of a graphic, a material, a renderer's material or a canvas group.
    static engine::TaskHandle AutoLerpAlphaTo(engine::Graphic* graphic, float startAlpha, float endAlpha,
                                              float duration, Type type = ZBEase::LINEAR,
                                              FloatCallback onValueChanged = {}, Callback finishedCallback = {},
                                              bool clamp = true, bool unscaledTime = false);
    // Three floats stand in a row: 1.0f, 0.0f, 0.5f means from alpha 1 to alpha 0 with a duration
    // of 0.5.
    static engine::TaskHandle AutoLerpAlphaTo(engine::Graphic* graphic, float startAlpha, float endAlpha,
                                              float duration, const Curve* curve, FloatCallback onValueChanged = {},
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);
    // The colour tweens use a differently named builder for each target; the alpha ones all call
    // LerpAlpha, where the target type selects the version again.
    static engine::TaskHandle AutoLerpAlphaTo(MaterialPtr material, float startAlpha, float endAlpha, float duration,
                                              Type type = ZBEase::LINEAR, FloatCallback onValueChanged = {},
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);
    // Ending a call with curve, {}, {}, false turns off clamping alone, since unscaledTime comes
    // last and keeps its default.
    static engine::TaskHandle AutoLerpAlphaTo(MaterialPtr material, float startAlpha, float endAlpha, float duration,
                                              const Curve* curve, FloatCallback onValueChanged = {},
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);
    // There is no SpriteRenderer* overload for alpha, so a sprite is accepted only if its pointer
    // converts to one of the listed types.
    static engine::TaskHandle AutoLerpAlphaTo(engine::Renderer* renderer, float startAlpha, float endAlpha,
                                              float duration, Type type = ZBEase::LINEAR,
                                              FloatCallback onValueChanged = {}, Callback finishedCallback = {},
                                              bool clamp = true, bool unscaledTime = false);
    // Two calls in a row start two tweens together. To fade in and then out, make the second call
    // from the first one's finishedCallback.
    static engine::TaskHandle AutoLerpAlphaTo(engine::Renderer* renderer, float startAlpha, float endAlpha,
                                              float duration, const Curve* curve, FloatCallback onValueChanged = {},
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);
    // A canvas group can be tweened by alpha only; AutoLerpColourTo has no overload for it.
    static engine::TaskHandle AutoLerpAlphaTo(engine::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                              float duration, Type type = ZBEase::LINEAR,
                                              FloatCallback onValueChanged = {}, Callback finishedCallback = {},
                                              bool clamp = true, bool unscaledTime = false);
    // Four targets with two easings each make eight alpha overloads; a new target needs a pair of
    // declarations here and one more ZB_AUTO_ALPHA line.
    static engine::TaskHandle AutoLerpAlphaTo(engine::CanvasGroup* canvasGroup, float startAlpha, float endAlpha,
                                              float duration, const Curve* curve, FloatCallback onValueChanged = {},
                                              Callback finishedCallback = {}, bool clamp = true,
                                              bool unscaledTime = false);

    // A float tween in game time. Unlike LerpFloat, finishedCallback must be given
    // (an empty one is allowed) and there is no curve or unscaledTime.
    static engine::TaskHandle AutoLerpTo(float startValue, float endValue, float duration,
                                         FloatCallback valueChangedCallback, Callback finishedCallback,
                                         Type type = ZBEase::LINEAR, bool clamp = true);
};

}  // namespace ZBGameplay
