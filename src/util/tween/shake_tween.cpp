/*
 * Shakes one transform channel around the value it held when the coroutine body first ran. The two
 * public entries only choose the channel and turn the raw transform into a handle. One shared
 * coroutine then walks a chain of offsets and blends from one to the next each frame. Each offset
 * is computed from the one before it, so they have to be drawn in order.
 */
#include "util/tween/shake_tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/quaternion.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace ZBGameplay {
namespace {

enum class Channel { Scale, Position };

engine::Vector3 Read(const engine::Transform& t, Channel c) {
    return c == Channel::Scale ? t.localScale() : t.localPosition();
}

void Write(engine::Transform& t, Channel c, engine::Vector3 v) {
    if (c == Channel::Scale) {
        t.SetLocalScale(v);
    } else {
        t.SetLocalPosition(v);
    }
}

engine::TimedTask Shake(engine::Handle<engine::GameObject> object, Channel channel, ShakeSettings settings,
                        ShakeTween::Callback finishedCallback) {
    engine::GameObject* go = object.get();
    if (!go) co_return;
    engine::World& world = go->world();
    const engine::Vector3 origin = Read(go->transform(), channel);
    const float duration = std::max(0.0f, settings.duration);
    // Rounds jumps per second times seconds to a whole number, at least 1 so that the divisions by
    // count stay defined. A vibrato of 10 over 0.5 s gives 5 jumps of 0.1 s each; a duration of 0
    // gives one segment of length 0.
    const int count = std::max(1, static_cast<int>(std::lround(static_cast<double>(settings.vibrato) * duration)));
    const float segment = duration / static_cast<float>(count);
    engine::Vector3 from;
    engine::Vector3 to = ShakeTween::NextOffset(engine::Vector3::zero(), 0, count, settings, world.random().value(),
                                                world.random().value());
    int index = 0;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame();
        // The object may have been destroyed during the wait, so its pointer is fetched again
        // before use.
        go = object.get();
        if (!go) co_return;
        elapsed += world.time().deltaTime;
        const int reached = segment > 0.0f ? std::min(count, static_cast<int>(elapsed / segment)) : count;
        // A long frame can pass several jumps. Each is still drawn, so the chain does not depend
        // on the frame rate: with 0.1 s segments, going from 0.05 s to 0.32 s takes index from 0
        // to 3.
        while (index < reached) {
            ++index;
            from = to;
            to = index < count ? ShakeTween::NextOffset(from, index, count, settings, world.random().value(),
                                                        world.random().value())
                               : engine::Vector3::zero();
        }
        const float s =
            segment > 0.0f ? engine::Mathf::Clamp01((elapsed - segment * static_cast<float>(index)) / segment) : 1.0f;
        Write(go->transform(), channel, origin + from + (to - from) * s);
    }
    if ((go = object.get())) Write(go->transform(), channel, origin);
    if (finishedCallback) finishedCallback();
}

engine::Handle<engine::GameObject> ObjectOf(engine::Transform* transform) {
    return transform ? engine::Handle<engine::GameObject>(&transform->gameObject())
                     : engine::Handle<engine::GameObject>();
}

}  // namespace

engine::Vector3 ShakeTween::NextOffset(engine::Vector3 previous, int index, int count, const ShakeSettings& settings,
                                       float randomA, float randomB) {
    // With fadeOut, jump 0 has full strength and jump 4 of 5 has 0.2 of it.
    const float fade = settings.fadeOut ? 1.0f - static_cast<float>(index) / static_cast<float>(count) : 1.0f;
    const float length = settings.strength * fade;
    // Back along the last jump, turned within the randomness cone.
    engine::Vector3 back = previous.sqrMagnitude() > 1e-12f ? (-previous).normalized() : engine::Vector3::up();
    // Spreads a randomA of 0 to 1 over plus or minus randomness: 0.75 with a randomness of 90
    // turns by 45 degrees.
    const float turn = (randomA * 2.0f - 1.0f) * settings.randomness;
    const float roll = randomB * 360.0f;
    // The cross product of parallel vectors is zero and has no direction, so a nearly vertical
    // back is crossed with the right axis instead of up.
    engine::Vector3 side =
        engine::Vector3::Cross(back, std::fabs(back.y) < 0.9f ? engine::Vector3::up() : engine::Vector3::right());
    side = engine::Quaternion::AngleAxis(roll, back) * side.normalized();
    const engine::Vector3 direction = engine::Quaternion::AngleAxis(turn, side) * back;
    return direction.normalized() * length;
}

engine::TimedTask ShakeTween::ShakeScale(engine::Transform* transform, ShakeSettings settings,
                                         Callback finishedCallback) {
    return Shake(ObjectOf(transform), Channel::Scale, settings, std::move(finishedCallback));
}

engine::TimedTask ShakeTween::ShakePosition(engine::Transform* transform, ShakeSettings settings,
                                            Callback finishedCallback) {
    return Shake(ObjectOf(transform), Channel::Position, settings, std::move(finishedCallback));
}

}  // namespace ZBGameplay
