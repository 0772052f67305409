// The system mouse pointer: its shape, whether it is shown, and where it is over a window.
//
// Main thread only. Without a video system (before any window exists) the calls do nothing
// and the pointer reads as outside.
#pragma once

namespace Platform {

class Window;

enum class CursorShape { Arrow, Hand, IBeam };

void SetSystemCursor(CursorShape shape);
// Shows or hides the pointer whatever was asked before: the state is not counted.
void ShowSystemCursor(bool show);
bool IsSystemCursorShown();
// The pointer in client pixels of `window`; false when it is not over the client area.
bool GetPointerInClient(const Window& window, int& x, int& y);

}  // namespace Platform
