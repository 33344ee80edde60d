#pragma once
// The frame's pointer, touch and keyboard state. Raw events arrive at any time
// (the window pushes SDL events through FeedSdlEvent, a headless run attaches the
// scripted finger as its InputSource); BeginFrame, step 1 of the frame, turns them
// into this frame's state, so a windowed and a headless run read input the same way.
//
//   engine::InputSystem& input = engine::InputSystem::Of(world());
//   if (input.GetMouseButtonDown(0)) anchor = input.PointerPosition();
//
// Conventions
//  - Positions are pixels with the origin at the bottom-left corner of the screen and
//    y growing upwards (dragging up gives a positive y difference).
//  - Button 0 is the primary pointer: the left mouse button or the first finger down
//    (while it stays down, later fingers are touches only). 1 is right, 2 is middle.
//  - Each button, key and finger changes at most once per frame: a release that comes
//    in the frame of its press (a quick tap), or anything that follows it, is handed on
//    to the next frame. So every press is held for at least one frame, and pressed and
//    released are never both true in one frame.
//  - Key names are lower case: "a", "space", "escape", "left shift", "return".
//
// The user interface and gameplay share the pointer. A press that lands on a button
// belongs to the UI and must not also steer the crowd, so:
//  - the UI installs SetPressHitTest: at a press, BeginFrame asks it whether the
//    press position lies on an interactive element (from the last drawn layout), and
//    when it does the press is claimed;
//  - or the UI calls ClaimPointer() itself when it takes a press;
//  - gameplay that starts a drag, swipe or stick on a press first checks
//    PointerClaimed() and ignores the press when it is true.
// A claim lasts until the primary pointer is released (the release frame included).
// Elements meant to pass presses through to the game (a touch area covering the play
// field) do not claim.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vector.h"
#include "platform/core/world_system.h"
#include "platform/input/input_event.h"

union SDL_Event;

namespace engine {

class InputSystem;

// Something that produces raw events at the start of every frame (the scripted
// finger); it is asked before the queued events are turned into the frame's state.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(InputSystem& input, const World& world) = 0;
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t id = 0;
    Vector2 position;       // pixels, bottom-left origin
    Vector2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class InputSystem : public WorldSystem {
public:
    static constexpr int kButtonCount = 3;

    // The world's input system; one is installed when the world has none, so code
    // reading input works in any world (it then reads an idle pointer).
    static InputSystem& Of(World& world);

    // Raw input, applied at the next BeginFrame in the order pushed.
    void Push(InputEvent event);
    // Translates one SDL event (mouse, finger, keyboard, focus loss); others are ignored.
    void FeedSdlEvent(const SDL_Event& event);
    // Releases every held button, key and finger at the next frame (focus lost).
    void ReleaseAll();
    void SetSource(std::unique_ptr<InputSource> source) { m_source = std::move(source); }
    InputSource* source() const { return m_source.get(); }

    void BeginFrame(World& world) override;

    // Buttons: pressed this frame, held now, released this frame.
    bool GetMouseButtonDown(int button) const { return Button(button).pressed; }
    bool GetMouseButton(int button) const { return Button(button).held; }
    bool GetMouseButtonUp(int button) const { return Button(button).released; }
    bool PointerPressed() const { return m_buttons[0].pressed; }
    bool PointerHeld() const { return m_buttons[0].held; }
    bool PointerReleased() const { return m_buttons[0].released; }
    // The primary pointer's last position (the mouse also while hovering).
    Vector2 PointerPosition() const { return m_pointer; }

    // The screen as of this frame's start, in pixels.
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }

    // Fingers down this frame, and those lifted this frame (phase Ended), in the order
    // they went down.
    const std::vector<Touch>& touches() const { return m_touches; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch* FindTouch(int64_t id) const;

    bool GetKeyDown(std::string_view key) const { return Contains(m_keysPressed, key); }
    bool GetKey(std::string_view key) const { return Contains(m_keysHeld, key); }
    bool GetKeyUp(std::string_view key) const { return Contains(m_keysReleased, key); }
    bool AnyKeyDown() const { return !m_keysPressed.empty(); }
    // The keys pressed this frame, in the order they went down.
    const std::vector<std::string>& keysPressed() const { return m_keysPressed; }

    // Sharing the pointer with the user interface (see the top of this file).
    void ClaimPointer() { m_pointerClaimed = true; }
    bool PointerClaimed() const { return m_pointerClaimed; }
    void SetPressHitTest(std::function<bool(Vector2 position)> hitTest) { m_pressHitTest = std::move(hitTest); }

    // Lower-cases a key name the way the system stores it.
    static std::string NormaliseKeyName(std::string_view name);

private:
    struct ButtonState {
        bool held = false, pressed = false, released = false;
    };
    const ButtonState& Button(int button) const;
    static bool Contains(const std::vector<std::string>& keys, std::string_view key);

    // Applies one event; false when it would be a second change of the same button,
    // key or finger in this frame, so it has to wait for the next one.
    bool Apply(const InputEvent& event);
    bool PressButton(int button, Vector2 position);
    bool ReleaseButton(int button, Vector2 position);
    bool MovePointer(Vector2 position);
    bool ApplyTouch(const InputEvent& event);
    bool ApplyKey(const InputEvent& event);
    void StartFrame();

    std::unique_ptr<InputSource> m_source;
    std::vector<InputEvent> m_queue;

    std::array<ButtonState, kButtonCount> m_buttons{};
    std::array<bool, kButtonCount> m_buttonChanged{};
    Vector2 m_pointer;
    bool m_primaryIsTouch = false;
    int64_t m_primaryTouchId = 0;

    std::vector<Touch> m_touches;
    std::vector<int64_t> m_touchesChanged;

    std::vector<std::string> m_keysHeld, m_keysPressed, m_keysReleased;

    int m_screenWidth = 540;
    int m_screenHeight = 960;

    bool m_pointerClaimed = false;
    std::function<bool(Vector2)> m_pressHitTest;
};

}  // namespace engine
