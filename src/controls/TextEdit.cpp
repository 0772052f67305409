/*
 * Implements the name field. Initialize builds the background, caret and composition quads from
 * the text-edit settings, starts the input method and registers for three window messages with the
 * main frame; Finalize undoes all of it. Whether the background exists is the one initialised
 * flag, and Update, Draw and Finalize all check it. OnMessage turns typed characters and committed
 * compositions into text appended to m_text, whose string is cut to five characters and rebuilt
 * whole on each change.
 */
#include "controls/TextEdit.h"

#include <array>

#include "app/TesselApp.h"
#include "drawing/Matrix.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "platform/clock.h"
#include "platform/ime.h"
#include "scenario/Cp932.h"
#include "setting/SettingManager.h"
#include "variable/PlayData.h"

namespace Controls {
namespace {

// These are the messages registered in Initialize and removed in Finalize; one list keeps the two
// in step.
constexpr std::array<std::uint32_t, 3> kMessages{
    TextEdit::kMessageChar, TextEdit::kMessageComposition, TextEdit::kMessageEndComposition};

// Defaults when there are no settings (tools and tests): no image, so the field stays idle.
const Setting::TextEditSetting& FieldSetting() {
    static const Setting::TextEditSetting kDefaults;
    const auto* settings = Setting::SettingManager::GetInstance();
    return settings != nullptr ? settings->m_textEditSetting : kDefaults;
}

}  // namespace

TextEdit::TextEdit() { m_opacity = 255; }

// The qualified call makes the destructor release this class's quads, listener registrations and
// input method session.
TextEdit::~TextEdit() { TextEdit::Finalize(); }

void TextEdit::Initialize() {
    // Finalize acts only when a background exists, so a second call first releases the previous
    // quads, listeners and input method session.
    Finalize();
    const Setting::TextEditSetting& setting = FieldSetting();
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    auto* files = IO::FileManager::GetInstance();
    if (boards == nullptr || files == nullptr) return;
    m_background.reset(boards->CreateBoardWithImage(
        setting.baseSize.width, setting.baseSize.height,
        files->GetPath(IO::FileManager::Texture) + setting.textureFile));
    // Returning before anything else is made leaves an idle field with nothing for Finalize to
    // release.
    if (m_background == nullptr) return;
    m_background->SetSourcePosition(setting.baseUV.x, setting.baseUV.y);
    m_background->m_quad->m_opacity = 255;
    m_width = m_background->GetWidth();
    m_height = m_background->GetHeight();

    m_compositionQuad.reset(
        boards->CreateBoard(Utility::IMEController::kWidth, Utility::IMEController::kHeight, 1));
    if (m_compositionQuad != nullptr) m_compositionQuad->m_quad->m_opacity = 255;
    m_caret.reset(boards->CreateBoard(2, setting.font.size, 0));
    if (m_caret != nullptr) {
        m_caret->m_quad->m_opacity = 255;
        const std::uint32_t color = setting.caretColor;
        m_caret->SetCornerColors(color, color, color, color, 0);
    }
    m_lastBlink = Platform::GetMilliseconds();
    m_ime.Begin();
    m_frame = CTesselApp::GetMainFrame();
    if (m_frame != nullptr) {
        for (std::uint32_t message : kMessages) m_frame->AddMessageListener(message, this);
    }
}

void TextEdit::Finalize() {
    if (m_background == nullptr) return;
    m_background.reset();
    m_compositionQuad.reset();
    m_caret.reset();
    if (m_frame != nullptr) {
        for (std::uint32_t message : kMessages) m_frame->RemoveMessageListener(message, this);
        m_frame = nullptr;
    }
    m_ime.End();
}

void TextEdit::Update() {
    if (m_background == nullptr) return;
    m_text.m_x = m_x + 2;
    m_text.m_y = m_y;
    for (const auto& letter : m_text.GetLetters()) letter->SetOpacity(m_opacity & 0xFF);
    m_text.Update();

    if (auto* input = Input::InputManager::GetInstance()) {
        const Input::Point cursor = input->GetCursorPosition();
        if (m_active == 1 && InBox(cursor.x, cursor.y))
            Input::MouseDecorater::Request(Input::MouseDecorater::IBeam);
    }

    const std::uint32_t now = Platform::GetMilliseconds();
    // Unsigned subtraction still gives the elapsed time when the millisecond counter wraps. After
    // more than 500 ms the caret toggles between fully shown and hidden.
    if (now - m_lastBlink > kBlinkMilliseconds) {
        if (m_caret != nullptr)
            m_caret->m_quad->m_opacity = m_caret->m_quad->m_opacity == 255 ? 0 : 255;
        m_lastBlink = now;
    }
}

void TextEdit::Draw() {
    if (m_background == nullptr) return;
    // Background, caret and composition picture show only while active; the letters are drawn in
    // either case.
    if (m_active == 1) {
        const Drawing::Matrix base = Drawing::MatrixTranslation(m_x, m_y, 0);
        m_background->Draw(&base);
        if (m_caret != nullptr) {
            const Drawing::Matrix at =
                Drawing::MatrixTranslation(m_x + m_text.m_penX + 6, m_y + 2, 0);
            m_caret->Draw(&at);
        }
        if (m_composing != 0 && m_compositionQuad != nullptr) {
            const Drawing::Matrix at =
                Drawing::MatrixTranslation(m_x + m_text.m_penX + 4, m_y + m_text.m_penY, 0);
            m_compositionQuad->Draw(&at);
        }
    }
    m_text.Draw();
}

void TextEdit::OnLeftButtonDown(const Input::Point& position) {
    if (!InBox(position.x, position.y)) return;
    // The field becomes active only if no click handler deleted it.
    if (!FireEvent(EventClick)) return;
    m_active = 1;
}

void TextEdit::OnMessage(CMainFrame* /*frame*/, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    if (m_active == 0) return;
    switch (message) {
        case kMessageChar: {
            // No scan-code test: the platform delivers typed text without one.
            if (m_composing != 0) return;
            const auto c = static_cast<unsigned char>(wParam & 0xFF);
            // Accepts 0x21 to 0x7E, so space and control characters are dropped; 8 is backspace.
            if (c >= 0x21 && c <= 0x7E) {
                Append(Variable::PlayData::CleanName(std::string(1, static_cast<char>(c))));
            } else if (c == 8) {
                RemoveLastCharacter();
            }
            break;
        }
        case kMessageComposition:
            m_ime.RenderComposition();
            m_composing = 1;
            // Only a notification that carries a result string updates the text kept for the end
            // of composition.
            if ((static_cast<unsigned>(lParam) & Platform::kResultString) != 0)
                m_committed = Platform::GetResultString();
            if (m_compositionQuad != nullptr && m_compositionQuad->m_texture != nullptr)
                m_ime.CopyToTexture(*m_compositionQuad->m_texture);
            break;
        case kMessageEndComposition:
            m_ime.RenderComposition();
            m_composing = 0;
            // Only committed text: the last composition shown may have been cancelled.
            Append(Variable::PlayData::CleanName(m_committed));
            m_committed.clear();
            m_ime.ClearComposition();
            break;
        default:
            break;
    }
}

std::string TextEdit::LimitLength(const std::string& text) {
    // A string of at most five bytes cannot hold more than five characters.
    if (text.size() <= kMaxCharacters) return text;
    std::size_t end = 0;
    // Walks one character at a time: for three double-byte characters followed by "abc" (9 bytes),
    // five steps end at byte 8 and "c" is dropped.
    for (std::size_t count = 0; count < kMaxCharacters && end < text.size(); ++count)
        end += Scenario::CharLengthAt(text, end);
    return text.substr(0, end);
}

bool TextEdit::InBox(int x, int y) const {
    const int left = Objects::TruncateToInt(m_x);
    const int top = Objects::TruncateToInt(m_y);
    return x >= left && x < left + m_width && y >= top && y < top + m_height;
}

void TextEdit::RemoveLastCharacter() {
    // By the value's characters, not the shown letters.
    std::size_t last = 0;
    // last ends at the start of the final character. For "AB" it is 1, giving "A"; for an empty or
    // one-character value it stays 0, giving an empty value.
    for (std::size_t at = 0; at < m_text.m_text.size();
         at += Scenario::CharLengthAt(m_text.m_text, at))
        last = at;
    const std::string value = m_text.m_text.substr(0, last);
    m_text.Clear();
    m_text.SetText(value, FieldSetting().font);
}

void TextEdit::Append(const std::string& text) {
    // The limit is applied after joining, so input typed into a full field is dropped.
    const std::string value = LimitLength(m_text.m_text + text);
    m_text.Clear();
    m_text.SetText(value, FieldSetting().font);
}

}  // namespace Controls
