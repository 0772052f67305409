/*
 * Gathers keyboard, mouse button, wheel and pointer input for one window from an SDL event watch,
 * which runs as each event is queued. The game reads this input as snapshots under a mutex. SDL
 * scancodes become DirectInput codes through kKeyTable, which is looked up in both directions.
 * Keys and buttons pass through Switches, so a press released between two reads still shows in one
 * snapshot, while the wheel accumulates until it is taken. The inject functions push timestamped
 * SDL events that reach the watch like real ones.
 */
#include "platform/input.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/window.h"

namespace Platform {
namespace {

// SDL scancodes (USB positions) to DirectInput codes (PC/AT set 1 positions). Japanese keys:
// International1 is the "ro" key, 2 kana, 3 yen, 4 henkan, 5 muhenkan.
constexpr std::pair<SDL_Scancode, std::uint8_t> kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64},
    {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_AUDIOPREV, 0x90},
    {SDL_SCANCODE_AUDIONEXT, 0x99},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_AUDIOMUTE, 0xA0},
    {SDL_SCANCODE_CALCULATOR, 0xA1},
    {SDL_SCANCODE_AUDIOPLAY, 0xA2},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_VOLUMEUP, 0xB0},
    {SDL_SCANCODE_AC_HOME, 0xB2},
    {SDL_SCANCODE_KP_COMMA, 0xB3},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
    {SDL_SCANCODE_POWER, 0xDE},
    {SDL_SCANCODE_SLEEP, 0xDF},
    {SDL_SCANCODE_AC_SEARCH, 0xE5},
    {SDL_SCANCODE_AC_BOOKMARKS, 0xE6},
    {SDL_SCANCODE_AC_REFRESH, 0xE7},
    {SDL_SCANCODE_AC_STOP, 0xE8},
    {SDL_SCANCODE_AC_FORWARD, 0xE9},
    {SDL_SCANCODE_AC_BACK, 0xEA},
    {SDL_SCANCODE_COMPUTER, 0xEB},
    {SDL_SCANCODE_MAIL, 0xEC},
    {SDL_SCANCODE_MEDIASELECT, 0xED},
};

// One notch adds 120 to the accumulated wheel, so two notches up give 240.
constexpr int kWheelDeltaPerNotch = 120;

// Linear search in table order, so a code listed twice answers with its first scancode: 0x2B gives
// BACKSLASH, not NONUSHASH. Unlisted codes give SDL_SCANCODE_UNKNOWN, which maps back to 0 and is
// ignored by the watch.
SDL_Scancode ScancodeFromKeyCode(int keyCode) {
    for (const auto& [scancode, code] : kKeyTable)
        if (code == keyCode) return scancode;
    return SDL_SCANCODE_UNKNOWN;
}

Uint32 WindowId(const Window& window) { return SDL_GetWindowID(window.GetNativeWindow()); }

void Push(SDL_Event& event) {
    // Injected events carry the current tick count as their timestamp.
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

}  // namespace

int KeyCodeFromScancode(int scancode) {
    // Built once, on the first call, from kKeyTable; scancodes not listed there read 0.
    static const std::array<std::uint8_t, SDL_NUM_SCANCODES> codes = [] {
        std::array<std::uint8_t, SDL_NUM_SCANCODES> result{};
        for (const auto& [scancode, code] : kKeyTable) result[scancode] = code;
        return result;
    }();
    // Out-of-range scancodes also give 0, the answer for no key.
    return scancode >= 0 && scancode < SDL_NUM_SCANCODES ? codes[scancode] : 0;
}

namespace {

// Keys or buttons as the snapshots show them. Every press made with the focus is seen by at
// least one snapshot, even when it is let go before the next one is read (a quick tap, a
// touchpad click): that snapshot shows it down and let go, and the release shows in the
// snapshot after. Without the focus nothing is read, and a press then only counts while it
// lasts.
template <std::size_t N>
class Switches {
public:
    // A second press before a snapshot cancels any pending release, so the key stays down. With
    // focus, the press is held until a snapshot has seen it.
    void Press(std::size_t index, bool focused) {
        m_down[index] = InputDevice::kDown;
        m_unseen[index] = focused;
        m_releaseLater[index] = false;
    }
    void Release(std::size_t index) {
        // Releasing a press no snapshot has seen waits for Read; any other release clears the key
        // at once.
        if (m_unseen[index])
            m_releaseLater[index] = true;
        else
            m_down[index] = 0;
    }
    // Copies first, then applies the deferred releases. A tap between two reads gives kDown |
    // kLetGo in this snapshot and 0 in the next. Every index loses its unseen mark, so releases
    // after this take effect at once.
    void Read(std::uint8_t (&snapshot)[N]) {
        std::memcpy(snapshot, m_down, N);
        for (std::size_t index = 0; index < N; ++index) {
            m_unseen[index] = false;
            if (std::exchange(m_releaseLater[index], false)) {
                snapshot[index] |= InputDevice::kLetGo;
                m_down[index] = 0;
            }
        }
    }

private:
    // kDown or 0 for each index.
    std::uint8_t m_down[N] = {};
    bool m_unseen[N] = {};        // pressed since the last snapshot
    bool m_releaseLater[N] = {};  // let go before a snapshot saw the press
};

}  // namespace

// Written by the event watch, which SDL calls as events are queued.
struct InputDevice::State {
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex;
    // Filters mouse and window events to this window; key events are not filtered by it.
    Uint32 windowId = 0;
    // Decides whether presses wait for a snapshot and whether wheel movement counts.
    bool focused = false;
    // Indexed by DirectInput code, which always fits in a byte.
    Switches<256> keys;
    Switches<kButtonCount> buttons;
    // Wheel units since the last TakeWheelDelta, also cleared when focus is lost.
    int wheel = 0;
    // The last pointer position in window coordinates, taken from motion events or from
    // WarpPointer.
    int x = 0;
    int y = 0;
};

// m_state exists before the watch is added, because the watch may run at once. Focus is read from
// SDL here, so a window that already has focus starts focused.
InputDevice::InputDevice(Window& window) : m_window(window), m_state(std::make_unique<State>()) {
    m_state->windowId = WindowId(window);
    m_state->focused = SDL_GetKeyboardFocus() == window.GetNativeWindow();
    SDL_AddEventWatch(&InputDevice::Watch, this);
}

// Removes the watch in the body, before the members, m_state among them, are destroyed, so no
// callback reaches freed state.
InputDevice::~InputDevice() { SDL_DelEventWatch(&InputDevice::Watch, this); }

int InputDevice::Watch(void* self, SDL_Event* event) {
    // The watch runs on whichever thread queues the event, so every change happens under the
    // mutex.
    State& state = *static_cast<InputDevice*>(self)->m_state;
    std::lock_guard lock(state.mutex);
    switch (event->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keys without a DirectInput code, where the code is 0, are ignored.
            if (const int code = KeyCodeFromScancode(event->key.keysym.scancode)) {
                if (event->type == SDL_KEYDOWN)
                    state.keys.Press(static_cast<std::size_t>(code), state.focused);
                else
                    state.keys.Release(static_cast<std::size_t>(code));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event->button.windowID != state.windowId) break;
            // Left, right and middle map to 0, 1 and 2; any other button is ignored.
            const int button = event->button.button == SDL_BUTTON_LEFT     ? 0
                               : event->button.button == SDL_BUTTON_RIGHT  ? 1
                               : event->button.button == SDL_BUTTON_MIDDLE ? 2
                                                                           : -1;
            if (button < 0) break;
            if (event->type == SDL_MOUSEBUTTONDOWN)
                state.buttons.Press(static_cast<std::size_t>(button), state.focused);
            else
                state.buttons.Release(static_cast<std::size_t>(button));
            break;
        }
        case SDL_MOUSEMOTION:
            if (event->motion.windowID != state.windowId) break;
            state.x = event->motion.x;
            state.y = event->motion.y;
            break;
        case SDL_MOUSEWHEEL: {
            // Without focus the wheel is ignored. A flipped direction is negated, so the sign
            // means the same under both settings.
            if (event->wheel.windowID != state.windowId || !state.focused) break;
            const int notches =
                event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
            state.wheel += notches * kWheelDeltaPerNotch;
            break;
        }
        case SDL_WINDOWEVENT:
            if (event->window.windowID != state.windowId) break;
            // Losing focus also drops wheel movement that has not yet been taken.
            if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) state.focused = true;
            if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                state.focused = false;
                state.wheel = 0;
            }
            break;
        default:
            break;
    }
    return 1;
}

bool InputDevice::IsFocused() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->focused;
}

void InputDevice::ReadKeyboard(std::uint8_t (&keys)[256]) {
    std::lock_guard lock(m_state->mutex);
    // Read under the lock, so a snapshot never sees a press half applied by the watch.
    m_state->keys.Read(keys);
}

void InputDevice::ReadButtons(std::uint8_t (&buttons)[kButtonCount]) {
    std::lock_guard lock(m_state->mutex);
    m_state->buttons.Read(buttons);
}

int InputDevice::TakeWheelDelta() {
    std::lock_guard lock(m_state->mutex);
    // Returns the accumulated delta and starts again from 0.
    return std::exchange(m_state->wheel, 0);
}

void InputDevice::GetPointer(int& x, int& y) const {
    std::lock_guard lock(m_state->mutex);
    x = m_state->x;
    y = m_state->y;
}

void InputDevice::WarpPointer(int x, int y) {
    // Outside the lock: the warp may queue a motion event, which the watch records.
    SDL_WarpMouseInWindow(m_window.GetNativeWindow(), x, y);
    // Stored directly, so GetPointer reports the new position even before a motion event arrives.
    std::lock_guard lock(m_state->mutex);
    m_state->x = x;
    m_state->y = y;
}

// An unknown key code becomes SDL_SCANCODE_UNKNOWN, which the watch ignores.
void InjectKey(Window& window, int keyCode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = ScancodeFromKeyCode(keyCode);
    Push(event);
}

void InjectButton(Window& window, int button, bool down) {
    // Index order matches the watch's mapping: 0 left, 1 right, 2 middle.
    static constexpr Uint8 kSdlButtons[InputDevice::kButtonCount] = {
        SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    // Button indexes out of range push nothing.
    if (button < 0 || button >= InputDevice::kButtonCount) return;
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId(window);
    event.button.button = kSdlButtons[button];
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(event);
}

void InjectWheel(Window& window, int notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId(window);
    event.wheel.y = notches;
    // Normal direction, so notches count as given: InjectWheel(window, 2) adds 240.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(event);
}

void InjectPointer(Window& window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId(window);
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
}

void InjectFocus(Window& window, bool focused) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId(window);
    // Goes through the watch's focus handling, so an injected focus loss also clears the wheel.
    event.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(event);
}

void InjectTerminate() {
    SDL_Event event{};
    // Carries no window id and is queued for the event loop.
    event.type = SDL_QUIT;
    Push(event);
}

}  // namespace Platform
