/*
 * Tests the choice list against a small game tree written in SetUp: a button object, three box
 * layouts and a per-style layout that places one board per choice. Each test calls Show, steps it
 * with Update and sends key codes to OnKeyDown, then reads m_focus, m_state and m_boxes directly.
 * Keys are ignored until the fade-in ends, and focus moves only onto enabled choices. A missing
 * style falls back to style 1's layout, and a list with no enabled choice still finishes.
 */
#include "controls/Button.h"
#include "objects/ObjectsFixture.h"
#include "objects/SelectObject.h"
#include "variable/Preference.h"

namespace {

// Key codes handed to OnKeyDown.
constexpr int kEnter = 28, kUp = 200, kDown = 208;

class SelectObjectTest : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        m_settings.m_selectSetting.font.Name = "IPAGothic";
        m_settings.m_selectSetting.font.size = 14;
        m_settings.m_historySetting.wordFont.foreColor = 0xFFFFFFFF;
        // One 64x128 picture, cut by the button object into four 64x32 states stacked vertically.
        WritePicture("Resource/Texture/UI/select.png", 64, 128);
        WriteCompiled("Resource/Object/UI/choice.tsobj", R"(button
name choice
image select.png
normal 0 0 64 32
hover 0 32 64 32
pressed 0 64 64 32
disabled 0 96 64 32
mode 拡大
)");
        // Writes ADV_select_Box01 to Box03, each a button plus a text board at 8,4.
        for (int n = 1; n <= 3; ++n)
            WriteCompiled("Resource/Layout/ADV_select_Box0" + std::to_string(n) + ".tslay",
                          "layout\nbutton 0 0 choice.tsobj#adv_select\n"
                          "board adv_select_textbox 8 4 select.png 0 0 1 1\n");
    }
    void TearDown() override {
        // The list is finalized before the fixture tears down the state it was built on.
        m_list.Finalize();
        ObjectsFixture::TearDown();
    }
    // Each board named adv_select_boxNN places choice NN-1 at the board's position.
    void WriteStyle(int style, const std::string& boxes) {
        WriteCompiled("Resource/Layout/ADV_select" + std::to_string(style) + ".tslay",
                      "layout\n" + boxes);
    }
    void Updates(int count) {
        for (int i = 0; i < count; ++i) m_list.Update();
    }

    Variable::Preference m_preference;
    Objects::SelectObject m_list;
    const std::vector<std::string> m_texts{"one", "two", "three"};
};

const char* kThreeBoxes =
    "board adv_select_box01 100 100 select.png 0 0 1 1\n"
    "board adv_select_box02 100 200 select.png 0 0 1 1\n"
    "board adv_select_box03 100 300 select.png 0 0 1 1\n";

TEST_F(SelectObjectTest, FadesInThenKeysMoveOnlyOntoEnabledChoicesAndEnterPicks) {
    WriteStyle(1, kThreeBoxes);
    // Choice 0 is disabled by the flags, so focus starts on choice 1.
    m_list.Show(m_texts, 1, {0, 1, 1});
    EXPECT_EQ(m_list.m_focus, 1) << "the first enabled choice";
    Updates(24);  // with the update inside Show: 25 of the 26 fade-in steps
    EXPECT_EQ(m_list.m_state, Objects::SelectObject::FadingIn);
    m_list.OnKeyDown(kDown);
    EXPECT_EQ(m_list.m_focus, 1) << "keys are ignored while fading";
    // The 26th step ends the fade and the list waits for input.
    Updates(1);
    ASSERT_EQ(m_list.m_state, Objects::SelectObject::Waiting);

    // Up from 1 would land on choice 0, which is disabled, so the focus stays.
    m_list.OnKeyDown(kUp);
    EXPECT_EQ(m_list.m_focus, 1) << "a disabled neighbour blocks the move";
    m_list.OnKeyDown(kDown);
    EXPECT_EQ(m_list.m_focus, 2);
    m_list.OnKeyDown(kDown);
    EXPECT_EQ(m_list.m_focus, 2) << "wrapping onto the disabled first choice";

    // Enter picks the focused choice; the 26 updates that follow are the fade-out, and the pick
    // stays in m_focus.
    m_list.OnKeyDown(kEnter);
    EXPECT_EQ(m_list.m_closeRequested, 1);
    Updates(26);
    EXPECT_TRUE(m_list.IsDone());
    EXPECT_EQ(m_list.m_focus, 2);
}

TEST_F(SelectObjectTest, AMissingPlaceholderLeavesIndicesAndPositionsApart) {
    WriteStyle(1,
               "board adv_select_box01 100 100 select.png 0 0 1 1\n"
               "board adv_select_box03 100 300 select.png 0 0 1 1\n");
    // With box02 missing, only two boxes are made, but the focus still reports choice indices, not
    // box positions.
    m_list.Show(m_texts, 1, {1, 1, 1});
    ASSERT_EQ(m_list.m_boxes.size(), 2u);
    // Together with the update inside Show, this completes the 26 fade-in steps.
    Updates(25);
    m_list.OnKeyDown(kDown);
    EXPECT_EQ(m_list.m_focus, 2) << "the box after the first is choice 2";
    m_list.OnKeyDown(kDown);
    EXPECT_EQ(m_list.m_focus, 0);
}

TEST_F(SelectObjectTest, AMissingStyleFallsBackAndNoEnabledChoiceFinishes) {
    WriteStyle(1, kThreeBoxes);
    m_list.Show(m_texts, 7, {1, 1, 1});  // no ADV_select7: style 1's layout
    EXPECT_EQ(m_list.m_boxes.size(), 3u);

    // A second Show replaces the first list; with every choice disabled there is nothing to focus,
    // so m_focus is -1.
    m_list.Show(m_texts, 1, {0, 0, 0});
    EXPECT_EQ(m_list.m_focus, -1);
    Updates(30);
    EXPECT_TRUE(m_list.IsDone()) << "a list nobody can answer still finishes";
}

}  // namespace
