// The sample game's message windows, each made from the built game tree's own settings,
// layouts and pictures as the play scene and the backlog make them: every definition is
// there, every part the windows know by name is in its layout, and a page shows its name and
// text on the window's panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/Button.h"
#include "drawing/GraphicsFixture.h"
#include "drawing/TextureBoard.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/HistoryTextBox.h"
#include "objects/QuenvaleTextBox.h"
#include "objects/TextLetter.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace {

using DrawingTest::Blue;
using DrawingTest::Green;
using DrawingTest::Red;

const std::string kTree = TESSEL_BUILD_DIR "/game";
const char* const kWindowButtons[] = {"tbU_QSAVE", "tbU_QLOAD",  "tbD_SAVE", "tbD_LOAD",
                                      "tbU_AUTO",  "tbU_SKIP",   "tbU_JUMP", "tbD_HISTORY",
                                      "tbD_WORDS", "tbD_CONFIG", "tbU_x"};

class TextBoxSampleTest : public DrawingTest::GraphicsFixture {
protected:
    TextBoxSampleTest() : m_files(*Platform::FromNativePath(kTree + "/bin/quenvale")) {}

    void SetUp() override {
        ASSERT_NO_THROW(m_settings.Load());  // the tree's own Preference.xml
        GraphicsFixture::SetUp();
    }
    void TearDown() override {
        EXPECT_EQ(Log().find("initialize error"), std::string::npos) << Log();
        GraphicsFixture::TearDown();
    }

    const Setting::TextBoxSetting::TextBox& Definition(const std::string& type) {
        const auto* definition = m_settings.m_textBoxSetting.Find(type);
        EXPECT_NE(definition, nullptr) << type;
        static const Setting::TextBoxSetting::TextBox none;
        return definition ? *definition : none;
    }

    // As the game's play scene makes its windows.
    std::unique_ptr<Objects::QuenvaleTextBox> MakeWindow(const std::string& type) {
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
        window.ShowNow();
        if (!name.empty()) window.SetName(name);
        Objects::DecorativeText& message = window.m_message;
        for (const char c : text)
            message.AddStyledLetter(std::string(1, c), message.m_fontKey, message.GetColor(), 1, 1,
                                    message.GetColor(), message.m_shadowColor,
                                    message.m_outlineColor);
        message.ShowAll();
        window.Update();
        BeginFrame();
        window.Draw();
        EndFrame();
        const auto frame = ReadFrame();
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += ink(At(frame, x, y)) ? 1 : 0;
        return count;
    }

    // The rectangle of a board part, in screen coordinates of a shown window.
    static void ExpectInside(Objects::TextBox& window, const char* part, const Objects::Text& text,
                             const char* what) {
        auto* board = dynamic_cast<Objects::BoardObject*>(window.m_box.FindPart(part));
        ASSERT_NE(board, nullptr) << window.m_name << " " << part;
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
    const auto bright = [](std::uint32_t p) { return Red(p) + Green(p) + Blue(p) > 500; };
    for (const char* type : {"dialogue", "monologue"}) {
        SCOPED_TRACE(type);
        auto window = MakeWindow(type);
        EXPECT_EQ(window->m_clickWait.GetParts().size(), 1u);
        for (const char* name : kWindowButtons)
            EXPECT_NE(window->FindButton(name), nullptr) << name;
        ASSERT_TRUE(window->m_flashBoard) << "box_u is a picture";
        for (const char* suffix : {"_skip", "_auto"})
            EXPECT_NE(window->m_box.FindPartContaining(suffix), nullptr) << suffix;
        ExpectInside(*window, "box_base", window->m_message, "text");

        const int x = Objects::TruncateToInt(window->m_message.m_x);
        const int y = Objects::TruncateToInt(window->m_message.m_y);
        EXPECT_GT(DrawPage(*window, "Akari", "Hello there", x, y, x + 200, y + 30, bright), 100);
        EXPECT_EQ(window->m_clickWait.m_visible, 1);
    }
    auto monologue = MakeWindow("monologue");
    EXPECT_NE(monologue->m_box.FindPart("monologue_base"), nullptr);
    auto dialogue = MakeWindow("dialogue");
    ExpectInside(*dialogue, "box_u", dialogue->m_namePlate, "name");
}

TEST_F(TextBoxSampleTest, ThePhoneWindowSlidesAndCentresItsSenderOnItsHeader) {
    auto window = MakeWindow("mobilephone");
    EXPECT_EQ(window->m_slides, 1);
    EXPECT_FLOAT_EQ(window->m_y, Objects::TextBox::kSlideDistance);
    ASSERT_TRUE(window->m_flashBoard);
    for (const char* name : {"tbU_QSAVE", "tbU_QLOAD", "tbU_AUTO", "tbU_SKIP"})
        EXPECT_NE(window->FindButton(name), nullptr) << name;
    ExpectInside(*window, "box_base", window->m_message, "text");

    const auto dark = [](std::uint32_t p) { return Red(p) < 80 && Green(p) < 80 && Blue(p) < 80; };
    const int x = Objects::TruncateToInt(window->m_message.m_x);
    const int y = Objects::TruncateToInt(window->m_message.m_y);
    EXPECT_GT(DrawPage(*window, "Sumika", "See you", x, y, x + 200, y + 30, dark), 50);
    // Centred on the header: as much of the name left of the middle as right of it.
    Objects::Text& plate = window->m_namePlate;
    const auto& letters = plate.GetLetters();
    ASSERT_FALSE(letters.empty());
    const int left = Objects::TruncateToInt(plate.m_x) + letters.front()->m_board->m_x;
    EXPECT_NEAR(left + plate.GetWidth() / 2, 512, 1);
}

TEST_F(TextBoxSampleTest, TheBacklogWindowShowsAWholeEntryOnItsCard) {
    const auto& definition = Definition("history");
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
