// The message box: a plain window of our own showing a MessageBoxPanel. The desktop's own
// dialogs draw with X core fonts, which show Japanese as bytes on many desktops.
#include <SDL.h>

#include <algorithm>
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
#include "platform/window_hangup.h"
#include "platform/window_server.h"

namespace Platform {
namespace {

std::mutex g_handlerMutex;
MessageBoxHandler g_handler;
QuestionHandler g_questionHandler;

const std::vector<std::string> kNoticeLabels = {"OK"};
const std::vector<std::string> kQuestionLabels = {"はい", "いいえ"};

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

// Puts the events a box took for others back into the queue, ahead of what came after its
// answer, as they were. Pushed anew, they came after SDL's mark of the end of the box's last
// poll, which ends the game's next poll before them: a system's end reached the game one frame
// late, in which the frame could open the box again, and so on. And each event watch counted
// them a second time (the input device saw the game window lose the focus again).
void PutBack(std::vector<SDL_Event>& taken) {
    SDL_FlushEvent(SDL_POLLSENTINEL);
    const int count = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<SDL_Event> later(static_cast<std::size_t>(std::max(count, 0)));
    const int got =
        SDL_PeepEvents(later.data(), count, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    taken.insert(taken.end(), later.begin(), later.begin() + std::max(got, 0));
    SDL_PeepEvents(taken.data(), static_cast<int>(taken.size()), SDL_ADDEVENT, 0, 0);
}

// What became of a box: the index of the button chosen, or the close answer, and whether the
// system's end closed it before anyone answered.
struct Outcome {
    int answer;
    bool ended = false;
};

// Runs the box until a button is chosen or the window closed. Events of other windows wait in
// the queue for the game: no frame runs meanwhile.
Outcome RunBox(Window& window, MessageBoxPanel& panel) {
    const Uint32 id = SDL_GetWindowID(window.GetNativeWindow());
    std::vector<SDL_Event> others;
    std::optional<int> answer;
    bool ended = false;
    SDL_Event event;
    while (!answer && WaitForEvent(window.GetNativeWindow(), event, -1)) {
        if (event.type == SDL_QUIT) {
            others.push_back(event);  // the process was asked to end: so is the box
            answer = panel.GetCloseAnswer();
            ended = true;
        } else if (EventWindow(event) != id) {
            others.push_back(event);
            // The game window, clicked beside the box, has nothing to do until it is answered.
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                window.Raise();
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
    PutBack(others);
    return {answer.value_or(panel.GetCloseAnswer()), ended};
}

// Shows the box (UTF-8) in a window of our own; nothing when there is no window or font to
// show it.
std::optional<Outcome> ShowOwnBox(const std::string& title, const std::string& text,
                                  MessageBoxIcon icon, const std::vector<std::string>& labels) {
    const auto font = GlyphFont::Open(kFace, GlyphFont::PointsToPixels(kPoints));
    if (!font) return std::nullopt;
    MessageBoxPanel panel(*font, text, icon, labels);
    const auto window = Window::Create(Utf8ToCp932Replacing(title), panel.GetWidth(),
                                       panel.GetHeight(), Window::Kind::Box);
    if (!window) return std::nullopt;
    window->Show();
    window->Raise();
    Present(*window, panel);
    return RunBox(*window, panel);
}

// Without the game's fonts the desktop's dialog still shows the path and the reason. The
// first button takes Enter, the last Escape.
std::optional<int> ShowDesktopBox(const std::string& title, const std::string& text,
                                  MessageBoxIcon icon, const std::vector<std::string>& labels) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const std::string& label : labels)
        buttons.push_back({0, static_cast<int>(buttons.size()), label.c_str()});
    buttons.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    buttons.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const Uint32 kind = icon == MessageBoxIcon::Stop      ? SDL_MESSAGEBOX_ERROR
                        : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                          : SDL_MESSAGEBOX_INFORMATION;
    const SDL_MessageBoxData box{kind | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 nullptr,
                                 title.c_str(),
                                 text.c_str(),
                                 static_cast<int>(buttons.size()),
                                 buttons.data(),
                                 nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return std::nullopt;
    return chosen < 0 ? static_cast<int>(labels.size()) - 1 : chosen;  // -1: closed
}

// Whether the system asked the program to end while a box was open: its end waits in the
// queue for the game, as the box left it there.
bool EndWaits() {
    QueueHangUp();
    SDL_Event quit;
    return SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// Gives the box to the tests' handler; nothing when there is none. Their handler stands for the
// player and for the system alike: an end it asks for (InjectTerminate, a hang-up) closes the
// box as it would the real one.
std::optional<Outcome> Handled(const std::string& title, const std::string& text,
                               MessageBoxIcon icon) {
    {
        std::lock_guard lock(g_handlerMutex);
        if (!g_handler) return std::nullopt;
        g_handler(title, text, icon);
    }
    return Outcome{0, EndWaits()};
}

void WriteUtf8ToStandardError(const std::string& titleUtf8, const std::string& textUtf8) {
    std::fprintf(stderr, "%s: %s\n", titleUtf8.c_str(), textUtf8.c_str());
}

// The button chosen; without a display the text goes to standard error and the answer is that
// of a box closed without a choice.
Outcome Show(const std::string& titleUtf8, const std::string& textUtf8, MessageBoxIcon icon,
             const std::vector<std::string>& labels) {
    if (HasDisplay()) {
        if (const auto outcome = ShowOwnBox(titleUtf8, textUtf8, icon, labels)) return *outcome;
        if (const auto answer = ShowDesktopBox(titleUtf8, textUtf8, icon, labels)) return {*answer};
    }
    WriteUtf8ToStandardError(titleUtf8, textUtf8);
    return {static_cast<int>(labels.size()) - 1};
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    g_handler = std::move(handler);
}

void SetQuestionHandler(QuestionHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    g_questionHandler = std::move(handler);
}

bool ShowMessageBox(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    const std::optional<Outcome> handled = Handled(title, text, icon);
    const Outcome outcome = handled ? *handled
                                    : Show(Cp932ToUtf8(title).value_or(title),
                                           Cp932ToUtf8(text).value_or(text), icon, kNoticeLabels);
    return !outcome.ended;
}

bool AskYesNo(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    {
        std::lock_guard lock(g_handlerMutex);
        if (g_questionHandler) return g_questionHandler(title, text);
    }
    return Show(Cp932ToUtf8(title).value_or(title), Cp932ToUtf8(text).value_or(text), icon,
                kQuestionLabels)
               .answer == 0;
}

void WriteToStandardError(const std::string& title, const std::string& text) {
    WriteUtf8ToStandardError(Cp932ToUtf8(title).value_or(title), Cp932ToUtf8(text).value_or(text));
}

void ShowMessageBoxUtf8(const std::string& title, const std::string& text, MessageBoxIcon icon) {
    if (!Handled(title, text, icon)) Show(title, text, icon, kNoticeLabels);
}

}  // namespace Platform
