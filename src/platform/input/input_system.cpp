/*
 * Applies queued raw events to the state that the rest of the frame reads. BeginFrame clears last
 * frame's changes, polls the source, then feeds the queue to Apply until an event is refused. A
 * refused event would be a second change in one frame, so it and everything behind it stay queued
 * in order. Touches also drive button 0: the finger that goes down while that button is up becomes
 * the primary pointer, and mouse events for it are dropped until that finger lifts.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cctype>

#include "platform/core/world.h"
#include "platform/window/screen.h"

namespace engine {

InputSystem& InputSystem::Of(World& world) {
    if (auto* input = world.GetSystem<InputSystem>()) return *input;
    return *world.AddSystem(std::make_unique<InputSystem>());
}

void InputSystem::Push(InputEvent event) { m_queue.push_back(std::move(event)); }

// Queues the releases instead of clearing state, so readers still see an ordinary release frame.
// They line up behind events already waiting. Button 0 is skipped when a finger holds it, since
// that finger's TouchUp releases it.
void InputSystem::ReleaseAll() {
    for (int b = 0; b < kButtonCount; ++b) {
        if (m_buttons[static_cast<size_t>(b)].held && !(b == 0 && m_primaryIsTouch)) {
            Push(InputEvent::Mouse(InputEvent::Kind::MouseUp, b, m_pointer));
        }
    }
    for (const Touch& t : m_touches) {
        if (t.phase != TouchPhase::Ended) Push(InputEvent::Touch(InputEvent::Kind::TouchUp, t.id, t.position));
    }
    for (const std::string& key : m_keysHeld) Push(InputEvent::Key(InputEvent::Kind::KeyUp, key));
}

// The pointer leads into m_touches and must not be kept past the next BeginFrame, which may erase
// or move entries.
const Touch* InputSystem::FindTouch(int64_t id) const {
    for (const Touch& t : m_touches) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

const InputSystem::ButtonState& InputSystem::Button(int button) const {
    // An out-of-range button reads as idle rather than indexing past the array.
    static const ButtonState kNone{};
    if (button < 0 || button >= kButtonCount) return kNone;
    return m_buttons[static_cast<size_t>(button)];
}

bool InputSystem::Contains(const std::vector<std::string>& keys, std::string_view key) {
    for (const std::string& k : keys) {
        if (k == key) return true;
    }
    return false;
}

std::string InputSystem::NormaliseKeyName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void InputSystem::StartFrame() {
    // The claim covers one press: it ends once the pointer was seen up.
    if (!m_buttons[0].held) m_pointerClaimed = false;
    for (auto& b : m_buttons) b.pressed = b.released = false;
    m_buttonChanged.fill(false);
    // Ended touches stay listed for the frame in which they lifted and are dropped here, at the
    // start of the next.
    m_touches.erase(
        std::remove_if(m_touches.begin(), m_touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
        m_touches.end());
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    m_touchesChanged.clear();
    m_keysPressed.clear();
    m_keysReleased.clear();
}

void InputSystem::BeginFrame(World& world) {
    StartFrame();
    m_screenWidth = Screen::width();
    m_screenHeight = Screen::height();
    // Polled before the queue is applied, so events the source pushes count in this same frame.
    if (m_source) m_source->Poll(*this, world);

    // Example: down, up and move queued together take three frames. The first applies the down and
    // refuses the up, the second applies the up and refuses the move, and the third applies the
    // move.
    size_t applied = 0;
    while (applied < m_queue.size() && Apply(m_queue[applied])) ++applied;
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(applied));
}

// True means the event is finished with, whether applied or ignored; false leaves it at the head
// of the queue. An event that can never apply must therefore return true, or it would block all
// input behind it.
bool InputSystem::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::MouseDown:
            if (e.button == 0 && m_primaryIsTouch) return true;  // the finger owns the primary pointer
            return PressButton(e.button, e.position);
        case K::MouseUp:
            if (e.button == 0 && m_primaryIsTouch) return true;
            return ReleaseButton(e.button, e.position);
        case K::MouseMove:
            if (m_primaryIsTouch) return true;
            return MovePointer(e.position);
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp: return ApplyTouch(e);
        case K::KeyDown:
        case K::KeyUp: return ApplyKey(e);
    }
    return true;
}

bool InputSystem::PressButton(int button, Vector2 position) {
    if (button < 0 || button >= kButtonCount) return true;
    auto index = static_cast<size_t>(button);
    ButtonState& b = m_buttons[index];
    // A press of a held button is dropped. One that follows a release in this frame waits instead,
    // so the two don't merge.
    if (b.held) return true;
    if (m_buttonChanged[index]) return false;
    // The press happens where the pointer is; a later move this frame waits.
    if (button == 0 || !m_buttons[0].held) m_pointer = position;
    b.held = b.pressed = true;
    m_buttonChanged[index] = true;
    // Only the primary button can claim the pointer, and the test runs once, at the press
    // position.
    if (button == 0 && m_pressHitTest && m_pressHitTest(position)) m_pointerClaimed = true;
    return true;
}

bool InputSystem::ReleaseButton(int button, Vector2 position) {
    if (button < 0 || button >= kButtonCount) return true;
    auto index = static_cast<size_t>(button);
    ButtonState& b = m_buttons[index];
    if (!b.held) return true;
    if (m_buttonChanged[index] || (button == 0 && m_buttonChanged[0])) return false;
    // The other buttons leave the pointer alone when released, so they can't disturb a drag of the
    // primary one.
    if (button == 0) m_pointer = position;
    b.held = false;
    b.released = true;
    m_buttonChanged[index] = true;
    return true;
}

bool InputSystem::MovePointer(Vector2 position) {
    // A move in the frame of a press or release would hide where it happened.
    if (m_buttonChanged[0]) return false;
    m_pointer = position;
    return true;
}

bool InputSystem::ApplyTouch(const InputEvent& e) {
    using K = InputEvent::Kind;
    auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.id == e.touchId; });
    bool changedThisFrame =
        std::find(m_touchesChanged.begin(), m_touchesChanged.end(), e.touchId) != m_touchesChanged.end();
    bool isPrimary = m_primaryIsTouch && m_primaryTouchId == e.touchId;
    if (e.kind == K::TouchDown) {
        if (it != m_touches.end() && it->phase != TouchPhase::Ended) return true;  // already down
        if (changedThisFrame) return false;
        bool becomesPrimary = !m_buttons[0].held;
        // Button 0 was released in this frame, so a new primary finger has to wait. This check and
        // the one above ensure that PressButton below succeeds, which is why its result isn't
        // used.
        if (becomesPrimary && m_buttonChanged[0]) return false;
        if (it != m_touches.end()) m_touches.erase(it);
        m_touches.push_back(Touch{e.touchId, e.position, Vector2::zero(), TouchPhase::Began});
        m_touchesChanged.push_back(e.touchId);
        if (becomesPrimary) {
            m_primaryIsTouch = true;
            m_primaryTouchId = e.touchId;
            PressButton(0, e.position);
        }
        return true;
    }
    if (it == m_touches.end() || it->phase == TouchPhase::Ended) return true;  // not down
    if (changedThisFrame || (isPrimary && m_buttonChanged[0])) return false;
    if (e.kind == K::TouchMove) {
        // Moves aren't listed in m_touchesChanged, so several can fold into one frame: x going 10,
        // 12, 15 gives a delta of 5. A lift may follow them in the same frame.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        if (isPrimary) m_pointer = e.position;
        return true;
    }
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    it->phase = TouchPhase::Ended;
    m_touchesChanged.push_back(e.touchId);
    if (isPrimary) {
        ReleaseButton(0, e.position);
        // Cleared only after the release. Fingers still down aren't promoted; the next new finger
        // or mouse press takes over the primary pointer.
        m_primaryIsTouch = false;
    }
    return true;
}

bool InputSystem::ApplyKey(const InputEvent& e) {
    std::string key = NormaliseKeyName(e.key);
    if (key.empty()) return true;
    bool held = Contains(m_keysHeld, key);
    bool down = e.kind == InputEvent::Kind::KeyDown;
    if (held == down) return true;  // no change: a repeat, or an up without a down
    // The key already went down or up in this frame, so the opposite change waits for the next
    // one.
    if (Contains(m_keysPressed, key) || Contains(m_keysReleased, key)) return false;
    if (down) {
        m_keysHeld.push_back(key);
        m_keysPressed.push_back(std::move(key));
    } else {
        // The find always succeeds, because the key is known to be held here. It has to come
        // before the move below, which empties key.
        m_keysHeld.erase(std::find(m_keysHeld.begin(), m_keysHeld.end(), key));
        m_keysReleased.push_back(std::move(key));
    }
    return true;
}

}  // namespace engine
