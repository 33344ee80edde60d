/*
 * Turns one pawn's situation into a steering velocity, the weighted sum of the leader's pull, the
 * leader's velocity and the neighbours' push, keeping no state between calls.
 */
#include "crowd/flock/flock_steering.h"

#include <cmath>

#include "util/math/math_helper.h"

namespace flock {

float AttractionStrength(float distance, float minRange, float maxRange) {
    return ZBGameplay::MathHelper::KeyInterpolate(distance, minRange, maxRange, 0.0f, 1.0f);
}

engine::Vector3 Attraction(engine::Vector3 self, engine::Vector3 leader, float minRange, float maxRange) {
    const float dx = leader.x - self.x, dz = leader.z - self.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // On top of the leader there is no direction to be drawn in.
    if (!(length > 1e-5f)) return engine::Vector3::zero();
    // Dividing by length makes (dx, dz) a unit direction: at distance 6.5 with ranges 3 and 10,
    // the strength and the pull's length are both 0.5.
    const float scale = AttractionStrength(length, minRange, maxRange) / length;
    return {dx * scale, 0.0f, dz * scale};
}

engine::Vector3 SteeringVelocity(const SteeringWeights& w, const SteeringInput& in, MatchRule rule) {
    float wr = w.repulsionWeighting;
    float wv = w.velocityMatchWeighting;
    engine::Vector3 attraction;
    if (in.mode == ZBGameplay::FollowMode::DONT_MOVE_TOWARDS_LEADER) {
        wr *= 0.05f;
        // Replaces the configured weight rather than scaling it, so velocityMatchWeighting has no
        // effect on crowd pawns in this mode.
        if (rule == MatchRule::Crowd) wv = 2.0f;
    } else {
        attraction = Attraction(in.position, in.leaderPosition, w.minAttractionRange, w.maxAttractionRange);
    }
    return attraction * w.attractionWeighting + in.leaderVelocity * wv +
           in.repulsion * (wr * in.personalSpaceWeighting);
}

}  // namespace flock
