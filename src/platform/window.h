// Windows and the event loop.
//
// Strings are CP932. Main thread only: create, pump and destroy windows on the thread that
// runs the frame loop. Windows are created hidden, so that the engine can start behind them.
//
// There is one event queue for the process: `PumpEvents` hands each event to the handler of
// the window it belongs to. Events that belong to no window (a quit request from the system)
// go to the first window created, the game window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace Platform {

enum class WindowEventKind {
    Close,        // the user asked to close (close box, Alt+F4), or PostClose
    Terminate,    // the system asked the program to end (SIGTERM, SIGINT, SIGHUP, log-out)
    Activated,    // the application gained the input focus
    Deactivated,  // the application lost the input focus
    KeyDown,      // `key`: the engine's key code (DirectInput numbering, see input.h)
    MouseDown,    // `button` 0 left, 1 right, 2 middle; `x`, `y` in client pixels
    Message,      // a window message for the engine's listeners: `message`, `wParam`, `lParam`
};

// The window messages of typed text and of the input method (see ime.h).
inline constexpr unsigned kMessageChar = 0x102;
inline constexpr unsigned kMessageEndComposition = 0x10E;
inline constexpr unsigned kMessageComposition = 0x10F;

struct WindowEvent {
    WindowEventKind kind;
    int key = 0;
    int button = 0;
    int x = 0;
    int y = 0;
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

inline WindowEvent MessageEvent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    WindowEvent event{WindowEventKind::Message};
    event.message = message;
    event.wParam = wParam;
    event.lParam = lParam;
    return event;
}

// Key codes the platform reports (DirectInput numbering).
inline constexpr int kKeyEscape = 0x01;

class Window {
public:
    enum class Kind {
        Game,   // drawn by the graphics device
        Plain,  // drawn on the CPU with Present (the debug window)
        // A Plain window that asks something for the game window (a message box): the window
        // system keeps it above the game window, when that is shown, as its dialog.
        Box,
    };
    using EventHandler = std::function<void(const WindowEvent&)>;

    // A window with a client area of the given size, hidden; centred on the desktop unless a
    // position is given. Null (with a line on standard error) when no window can be made.
    static std::unique_ptr<Window> Create(const std::string& title, int clientWidth,
                                          int clientHeight, Kind kind = Kind::Game);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetEventHandler(EventHandler handler) { m_handler = std::move(handler); }

    void SetTitle(const std::string& title);
    std::string GetTitle() const;
    void Show();
    void Raise();
    bool IsShown() const;
    bool IsMinimized() const;
    // The size the window system really gives the client area. SDL records the size it asked
    // for: without a window manager a full-screen window keeps its old size while SDL reports
    // the desktop's.
    void GetClientSize(int& width, int& height) const;
    // Outer frame: position of the client area's top-left corner and the frame's right edge.
    void GetPosition(int& x, int& y) const;
    void SetPosition(int x, int y);
    int GetRightEdge() const;

    // Queues a Close event for this window, delivered by the next PumpEvents.
    void PostClose();

    // Plain windows: shows a 32-bit BGRA picture (rows of width * 4 bytes) of the client size.
    void Present(const std::uint32_t* pixels, int width, int height);

    // For the other platform services (graphics, input); never for engine code.
    SDL_Window* GetNativeWindow() const { return m_window; }
    // Counts the times the window system lost or resized what the window showed (exposed,
    // shown, restored, resized): the graphics device presents again after each.
    std::uint32_t GetExposures() const { return m_exposures; }

private:
    explicit Window(SDL_Window* window) : m_window(window) {}
    void Deliver(const WindowEvent& event) const;
    friend void PumpEvents(std::uint32_t timeoutMs);
    friend void DeliverMessages(std::uint32_t windowId, const std::vector<WindowEvent>& messages);

    SDL_Window* m_window;
    EventHandler m_handler;
    std::uint32_t m_exposures = 0;
};

// While alive, game windows (those the graphics device draws) report this client size, as a
// window system without a window manager reports a window that ignored a change of mode; for
// tests of the full-screen rules.
class ManualServerClientSize {
public:
    ManualServerClientSize(int width, int height);
    ~ManualServerClientSize();
    ManualServerClientSize(const ManualServerClientSize&) = delete;
    ManualServerClientSize& operator=(const ManualServerClientSize&) = delete;
};

// Waits at most `timeoutMs` for the first event, then hands every pending event to its
// window's handler, in order. Returns at once when events are already waiting.
void PumpEvents(std::uint32_t timeoutMs);
// Takes into the queue, without handing anything on, the events the window system has for the
// program, after a round trip that lets it send what it made of the input it had by then: input
// the player gave just before the system asked the game to end reaches the input devices
// (input.h) at once.
void CollectPendingEvents();

}  // namespace Platform
