#pragma once
// An active ragdoll: a few physical bodies (hips, pelvis, hands of a shopper) that
// follow an animated pose with a pin weight, and can go limp and recover.
//
// Each muscle is a Rigidbody with a target: an animated bone object to follow, or,
// without one, the pose the body had relative to the ragdoll's object when the ragdoll
// started (so the parts ride along with the body the ragdoll sits on). Every fixed
// step, before the simulation, each dynamic muscle gets the velocity that would carry
// it onto its target within the step, blended with its own velocity by the effective
// pin weight (position) and muscle weight (rotation): weight 1 follows the pose,
// weight 0 is a free body under gravity, and contacts still stop a pinned part, which
// is how a blocked part falls behind the body it follows.
//
// Modes: Active (dynamic parts, driven as above) or Kinematic (parts placed exactly on
// their targets, pushing others, pushed by nothing).
// Kill: the weights drop to 0 at once and the parts fall limp (in Kinematic mode they
// turn dynamic until resurrected). Resurrect: the weights return to their set values
// along a smooth curve over the given time. A part farther than m_snapDistance from
// its target (the body was teleported) is put on it at once.
//
// The ragdoll gives its own object's body and all its parts one collision group, so
// they never push each other; parts also keep their poses when their parent moves.
//
// Editor fields: "m_muscles" [{"m_body": ref, "m_target": ref or null, "m_weight"}],
// "m_pinWeight" (1), "m_muscleWeight" (1), "m_mode" ("Active" | "Kinematic"),
// "m_maxPinSpeed" (20 units/s), "m_snapDistance" (3), "m_resurrectTime" (0.5 s).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace engine {

class Rigidbody;

enum class RagdollMode { Active = 0, Kinematic = 1 };
enum class RagdollState { Alive = 0, Dead = 1, Resurrecting = 2 };

template <>
struct EnumNames<RagdollMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<RagdollMode, const char*> values[] = {
        {RagdollMode::Active, "Active"},
        {RagdollMode::Kinematic, "Kinematic"},
    };
};

struct RagdollMuscle {
    Handle<Rigidbody> m_body;
    Handle<GameObject> m_target;  // empty: the body's starting pose relative to the ragdoll
    float m_weight = 1.0f;        // this part's share of the pin and muscle weights
    static void DescribeFields(FieldTable<RagdollMuscle>& t) {
        t.Field("m_body", &RagdollMuscle::m_body);
        t.Field("m_target", &RagdollMuscle::m_target);
        t.Field("m_weight", &RagdollMuscle::m_weight);
    }
};

class ActiveRagdoll : public Component {
public:
    static void DescribeFields(FieldTable<ActiveRagdoll>& t);

    ActiveRagdoll();
    ~ActiveRagdoll() override;

    // Adds a part from code; target may be null (follow the starting pose).
    void AddMuscle(Rigidbody* body, GameObject* target = nullptr, float weight = 1.0f);
    int muscleCount() const { return static_cast<int>(m_muscles.size()); }
    Rigidbody* muscleBody(int index) const;
    // Where the part is driven to now (world space).
    Vector3 TargetPosition(int index) const;
    Quaternion TargetRotation(int index) const;

    float pinWeight() const { return m_pinWeight; }
    void SetPinWeight(float weight);  // clamped to 0..1
    float muscleWeight() const { return m_muscleWeight; }
    void SetMuscleWeight(float weight);  // clamped to 0..1
    RagdollMode mode() const { return m_mode; }
    void SetMode(RagdollMode mode);

    RagdollState state() const { return m_state; }
    bool isAlive() const { return m_state != RagdollState::Dead; }
    // The recovery factor (0 dead, 1 fully alive) times the set weights.
    float effectivePinWeight() const { return m_pinWeight * m_recovery; }
    float effectiveMuscleWeight() const { return m_muscleWeight * m_recovery; }

    // Puts every part on its target pose at once, moving with the given velocity and
    // not spinning: a ragdoll taken out for a body that was standing without it.
    void SnapToPose(Vector3 velocity);

    void Kill();
    // Muscle control comes back over m_resurrectTime seconds (or the given time).
    void Resurrect();
    void Resurrect(float seconds);

    float maxPinSpeed() const { return m_maxPinSpeed; }
    void SetMaxPinSpeed(float speed) { m_maxPinSpeed = speed; }
    float snapDistance() const { return m_snapDistance; }
    void SetSnapDistance(float distance) { m_snapDistance = distance; }
    float resurrectTime() const { return m_resurrectTime; }
    void SetResurrectTime(float seconds) { m_resurrectTime = seconds; }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct Rest {
        Vector3 localPosition;
        Quaternion localRotation;
        bool captured = false;
    };
    void CaptureRest(size_t index);
    void ApplyModeToBodies();
    // What every part of one step shares.
    struct Frame {
        float dt = 0.0f;
        float pin = 0.0f;
        float muscle = 0.0f;
        Vector3 gravityStep;
        Vector3 rootPosition;
        Quaternion rootRotation;
    };
    void DriveMuscle(size_t index, const Frame& frame);

    std::vector<RagdollMuscle> m_muscles;
    std::vector<Rest> m_rest;
    float m_pinWeight = 1.0f;
    float m_muscleWeight = 1.0f;
    RagdollMode m_mode = RagdollMode::Active;
    float m_maxPinSpeed = 20.0f;
    float m_snapDistance = 3.0f;
    float m_resurrectTime = 0.5f;

    RagdollState m_state = RagdollState::Alive;
    float m_recovery = 1.0f;  // 0..1
    float m_resurrectElapsed = 0.0f;
    float m_resurrectDuration = 0.0f;
    int m_group = 0;
};

}  // namespace engine
