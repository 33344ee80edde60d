#pragma once
// Fitting things into a camera's view, and telling tall screens apart.
//
// Fitting a box: the camera keeps its rotation and moves back from the box's centre
// along its own forward axis until the box's x and y extents (plus padding on each
// side) fit both the vertical field of view and the horizontal one, the latter taken
// as field of view × aspect (close to the exact angle for the narrow views of a
// portrait phone). The z extent is not used.
#include <vector>

#include "platform/core/vector.h"
#include "platform/physics/bounds.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace ZBGameplay {

class CameraUtils {
public:
    // Height over width of the screens the game was laid out for.
    static constexpr float STANDARD_ASPECT = 1.8f;

    // Whether the screen is taller than the standard one.
    static bool PlayingOnLargeDevice();

    // Fits the box grown from origin to hold every object's position.
    static void PositionCamera(engine::Camera* camera, const std::vector<engine::GameObject*>& objects,
                               engine::Vector3 origin, float paddingValue = 0.0f);
    // Fits the box grown from origin to hold every box whole.
    static void PositionCamera(engine::Camera* camera, const std::vector<engine::Bounds>& bounds,
                               engine::Vector3 origin, float paddingValue = 0.0f);
    static void MoveToPositionToRenderBounds(engine::Camera* camera, float paddingValue, const engine::Bounds& bound);

    // How far back from the box's centre the camera goes (the larger of the two fits).
    static float FitDistance(float fieldOfViewDegrees, float aspect, float paddingValue, const engine::Bounds& bound);
};

}  // namespace ZBGameplay
