/*
 * Lays out a run of rendered letters with a moving pen and reveals them over time. Added letters
 * either start invisible and wait for the reveal, or appear at full opacity when a whole text is
 * set. Each Update first fades in the letters the reveal has reached, then possibly reveals one
 * more. The reveal pace comes from the player's message speed preference, and an optional sound
 * plays on each reveal. m_text keeps the source text alongside the letters so the last letter can
 * be removed again.
 */
#include "objects/Text.h"

#include <algorithm>
#include <string_view>

#include "audio/SoundManager.h"
#include "drawing/TextureBoard.h"
#include "objects/TextTokenizer.h"
#include "platform/clock.h"
#include "scenario/Cp932.h"
#include "setting/SettingRecords.h"
#include "variable/Preference.h"

namespace Objects {
namespace {

constexpr int kVoiceChannel = 2;

// The reveal interval of a text speed option (1 fast, 2 normal, 3 slow); 0 for any other
// value, which shows every letter at once.
std::uint32_t RevealInterval(int messageSpeed) {
    switch (messageSpeed) {
        case 1:
            return 20;
        case 2:
            return 100;
        case 3:
            return 200;
        default:
            return 0;
    }
}

LetterColors ColorsOf(std::uint32_t vertexColor, int withShadow, int withOutline,
                      std::uint32_t textColor, std::uint32_t shadowColor,
                      std::uint32_t outlineColor) {
    return {vertexColor, withShadow, withOutline, textColor, shadowColor, outlineColor};
}

// Where the last character of CP932 text starts. A second byte can look like a lead byte
// ("＝" is 81 81), so only a walk from the start finds the boundaries.
std::size_t LastCharacterStart(std::string_view text) {
    // The walk keeps the start of the last step. For "a＝" it visits offsets 0 and 1, then steps
    // two bytes past the end, so it returns 1.
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); at += Scenario::CharLengthAt(text, at)) start = at;
    return start;
}

}  // namespace

// Starting the clock at construction makes the first reveal wait one full interval.
Text::Text() : m_lastRevealTime(Platform::GetMilliseconds()) {}

// The qualified call runs this class's Finalize, so letters and the loaded sound are released here
// whatever a subclass overrides.
Text::~Text() { Text::Finalize(); }

int Text::GetWidth() {
    // Both bounds start at 0, so the origin always counts. Example: letters at x -10 and 30, each
    // 20 wide, give low -10 and high 50, a width of 60. No letters give 0.
    int low = 0;
    int high = 0;
    for (const auto& letter : m_letters) {
        low = std::min(low, letter->m_x);
        high = std::max(high, letter->m_x + letter->GetWidth());
    }
    return high - low;
}

int Text::GetHeight() {
    int low = 0;
    int high = 0;
    for (const auto& letter : m_letters) {
        low = std::min(low, letter->m_y);
        high = std::max(high, letter->m_y + letter->GetHeight());
    }
    return high - low;
}

// Restores pen, reveal and layout defaults; the letters, m_text and the letter sound are left as
// they are.
void Text::Initialize() {
    m_x = 0;
    m_y = 0;
    m_vertical = 0;
    m_revealed = 0;
    m_lastRevealTime = Platform::GetMilliseconds();
    m_penX = 0;
    m_penY = 0;
    m_alphaStep = 24;
    m_letterGap = -8;
    m_lineStep = 30;
    m_withShadow = 1;
    m_withOutline = 1;
}

void Text::Finalize() {
    Clear();
    if (!m_letterSound.empty())
        if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
            sounds->Unload(m_letterSound);
    m_letterSound.clear();
}

void Text::Update() {
    // A letter revealed in this update starts fading in on the next one, because the fade runs
    // first.
    FadeInRevealed();
    RevealNext();
}

void Text::DrawWith(const Drawing::Matrix* parent) {
    const Drawing::Matrix matrix = ObjectMatrix(parent);
    for (const auto& letter : m_letters) letter->Draw(matrix);
}

void Text::AddLetter(const std::string& letter, const Setting::SettingFont& font) {
    AddStyledLetter(letter, MakeFontKey(font.Name, font.size), font.foreColor, font.withShadow,
                    font.withLine, font.foreColor, font.shadowColor, font.lineColor);
}

void Text::AddStyledLetter(const std::string& letter, const std::string& fontKey,
                           std::uint32_t vertexColor, int withShadow, int withOutline,
                           std::uint32_t textColor, std::uint32_t shadowColor,
                           std::uint32_t outlineColor) {
    // The line-break marker adds no letter and is not appended to m_text.
    if (letter == "<br>") {
        NewLine();
        return;
    }
    TextLetter& added = PlaceLetter(
        letter, fontKey,
        ColorsOf(vertexColor, withShadow, withOutline, textColor, shadowColor, outlineColor));
    added.SetOpacity(0);
    // The gap is reset for the current orientation on every revealed letter, so a value set on
    // m_letterGap beforehand does not survive this call.
    m_letterGap = m_vertical == 1 ? -3 : -8;
    AdvancePen(added);
    m_text += letter;
}

void Text::SetText(const std::string& text, const Setting::SettingFont& font) {
    SetStyledText(text, MakeFontKey(font.Name, font.size), font.foreColor, font.withShadow,
                  font.withLine, font.foreColor, font.shadowColor, font.lineColor);
}

void Text::SetStyledText(const std::string& text, const std::string& fontKey,
                         std::uint32_t vertexColor, int withShadow, int withOutline,
                         std::uint32_t textColor, std::uint32_t shadowColor,
                         std::uint32_t outlineColor) {
    // m_text is replaced by the whole source text, CR and LF included, while the letters are added
    // after any already present.
    m_text = text;
    std::string oneLine = text;
    std::erase_if(oneLine, [](char c) { return c == '\r' || c == '\n'; });
    std::vector<std::string> tokens;
    TextTokenizer::Tokenize(oneLine, tokens);
    const LetterColors colors =
        ColorsOf(vertexColor, withShadow, withOutline, textColor, shadowColor, outlineColor);
    for (const std::string& token : tokens)
        if (!token.empty()) ShowToken(token, fontKey, colors);
}

void Text::ShowToken(const std::string& token, const std::string& fontKey,
                     const LetterColors& colors) {
    if (token == "br")
        NewLine();
    else
        AddShownLetter(token, fontKey, colors);
}

void Text::Clear() {
    m_letters.clear();
    m_penX = 0;
    m_penY = 0;
    m_revealed = 0;
    m_lastRevealTime = 0;
    m_text.clear();
}

void Text::NewLine() {
    if (m_vertical == 1) {
        // Vertical columns run from right to left, so a new column moves the pen left and back to
        // the top.
        m_penX -= m_lineStep;
        m_penY = 0;
    } else {
        m_penX = 0;
        m_penY += m_lineStep;
    }
}

void Text::RemoveLastLetter() {
    if (m_letters.empty()) return;
    const TextLetter& last = *m_letters.back();
    // Undoing the advance assumes m_letterGap is the same as when the letter was added.
    if (m_vertical == 1)
        m_penY -= m_letterGap + last.GetHeight();
    else
        m_penX -= m_letterGap + last.GetWidth();
    m_letters.pop_back();
    // The reveal count never exceeds the letters left, so a later reveal does not skip a newly
    // added letter.
    m_revealed = std::min<std::int32_t>(m_revealed, static_cast<std::int32_t>(m_letters.size()));
    // Exactly one CP932 character is removed from m_text, whatever the removed letter's string
    // held.
    m_text.resize(LastCharacterStart(m_text));
}

bool Text::IsAllShown() const {
    // With no letters this returns true: 0 revealed of 0, and all_of is true for an empty range.
    if (m_revealed < static_cast<std::int32_t>(m_letters.size())) return false;
    return std::ranges::all_of(m_letters,
                               [](const auto& letter) { return letter->GetOpacity() == 255; });
}

void Text::SetColor(std::uint32_t color) {
    for (const auto& letter : m_letters) letter->SetColor(color);
}

void Text::CenterHorizontally() {
    // Example: a width of 200 shifts each quad 100 left. The letters' m_x values stay, so GetWidth
    // is unchanged and a second call shifts again.
    const int half = GetWidth() / 2;
    for (const auto& letter : m_letters)
        if (letter->m_board) letter->m_board->m_x -= half;
}

void Text::SetSoundName(const std::string& name) {
    // Setting the same name again neither unloads nor reloads the sound.
    if (!m_letterSound.empty() && m_letterSound == name) return;
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (sounds && !m_letterSound.empty()) sounds->Unload(m_letterSound);
    m_letterSound = name;
    if (sounds && !name.empty()) sounds->Load(name, kVoiceChannel, false, false);
}

void Text::RevealNext() {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    // Without a preference the interval is 0, and every letter shows at once.
    const std::uint32_t interval = RevealInterval(preference ? preference->messagespeed : 0);
    const auto count = static_cast<std::int32_t>(m_letters.size());
    if (interval == 0) {
        m_revealed = count;
        m_lastRevealTime = 0;
        return;
    }
    const std::uint32_t now = Platform::GetMilliseconds();
    // At most one letter is revealed per update. With a 100 ms interval and updates every 16 ms,
    // the next reveal comes on the seventh update, at 112 ms.
    if (now - m_lastRevealTime < interval || m_revealed >= count) return;
    ++m_revealed;
    m_lastRevealTime = now;
    if (!m_letterSound.empty())
        if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
            sounds->Play(m_letterSound, false);
}

void Text::FadeInRevealed() {
    // m_revealed is clamped to 0 and the letter count before indexing.
    const auto reached =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(m_revealed, 0)), m_letters.size());
    for (std::size_t index = 0; index < reached; ++index) {
        TextLetter& letter = *m_letters[index];
        const int opacity = letter.GetOpacity();
        // With the step of 24, a letter goes from 0 to 240 in ten updates and is capped at 255 on
        // the eleventh.
        if (opacity < 255) letter.SetOpacity(std::min(255, opacity + m_alphaStep));
    }
}

void Text::AddShownLetter(const std::string& letter, const std::string& fontKey,
                          const LetterColors& colors) {
    TextLetter& added = PlaceLetter(letter, fontKey, colors);
    added.SetOpacity(255);
    AdvancePen(added);
}

TextLetter& Text::PlaceLetter(const std::string& letter, const std::string& fontKey,
                              const LetterColors& colors) {
    // The returned reference points at the heap letter, not at the vector slot, so it stays valid
    // when the vector grows.
    auto added = std::make_unique<TextLetter>();
    added->m_vertical = m_vertical == 1 ? 1 : 0;
    added->Render(fontKey, letter, colors);
    added->m_x = m_penX;
    added->m_y = m_penY;
    m_letters.push_back(std::move(added));
    return *m_letters.back();
}

void Text::AdvancePen(const TextLetter& letter) {
    if (m_vertical == 1)
        m_penY += letter.GetHeight() + m_letterGap;
    else
        m_penX += letter.GetWidth() + m_letterGap;
}

}  // namespace Objects
