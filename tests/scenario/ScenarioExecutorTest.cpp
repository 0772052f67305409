/*
 * Checks how delayed commands survive a save and a load through an in-memory SQLite database built
 * from the save schema, under a hand-stepped clock that starts at 5000. A save writes each pending
 * command under a save id. A load replaces whatever the executor still holds and restarts every
 * delay in full at the load time. Stored delays outside the int range are clamped, and a missing
 * table makes both calls fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "scenario/ScenarioExecutor.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"

namespace {

using Scenario::Element;
using Scenario::ScenarioExecutor;
using TestSupport::Sjis;

class ScenarioExecutorTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        StartLog();
        ASSERT_TRUE(m_db.Open(":memory:"));
        TestSupport::Exec(m_db, TestSupport::kSaveSchema);
    }
    static Element MakeElement(const std::string& name, const std::string& attribute,
                               const std::string& value) {
        Element element(name, 12);
        element.SetAttribute(attribute, value);
        element.SetAttribute("time", "1000");
        return element;
    }

    SQLite::Connection m_db;
    Platform::ManualClock m_clock{5000};
};

TEST_F(ScenarioExecutorTest, DelayedCommandsComeBackInOrderWithTheirDelaysAsWritten) {
    ScenarioExecutor saved;
    saved.AddWaitCommand(MakeElement("se", "name", Sjis("鐘の音")), 1000);
    saved.AddWaitCommand(MakeElement("set", "object", Sjis("教室.png")), 250);
    saved.AddWaitCommand(MakeElement("camera", "action", "zoom"), 0);
    // Saved 400 ms into the bell's 1000 ms delay, with the picture overdue.
    m_clock.Advance(400);
    // The saved bell has 600 ms left and the picture is 150 ms overdue.
    ASSERT_TRUE(saved.SaveWaitingCommands(m_db, 7));
    // A row without a name, as an earlier build wrote one for the page's time.
    TestSupport::Exec(m_db, "INSERT INTO waitingcommand VALUES (7, -1, 150, '', '');");

    m_clock.Advance(10000);
    ScenarioExecutor loaded;
    // A load does not merge with what the executor already holds: this bgm is gone afterwards.
    loaded.AddWaitCommand(Element("bgm"), 5);  // of the play being left: dropped
    ASSERT_TRUE(loaded.LoadWaitingCommands(m_db, 7));
    const auto& commands = loaded.GetWaitCommands();
    ASSERT_EQ(commands.size(), 3u);
    auto command = commands.begin();
    EXPECT_EQ(command->element.name, "se");
    EXPECT_EQ(command->element.GetAttribute("name"), Sjis("鐘の音"));
    EXPECT_EQ(command->element.GetAttribute("time"), "1000");
    // The 400 ms that had passed before the save do not shorten the loaded delay.
    EXPECT_EQ(command->delay, 1000) << "the delay as written, in full from the load";
    EXPECT_EQ(command->start, m_clock.Now());
    ++command;
    EXPECT_EQ(command->element.GetAttribute("object"), Sjis("教室.png"));
    EXPECT_EQ(command->delay, 250);
    EXPECT_EQ(command->start, m_clock.Now());
    ++command;
    EXPECT_EQ(command->element.name, "camera");
    EXPECT_EQ(command->element.line, 0);
    EXPECT_EQ(command->delay, 0);
    // What is delayed after the load starts when it is set.
    m_clock.Advance(30);
    loaded.AddWaitCommand(Element("se"), 1000);
    EXPECT_EQ(commands.back().start, m_clock.Now());
}

// -50 loads as 0, 99999999999 as 2147483647, and the text 'x' as 0, in the order stored.
TEST_F(ScenarioExecutorTest, StoredDelaysAreKeptInsideTheIntRange) {
    TestSupport::Exec(m_db,
                      "INSERT INTO waitingcommand VALUES (3, 0, -50, 'se', ''), "
                      "(3, 1, 99999999999, 'se', ''), (3, 2, 'x', 'se', '');");
    ScenarioExecutor loaded;
    ASSERT_TRUE(loaded.LoadWaitingCommands(m_db, 3));
    std::vector<int> delays;
    for (const auto& command : loaded.GetWaitCommands()) delays.push_back(command.delay);
    EXPECT_EQ(delays, (std::vector<int>{0, 2147483647, 0}));
}

TEST_F(ScenarioExecutorTest, AnUnreadableTableReportsFailureAndLeavesNothingPending) {
    ScenarioExecutor executor;
    executor.AddWaitCommand(Element("se"), 100);
    TestSupport::Exec(m_db, "DROP TABLE waitingcommand;");
    // With the table dropped, the save fails, the load fails and clears the pending se, and the
    // failure is logged with save id 1.
    EXPECT_FALSE(executor.SaveWaitingCommands(m_db, 1));
    EXPECT_FALSE(executor.LoadWaitingCommands(m_db, 1));
    EXPECT_TRUE(executor.GetWaitCommands().empty());
    EXPECT_TRUE(Logged("scenario executor deserialize error(1)"));
}

}  // namespace
