// The exact result of a fixed simulation, pinned. When a change moves it on purpose
// (a solver setting, the step order, a new default), update kStackHash in a commit that
// says why the simulation changed; an unexplained change here is a lost guarantee of
// bit-identical runs.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "physics_fixture.h"
#include "support/fnv_hash.h"

namespace physics_test {
namespace {

constexpr uint64_t kStackHash = 0x5c318f5cff0be5daull;

class DeterminismTest : public PhysicsFixture {
protected:
    // Twelve unit crates, each a little off the one below so the stack settles and
    // leans, on a static floor; 150 steps (3 s) of 1/50 s.
    uint64_t RunCrateStack() {
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        std::vector<engine::GameObject*> crates;
        for (int i = 0; i < 12; ++i) {
            const float offset = 0.04f * static_cast<float>(i % 3) - 0.04f;
            crates.push_back(Box("Crate" + std::to_string(i),
                                 {offset, 0.5f + 1.01f * static_cast<float>(i), offset * 0.5f}, engine::Vector3::one(),
                                 true));
        }
        StepPhysics(150);
        testing_support::FnvHash hash;
        for (engine::GameObject* crate : crates) {
            const engine::Vector3 p = crate->transform().position();
            const engine::Quaternion q = crate->transform().rotation();
            for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) hash.Add(v);
        }
        return hash.value();
    }
};

TEST_F(DeterminismTest, ATwelveCrateStackEndsBitForBitWherePinned) {
    const uint64_t hash = RunCrateStack();
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, hash);
    EXPECT_EQ(hash, kStackHash) << "the crate stack now hashes to " << text;
}

}  // namespace
}  // namespace physics_test
