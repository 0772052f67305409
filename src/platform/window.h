// The one game window and its event loop.
//
// Strings are CP932. Main thread only: create, pump and destroy the window on the thread
// that runs the frame loop. The window is created hidden, so that the engine can start
// behind it, and shown by `Show`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace Platform {

enum class WindowEventKind {
    Close,        // the user asked to close (close box, Alt+F4), or PostClose
    Activated,    // the application gained the input focus
    Deactivated,  // the application lost the input focus
};

struct WindowEvent {
    WindowEventKind kind;
};

class Window {
public:
    // The window with a client area of the given size, centred on the desktop, hidden;
    // null (with a line on standard error) when no window can be made.
    static std::unique_ptr<Window> Create(const std::string& title, int clientWidth,
                                          int clientHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetTitle(const std::string& title);
    std::string GetTitle() const;
    void Show();
    void Raise();
    bool IsShown() const;
    bool IsMinimized() const;
    void GetClientSize(int& width, int& height) const;

    // Queues a Close event, delivered by the next PumpEvents.
    void PostClose();

    // Waits at most `timeoutMs` for the first event, then hands every pending event to
    // `sink` in order. Returns at once when events are already waiting.
    void PumpEvents(std::uint32_t timeoutMs, const std::function<void(const WindowEvent&)>& sink);

    // For the other platform services (graphics, input); never for engine code.
    SDL_Window* GetNativeWindow() const { return m_window; }

private:
    explicit Window(SDL_Window* window) : m_window(window) {}
    SDL_Window* m_window;
};

}  // namespace Platform
