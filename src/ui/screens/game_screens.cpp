/*
 * Passes the screens' buttons on to the round and runs the in-game screen's timer and money text.
 * GameScreen takes its time limit from the config in Start, counts it down in Update and ends the
 * stage when it is used up. RoundControl is looked up at each use, and a press without a round
 * does nothing.
 */
#include "ui/screens/game_screens.h"

#include <cmath>

#include "economy/bank/base_bank.h"
#include "flow/config/config_params.h"
#include "flow/gameplay_events.h"
#include "flow/round_control.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "ui/popups/pop_up_pause.h"
#include "ui/screens/game_screen_manager.h"

void StartScreen::StartGame() {
    if (RoundControl* round = RoundControl::Find()) round->StartGame();
}
void LevelCompleteScreen::ResetGame() {
    if (RoundControl* round = RoundControl::Find()) round->Restart();
}
void StageCompleteScreen::ResetGame() {
    if (RoundControl* round = RoundControl::Find()) round->Restart();
}
// Only swaps the screen; the other two ResetGame methods restart the round instead.
void GameOverScreen::ResetGame() { GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN); }

void GameScreen::Awake() {
    m_events += GameplayEvents::ShowUpgrade.Connect(Delegate<void(bool)>::Bind<&GameScreen::OnShowUpgrade>(this));
}

void GameScreen::OnDestroy() { m_events.reset(); }

void GameScreen::OnBackPressed() { PopUpPause::ShowPausePanel(); }

void GameScreen::OnApplicationPause(bool paused) {
    // With the timer in use, a pause after time has run out brings up no panel. Without it the
    // remaining time is not looked at.
    if (paused && (!m_useTimer || m_gameTime > 0.0f)) PopUpPause::ShowPausePanel();
}

void GameScreen::OnShowUpgrade(bool show) {
    if (engine::GameObject* ui = UpgradeUi.get()) ui->SetActive(show);
}

void GameScreen::Start() {
    const ConfigParams* config = ConfigParams::Instance();
    m_gameTime = config ? config->m_sessionLength : 0.0f;
    // Without a config the timer stays off, so the zero time above does not end the stage.
    m_useTimer = config && config->m_loopGame;
}

void GameScreen::Update() {
    if (!m_useTimer) return;
    // Tested before the subtraction, so the end comes one update late: 0.01 left minus a 0.016
    // step gives -0.006, shown as 0, and the next update ends the stage.
    if (m_gameTime <= 0.0f) {
        GameplayEvents::SendTimeOutEvent();
        if (RoundControl* round = RoundControl::Find()) round->StageComplete();
        if (engine::Text* timer = m_gameTimer.get()) timer->SetEnabled(false);
        return;
    }
    m_gameTime -= world().time().deltaTime;
    // Whole seconds, halves to the even neighbour.
    if (engine::Text* timer = m_gameTimer.get())
        timer->SetText(std::to_string(static_cast<int64_t>(std::nearbyint(m_gameTime))));
}

void GameScreen::LateUpdate() {
    if (engine::Text* money = m_moneyText.get())
        money->SetText(std::to_string(ZBGameplay::BaseBank::Instance()->Money()));
}
