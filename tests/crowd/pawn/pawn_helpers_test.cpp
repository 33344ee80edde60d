// The crowd's small components: the simple characters' animation controller, the
// idle cycler, the ragdoll's wind and layers.
#include <gtest/gtest.h>

#include "crowd/pawn/character_animator_controller.h"
#include "crowd/pawn/play_random_idle_anims.h"
#include "crowd/pawn/rag_doll.h"
#include "crowd_fixture.h"

namespace {

using crowd_test::CrowdFixture;

class PawnHelpersTest : public CrowdFixture {
protected:
    // Hands the object back through go, so a test can add the component under test once the
    // animator is in place. A controller path that doesn't load is recorded as a failure, but the
    // test carries on.
    engine::Animator* AnimatedObject(engine::GameObject*& go) {
        go = Make("Character");
        auto* animator = go->AddComponent<engine::Animator>();
        EXPECT_TRUE(animator->SetControllerPath("Animators/CrowdPawn"));
        return animator;
    }
};

TEST_F(PawnHelpersTest, CharacterAnimatorControllerRunsAndIdles) {
    engine::GameObject* go = nullptr;
    engine::Animator* animator = AnimatedObject(go);
    auto* character = go->AddComponent<CharacterAnimatorController>();
    // Zeroed first, so that the 1.0 read below can only have come from PlayRunningAnim.
    animator->SetFloat("RunWalkBlend", 0.0f);
    character->PlayRunningAnim();
    EXPECT_TRUE(animator->GetBool("Running2"));
    EXPECT_FLOAT_EQ(animator->GetFloat("RunWalkBlend"), 1.0f);
    character->PlayIdleAnim();
    EXPECT_FALSE(animator->GetBool("Running2"));
    // The idle blend is checked by range alone, so any idle pose between 0 and 1 is accepted.
    const float blend = animator->GetFloat("IdleBlend");
    EXPECT_GE(blend, 0.0f);
    EXPECT_LE(blend, 1.0f);
}

TEST_F(PawnHelpersTest, CharacterAnimatorControllerWithoutAnAnimatorDoesNothing) {
    auto* character = Make("Bare")->AddComponent<CharacterAnimatorController>();
    character->PlayRunningAnim();
    character->PlayIdleAnim();
    EXPECT_TRUE(engine::Log::Errors().empty());
}

TEST_F(PawnHelpersTest, IdleCyclerStepsThroughItsSequenceOncePerLoop) {
    engine::GameObject* go = nullptr;
    engine::Animator* animator = AnimatedObject(go);
    auto* idle = go->AddComponent<PlayRandomIdleAnims>();
    // The target is the sequence entry divided by the animation count minus one. With six
    // animations, entries 0, 5 and 2 give targets 0, 1 and 0.4.
    idle->m_numIdleAnims = 6;
    idle->m_idleSequence = {0, 5, 2};
    idle->m_lerpSpeed = 0.5f;
    world->Step(0.01f);
    // The starting index is read, not assumed, and the later checks count on from it modulo 3, so
    // a start at 2 wraps to 0.
    const int start = idle->sequenceIndex();
    EXPECT_EQ(idle->target(), 0.0f);
    // The test controller's idle loops once a second.
    StepSeconds(1.0);
    const int next = (start + 1) % 3;
    EXPECT_EQ(idle->sequenceIndex(), next);
    EXPECT_FLOAT_EQ(idle->target(), static_cast<float>(idle->m_idleSequence[static_cast<size_t>(next)]) / 5.0f);
    // The blend moves towards it at 0.5 per second at most.
    const float before = idle->interpolator();
    world->Step(0.1f);
    EXPECT_LE(std::fabs(idle->interpolator() - before), 0.05f + 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleBlend"), idle->interpolator());
    // The clock goes from 1.11 s to 2.11 s here, which crosses the end of one loop only, so the
    // index moves on by one.
    StepSeconds(1.0);
    EXPECT_EQ(idle->sequenceIndex(), (start + 2) % 3);
}

TEST_F(PawnHelpersTest, IdleCyclerWithNoSequenceStaysPut) {
    engine::GameObject* go = nullptr;
    AnimatedObject(go);
    auto* idle = go->AddComponent<PlayRandomIdleAnims>();
    // Two loop ends pass, and with an empty sequence neither of them may pick an entry or move the
    // blend.
    StepSeconds(2.5);
    EXPECT_EQ(idle->target(), 0.0f);
    EXPECT_EQ(idle->interpolator(), 0.0f);
}

TEST_F(PawnHelpersTest, RagDollMovesEveryBodyToALayer) {
    engine::GameObject* root = Make("Ragdoll");
    engine::GameObject* a = Make("A");
    engine::GameObject* b = Make("B");
    a->transform().SetParent(&root->transform());
    // B hangs under A and not under the root, so the ragdoll has to search deeper than its direct
    // children to find both bodies.
    b->transform().SetParent(&a->transform());
    a->AddComponent<engine::Rigidbody>();
    b->AddComponent<engine::Rigidbody>();
    auto* ragdoll = root->AddComponent<RagDoll>();
    world->Step(0.01f);
    EXPECT_EQ(ragdoll->rigidBodies().size(), 2u);
    ragdoll->SetLayer(9);
    EXPECT_EQ(a->layer(), 9);
    EXPECT_EQ(b->layer(), 9);
    // The root has no rigidbody, so it keeps layer 0: SetLayer changes the objects that carry
    // bodies, not the whole hierarchy.
    EXPECT_EQ(root->layer(), 0);
}

}  // namespace
