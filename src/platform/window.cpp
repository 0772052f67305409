#include "platform/window.h"

#include <SDL.h>

#include <cstdio>

#include "platform/text.h"

namespace Platform {
namespace {

Uint32 CloseEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool Translate(const SDL_Event& event, WindowEvent& out) {
    if (event.type == SDL_QUIT || event.type == CloseEventType()) {
        out.kind = WindowEventKind::Close;
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = WindowEventKind::Close;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = WindowEventKind::Activated;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = WindowEventKind::Deactivated;
            return true;
        default:
            return false;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Create(const std::string& title, int clientWidth,
                                       int clientHeight) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_InitSubSystem(video) failed: %s\n", SDL_GetError());
        return nullptr;
    }
    // The close box must reach the engine as an event, never end the process by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    const std::string utf8 = Cp932ToUtf8(title).value_or("");
    SDL_Window* window = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, clientWidth, clientHeight,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    CloseEventType();
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(m_window, Cp932ToUtf8(title).value_or("").c_str());
}

std::string Window::GetTitle() const {
    return Utf8ToCp932(SDL_GetWindowTitle(m_window)).value_or("");
}

void Window::Show() { SDL_ShowWindow(m_window); }

void Window::Raise() { SDL_RaiseWindow(m_window); }

bool Window::IsShown() const { return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_SHOWN) != 0; }

bool Window::IsMinimized() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_MINIMIZED) != 0;
}

void Window::GetClientSize(int& width, int& height) const {
    SDL_GetWindowSize(m_window, &width, &height);
}

void Window::PostClose() {
    SDL_Event event{};
    event.type = CloseEventType();
    SDL_PushEvent(&event);
}

void Window::PumpEvents(std::uint32_t timeoutMs,
                        const std::function<void(const WindowEvent&)>& sink) {
    SDL_Event event;
    bool have = timeoutMs > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(timeoutMs)) != 0
                              : SDL_PollEvent(&event) != 0;
    while (have) {
        WindowEvent translated;
        if (Translate(event, translated)) sink(translated);
        have = SDL_PollEvent(&event) != 0;
    }
}

}  // namespace Platform
