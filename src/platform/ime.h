// Text input through the system's input method (IME) for the game window.
//
// SDL reports typed text and the composition being edited; the window turns them into the
// three window messages the engine's text field listens for (see window.h): a typed
// character (0x102, also Backspace, Enter and Escape), the composition changed (0x10F) and
// the composition ended (0x10E). A committed composition arrives as a last composition
// carrying the result, followed by the end of the composition. A character that CP932 cannot
// hold becomes "・". Strings here are CP932. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

namespace Platform {

// Flags of the composition message, as the text field reads them.
inline constexpr unsigned kCompositionString = 0x0008;  // the composition changed
inline constexpr unsigned kCompositionAttributes = 0x0010;
inline constexpr unsigned kResultString = 0x0800;  // text was committed

// Per byte of the composition string: 0 input, 1 the clause being converted.
inline constexpr char kAttributeInput = 0;
inline constexpr char kAttributeTargetConverted = 1;

// Japanese input on or off for the window (IME open status).
void StartTextInput(Window& window);
void StopTextInput(Window& window);
// Where the field shows the composition: the candidate window is placed below it.
void SetTextInputRect(Window& window, int x, int y, int width, int height);

// The composition being edited, one attribute byte per text byte; empty when none.
const std::string& GetCompositionString();
const std::string& GetCompositionAttributes();
// The text committed last.
const std::string& GetResultString();

// For tests: text typed or composed as an input method would deliver it (UTF-8).
void InjectTextInput(Window& window, const std::string& utf8);
void InjectTextEditing(Window& window, const std::string& utf8, int cursor, int selection);

// What SDL's text events mean as window messages; for the event pump of window.cpp.
namespace Ime {
std::vector<WindowEvent> OnTextEditing(const char* utf8, int start, int length);
std::vector<WindowEvent> OnTextInput(const char* utf8);
// SDL's text carries no control characters: Backspace (8), Enter (13) and Escape (27) pressed
// while text input is on, and no composition is open, become typed characters here, with the
// key's scan code in bits 16 to 23 of lParam (bit 24 for the keypad's Enter, bit 30 for a
// repeat) as the system would send them.
std::vector<WindowEvent> OnKeyDown(int scancode, bool repeat);
}  // namespace Ime

}  // namespace Platform
