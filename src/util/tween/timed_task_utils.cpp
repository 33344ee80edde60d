/*
 * Runs tweens of transforms, colours, alphas and plain values as coroutines that advance once per
 * frame, plus a few simple waits. The public overloads capture the target and an Easing at the
 * call and hand them to a shared helper, which awaits or returns the tween itself. Moves, scales
 * and value tweens end in DurationTween, which passes each value to a sink; the rotations have two
 * loops of their own. Scene objects are kept by handle between frames, since they can be destroyed
 * while a tween is suspended. Target colours and alphas are written before the caller's callback
 * hears of them.
 */
#include "util/tween/timed_task_utils.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/mathf.h"
#include "platform/core/quaternion.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace ZBGameplay {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Quaternion;
using engine::TimedTask;
using engine::Vector3;
using Callback = TimedTaskUtils::Callback;
using VectorCallback = TimedTaskUtils::VectorCallback;
using ColourCallback = TimedTaskUtils::ColourCallback;
using FloatCallback = TimedTaskUtils::FloatCallback;

// How a public tween was asked to ease. Kept until its first step turns it into
// the one ease function the task uses; a curve is a copy taken at the call.
struct Easing {
    // Also the fallback for the curve overloads: a null curve pointer leaves this default in
    // place, so the tween runs linearly.
    ZBEase::Type type = ZBEase::LINEAR;
    std::optional<engine::AnimationCurve> curve;

    static Easing Of(ZBEase::Type type) { return {type, std::nullopt}; }
    static Easing Of(const engine::AnimationCurve* curve) {
        Easing e;
        if (curve) e.curve = *curve;
        return e;
    }
    // Uses the Easing up: the curve is moved into the returned function, which then owns it for as
    // long as the tween runs. That is why it can only be called on an rvalue, and once. A stored
    // curve takes precedence over type.
    EaseFunction Resolve() && {
        if (!curve) return ZBEase::GetEase(type);
        return [c = std::move(*curve)](float x) { return c.Evaluate(x); };
    }
};

// Gives the tweens a clock they can hold by reference for their whole life and read again each
// frame. Without a current world they get a default Time; it is static so that the reference stays
// valid while a tween is suspended.
const engine::Time& FrameClock() {
    static const engine::Time kStopped{};
    engine::World* world = engine::World::Current();
    return world ? world->time() : kStopped;
}

// The loops call this once per pass, so each step uses the delta of the current frame and not one
// stored at the start.
float FrameDelta(const engine::Time& time, bool unscaledTime) {
    return unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
}

// Progress of a duration tween. A tween of no length is complete at once, rather
// than dividing by zero (which gives NaN when no time has passed either).
float Progress(float elapsed, float duration, bool clamp) {
    // The test is negated so that a NaN duration ends up here too, as a comparison with NaN is
    // false. Negative durations also count as complete.
    if (!(duration > 0.0f)) return 1.0f;
    const float t = elapsed / duration;
    // Without clamp the result may pass 1: 1.25 s into a tween of 1 s gives 1.25, and the ease
    // function receives that number as it is.
    return clamp ? engine::Mathf::Clamp01(t) : t;
}

// Three overloads under one name let DurationTween blend any of its value types with the same
// line. All of them are unclamped, because DurationTween itself decides whether the eased value is
// held to 0..1.
float LerpValue(float a, float b, float e) { return engine::Mathf::LerpUnclamped(a, b, e); }
Vector3 LerpValue(Vector3 a, Vector3 b, float e) { return Vector3::LerpUnclamped(a, b, e); }
Color LerpValue(Color a, Color b, float e) { return Color::LerpUnclamped(a, b, e); }

// With MoveTo and transform this logs "TimedTaskUtils.MoveTo: the transform is missing". The
// member is the name of a public method, so the log leads back to the kind of call that was made.
void ReportMissing(const char* member, const char* target) {
    engine::Log::Error(std::string("TimedTaskUtils.") + member + ": the " + target + " is missing");
}

// Called while the caller's pointer is still good, since the task may run long after the object
// has been destroyed. A null transform gives an empty handle, which leaves it to the task to deal
// with the missing target.
Handle<GameObject> ObjectOf(engine::Transform* transform) {
    return transform ? Handle<GameObject>(&transform->gameObject()) : Handle<GameObject>();
}

// The pointer is only good until the next suspension. A task has to come back here after each wait
// and must not keep an old result.
engine::Transform* TransformOf(const Handle<GameObject>& object) {
    GameObject* go = object.get();
    return go ? &go->transform() : nullptr;
}

// ---- Duration tweens --------------------------------------------------------

// Reports each value to a callback; writes no end value.
template <class T>
struct ValueSink {
    // May be empty; the tween then only measures out its duration and runs finishedCallback.
    std::function<void(T)> callback;
    bool Write(const T& value) {
        if (callback) callback(value);
        return true;
    }
    // Returns true in every case, so a value tween that runs to its end gets to finishedCallback.
    // The last value the listener hears is the one from the last Write.
    bool Finish(const T&) { return true; }
};

// Lets one sink serve moves and scales alike; the channel picks the setter.
enum class TransformChannel : unsigned char { WorldPosition, LocalPosition, LocalScale };

// Writes a transform channel, then reports it; ends the task once the object is gone.
struct TransformSink {
    Handle<GameObject> object;
    TransformChannel channel;
    VectorCallback onValueChanged;
    // Points to a string literal at each place a sink is built, so it outlives the task without
    // being copied.
    const char* member;

    // Looks the transform up on every call, because at least one frame passes between two of them.
    // A false result makes DurationTween stop without running finishedCallback.
    bool Apply(Vector3 value) {
        engine::Transform* t = TransformOf(object);
        if (!t) {
            ReportMissing(member, "transform");
            return false;
        }
        switch (channel) {
            case TransformChannel::WorldPosition: t->SetPosition(value); break;
            case TransformChannel::LocalPosition: t->SetLocalPosition(value); break;
            case TransformChannel::LocalScale: t->SetLocalScale(value); break;
        }
        return true;
    }
    // The transform is set first, so a listener that reads the object back already finds the new
    // value there. Once the object is gone the listener is not called again.
    bool Write(Vector3 value) {
        if (!Apply(value)) return false;
        if (onValueChanged) onValueChanged(value);
        return true;
    }
    // Puts the exact end value on the transform, whatever the last eased value was: an unclamped
    // tween may have gone past it, and a curve need not end at 1. The listener is not told of this
    // write.
    bool Finish(Vector3 end) { return Apply(end); }
};

// The shared loop of all tweens that run for a given duration. It takes its arguments by value,
// because a coroutine keeps its parameters across suspensions and a reference to a caller's
// temporary would dangle after the first one. The sink decides what a value is written to and
// whether the tween may go on; the loop only knows time, easing and blending.
template <class T, class Sink>
TimedTask DurationTween(T start, T end, float duration, EaseFunction function, Sink sink, Callback finishedCallback,
                        bool clamp, bool unscaledTime) {
    const engine::Time& time = FrameClock();
    float elapsed = 0.0f;
    // The test includes equality, so a duration of 0 still gets a pass, in which Progress gives 1
    // and one full value is written. A negative duration skips the loop and goes straight to
    // Finish.
    while (elapsed <= duration) {
        // Time is added before the first write, so the first value is already one frame into the
        // tween. With frames of 0.25 s and a duration of 1 s the passes see 0.25, 0.5, 0.75, 1 and
        // 1.25, and clamp turns the last into 1.
        elapsed += FrameDelta(time, unscaledTime);
        float e = function(Progress(elapsed, duration, clamp));
        // Clamped progress is not enough, since an ease function can leave 0..1 on its own.
        // Between 0 and 10, an eased 1.1 gives 10 with clamp and 11 without.
        if (clamp) e = engine::Mathf::Clamp01(e);
        // The sink has lost its target, so the task ends here and finishedCallback does not run.
        if (!sink.Write(LerpValue(start, end, e))) co_return;
        co_await engine::NextFrame{};
    }
    // The loop waits a frame before it tests again, so after a normal run this comes one frame
    // later than the last Write.
    if (!sink.Finish(end)) co_return;
    if (finishedCallback) finishedCallback();
}

// ---- Rotations --------------------------------------------------------------

void SetRotation(engine::Transform& t, bool isLocal, Quaternion q) {
    if (isLocal) {
        t.SetLocalRotation(q);
    } else {
        t.SetRotation(q);
    }
}

// Turns from the rotation found at the first step to targetRot, given in Euler angles. It has a
// loop of its own because the starting value comes from the object and the blend works on
// quaternions, which DurationTween does not handle.
TimedTask RotateToTween(bool isLocal, Handle<GameObject> object, Vector3 targetRot, float duration,
                        EaseFunction function, VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                        bool unscaledTime) {
    const char* member = isLocal ? "RotateToLocal" : "RotateTo";
    const engine::Time& time = FrameClock();
    engine::Transform* t = TransformOf(object);
    if (!t) {
        ReportMissing(member, "transform");
        co_return;
    }
    // Read in the same space that SetRotation writes below. Mixing local and world here would make
    // a child of a rotated parent jump in the first frame.
    const Quaternion start = isLocal ? t->localRotation() : t->rotation();
    const Quaternion end = Quaternion::Euler(targetRot);
    float elapsed = 0.0f;
    // The strict comparison keeps a duration of 0 out of the loop, so the division below has a
    // positive divisor. Such a tween sets the end rotation within its first step, without waiting
    // a frame.
    while (elapsed < duration) {
        elapsed += FrameDelta(time, unscaledTime);
        // The progress goes in unlimited: a last pass at 1.2 s of 1 s hands 1.2 to the ease
        // function. The clamp flag only chooses the blend on the next line.
        const float e = function(elapsed / duration);
        const Quaternion q = clamp ? Quaternion::Lerp(start, end, e) : Quaternion::LerpUnclamped(start, end, e);
        SetRotation(*t, isLocal, q);
        // These angles are worked out from the blended quaternion. They need not move in step with
        // the numbers in targetRot, because different sets of Euler angles can describe the same
        // rotation.
        if (onValueChanged) onValueChanged(q.eulerAngles());
        co_await engine::NextFrame{};
        // Refreshes the pointer after the wait. The write after the loop relies on this check too,
        // as nothing suspends between the two.
        t = TransformOf(object);
        if (!t) {
            ReportMissing(member, "transform");
            co_return;
        }
    }
    // Removes whatever the easing or the last long frame left over. This final rotation is not
    // passed to onValueChanged.
    SetRotation(*t, isLocal, end);
    if (finishedCallback) finishedCallback();
}

// Here the pace is given and not the duration: rotationSpeed is the share of the whole turn
// covered per second, so 0.5 takes 2 s for a turn of 10 degrees and for one of 170. It has to be
// above zero for progress to reach 1; otherwise the loop goes on until the object is gone.
TimedTask RotateTween(Handle<GameObject> object, Vector3 targetRot, float rotationSpeed, EaseFunction function,
                      VectorCallback onValueChanged, Callback finishedCallback, bool unscaledTime) {
    const engine::Time& time = FrameClock();
    engine::Transform* t = TransformOf(object);
    if (!t) {
        ReportMissing("Rotate", "transform");
        co_return;
    }
    // Kept for the whole tween, and each pass blends from it anew. Rotations set by other code in
    // the meantime are therefore overwritten and do not add up.
    const Quaternion start = t->rotation();
    const Quaternion end = Quaternion::Euler(targetRot);
    float progress = 0.0f;
    // The pose for progress 0 is set and reported before the first wait. A curve that starts at
    // 0.2 therefore puts the object a fifth of the way along at once.
    t->SetRotation(Quaternion::Slerp(start, end, function(progress)));
    if (onValueChanged) onValueChanged(t->eulerAngles());
    for (;;) {
        co_await engine::NextFrame{};
        t = TransformOf(object);
        if (!t) {
            ReportMissing("Rotate", "transform");
            co_return;
        }
        // With a rotationSpeed of 2, a frame of 0.25 s adds 0.5, so the turn is done after two
        // such frames.
        progress += FrameDelta(time, unscaledTime) * rotationSpeed;
        // Arrival is tested on the raw progress, before easing, so the task ends on the exact
        // target even if a curve finishes at some other value. The listener does not hear of this
        // last step.
        if (progress >= 1.0f) {
            t->SetRotation(end);
            if (finishedCallback) finishedCallback();
            co_return;
        }
        // The eased value is held to 0..1 in every pass, as this tween has no clamp switch. An
        // ease that overshoots waits at the target and does not swing past it.
        t->SetRotation(Quaternion::Slerp(start, end, engine::Mathf::Clamp01(function(progress))));
        if (onValueChanged) onValueChanged(t->eulerAngles());
    }
}

// ---- Public tweens: store the inputs, resolve the easing at the first step ----
// Each binds its nested task to a local before awaiting it: GCC 12 destroys a
// brace-initialised temporary inside a co_await expression twice.

TimedTask MoveToTask(bool isLocal, Handle<GameObject> object, Vector3 origin, Vector3 target, float duration,
                     Easing easing, VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                     bool unscaledTime) {
    // The transform is looked up again here, as it may have been destroyed since the public call.
    // MoveToInternal puts the pointer straight back into a handle, so it is not kept across a
    // wait; a null one surfaces as the sink's missing-transform error.
    TimedTask nested = TimedTaskUtils::MoveToInternal(isLocal, TransformOf(object), origin, target, duration,
                                                      std::move(easing).Resolve(), std::move(onValueChanged),
                                                      std::move(finishedCallback), clamp, unscaledTime);
    // Waiting for the nested task keeps this one alive until the move is over, so whoever awaits
    // the public tween waits for the whole move.
    co_await std::move(nested);
}

TimedTask ScaleToTask(Handle<GameObject> object, Vector3 startScale, Vector3 endScale, float duration, Easing easing,
                      VectorCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime) {
    // Both scales come from the caller and the object's present scale is not read, so the first
    // write jumps to near startScale if the two differ.
    TimedTask nested = TimedTaskUtils::ScaleToInternal(TransformOf(object), startScale, endScale, duration,
                                                       std::move(easing).Resolve(), std::move(onValueChanged),
                                                       std::move(finishedCallback), clamp, unscaledTime);
    co_await std::move(nested);
}

TimedTask RotateTask(Handle<GameObject> object, Vector3 targetRot, float rotationSpeed, Easing easing,
                     VectorCallback onValueChanged, Callback finishedCallback, bool unscaledTime) {
    // Hands the handle on without a lookup, since RotateTween does its own at its first step and
    // reports a missing transform there.
    TimedTask nested = RotateTween(object, targetRot, rotationSpeed, std::move(easing).Resolve(),
                                   std::move(onValueChanged), std::move(finishedCallback), unscaledTime);
    co_await std::move(nested);
}

TimedTask RotateToTask(bool isLocal, Handle<GameObject> object, Vector3 targetRot, float duration, Easing easing,
                       VectorCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime) {
    // Besides the space to read and write, isLocal also picks the method name that appears in the
    // log.
    TimedTask nested = RotateToTween(isLocal, object, targetRot, duration, std::move(easing).Resolve(),
                                     std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
    co_await std::move(nested);
}

// The tween without a target: T selects both the sink and the LerpValue overload. With nothing
// that could go missing, the loop ends only through its duration.
template <class T>
TimedTask ValueTask(T start, T end, float duration, std::function<void(T)> valueChangedCallback, Easing easing,
                    Callback finishedCallback, bool clamp, bool unscaledTime) {
    TimedTask nested = DurationTween<T>(start, end, duration, std::move(easing).Resolve(),
                                        ValueSink<T>{std::move(valueChangedCallback)}, std::move(finishedCallback),
                                        clamp, unscaledTime);
    co_await std::move(nested);
}

// Gives both ends the same r, g and b, so blending the two whole colours changes the alpha only.
// For colour (1, 0.5, 0) from alpha 1 to 0, an eased value of 0.5 reports (1, 0.5, 0, 0.5). The
// alpha that came in with color is not used.
TimedTask AlphaTask(Color color, float startAlpha, float endAlpha, float duration, ColourCallback valueChangedCallback,
                    Easing easing, Callback finishedCallback, bool clamp, bool unscaledTime) {
    TimedTask nested = ValueTask<Color>(color.WithAlpha(startAlpha), color.WithAlpha(endAlpha), duration,
                                        std::move(valueChangedCallback), std::move(easing), std::move(finishedCallback),
                                        clamp, unscaledTime);
    co_await std::move(nested);
}

// Writes the colour to a target, then reports it.
template <class Writer>
TimedTask ColourTargetTask(Writer writer, Color startColour, Color endColour, float duration, Easing easing,
                           ColourCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime) {
    // Folds the writer and the caller's listener into one callback, which lets the plain colour
    // tween drive a target it knows nothing about. The target is written first, so the listener
    // finds it up to date. The writer is called without a test, so it has to cope with a missing
    // target itself.
    ColourCallback report = [writer = std::move(writer), callback = std::move(onValueChanged)](Color c) {
        writer(c);
        if (callback) callback(c);
    };
    TimedTask nested =
        TimedTaskUtils::LerpColourInternal(startColour, endColour, duration, std::move(easing).Resolve(),
                                           std::move(report), std::move(finishedCallback), clamp, unscaledTime);
    co_await std::move(nested);
}

// The returned function keeps a handle and looks the target up at each write. Once the target is
// gone the writes are skipped, but the tween keeps its time, still reports colours and still runs
// finishedCallback. A transform tween stops in the same situation.
template <class T>
auto ColourWriter(T* target) {
    return [target = Handle<T>(target)](Color c) {
        if (T* t = target.get()) t->SetColor(c);
    };
}

// Holds the MaterialPtr itself and not a handle, so there is no lookup per write. With a null
// material the writer does nothing and the tween runs on for its callbacks.
auto MaterialWriter(TimedTaskUtils::MaterialPtr material) {
    return [material = std::move(material)](Color c) {
        if (material) material->SetColor(c);
    };
}

// A plain function and not a coroutine, so a missing graphic is logged at the call, before the
// task takes its first step. The tween is returned all the same, and its callbacks run as usual.
TimedTask GraphicColour(engine::Graphic* graphic, Color startColour, Color endColour, float duration, Easing easing,
                        ColourCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime) {
    if (!graphic) ReportMissing("LerpGraphicColour", "graphic");
    return ColourTargetTask(ColourWriter(graphic), startColour, endColour, duration, std::move(easing),
                            std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

// Follows the same pattern as GraphicColour: a null sprite is logged at once, while one destroyed
// later is passed over in silence by the writer.
TimedTask SpriteColour(engine::SpriteRenderer* sprite, Color startColour, Color endColour, float duration,
                       Easing easing, ColourCallback onValueChanged, Callback finishedCallback, bool clamp,
                       bool unscaledTime) {
    if (!sprite) ReportMissing("LerpSpriteColour", "sprite renderer");
    return ColourTargetTask(ColourWriter(sprite), startColour, endColour, duration, std::move(easing),
                            std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask MaterialColour(TimedTaskUtils::MaterialPtr material, Color startColour, Color endColour, float duration,
                         Easing easing, ColourCallback onValueChanged, Callback finishedCallback, bool clamp,
                         bool unscaledTime) {
    // Has to be tested before the move below, after which material can no longer be relied on.
    if (!material) ReportMissing("LerpMaterialColour", "material");
    return ColourTargetTask(MaterialWriter(std::move(material)), startColour, endColour, duration, std::move(easing),
                            std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

// A null result for a null renderer comes with its error already logged, so callers can carry on
// with it. They treat it like any other missing material.
TimedTaskUtils::MaterialPtr OwnMaterialOf(engine::Renderer* renderer, const char* member) {
    if (!renderer) {
        ReportMissing(member, "renderer");
        return nullptr;
    }
    return renderer->material();
}

// Asks the renderer for its material once, at the call, and then tweens that material. If the
// renderer is given another one later, the tween stays with the first. A null renderer leaves two
// errors in the log, one for the renderer from here and one for the material from MaterialColour.
TimedTask RendererColour(engine::Renderer* renderer, Color startColour, Color endColour, float duration, Easing easing,
                         ColourCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime) {
    return MaterialColour(OwnMaterialOf(renderer, "LerpRendererColour"), startColour, endColour, duration,
                          std::move(easing), std::move(onValueChanged), std::move(finishedCallback), clamp,
                          unscaledTime);
}

// The target alpha tweens keep the r, g, b read now and pass only the alpha on.
template <class Writer>
TimedTask TargetAlpha(Color current, Writer writer, float startAlpha, float endAlpha, float duration, Easing easing,
                      FloatCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime) {
    // The target needs a whole colour, while the listener of an alpha tween takes a single float,
    // so this is where the two part.
    ColourCallback report = [writer = std::move(writer), callback = std::move(onValueChanged)](Color c) {
        writer(c);
        if (callback) callback(c.a);
    };
    // The current alpha is replaced at both ends, so only r, g and b of current count. They stay
    // fixed for the whole tween: if other code recolours the target meanwhile, the next write puts
    // the old r, g and b back.
    return AlphaTask(current, startAlpha, endAlpha, duration, std::move(report), std::move(easing),
                     std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask GraphicAlpha(engine::Graphic* graphic, float startAlpha, float endAlpha, float duration, Easing easing,
                       FloatCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime) {
    if (!graphic) ReportMissing("LerpAlpha", "graphic");
    // White is only there to give the tween a colour to carry when there is no graphic. It reaches
    // no target, and the listener sees nothing but the alpha.
    const Color current = graphic ? graphic->color() : Color::white();
    return TargetAlpha(current, ColourWriter(graphic), startAlpha, endAlpha, duration, std::move(easing),
                       std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask MaterialAlpha(TimedTaskUtils::MaterialPtr material, float startAlpha, float endAlpha, float duration,
                        Easing easing, FloatCallback onValueChanged, Callback finishedCallback, bool clamp,
                        bool unscaledTime) {
    if (!material) ReportMissing("LerpAlpha", "material");
    // The colour has to be read in a statement of its own, ahead of the call that moves material
    // into the writer.
    const Color current = material ? material->color() : Color::white();
    return TargetAlpha(current, MaterialWriter(std::move(material)), startAlpha, endAlpha, duration, std::move(easing),
                       std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask RendererAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration, Easing easing,
                        FloatCallback onValueChanged, Callback finishedCallback, bool clamp, bool unscaledTime) {
    // Needed here for its r, g and b only; the writer below asks the renderer again.
    TimedTaskUtils::MaterialPtr material = OwnMaterialOf(renderer, "LerpAlpha");
    const Color current = material ? material->color() : Color::white();
    // Keeps the renderer and not its material, so each write goes to the material the renderer
    // returns at that moment. If it is replaced halfway, the new one gets the running alpha, but
    // with the r, g and b read at the start. RendererColour behaves differently and stays with the
    // first material.
    auto writer = [target = Handle<engine::Renderer>(renderer)](Color c) {
        if (engine::Renderer* r = target.get()) r->material()->SetColor(c);
    };
    return TargetAlpha(current, std::move(writer), startAlpha, endAlpha, duration, std::move(easing),
                       std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

// A canvas group takes a bare alpha, so this goes through the float tween and there are no r, g
// and b to preserve. The easing is resolved here at the call, as there is no wrapping task that
// could do it at its first step.
TimedTask CanvasGroupAlpha(engine::CanvasGroup* canvasGroup, float startAlpha, float endAlpha, float duration,
                           Easing easing, FloatCallback onValueChanged, Callback finishedCallback, bool clamp,
                           bool unscaledTime) {
    if (!canvasGroup) ReportMissing("LerpAlpha", "canvas group");
    // A group that is gone only loses its own write; the listener still gets each alpha and the
    // tween runs its full time.
    FloatCallback report = [group = Handle<engine::CanvasGroup>(canvasGroup),
                            callback = std::move(onValueChanged)](float alpha) {
        if (engine::CanvasGroup* g = group.get()) g->SetAlpha(alpha);
        if (callback) callback(alpha);
    };
    return TimedTaskUtils::LerpFloatInternal(startAlpha, endAlpha, duration, std::move(easing).Resolve(),
                                             std::move(report), std::move(finishedCallback), clamp, unscaledTime);
}

}  // namespace

// ---- Waits ----------------------------------------------------------------------

TimedTask TimedTaskUtils::Delay(float delayInSeconds, Callback finishedCallback) {
    // The callback runs inside this task right after the wait, so anything awaiting the task
    // resumes after the callback has returned.
    co_await engine::WaitForSeconds(delayInSeconds);
    if (finishedCallback) finishedCallback();
}

TimedTask TimedTaskUtils::DelayRealtime(float delayInSeconds, Callback finishedCallback) {
    // Differs from Delay only in the awaited timer, as unscaledTime does for the tweens.
    co_await engine::WaitForSecondsRealtime(delayInSeconds);
    if (finishedCallback) finishedCallback();
}

// Waits for the next frame as many times as asked, so 3 runs the callback after the third wait.
// With 0 or a negative count there is no wait at all and the callback runs in the first step.
TimedTask TimedTaskUtils::WaitFrames(int frames, Callback finishedCallback) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    if (finishedCallback) finishedCallback();
}

TimedTask TimedTaskUtils::WaitForEndOfFrame(Callback finishedCallback) {
    // One wait only; the callback therefore belongs to the frame in which the task was stepped.
    co_await engine::WaitForEndOfFrame{};
    if (finishedCallback) finishedCallback();
}

// ---- Building blocks --------------------------------------------------------------

TimedTask TimedTaskUtils::MoveToInternal(bool isLocal, engine::Transform* transform, Vector3 origin, Vector3 target,
                                         float duration, EaseFunction function, VectorCallback onValueChanged,
                                         Callback finishedCallback, bool clamp, bool unscaledTime) {
    // One flag sets both the channel and the logged name, so an error names the method that
    // matches the space being written. The pointer goes into a handle before this function
    // returns.
    TransformSink sink{ObjectOf(transform), isLocal ? TransformChannel::LocalPosition : TransformChannel::WorldPosition,
                       std::move(onValueChanged), isLocal ? "MoveToLocal" : "MoveTo"};
    return DurationTween<Vector3>(origin, target, duration, std::move(function), std::move(sink),
                                  std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::ScaleToInternal(engine::Transform* transform, Vector3 startScale, Vector3 endScale,
                                          float duration, EaseFunction function, VectorCallback onValueChanged,
                                          Callback finishedCallback, bool clamp, bool unscaledTime) {
    // Scales have no world variant here: the sink writes the local scale, so the size on screen
    // still depends on the parents.
    TransformSink sink{ObjectOf(transform), TransformChannel::LocalScale, std::move(onValueChanged), "ScaleTo"};
    return DurationTween<Vector3>(startScale, endScale, duration, std::move(function), std::move(sink),
                                  std::move(finishedCallback), clamp, unscaledTime);
}

// For callers that already have an ease function. There is no clamp argument, because RotateTween
// holds the eased value to 0..1 in any case.
TimedTask TimedTaskUtils::RotateInternal(engine::Transform* transform, Vector3 targetRot, float rotationSpeed,
                                         EaseFunction function, VectorCallback onValueChanged,
                                         Callback finishedCallback, bool unscaledTime) {
    return RotateTween(ObjectOf(transform), targetRot, rotationSpeed, std::move(function), std::move(onValueChanged),
                       std::move(finishedCallback), unscaledTime);
}

// Like RotateInternal it takes no starting rotation; that is read from the transform when the task
// first runs, not when this is called.
TimedTask TimedTaskUtils::RotateToInternal(bool isLocal, engine::Transform* transform, Vector3 targetRot,
                                           float duration, EaseFunction function, VectorCallback onValueChanged,
                                           Callback finishedCallback, bool clamp, bool unscaledTime) {
    return RotateToTween(isLocal, ObjectOf(transform), targetRot, duration, std::move(function),
                         std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

// The float tween with a ready ease function; CanvasGroupAlpha builds on it as well. The end value
// is not sent separately, so with clamp the last report is the ease function's value for progress
// 1.
TimedTask TimedTaskUtils::LerpFloatInternal(float startValue, float endValue, float duration, EaseFunction function,
                                            FloatCallback valueChangedCallback, Callback finishedCallback, bool clamp,
                                            bool unscaledTime) {
    return DurationTween<float>(startValue, endValue, duration, std::move(function),
                                ValueSink<float>{std::move(valueChangedCallback)}, std::move(finishedCallback), clamp,
                                unscaledTime);
}

// Only reports vectors. Anything that should follow them has to be moved by the callback, which
// also has to notice if its own target disappears.
TimedTask TimedTaskUtils::LerpVectorInternal(Vector3 startValue, Vector3 endValue, float duration,
                                             EaseFunction function, VectorCallback valueChangedCallback,
                                             Callback finishedCallback, bool clamp, bool unscaledTime) {
    return DurationTween<Vector3>(startValue, endValue, duration, std::move(function),
                                  ValueSink<Vector3>{std::move(valueChangedCallback)}, std::move(finishedCallback),
                                  clamp, unscaledTime);
}

// The base of all target colour tweens, which pass in a callback that writes the target. Without
// clamp an overshooting ease can give channels outside the range between the two colours.
TimedTask TimedTaskUtils::LerpColourInternal(Color startColour, Color endColour, float duration, EaseFunction function,
                                             ColourCallback valueChangedCallback, Callback finishedCallback, bool clamp,
                                             bool unscaledTime) {
    return DurationTween<Color>(startColour, endColour, duration, std::move(function),
                                ValueSink<Color>{std::move(valueChangedCallback)}, std::move(finishedCallback), clamp,
                                unscaledTime);
}

// ---- Transform tweens -----------------------------------------------------------

TimedTask TimedTaskUtils::MoveTo(engine::Transform* transform, Vector3 origin, Vector3 target, float duration,
                                 Type type, VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                 bool unscaledTime) {
    // World space. From (0, 0, 0) to (10, 0, 0) in 2 s, an ease that returns its input puts the
    // object at x 2.5 after 0.5 s.
    return MoveToTask(false, ObjectOf(transform), origin, target, duration, Easing::Of(type), std::move(onValueChanged),
                      std::move(finishedCallback), clamp, unscaledTime);
}
// The curve is read as a share of the way over a share of the time: a value of 0.5 at 0.25 means
// half the distance after a quarter of the duration. When the tween ends, the target position is
// written even if the curve stops short of 1.
TimedTask TimedTaskUtils::MoveTo(engine::Transform* transform, Vector3 origin, Vector3 target, float duration,
                                 const Curve* curve, VectorCallback onValueChanged, Callback finishedCallback,
                                 bool clamp, bool unscaledTime) {
    return MoveToTask(false, ObjectOf(transform), origin, target, duration, Easing::Of(curve),
                      std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::MoveToLocal(engine::Transform* transform, Vector3 origin, Vector3 target, float duration,
                                      Type type, VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                      bool unscaledTime) {
    // Both points are relative to the parent, so the path moves along with a parent that moves
    // during the tween.
    return MoveToTask(true, ObjectOf(transform), origin, target, duration, Easing::Of(type), std::move(onValueChanged),
                      std::move(finishedCallback), clamp, unscaledTime);
}
// Takes the curve as the world-space overload does; only the channel and the name in the log
// differ.
TimedTask TimedTaskUtils::MoveToLocal(engine::Transform* transform, Vector3 origin, Vector3 target, float duration,
                                      const Curve* curve, VectorCallback onValueChanged, Callback finishedCallback,
                                      bool clamp, bool unscaledTime) {
    return MoveToTask(true, ObjectOf(transform), origin, target, duration, Easing::Of(curve), std::move(onValueChanged),
                      std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::ScaleTo(engine::Transform* transform, Vector3 startScale, Vector3 endScale, float duration,
                                  Type type, VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                  bool unscaledTime) {
    // The three axes share one eased value, so they start and arrive together even when they
    // change by different amounts. From (1, 1, 1) to (3, 2, 1), halfway is (2, 1.5, 1).
    return ScaleToTask(ObjectOf(transform), startScale, endScale, duration, Easing::Of(type), std::move(onValueChanged),
                       std::move(finishedCallback), clamp, unscaledTime);
}
// A curve that rises above 1 makes the scale swell past endScale only when clamp is off; with
// clamp it stays at endScale for that stretch.
TimedTask TimedTaskUtils::ScaleTo(engine::Transform* transform, Vector3 startScale, Vector3 endScale, float duration,
                                  const Curve* curve, VectorCallback onValueChanged, Callback finishedCallback,
                                  bool clamp, bool unscaledTime) {
    return ScaleToTask(ObjectOf(transform), startScale, endScale, duration, Easing::Of(curve),
                       std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::Rotate(engine::Transform* transform, Vector3 targetRot, float rotationSpeed, Type type,
                                 VectorCallback onValueChanged, Callback finishedCallback, bool unscaledTime) {
    // World space and paced by speed. Use RotateTo where the time is fixed, or RotateToLocal where
    // the rotation is relative to the parent.
    return RotateTask(ObjectOf(transform), targetRot, rotationSpeed, Easing::Of(type), std::move(onValueChanged),
                      std::move(finishedCallback), unscaledTime);
}
// The curve is sampled between 0 and 1 only, since the loop ends as soon as progress reaches 1. It
// is also sampled at exactly 0 for the opening pose.
TimedTask TimedTaskUtils::Rotate(engine::Transform* transform, Vector3 targetRot, float rotationSpeed,
                                 const Curve* curve, VectorCallback onValueChanged, Callback finishedCallback,
                                 bool unscaledTime) {
    return RotateTask(ObjectOf(transform), targetRot, rotationSpeed, Easing::Of(curve), std::move(onValueChanged),
                      std::move(finishedCallback), unscaledTime);
}

TimedTask TimedTaskUtils::RotateTo(engine::Transform* transform, Vector3 targetRot, float duration, Type type,
                                   VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                   bool unscaledTime) {
    // Takes a duration where Rotate takes a speed. The starting rotation is not an argument: a
    // task first run after another rotation has finished begins from where that one ended.
    return RotateToTask(false, ObjectOf(transform), targetRot, duration, Easing::Of(type), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}
// The curve may be asked for a point past 1 in the last pass, as RotateToTween does not limit the
// progress; the exact end rotation is written one frame later.
TimedTask TimedTaskUtils::RotateTo(engine::Transform* transform, Vector3 targetRot, float duration, const Curve* curve,
                                   VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                   bool unscaledTime) {
    return RotateToTask(false, ObjectOf(transform), targetRot, duration, Easing::Of(curve), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::RotateToLocal(engine::Transform* transform, Vector3 targetRot, float duration, Type type,
                                        VectorCallback onValueChanged, Callback finishedCallback, bool clamp,
                                        bool unscaledTime) {
    // Starts from the local rotation and writes the local rotation, so a parent that turns
    // meanwhile carries the object with it.
    return RotateToTask(true, ObjectOf(transform), targetRot, duration, Easing::Of(type), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}
// Passing a null curve is allowed and gives the linear ease, as in the other curve overloads.
TimedTask TimedTaskUtils::RotateToLocal(engine::Transform* transform, Vector3 targetRot, float duration,
                                        const Curve* curve, VectorCallback onValueChanged, Callback finishedCallback,
                                        bool clamp, bool unscaledTime) {
    return RotateToTask(true, ObjectOf(transform), targetRot, duration, Easing::Of(curve), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}

// ---- Value tweens -----------------------------------------------------------------

TimedTask TimedTaskUtils::LerpFloat(float startValue, float endValue, float duration,
                                    FloatCallback valueChangedCallback, Callback finishedCallback, Type type,
                                    bool clamp, bool unscaledTime) {
    // The finished callback stands before the easing here, while LerpVector and LerpColour take
    // the easing first. From 0 to 100, an eased value of 0.3 reports 30.
    return ValueTask<float>(startValue, endValue, duration, std::move(valueChangedCallback), Easing::Of(type),
                            std::move(finishedCallback), clamp, unscaledTime);
}
// Without clamp, a curve value of 1.2 between 0 and 100 reports 120, so the listener must accept
// numbers beyond endValue.
TimedTask TimedTaskUtils::LerpFloat(float startValue, float endValue, float duration,
                                    FloatCallback valueChangedCallback, Callback finishedCallback, const Curve* curve,
                                    bool clamp, bool unscaledTime) {
    return ValueTask<float>(startValue, endValue, duration, std::move(valueChangedCallback), Easing::Of(curve),
                            std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpVector(Vector3 startValue, Vector3 endValue, float duration,
                                     VectorCallback valueChangedCallback, Type type, Callback finishedCallback,
                                     bool clamp, bool unscaledTime) {
    // Blends each component in a straight line between the two vectors. For directions this means
    // the length can shrink on the way: halfway between (1, 0, 0) and (0, 1, 0) is (0.5, 0.5, 0).
    return ValueTask<Vector3>(startValue, endValue, duration, std::move(valueChangedCallback), Easing::Of(type),
                              std::move(finishedCallback), clamp, unscaledTime);
}
// The curve shapes only the pace along the straight line between the two vectors, not the path
// itself.
TimedTask TimedTaskUtils::LerpVector(Vector3 startValue, Vector3 endValue, float duration,
                                     VectorCallback valueChangedCallback, const Curve* curve, Callback finishedCallback,
                                     bool clamp, bool unscaledTime) {
    return ValueTask<Vector3>(startValue, endValue, duration, std::move(valueChangedCallback), Easing::Of(curve),
                              std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpColour(Color startColour, Color endColour, float duration,
                                     ColourCallback valueChangedCallback, Type type, Callback finishedCallback,
                                     bool clamp, bool unscaledTime) {
    // Blends all four channels, alpha included. Use the LerpAlpha overload that takes a Color to
    // keep r, g and b fixed.
    return ValueTask<Color>(startColour, endColour, duration, std::move(valueChangedCallback), Easing::Of(type),
                            std::move(finishedCallback), clamp, unscaledTime);
}
// One curve value drives all four channels, so they cannot be eased separately within a single
// task.
TimedTask TimedTaskUtils::LerpColour(Color startColour, Color endColour, float duration,
                                     ColourCallback valueChangedCallback, const Curve* curve, Callback finishedCallback,
                                     bool clamp, bool unscaledTime) {
    return ValueTask<Color>(startColour, endColour, duration, std::move(valueChangedCallback), Easing::Of(curve),
                            std::move(finishedCallback), clamp, unscaledTime);
}

// ---- Colour of a target -------------------------------------------------------------

TimedTask TimedTaskUtils::LerpGraphicColour(engine::Graphic* graphic, Color startColour, Color endColour,
                                            float duration, Type type, ColourCallback onValueChanged,
                                            Callback finishedCallback, bool clamp, bool unscaledTime) {
    // The colours come from the caller, so the graphic's present colour plays no part and is
    // replaced by the first write.
    return GraphicColour(graphic, startColour, endColour, duration, Easing::Of(type), std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}
// A null curve and a null graphic are treated differently: the first quietly means linear, the
// second is logged as an error.
TimedTask TimedTaskUtils::LerpGraphicColour(engine::Graphic* graphic, Color startColour, Color endColour,
                                            float duration, const Curve* curve, ColourCallback onValueChanged,
                                            Callback finishedCallback, bool clamp, bool unscaledTime) {
    return GraphicColour(graphic, startColour, endColour, duration, Easing::Of(curve), std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpSpriteColour(engine::SpriteRenderer* sprite, Color startColour, Color endColour,
                                           float duration, Type type, ColourCallback onValueChanged,
                                           Callback finishedCallback, bool clamp, bool unscaledTime) {
    // The sprite renderer is coloured directly, without going through a material as
    // LerpRendererColour does.
    return SpriteColour(sprite, startColour, endColour, duration, Easing::Of(type), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}
// Here onValueChanged receives the colour after the sprite has been set, in the same step.
TimedTask TimedTaskUtils::LerpSpriteColour(engine::SpriteRenderer* sprite, Color startColour, Color endColour,
                                           float duration, const Curve* curve, ColourCallback onValueChanged,
                                           Callback finishedCallback, bool clamp, bool unscaledTime) {
    return SpriteColour(sprite, startColour, endColour, duration, Easing::Of(curve), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpMaterialColour(MaterialPtr material, Color startColour, Color endColour, float duration,
                                             Type type, ColourCallback onValueChanged, Callback finishedCallback,
                                             bool clamp, bool unscaledTime) {
    // For a caller that holds the material itself. Whatever else draws with the same material
    // changes colour too.
    return MaterialColour(std::move(material), startColour, endColour, duration, Easing::Of(type),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
// The MaterialPtr is moved along from here into the writer, so the tween ends up with its own and
// does not need the caller's variable.
TimedTask TimedTaskUtils::LerpMaterialColour(MaterialPtr material, Color startColour, Color endColour, float duration,
                                             const Curve* curve, ColourCallback onValueChanged,
                                             Callback finishedCallback, bool clamp, bool unscaledTime) {
    return MaterialColour(std::move(material), startColour, endColour, duration, Easing::Of(curve),
                          std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpRendererColour(engine::Renderer* renderer, Color startColour, Color endColour,
                                             float duration, Type type, ColourCallback onValueChanged,
                                             Callback finishedCallback, bool clamp, bool unscaledTime) {
    // Works on what the renderer's material() returns at the time of this call, even if the task
    // is first run much later.
    return RendererColour(renderer, startColour, endColour, duration, Easing::Of(type), std::move(onValueChanged),
                          std::move(finishedCallback), clamp, unscaledTime);
}
// Because the material is fixed at the call, destroying the renderer afterwards does not stop the
// tween or its callbacks.
TimedTask TimedTaskUtils::LerpRendererColour(engine::Renderer* renderer, Color startColour, Color endColour,
                                             float duration, const Curve* curve, ColourCallback onValueChanged,
                                             Callback finishedCallback, bool clamp, bool unscaledTime) {
    return RendererColour(renderer, startColour, endColour, duration, Easing::Of(curve), std::move(onValueChanged),
                          std::move(finishedCallback), clamp, unscaledTime);
}

// ---- Alpha ----------------------------------------------------------------------------

TimedTask TimedTaskUtils::LerpAlpha(Color color, float startAlpha, float endAlpha, float duration,
                                    ColourCallback valueChangedCallback, Type type, Callback finishedCallback,
                                    bool clamp, bool unscaledTime) {
    // Writes to no target: the caller gets a whole colour to apply, with the r, g and b of color
    // and the running alpha.
    return AlphaTask(color, startAlpha, endAlpha, duration, std::move(valueChangedCallback), Easing::Of(type),
                     std::move(finishedCallback), clamp, unscaledTime);
}
// With clamp off, a curve that leaves 0..1 gives an alpha beyond startAlpha or endAlpha, and it is
// reported unchanged.
TimedTask TimedTaskUtils::LerpAlpha(Color color, float startAlpha, float endAlpha, float duration,
                                    ColourCallback valueChangedCallback, const Curve* curve, Callback finishedCallback,
                                    bool clamp, bool unscaledTime) {
    return AlphaTask(color, startAlpha, endAlpha, duration, std::move(valueChangedCallback), Easing::Of(curve),
                     std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpAlpha(engine::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                                    Type type, FloatCallback onValueChanged, Callback finishedCallback, bool clamp,
                                    bool unscaledTime) {
    // The graphic's r, g and b are read at this call and not at the first step. A recolouring
    // between the two is undone by the first write.
    return GraphicAlpha(graphic, startAlpha, endAlpha, duration, Easing::Of(type), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}
// Both alphas are given by the caller, so to fade from the present state the graphic's own alpha
// has to be passed as startAlpha.
TimedTask TimedTaskUtils::LerpAlpha(engine::Graphic* graphic, float startAlpha, float endAlpha, float duration,
                                    const Curve* curve, FloatCallback onValueChanged, Callback finishedCallback,
                                    bool clamp, bool unscaledTime) {
    return GraphicAlpha(graphic, startAlpha, endAlpha, duration, Easing::Of(curve), std::move(onValueChanged),
                        std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpAlpha(MaterialPtr material, float startAlpha, float endAlpha, float duration, Type type,
                                    FloatCallback onValueChanged, Callback finishedCallback, bool clamp,
                                    bool unscaledTime) {
    // Reads r, g and b from the material at the call; from alpha 1 to 0, an eased 0.25 writes them
    // with an alpha of 0.75.
    return MaterialAlpha(std::move(material), startAlpha, endAlpha, duration, Easing::Of(type),
                         std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}
// If the material is null the error is logged and the listener still receives the alphas, so a
// fade that other code waits for comes to its end.
TimedTask TimedTaskUtils::LerpAlpha(MaterialPtr material, float startAlpha, float endAlpha, float duration,
                                    const Curve* curve, FloatCallback onValueChanged, Callback finishedCallback,
                                    bool clamp, bool unscaledTime) {
    return MaterialAlpha(std::move(material), startAlpha, endAlpha, duration, Easing::Of(curve),
                         std::move(onValueChanged), std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                                    Type type, FloatCallback onValueChanged, Callback finishedCallback, bool clamp,
                                    bool unscaledTime) {
    // Follows the renderer through a change of material, unlike LerpRendererColour. Once the
    // renderer is destroyed, writing stops but the reports go on.
    return RendererAlpha(renderer, startAlpha, endAlpha, duration, Easing::Of(type), std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}
// A null renderer logs one error here, where LerpRendererColour logs two, because the alpha path
// does not pass through the material check.
TimedTask TimedTaskUtils::LerpAlpha(engine::Renderer* renderer, float startAlpha, float endAlpha, float duration,
                                    const Curve* curve, FloatCallback onValueChanged, Callback finishedCallback,
                                    bool clamp, bool unscaledTime) {
    return RendererAlpha(renderer, startAlpha, endAlpha, duration, Easing::Of(curve), std::move(onValueChanged),
                         std::move(finishedCallback), clamp, unscaledTime);
}

TimedTask TimedTaskUtils::LerpAlpha(engine::CanvasGroup* canvasGroup, float startAlpha, float endAlpha, float duration,
                                    Type type, FloatCallback onValueChanged, Callback finishedCallback, bool clamp,
                                    bool unscaledTime) {
    // Only the group's alpha is set, so the colours of the graphics under it are left as they are.
    return CanvasGroupAlpha(canvasGroup, startAlpha, endAlpha, duration, Easing::Of(type), std::move(onValueChanged),
                            std::move(finishedCallback), clamp, unscaledTime);
}
// The curve is copied and turned into an ease function within this call, earlier than in the other
// alpha tweens, so nothing refers to the caller's curve afterwards.
TimedTask TimedTaskUtils::LerpAlpha(engine::CanvasGroup* canvasGroup, float startAlpha, float endAlpha, float duration,
                                    const Curve* curve, FloatCallback onValueChanged, Callback finishedCallback,
                                    bool clamp, bool unscaledTime) {
    return CanvasGroupAlpha(canvasGroup, startAlpha, endAlpha, duration, Easing::Of(curve), std::move(onValueChanged),
                            std::move(finishedCallback), clamp, unscaledTime);
}

}  // namespace ZBGameplay
