#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ime.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/window_hangup.h"
#include "platform/window_server.h"

namespace Platform {
namespace {

// Every live window, in creation order; the first is the game window.
std::vector<Window*> g_windows;

// Set while a ManualServerClientSize lives.
std::optional<std::pair<int, int>> g_manualClientSize;

Uint32 CloseEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

Window* FindWindow(Uint32 windowId) {
    for (Window* window : g_windows)
        if (SDL_GetWindowID(window->GetNativeWindow()) == windowId) return window;
    return nullptr;
}

// The window an event belongs to and what it means to that window; false to drop it.
bool Translate(const SDL_Event& event, Window*& target, WindowEvent& out) {
    target = g_windows.empty() ? nullptr : g_windows.front();
    if (event.type == SDL_QUIT) {
        out.kind = WindowEventKind::Terminate;
        return target != nullptr;
    }
    if (event.type == CloseEventType()) {
        target = FindWindow(event.user.windowID);
        out.kind = WindowEventKind::Close;
        return target != nullptr;
    }
    switch (event.type) {
        case SDL_WINDOWEVENT:
            target = FindWindow(event.window.windowID);
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.kind = WindowEventKind::Close;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.kind = WindowEventKind::Activated;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.kind = WindowEventKind::Deactivated;
                    break;
                default:
                    return false;
            }
            break;
        case SDL_KEYDOWN:
            target = FindWindow(event.key.windowID);
            out.kind = WindowEventKind::KeyDown;
            out.key = KeyCodeFromScancode(event.key.keysym.scancode);
            if (out.key == 0) return false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            target = FindWindow(event.button.windowID);
            out.kind = WindowEventKind::MouseDown;
            out.button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : 2;
            out.x = event.button.x;
            out.y = event.button.y;
            break;
        default:
            return false;
    }
    return target != nullptr;
}

bool IsExposure(Uint8 windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Typed text, the input method's composition and the control keys of typed text become
// window messages for the window that has the keyboard focus.
void DeliverMessages(Uint32 windowId, const std::vector<WindowEvent>& messages) {
    Window* target = FindWindow(windowId);
    if (!target && !g_windows.empty()) target = g_windows.front();
    for (const WindowEvent& message : messages)
        if (target) target->Deliver(message);
}

std::unique_ptr<Window> Window::Create(const std::string& title, int clientWidth, int clientHeight,
                                       Kind kind) {
    LogServerErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_InitSubSystem(video) failed: %s\n", SDL_GetError());
        return nullptr;
    }
    // The close box must reach the engine as an event, never end the process by itself.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A plain window's picture is copied on the CPU. Left to itself SDL may back the window
    // surface with a renderer of its own, whose GL context would then be current in place of
    // the graphics device's.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string utf8 = Cp932ToUtf8(title).value_or("");
    const Uint32 flags = SDL_WINDOW_HIDDEN | (kind == Kind::Game ? SDL_WINDOW_OPENGL : 0);
    // Pictures are laid in drawing order, never depth-tested: a depth buffer would only cost a
    // screen's worth of memory (on a software renderer, main memory).
    if (kind == Kind::Game) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* native = SDL_CreateWindow(utf8.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, clientWidth, clientHeight, flags);
    if (!native) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // SDL may recreate a window, at its first position, when it first gives it a surface:
    // do it now, so that later moves stay.
    if (kind != Kind::Game) SDL_GetWindowSurface(native);
    // Left an owner-less top-level window, a box would fall behind the game window at one click
    // on it, while the game, waiting for the answer, went on showing the box's picture.
    if (kind == Kind::Box && !g_windows.empty() && g_windows.front()->IsShown())
        SDL_SetWindowModalFor(native, g_windows.front()->GetNativeWindow());
    CloseEventType();
    std::unique_ptr<Window> window(new Window(native));
    g_windows.push_back(window.get());
    WatchHangUp();
    return window;
}

Window::~Window() {
    UnwatchHangUp();
    std::erase(g_windows, this);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Deliver(const WindowEvent& event) const {
    // A copy: the handler may destroy this window, and with it m_handler.
    if (const EventHandler handler = m_handler) handler(event);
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
    if (g_manualClientSize && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_OPENGL) != 0) {
        std::tie(width, height) = *g_manualClientSize;
        return;
    }
    if (QueryServerClientSize(m_window, width, height)) return;
    SDL_GetWindowSize(m_window, &width, &height);
}

ManualServerClientSize::ManualServerClientSize(int width, int height) {
    g_manualClientSize.emplace(width, height);
}

ManualServerClientSize::~ManualServerClientSize() { g_manualClientSize.reset(); }

void Window::GetPosition(int& x, int& y) const { SDL_GetWindowPosition(m_window, &x, &y); }

void Window::SetPosition(int x, int y) { SDL_SetWindowPosition(m_window, x, y); }

int Window::GetRightEdge() const {
    int x = 0, y = 0, width = 0, height = 0, right = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &width, &height);
    SDL_GetWindowBordersSize(m_window, nullptr, nullptr, nullptr, &right);
    return x + width + right;
}

void Window::PostClose() {
    SDL_Event event{};
    event.type = CloseEventType();
    event.user.windowID = SDL_GetWindowID(m_window);
    SDL_PushEvent(&event);
}

void Window::Present(const std::uint32_t* pixels, int width, int height) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_BlitSurface(source, nullptr, surface, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(m_window);
}

void CollectPendingEvents() {
    if (!g_windows.empty()) SyncWithServer(g_windows.front()->GetNativeWindow());
    SDL_PumpEvents();
}

void PumpEvents(std::uint32_t timeoutMs) {
    SDL_Event event;
    SDL_Window* any = g_windows.empty() ? nullptr : g_windows.front()->GetNativeWindow();
    bool have = WaitForEvent(any, event, static_cast<int>(timeoutMs));
    while (have) {
        if (event.type == SDL_TEXTINPUT) {
            DeliverMessages(event.text.windowID, Ime::OnTextInput(event.text.text));
            have = SDL_PollEvent(&event) != 0;
            continue;
        }
        if (event.type == SDL_TEXTEDITING) {
            DeliverMessages(
                event.edit.windowID,
                Ime::OnTextEditing(event.edit.text, event.edit.start, event.edit.length));
            have = SDL_PollEvent(&event) != 0;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && IsExposure(event.window.event))
            if (Window* exposed = FindWindow(event.window.windowID)) ++exposed->m_exposures;
        Window* target = nullptr;
        WindowEvent translated{};
        // A handler may destroy its window (a close); look the target up per event.
        if (Translate(event, target, translated)) target->Deliver(translated);
        // After the key itself, as the system sends a typed character after its key.
        if (event.type == SDL_KEYDOWN)
            DeliverMessages(event.key.windowID,
                            Ime::OnKeyDown(event.key.keysym.scancode, event.key.repeat != 0));
        have = SDL_PollEvent(&event) != 0;
    }
}

}  // namespace Platform
