#include "platform/core/object.h"

#include "support/world_fixture.h"

namespace {

class HandleTest : public testing_support::WorldFixture {};

struct Thing : engine::Component {};

TEST_F(HandleTest, StaleHandleNeverResolvesToReusedSlot) {
    auto* a = Make("a");
    engine::Handle<engine::GameObject> ha(a);
    world->DestroyImmediate(a);
    EXPECT_FALSE(ha);
    // The freed slot is reused by the next object; the old handle must not see it.
    auto* b = Make("b");
    engine::Handle<engine::GameObject> hb(b);
    EXPECT_FALSE(ha);
    EXPECT_EQ(hb.get(), b);
    EXPECT_FALSE(ha == hb);
}

TEST_F(HandleTest, ComponentHandleAndNull) {
    engine::Handle<Thing> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
    auto* t = Make()->AddComponent<Thing>();
    engine::Handle<Thing> h(t);
    EXPECT_EQ(h.get(), t);
    EXPECT_TRUE(h == t);
    world->Destroy(t);
    EXPECT_TRUE(h);  // alive until the end of the frame
    Step();
    EXPECT_FALSE(h);
}

}  // namespace
