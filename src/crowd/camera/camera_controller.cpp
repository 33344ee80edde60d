/*
 * Drives two virtual cameras: the in-game one, whose follow offset is pulled back at the start,
 * and the end-sequence one, whose offset is rewritten each frame. Start records the rotation,
 * offset and damping that later calls restore or build on, then caches the zoom settings used by
 * each crowd upgrade. SetCameraSnap(false) and a switch back to the in-game camera therefore rely
 * on Start having run.
 */
#include "crowd/camera/camera_controller.h"

#include <algorithm>
#include <utility>

#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "platform/anim/animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/singleton_component.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "util/tween/timed_task_utils.h"

namespace {

// One source is shared by all controllers and is created on first use, so it can be installed
// before any controller exists and stays set after one is destroyed.
std::function<int()>& MobSizeSource() {
    static std::function<int()> source;
    return source;
}

// Falls back to a default-constructed config, so callers can read settings without a null check.
const ConfigParams& Config() {
    static const ConfigParams empty;
    const ConfigParams* config = ConfigParams::Instance();
    return config ? *config : empty;
}

}  // namespace

CameraController::CameraController() { engine::LatestInstance<CameraController>::Set(this); }

CameraController* CameraController::Find() { return engine::LatestInstance<CameraController>::Get(); }
CameraController& CameraController::Require() { return engine::LatestInstance<CameraController>::Require(); }

void CameraController::SetMobSizeSource(std::function<int()> source) { MobSizeSource() = std::move(source); }

void CameraController::Awake() {
    m_events += GameplayEvents::CrowdUpgraded.Connect(BasicDelegate::Bind<&CameraController::OnCrowdUpgraded>(this));
}

void CameraController::OnDestroy() { m_events.reset(); }

void CameraController::Start() {
    m_animator = GetComponent<engine::Animator>();
    m_initialCameraOrientation = transform().rotation();
    // Has to come before the pull-back starts, since that task measures its end point from this
    // offset.
    m_startingCameraOffset = CameraOffset();
    StartTask(OpeningPullBack());
    if (engine::VirtualCamera* inGame = m_inGameVirtualCamera.get()) m_inGameCameraOriginalDamping = inGame->damping();
    m_camZoomOutIncrements = Config().camZoomPerCrowdSizeIncrease;
    m_camZoomOutDuration = Config().m_camZoomOutDuration;
}

// An end-sequence offset set through SetCameraOffset lasts only until the next Update;
// SetCameraPosition makes a lasting change.
void CameraController::Update() { SetCameraOffset(m_cameraPosition); }

engine::TimedTask CameraController::OpeningPullBack() {
    constexpr float kDuration = 1.0f;
    const ConfigParams& config = Config();
    const engine::Vector3 from = CameraOffset();
    const int initial = config.initialCrowdSize;
    const int mobSize = MobSizeSource() ? MobSizeSource()() : initial;
    // At least one step is taken even if the crowd has not grown. With a start size of 1, a crowd
    // of 5 gives n = 4, and at 0.5 per pawn the camera moves back 2 units.
    const int n = std::max(mobSize - initial, 1);
    // Read once, so the path stays straight even if the camera turns during the move.
    const engine::Vector3 forward = m_camera ? m_camera->transform().forward() : engine::Vector3::forward();
    const engine::Vector3 to =
        m_startingCameraOffset - forward * (config.camZoomPerCrowdSizeIncrease * static_cast<float>(n));

    float timer = 0.0f;
    while (timer < kDuration) {
        timer += world().time().deltaTime;
        // The last frame usually overshoots the duration, for example 1.02 seconds, and the clamp
        // keeps the offset from passing its target.
        const float t = engine::Mathf::Clamp01(timer / kDuration);
        SetCameraOffsetInGame(from + (to - from) * t);
        co_await engine::NextFrame{};
    }
    SetCameraOffsetInGame(to);
}

void CameraController::OnCrowdUpgraded() {
    engine::Camera* camera = m_camera.get();
    if (!camera) return;
    const float v = camera->fieldOfView();
    // The limit gates the start of a widening, not its end: from 59 with a limit of 60 and a step
    // of 2, the view widens to 61.
    if (v >= Config().m_maxFOV) return;
    // The tween runs over many frames, so it holds a handle and skips its writes once the camera
    // is gone.
    engine::Handle<engine::Camera> target = camera;
    StartTask(ZBGameplay::TimedTaskUtils::LerpFloat(
        v, v + m_camZoomOutIncrements, m_camZoomOutDuration,
        [target](float value) {
            if (engine::Camera* c = target.get()) c->SetFieldOfView(value);
        },
        {}, ZBGameplay::ZBEase::IN_OUT_BACK, /*clamp=*/false, /*unscaledTime=*/false));
}

engine::Vector3 CameraController::CameraOffset() const {
    const engine::VirtualCamera* inGame = m_inGameVirtualCamera.get();
    return inGame ? inGame->followOffset() : engine::Vector3::zero();
}

void CameraController::SetCameraOffsetInGame(engine::Vector3 offset) {
    if (engine::VirtualCamera* inGame = m_inGameVirtualCamera.get()) inGame->SetFollowOffset(offset);
}

void CameraController::SetCameraOffset(engine::Vector3 offset) {
    if (engine::VirtualCamera* endSequence = m_endSequenceVirtualCamera.get()) endSequence->SetFollowOffset(offset);
}

void CameraController::SetTarget(engine::Transform* target, CameraCode cameraCode) {
    engine::VirtualCamera* chosen =
        cameraCode == CameraCode::IN_GAME ? m_inGameVirtualCamera.get() : m_endSequenceVirtualCamera.get();
    if (!chosen) return;
    chosen->SetFollow(target);
    chosen->SetLookAt(target);
}

void CameraController::PlayAnimation(std::string_view animationName) {
    // Starting at time zero replays the state from its beginning, even if it is already playing.
    if (m_animator) m_animator->Play(animationName, -1, 0.0f);
}

void CameraController::SwitchToCamera(CameraCode cameraCode) {
    engine::VirtualCamera* inGame = m_inGameVirtualCamera.get();
    engine::VirtualCamera* endSequence = m_endSequenceVirtualCamera.get();
    if (cameraCode == CameraCode::END_SEQUENCE) {
        if (inGame) inGame->SetEnabled(false);
        if (endSequence) endSequence->SetEnabled(true);
        return;
    }
    // Undoes any turn made since Start. The end-sequence branch returns earlier and leaves the
    // rotation alone.
    transform().SetRotation(m_initialCameraOrientation);
    if (inGame) inGame->SetEnabled(true);
    if (endSequence) endSequence->SetEnabled(false);
}

void CameraController::SetCameraSnap(bool snapCamera) {
    engine::VirtualCamera* inGame = m_inGameVirtualCamera.get();
    if (!inGame) return;
    // Releasing the snap restores the damping recorded in Start, so damping changed elsewhere
    // since then is lost.
    inGame->SetDamping(snapCamera ? engine::Vector3{SNAP_DAMPING, SNAP_DAMPING, SNAP_DAMPING}
                                  : m_inGameCameraOriginalDamping);
}
