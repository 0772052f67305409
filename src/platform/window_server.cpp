// Kept apart from window.cpp: the X11 headers define names (Window, None, Status) that clash
// with ours.
#include "platform/window_server.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/window_hangup.h"

namespace Platform {
namespace {

// The longest single wait: events other threads queue, and signals taken by other threads (a
// hang-up), do not wake it.
constexpr int kLongestWaitMs = 100;

#if defined(SDL_VIDEO_DRIVER_X11)

Display* DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

int LogError(Display* display, XErrorEvent* error) {
    char what[256] = "";
    XGetErrorText(display, error->error_code, what, sizeof what);
    const std::string code = std::to_string(error->request_code);
    char request[64] = "";
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), code.c_str(), request, sizeof request);
    std::fprintf(stderr, "X error (the game goes on): %s, request %s, resource 0x%lx\n", what,
                 request, error->resourceid);
    return 0;
}
#endif

}  // namespace

bool QueryServerClientSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

void SyncWithServer(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (Display* display = DisplayOf(window)) XSync(display, False);
#else
    (void)window;
#endif
}

bool WaitForEvent(SDL_Window* window, SDL_Event& event, int timeoutMs) {
    QueueHangUp();
    if (SDL_PollEvent(&event)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = DisplayOf(window);
#else
    (void)window;
#endif
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        const Uint32 waited = SDL_GetTicks() - start;
        if (timeoutMs >= 0 && waited >= static_cast<Uint32>(timeoutMs)) return false;
        const int left = timeoutMs < 0 ? kLongestWaitMs : timeoutMs - static_cast<int>(waited);
        const int slice = std::min(left, kLongestWaitMs);
#if defined(SDL_VIDEO_DRIVER_X11)
        if (display) {
            // Events the X library has already read wait in its queue, where poll cannot see
            // them.
            if (XPending(display) == 0) {
                pollfd connection{ConnectionNumber(display), POLLIN, 0};
                poll(&connection, 1, slice);  // a signal ends it early
            }
        } else {
            SDL_WaitEventTimeout(nullptr, slice);
        }
#else
        SDL_WaitEventTimeout(nullptr, slice);
#endif
        QueueHangUp();
        if (SDL_PollEvent(&event)) return true;
    }
}

void LogServerErrors() {
#if defined(SDL_VIDEO_DRIVER_X11)
    static const bool installed = (XSetErrorHandler(LogError), true);
    (void)installed;
#endif
}

}  // namespace Platform
