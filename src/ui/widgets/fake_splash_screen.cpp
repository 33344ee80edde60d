/*
 * Makes the cover fully opaque on waking, then waits for the level-generated event, which destroys
 * the whole object; OnDestroy drops the subscription bound to it.
 */
#include "ui/widgets/fake_splash_screen.h"

#include "flow/gameplay_events.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

void FakeSplashScreen::Awake() {
    if (engine::CanvasGroup* group = m_canvasGroup.get()) group->SetAlpha(1.0f);
    m_events +=
        GameplayEvents::LevelGeneratedEvent.Connect(BasicDelegate::Bind<&FakeSplashScreen::OnLevelGenerated>(this));
}

void FakeSplashScreen::OnDestroy() { m_events.reset(); }

void FakeSplashScreen::OnLevelGenerated() { world().Destroy(&gameObject()); }
