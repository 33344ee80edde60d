#pragma once
// Capsule against box contacts without the general convex search: the capsule's
// core segment is brought into the box's frame, the point of the segment nearest the
// box is found (the distance to a box along a line is convex, so a short search
// settles it), and one contact at that point goes into the pair's manifold. A pawn
// standing on a box floor is the commonest pair of a crowd, and the general search
// was most of its physics step.
class btCollisionDispatcher;

namespace engine::physics_detail {

// Routes capsule-box pairs (either order) of this dispatcher to the algorithm above.
void RegisterCapsuleBoxCollision(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics_detail
