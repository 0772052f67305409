// The glossary over a play scene: kana group buttons that hide for empty groups and close up,
// the word rows of a group, scrolling by buttons, wheel and bar, and a word met in play that
// shows with its new mark until it is opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/Scrollbar.h"
#include "objects/BoardObject.h"
#include "platform/input.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/PlayFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/WordScene.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace ScenesTest {
namespace {

using ScenarioTest::Sjis;
using Scenes::WordScene;

constexpr int kRows = 8;
constexpr int kGroups = 5;
constexpr int kSpacing = 50;

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

class WordSceneTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        WriteListControls("word_scroll", 240);
        std::string layout = "layout\n";
        for (int g = 1; g <= kGroups; ++g)
            layout += "button " + std::to_string(20 + kSpacing * (g - 1)) + " 20 hb.tsobj#word_" +
                      Two(g) + "\n";
        for (int i = 1; i <= kRows; ++i)
            layout += "board word_box" + Two(i) + " 40 " + std::to_string(40 + 40 * i) +
                      " box.png 0 0 1 1\n";
        layout +=
            "button 500 80 hb.tsobj#word_up\nscrollbar 500 120 sb.tsobj\n"
            "button 500 400 hb.tsobj#word_down\n"
            "board word_textbox_title 600 80 box.png 0 0 1 1\n"
            "board word_textbox_exp 600 120 box.png 0 0 1 1\n";
        WriteCompiled("Resource/Layout/Word.tslay", layout);
        WriteCompiled("Resource/Layout/Word_Box.tslay",
                      "layout\nboard word_cursor 0 0 box.png 0 0 200 30\n"
                      "board word_new 300 0 box.png 0 0 16 16\n"
                      "board word_title 10 4 box.png 0 0 1 1\n");
        // Group 0: twenty words, listed by reading (inserted backwards); group 1: five; groups
        // 2 and 3 empty; group 4: one word with a second explanation.
        std::string rows =
            "CREATE TABLE tips (id INTEGER PRIMARY KEY, kanatype INTEGER, kana TEXT, word TEXT, "
            "explain TEXT, variablename TEXT, explain2 TEXT);"
            "INSERT INTO tips (kanatype, kana, word, explain, variablename, explain2) VALUES "
            "(4, 'z', 'lantern', 'old', 'vz', 'new text')";
        for (int k = 20; k >= 1; --k)
            rows += ",(0, 'k" + Two(k) + "', 'w" + Two(k) + "', 'about w" + Two(k) + "', 'v" +
                    Two(k) + "', '')";
        for (int k = 1; k <= 5; ++k)
            rows += ",(1, 'g" + Two(k) + "', 'g" + Two(k) + "', 'e', 'u" + Two(k) + "', '')";
        ExecGame(rows);
        m_settings.m_specialSetting.tipsWordsCount = kRows;
        m_settings.m_specialSetting.tipsPageCount = kGroups;
        m_settings.m_systemSetting.defaultFont = {"IPAGothic", 16, 0xFFFFFFFF, 0, 0, 0, 0};
        Scenes::RegisterSceneClass(WordScene::kClassName,
                                   [] { return std::make_unique<WordScene>(); });
    }

    // Plays a page that mentions word 3, then opens the glossary over the play.
    void OpenAfterPlay() {
        WriteScript("met", "＠灯守\n<tips name=\"v03\">w03</tips>を見た。\n<pb>\n");
        Play("met");
        Variable::Preference::GetInstance()->screenfade = 0;
        Variable::Preference::GetInstance()->messagespeed = 0;
        AwaitPage();
        m_play = &Scene();
        Manager().PushScene(Manager().CreateScene(WordScene::kClassName), m_play);
        Step(2);
        m_words = dynamic_cast<WordScene*>(Manager().GetCurrentScene());
        ASSERT_NE(m_words, nullptr);
    }
    static void SetFlag(const std::string& name, int value) {
        Variable::SystemVariableManager::GetInstance()->intVariables.Set(name, value);
    }
    static int Flag(const std::string& name) {
        return Variable::SystemVariableManager::GetInstance()->intVariables.Find(name).value_or(-1);
    }
    // The words of the shown rows; locked ones show as "?".
    std::vector<std::string> Shown() {
        std::vector<std::string> words;
        for (const auto& row : m_words->m_rows) {
            if (row->m_visible != 1) continue;
            const std::string& text = row->m_text.m_text;
            words.push_back(text.starts_with(Sjis("？")) ? "?" : text);
        }
        return words;
    }
    static std::vector<std::string> Words(int from, int to) {
        std::vector<std::string> words;
        for (int k = from; k <= to; ++k) words.push_back("w" + Two(k));
        return words;
    }
    void UnlockGroupZero() {
        for (int k = 1; k <= 20; ++k) SetFlag("v" + Two(k), 2);
        m_words->LoadWords(0);
    }
    Controls::Button& KanaButton(int number) {
        return *dynamic_cast<Controls::Button*>(m_words->m_layout.FindPart("word_" + Two(number)));
    }
    bool NewMark(int row) { return m_words->m_rows[row]->m_newMark->m_opacity == 255; }
    Input::Point RowPoint(int row) {
        const Controls::WordItem& item = *m_words->m_rows[row];
        return {static_cast<int>(item.m_x + item.m_text.m_x) + 3,
                static_cast<int>(item.m_y + item.m_text.m_y) + 2};
    }

    Scenes::ScenarioScene* m_play = nullptr;
    WordScene* m_words = nullptr;
};

TEST_F(WordSceneTest, AWordMetInPlayShowsNewUntilOpenedAndLockedWordsStayHidden) {
    OpenAfterPlay();
    EXPECT_EQ(Flag("v03"), 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"?", "?", "w03", "?", "?", "?", "?", "?"}));
    EXPECT_TRUE(NewMark(2));
    EXPECT_FALSE(NewMark(0));

    Click(RowPoint(2));
    EXPECT_EQ(m_words->m_title.m_text, "w03");
    EXPECT_EQ(m_words->m_explanation.m_text, "about w03");
    EXPECT_EQ(Flag("v03"), 2);
    EXPECT_FALSE(NewMark(2));
    EXPECT_EQ(m_words->m_rows[2]->m_selected, 1);
    // A locked row clears the texts and changes nothing.
    Click(RowPoint(0));
    EXPECT_EQ(m_words->m_title.m_text, "");
    EXPECT_EQ(m_words->m_explanation.m_text, "");
    EXPECT_EQ(Flag("v01"), 0);

    // The second explanation wins over the first.
    SetFlag("vz", 1);
    m_words->OnKanaButton(&KanaButton(5));
    Click(RowPoint(0));
    EXPECT_EQ(m_words->m_explanation.m_text, "new text");

    // Back goes to the play, where the page waits as it was.
    m_words->Back(nullptr);
    Step(2);
    EXPECT_EQ(Manager().GetCurrentScene(), m_play);
}

TEST_F(WordSceneTest, EmptyGroupsHideTheirButtonsAndTheRestCloseUp) {
    OpenAfterPlay();
    const struct {
        int button;
        bool visible;
        int x;
    } cases[] = {{1, true, 20},
                 {2, true, 70},
                 {3, false, 120 - kSpacing},
                 {4, false, 170 - 2 * kSpacing},
                 {5, true, 220 - 2 * kSpacing}};
    for (const auto& c : cases) {
        EXPECT_EQ(KanaButton(c.button).m_visible == 1, c.visible) << c.button;
        EXPECT_EQ(KanaButton(c.button).m_x, c.x) << c.button;
    }
    EXPECT_EQ(KanaButton(1).m_held, 1);

    // Five words in eight rows: no scrolling, rows 6 to 8 hidden.
    for (int k = 1; k <= 5; ++k) SetFlag("u" + Two(k), 2);
    m_words->OnKanaButton(&KanaButton(2));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"g01", "g02", "g03", "g04", "g05"}));
    EXPECT_EQ(KanaButton(2).m_held, 1);
    EXPECT_EQ(KanaButton(1).m_held, 0);
    for (const char* part : {"word_scroll", "word_up", "word_down"})
        EXPECT_EQ(m_words->m_layout.FindPart(part)->m_visible, 0) << part;
}

TEST_F(WordSceneTest, TheListScrollsByWheelButtonsAndBarAndKeepsTheSelection) {
    OpenAfterPlay();
    UnlockGroupZero();
    EXPECT_EQ(Shown(), Words(1, 8));
    for (const char* part : {"word_scroll", "word_up", "word_down"})
        EXPECT_EQ(m_words->m_layout.FindPart(part)->m_visible, 1) << part;
    Click(RowPoint(1));  // w02 selected
    ASSERT_EQ(m_words->m_selected, 1);

    // Towards the user, one word at a time, until the last eight words show.
    for (int i = 0; i < 15; ++i) {
        Platform::InjectWheel(*m_window, -1);
        Step();
    }
    EXPECT_EQ(Shown(), Words(13, 20));
    for (const auto& row : m_words->m_rows) EXPECT_EQ(row->m_selected, 0);

    auto* bar = dynamic_cast<Controls::Scrollbar*>(m_words->m_layout.FindPart("word_scroll"));
    bar->SetRatio(0);
    m_words->OnScrollbarChanged(bar);
    EXPECT_EQ(Shown(), Words(1, 8));
    EXPECT_EQ(m_words->m_rows[1]->m_selected, 1);
    bar->SetRatio(1.0);
    m_words->OnScrollbarChanged(bar);
    EXPECT_EQ(Shown(), Words(13, 20));

    // The up button, clicked, fires once its enlarge animation is over.
    Click({510, 85});
    Step(35);
    EXPECT_EQ(Shown(), Words(12, 19));
    EXPECT_DOUBLE_EQ(bar->GetRatio(), 220.0 / 240.0);
}

}  // namespace
}  // namespace ScenesTest
