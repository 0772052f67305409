// Keyboard and mouse of the game window, read as snapshots.
//
// Keys are DirectInput key codes (0..255), mapped from SDL scancodes by one table; a byte of
// the keyboard snapshot has bit 0x80 set while its key is down, and also bit 0x01 when the
// press was let go before the snapshot read it (a tap). Mouse buttons are 0 left,
// 1 right, 2 middle; the wheel counts 120 per notch, positive away from the user. Pointer
// positions are client pixels of the window.
//
// The state is collected from the window system's events as they are queued, so the input
// the Inject functions push travels the same road as a real keyboard's. While the window does
// not have the input focus the device is not readable and the wheel is not collected; keys
// let go meanwhile read as up once the focus is back.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

union SDL_Event;

namespace Platform {

class Window;

// The DirectInput code of an SDL scancode; 0 for keys that have none.
int KeyCodeFromScancode(int scancode);

class InputDevice {
public:
    static constexpr int kButtonCount = 3;

    // Starts collecting the input of `window`, which must outlive the device.
    explicit InputDevice(Window& window);
    ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    // False while the window lacks the input focus; nothing can be read then.
    bool IsFocused() const;
    static constexpr std::uint8_t kDown = 0x80;
    static constexpr std::uint8_t kLetGo = 0x01;

    // A press let go before it was read reads once as down and let go, then as up.
    void ReadKeyboard(std::uint8_t (&keys)[256]);
    void ReadButtons(std::uint8_t (&buttons)[kButtonCount]);
    // Wheel movement since the last call.
    int TakeWheelDelta();
    void GetPointer(int& x, int& y) const;
    void WarpPointer(int x, int y);

private:
    struct State;
    static int Watch(void* self, SDL_Event* event);

    Window& m_window;
    std::unique_ptr<State> m_state;
};

// Synthetic input for the game window, queued like real events (tests, replays).
void InjectKey(Window& window, int keyCode, bool down);
void InjectButton(Window& window, int button, bool down);
void InjectWheel(Window& window, int notches);
void InjectPointer(Window& window, int x, int y);
void InjectFocus(Window& window, bool focused);
// The system's request to end the program (SIGTERM, SIGINT, a log-out), as it is queued.
void InjectTerminate();

}  // namespace Platform
