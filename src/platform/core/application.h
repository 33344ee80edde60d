#pragma once
// The running application's quit request: anything (a pause panel's quit button, a
// signal, closing the window) asks, and the frame loop ends after the frame it is in.
#include <atomic>

namespace engine {

class Application {
public:
    static void Quit() { Flag().store(true); }
    static bool QuitRequested() { return Flag().load(); }
    // A new run starts without a pending request.
    static void ClearQuit() { Flag().store(false); }

private:
    static std::atomic<bool>& Flag() {
        static std::atomic<bool> requested{false};
        return requested;
    }
};

}  // namespace engine
