#pragma once
// The base of every full-screen screen on the screen stack.
#include <string>

#include "platform/core/component.h"

namespace ZBUserInterface {

class Screen : public engine::Component {
public:
    // The back control (Esc on the desktop) and a tap on the dark backdrop both leave the screen.
    virtual void OnBackPressed();
    virtual void OnBlackClicked();
    // Whether the back control means something on this screen; when it does not (the
    // first screen), the app quits instead. By default: a screen below it to go back to.
    virtual bool HandlesBack() const;

    // The template the screen stack made this screen from.
    const std::string& templatePath() const { return m_templatePath; }

private:
    friend class ScreenManager;
    std::string m_templatePath;
};

}  // namespace ZBUserInterface
