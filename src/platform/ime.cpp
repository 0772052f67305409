/*
 * Turns SDL's text events into the CP932 window messages of the text field. One static state holds
 * the current composition, its per-byte attributes and the last committed result, and the getters
 * return them by reference. OnTextEditing replaces the composition, OnTextInput either commits it
 * or sends plain characters, and OnKeyDown supplies the control characters that SDL text lacks.
 * The inject functions push SDL events that come back through these same handlers, and
 * StopTextInput resets the state.
 */
#include "platform/ime.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/input.h"
#include "platform/text.h"
#include "platform/window.h"

namespace Platform {
namespace {

struct ImeState {
    std::string composition;
    std::string attributes;
    std::string result;
};

// Created on first use; every function here shares this one instance.
ImeState& State() {
    static ImeState state;
    return state;
}

// Byte offset in CP932 text of the character with the given index.
std::size_t ByteOffset(const std::string& text, int characters) {
    std::size_t pos = 0;
    for (int i = 0; i < characters && pos < text.size(); ++i)
        pos +=
            IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
    return pos;
}

void PushText(Window& window, Uint32 type, const std::string& utf8, int cursor, int selection) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_TEXTINPUT) {
        event.text.windowID = SDL_GetWindowID(window.GetNativeWindow());
        // The zeroed event keeps the last byte 0, so the copy is always terminated; longer text is
        // cut to fit.
        std::strncpy(event.text.text, utf8.c_str(), sizeof event.text.text - 1);
    } else {
        event.edit.windowID = SDL_GetWindowID(window.GetNativeWindow());
        std::strncpy(event.edit.text, utf8.c_str(), sizeof event.edit.text - 1);
        event.edit.start = cursor;
        event.edit.length = selection;
    }
    SDL_PushEvent(&event);
}

}  // namespace

void StartTextInput(Window&) { SDL_StartTextInput(); }

void StopTextInput(Window&) {
    SDL_StopTextInput();
    State() = {};
}

void SetTextInputRect(Window&, int x, int y, int width, int height) {
    SDL_Rect rect{x, y, width, height};
    SDL_SetTextInputRect(&rect);
}

const std::string& GetCompositionString() { return State().composition; }
const std::string& GetCompositionAttributes() { return State().attributes; }
const std::string& GetResultString() { return State().result; }

void InjectTextInput(Window& window, const std::string& utf8) {
    PushText(window, SDL_TEXTINPUT, utf8, 0, 0);
}

void InjectTextEditing(Window& window, const std::string& utf8, int cursor, int selection) {
    PushText(window, SDL_TEXTEDITING, utf8, cursor, selection);
}

namespace Ime {

std::vector<WindowEvent> OnTextEditing(const char* utf8, int start, int length) {
    ImeState& state = State();
    const std::string text = Utf8ToCp932Replacing(utf8, nullptr, kCp932MiddleDot);
    std::vector<WindowEvent> events;
    // Nothing to report when no composition was open and none is open now.
    if (text.empty() && state.composition.empty()) return events;
    state.composition = text;
    // The selected characters are the clause being converted.
    state.attributes.assign(text.size(), kAttributeInput);
    // start and length count characters and are turned into bytes here. For text "abc" with start
    // 1 and length 1, only byte 1 is marked as converted.
    const std::size_t from = ByteOffset(text, start);
    const std::size_t to = ByteOffset(text, start + length);
    for (std::size_t i = from; i < to; ++i) state.attributes[i] = kAttributeTargetConverted;
    events.push_back(
        MessageEvent(kMessageComposition, 0, kCompositionString | kCompositionAttributes));
    // Emptied without a commit: the composition was cancelled.
    if (text.empty()) events.push_back(MessageEvent(kMessageEndComposition, 0, 0));
    return events;
}

std::vector<WindowEvent> OnTextInput(const char* utf8) {
    ImeState& state = State();
    const std::string text = Utf8ToCp932Replacing(utf8, nullptr, kCp932MiddleDot);
    std::vector<WindowEvent> events;
    if (text.empty()) return events;
    // Text holding a double-byte character is delivered as a committed result, even with no
    // composition open.
    const bool wide = std::any_of(text.begin(), text.end(), [](char c) {
        return IsCp932LeadByte(static_cast<unsigned char>(c));
    });
    if (!state.composition.empty() || wide) {
        // A committed composition: the last composition carries the result.
        state.composition.clear();
        state.attributes.clear();
        state.result = text;
        events.push_back(MessageEvent(kMessageComposition, 0, kResultString));
        events.push_back(MessageEvent(kMessageEndComposition, 0, 0));
        return events;
    }
    // Single-byte text goes byte by byte as typed characters, so "ab" gives two messages.
    for (unsigned char byte : text) events.push_back(MessageEvent(kMessageChar, byte, 0));
    return events;
}

std::vector<WindowEvent> OnKeyDown(int scancode, bool repeat) {
    // While a composition is open, these keys belong to the input method and produce nothing here.
    if (!SDL_IsTextInputActive() || !State().composition.empty()) return {};
    std::uintptr_t character = 0;
    switch (scancode) {
        case SDL_SCANCODE_BACKSPACE:
            character = '\b';
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            character = '\r';
            break;
        case SDL_SCANCODE_ESCAPE:
            character = 0x1B;
            break;
        default:
            return {};
    }
    // The DirectInput code is the set-1 scan code, with 0x80 marking an extended key.
    const int code = KeyCodeFromScancode(scancode);
    // Bit 0 is a repeat count of 1. Enter's code 0x1C gives 0x001C0001, and the keypad Enter,
    // 0x9C, gives 0x011C0001; a repeat adds 0x40000000.
    const std::intptr_t lParam =
        1 | (code & 0x7F) << 16 | (code & 0x80 ? 1 << 24 : 0) | (repeat ? 1 << 30 : 0);
    return {MessageEvent(kMessageChar, character, lParam)};
}

}  // namespace Ime

}  // namespace Platform
