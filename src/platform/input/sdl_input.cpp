// The window's events in the input system's terms. Kept apart so that only this file
// needs SDL's headers.
#include <SDL.h>

#include "platform/input/input_system.h"
#include "platform/window/screen.h"

namespace engine {

namespace {

// SDL counts window pixels from the top; the input system counts from the bottom.
Vector2 FromWindowPixels(int x, int y) { return {static_cast<float>(x), static_cast<float>(Screen::height() - y)}; }

// Finger positions come as fractions of the window.
Vector2 FromFingerFractions(float x, float y) {
    return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void InputSystem::FeedSdlEvent(const SDL_Event& event) {
    using K = InputEvent::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports fingers as a mouse; the finger events below carry them.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            int button = ButtonIndex(event.button.button);
            if (button < 0) return;
            Push(InputEvent::Mouse(event.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, button,
                                   FromWindowPixels(event.button.x, event.button.y)));
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            Push(InputEvent::Mouse(K::MouseMove, 0, FromWindowPixels(event.motion.x, event.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            K kind = event.type == SDL_FINGERDOWN ? K::TouchDown
                     : event.type == SDL_FINGERUP ? K::TouchUp
                                                  : K::TouchMove;
            Push(InputEvent::Touch(kind, static_cast<int64_t>(event.tfinger.fingerId),
                                   FromFingerFractions(event.tfinger.x, event.tfinger.y)));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;
            const char* name = SDL_GetKeyName(event.key.keysym.sym);
            if (!name || !*name) return;
            Push(InputEvent::Key(event.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, NormaliseKeyName(name)));
            return;
        }
        case SDL_WINDOWEVENT:
            // Whatever was held when the window lost the focus is never released to it.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        default: return;
    }
}

}  // namespace engine
