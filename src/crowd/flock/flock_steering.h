#pragma once
// The flocking rule shared by the crowd's controllers and the toolkit's followers:
// match the leader's velocity, be drawn to the leader when far from it, and keep
// apart from close neighbours. Plain values in and out, so the rule can be run over
// dense arrays as well as from a component.
#include "platform/core/vector.h"

namespace ZBGameplay {

enum class FollowMode : int {
    NORMAL = 0,
    DONT_MOVE_TOWARDS_LEADER = 1,
};

}  // namespace ZBGameplay

namespace flock {

struct SteeringWeights {
    float repulsionWeighting = 5.0f;
    float velocityMatchWeighting = 0.5f;
    float attractionWeighting = 1.0f;
    float minAttractionRange = 3.0f;
    float maxAttractionRange = 10.0f;
};

// Strength of the pull towards the leader at horizontal distance `distance`: none up
// to the minimum range, rising linearly to full strength at the maximum range.
float AttractionStrength(float distance, float minRange, float maxRange);

// The pull towards the leader: strength times the horizontal unit direction.
engine::Vector3 Attraction(engine::Vector3 self, engine::Vector3 leader, float minRange, float maxRange);

struct SteeringInput {
    engine::Vector3 position;
    engine::Vector3 leaderPosition;
    engine::Vector3 leaderVelocity;
    engine::Vector3 repulsion;  // the summed push of the neighbours
    float personalSpaceWeighting = 1.0f;
    ZBGameplay::FollowMode mode = ZBGameplay::FollowMode::NORMAL;
};

// Crowd pawns: when told not to move towards the leader they also match its velocity
// four times as strongly. Toolkit followers keep the velocity weight as it is.
enum class MatchRule { Crowd, Toolkit };

engine::Vector3 SteeringVelocity(const SteeringWeights& w, const SteeringInput& in, MatchRule rule);

}  // namespace flock
