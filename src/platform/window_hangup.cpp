#include "platform/window_hangup.h"

#include <SDL.h>

#include <csignal>

#include "platform/input.h"

namespace Platform {
namespace {

// Written by the signal handler: nothing else is safe there.
volatile std::sig_atomic_t g_hungUp = 0;
int g_watchers = 0;
struct sigaction g_former {};
bool g_installed = false;

void OnHangUp(int) { g_hungUp = 1; }

}  // namespace

void WatchHangUp() {
    if (g_watchers++ > 0) return;
    g_hungUp = 0;
    struct sigaction current {};
    if (sigaction(SIGHUP, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = &OnHangUp;
    sigemptyset(&action.sa_mask);
    // Reads and writes of the save database under way are not cut short by it.
    action.sa_flags = SA_RESTART;
    g_installed = sigaction(SIGHUP, &action, &g_former) == 0;
}

void UnwatchHangUp() {
    if (g_watchers == 0 || --g_watchers > 0) return;
    if (g_installed) sigaction(SIGHUP, &g_former, nullptr);
    g_installed = false;
    g_hungUp = 0;
}

void QueueHangUp() {
    if (!g_hungUp) return;
    g_hungUp = 0;
    SDL_PumpEvents();
    InjectTerminate();
}

}  // namespace Platform
