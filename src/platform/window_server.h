// What the window system itself says of a window, where SDL's own record can be wrong.
// Inside the platform only; main thread.
#pragma once

struct SDL_Window;

namespace Platform {

// The client size the X server gives `window`; false on other video drivers, or when the
// server cannot say (SDL's record is then the best there is).
bool QueryServerClientSize(SDL_Window* window, int& width, int& height);
// A round trip to the X server: the events it made of what it had handled by then are with the
// program after it. Nothing on other video drivers.
void SyncWithServer(SDL_Window* window);

}  // namespace Platform
