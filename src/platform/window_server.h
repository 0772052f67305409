// What the window system itself says of a window, where SDL's own record can be wrong, and
// how the process waits for it. Inside the platform only; main thread.
#pragma once

#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace Platform {

// The client size the X server gives `window`; false on other video drivers, or when the
// server cannot say (SDL's record is then the best there is).
bool QueryServerClientSize(SDL_Window* window, int& width, int& height);
// A round trip to the X server: the events it made of what it had handled by then are with the
// program after it. Nothing on other video drivers.
void SyncWithServer(SDL_Window* window);

// Takes the next event, waiting at most `timeoutMs` (-1: until one comes) for it; false when
// none came. `window` is any window of ours: its connection is the one waited on. A hang-up
// that comes before or during the wait is taken as the system's end (window_hangup.h).
//
// SDL's own wait has the X server wake it with a message sent to the newest window over a
// second connection of SDL's. Destroying that window right after the wait (a message box
// closed by the click that woke it) may reach the server first; the message then fails there,
// and the failure, read at SDL's next use of that connection, ended the process. Waiting on
// the connection ourselves sends no message at all.
bool WaitForEvent(SDL_Window* window, SDL_Event& event, int timeoutMs);

// From the first call on, an X error is one line on standard error and the process goes on:
// the X library's own handler ends the process with status 1 at any error of any request.
// Call before the video subsystem starts, so that SDL's handler hands errors on to this one.
void LogServerErrors();

}  // namespace Platform
