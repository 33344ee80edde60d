// The drawing data that tweens write: material instancing and the editor fields.
#include <gtest/gtest.h>

#include "platform/core/component_registry.h"
#include "platform/render/render_registration.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "support/world_fixture.h"

using engine::Color;

namespace {

// Gives tests a world with the data components registered, and Build, which follows the same route
// as a loader: look up the type by name, create it, then read its fields from JSON.
class RenderDataTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        engine::RegisterRenderDataComponents();
    }
    // Builds a registered component on a fresh object and reads the fields into it.
    engine::Component* Build(const char* type, const char* json, std::string* error = nullptr) {
        const engine::ComponentType* t = engine::ComponentRegistry::Get().Find(type);
        EXPECT_NE(t, nullptr) << type;
        if (!t) return nullptr;
        engine::Component* c = Make()->AddComponent(t->create());
        engine::LoadContext ctx("test.json");
        // Reading works on a component that is already attached. When it fails, the component
        // stays on its object and just the return value turns null.
        bool ok = t->readFields(*c, engine::AssetNode::Parse(json, nullptr), ctx);
        // Copied after success as well as failure, so a string reused by several calls holds the
        // message of the latest one.
        if (error) *error = ctx.error();
        return ok ? c : nullptr;
    }
};

TEST_F(RenderDataTest, FirstMaterialAccessMakesAnOwnCopy) {
    auto shared = std::make_shared<engine::Material>("Crate", Color::red());
    auto* a = Make()->AddComponent<engine::Renderer>();
    auto* b = Make()->AddComponent<engine::Renderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasOwnMaterial());
    // This call, not the assignment above, makes the copy. It takes over name and colour, and from
    // here on changes to it do not reach the other renderer.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own, a->material());  // the same copy from then on
    EXPECT_EQ(own->name(), "Crate (Instance)");
    EXPECT_EQ(own->color(), Color::red());
    own->SetColor(Color::blue());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(a->sharedMaterial(), own);  // the renderer now draws with its copy
    // Assigning a shared material gives up the private copy, so the renderer counts as sharing
    // again.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasOwnMaterial());
}

TEST_F(RenderDataTest, RendererWithoutMaterialGetsADefaultOne) {
    auto* r = Make()->AddComponent<engine::Renderer>();
    // This must be checked before material() is called, because that call creates the default.
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    ASSERT_NE(r->material(), nullptr);
    EXPECT_EQ(r->material()->color(), Color::white());
}

TEST_F(RenderDataTest, ComponentsReadTheirEditorFields) {
    // The cast is unchecked, so the type name must belong to the class it is cast to. A null from
    // a failed Build stays null and is caught by the next line.
    auto* graphic = static_cast<engine::Graphic*>(Build("Graphic", R"({"m_color": "#FF000080"})"));
    ASSERT_NE(graphic, nullptr);
    // Alpha is the last pair of the hex form: 80 is 128 in decimal, and 128 / 255 is about 0.5.
    EXPECT_EQ(graphic->color(), Color(1, 0, 0, 128.0f / 255.0f));

    auto* group = static_cast<engine::CanvasGroup*>(
        Build("CanvasGroup", R"({"m_alpha": 1.5, "m_interactable": false, "m_blocksRaycasts": false})"));
    ASSERT_NE(group, nullptr);
    // An alpha of 1.5 is clamped to 1 while loading and does not make the load fail.
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());

    auto* sprite = static_cast<engine::SpriteRenderer*>(Build(
        "SpriteRenderer", R"({"m_color": [0, 1, 0, 0.5], "m_material": {"name": "Leaf", "color": [0, 0.5, 0]}})"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->color(), Color(0, 1, 0, 0.5f));
    ASSERT_NE(sprite->sharedMaterial(), nullptr);
    EXPECT_EQ(sprite->sharedMaterial()->name(), "Leaf");
    // Three numbers are enough for a colour; alpha then becomes 1.
    EXPECT_EQ(sprite->sharedMaterial()->color(), Color(0, 0.5f, 0, 1));

    // An explicit null is valid input and means no material, unlike the wrong fields in the next
    // test.
    auto* renderer = static_cast<engine::Renderer*>(Build("Renderer", R"({"m_material": null})"));
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), nullptr);
}

TEST_F(RenderDataTest, WrongFieldsAreReported) {
    std::string error;
    EXPECT_EQ(Build("Graphic", R"({"m_colour": [1, 1, 1]})", &error), nullptr);
    EXPECT_NE(error.find("m_colour"), std::string::npos) << error;
    // The unknown key sits inside the material here, so nested objects are checked as strictly as
    // the component's own fields.
    EXPECT_EQ(Build("Renderer", R"({"m_material": {"name": "X", "shine": 1}})", &error), nullptr);
    EXPECT_NE(error.find("shine"), std::string::npos) << error;
    EXPECT_EQ(Build("CanvasGroup", R"({"m_alpha": "half"})", &error), nullptr);
}

TEST_F(RenderDataTest, CanvasGroupAlphaStaysWithinZeroAndOne) {
    auto* group = Make()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(-0.5f);
    EXPECT_EQ(group->alpha(), 0.0f);
    group->SetAlpha(0.25f);
    EXPECT_EQ(group->alpha(), 0.25f);
}

}  // namespace
