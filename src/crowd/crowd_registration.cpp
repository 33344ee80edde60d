/*
 * Ties the crowd's component classes to text names in the engine's component registry, then adds
 * the crowd section to the run report. The includes are needed in full because each registration
 * is a template instantiated on the concrete class.
 */
#include "crowd/crowd_registration.h"

#include "crowd/crowd_report.h"
#include "crowd/flock/flock_agent.h"
#include "crowd/flock/flock_ai_controller.h"
#include "crowd/flock/flock_lead.h"
#include "crowd/flock/flock_manager.h"
#include "crowd/pawn/biped_controller.h"
#include "crowd/pawn/character_animator_controller.h"
#include "crowd/pawn/flock_agent_pawn.h"
#include "crowd/pawn/frame_rate_monitor.h"
#include "crowd/pawn/play_random_idle_anims.h"
#include "crowd/pawn/rag_doll.h"
#include "crowd/pawn/shopper_look.h"
#include "crowd/playground/crowd_spawner.h"
#include "crowd/playground/playground_zones.h"
#include "crowd/playground/send_game_started_on_first_frame.h"
#include "platform/core/component_registry.h"

// Names are given without their namespace: ZBGameplay::FlockLead goes in as plain "FlockLead". A
// global class of the same name would therefore need a different string here.
void RegisterCrowdComponents() {
    auto& registry = engine::ComponentRegistry::Get();
    registry.Register<FlockManager>("FlockManager");
    registry.Register<FlockAIController>("FlockAIController");
    registry.Register<ZBGameplay::FlockLead>("FlockLead");
    registry.Register<ZBGameplay::FlockAgent>("FlockAgent");
    registry.Register<FlockAgentPawn>("FlockAgentPawn");
    registry.Register<RagDoll>("RagDoll");
    registry.Register<ShopperLook>("ShopperLook");
    registry.Register<CharacterAnimatorController>("CharacterAnimatorController");
    registry.Register<PlayRandomIdleAnims>("PlayRandomIdleAnims");
    registry.Register<BipedController>("BipedController");
    registry.Register<FrameRateMonitor>("FrameRateMonitor");
    registry.Register<CrowdSpawner>("CrowdSpawner");
    registry.Register<PlaygroundJumpZone>("PlaygroundJumpZone");
    registry.Register<PlaygroundFanArea>("PlaygroundFanArea");
    registry.Register<SendGameStartedOnFirstFrame>("SendGameStartedOnFirstFrame");
    // This call guards itself against repeats with a static flag; the registrations above have no
    // such guard in this function.
    RegisterCrowdReport();
}
