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
    // The first screen: the back control leaves the game.
    bool HandlesBack() const override { return false; }
};

class GameScreen : public ZBUserInterface::Screen {
public:
    static void DescribeFields(engine::FieldTable<GameScreen>& t) {
        t.Field("UpgradeUi", &GameScreen::UpgradeUi)
            .Field("m_moneyText", &GameScreen::m_moneyText)
            .Field("m_gameTimer", &GameScreen::m_gameTimer);
    }

    // The back control pauses the round under the pause panel.
    bool HandlesBack() const override { return true; }
    void OnBackPressed() override;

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
    // Losing the window's focus mid-round pauses it where the player can see it.
    void OnApplicationPause(bool paused) override;

private:
    void OnShowUpgrade(bool show);

    float m_gameTime = 0.0f;
    bool m_useTimer = false;
};

class LevelCompleteScreen : public ZBUserInterface::Screen {
public:
    void ResetGame();
    // The back control is the screen's button: on to the start screen.
    bool HandlesBack() const override { return true; }
    void OnBackPressed() override { ResetGame(); }
};

class StageCompleteScreen : public ZBUserInterface::Screen {
public:
    void ResetGame();
    // The back control is the screen's button: on to the start screen.
    bool HandlesBack() const override { return true; }
    void OnBackPressed() override { ResetGame(); }
};

class GameOverScreen : public ZBUserInterface::Screen {
public:
    void ResetGame();
    // The back control is the screen's button: on to the start screen.
    bool HandlesBack() const override { return true; }
    void OnBackPressed() override { ResetGame(); }
};

// The development level picker's screen; the picker itself does the work.
class LevelSelectScreen : public ZBUserInterface::Screen {};
