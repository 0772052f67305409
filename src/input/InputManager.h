// Reads the keyboard and the mouse once per frame and turns the changes since the previous
// frame into calls on two ordered listener lists (the scene manager and the layer managers).
// A mouse button pressed and let go since the previous frame (a tap) sends its press and its
// release in the one frame, as a click does over two.
//
// It also holds the engine's one-input-per-frame flag, maps the pointer between window and
// game coordinates in both screen modes, and saves a screen capture into Module\Capture\ when
// F10 is let go while SystemSetting.debugWindow is on. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "utility/Singleton.h"

namespace Platform {
class InputDevice;
class Window;
}  // namespace Platform

namespace Input {

class InputManager : public Utility::Singleton<InputManager> {
public:
    static constexpr int kKeyF10 = 0x44;

    InputManager();
    ~InputManager() override;

    // Starts reading the input of `window`; false, with a line in the debug log, without one.
    bool Initialize(Platform::Window* window);
    // Poll, then DispatchKeys, then DispatchMouse.
    void Update();
    // The pointer in game coordinates.
    Point GetCursorPosition() const;
    // Moves the pointer to a point in game coordinates.
    void SetCursorPosition(const Point& position);
    // Saves the current game picture as Module\Capture\<local time>.png.
    void CaptureScreen();

    // Each listener is in a list at most once; listeners added while a list is being walked
    // receive the rest of that walk, the current event included.
    void AddMouseListener(IMouseListener* listener);
    void AddKeyboardListener(IKeyboardListener* listener);
    void RemoveMouseListener(IMouseListener* listener);
    void RemoveKeyboardListener(IKeyboardListener* listener);

    // Set to 1 by the scene manager each update; a handler that consumes a click or key sets
    // it to 0 so that later handlers of the frame ignore theirs.
    std::int32_t m_inputAvailable = 1;
    // The wheel movement of the frame; consumers may clear it.
    std::int32_t m_wheelDelta = 0;

private:
    void Poll();
    void DispatchKeys();
    void DispatchMouse();
    template <typename Listener, typename Call>
    void Dispatch(std::vector<Listener*>& listeners, Call call);

    std::unique_ptr<Platform::InputDevice> m_device;
    Point m_previousPosition;
    Point m_currentPosition;
    std::uint8_t m_previousKeys[256] = {};
    std::uint8_t m_currentKeys[256] = {};
    std::uint8_t m_previousButtons[3] = {};
    std::uint8_t m_currentButtons[3] = {};
    bool m_tapped[3] = {};  // pressed and let go since the previous frame
    std::vector<IMouseListener*> m_mouseListeners;
    std::vector<IKeyboardListener*> m_keyboardListeners;
    int m_dispatchDepth = 0;  // removals inside a walk leave a null, swept afterwards
};

}  // namespace Input
