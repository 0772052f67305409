/*
 * Checks WordItem with a fixture that writes a small texture and a compiled layout defining the
 * cursor, new-mark and title boards. The item sits at (100, 200) and is tied to the integer
 * variable word_lantern. SetWord shows placeholder text while that variable is missing or 0, and
 * the word itself at 1 or 2. Mouse input is tested against the title's text: only its upper half
 * reacts, and a click fires on button release, not on press.
 */
#include "controls/WordItem.h"
#include "objects/ObjectsFixture.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace {

class WordItemTest : public ObjectsTest::ObjectsFixture {
protected:
    // Font settings, the tint colour and the resource files are written before Initialize runs,
    // and the click handler is attached after it.
    void SetUp() override {
        ObjectsFixture::SetUp();
        m_settings.m_systemSetting.defaultFont.Name = "IPAGothic";
        m_settings.m_systemSetting.defaultFont.size = 16;
        m_settings.m_specialSetting.tipsSelectColor = 0xFFFF8000;
        WritePicture("Resource/Texture/UI/word.png", 64, 64);
        WriteCompiled("Resource/Layout/Word_Box.tslay", R"(layout
board word_cursor 0 0 word.png 0 0 64 32
board word_new 0 0 word.png 0 32 16 16
board word_title 20 4 word.png 0 0 1 1
)");
        m_item.m_x = 100;
        m_item.m_y = 200;
        m_item.m_visible = 1;
        m_item.m_wordName = "word_lantern";
        m_item.Initialize();
        m_item.AddHandler(Controls::EventClick,
                          Controls::MakeHandler(this, &WordItemTest::OnClick));
    }
    // Finalizes the item before its layout and text, and runs the base fixture's TearDown last.
    void TearDown() override {
        m_item.Finalize();
        m_item.m_layout.Finalize();
        m_item.m_text.Clear();
        ObjectsFixture::TearDown();
    }
    void OnClick(Controls::Control*) { ++m_clicks; }

    Variable::Preference m_preference;
    Variable::SystemVariableManager m_variables;
    Controls::WordItem m_item;
    int m_clicks = 0;
};

TEST_F(WordItemTest, LockedWordsShowQuestionMarksAndUnlockedOnesTheWord) {
    const struct {
        std::optional<int> state;
        const char* expected;
    } cases[] = {{std::nullopt,
                  "\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81"
                  "\x48\x81\x48\x81\x48"},
                 {0,
                  "\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48\x81\x48"
                  "\x81\x48"},
                 {1, "lantern"},
                 {2, "lantern"}};
    // All cases share one variable store. The first case leaves word_lantern undefined. Later
    // cases call Set and fall back to Add only when Set reports failure, so the first defined case
    // creates the variable.
    for (const auto& c : cases) {
        if (c.state && !m_variables.intVariables.Set("word_lantern", *c.state))
            m_variables.intVariables.Add("word_lantern", *c.state);
        m_item.SetWord("lantern");
        EXPECT_EQ(m_item.m_text.m_text, c.expected) << c.state.value_or(-1);
    }
}

TEST_F(WordItemTest, OnlyTheUpperHalfOfTheWordTintsAndClicks) {
    m_variables.intVariables.Add("word_lantern", 1);
    m_item.SetWord("lantern");
    // The title board's offset (20, 4) inside the item at (100, 200) puts the text's top-left at
    // (120, 204).
    const int left = 100 + 20, top = 200 + 4;
    const int height = m_item.m_text.GetHeight();
    // A height above 2 keeps top + 1 inside the upper half and away from the midpoint. The first
    // probe sits exactly at height / 2, which already counts as the lower half.
    ASSERT_GT(height, 2);

    m_item.OnMouseMove({left + 1, top + height / 2});  // lower half: nothing
    m_item.OnLeftButtonUp({left + 1, top + height / 2});
    EXPECT_EQ(m_clicks, 0);

    // Press and release both land inside the upper half; only the release counts the click.
    m_item.OnLeftButtonDown({left + 1, top + 1});  // a press does nothing
    EXPECT_EQ(m_clicks, 0);
    m_item.OnLeftButtonUp({left + 1, top + 1});
    EXPECT_EQ(m_clicks, 1);
}

}  // namespace
