#pragma once
// The pause panel of a round: the back control (Esc) or losing the window's focus
// puts it up and stops the game's time; Resume closes it and the round goes on,
// Restart stage puts the stage back to its start, Quit leaves the game. The back
// control on the panel is Resume.
#include "platform/core/field_table.h"
#include "platform/core/object.h"
#include "platform/publisher/pop_up_base.h"

class PopUpPause : public engine::PopUpBase {
public:
    static constexpr const char* POPUP_PATH = "Prefabs/Popups/PopUpPause";

    static void DescribeFields(engine::FieldTable<PopUpPause>& t) { t.Inherit<engine::PopUpBase>(); }

    // The panel of the running round, shown if it is not up already. Null when the
    // template cannot be built.
    static PopUpPause* ShowPausePanel();
    static bool IsPausePanelShowing();

    // Bound to the panel's buttons in its template.
    void OnResumePressed();
    void OnRestartPressed();
    void OnQuitPressed();

    void OnBackPressed() override { OnResumePressed(); }

protected:
    void OnShow() override;
    void OnClose() override;

private:
    static void PlayButtonSound(bool positive);
};
