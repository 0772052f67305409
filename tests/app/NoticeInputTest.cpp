// What the player presses while a notice is shown over the play, on the built sample game.
#include <string>

#include "app/GameWindowFixture.h"

namespace AppTest {
namespace {

constexpr int kKeyEnter = 0x1C;

class NoticeInputTest : public GameWindowFixture {};

// A quick save that fails on a save database held elsewhere is told. Keys still reach the play
// under the notice, which holds the play while it is shown: Enter pressed then turns the page
// once the notice has been answered, as it would have without it.
TEST_F(NoticeInputTest, AKeyPressedUnderANoticeTurnsThePageOnceItIsAnswered) {
    const auto page = [] { return Play()->GetCurrentTextBox()->m_message.m_text; };
    const std::string before = page();
    SQLite::Connection other;
    ASSERT_TRUE(other.Open(SaveDataFile()));
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
    Play()->m_pendingButton = "tbU_QSAVE";
    ASSERT_EQ(AwaitDialogOtherThan(""), "SaveBusy");
    Passes(3);  // the player reads it
    Platform::InjectKey(Window(), kKeyEnter, true);
    Pass();
    Platform::InjectKey(Window(), kKeyEnter, false);
    Passes(30);
    EXPECT_TRUE(page() == before) << "the page turned under the notice";
    QueueClick(kNotice);
    EXPECT_EQ(AwaitDialogOtherThan("SaveBusy"), "");
    other.Close();
    Passes(60);
    ASSERT_NE(Play(), nullptr);
    EXPECT_FALSE(page() == before) << "the key pressed under the notice was lost";
}

}  // namespace
}  // namespace AppTest
