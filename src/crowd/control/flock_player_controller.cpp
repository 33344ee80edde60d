/*
 * Steers the leader pawn from the pointer. Each frame Update takes the camera's yaw, TrackStick
 * turns the press into a world direction, and MoveLeader turns that into a target velocity for the
 * pawn. Round events only switch m_canMove, so the stick is still tracked while movement is
 * blocked, and a finger held down through a pause steers again at once.
 */
#include "crowd/control/flock_player_controller.h"

#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"

void FlockPlayerController::DescribeFields(engine::FieldTable<FlockPlayerController>& t) {
    t.Field("m_arrow", &FlockPlayerController::m_arrow).Field("m_pawn", &FlockPlayerController::m_pawn);
}

void FlockPlayerController::Awake() {
    m_events += GameplayEvents::GameStarted.Connect(BasicDelegate::Bind<&FlockPlayerController::OnGameStarted>(this));
    m_events += GameplayEvents::TimeOut.Connect(BasicDelegate::Bind<&FlockPlayerController::OnTimeOut>(this));
    m_events += GameplayEvents::GamePaused.Connect(BoolDelegate::Bind<&FlockPlayerController::OnGamePaused>(this));
}

void FlockPlayerController::OnDestroy() { m_events.reset(); }

void FlockPlayerController::Start() {
    // Read once, so a later change of the config value does not reach this leader.
    if (const ConfigParams* config = ConfigParams::Instance()) m_speed = config->cursorMovementSpeed;
    m_camera = world().FindObjectOfType<engine::Camera>();
}

void FlockPlayerController::OnGameStarted() {
    m_canMove = true;
    ShowArrow(true);
}

void FlockPlayerController::OnTimeOut() {
    m_canMove = false;
    ShowArrow(false);
    // Remembered because OnGamePaused sets m_canMove afresh: without it, ending a pause after the
    // time ran out would let the leader move again.
    m_isTimeOut = true;
}

void FlockPlayerController::OnGamePaused(bool paused) { m_canMove = !paused && !m_isTimeOut; }

void FlockPlayerController::ShowArrow(bool show) {
    if (engine::GameObject* arrow = m_arrow.get()) arrow->SetActive(show);
}

// A press is left to the UI when something has claimed the pointer or when the selected UI object
// is the banner, recognised by its name.
bool FlockPlayerController::PressBelongsToUi(const engine::InputSystem& input) const {
    if (input.PointerClaimed()) return true;
    if (!engine::EventSystem::Exist()) return false;
    engine::GameObject* selected = engine::EventSystem::current()->currentSelectedGameObject();
    return selected && selected->name() == BANNER_OBJECT_NAME;
}

void FlockPlayerController::Update() {
    // A camera that comes later than the leader (or replaces a destroyed one) is
    // picked up as soon as it is there.
    if (!m_camera) m_camera = world().FindObjectOfType<engine::Camera>();
    // With no camera the yaw stays 0 and steering still works.
    float yaw = 0.0f;
    if (engine::Camera* camera = m_camera.get()) yaw = camera->transform().eulerAngles().y;
    TrackStick(yaw);
    MoveLeader();
}

void FlockPlayerController::TrackStick(float yaw) {
    engine::InputSystem& input = engine::InputSystem::Of(world());
    engine::Vector2 pointer = input.PointerPosition();
    // The UI is asked only in the frame the press begins. A press that began on the UI never
    // steers, even if the finger slides off it.
    if (input.PointerPressed() && !PressBelongsToUi(input)) {
        m_downPos = {pointer.x, pointer.y, 0.0f};
        m_pressing = true;
    }
    // Checked after the press, so a tap that begins and ends within one frame leaves no press
    // behind.
    if (input.PointerReleased()) m_pressing = false;
    engine::Vector2 stick = engine::Vector2::zero();
    if (m_pressing) stick = leader_stick::Track(m_downPos, pointer, static_cast<float>(input.ScreenHeight()));
    // Worked out anew each frame; without a press the stick is zero.
    m_direction = leader_stick::ToWorld(stick, yaw);
}

void FlockPlayerController::MoveLeader() {
    FlockAgentPawn* pawn = m_pawn.get();
    if (!pawn) return;
    if (!m_canMove) {
        // A zero velocity is sent rather than nothing, to replace the target set in an earlier
        // frame.
        pawn->SetTargetVelocity(engine::Vector3::zero());
        return;
    }
    engine::Vector3 velocity = m_direction * m_speed;
    // The leash needs the nearest other pawn. With no manager or no such pawn the leader moves at
    // the unlimited velocity.
    if (FlockManager* manager = FlockManager::Find()) {
        if (FlockAgentPawn* nearest = manager->GetClosestPawn(pawn)) {
            velocity =
                leader_stick::Leash(pawn->GetPosition(), velocity, world().time().deltaTime, nearest->GetPosition());
        }
    }
    pawn->SetTargetVelocity(velocity);
}
