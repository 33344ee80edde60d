#pragma once
// Indicators that point at world targets: each target gets an indicator object
// (a child of this component's object, whose parent is a rectangle covering the
// screen). An off-screen target's indicator sits at the screen edge nearest to it;
// an on-screen target's indicator is hidden unless forced or the component is set
// to show indicators only while targets are visible. Entering and leaving the
// screen are each announced once per target.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/core/vector.h"

namespace engine {
class Camera;
}

class OnScreenIndicators : public engine::Component {
public:
    using Callback = std::function<void()>;

    struct OnScreenIndicatorTargetData {
        engine::Handle<engine::GameObject> target;
        engine::Handle<engine::GameObject> indicator;
        int uniqueId = 0;
        engine::Vector3 projectedPosition;
        bool projectionCalculated = false;
        bool onceOnScreen = false;
        bool onScreenNotified = false;
        bool outOfScreenNotified = false;
        bool forceShowOnScreen = false;
        bool wasOnScreen = true;
        bool active = true;
        Callback EnterScreenCallback;
        Callback ExitScreenCallback;
    };

    static constexpr int MAX_ITERATIONS = 1000;
    static constexpr float SCALE_SPEED = 0.05f;
    static constexpr float MOVE_SPEED = 0.005f;
    static constexpr float DOUBLE_SCREEN_SIZE = 2.0f;

    static void DescribeFields(engine::FieldTable<OnScreenIndicators>& t) {
        t.Field("m_indicatorModel", &OnScreenIndicators::m_indicatorModel)
            .Field("m_rotate", &OnScreenIndicators::m_rotate)
            .Field("m_clearOnScreenExit", &OnScreenIndicators::m_clearOnScreenExit)
            .Field("m_projectDirection", &OnScreenIndicators::m_projectDirection)
            .Field("m_scaleWithDistance", &OnScreenIndicators::m_scaleWithDistance)
            .Field("m_framerateIndependent", &OnScreenIndicators::m_framerateIndependent)
            .Field("m_edgeBuffer", &OnScreenIndicators::m_edgeBuffer)
            .Field("m_projectionStep", &OnScreenIndicators::m_projectionStep)
            .Field("m_maxScale", &OnScreenIndicators::m_maxScale)
            .Field("m_minScale", &OnScreenIndicators::m_minScale);
    }

    // The most recently created instance in the current world.
    static OnScreenIndicators* Instance();

    // Each returns the target's id, for GetIndicatorIndex. Ids are never reused,
    // so an id stays valid while other targets come and go.
    int AddTarget(engine::GameObject* target, const std::string& indicatorTemplate, bool forceShowOnScreen = false,
                  Callback enterScreenCallback = {}, Callback exitScreenCallback = {});
    int AddTarget(engine::GameObject* target, const char* indicatorTemplate, bool forceShowOnScreen = false,
                  Callback enterScreenCallback = {}, Callback exitScreenCallback = {}) {
        return AddTarget(target, std::string(indicatorTemplate), forceShowOnScreen, std::move(enterScreenCallback),
                         std::move(exitScreenCallback));
    }
    // An index beyond the registered templates means the default model.
    int AddTarget(engine::GameObject* target, bool forceShowOnScreen = false, int indicatorModelIndex = 0,
                  Callback enterScreenCallback = {}, Callback exitScreenCallback = {});
    // Returns the template's index (the existing one when it was registered before).
    int RegisterIndicatorObject(const std::string& indicatorTemplate);
    void RemoveTarget(engine::GameObject* target);
    void ClearAllTargets();
    void SetTargetCamera(engine::Camera* camera);
    void Show() { m_showing = true; }
    void Hide() { m_showing = false; }
    // indicatorIndex is a position in the target list; outside it nothing happens.
    void ToggleIndicator(int indicatorIndex, bool isActive);
    // The list position of the target with that id, or -1.
    int GetIndicatorIndex(int uniqueID) const;

    const std::vector<OnScreenIndicatorTargetData>& targets() const { return m_targetData; }
    const std::vector<std::string>& indicatorTemplates() const { return m_indicators; }
    float moveSpeedScaled() const { return m_moveSpeedScaled; }
    bool showing() const { return m_showing; }

    std::string m_indicatorModel;
    bool m_rotate = false;
    bool m_clearOnScreenExit = false;
    bool m_projectDirection = false;
    bool m_scaleWithDistance = false;
    bool m_framerateIndependent = false;
    float m_edgeBuffer = 50.0f;
    float m_projectionStep = 1.0f;
    float m_maxScale = 2.0f;
    float m_minScale = 1.0f;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    // Places one record's indicator; enter and exit notifications are queued on
    // `announcements` so callbacks that add or remove targets cannot upset the walk.
    void Position(OnScreenIndicatorTargetData& record, const engine::Camera& camera,
                  std::vector<Callback>& announcements);
    void DropRecordsOfDestroyedTargets();

    float m_moveSpeedScaled = 0.0f;
    bool m_showing = true;
    std::vector<OnScreenIndicatorTargetData> m_targetData;
    std::vector<std::string> m_indicators;
    engine::Handle<engine::Camera> m_targetCamera;
    int m_nextUniqueId = 0;
};
