/*
 * Turns each Auto call into two steps: a TimedTaskUtils function builds an engine::TimedTask, then
 * Start passes it to the shared runner and returns the handle. Nothing is stored here between
 * calls. All but three of the member definitions come from macros, because the overloads of a
 * family differ only in target type, builder name and easing argument. Each expansion has to match
 * a declaration in the class exactly, so a changed parameter list must be changed in the macro and
 * in the header together.
 */
#include "util/tween/auto_extensions.h"

#include <utility>

#include "platform/tasks/timed_task_runner.h"

namespace ZBGameplay {
namespace {

// The one point where a built task meets the runner. The argument is complete before this function
// starts, so the TimedTaskUtils call has been made whether or not a runner exists.
engine::TaskHandle Start(engine::TimedTask task) {
    // Asked for anew on each call, so a runner that appears later serves later calls.
    engine::TimedTaskRunner* runner = engine::TimedTaskRunner::Instance();
    // With no runner the task is dropped when this function returns, nothing here calls its
    // finishedCallback, and the caller gets a default-constructed handle instead of an error. Code
    // that waits for the callback must allow for that.
    return runner ? runner->Run(std::move(task)) : engine::TaskHandle{};
}

}  // namespace

using engine::Color;
using engine::TaskHandle;
using engine::Vector3;

// The type and curve overloads differ only in the easing argument they pass on.
#define ZB_AUTO_TRANSFORM_TWEEN(Auto, Utils)                                                                           \
    TaskHandle AutoExtensions::Auto(engine::Transform* transform, Vector3 from, Vector3 to, float duration, Type type, \
                                    VectorCallback onValueChanged, Callback finishedCallback, bool clamp,              \
                                    bool unscaledTime) {                                                               \
        return Start(TimedTaskUtils::Utils(transform, from, to, duration, type, std::move(onValueChanged),             \
                                           std::move(finishedCallback), clamp, unscaledTime));                         \
    }                                                                                                                  \
    TaskHandle AutoExtensions::Auto(engine::Transform* transform, Vector3 from, Vector3 to, float duration,            \
                                    const Curve* curve, VectorCallback onValueChanged, Callback finishedCallback,      \
                                    bool clamp, bool unscaledTime) {                                                   \
        return Start(TimedTaskUtils::Utils(transform, from, to, duration, curve, std::move(onValueChanged),            \
                                           std::move(finishedCallback), clamp, unscaledTime));                         \
    }

// One line makes two definitions, one taking Type and one taking const Curve*. The macro parameter
// Utils replaces whole tokens only, so TimedTaskUtils stays intact and this line calls
// TimedTaskUtils::MoveTo. The first argument must be a declared member name, the second a builder
// name.
ZB_AUTO_TRANSFORM_TWEEN(AutoMoveTo, MoveTo)
ZB_AUTO_TRANSFORM_TWEEN(AutoMoveToLocal, MoveToLocal)
ZB_AUTO_TRANSFORM_TWEEN(AutoScaleTo, ScaleTo)
#undef ZB_AUTO_TRANSFORM_TWEEN

TaskHandle AutoExtensions::AutoRotate(engine::Transform* transform, Vector3 targetRot, float rotationSpeed, Type type,
                                      VectorCallback onValueChanged, Callback finishedCallback, bool unscaledTime) {
    // Does not fit ZB_AUTO_ROTATE_TO: it passes a speed in place of a duration and has no clamp,
    // so the single flag after the callbacks is unscaledTime.
    return Start(TimedTaskUtils::Rotate(transform, targetRot, rotationSpeed, type, std::move(onValueChanged),
                                        std::move(finishedCallback), unscaledTime));
}
// No macro ties this to the Type overload above, so a change to either signature or body has to be
// repeated in the other by hand.
TaskHandle AutoExtensions::AutoRotate(engine::Transform* transform, Vector3 targetRot, float rotationSpeed,
                                      const Curve* curve, VectorCallback onValueChanged, Callback finishedCallback,
                                      bool unscaledTime) {
    // The callbacks are by-value parameters, so moving them on avoids another copy without
    // touching the caller's own objects. The curve goes on as the raw pointer received.
    return Start(TimedTaskUtils::Rotate(transform, targetRot, rotationSpeed, curve, std::move(onValueChanged),
                                        std::move(finishedCallback), unscaledTime));
}

// Unlike the transform macro this has no start value, so the builder gets four arguments before
// the callbacks (transform, target, duration, easing) where MoveTo gets five.
#define ZB_AUTO_ROTATE_TO(Auto, Utils)                                                                            \
    TaskHandle AutoExtensions::Auto(engine::Transform* transform, Vector3 targetRot, float duration, Type type,   \
                                    VectorCallback onValueChanged, Callback finishedCallback, bool clamp,         \
                                    bool unscaledTime) {                                                          \
        return Start(TimedTaskUtils::Utils(transform, targetRot, duration, type, std::move(onValueChanged),       \
                                           std::move(finishedCallback), clamp, unscaledTime));                    \
    }                                                                                                             \
    TaskHandle AutoExtensions::Auto(engine::Transform* transform, Vector3 targetRot, float duration,              \
                                    const Curve* curve, VectorCallback onValueChanged, Callback finishedCallback, \
                                    bool clamp, bool unscaledTime) {                                              \
        return Start(TimedTaskUtils::Utils(transform, targetRot, duration, curve, std::move(onValueChanged),      \
                                           std::move(finishedCallback), clamp, unscaledTime));                    \
    }

// Expands to both AutoRotateTo overloads, told apart by their fourth parameter. No semicolon
// follows, since the expansion ends with the closing brace of a function body.
ZB_AUTO_ROTATE_TO(AutoRotateTo, RotateTo)
ZB_AUTO_ROTATE_TO(AutoRotateToLocal, RotateToLocal)
#undef ZB_AUTO_ROTATE_TO

#define ZB_AUTO_COLOUR(Target, Utils)                                                                                \
    TaskHandle AutoExtensions::AutoLerpColourTo(Target target, Color startColour, Color endColour, float duration,   \
                                                Type type, ColourCallback onValueChanged, Callback finishedCallback, \
                                                bool clamp, bool unscaledTime) {                                     \
        return Start(TimedTaskUtils::Utils(std::move(target), startColour, endColour, duration, type,                \
                                           std::move(onValueChanged), std::move(finishedCallback), clamp,            \
                                           unscaledTime));                                                           \
    }                                                                                                                \
    TaskHandle AutoExtensions::AutoLerpColourTo(Target target, Color startColour, Color endColour, float duration,   \
                                                const Curve* curve, ColourCallback onValueChanged,                   \
                                                Callback finishedCallback, bool clamp, bool unscaledTime) {          \
        return Start(TimedTaskUtils::Utils(std::move(target), startColour, endColour, duration, curve,               \
                                           std::move(onValueChanged), std::move(finishedCallback), clamp,            \
                                           unscaledTime));                                                           \
    }

ZB_AUTO_COLOUR(engine::Graphic*, LerpGraphicColour)
ZB_AUTO_COLOUR(engine::SpriteRenderer*, LerpSpriteColour)
ZB_AUTO_COLOUR(MaterialPtr, LerpMaterialColour)
ZB_AUTO_COLOUR(engine::Renderer*, LerpRendererColour)
#undef ZB_AUTO_COLOUR

#define ZB_AUTO_ALPHA(Target)                                                                                      \
    TaskHandle AutoExtensions::AutoLerpAlphaTo(Target target, float startAlpha, float endAlpha, float duration,    \
                                               Type type, FloatCallback onValueChanged, Callback finishedCallback, \
                                               bool clamp, bool unscaledTime) {                                    \
        return Start(TimedTaskUtils::LerpAlpha(std::move(target), startAlpha, endAlpha, duration, type,            \
                                               std::move(onValueChanged), std::move(finishedCallback), clamp,      \
                                               unscaledTime));                                                     \
    }                                                                                                              \
    TaskHandle AutoExtensions::AutoLerpAlphaTo(Target target, float startAlpha, float endAlpha, float duration,    \
                                               const Curve* curve, FloatCallback onValueChanged,                   \
                                               Callback finishedCallback, bool clamp, bool unscaledTime) {         \
        return Start(TimedTaskUtils::LerpAlpha(std::move(target), startAlpha, endAlpha, duration, curve,           \
                                               std::move(onValueChanged), std::move(finishedCallback), clamp,      \
                                               unscaledTime));                                                     \
    }

ZB_AUTO_ALPHA(engine::Graphic*)
ZB_AUTO_ALPHA(MaterialPtr)
ZB_AUTO_ALPHA(engine::Renderer*)
ZB_AUTO_ALPHA(engine::CanvasGroup*)
#undef ZB_AUTO_ALPHA

TaskHandle AutoExtensions::AutoLerpTo(float startValue, float endValue, float duration,
                                      FloatCallback valueChangedCallback, Callback finishedCallback, Type type,
                                      bool clamp) {
    // The callbacks come before type here, the reverse of the other tweens. The closing false is
    // fixed, which is what holds this tween to game time; a caller who needs the other clock has
    // to build the task with LerpFloat and run it.
    return Start(TimedTaskUtils::LerpFloat(startValue, endValue, duration, std::move(valueChangedCallback),
                                           std::move(finishedCallback), type, clamp, false));
}

}  // namespace ZBGameplay
