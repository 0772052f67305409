// The sample game's message windows, each made from the built game tree's own settings,
// layouts and pictures as the play scene and the backlog make them: every definition is
// there, every part the windows know by name is in its layout, and a page shows its name and
// text on the window's panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/Button.h"
#include "drawing/GraphicsFixture.h"
#include "drawing/TextureBoard.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/HistoryTextBox.h"
#include "objects/QuenvaleTextBox.h"
#include "objects/Ruby.h"
#include "objects/TextLetter.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "scenario/RubyCommands.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace {

using DrawingTest::Blue;
using DrawingTest::Green;
using DrawingTest::Red;

// The built game tree; the settings, layouts and pictures are read from it through m_files.
const std::string kTree = TESSEL_BUILD_DIR "/game";
// Every button the dialogue and monologue windows must have; the phone window is checked for only
// four of them.
const char* const kWindowButtons[] = {"tbU_QSAVE", "tbU_QLOAD",  "tbD_SAVE", "tbD_LOAD",
                                      "tbU_AUTO",  "tbU_SKIP",   "tbU_JUMP", "tbD_HISTORY",
                                      "tbD_WORDS", "tbD_CONFIG", "tbU_x"};

class TextBoxSampleTest : public DrawingTest::GraphicsFixture {
protected:
    // m_files is constructed before SetUp, so the settings load below reads the tree's files.
    TextBoxSampleTest() : m_files(*Platform::FromNativePath(kTree + "/bin/quenvale")) {}

    void SetUp() override {
        // If loading fails, the assertion returns from SetUp before the graphics fixture starts.
        ASSERT_NO_THROW(m_settings.Load());  // the tree's own Preference.xml
        GraphicsFixture::SetUp();
    }
    void TearDown() override {
        // Any part that fails to load is expected to log this text, so the whole log is printed
        // when the text appears.
        EXPECT_EQ(Log().find("initialize error"), std::string::npos) << Log();
        GraphicsFixture::TearDown();
    }

    // A missing type records a failure and returns a default-constructed definition, so callers
    // still get a reference and the test can carry on.
    const Setting::TextBoxSetting::TextBox& Definition(const std::string& type) {
        const auto* definition = m_settings.m_textBoxSetting.Find(type);
        EXPECT_NE(definition, nullptr) << type;
        static const Setting::TextBoxSetting::TextBox none;
        return definition ? *definition : none;
    }

    // As the game's play scene makes its windows.
    std::unique_ptr<Objects::QuenvaleTextBox> MakeWindow(const std::string& type) {
        // The definition's object names the box layout, its iconFile the click-wait layout, and
        // isSlide sets whether the window slides.
        const auto& definition = Definition(type);
        auto window = std::make_unique<Objects::QuenvaleTextBox>();
        window->m_name = type;
        window->m_slides = definition.isSlide;
        window->LoadLayout(definition.object, definition.iconFile);
        return window;
    }

    // Shows a page and draws it; the number of pixels in the rectangle that pass `ink`.
    template <typename Ink>
    int DrawPage(Objects::TextBox& window, const std::string& name, const std::string& text,
                 int left, int top, int right, int bottom, Ink ink) {
        // An empty name leaves the plate unset, which lets a test draw the bare plate.
        window.ShowNow();
        if (!name.empty()) window.SetName(name);
        Objects::DecorativeText& message = window.m_message;
        // Each ASCII character becomes one letter in the message's own font and colours.
        for (const char c : text)
            message.AddStyledLetter(std::string(1, c), message.m_fontKey, message.GetColor(), 1, 1,
                                    message.GetColor(), message.m_shadowColor,
                                    message.m_outlineColor);
        // Reveals every letter at once rather than waiting for the timed reveal, so a single
        // Update and Draw show the whole page.
        message.ShowAll();
        window.Update();
        BeginFrame();
        window.Draw();
        EndFrame();
        const auto frame = ReadFrame();
        int count = 0;
        // The rectangle is half-open: left to right-1 and top to bottom-1, so x..x+200 by y..y+30
        // holds 6000 pixels.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += ink(At(frame, x, y)) ? 1 : 0;
        return count;
    }

    // The rectangle of a board part, in screen coordinates of a shown window.
    static void ExpectInside(Objects::TextBox& window, const char* part, const Objects::Text& text,
                             const char* what) {
        auto* board = dynamic_cast<Objects::BoardObject*>(window.m_box.FindPart(part));
        ASSERT_NE(board, nullptr) << window.m_name << " " << part;
        // Horizontally the text origin must lie inside the board. Vertically it may start up to 20
        // px above the top, and origin plus 30 must stay above the bottom. For a board at y 396
        // and 120 high, m_y must lie in [376, 456).
        EXPECT_GE(text.m_x, board->m_x) << window.m_name << " " << what;
        EXPECT_GE(text.m_y, board->m_y - 20) << window.m_name << " " << what;
        EXPECT_LT(text.m_x, board->m_x + board->GetWidth()) << window.m_name << " " << what;
        EXPECT_LT(text.m_y + 30, board->m_y + board->GetHeight()) << window.m_name << " " << what;
    }

    IO::FileManager m_files;
    Platform::ManualClock m_clock{1000};
    Variable::Preference m_preference;
    Variable::PlayData m_play;
};

TEST_F(TextBoxSampleTest, TheDialogueAndMonologueWindowsHaveEveryPartAndShowAPage) {
    // A pixel counts as bright when its three channels sum to more than 500.
    const auto bright = [](std::uint32_t p) { return Red(p) + Green(p) + Blue(p) > 500; };
    for (const char* type : {"dialogue", "monologue"}) {
        SCOPED_TRACE(type);
        auto window = MakeWindow(type);
        // The click-wait layout holds exactly one part, the wait mark.
        EXPECT_EQ(window->m_clickWait.GetParts().size(), 1u);
        for (const char* name : kWindowButtons)
            EXPECT_NE(window->FindButton(name), nullptr) << name;
        ASSERT_TRUE(window->m_flashBoard) << "box_u is a picture";
        // The skip and auto mode boards are found by a part of their names.
        for (const char* suffix : {"_skip", "_auto"})
            EXPECT_NE(window->m_box.FindPartContaining(suffix), nullptr) << suffix;
        ExpectInside(*window, "box_base", window->m_message, "text");

        const int x = Objects::TruncateToInt(window->m_message.m_x);
        const int y = Objects::TruncateToInt(window->m_message.m_y);
        // More than 100 of the 6000 pixels from the text origin must be bright.
        EXPECT_GT(DrawPage(*window, "Akari", "Hello there", x, y, x + 200, y + 30, bright), 100);
        // Once the whole page is shown, the click-wait mark is visible.
        EXPECT_EQ(window->m_clickWait.m_visible, 1);
    }
    auto monologue = MakeWindow("monologue");
    // Only the monologue window's layout is checked for its own base board.
    EXPECT_NE(monologue->m_box.FindPart("monologue_base"), nullptr);
    auto dialogue = MakeWindow("dialogue");
    ExpectInside(*dialogue, "box_u", dialogue->m_namePlate, "name");
}

TEST_F(TextBoxSampleTest, TheSpeakerNameReadsOnItsPlateAtEveryAffection) {
    // The affection tints the plate from black to white; the name is light, so the plate
    // under it stays dark while its rim shows the tint.
    const auto light = [](std::uint32_t p) { return Red(p) + Green(p) + Blue(p) > 450; };
    // Set at 0 percent; the loop order 0, 50, 100 guarantees it is set before the 100 percent
    // comparison.
    int rimBefore = 0;
    for (int percent : {0, 50, 100}) {
        SCOPED_TRACE(percent);
        auto window = MakeWindow("dialogue");
        auto* plate = dynamic_cast<Objects::BoardObject*>(window->m_box.FindPart("box_u"));
        ASSERT_NE(plate, nullptr);
        const int left = Objects::TruncateToInt(plate->m_x);
        const int top = Objects::TruncateToInt(plate->m_y);
        window->SetAffection(percent, 0, 0);
        // Right of a short name, inside the plate: what the letters stand on.
        const int underName = DrawPage(*window, "Akari", "", left + 140, top + 8,
                                       left + plate->GetWidth() - 8, top + 28, light);
        EXPECT_EQ(underName, 0);
        // Only the plate's top two rows, drawn with neither name nor text.
        const int rim =
            DrawPage(*window, "", "", left, top, left + plate->GetWidth(), top + 2, light);
        if (percent == 0) rimBefore = rim;
        // At full affection, the rim must have more than 100 light pixels beyond those it had at 0
        // percent.
        if (percent == 100) {
            EXPECT_GT(rim, rimBefore + 100) << "the tint still shows";
        }
    }
}

TEST_F(TextBoxSampleTest, ARubyStandsBetweenItsBaseLettersAndTheLineAbove) {
    // Two lines of kanji in the window's font, the second under a ruby laid out as the "/ruby"
    // command does: the reading's letters lie below the first line's and above their base's.
    const std::string kanji = Utility::Utf8ToString("行灯籠町");
    const auto addLine = [](Objects::DecorativeText& message, const std::string& letters) {
        for (std::size_t at = 0; at + 1 < letters.size(); at += 2)
            message.AddStyledLetter(letters.substr(at, 2), message.m_fontKey, message.GetColor(), 1,
                                    1, message.GetColor(), message.m_shadowColor,
                                    message.m_outlineColor);
    };
    const auto draw = [this](Objects::TextBox& window) {
        window.m_message.ShowAll();
        window.Update();
        BeginFrame();
        window.Draw();
        EndFrame();
        return ReadFrame();
    };
    // Both windows use the dialogue font, so their first lines lie on the same pixels.
    const auto& font = Definition("dialogue").font;
    auto plain = MakeWindow("dialogue");
    auto withRuby = MakeWindow("dialogue");
    // Both windows get the same first line and a new line. Below, only the plain window gets the
    // second line as ordinary letters.
    for (Objects::TextBox* window : {plain.get(), withRuby.get()}) {
        window->m_message.m_fontKey = Objects::MakeFontKey(font.Name, font.size);
        window->ShowNow();
        addLine(window->m_message, kanji);
        window->m_message.NewLine();
    }
    addLine(plain->m_message, kanji);
    Objects::DecorativeText& message = withRuby->m_message;
    auto ruby = std::make_unique<Objects::Ruby>();
    ruby->SetReading(Utility::Utf8ToString("あんどんぐ"));
    // The ruby starts at the index of the next letter, just after the first line and the new line.
    ruby->m_start = static_cast<std::int32_t>(message.GetLetters().size());
    for (std::size_t at = 0; at < kanji.size(); at += 2)
        ruby->m_baseLetters.push_back(kanji.substr(at, 2));
    message.AddRuby(std::move(ruby));
    // Marks the ruby open so LayOut treats it as the end of a "/ruby" command would.
    message.m_rubyOpen = 1;
    Scenario::RubyEndCommand::LayOut(*withRuby);

    // The two frames differ only by the ruby. Pixels bright with the ruby but dark in the plain
    // frame are taken as the reading.
    const auto lines = draw(*plain);
    const auto all = draw(*withRuby);
    const auto bright = [](std::uint32_t p) { return Red(p) + Green(p) + Blue(p) > 300; };
    const int y = Objects::TruncateToInt(message.m_y);
    const int second = y + message.m_lineStep;
    // Sentinels for the scans: if no reading pixel is found, readingTop stays above readingBottom
    // and the assertion below fails.
    int firstBottom = -1, baseTop = 576, readingTop = 576, readingBottom = -1;
    // Rows run from one line step above the first line to one line step below the start of the
    // second.
    for (int row = y - message.m_lineStep; row < second + message.m_lineStep; ++row)
        for (int x = 0; x < 1024; ++x) {
            const std::uint32_t p = At(lines, x, row);
            // In the plain frame, the lowest bright row above the second line is the first line's
            // bottom, and the highest bright row from it down is the base letters' top.
            if (bright(p) && row < second) firstBottom = std::max(firstBottom, row);
            if (bright(p) && row >= second) baseTop = std::min(baseTop, row);
            if (bright(At(all, x, row)) && !bright(p)) {
                readingTop = std::min(readingTop, row);
                readingBottom = std::max(readingBottom, row);
            }
        }
    ASSERT_LE(readingTop, readingBottom) << "the reading is drawn";
    EXPECT_GT(readingTop, firstBottom) << "clear of the line above";
    EXPECT_LT(readingBottom, baseTop) << "clear of its base letters";
}

TEST_F(TextBoxSampleTest, ThePhoneWindowSlidesAndCentresItsSenderOnItsHeader) {
    auto window = MakeWindow("mobilephone");
    EXPECT_EQ(window->m_slides, 1);
    // A sliding window starts offset by the slide distance.
    EXPECT_FLOAT_EQ(window->m_y, Objects::TextBox::kSlideDistance);
    ASSERT_TRUE(window->m_flashBoard);
    for (const char* name : {"tbU_QSAVE", "tbU_QLOAD", "tbU_AUTO", "tbU_SKIP"})
        EXPECT_NE(window->FindButton(name), nullptr) << name;
    ExpectInside(*window, "box_base", window->m_message, "text");

    // The phone text is expected dark: each channel below 80, with more than 50 such pixels in the
    // 200x30 box.
    const auto dark = [](std::uint32_t p) { return Red(p) < 80 && Green(p) < 80 && Blue(p) < 80; };
    const int x = Objects::TruncateToInt(window->m_message.m_x);
    const int y = Objects::TruncateToInt(window->m_message.m_y);
    EXPECT_GT(DrawPage(*window, "Sumika", "See you", x, y, x + 200, y + 30, dark), 50);
    // Centred on the header: as much of the name left of the middle as right of it.
    Objects::Text& plate = window->m_namePlate;
    const auto& letters = plate.GetLetters();
    ASSERT_FALSE(letters.empty());
    // The name's drawn left edge is the plate's origin plus its first letter's offset, so the
    // name's middle must fall within 1 px of column 512.
    const int left = Objects::TruncateToInt(plate.m_x) + letters.front()->m_board->m_x;
    EXPECT_NEAR(left + plate.GetWidth() / 2, 512, 1);
}

TEST_F(TextBoxSampleTest, TheBacklogWindowShowsAWholeEntryOnItsCard) {
    const auto& definition = Definition("history");
    // Built as MakeWindow builds windows, plus the history font and colours taken from the
    // definition's font.
    auto window = std::make_unique<Objects::HistoryTextBox>();
    window->m_name = "history";
    window->m_slides = definition.isSlide;
    window->LoadLayout(definition.object, definition.iconFile);
    window->m_historyFontKey = Objects::MakeFontKey(definition.font.Name, definition.font.size);
    window->m_historyColor = definition.font.foreColor;
    window->m_historyShadowColor = definition.font.shadowColor;
    window->m_historyOutlineColor = definition.font.lineColor;
    ExpectInside(*window, "box_base", window->m_message, "text");

    window->ShowNow();
    // The <br> splits the entry into two lines, so the 60-row box below covers both.
    window->SetText("A monologue<br>on two lines");
    BeginFrame();
    window->Draw();
    EndFrame();
    const auto frame = ReadFrame();
    const int x = Objects::TruncateToInt(window->m_message.m_x);
    const int y = Objects::TruncateToInt(window->m_message.m_y);
    int bright = 0;
    for (int row = y; row < y + 60; ++row)
        for (int column = x; column < x + 200; ++column)
            bright += Red(At(frame, column, row)) > 200 && Blue(At(frame, column, row)) > 200;
    EXPECT_GT(bright, 100);
}

}  // namespace
