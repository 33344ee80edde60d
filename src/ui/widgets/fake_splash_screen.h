#pragma once
// An opaque cover over the first level's loading; it removes itself once the
// level has been generated.
#include "flow/events/subscription.h"
#include "platform/core/component.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"

class FakeSplashScreen : public engine::Component {
public:
    static void DescribeFields(engine::FieldTable<FakeSplashScreen>& t) {
        t.Field("m_loadingText", &FakeSplashScreen::m_loadingText)
            .Field("m_canvasGroup", &FakeSplashScreen::m_canvasGroup);
    }

    engine::Handle<engine::Text> m_loadingText;  // kept for the layout; nothing writes it
    engine::Handle<engine::CanvasGroup> m_canvasGroup;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelGenerated();
    SubscriptionSet m_events;
};
