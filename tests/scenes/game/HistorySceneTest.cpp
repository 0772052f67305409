// The backlog over a play of a small script: rows filled from the history, paging, the voice
// replay and the jump back to an earlier page through its snapshot. The tree has its own
// small "History" and "History_Box" layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScenarioTestText.h"
#include "scenes/PlayFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/HistoryScene.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

using ScenarioTest::Sjis;
using Scenes::HistoryDataParts;
using Scenes::HistoryScene;

// ButtonAt turns this index into the point that is clicked to open the backlog.
constexpr int kHistoryButton = 3;  // tbD_HISTORY in the fixture's window

// PlayThreePages must run before OpenBacklog, since it registers the HistoryScene class the
// backlog button creates.
class HistorySceneTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // One object for every backlog button: its four states are 40 x 16 cells stacked down
        // box.png at v 0, 16, 32 and 48.
        WriteCompiled("Resource/Object/UI/hb.tsobj",
                      "button\nname hb\nimage box.png\nnormal 0 0 40 16\nhover 0 16 40 16\n"
                      "pressed 0 32 40 16\ndisabled 0 48 40 16\n");
        std::string screen = "layout\n";
        // Four row boards at x 40, y 100 to 400, so the backlog shows four entries at a time.
        for (int k = 1; k <= 4; ++k)
            screen += "board history_box" + std::to_string(k) + " 40 " + std::to_string(100 * k) +
                      " box.png 0 0 1 1\n";
        screen +=
            "button 900 100 hb.tsobj#history_upup\nbutton 900 140 hb.tsobj#history_up\n"
            "button 900 420 hb.tsobj#history_down\nbutton 900 460 hb.tsobj#history_downdown\n";
        WriteCompiled("Resource/Layout/History.tslay", screen);
        // Template for a single row. The scene numbers each row's buttons, as the names
        // history_voice00 and history_monologue0<n> in the tests show, so Press finds them by the
        // base name.
        WriteCompiled("Resource/Layout/History_Box.tslay",
                      "layout\nboard history_text1 0 0 box.png 0 0 700 80\n"
                      "board name_box 60 0 box.png 0 0 100 20\n"
                      "board history_chara 0 0 box.png 0 0 48 48\n"
                      "board textbox_name1 64 2 box.png 0 0 1 1\n"
                      "board textbox1 64 30 box.png 0 0 1 1\n"
                      "board history_rts1 0 0 box.png 0 0 700 80\n"
                      "button 600 10 hb.tsobj#history_voice\n"
                      "button 650 10 hb.tsobj#history_return\n"
                      "button 300 10 hb.tsobj#history_monologue\n");
        // Only the fallback speaker その他 is in the table, with icon cell u 16, v 32. Any other
        // speaker, 灯守 among them, gets m_iconU -1 and uses this cell.
        ExecGame(
            "CREATE TABLE history (name TEXT NOT NULL, u INTEGER NOT NULL, v INTEGER NOT NULL);"
            "INSERT INTO history VALUES ('その他', 16, 32);");
        m_settings.m_historySetting.nameFont = {"IPAGothic", 18, 0xFFFFFFFF, 0, 0, 0, 0};
        m_settings.m_historySetting.wordFont = {"IPAGothic", 20, 0xFFFFFFFF, 0, 0, 0, 0};
        m_settings.m_historySetting.wordLineHeight = 26;
    }

    // The play scene after the three pages, each in the history with its snapshot.
    void PlayThreePages() {
        Scenes::RegisterSceneClass(HistoryScene::kClassName,
                                   [] { return std::make_unique<HistoryScene>(); });
        WriteScript("pages", kThreePages);
        WriteVoice("a001", 300);
        Play("pages");
        // Text appears at once and no screen fade is pending, so each click advances without
        // waiting out an effect.
        Options().messagespeed = 0;
        Options().screenfade = 0;
        for (int line : {4, 7}) {
            AwaitPage();
            for (int i = 0; i < 10 && Box().m_line != line; ++i) {
                Click({500, 300});
                Step();
            }
            ASSERT_EQ(Box().m_line, line);
        }
        AwaitPage();
    }
    // The play scene's backlog button, as the player presses it.
    HistoryScene& OpenBacklog() {
        Click(ButtonAt(kHistoryButton));
        // Forty frames let the pushed backlog come up; the check reports null when another scene
        // is current.
        Step(40);
        auto* screen = dynamic_cast<HistoryScene*>(Manager().GetCurrentScene());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Clicks a row's button where the row placed it; enlarge buttons report after their growth.
    void Press(HistoryDataParts& row, const char* name) {
        // The click lands 4 pixels inside the corner where the row placed the button, and forty
        // frames cover an enlarge button's growth.
        auto* button = dynamic_cast<Controls::Button*>(row.m_layout.FindPartContaining(name));
        ASSERT_NE(button, nullptr) << name;
        Click({static_cast<int>(button->m_x) + 4, static_cast<int>(button->m_y) + 4});
        Step(40);
    }
    static int PartVisible(HistoryDataParts& row, const std::string& name) {
        return row.m_layout.FindPart(name)->m_visible;
    }
    static Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }
    static Scenario::HistoryManager& History() { return *Scenario::HistoryManager::GetInstance(); }
};

TEST_F(HistorySceneTest, RowsShowTheEntriesAndScrollingKeepsTheFirstInRange) {
    PlayThreePages();
    const int played = History().GetCount();
    ASSERT_GE(played, 2);
    // A monologue entry goes in at index played, then plain entries up to ten in all, more than
    // the four rows hold.
    History().AddEntry("", "", "__monologue__", "", 0);
    for (int i = static_cast<int>(History().GetCount()); i < 10; ++i)
        History().AddEntry("line", "", "nobody", "s", i);
    HistoryScene& screen = OpenBacklog();
    EXPECT_NE(screen.m_objectManager.FindByName(Scenes::ScenarioScene::kBackdropName), nullptr)
        << "the play scene's picture lies behind";

    struct Case {
        const char* what;
        std::function<void()> act;
        int first;
    };
    // Ten entries in four rows open at 10 - 4 = 6, and page down there stays at 6. Page up moves
    // to 2, line up to 1, and a second page up would reach -3 but stops at 0. A wheel delta of
    // -120 scrolls one line down to 1, and +120 scrolls back to 0.
    const std::vector<Case> cases{
        {"opens on the last four", [] {}, 6},
        {"page down at the end", [&] { screen.OnPageDown(nullptr); }, 6},
        {"page up", [&] { screen.OnPageUp(nullptr); }, 2},
        {"line up", [&] { screen.OnLineUp(nullptr); }, 1},
        {"page up past the start", [&] { screen.OnPageUp(nullptr); }, 0},
        {"wheel down", [&] { screen.OnWheel(-120); }, 1},
        {"wheel up", [&] { screen.OnWheel(120); }, 0},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(screen.m_first, c.first) << c.what;
        // Row 0 always shows entry m_first, whatever moved it.
        EXPECT_EQ(screen.m_rows[0].m_entryNumber, c.first) << c.what;
    }

    // Row 0 shows the first page, row 1 the voiced one, the monologue row only its button.
    HistoryDataParts& first = screen.m_rows[0];
    EXPECT_EQ(first.m_speakerName, Sjis("灯守"));
    EXPECT_EQ(first.m_text, Sjis("あいうえお<br>"));
    EXPECT_EQ(first.m_nameShown, 1);
    EXPECT_EQ(PartVisible(first, "history_voice00"), 0) << "no voice";
    EXPECT_EQ(PartVisible(first, "history_return00"), 1);
    EXPECT_EQ(screen.m_rows[1].m_voiceName, "a001");
    EXPECT_EQ(PartVisible(screen.m_rows[1], "history_voice01"), 1);
    EXPECT_EQ(first.m_iconU, -1) << "an unknown speaker takes the fallback cell";
    EXPECT_EQ(screen.m_fallbackU, 16);
    // After the cases m_first is 0, so row played holds the monologue added at index played.
    HistoryDataParts& monologue = screen.m_rows[played];
    EXPECT_EQ(PartVisible(monologue, "history_monologue0" + std::to_string(played)), 1);
    EXPECT_EQ(PartVisible(monologue, "name_box"), 0);
}

TEST_F(HistorySceneTest, AVoiceReplaysAndAJumpBackRestoresThePageAndLeavesAMarker) {
    PlayThreePages();
    HistoryScene& screen = OpenBacklog();
    const int played = screen.m_entryCount;
    // The list opens at 0 here, so row n shows entry n.
    ASSERT_EQ(screen.m_first, 0);

    Press(screen.m_rows[1], HistoryDataParts::kVoiceButton);
    EXPECT_EQ(screen.m_lastVoice, "a001");
    EXPECT_TRUE(Audio::SoundManager::GetInstance()->IsLoaded("a001"));

    // Returning from row 0 restores the first page from its snapshot and leaves the backlog.
    Press(screen.m_rows[0], HistoryDataParts::kReturnButton);
    ASSERT_NE(Manager().GetCurrentScene(), &screen) << "back in the play";
    Step(2);
    AwaitPage();
    EXPECT_EQ(PageText().rfind(Sjis("あいうえお"), 0), 0u) << "the first page again";
    // The entries after the chosen one stay, then comes the marker.
    const int count = History().GetCount();
    ASSERT_GT(count, played);
    // Reads at most the last four entries and finds the marker at index played. With played 3 and
    // count 4, for example, from is 0 and the marker is entries[3].
    const int from = std::max(0, count - 4);
    std::vector<Scenario::HistoryEntry> entries;
    History().ReadPage(from, entries);
    ASSERT_GT(static_cast<int>(entries.size()), played - from);
    EXPECT_EQ(entries[played - from].name, HistoryDataParts::kSceneBackName);
    IO::SaveManager& saves = *IO::SaveManager::GetInstance();
    // The marker's snapshot slot is kFirstSnapshotId plus its entry index.
    EXPECT_EQ(saves.ValidateSlot(Scenario::HistoryManager::kFirstSnapshotId + played,
                                 IO::DataBaseManager::GetInstance()->m_history),
              IO::SaveState::kPresent)
        << "the marker has its own snapshot";

    HistoryScene& again = OpenBacklog();
    // The marker row shows history_rts1 in place of the text board.
    HistoryDataParts& marker = again.m_rows[played - again.m_first];
    EXPECT_EQ(PartVisible(marker, "history_rts1"), 1);
    EXPECT_EQ(PartVisible(marker, "history_text1"), 0);
}

TEST_F(HistorySceneTest, AnEntryWithoutASnapshotLeavesTheBacklogOpen) {
    PlayThreePages();
    const std::string page = PageText();
    HistoryScene& screen = OpenBacklog();
    // With that playdata row deleted, ReturnToEntry(0) reports false; the backlog stays current
    // and the play scene behind it keeps its page text.
    ASSERT_TRUE(IO::DataBaseManager::GetInstance()->m_history.Execute(
        "DELETE FROM playdata WHERE id = 500"));
    EXPECT_FALSE(screen.ReturnToEntry(0));
    Step(2);
    EXPECT_EQ(Manager().GetCurrentScene(), &screen);
    EXPECT_EQ(dynamic_cast<Scenes::ScenarioScene*>(screen.m_returnScene)
                  ->GetCurrentTextBox()
                  ->m_message.m_text,
              page);
}

TEST_F(HistorySceneTest, AMonologueOpensInItsWindowAndTheNextClickOnlyClosesIt) {
    PlayThreePages();
    History().AddEntry(Sjis("ひとりごと"), "", "__monologue__", "", 0);
    HistoryScene& screen = OpenBacklog();
    HistoryDataParts& row = screen.m_rows[3];
    // Row 3 holds the added monologue, and its button opens the text box with the entry's text.
    Press(row, HistoryDataParts::kMonologueButton);
    EXPECT_NE(screen.m_textBox.m_state, Objects::TextBox::kHidden);
    EXPECT_EQ(screen.m_textBox.m_message.m_text, Sjis("ひとりごと"));
    const int first = screen.m_first;
    // The wheel does not scroll while the window is up, and the next click only hides the window;
    // the backlog stays current.
    screen.OnWheel(120);
    EXPECT_EQ(screen.m_first, first) << "the wheel waits for the window";
    Step(40);
    Click({500, 50});
    Step(40);
    EXPECT_EQ(screen.m_textBox.m_state, Objects::TextBox::kHidden);
    EXPECT_EQ(Manager().GetCurrentScene(), &screen);
}

}  // namespace
}  // namespace ScenesTest
