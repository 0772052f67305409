/*
 * Lays readings over runs of letters. A ruby token opens a Ruby holding the reading. The closing
 * token adds its base letters to the main text and its reading letters to a small Text of its own,
 * centred over the run and raised above it. Update reveals the main text and each reading once the
 * reveal reaches that reading's start; drawing and ShowAll cover both.
 */
#include "objects/DecorativeText.h"

#include <algorithm>

#include "objects/TextTokenizer.h"

namespace Objects {
namespace {

constexpr const char* kMessageFontKey =
    "\x83\x81\x83\x43\x83\x8a\x83\x49"
    "22";  // "メイリオ22"
constexpr int kReadingSize = 12;
constexpr int kReadingRise = 10;  // pixels between the reading and its base run

}  // namespace

void DecorativeText::Initialize() {
    m_rubyOpen = 0;
    m_fontKey = kMessageFontKey;
    SetColor(0xFFFFFF);
    m_shadowColor = 0;
    m_outlineColor = 0;
}

void DecorativeText::Finalize() {
    Clear();
    // The colour stack goes back to the base colour alone, and PopColor never removes that last
    // entry.
    m_colorStack.assign(1, kBaseColor);
    Text::Finalize();
}

void DecorativeText::Update() {
    FadeInRevealed();
    RevealNext();
    // A reading starts updating only once the reveal has reached its first base letter.
    for (const auto& ruby : m_rubies)
        if (ruby->m_shown && ruby->m_start <= m_revealed) ruby->m_readingText.Update();
}

void DecorativeText::DrawWith(const Drawing::Matrix* parent) {
    Text::DrawWith(parent);
    for (const auto& ruby : m_rubies) ruby->m_readingText.DrawWith(parent);
}

void DecorativeText::Clear() {
    Text::Clear();
    m_rubies.clear();
}

void DecorativeText::BeginRuby(const std::string& reading) {
    auto ruby = std::make_unique<Ruby>();
    ruby->SetReading(reading);
    m_rubyOpen = 1;
    // The start is the index that the next letter added to the main text will take.
    ruby->m_start = static_cast<std::int32_t>(m_letters.size());
    AddRuby(std::move(ruby));
}

void DecorativeText::EndRuby() {
    // A closing token without an open ruby does nothing.
    if (m_rubyOpen == 0) return;
    m_rubyOpen = 0;
    Ruby* ruby = GetLastRuby();
    if (!ruby) return;
    int x0 = m_penX;
    int y0 = m_penY;
    const std::uint32_t color = GetColor();
    // A ruby of a text set whole has no base letters of its own: its run is the letters that
    // went into the text since it opened.
    if (ruby->m_baseLetters.empty() && ruby->m_start >= 0 &&
        static_cast<std::size_t>(ruby->m_start) < m_letters.size()) {
        x0 = m_letters[static_cast<std::size_t>(ruby->m_start)]->m_x;
        y0 = m_letters[static_cast<std::size_t>(ruby->m_start)]->m_y;
    }
    for (const std::string& letter : ruby->m_baseLetters)
        AddStyledLetter(letter, m_fontKey, color, m_withShadow, m_withOutline, color, m_shadowColor,
                        m_outlineColor);
    ruby->m_baseLetters.clear();
    // The run's width runs from its first letter to the pen after its last base letter.
    const int width = m_penX - x0;

    ruby->m_readingFont = MakeFontKey(ruby->m_readingFont, kReadingSize);
    Text& reading = ruby->m_readingText;
    for (const std::string& letter : ruby->m_readingLetters)
        reading.AddStyledLetter(letter, ruby->m_readingFont, color, m_withShadow, m_withOutline,
                                color, m_shadowColor, m_outlineColor);
    // Worked example: for a run from x0 40 to pen 100 (width 60) and a reading 24 wide, the
    // reading starts 40 + (60 - 24) / 2 = 58 from the text's origin.
    reading.m_x = static_cast<float>(TruncateToInt(m_x) + x0 + (width - reading.m_penX) / 2);
    reading.m_y = static_cast<float>(TruncateToInt(m_y) + y0 - kReadingRise);
    ruby->m_shown = 1;
}

void DecorativeText::AddRuby(std::unique_ptr<Ruby> ruby) {
    ruby->m_readingText.m_vertical = m_vertical;
    m_rubies.push_back(std::move(ruby));
}

void DecorativeText::ShowAll() {
    // When everything is already shown, the readings are left untouched.
    if (IsAllShown()) return;
    for (const auto& ruby : m_rubies)
        if (ruby->m_shown)
            for (const auto& letter : ruby->m_readingText.GetLetters()) letter->SetOpacity(255);
    for (const auto& letter : m_letters) letter->SetOpacity(255);
    m_revealed = static_cast<std::int32_t>(m_letters.size());
}

void DecorativeText::PopColor() {
    if (m_colorStack.size() > 1) m_colorStack.pop_back();
}

void DecorativeText::ShowToken(const std::string& token, const std::string& fontKey,
                               const LetterColors& colors) {
    constexpr std::string_view kRuby = "ruby";
    if (token.starts_with(kRuby)) {
        TextTokenizer::Attributes attributes;
        // The text after "ruby" is parsed as attributes. Without a value attribute no ruby opens
        // and the token is dropped.
        TextTokenizer::ParseAttributes(attributes, token.substr(kRuby.size()));
        if (const auto value = attributes.find("value"); value != attributes.end())
            BeginRuby(value->second);
        return;
    }
    if (token == "/ruby") {
        EndRuby();
        return;
    }
    // Every other token is handled as plain text markup.
    Text::ShowToken(token, fontKey, colors);
}

}  // namespace Objects
