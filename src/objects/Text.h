// A run of glyph letters laid out with a pen, left to right in lines (top to bottom in
// columns when vertical), without wrapping, and revealed one letter after another at the
// speed the player chose. The text of every message window, name plate and caption.
//
// Letters are added one by one to be revealed (AddLetter, AddStyledLetter) or a whole text at
// once to be shown (SetText, SetStyledText); new lines come only from "<br>". The text does
// not apply its own opacity or visibility to its letters: its owner does. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/Object.h"
#include "objects/TextLetter.h"

namespace Setting {
struct SettingFont;
}

namespace Objects {

class Text : public Object {
public:
    Text();
    ~Text() override;

    int GetWidth() override;
    int GetHeight() override;
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    // AddStyledLetter with the font key, colours and switches of a font setting.
    virtual void AddLetter(const std::string& letter, const Setting::SettingFont& font);
    // Adds one letter at the pen, invisible until the reveal reaches it; "<br>" only moves
    // the pen to the next line.
    virtual void AddStyledLetter(const std::string& letter, const std::string& fontKey,
                                 std::uint32_t vertexColor, int withShadow, int withOutline,
                                 std::uint32_t textColor, std::uint32_t shadowColor,
                                 std::uint32_t outlineColor);
    virtual void SetText(const std::string& text, const Setting::SettingFont& font);
    // Adds a whole text shown at once, after the letters already there; CR and LF are
    // dropped and the tag "br" breaks the line.
    virtual void SetStyledText(const std::string& text, const std::string& fontKey,
                               std::uint32_t vertexColor, int withShadow, int withOutline,
                               std::uint32_t textColor, std::uint32_t shadowColor,
                               std::uint32_t outlineColor);
    // Deletes the letters; pen, reveal and text start over, and the next letter is revealed
    // at the next update.
    virtual void Clear();

    void NewLine();
    void RemoveLastLetter();
    // Every letter revealed and at full opacity.
    bool IsAllShown() const;
    void SetColor(std::uint32_t color);
    // Shifts every letter's quad left by half the text's width; the letters' places stay.
    void CenterHorizontally();
    // Loads the sound played at each reveal (on the voice channel); empty: none.
    void SetSoundName(const std::string& name);

    const std::vector<std::unique_ptr<TextLetter>>& GetLetters() const { return m_letters; }

    std::int32_t m_vertical = 0;
    std::int32_t m_revealed = 0;     // letters, from the first, that the reveal has reached
    std::uint32_t m_lastRevealTime;  // millisecond clock at the last reveal
    std::int32_t m_penX = 0;         // the next letter's top-left corner, in text coordinates
    std::int32_t m_penY = 0;
    std::string m_text;             // what was added, character by character or as a whole
    std::uint8_t m_alphaStep = 24;  // opacity a revealed letter gains per frame
    std::int32_t m_letterGap = -8;  // added after each letter's width (height: -3)
    std::int32_t m_lineStep = 30;
    std::uint32_t m_shadowColor = 0;  // style of the letters a subclass adds itself
    std::uint32_t m_outlineColor = 0;
    std::int32_t m_withShadow = 1;
    std::int32_t m_withOutline = 1;
    std::string m_letterSound;

protected:
    // One token of a text set whole: the tag "br" breaks the line, any other token is shown
    // as a letter.
    virtual void ShowToken(const std::string& token, const std::string& fontKey,
                           const LetterColors& colors);
    void RevealNext();
    void FadeInRevealed();
    // A letter at the pen at full opacity; the pen advances by the current gap.
    void AddShownLetter(const std::string& letter, const std::string& fontKey,
                        const LetterColors& colors);
    // A new letter rendered and placed at the pen, not yet advanced over.
    TextLetter& PlaceLetter(const std::string& letter, const std::string& fontKey,
                            const LetterColors& colors);
    void AdvancePen(const TextLetter& letter);

    std::vector<std::unique_ptr<TextLetter>> m_letters;
};

}  // namespace Objects
