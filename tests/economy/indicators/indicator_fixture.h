#pragma once
// A 540 x 960 screen with a camera at the origin looking along +Z, a root canvas
// scaled from 1080 x 1920 (so the screen is 1080 x 1920 canvas units) and the
// indicator templates of tests/data/indicators.
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_fixture.h"
#include "platform/ui/ui_registration.h"

namespace indicator_testing {

constexpr const char* kArrow = "Prefabs/Indicators/Arrow";
constexpr const char* kDot = "Prefabs/Indicators/Dot";

class IndicatorFixture : public ui_testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Log::SetEcho(false);
        engine::Resources::SetRoot(std::string(AISLEMOB_TEST_DATA_DIR) + "/indicators");
        engine::ProjectSettings::Reload();
        engine::RegisterUiComponents();
        engine::GameObject* cameraObject = Make("Camera");
        cameraObject->SetTag(engine::Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<engine::Camera>();
        canvas = MakeCanvas();
    }
    void TearDown() override {
        UiFixture::TearDown();
        engine::Resources::SetRoot(AISLEMOB_SOURCE_ASSET_DIR);
        engine::ProjectSettings::Reload();
        engine::Log::SetEcho(true);
    }
    engine::GameObject* MakeTarget(engine::Vector3 position, const std::string& name = "Target") {
        engine::GameObject* target = Make(name);
        target->transform().SetPosition(position);
        return target;
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace indicator_testing
