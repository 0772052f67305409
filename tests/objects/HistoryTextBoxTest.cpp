/*
 * Checks the backlog text box through the shared text box fixture. MakeHistory builds a window
 * named "history" with the history font and colours set, and each test drives it through ShowNow,
 * HideNow, ChangeState, SetText or LoadLayout. The tests then read its fields, its buttons, a
 * drawn frame and the log. Visibility, state, opacity and the save button's enabled flag change
 * together. The name plate gets letters but draws nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/HistoryTextBox.h"
#include "objects/TextBoxFixture.h"

namespace {

using Objects::HistoryTextBox;
using namespace TextBoxTest;

class HistoryTextBoxTest : public TextBoxFixture {
protected:
    // As the backlog screen makes it.
    std::unique_ptr<HistoryTextBox> MakeHistory() {
        auto window = Make<HistoryTextBox>("history");
        window->m_historyFontKey = "IPAGothic20";
        window->m_historyColor = 0xFFFFFFFF;
        window->m_historyShadowColor = 0xFF000000;
        window->m_historyOutlineColor = 0xFF404040;
        return window;
    }
};

TEST_F(HistoryTextBoxTest, ItShowsAndHidesWithItsVisibilityAndNeverShowsTheName) {
    // Puts a name position in the definition at index 3, inside the 80 by 30 area scanned after
    // drawing, so a plate drawn from it would show there.
    m_settings.m_textBoxSetting.textBox[3].namePosition = {40, 40};
    auto window = MakeHistory();
    EXPECT_EQ(window->m_visible, 0);
    EXPECT_EQ(window->m_state, HistoryTextBox::kHidden);
    EXPECT_EQ(window->m_namePlate.m_visible, 0);
    EXPECT_EQ(Button(*window, "tbD_SAVE")->m_enabled, 0);

    window->ShowNow();
    EXPECT_EQ(window->m_visible, 1);
    EXPECT_EQ(window->m_state, HistoryTextBox::kShown);
    EXPECT_EQ(window->m_opacity, 255);
    EXPECT_EQ(Button(*window, "tbD_SAVE")->m_enabled, 1);

    window->SetName("Akari");
    ASSERT_FALSE(window->m_namePlate.GetLetters().empty());
    BeginFrame();
    window->Draw();
    EndFrame();
    const auto frame = ReadFrame();
    // Only the colour bits are compared (alpha masked off), so any letter of the plate inside the
    // area fails the test.
    for (int y = 40; y < 70; ++y)
        for (int x = 40; x < 120; ++x)
            ASSERT_EQ(At(frame, x, y) & 0xFFFFFF, 0u) << "the plate is drawn at " << x << "," << y;

    window->HideNow();
    EXPECT_EQ(window->m_visible, 0);
    EXPECT_EQ(Button(*window, "tbD_SAVE")->m_enabled, 0);

    // Asked to open, it becomes visible and fades in by itself.
    window->ChangeState(HistoryTextBox::kOpening);
    EXPECT_EQ(window->m_visible, 1);
    window->Update();
    // One Update takes the opacity to 16 rather than straight to 255, which shows that opening
    // fades in instead of appearing at once.
    EXPECT_EQ(window->m_opacity, 16);
}

TEST_F(HistoryTextBoxTest, SetTextReplacesThePageShownAtOnceInTheHistoryFont) {
    auto window = MakeHistory();
    window->ShowNow();
    window->SetText("first page");
    window->SetText("second");
    EXPECT_EQ(window->m_message.m_text, "second");
    // "second" has six letters, so none of the first page's letters remain. Each letter is fully
    // opaque at once, with the 0xFFFFFFFF history colour from MakeHistory in its first vertex
    // colour.
    ASSERT_EQ(window->m_message.GetLetters().size(), 6u);
    for (const auto& letter : window->m_message.GetLetters()) {
        EXPECT_EQ(letter->GetOpacity(), 255);
        EXPECT_EQ(letter->m_board->m_quad->m_colors[0], 0xFFFFFFFFu);
    }
}

TEST_F(HistoryTextBoxTest, WithoutTheHistoryDefinitionItLogsAndKeepsItsOwn) {
    auto& definitions = m_settings.m_textBoxSetting.textBox;
    // With the last definition removed, LoadLayout finds no "history" entry and has to log the
    // error.
    definitions.pop_back();  // "history"
    auto window = std::make_unique<HistoryTextBox>();
    window->m_name = "dialogue";
    window->LoadLayout("box", "wait");
    EXPECT_NE(Log().find("history textbox initialize error(box)"), std::string::npos) << Log();
    // The window named "dialogue" keeps the message x of 64 from the definition under that name.
    EXPECT_FLOAT_EQ(window->m_message.m_x, 64) << "the definition of its own name stays";
}

}  // namespace
