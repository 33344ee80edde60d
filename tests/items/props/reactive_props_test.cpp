/*
 * Exercises the props that react to hits, entries and calls. Hit-driven props mostly get made-up
 * contacts passed straight to OnCollisionEnter, which fixes the speed and layer exactly, while
 * trigger-driven ones get kinematic bodies moved into their boxes and a few physics steps to
 * notice them. Where a prop needs its references in place as it wakes, the test suspends Awake,
 * fills in the fields, then resumes and activates the object. Times are counted in steps, with
 * Wait using 60 per second and the physics helpers 50. The material counters are shared between
 * tests, so tests that use them reset them.
 */
#include <cmath>
#include <numbers>

#include "game_registration.h"
#include "items/pickupable.h"
#include "items/props/animation_trigger_box.h"
#include "items/props/breakable_object.h"
#include "items/props/collision_helper.h"
#include "items/props/mannequin.h"
#include "items/props/pinata.h"
#include "items/props/randomise_colour.h"
#include "items/props/time_stopper.h"
#include "items/props/trigger_forwarders.h"
#include "platform/anim/animator.h"
#include "platform/core/asset_builder.h"
#include "platform/physics/collision.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "props_fixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class ReactivePropsTest : public props_test::PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        RegisterAllComponents();
    }
    // A contact as the physics would hand it over.
    engine::Collision Hit(GameObject* other, float speed) {
        // The speed goes in as the length of relativeVelocity: Hit(bat, 9.0f) carries {0, 0, 9}.
        // Nothing is stepped, so the contact reaches just the component it is passed to.
        engine::Collision c;
        c.gameObject = other;
        c.transform = &other->transform();
        c.rigidbody = other->GetComponent<engine::Rigidbody>();
        c.relativeVelocity = {0, 0, speed};
        return c;
    }
    // Rounded to the nearest frame, since a float product a hair under a whole number would lose a
    // frame if truncated. Wait(0.4f) is 24 frames and Wait(0.6f) is 36.
    void Wait(float seconds) { Step(static_cast<int>(std::lround(seconds * 60.0f)), 1.0f / 60.0f); }
};

// --- piñata ---

struct PinataRig {
    Pinata* pinata;
    GameObject *intact, *broken, *explode, *colliders, *hit;
};

class PinataTest : public ReactivePropsTest {
protected:
    // Builds a piñata with its five parts as children and runs one frame, so callers get it
    // already started. The rewards count repeats one template path; with 0 the list is empty and a
    // burst has nothing to throw.
    PinataRig MakePinata(int rewards) {
        PinataRig r{};
        // Awake is held back until the references below are set; otherwise the component could
        // wake with them still null.
        world->SuspendAwake();
        GameObject* root = Make("Pinata");
        root->transform().SetPosition({0, 3, 0});
        auto part = [&](const char* name) {
            GameObject* go = Make(name);
            go->transform().SetParent(&root->transform(), false);
            return go;
        };
        r.intact = part("Intact");
        r.broken = part("Broken");
        r.explode = part("Explode");
        r.colliders = part("Colliders");
        r.hit = part("Hit");
        auto* effect = r.hit->AddComponent<engine::ParticleSystem>();
        r.pinata = root->AddComponent<Pinata>();
        r.pinata->m_intactPinata = r.intact;
        r.pinata->m_brokenPinata = r.broken;
        r.pinata->m_explodeParticleEffect = r.explode;
        r.pinata->m_colliders = r.colliders;
        r.pinata->m_hitParticleEffect = effect;
        r.pinata->m_rewardTemplates.assign(static_cast<size_t>(rewards), "Prefabs/Reward");
        world->ResumeAwake();
        world->Activate(*root);
        Step();
        return r;
    }
    GameObject* bat = nullptr;
    // Ten units along z from the origin keeps the bat clear of the piñata at {0, 3, 0}, so only
    // the hits a test passes in are counted.
    void SetUpBat() { bat = Ball("Bat", {0, 0, 10}); }
};

TEST_F(PinataTest, StartsIntactWithItsEffectsOff) {
    PinataRig r = MakePinata(0);
    EXPECT_TRUE(r.intact->activeSelf());
    EXPECT_TRUE(r.colliders->activeSelf());
    EXPECT_FALSE(r.broken->activeSelf());
    EXPECT_FALSE(r.explode->activeSelf());
    EXPECT_FALSE(r.hit->activeSelf());
    EXPECT_EQ(r.pinata->impactCount(), 0);
}

// The hits fall at about 0, 0.4, 0.8, 1.2 and 1.6 s. The second comes 0.4 s after a counted one
// and is dropped, while the third comes 0.8 s after the first and counts. A dropped hit must not
// restart the gap, or nothing after the first would ever count here.
TEST_F(PinataTest, HitsCloserThanTheMinimumGapCountOnlyEveryOther) {
    PinataRig r = MakePinata(0);
    SetUpBat();
    for (int i = 0; i < 5; ++i) {
        r.pinata->OnCollisionEnter(Hit(bat, 9.0f));
        Wait(0.4f);
    }
    EXPECT_EQ(r.pinata->impactCount(), 3);  // the first, third and fifth
    EXPECT_FALSE(r.pinata->burst());
    EXPECT_TRUE(r.hit->activeSelf());  // a counted hit shows its effect
}

TEST_F(PinataTest, SoftHitsAreIgnored) {
    PinataRig r = MakePinata(0);
    SetUpBat();
    // The value 8.0 sits exactly on the limit and must still be refused, so the comparison is
    // strict.
    for (float speed : {1.0f, 7.9f, 8.0f}) {  // not more than the required force
        r.pinata->OnCollisionEnter(Hit(bat, speed));
        // Longer than the minimum gap, so softness alone is what rules these hits out.
        Wait(0.6f);
    }
    EXPECT_EQ(r.pinata->impactCount(), 0);
    EXPECT_FALSE(r.hit->activeSelf());
}

TEST_F(PinataTest, BurstsOnTheFifthCountedHitAndThrowsItsRewardsOutInARing) {
    PinataRig r = MakePinata(4);
    SetUpBat();
    for (int i = 0; i < 4; ++i) {
        r.pinata->OnCollisionEnter(Hit(bat, 9.0f));
        Wait(0.6f);
    }
    EXPECT_FALSE(r.pinata->burst());
    // Rewards carry a Rigidbody, so a count of one shows that none is spawned before the burst.
    EXPECT_TRUE(world->FindObjectsOfType<engine::Rigidbody>().size() == 1u);  // only the bat
    // The burst happens inside this call. No step follows before the rewards are measured, so
    // their positions and velocities are still the ones they were launched with.
    r.pinata->OnCollisionEnter(Hit(bat, 9.0f));
    EXPECT_TRUE(r.pinata->burst());
    EXPECT_FALSE(r.intact->activeSelf());
    EXPECT_FALSE(r.colliders->activeSelf());
    EXPECT_TRUE(r.broken->activeSelf());
    EXPECT_TRUE(r.explode->activeSelf());

    std::vector<engine::Rigidbody*> rewards;
    for (engine::Rigidbody* b : world->FindObjectsOfType<engine::Rigidbody>()) {
        if (b->gameObject().name() == "Reward") rewards.push_back(b);
    }
    ASSERT_EQ(rewards.size(), 4u);
    const Vector3 centre = r.intact->transform().position();
    // Reward i stands at i * 360 / 4 degrees, turning from +z towards +x, at radius 1.5 and 0.3
    // above the centre. It leaves at 5 outwards and 6 upwards: reward 1 is at 90 degrees, so its
    // offset is {1.5, 0.3, 0} and its velocity {5, 6, 0}.
    const Vector3 expectedOffsets[] = {{0, 0.3f, 1.5f}, {1.5f, 0.3f, 0}, {0, 0.3f, -1.5f}, {-1.5f, 0.3f, 0}};
    const Vector3 expectedVelocities[] = {{0, 6, 5}, {5, 6, 0}, {0, 6, -5}, {-5, 6, 0}};
    for (size_t i = 0; i < 4; ++i) {
        const Vector3 offset = rewards[i]->transform().position() - centre;
        EXPECT_LT((offset - expectedOffsets[i]).magnitude(), 1e-4f) << i;
        EXPECT_LT((rewards[i]->velocity() - expectedVelocities[i]).magnitude(), 1e-4f) << i;
        EXPECT_LT((rewards[i]->angularVelocity() - Vector3(8, 10, 0)).magnitude(), 1e-4f) << i;
    }

    r.pinata->OnCollisionEnter(Hit(bat, 20.0f));  // broken for good
    Wait(1.0f);
    EXPECT_EQ(r.pinata->impactCount(), 5);
}

// Uses the real contact path instead of Hit. The ball starts 3 units away and the radii add up to
// 0.75, so it covers 2.25 units at speed 12 in about 0.19 s, well within the 30 steps (0.6 s). Its
// speed is over the required 8.
TEST_F(PinataTest, ARealFastBodyCountsAsAnImpact) {
    PinataRig r = MakePinata(0);
    // Kinematic, so the piñata stays where it hangs when the ball strikes it.
    r.pinata->gameObject().AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    r.pinata->gameObject().AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    GameObject* ball = Ball("Ball", {0, 3, -3});
    ball->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 12});
    StepPhysics(30);
    EXPECT_EQ(r.pinata->impactCount(), 1);
}

// --- breakable object ---

TEST_F(ReactivePropsTest, BreakableObjectBreaksOnTheThirdHardRagdollHit) {
    // As with the piñata, the fields have to be in place before the component wakes.
    world->SuspendAwake();
    GameObject* vase = Make("Vase");
    vase->AddComponent<engine::BoxCollider>();
    GameObject* intact = Make("Intact");
    GameObject* pieces = Make("Pieces");
    pieces->SetActive(false);
    auto* breakable = vase->AddComponent<BreakableObject>();
    breakable->m_intactObject = intact;
    breakable->m_brokenObject = pieces;
    // With 4 lost per hit, health runs 10, 6, 2, -2: the third hit breaks the vase, and health is
    // not clamped at zero.
    breakable->m_totalHealth = 10.0f;
    breakable->m_damagePerHit = 4.0f;
    breakable->m_minHitForce = 3.0f;
    world->ResumeAwake();
    world->Activate(*vase);
    Step();
    GameObject* limb = Ball("Limb", {5, 0, 0});
    limb->SetLayer(Layer("Ragdoll"));
    GameObject* crate = Ball("Crate", {-5, 0, 0});

    // Each refused hit fails on one count alone: the crate is fast enough but on the wrong layer,
    // and the limb is on the right layer but below the minimum force of 3.
    breakable->OnCollisionEnter(Hit(crate, 10.0f));  // not a ragdoll
    breakable->OnCollisionEnter(Hit(limb, 2.0f));    // too soft
    EXPECT_FLOAT_EQ(breakable->health(), 10.0f);
    breakable->OnCollisionEnter(Hit(limb, 5.0f));
    breakable->OnCollisionEnter(Hit(limb, 5.0f));
    EXPECT_FLOAT_EQ(breakable->health(), 2.0f);
    EXPECT_FALSE(breakable->broken());
    breakable->OnCollisionEnter(Hit(limb, 5.0f));
    EXPECT_TRUE(breakable->broken());
    EXPECT_FALSE(intact->activeSelf());
    EXPECT_TRUE(pieces->activeSelf());
    // The collider goes off with the intact model, so the broken vase no longer blocks through it.
    EXPECT_FALSE(vase->GetComponent<engine::BoxCollider>()->enabled());
    breakable->OnCollisionEnter(Hit(limb, 5.0f));
    EXPECT_FLOAT_EQ(breakable->health(), -2.0f);  // no further hits taken
}

// A crowd pawn's body (on "Pawn") knocks a crate as a ragdoll limb does; a character
// reference collider or a plain body does not.
TEST_F(ReactivePropsTest, BreakableObjectsTakeHitsFromTheCrowdsBodiesToo) {
    struct Case {
        const char* layer;
        bool breaks;
    } cases[] = {{"Ragdoll", true}, {"Pawn", true}, {"CharacterReference", false}, {"Default", false}};
    // Each case gets a fresh crate, because a broken one takes no more hits.
    for (const Case& c : cases) {
        world->SuspendAwake();
        GameObject* crate = Make("Crate");
        crate->AddComponent<engine::BoxCollider>();
        GameObject* intact = Make("Intact");
        GameObject* pieces = Make("Pieces");
        auto* breakable = crate->AddComponent<BreakableObject>();
        breakable->m_intactObject = intact;
        breakable->m_brokenObject = pieces;
        // Health equals the damage of one hit, so a single accepted hit brings it to exactly 0,
        // and that already counts as broken.
        breakable->m_totalHealth = 4.0f;
        breakable->m_damagePerHit = 4.0f;
        breakable->m_minHitForce = 1.5f;
        world->ResumeAwake();
        world->Activate(*crate);
        Step();
        GameObject* body = Ball("Body", {5, 0, 0});
        // The default layer is given as number 0 directly; the others are looked up by name.
        body->SetLayer(std::string(c.layer) == "Default" ? 0 : Layer(c.layer));
        breakable->OnCollisionEnter(Hit(body, 5.0f));
        EXPECT_EQ(breakable->broken(), c.breaks) << c.layer;
    }
}

// --- mannequin ---

class MannequinTest : public ReactivePropsTest {
protected:
    void SetUp() override {
        ReactivePropsTest::SetUp();
        world->SuspendAwake();
        figure = Make("Mannequin");
        figure->transform().SetPosition({0, 2, 0});
        TriggerBox(figure, {2, 4, 2});
        // The limbs sit at y = 2 and y = 3, inside a trigger that spans y = 0 to 4. The mannequin
        // therefore has to tell its own ragdoll limbs from foreign ones, or it would collapse at
        // once.
        for (int i = 0; i < 2; ++i) {
            GameObject* limb = Make("Limb");
            limb->SetLayer(Layer("Ragdoll"));  // its own limbs are ragdoll bodies too
            limb->transform().SetParent(&figure->transform(), false);
            limb->transform().SetLocalPosition({0, static_cast<float>(i), 0});
            limbs.push_back(limb->AddComponent<engine::Rigidbody>());
            limb->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        }
        // Added after the limbs and with Awake suspended, so the whole figure exists by the time
        // the component wakes.
        mannequin = figure->AddComponent<Mannequin>();
        world->ResumeAwake();
        world->Activate(*figure);
    }
    GameObject* figure = nullptr;
    Mannequin* mannequin = nullptr;
    std::vector<engine::Rigidbody*> limbs;
};

TEST_F(MannequinTest, StandsStillUntilARagdollBodyTouchesIt) {
    // These 20 steps are as long as the wait at the end of the test, in which freed limbs drop
    // more than half a unit. Limbs still at their height here are really being held.
    StepPhysics(20);
    EXPECT_FALSE(mannequin->collapsed());
    for (auto* limb : limbs) EXPECT_TRUE(limb->isKinematic());
    EXPECT_NEAR(limbs[0]->transform().position().y, 2.0f, 1e-4f);

    GameObject* shopper = Ball("Shopper", {0, 2, 4});  // a character, not a ragdoll
    shopper->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The box reaches 1 unit from the centre along z, so z = 0.5 is well inside: the layer, not
    // the distance, is what keeps the mannequin standing.
    shopper->transform().SetPosition({0, 2, 0.5f});
    StepPhysics(5);
    EXPECT_FALSE(mannequin->collapsed());

    GameObject* arm = Ball("Arm", {0, 2, -4});
    arm->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    arm->SetLayer(Layer("Ragdoll"));
    // Inside the box's near face at z = -1, so the arm overlaps the trigger without being at its
    // centre.
    arm->transform().SetPosition({0, 2, -0.8f});
    StepPhysics(2);
    EXPECT_TRUE(mannequin->collapsed());
    for (auto* limb : limbs) EXPECT_FALSE(limb->isKinematic());
    EXPECT_FALSE(figure->GetComponent<engine::BoxCollider>()->enabled());
    StepPhysics(20);
    EXPECT_LT(limbs[0]->transform().position().y, 1.5f);  // falling under gravity
}

TEST_F(MannequinTest, ACrowdPawnsBodyKnocksItOverToo) {
    StepPhysics(2);
    GameObject* shopper = Ball("ShopperBody", {0, 2, 4});
    shopper->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    shopper->SetLayer(Layer("Pawn"));
    // The same move that left the mannequin standing in the test above; what differs is the Pawn
    // layer.
    shopper->transform().SetPosition({0, 2, 0.5f});
    StepPhysics(2);
    EXPECT_TRUE(mannequin->collapsed());
}

// --- animation trigger box ---

class AnimationTriggerBoxTest : public ReactivePropsTest {
protected:
    void SetUp() override {
        ReactivePropsTest::SetUp();
        GameObject* shutter = Make("Shutter");
        animator = shutter->AddComponent<engine::Animator>();
        animator->SetControllerPath("Animators/Shutter");
        GameObject* go = Make("Box");
        TriggerBox(go, {2, 2, 2});
        box = go->AddComponent<AnimationTriggerBox>();
        box->m_triggerType = AnimationTriggerBox::TriggerType::PICKUPS;
        // At kStep this delay is 25 steps, which is what the step counts in the tests below are
        // measured against.
        box->m_stopAnimationDelay = 0.5f;
        // The first name belongs to goods being inside, the second to the stop once the delay has
        // run out.
        box->m_animationTriggers.push_back({animator, "Opening", "Closing"});
        Step();
    }
    // Kinematic, so the goods stay exactly where a test puts them, and on the named layer that
    // this box watches.
    GameObject* Goods(Vector3 p) {
        GameObject* g = Ball("Goods", p);
        g->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        g->SetLayer(Layer("Pickupable"));
        return g;
    }
    const std::string& State() { return animator->GetCurrentStateName(0); }
    engine::Animator* animator = nullptr;
    AnimationTriggerBox* box = nullptr;
};

TEST_F(AnimationTriggerBoxTest, PlaysWhileGoodsAreInsideAndStopsAfterTheDelay) {
    GameObject* crate = Goods({5, 0, 0});
    GameObject* shopper = Ball("Shopper", {-5, 0, 0});
    shopper->SetLayer(Layer("CharacterReference"));
    shopper->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The shopper stays in the box for the rest of the test, so the later stop also shows that its
    // presence does not keep the animation going.
    shopper->transform().SetPosition({0, 0, 0});  // not watched by a goods box
    Step(3, props_test::kStep);
    EXPECT_EQ(State(), "Closed");

    crate->transform().SetPosition({0.5f, 0, 0});
    Step(3, props_test::kStep);
    EXPECT_EQ(State(), "Opening");
    crate->transform().SetPosition({5, 0, 0});
    Step(10, props_test::kStep);  // 0.2 s
    EXPECT_EQ(State(), "Opening");
    // Now 30 steps, or 0.6 s, have passed since the crate left, which is beyond the 0.5 s delay.
    Step(20, props_test::kStep);
    EXPECT_EQ(State(), "Closing");
}

TEST_F(AnimationTriggerBoxTest, AnEntryBeforeTheDelayCancelsTheStop) {
    GameObject* crate = Goods({0.5f, 0, 0});
    Step(3, props_test::kStep);
    crate->transform().SetPosition({5, 0, 0});
    Step(10, props_test::kStep);
    // Back after 0.2 s with the stop still pending. The 50 steps that follow last 1 s, far past
    // the moment it was due, so a stop that had not been cancelled would show as "Closing".
    crate->transform().SetPosition({0.5f, 0, 0});
    Step(50, props_test::kStep);
    EXPECT_EQ(State(), "Opening");
}

// Goods are known by their body whichever layer they are on: awake on their own layer,
// asleep on "PickupableSleep" (layer numbers the props' settings do not name).
TEST_F(AnimationTriggerBoxTest, SeesGoodsAwakeOrAsleepButNotOtherBodiesOnTheirLayers) {
    struct Case {
        int layer;
        bool goods;
        const char* expected;
    } cases[] = {{9, true, "Opening"}, {17, true, "Opening"}, {9, false, "Closed"}, {17, false, "Closed"}};
    for (const Case& c : cases) {
        // The state is put back by hand, since a case with goods leaves the shutter in "Closing".
        animator->Play("Closed");
        GameObject* thing = Ball(c.goods ? "Can" : "Ball", {5, 0, 0});
        thing->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // The component is what marks goods on these layers: a plain ball on the same number is
        // ignored. Goods() does without it because it uses the layer known by name.
        if (c.goods) thing->AddComponent<Pickupable>();
        thing->SetLayer(c.layer);
        // Settles the body outside the box first, so the next move is a true entry.
        Step(2, props_test::kStep);
        thing->transform().SetPosition({0.5f, 0, 0});
        Step(3, props_test::kStep);
        EXPECT_EQ(State(), c.expected) << "layer " << c.layer << (c.goods ? ", goods" : ", not goods");
        world->Destroy(thing);
        // Without these 0.8 s the pending stop could fire during the next case and overwrite its
        // "Closed".
        Step(40, props_test::kStep);  // the exit's stop runs out
    }
}

// --- material cycler ---

TEST_F(ReactivePropsTest, LikeNamedObjectsTakeTheMaterialsInTurn) {
    // The counts outlive a single test, so they are cleared at both ends to keep the order of
    // tests from mattering.
    RandomiseColour::ResetCounts();
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (const char* name : {"Red", "Green", "Blue"}) materials.push_back(std::make_shared<engine::Material>(name));
    auto place = [&](const char* name) {
        GameObject* go = Make(name);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<RandomiseColour>()->m_materials = materials;
        // The component picks its material while the frame runs, so the renderer can be read only
        // after this step.
        Step();
        return renderer->sharedMaterial()->name();
    };
    // The shelf names differ only after "Shelf_" and share one count: uses 0, 1 and 2 take the
    // three materials, and use 3 wraps to 0. Cart1 and Cart2 count separately, so the second Cart1
    // is at index 1, Green.
    EXPECT_EQ(place("Shelf_A01"), "Red");
    EXPECT_EQ(place("Shelf_A02"), "Green");
    EXPECT_EQ(place("Shelf_B01"), "Blue");
    EXPECT_EQ(place("Shelf_C01"), "Red");  // wraps round
    EXPECT_EQ(place("Cart1"), "Red");      // five characters: its own name is its prefix
    EXPECT_EQ(place("Cart2"), "Red");
    EXPECT_EQ(place("Cart1"), "Green");

    GameObject* empty = Make("Shelf_D01");
    auto* own = empty->AddComponent<engine::MeshRenderer>();
    own->SetSharedMaterial(std::make_shared<engine::Material>("Own"));
    empty->AddComponent<RandomiseColour>();
    Step();
    EXPECT_EQ(own->sharedMaterial()->name(), "Own");  // no materials: keeps its own
    RandomiseColour::ResetCounts();
}

TEST_F(ReactivePropsTest, MaterialCyclerCanColourTheActiveChildrenToo) {
    RandomiseColour::ResetCounts();
    // The row has no renderer of its own, so the cycler must cope with that and still reach its
    // children.
    GameObject* row = Make("Freezer_Row");
    GameObject* lid = Make("Lid");
    lid->transform().SetParent(&row->transform());
    GameObject* hidden = Make("Hidden");
    hidden->transform().SetParent(&row->transform());
    hidden->SetActive(false);
    auto* lidRenderer = lid->AddComponent<engine::MeshRenderer>();
    auto* hiddenRenderer = hidden->AddComponent<engine::MeshRenderer>();
    auto* cycler = row->AddComponent<RandomiseColour>();
    cycler->m_materials = {std::make_shared<engine::Material>("Frost")};
    cycler->m_changeChildrenAsWell = true;
    Step();
    EXPECT_EQ(lidRenderer->sharedMaterial()->name(), "Frost");
    // An inactive child is passed over and keeps its empty material slot.
    EXPECT_EQ(hiddenRenderer->sharedMaterial(), nullptr);
    RandomiseColour::ResetCounts();
}

// --- time stopper ---

TEST_F(ReactivePropsTest, TimeStopperHoldsTimeAndRestoresTheScaleItFound) {
    // A scale other than 1 lets the last checks tell restoring the found value from resetting to
    // normal speed.
    world->time().timeScale = 0.5f;
    GameObject* go = Make("Freeze");
    // Time is held as soon as the component is added, before any frame has run.
    go->AddComponent<TimeStopper>();
    EXPECT_EQ(world->time().timeScale, 0.0f);
    const double before = world->time().time;
    Step(10);
    EXPECT_EQ(world->time().time, before);
    world->time().timeScale = 2.0f;  // something else sets it meanwhile: held again from the next tick
    Step();
    EXPECT_EQ(world->time().timeScale, 0.0f);
    // A new baseline, because the frame just run may have moved time before the hold was renewed.
    const double held = world->time().time;
    Step(10);
    EXPECT_EQ(world->time().time, held);
    world->Destroy(go);
    Step();
    // Back to the 0.5 found at the start, not the 2.0 that was set during the hold.
    EXPECT_EQ(world->time().timeScale, 0.5f);
    Step(6);
    EXPECT_GT(world->time().time, before);
}

// --- placement test ---

TEST_F(ReactivePropsTest, PlacementTestFindsOverlapsAmongNearbyObjectsOnly) {
    auto box = [&](const char* name, Vector3 p) {
        GameObject* go = Make(name);
        go->transform().SetPosition(p);
        go->AddComponent<engine::BoxCollider>();
        return go;
    };
    GameObject* target = box("Target", {0, 0, 0});
    GameObject* touching = box("Touching", {0.8f, 0, 0});
    GameObject* apart = box("Apart", {3, 0, 0});
    GameObject* bare = Make("Bare");
    // Lets physics take in the new colliders before they are tested for overlap.
    StepPhysics(1);
    using CollisionHelper::DoesIntersectWithOtherSpawnedObjects;
    EXPECT_TRUE(DoesIntersectWithOtherSpawnedObjects(*target, {touching, apart}, 5.0f));
    EXPECT_FALSE(DoesIntersectWithOtherSpawnedObjects(*target, {apart, target}, 5.0f));  // itself does not count
    // The touching box is 0.8 away, so a limit of 0.5 leaves it out although it does overlap.
    EXPECT_FALSE(DoesIntersectWithOtherSpawnedObjects(*target, {touching}, 0.5f));       // beyond the distance
    // The distant box plays no part here: without a collider on the candidate itself, the answer
    // is an overlap.
    EXPECT_TRUE(DoesIntersectWithOtherSpawnedObjects(*bare, {apart}, 5.0f));             // no collider: unsafe
    // The handle may outlive its object. Once the object is destroyed, its entry in the list is
    // skipped and the remaining ones are still tested.
    engine::Handle<GameObject> gone = touching;
    world->Destroy(touching);
    Step();
    EXPECT_FALSE(DoesIntersectWithOtherSpawnedObjects(*target, {gone, apart}, 5.0f));
}

// --- trigger forwarders ---

TEST_F(ReactivePropsTest, ExecuteOnTriggerPassesEveryEntryOn) {
    GameObject* zone = Make("Zone");
    TriggerBox(zone, {2, 2, 2});
    auto* forward = zone->AddComponent<ZBGameplay::ExecuteOnTrigger>();
    std::vector<std::string> entered;
    forward->m_events.AddListener([&](engine::Collider& c) { entered.push_back(c.gameObject().name()); });
    GameObject* ball = Ball("Ball", {5, 0, 0});
    ball->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // Started outside the box, so each of the two moves to the origin is an entry. The ball stays
    // inside for two steps each time, yet just one call per visit is expected.
    StepPhysics(2);
    ball->transform().SetPosition({0, 0, 0});
    StepPhysics(2);
    ball->transform().SetPosition({5, 0, 0});
    StepPhysics(2);
    ball->transform().SetPosition({0, 0, 0});
    StepPhysics(2);
    EXPECT_EQ(entered, (std::vector<std::string>{"Ball", "Ball"}));
}

TEST_F(ReactivePropsTest, EventPropagatorRunsItsWiredCallsAndPassesTheName) {
    std::string error;
    GameObject* root = engine::AssetBuilder::InstantiateTemplate(*world, "Prefabs/Propagator", nullptr, error);
    ASSERT_NE(root, nullptr) << error;
    auto* propagator = root->GetComponent<EventPropagator>();
    std::string heard;
    // This listener is added beside the calls wired in the template. Both must run on a single
    // PropagateEvent: the listener hears the name, and the wired call hides the sign.
    propagator->m_event.AddListener([&](const std::string& name) { heard = name; });
    propagator->PropagateEvent("Wave");
    EXPECT_EQ(heard, "Wave");
    EXPECT_FALSE(root->transform().Find("Sign")->gameObject().activeSelf());
}

}  // namespace
