/*
 * Tests Text, which lays TextLetters out along a pen and reveals them one at a time on the
 * fixture's manual clock. Frame advances the clock and then calls Update, so each call is one
 * frame. The reveal interval follows m_preference.messagespeed: 1, 2 and 3 give 20, 100 and 200
 * ms, while 0 and 4 reveal everything at once. Letters come from AddStyledLetter, SetStyledText,
 * or the SettingFont overloads. The tests read the pen, m_revealed, m_lastRevealTime and each
 * letter's opacity directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextFixture.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/Text.h"
#include "setting/SettingRecords.h"

namespace {

using TextFixtures::Cp932;
using TextFixtures::kWideA;

class TextTest : public TextFixtures::TextFixture {
protected:
    void Add(const std::string& letter, int size = 22) {
        // Every added letter uses the same colours and flags, so only the letter and its key's
        // size vary between calls.
        m_text.AddStyledLetter(letter, Key(size), 0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 0, 0);
    }
    void AddLetters(int count) {
        for (int i = 0; i < count; ++i) Add(kWideA);
    }
    std::vector<int> Opacities() const {
        std::vector<int> opacities;
        for (const auto& letter : m_text.GetLetters()) opacities.push_back(letter->GetOpacity());
        return opacities;
    }
    // One frame `ms` after the previous one.
    void Frame(std::uint32_t ms) {
        m_clock.Advance(ms);
        m_text.Update();
    }

    Objects::Text m_text;
};

TEST_F(TextTest, RevealsOneLetterPerIntervalOfTheChosenSpeed) {
    for (const auto& [speed, interval] : {std::pair{1, 20u}, {2, 100u}, {3, 200u}}) {
        m_preference.messagespeed = speed;
        m_text.Clear();
        // Starting the interval from now keeps the first reveal one interval away; after Clear
        // alone, the next Update would reveal at once.
        m_text.m_lastRevealTime = m_clock.Now();
        AddLetters(3);
        Frame(interval - 1);
        EXPECT_EQ(m_text.m_revealed, 0) << speed;
        Frame(1);
        EXPECT_EQ(m_text.m_revealed, 1) << speed;
        Frame(0);
        EXPECT_EQ(m_text.m_revealed, 1) << "one reveal per interval";
        // A gap of five intervals still reveals only one letter, because missed intervals are not
        // caught up.
        Frame(interval * 5);
        EXPECT_EQ(m_text.m_revealed, 2) << "at most one letter per frame";
        Frame(interval);
        Frame(interval);
        EXPECT_EQ(m_text.m_revealed, 3) << "no further than the letters";
    }
}

// After its reveal, a letter gains 24 opacity per Update whatever the frame length: 24, 48, and so
// on up to 240 after ten frames. The eleventh frame clamps 264 to 255. Ten 100 ms frames therefore
// also leave the last letter at 240.
TEST_F(TextTest, ARevealedLetterReachesFullOpacityElevenFramesLater) {
    AddLetters(20);
    Frame(100);
    ASSERT_EQ(m_text.m_revealed, 1);
    for (int frame = 1; frame <= 10; ++frame) {
        Frame(16);
        EXPECT_EQ(Opacities()[0], 24 * frame);
    }
    EXPECT_FALSE(m_text.IsAllShown());
    Frame(16);
    EXPECT_EQ(Opacities()[0], 255);
    // The eleven 16 ms frames span 176 ms, past the 100 ms interval, so exactly one more letter is
    // out.
    EXPECT_EQ(m_text.m_revealed, 2) << "the second letter came one interval after the first";
    // The last of twenty letters: revealed 19 intervals after the first, full 11 frames on.
    while (m_text.m_revealed < 20) Frame(100);
    for (int frame = 1; frame <= 10; ++frame) Frame(100);
    EXPECT_EQ(Opacities()[19], 240);
    EXPECT_FALSE(m_text.IsAllShown());
    Frame(100);
    // IsAllShown holds only once every letter, the last revealed included, has reached 255.
    EXPECT_TRUE(m_text.IsAllShown());
}

// With speeds 0 and 4, the first Update reveals all five letters without setting m_lastRevealTime.
// The fade still takes eleven Updates, with all letters moving together.
TEST_F(TextTest, OtherSpeedsRevealEveryLetterAtOnceAndFadeThemTogether) {
    for (const int speed : {0, 4}) {
        m_preference.messagespeed = speed;
        m_text.Clear();
        AddLetters(5);
        Frame(0);
        EXPECT_EQ(m_text.m_revealed, 5);
        EXPECT_EQ(m_text.m_lastRevealTime, 0u);
        for (int frame = 0; frame < 11; ++frame) Frame(0);
        EXPECT_EQ(Opacities(), std::vector<int>(5, 255)) << speed;
    }
}

// Each letter moves the pen right by its width less 8. A `<br>` adds no letter and no text; it
// returns the pen to x 0 and moves it 30 down. GetWidth is the rightmost letter's right edge, here
// (w0 - 8) + w1, not the pen. GetHeight is the last line's y plus its letter's height.
TEST_F(TextTest, PenAdvancesByWidthMinusGapAndBreaksLines) {
    Add(kWideA);
    Add("A");
    const auto& letters = m_text.GetLetters();
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[1]->m_x, letters[0]->GetWidth() - 8);
    EXPECT_EQ(m_text.m_penX, letters[0]->GetWidth() + letters[1]->GetWidth() - 16);
    Add("<br>");
    EXPECT_EQ(letters.size(), 2u) << "a line break is no glyph";
    EXPECT_EQ(m_text.m_penX, 0);
    EXPECT_EQ(m_text.m_penY, 30);
    EXPECT_EQ(m_text.m_text, kWideA + "A");
    Add(kWideA);
    EXPECT_EQ(letters[2]->m_y, 30);
    EXPECT_EQ(m_text.GetWidth(), letters[0]->GetWidth() + letters[1]->GetWidth() - 8);
    EXPECT_EQ(m_text.GetHeight(), 30 + letters[2]->GetHeight());

    Objects::Text vertical;
    // In vertical text, the pen moves down by the letter's height less 3. NewLine moves the pen 30
    // to the left and back to y 0.
    vertical.m_vertical = 1;
    vertical.AddStyledLetter(kWideA, Key(), 0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 0, 0);
    EXPECT_EQ(vertical.m_penY, vertical.GetLetters()[0]->GetHeight() - 3);
    EXPECT_EQ(vertical.GetLetters()[0]->m_vertical, 1);
    vertical.NewLine();
    EXPECT_EQ(vertical.m_penX, -30);
    EXPECT_EQ(vertical.m_penY, 0);
}

// SetStyledText continues from the pen and shows its letters at full opacity at once. CR LF
// followed by `<br>` gives a single break. m_text keeps the raw string, breaks included, while the
// letter added first is still at opacity 0.
TEST_F(TextTest, SetStyledTextShowsATextAtOnceAfterTheLettersThere) {
    Add("A");
    const int penX = m_text.m_penX;
    m_text.SetStyledText(kWideA + "\r\n<br>" + kWideA + "B", Key(), 0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 0,
                         0);
    const auto& letters = m_text.GetLetters();
    ASSERT_EQ(letters.size(), 4u);
    EXPECT_EQ(letters[1]->m_x, penX) << "continues from the pen";
    EXPECT_EQ(letters[1]->m_y, 0);
    EXPECT_EQ(letters[2]->m_x, 0) << "one line break for CR LF and <br>";
    EXPECT_EQ(letters[2]->m_y, 30);
    EXPECT_EQ(Opacities(), (std::vector<int>{0, 255, 255, 255}));
    EXPECT_EQ(m_text.m_text, kWideA + "\r\n<br>" + kWideA + "B");
    EXPECT_FALSE(m_text.IsAllShown()) << "not yet reached by the reveal";
}

// Removing from an empty text leaves the pen at 0. Each removal puts the pen back at the removed
// letter's m_x and drops the whole last character from m_text, both bytes of a two-byte one.
TEST_F(TextTest, RemoveLastLetterTakesBackPenAndWholeCharacters) {
    m_text.RemoveLastLetter();
    EXPECT_EQ(m_text.m_penX, 0);
    // "＝" is 81 81: its second byte looks like a lead byte, which must not take the "A" with
    // it; "ソ" ends in "\".
    for (const std::string& letter : {Cp932("＝"), std::string("A"), Cp932("ソ")}) Add(letter);
    const int penAfterTwo = m_text.GetLetters()[2]->m_x;
    m_text.RemoveLastLetter();
    EXPECT_EQ(m_text.m_penX, penAfterTwo);
    EXPECT_EQ(m_text.m_text, Cp932("＝") + "A");
    m_text.RemoveLastLetter();
    EXPECT_EQ(m_text.m_text, Cp932("＝"));
    m_text.RemoveLastLetter();
    EXPECT_EQ(m_text.m_text, "");
    EXPECT_EQ(m_text.m_penX, 0);
    EXPECT_TRUE(m_text.GetLetters().empty());
    EXPECT_EQ(m_text.GetWidth(), 0);
}

// Clear empties the letters and zeroes m_lastRevealTime. The first Update therefore reveals at
// once, since the clock is already past 0, and the next letter follows a full 100 ms later.
TEST_F(TextTest, ClearRevealsTheNextLetterAtTheNextUpdate) {
    AddLetters(2);
    m_text.Clear();
    EXPECT_TRUE(m_text.GetLetters().empty());
    EXPECT_EQ(m_text.m_lastRevealTime, 0u);
    EXPECT_TRUE(m_text.IsAllShown());
    AddLetters(2);
    Frame(0);
    EXPECT_EQ(m_text.m_revealed, 1);
    Frame(99);
    EXPECT_EQ(m_text.m_revealed, 1);
    Frame(1);
    EXPECT_EQ(m_text.m_revealed, 2);
}

// Letters without a board still advance the pen and count as shown. SetColor, CenterHorizontally,
// Draw and RemoveLastLetter must all pass over them.
TEST_F(TextTest, LettersWithoutABoardTakeTheirPlaceAndCountAsShown) {
    m_boards.reset();
    Add("A");
    Add(kWideA);
    m_boards = std::make_unique<Drawing::TextureBoardManager>();
    const auto& letters = m_text.GetLetters();
    ASSERT_EQ(letters[1]->m_board, nullptr);
    EXPECT_EQ(letters[1]->m_x, letters[0]->GetWidth() - 8);
    m_text.SetColor(0xFF00FF00);
    m_text.CenterHorizontally();
    for (int frame = 0; frame < 14; ++frame) Frame(100);
    EXPECT_TRUE(m_text.IsAllShown());
    BeginFrame();
    m_text.Draw();
    EndFrame();
    m_text.RemoveLastLetter();
    EXPECT_EQ(m_text.m_penX, letters[0]->GetWidth() - 8);
}

// Centering shifts every board's m_x to minus half the text's width, but leaves the letters' own
// m_x, and so the layout, unchanged.
TEST_F(TextTest, CenteringMovesTheQuadsButNotTheLetters) {
    AddLetters(3);
    const int half = m_text.GetWidth() / 2;
    m_text.CenterHorizontally();
    for (const auto& letter : m_text.GetLetters()) EXPECT_EQ(letter->m_board->m_x, -half);
    EXPECT_EQ(m_text.GetLetters()[0]->m_x, 0);
}

// AddLetter and SetText build their key from SettingFont's face and size; 9 keeps its value
// through the "09" key. Each board's corner colour comes from foreColor.
TEST_F(TextTest, AddLetterAndSetTextUseTheFontSetting) {
    Setting::SettingFont font;
    font.Name = "IPAGothic";
    font.size = 9;
    font.foreColor = 0xFF112233;
    m_text.AddLetter(kWideA, font);
    m_text.SetText("<br>" + kWideA, font);
    const auto& letters = m_text.GetLetters();
    ASSERT_EQ(letters.size(), 2u);
    int width = 0, height = 0;
    Objects::TextLetter::MeasureText(9, "IPAGothic", kWideA, width, height);
    EXPECT_EQ(letters[0]->GetWidth(), width) << "a size below 10 survives its key";
    EXPECT_EQ(letters[1]->m_y, 30);
    EXPECT_EQ(letters[1]->m_board->m_quad->m_colors[0], 0xFF112233u);
}

}  // namespace
