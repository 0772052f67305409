// The save database held by another program (a second copy of the game, a backup tool) while the
// player uses the options screen of the built sample game: each thing the player does holds the
// game for one wait at most, however many stores it makes.
#include <string>

#include "app/GameWindowFixture.h"

namespace AppTest {
namespace {

// Where the sample's options screen has these options.
constexpr Input::Point kCursorOn{328, 308}, kCursorOff{390, 310}, kMessageSlow{444, 148};
constexpr int kOneWait = TestSupport::ShortBusyTimeout::kMilliseconds;

class OneWaitTest : public GameWindowFixture {
protected:
    Scenes::ConfigScene* OpenOptions() {
        if (!Play()) return nullptr;
        Play()->m_pendingButton = "tbD_CONFIG";
        return Await<Scenes::ConfigScene>();
    }
    // The options report a click once their button's enlarge animation has run.
    void Press(Input::Point at) {
        Click(at);
        Passes(40);
    }
};

// An option that stores at once (three stores), the save question answered and the notice that
// it could not be stored read, and a close of the window answered yes on the options screen
// (the end's stores, then the screen's own as it is finalised): one wait each, and the quit's
// failure told in one box.
TEST_F(OneWaitTest, EachThingThePlayerDoesOnTheOptionsScreenWaitsOnce) {
    Scenes::ConfigScene* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    SQLite::Connection other;
    ASSERT_TRUE(other.Open(SaveDataFile()));
    ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
    TestSupport::CountedLockWaits waits;

    const int cursor = options->m_groups[Scenes::ConfigScene::kCursor].GetSelected();
    Press(cursor == 0 ? kCursorOff : kCursorOn);
    ASSERT_NE(options->m_groups[Scenes::ConfigScene::kCursor].GetSelected(), cursor);
    EXPECT_EQ(waits.Take(), kOneWait) << "a click on an option that stores at once";

    Press(kMessageSlow);
    Click({20, 20}, 1);  // back, with a change: asked whether to keep it
    ASSERT_EQ(AwaitDialogOtherThan(""), Scenes::ConfigScene::kAskSaveDialog);
    QueueClick(kYes);
    ASSERT_EQ(AwaitDialogOtherThan(Scenes::ConfigScene::kAskSaveDialog),
              Scenes::ConfigScene::kSaveFailedDialog);
    EXPECT_EQ(waits.Take(), kOneWait) << "yes to keeping the options";
    Passes(3);
    QueueClick(kNotice);
    EXPECT_EQ(AwaitDialogOtherThan(Scenes::ConfigScene::kSaveFailedDialog), "");
    ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr) << "the screen is left";
    EXPECT_EQ(waits.Take(), 0) << "the notice read: the options are not stored again";

    options = OpenOptions();
    ASSERT_NE(options, nullptr);
    Frame().PostClose();  // the window's close box, or alt+F4
    ASSERT_EQ(AwaitDialogOtherThan(""), "GameEnd");
    QueueClick(kYes);
    for (int i = 0; i < 120 && Alive(); ++i) Pass();
    ASSERT_FALSE(Alive());
    EXPECT_EQ(waits.Take(), kOneWait) << "the quit";
    EXPECT_EQ(m_boxes.size(), 1u) << "the end's stores told once";
    m_boxes.clear();
}

}  // namespace
}  // namespace AppTest
