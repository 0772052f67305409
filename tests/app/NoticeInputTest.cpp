// What the player presses while a notice is shown over the play, on the built sample game.
#include <string>

#include "app/GameWindowFixture.h"

namespace AppTest {
namespace {

constexpr int kKeyEnter = 0x1C;

class NoticeInputTest : public GameWindowFixture {};

// A quick save that fails on a save database held elsewhere is told; Enter pressed while the
// notice is shown is not kept for the page under it, which stays once the notice is read.
TEST_F(NoticeInputTest, AKeyPressedUnderANoticeDoesNotTurnThePage) {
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
    Passes(3);
    QueueClick(kNotice);
    EXPECT_EQ(AwaitDialogOtherThan("SaveBusy"), "");
    other.Close();
    Passes(60);
    ASSERT_NE(Play(), nullptr);
    EXPECT_TRUE(page() == before) << "the play went on to the next page";

    // The same key without a notice turns the page: the key was heard, not lost.
    Platform::InjectKey(Window(), kKeyEnter, true);
    Pass();
    Platform::InjectKey(Window(), kKeyEnter, false);
    Passes(60);
    EXPECT_FALSE(page() == before) << "the key was not heard";
}

}  // namespace
}  // namespace AppTest
