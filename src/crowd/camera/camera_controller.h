#pragma once
// The game's camera (one per game scene): the in-game virtual camera follows the
// crowd's leader; the opening pull-back moves it back along the real camera's view
// once the stage is up; every crowd upgrade widens the field of view with a
// back-eased tween; conveyors and slides tighten the follow (snap); and the view can
// hand over to the end-sequence virtual camera.
//
// Instance() is the controller constructed last.
//
// Editor fields: "m_camera" (the real Camera), "m_inGameVirtualCamera",
// "m_endSequenceVirtualCamera" (VirtualCamera references), "m_cameraPosition" (the
// end-sequence follow offset, [x, y, z], forced every frame).
#include <functional>
#include <string_view>

#include "flow/events/subscription.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/quaternion.h"
#include "platform/render/camera.h"
#include "platform/tasks/timed_task.h"

namespace engine {
class Animator;
}  // namespace engine

class CameraController : public engine::Component {
public:
    enum class CameraCode { IN_GAME = 0, END_SEQUENCE = 1 };

    static constexpr float SNAP_DAMPING = 0.5f;

    static void DescribeFields(engine::FieldTable<CameraController>& t) {
        t.Field("m_camera", &CameraController::m_camera)
            .Field("m_inGameVirtualCamera", &CameraController::m_inGameVirtualCamera)
            .Field("m_endSequenceVirtualCamera", &CameraController::m_endSequenceVirtualCamera)
            .Field("m_cameraPosition", &CameraController::m_cameraPosition);
    }

    CameraController();

    // The latest camera controller of the current world, or null; Require() asserts one
    // exists. (Instance() is the older name of Find(): it never creates one.)
    static CameraController* Find();
    static CameraController& Require();
    static CameraController* Instance() { return Find(); }

    // The in-game virtual camera's follow offset.
    engine::Vector3 CameraOffset() const;
    void SetCameraOffsetInGame(engine::Vector3 offset);
    // The end-sequence virtual camera's follow offset.
    void SetCameraOffset(engine::Vector3 offset);
    void SetTarget(engine::Transform* target, CameraCode cameraCode);
    engine::Camera* GetCamera() const { return m_camera.get(); }
    void PlayAnimation(std::string_view animationName);
    void SwitchToCamera(CameraCode cameraCode);
    void SetCameraSnap(bool snapCamera);

    // Editor wiring and tests.
    void SetCamera(engine::Camera* camera) { m_camera = camera; }
    void SetVirtualCameras(engine::VirtualCamera* inGame, engine::VirtualCamera* endSequence) {
        m_inGameVirtualCamera = inGame;
        m_endSequenceVirtualCamera = endSequence;
    }
    void SetCameraPosition(engine::Vector3 offset) { m_cameraPosition = offset; }

    // How many crowd pawns there are, for the pull-back's distance. The game manager
    // installs its SizeOfMob here; unset, the crowd counts as its configured start size.
    static void SetMobSizeSource(std::function<int()> source);

    // The baseline taken at the first tick.
    engine::Quaternion initialCameraOrientation() const { return m_initialCameraOrientation; }
    engine::Vector3 startingCameraOffset() const { return m_startingCameraOffset; }
    engine::Vector3 inGameCameraOriginalDamping() const { return m_inGameCameraOriginalDamping; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCrowdUpgraded();
    engine::TimedTask OpeningPullBack();

    engine::Handle<engine::Camera> m_camera;
    engine::Handle<engine::VirtualCamera> m_inGameVirtualCamera;
    engine::Handle<engine::VirtualCamera> m_endSequenceVirtualCamera;
    engine::Vector3 m_cameraPosition;
    engine::Quaternion m_initialCameraOrientation;
    engine::Vector3 m_startingCameraOffset;
    engine::Vector3 m_inGameCameraOriginalDamping;
    float m_camZoomOutIncrements = 0.0f;
    float m_camZoomOutDuration = 0.0f;
    engine::Animator* m_animator = nullptr;
    SubscriptionSet m_events;
};
