#pragma once
// Steers one crowd pawn each frame: the flocking velocity towards and with the
// leader and away from close neighbours, capped at the crowd's top speed. It may
// move from its first frame; a time-out stops it for good, a pause until resumed.
#include "crowd/flock/flock_steering.h"
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/vector.h"

class FlockAgentPawn;

class FlockAIController : public engine::Component {
public:
    using FollowMode = ZBGameplay::FollowMode;

    FlockAIController();
    ~FlockAIController() override;

    void SetCanMove(bool canMove) { m_canMove = canMove; }
    void SetFollowMode(FollowMode mode) { m_followMode = mode; }
    bool canMove() const { return m_canMove; }
    bool isTimeOut() const { return m_isTimeOut; }
    float personalSpaceWeighting() const { return m_personalSpaceWeighting; }
    engine::Vector3 lastKnownVelocity() const { return m_lastKnownVelocity; }
    FollowMode followMode() const { return m_followMode; }
    FlockAgentPawn* pawn() const;
    FlockAgentPawn* leaderPawn() const;

    // The flocking velocity before the speed cap.
    engine::Vector3 CalculateVelocity();

    static void DescribeFields(engine::FieldTable<FlockAIController>& t);

    engine::Handle<FlockAgentPawn> m_pawn;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameStarted();
    void OnTimeOut();
    void OnGamePaused(bool paused);

    engine::Handle<FlockAgentPawn> m_leaderPawn;
    float m_personalSpaceWeighting = 1.0f;
    bool m_canMove = true;
    bool m_isTimeOut = false;
    engine::Vector3 m_lastKnownVelocity;
    FollowMode m_followMode = FollowMode::NORMAL;
    SubscriptionSet m_events;
};
