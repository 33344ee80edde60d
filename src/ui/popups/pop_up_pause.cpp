#include "ui/popups/pop_up_pause.h"

#include "flow/round_control.h"
#include "platform/core/application.h"
#include "platform/publisher/orvane_audio.h"
#include "services/facade/zembrik.h"

namespace {
// The panel on screen, if any: there is only ever one.
engine::Handle<PopUpPause>& Showing() {
    static engine::Handle<PopUpPause> panel;
    return panel;
}
}  // namespace

PopUpPause* PopUpPause::ShowPausePanel() {
    if (PopUpPause* panel = Showing().get(); panel && panel->IsShowing() && !panel->IsClosing()) return panel;
    PopUpPause* panel = ShowPopup<PopUpPause>(POPUP_PATH);
    Showing() = panel;
    return panel;
}

bool PopUpPause::IsPausePanelShowing() {
    PopUpPause* panel = Showing().get();
    return panel && panel->IsShowing() && !panel->IsClosing();
}

void PopUpPause::OnShow() {
    if (RoundControl* round = RoundControl::Find()) round->PauseGame();
}

void PopUpPause::OnClose() {
    if (RoundControl* round = RoundControl::Find()) round->UnpauseGame();
}

void PopUpPause::OnResumePressed() {
    PlayButtonSound(true);
    Close();
}

void PopUpPause::OnRestartPressed() {
    PlayButtonSound(true);
    Close();
    // Back to the start screen with the stage loaded afresh; the stage was not
    // completed, so the progress stays where it was.
    if (RoundControl* round = RoundControl::Find()) round->Restart();
}

void PopUpPause::OnQuitPressed() {
    PlayButtonSound(false);
    Zembrik::Save();
    engine::Application::Quit();
}

void PopUpPause::PlayButtonSound(bool positive) {
    const ZBAudio::AudioSoundList* sounds = engine::Orvane::Audio().AudioSoundList();
    if (!sounds) return;
    Zembrik::PlaySFX(positive ? &sounds->ButtonPositive : &sounds->ButtonNegative);
}
