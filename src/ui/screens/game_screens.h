#pragma once
// The round's screens: start, in-game (with the round timer), stage complete,
// level complete and game over. Their buttons bind to the operations below.
#include "flow/events/subscription.h"
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "ui/screens/screen.h"

class StartScreen : public ZBUserInterface::Screen {
public:
    void StartGame();
};

class GameScreen : public ZBUserInterface::Screen {
public:
    static void DescribeFields(engine::FieldTable<GameScreen>& t) {
        t.Field("UpgradeUi", &GameScreen::UpgradeUi)
            .Field("m_moneyText", &GameScreen::m_moneyText)
            .Field("m_gameTimer", &GameScreen::m_gameTimer);
    }

    float remainingTime() const { return m_gameTime; }
    bool usesTimer() const { return m_useTimer; }

    engine::Handle<engine::GameObject> UpgradeUi;
    engine::Handle<engine::Text> m_moneyText;
    SubscriptionSet m_events;
    engine::Handle<engine::Text> m_gameTimer;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnShowUpgrade(bool show);

    float m_gameTime = 0.0f;
    bool m_useTimer = false;
};

class LevelCompleteScreen : public ZBUserInterface::Screen {
public:
    void ResetGame();
};

class StageCompleteScreen : public ZBUserInterface::Screen {
public:
    void ResetGame();
};

class GameOverScreen : public ZBUserInterface::Screen {
public:
    void ResetGame();
};

// The development level picker's screen; the picker itself does the work.
class LevelSelectScreen : public ZBUserInterface::Screen {};
