/*
 * Places a marker in the UI for each tracked object, held at the edge when the object is out of
 * view, and reports when the object first appears and first leaves. AddTarget builds the marker
 * from a template and stores a record; each LateUpdate drops records whose target is gone and
 * passes the rest to Position. Awake puts the default template at index 0, which AddTarget falls
 * back to, so it has to run first.
 */
#include "economy/indicators/on_screen_indicators.h"

#include <algorithm>
#include <cmath>

#include "platform/core/asset_builder.h"
#include "platform/core/game_object.h"
#include "platform/core/mathf.h"
#include "platform/core/quaternion.h"
#include "platform/core/singleton_component.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/screen.h"

namespace {

// Inside the picture: within the viewport and in front of the camera. A point
// behind the camera projects mirrored into the viewport and must not count.
bool InViewport(engine::Vector3 viewport) {
    return viewport.z >= 0.0f && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

float ClampToEdges(float value, float size, float buffer) {
    float low = buffer;
    float high = size - buffer;
    // A size of 100 with margins of 60 gives a low of 60 and a high of 40, so the value becomes
    // 50.
    if (high < low) return size * 0.5f;  // a rectangle narrower than both margins
    return engine::Mathf::Clamp(value, low, high);
}

// Counter-clockwise angle in degrees from `from` to `to`, in (-180, 180].
float SignedAngle2D(engine::Vector2 from, engine::Vector2 to) {
    if (to.sqrMagnitude() == 0.0f) return 0.0f;
    // atan2 needs no normalised vectors and covers all four quadrants. From up to right the cross
    // product is -1 and the dot product 0, which gives -90.
    float cross = from.x * to.y - from.y * to.x;
    float dot = from.x * to.x + from.y * to.y;
    return std::atan2(cross, dot) * engine::Mathf::Rad2Deg;
}

}  // namespace

OnScreenIndicators* OnScreenIndicators::Instance() { return engine::LatestInstance<OnScreenIndicators>::Get(); }

void OnScreenIndicators::Awake() {
    engine::LatestInstance<OnScreenIndicators>::Set(this);
    engine::Vector2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    // The speed is a share of the screen diagonal, so markers cross small and large screens at the
    // same pace. It is measured once here.
    m_moveSpeedScaled = screen.magnitude() * MOVE_SPEED;
    m_targetCamera = engine::Camera::main();
    m_indicators.clear();
    m_indicators.push_back(m_indicatorModel);
}

int OnScreenIndicators::RegisterIndicatorObject(const std::string& indicatorTemplate) {
    auto it = std::find(m_indicators.begin(), m_indicators.end(), indicatorTemplate);
    // A template already listed keeps its index, so targets using the same one do not lengthen the
    // list.
    if (it != m_indicators.end()) return static_cast<int>(it - m_indicators.begin());
    m_indicators.push_back(indicatorTemplate);
    return static_cast<int>(m_indicators.size()) - 1;
}

int OnScreenIndicators::AddTarget(engine::GameObject* target, const std::string& indicatorTemplate,
                                  bool forceShowOnScreen, Callback enterScreenCallback, Callback exitScreenCallback) {
    int index = RegisterIndicatorObject(indicatorTemplate);
    return AddTarget(target, forceShowOnScreen, index, std::move(enterScreenCallback), std::move(exitScreenCallback));
}

int OnScreenIndicators::AddTarget(engine::GameObject* target, bool forceShowOnScreen, int indicatorModelIndex,
                                  Callback enterScreenCallback, Callback exitScreenCallback) {
    // An index outside the list falls back to the default template.
    bool known = indicatorModelIndex >= 0 && indicatorModelIndex < static_cast<int>(m_indicators.size());
    const std::string& indicatorTemplate = m_indicators[known ? static_cast<size_t>(indicatorModelIndex) : 0];
    OnScreenIndicatorTargetData record;
    record.target = target;
    // A template that does not build is logged by Instantiate; the target still gets
    // its notifications.
    record.indicator = engine::Instantiate(indicatorTemplate, &transform());
    // The id stays with its record, while the record's index shifts when an earlier one is erased.
    record.uniqueId = m_nextUniqueId++;
    record.forceShowOnScreen = forceShowOnScreen;
    record.EnterScreenCallback = std::move(enterScreenCallback);
    record.ExitScreenCallback = std::move(exitScreenCallback);
    m_targetData.push_back(std::move(record));
    return m_targetData.back().uniqueId;
}

// Removes the first matching record only; a target added twice needs two calls.
void OnScreenIndicators::RemoveTarget(engine::GameObject* target) {
    auto it = std::find_if(m_targetData.begin(), m_targetData.end(),
                           [target](const OnScreenIndicatorTargetData& r) { return r.target == target; });
    if (it == m_targetData.end()) return;
    if (engine::GameObject* indicator = it->indicator.get()) world().Destroy(indicator);
    m_targetData.erase(it);
}

void OnScreenIndicators::ClearAllTargets() {
    for (OnScreenIndicatorTargetData& r : m_targetData) {
        if (engine::GameObject* indicator = r.indicator.get()) world().Destroy(indicator);
    }
    m_targetData.clear();
}

void OnScreenIndicators::SetTargetCamera(engine::Camera* camera) { m_targetCamera = camera; }

// Takes an index, not the id from AddTarget. Get it from GetIndicatorIndex just before the call,
// as removals shift it. The change shows when LateUpdate next places the marker.
void OnScreenIndicators::ToggleIndicator(int indicatorIndex, bool isActive) {
    if (indicatorIndex < 0 || indicatorIndex >= static_cast<int>(m_targetData.size())) return;
    m_targetData[static_cast<size_t>(indicatorIndex)].active = isActive;
}

int OnScreenIndicators::GetIndicatorIndex(int uniqueID) const {
    for (size_t i = 0; i < m_targetData.size(); ++i) {
        if (m_targetData[i].uniqueId == uniqueID) return static_cast<int>(i);
    }
    return -1;
}

// A target destroyed elsewhere (its stage unloaded) takes its indicator with it.
void OnScreenIndicators::DropRecordsOfDestroyedTargets() {
    std::erase_if(m_targetData, [this](const OnScreenIndicatorTargetData& r) {
        if (r.target) return false;
        if (engine::GameObject* indicator = r.indicator.get()) world().Destroy(indicator);
        return true;
    });
}

void OnScreenIndicators::LateUpdate() {
    DropRecordsOfDestroyedTargets();
    // While not showing, Position is skipped as well, so no enter or exit is noticed.
    if (!m_showing) {
        for (OnScreenIndicatorTargetData& r : m_targetData) {
            if (engine::GameObject* indicator = r.indicator.get()) indicator->SetActive(false);
        }
        return;
    }
    if (!m_targetCamera) m_targetCamera = engine::Camera::main();
    const engine::Camera* camera = m_targetCamera.get();
    if (!camera) return;
    // Callbacks are copied out and run after the loop. One that adds or removes a target changes
    // m_targetData, which would invalidate the loop and the record in use.
    std::vector<Callback> announcements;
    for (OnScreenIndicatorTargetData& r : m_targetData) Position(r, *camera, announcements);
    for (const Callback& announce : announcements) announce();
}

void OnScreenIndicators::Position(OnScreenIndicatorTargetData& r, const engine::Camera& camera,
                                  std::vector<Callback>& announcements) {
    engine::Transform& target = r.target->transform();
    engine::Vector3 targetPosition = target.position();
    bool onScreen = InViewport(camera.WorldToViewportPoint(targetPosition));
    engine::Vector3 pointed = targetPosition;

    if (!onScreen) {
        if (m_projectDirection) {
            // Instead of the target itself, the marker may point at the first visible spot along
            // the target's forward direction. That spot is kept until the target comes on screen.
            // If no step within MAX_ITERATIONS is in view, the target's own position is used and
            // the search runs again next frame.
            if (r.projectionCalculated) {
                pointed = r.projectedPosition;
            } else {
                engine::Vector3 step = target.forward() * m_projectionStep;
                engine::Vector3 probe = targetPosition;
                for (int i = 0; i < MAX_ITERATIONS; ++i) {
                    probe += step;
                    if (InViewport(camera.WorldToViewportPoint(probe))) {
                        r.projectedPosition = probe;
                        r.projectionCalculated = true;
                        pointed = probe;
                        break;
                    }
                }
            }
        }
        // Leaving counts only after the target has been seen. Neither flag is cleared here, so
        // going in and out repeatedly is announced once each way.
        if (r.onScreenNotified && !r.outOfScreenNotified) {
            r.outOfScreenNotified = true;
            if (r.ExitScreenCallback) announcements.push_back(r.ExitScreenCallback);
        }
    } else {
        r.projectionCalculated = false;
        r.wasOnScreen = true;
        if (!r.onScreenNotified) {
            r.onScreenNotified = true;
            if (r.EnterScreenCallback) announcements.push_back(r.EnterScreenCallback);
        }
        r.onceOnScreen = true;
    }

    engine::GameObject* indicator = r.indicator.get();
    if (!indicator) {
        r.wasOnScreen = false;
        return;
    }
    // With m_clearOnScreenExit the marker goes away once a target has been seen and has left.
    // Without it the marker is for targets out of view, and hides while they are visible unless
    // forced.
    bool hide = (!onScreen && r.onceOnScreen && m_clearOnScreenExit) ||
                (onScreen && !m_clearOnScreenExit && !r.forceShowOnScreen);
    // Returning early leaves wasOnScreen set for a visible target, so its marker later appears
    // directly at the edge instead of sliding there from an old place.
    if (hide) {
        indicator->SetActive(false);
        return;
    }

    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    engine::Vector3 screenPoint = camera.WorldToScreenPoint(pointed);
    bool behind = screenPoint.z < 0.0f;
    if (behind) {
        // Behind the camera the projection comes out mirrored through the centre.
        screenPoint.x = width - screenPoint.x;
        screenPoint.y = height - screenPoint.y;
    }
    engine::Transform* parent = transform().parent();
    engine::Vector2 area = parent ? engine::UiElementSize(parent->gameObject()) : engine::Vector2{width, height};
    // Converts screen pixels to the parent's own units: on a screen 1920 wide with a parent 960
    // wide, pixel 480 becomes 240.
    engine::Vector2 inArea{screenPoint.x * area.x / width, screenPoint.y * area.y / height};
    if (behind) {
        // Push it out of the picture along its direction from the centre, so it
        // ends on the edge rather than inside the screen.
        engine::Vector2 fromCentre = inArea - area * 0.5f;
        // A point exactly at the centre has no direction, so straight down is chosen to avoid
        // dividing by zero.
        if (fromCentre.sqrMagnitude() == 0.0f) fromCentre = {0.0f, -1.0f};
        // Width plus height reaches past the border in every direction: an area of 100 by 50 gives
        // 150, while its corners are about 56 from the centre.
        inArea = area * 0.5f + fromCentre * ((area.x + area.y) / fromCentre.magnitude());
    }
    engine::Vector2 placed{ClampToEdges(inArea.x, area.x, m_edgeBuffer), ClampToEdges(inArea.y, area.y, m_edgeBuffer)};
    // Clamping measures from a corner, the marker's position from the centre: 780 in an area 800
    // wide becomes 380.
    placed -= area * 0.5f;

    engine::Transform& mark = indicator->transform();
    engine::Vector3 goal{placed.x, placed.y, 0.0f};
    // A marker follows a visible target exactly and glides while the target is out of view.
    // Without m_framerateIndependent the step is per frame, not per second.
    if (r.wasOnScreen) {
        mark.SetLocalPosition(goal);
    } else {
        float maxStep = m_moveSpeedScaled * (m_framerateIndependent ? world().time().deltaTime : 1.0f);
        mark.SetLocalPosition(engine::Vector3::MoveTowards(mark.localPosition(), goal, maxStep));
    }

    if (m_rotate) {
        float angle = SignedAngle2D(engine::Vector2::up(), placed);
        // Both signs are flipped, which amounts to turning by angle about the positive z axis, so
        // the marker's up side points away from the centre.
        mark.SetLocalRotation(engine::Quaternion::AngleAxis(-angle, {0.0f, 0.0f, -1.0f}));
    }

    if (m_scaleWithDistance) {
        engine::Vector2 offCentre{(screenPoint.x - width * 0.5f) / width, (screenPoint.y - height * 0.5f) / height};
        float c = engine::Mathf::Clamp((m_maxScale - m_minScale) * DOUBLE_SCREEN_SIZE * offCentre.magnitude(),
                                       m_minScale, m_maxScale);
        // Turns the clamped value around, so markers shrink away from the centre: with limits 0.5
        // and 1.5, a c of 0.5 gives scale 1.5 and a c of 1.5 gives 0.5.
        float scale = m_maxScale - c + m_minScale;
        engine::Vector3 goalScale = engine::Vector3::one() * scale;
        if (r.wasOnScreen) {
            mark.SetLocalScale(goalScale);
        } else {
            mark.SetLocalScale(engine::Vector3::MoveTowards(mark.localScale(), goalScale, SCALE_SPEED));
        }
    }

    // Applied after placing, so a marker switched off still moves along and is in position when
    // switched on again.
    indicator->SetActive(r.active);
    r.wasOnScreen = false;
}
