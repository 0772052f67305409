// Receives the key changes of a frame, as DirectInput key codes (0..255).
#pragma once

namespace Input {

class IKeyboardListener {
public:
    virtual void OnKeyDown(int /*key*/) {}
    virtual void OnKeyUp(int /*key*/) {}

protected:
    ~IKeyboardListener() = default;
};

}  // namespace Input
