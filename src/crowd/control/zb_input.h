#pragma once
// Pointer buttons as the publisher layer reports them, so toolkit code asks the same
// source whatever input system runs underneath. Index 0 is the primary pointer (the
// left mouse button or the first finger), 1 the right button, 2 the middle one.
namespace ZBGameplay {

class ZBInput {
public:
    ZBInput() = delete;
    static bool GetMouseButtonDown(int fingerIndex);
    static bool GetMouseButton(int fingerIndex);
    static bool GetMouseButtonUp(int fingerIndex);
};

}  // namespace ZBGameplay
