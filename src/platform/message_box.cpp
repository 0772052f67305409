// The message box: a plain window of our own showing a MessageBoxPanel. The desktop's own
// dialogs draw with X core fonts, which show Japanese as bytes on many desktops.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/glyph.h"
#include "platform/message_box_panel.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"

namespace Platform {
namespace {

std::mutex g_handlerMutex;
MessageBoxHandler g_handler;

// The box's letters: 12 points of the face the game falls back to for its own text.
constexpr const char* kFace = "IPAGothic";
constexpr int kPoints = 12;

bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The window an event is for; 0 for events of no window.
Uint32 EventWindow(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        case SDL_TEXTEDITING:
            return event.edit.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        default:
            return 0;
    }
}

std::optional<BoxKey> KeyOf(SDL_Keycode key, Uint16 modifiers) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return BoxKey::Activate;
        case SDLK_ESCAPE:
            return BoxKey::Cancel;
        case SDLK_LEFT:
        case SDLK_UP:
            return BoxKey::Previous;
        case SDLK_RIGHT:
        case SDLK_DOWN:
            return BoxKey::Next;
        case SDLK_TAB:
            return (modifiers & KMOD_SHIFT) ? BoxKey::Previous : BoxKey::Next;
        default:
            return std::nullopt;
    }
}

void Present(Window& window, const MessageBoxPanel& panel) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(panel.GetWidth()) *
                                      panel.GetHeight());
    panel.Paint({pixels.data(), panel.GetWidth(), panel.GetHeight()});
    window.Present(pixels.data(), panel.GetWidth(), panel.GetHeight());
}

// Runs the box until a button is chosen or the window closed. Events of other windows wait
// in the queue for the game: no frame runs meanwhile.
void RunBox(Window& window, MessageBoxPanel& panel) {
    const Uint32 id = SDL_GetWindowID(window.GetNativeWindow());
    std::vector<SDL_Event> others;
    std::optional<int> answer;
    SDL_Event event;
    while (!answer && SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) {
            others.push_back(event);  // the process was asked to end: so is the box
            answer = panel.GetCloseAnswer();
        } else if (EventWindow(event) != id) {
            others.push_back(event);
        } else if (event.type == SDL_WINDOWEVENT) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) answer = panel.GetCloseAnswer();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Present(window, panel);
        } else if (event.type == SDL_KEYDOWN) {
            const std::optional<BoxKey> key = KeyOf(event.key.keysym.sym, event.key.keysym.mod);
            if (key) answer = panel.OnKey(*key);
            if (key && !answer) Present(window, panel);
        } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            panel.OnPress(event.button.x, event.button.y);
            Present(window, panel);
        } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
            answer = panel.OnRelease(event.button.x, event.button.y);
        }
    }
    for (SDL_Event& other : others) SDL_PushEvent(&other);
}

// Shows the box (UTF-8) in a window of our own; false when there is no window or font to show
// it.
bool ShowOwnBox(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    const auto font = GlyphFont::Open(kFace, GlyphFont::PointsToPixels(kPoints));
    if (!font) return false;
    MessageBoxPanel panel = MessageBoxPanel::Notice(*font, text, icon);
    const auto window = Window::Create(Utf8ToCp932Replacing(title), panel.GetWidth(),
                                       panel.GetHeight(), Window::Kind::Plain);
    if (!window) return false;
    window->Show();
    window->Raise();
    Present(*window, panel);
    RunBox(*window, panel);
    return true;
}

// Gives the box to the tests' handler; false when there is none.
bool Handled(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    std::lock_guard lock(g_handlerMutex);
    if (!g_handler) return false;
    g_handler(title, text, icon);
    return true;
}

void WriteUtf8ToStandardError(const std::string& titleUtf8, const std::string& textUtf8) {
    std::fprintf(stderr, "%s: %s\n", titleUtf8.c_str(), textUtf8.c_str());
}

void Show(const std::string& titleUtf8, const std::string& textUtf8, MessageBoxIcon icon) {
    if (HasDisplay()) {
        if (ShowOwnBox(titleUtf8, textUtf8, icon)) return;
        // Without the game's fonts the desktop's dialog still shows the path and the reason.
        const Uint32 flags = icon == MessageBoxIcon::Stop      ? SDL_MESSAGEBOX_ERROR
                             : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                               : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, titleUtf8.c_str(), textUtf8.c_str(), nullptr) == 0)
            return;
    }
    WriteUtf8ToStandardError(titleUtf8, textUtf8);
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    g_handler = std::move(handler);
}

void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    if (!Handled(title, text, icon))
        Show(Cp932ToUtf8(title).value_or(title), Cp932ToUtf8(text).value_or(text), icon);
}

void WriteToStandardError(const std::string& title, const std::string& text) {
    WriteUtf8ToStandardError(Cp932ToUtf8(title).value_or(title), Cp932ToUtf8(text).value_or(text));
}

void ShowMessageBoxUtf8(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    if (!Handled(title, text, icon)) Show(title, text, icon);
}

}  // namespace Platform
