/*
 * Wraps the SDL mouse pointer, with each call first checking that the video subsystem is up.
 * Shapes map to SDL system cursors created lazily and cached, and visibility goes straight to
 * SDL_ShowCursor. The position is read relative to the window when it has mouse focus, and derived
 * from desktop coordinates otherwise.
 */
#include "platform/cursor.h"

#include <SDL.h>

#include <array>

#include "platform/window.h"

namespace Platform {
namespace {

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// Made once and kept for the process: SDL keeps the current cursor in use until it quits.
SDL_Cursor* SystemCursor(CursorShape shape) {
    static std::array<SDL_Cursor*, 3> cursors{};
    // The enum value is the index: Arrow, Hand and IBeam are 0..2, in the same order as kIds.
    SDL_Cursor*& cursor = cursors[static_cast<int>(shape)];
    if (cursor == nullptr) {
        constexpr SDL_SystemCursor kIds[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                             SDL_SYSTEM_CURSOR_IBEAM};
        // A failed creation stays null and is tried again on the next call.
        cursor = SDL_CreateSystemCursor(kIds[static_cast<int>(shape)]);
    }
    return cursor;
}

}  // namespace

void SetSystemCursor(CursorShape shape) {
    if (!VideoReady()) return;
    if (SDL_Cursor* cursor = SystemCursor(shape)) SDL_SetCursor(cursor);
}

void ShowSystemCursor(bool show) {
    if (!VideoReady()) return;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsSystemCursorShown() { return VideoReady() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

bool GetPointerInClient(const Window& window, int& x, int& y) {
    x = 0;
    y = 0;
    SDL_Window* native = window.GetNativeWindow();
    if (!VideoReady() || native == nullptr) return false;
    if (SDL_GetMouseFocus() == native) {
        SDL_GetMouseState(&x, &y);
    } else {
        // Over another window or none: place it from the desktop position.
        int globalX = 0, globalY = 0, windowX = 0, windowY = 0;
        SDL_GetGlobalMouseState(&globalX, &globalY);
        SDL_GetWindowPosition(native, &windowX, &windowY);
        x = globalX - windowX;
        y = globalY - windowY;
        // x and y still hold the derived position, possibly negative or past the window, though
        // the pointer counts as outside.
        return false;
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(native, &width, &height);
    // Example: a 640-wide window accepts x from 0 to 639, and 640 reads as outside.
    return x >= 0 && y >= 0 && x < width && y < height;
}

}  // namespace Platform
