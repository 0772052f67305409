// The one-line name field: up to five characters, typed (printable ASCII) or composed through
// the input method, drawn as glyph letters on a background image with a blinking caret and,
// while composing, the composition picture next to the caret. "＠", "/", "<" and ">" become
// "・", so that a name put into a script line makes no speaker, comment or tag. Typed
// characters and input method notifications arrive as window messages from the main frame, not
// from the input manager. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "controls/Control.h"
#include "objects/BoardPtr.h"
#include "objects/Text.h"
#include "utility/IMEController.h"

namespace Controls {

class TextEdit : public Control, public CMainFrame::IMessageListener {
public:
    static constexpr std::size_t kMaxCharacters = 5;
    static constexpr std::uint32_t kBlinkMilliseconds = 500;
    static constexpr std::uint32_t kMessageChar = 0x102;
    static constexpr std::uint32_t kMessageEndComposition = 0x10E;
    static constexpr std::uint32_t kMessageComposition = 0x10F;

    TextEdit();
    ~TextEdit() override;

    // Without its background image the field stays uninitialised: it draws nothing, ignores
    // frames and listens to no messages. Initialising again first lets go of what the last
    // initialisation made.
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    // A press in the box (offsets not included) fires event 1 and activates the field.
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnMessage(CMainFrame* frame, std::uint32_t message, std::uintptr_t wParam,
                   std::intptr_t lParam) override;

    // The first five characters (a double-byte character counts once).
    static std::string LimitLength(const std::string& text);

    std::int32_t m_active = 1;
    Objects::Text m_text;  // its string is the field's value
    std::uint32_t m_lastBlink = 0;
    Objects::BoardPtr m_background;
    Objects::BoardPtr m_compositionQuad;  // owns the composition texture
    Objects::BoardPtr m_caret;
    Utility::IMEController m_ime;
    std::int32_t m_composing = 0;

private:
    bool InBox(int x, int y) const;
    void Append(const std::string& text);
    void RemoveLastCharacter();

    std::string m_committed;        // the text the input method committed last
    CMainFrame* m_frame = nullptr;  // the frame the messages were registered with
};

}  // namespace Controls
