/*
 * Tests DecorativeText's colour stack, ruby readings and timed reveal on top of the shared text
 * fixture. SetUp initialises the text with the fixture's font at a fractional origin. RubyOver
 * opens a ruby, fills its base letters the way the script's letter command does, and closes it;
 * Frame advances the fixture clock and then updates the text. Each ruby reading is its own text
 * object, placed over its base run and revealed only once the base reveal reaches that run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TextFixture.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/DecorativeText.h"

namespace {

using TextFixtures::Cp932;
using TextFixtures::kWideA;

class DecorativeTextTest : public TextFixtures::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        m_text.Initialize();
        m_text.m_fontKey = Key();
        // A fractional origin: the ruby expectations use 100 and 200, so the reading's position is
        // built from the whole-pixel part only.
        m_text.m_x = 100.7f;
        m_text.m_y = 200.2f;
    }
    // A ruby over base letters collected the way the script's letter command collects them.
    void RubyOver(const std::string& reading, std::initializer_list<std::string> base) {
        m_text.BeginRuby(reading);
        for (const std::string& letter : base)
            m_text.GetLastRuby()->m_baseLetters.push_back(letter);
        m_text.EndRuby();
    }
    void Frame(std::uint32_t ms) {
        m_clock.Advance(ms);
        m_text.Update();
    }

    Objects::DecorativeText m_text;
};

TEST_F(DecorativeTextTest, TheBaseColourIsNeverPopped) {
    // The stack starts with kBaseColor, and popping when only that entry is left changes nothing.
    EXPECT_EQ(m_text.GetColor(), Objects::DecorativeText::kBaseColor);
    m_text.PopColor();  // "/color" without a colour
    EXPECT_EQ(m_text.GetColor(), Objects::DecorativeText::kBaseColor);
    m_text.PushColor(0xFFFF0000);
    m_text.PushColor(0xFF00FF00);
    m_text.PopColor();
    EXPECT_EQ(m_text.GetColor(), 0xFFFF0000u);
    m_text.Clear();
    EXPECT_EQ(m_text.GetColor(), 0xFFFF0000u) << "Clear keeps the colours";
    // Finalize drops every pushed colour, leaving only the base colour.
    m_text.Finalize();
    EXPECT_EQ(m_text.GetColorCount(), 1u);
    EXPECT_EQ(m_text.GetColor(), Objects::DecorativeText::kBaseColor);
}

TEST_F(DecorativeTextTest, ARubyStandsCentredTenPixelsOverItsBaseRun) {
    // One plain letter comes first, so the ruby run starts at letter index 1 and pen position x0.
    m_text.AddStyledLetter("A", m_text.m_fontKey, 0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 0, 0);
    const int x0 = m_text.m_penX;
    m_text.PushColor(0xFF00FF00);
    RubyOver(Cp932("かんじのよみ"), {Cp932("漢"), Cp932("字")});

    const auto& letters = m_text.GetLetters();
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[1]->m_x, x0);
    const int baseWidth = m_text.m_penX - x0;
    const Objects::Ruby& ruby = *m_text.GetLastRuby();
    EXPECT_EQ(ruby.m_start, 1);
    EXPECT_EQ(ruby.m_shown, 1);
    // EndRuby closes the run and moves the collected base letters into the text, leaving the list
    // empty.
    EXPECT_EQ(m_text.m_rubyOpen, 0);
    EXPECT_TRUE(ruby.m_baseLetters.empty());
    EXPECT_EQ(ruby.m_readingFont, Cp932("メイリオ12"));
    const Objects::Text& reading = ruby.m_readingText;
    ASSERT_EQ(reading.GetLetters().size(), 6u);
    EXPECT_LT(baseWidth, reading.m_penX) << "the reading is wider: it starts left of the run";
    // The reading is wider than the run, so (baseWidth - penX) / 2 is negative and the reading
    // starts left of x0. For example, a 40-pixel run under a 60-pixel reading starts 10 pixels
    // left.
    EXPECT_EQ(reading.m_x, 100 + x0 + (baseWidth - reading.m_penX) / 2);
    // Ten pixels above the text's whole-pixel top.
    EXPECT_EQ(reading.m_y, 200 - 10);
    EXPECT_EQ(reading.GetLetters()[0]->m_board->m_quad->m_colors[0], 0xFF00FF00u)
        << "the reading takes the colour on top";
    EXPECT_EQ(letters[1]->m_board->m_quad->m_colors[0], 0xFF00FF00u);
}

TEST_F(DecorativeTextTest, EndRubyOnlyClosesAnOpenRun) {
    m_text.EndRuby();
    EXPECT_EQ(m_text.GetLastRuby(), nullptr);
    // Forces the open flag with no ruby in the list, showing that EndRuby clears the flag without
    // creating a ruby or any letters.
    m_text.m_rubyOpen = 1;  // open, but the list is empty
    m_text.EndRuby();
    EXPECT_EQ(m_text.m_rubyOpen, 0);
    EXPECT_TRUE(m_text.GetLetters().empty());
}

TEST_F(DecorativeTextTest, AReadingWaitsForTheRevealToReachItsRun) {
    // Three letters before the ruby put its run's start at index 3.
    for (int i = 0; i < 3; ++i)
        m_text.AddStyledLetter(kWideA, m_text.m_fontKey, 0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 0, 0);
    RubyOver("ab", {kWideA});
    const Objects::Text& reading = m_text.GetLastRuby()->m_readingText;
    for (int frame = 0; frame < 2; ++frame) {
        Frame(100);
        EXPECT_EQ(reading.m_revealed, 0) << "the base reveal is before the run";
    }
    Frame(100);  // the reveal count reaches the run's start: the reading starts its reveal
    EXPECT_EQ(reading.m_revealed, 1);

    // ShowAll reveals the base and every reading letter at full opacity; a second call, with
    // nothing left to show, still reports everything shown.
    m_text.ShowAll();
    EXPECT_TRUE(m_text.IsAllShown());
    for (const auto& letter : reading.GetLetters()) EXPECT_EQ(letter->GetOpacity(), 255);
    m_text.ShowAll();  // nothing left to show
    EXPECT_TRUE(m_text.IsAllShown());
}

TEST_F(DecorativeTextTest, ClearDeletesTheRubiesAndAddRubyPassesTheDirection) {
    RubyOver("a", {"b"});
    m_text.Clear();
    EXPECT_EQ(m_text.GetLastRuby(), nullptr);
    m_text.m_vertical = 1;
    // A ruby added while the text is vertical takes that direction for its reading.
    m_text.AddRuby(std::make_unique<Objects::Ruby>());
    EXPECT_EQ(m_text.GetLastRuby()->m_readingText.m_vertical, 1);
}

TEST_F(DecorativeTextTest, RubyTagsInATextSetWholeStandOverTheLettersBetweenThem) {
    // The tags add no letters: A, the two base letters and B make four. The reading is centred
    // over letters 1 and 2, whose run ends where letter 3 starts.
    m_text.SetStyledText("A<ruby value=\"" + Cp932("かな") + "\">" + Cp932("仮名") + "</ruby>B",
                         m_text.m_fontKey, 0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 0, 0);
    const auto& letters = m_text.GetLetters();
    ASSERT_EQ(letters.size(), 4u) << "no letters for the tags";
    const Objects::Ruby& ruby = *m_text.GetLastRuby();
    EXPECT_EQ(ruby.m_start, 1);
    ASSERT_EQ(ruby.m_readingText.GetLetters().size(), 2u);
    const int runWidth = letters[3]->m_x - letters[1]->m_x;
    EXPECT_EQ(ruby.m_readingText.m_x,
              100 + letters[1]->m_x + (runWidth - ruby.m_readingText.m_penX) / 2);
}

TEST_F(DecorativeTextTest, DrawsReadingsAboveTheirBaseLetters) {
    // Plain letters without shadow or outline, so only the glyphs push the red channel above 200.
    m_text.m_withShadow = 0;
    m_text.m_withOutline = 0;
    m_text.m_fontKey = Key(40);
    m_text.m_y = 100;
    // Filled squares give solid rows for both the 40-point base and the reading.
    RubyOver(Cp932("■■"), {Cp932("■")});
    m_text.ShowAll();
    BeginFrame();
    m_text.Draw();
    EndFrame();
    const auto frame = ReadFrame();
    const Objects::Text& reading = m_text.GetLastRuby()->m_readingText;
    const int baseTop = 100;
    int readingRows = 0, baseRows = 0;
    for (int y = 0; y < m_height; ++y) {
        bool lit = false;
        for (int x = 100; x < 100 + m_text.GetWidth(); ++x)
            lit = lit || DrawingTest::Red(At(frame, x, y)) > 200;
        if (!lit) continue;
        // Lit rows up to y 104 count as the reading, which starts at y 90; rows from 105 down
        // count as the base.
        if (y < baseTop + 5)
            ++readingRows;  // the 12-point reading ends above the base glyph
        else
            ++baseRows;
    }
    EXPECT_EQ(reading.m_y, 90);
    EXPECT_GT(readingRows, 5);
    EXPECT_GT(baseRows, 20);
}

}  // namespace
