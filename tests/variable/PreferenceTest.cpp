/*
 * Tests Preference, which keeps the option values in row 0 of systemdata and one play switch per
 * name in charactervoicedata. Load and Save move the option fields by column position,
 * LoadCharacterVoices and SaveCharacterVoices move the switches in table order, and Reset restores
 * option defaults. Restart builds a fresh instance each time, so a check after Save sees only what
 * the database holds. The failure tests show that a failed Load stops later Saves and that a
 * failed write leaves the tables as they were.
 */
#include <gtest/gtest.h>

#include <optional>

#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "variable/Preference.h"

namespace {

using TestSupport::Exec;
using TestSupport::Sjis;
using Variable::Preference;

class PreferenceTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_db.Open(":memory:"));
        Exec(m_db, TestSupport::kSaveSchema);
        Exec(m_db,
             "INSERT INTO charactervoicedata VALUES ('ミナ', 1), ('ユイ', 0), "
             "('ソウタ&カイ', 1), ('Other', 1)");
    }

    // A fresh instance, as after a restart.
    Preference& Restart() {
        m_preference.reset();
        return m_preference.emplace();
    }

    std::string StoredRow() {
        const auto query = m_db.Prepare("SELECT * FROM systemdata");
        std::string row;
        while (query->Step())
            for (int c = 0; c < query->ColumnCount(); ++c)
                row += std::to_string(query->ColumnInt(c)) + ",";
        return row;
    }
    std::string StoredVoices() {
        const auto query = m_db.Prepare("SELECT name, play FROM charactervoicedata");
        std::string voices, name;
        // The loop also stops at the first row whose name cannot be read as text.
        while (query->Step() && query->ColumnText(0, name))
            voices += name + "=" + std::to_string(query->ColumnInt(1)) + ";";
        return voices;
    }

    SQLite::Connection m_db;
    std::optional<Preference> m_preference;
};

TEST_F(PreferenceTest, OptionsRoundTripThroughRowZero) {
    // The stored version is 7, but Save writes 0, as the expected row below shows.
    Exec(m_db, "UPDATE systemdata SET version = 7");
    Preference& first = Restart();
    ASSERT_TRUE(first.Load(m_db));
    EXPECT_EQ(first.messagespeed, 2);
    int value = 10;
    // Sixteen fields get 10 to 25 in declaration order, so each number in the stored row shows
    // which column a field went to.
    for (int* field :
         {&first.lastsaveid, &first.lastquicksaveid, &first.messagespeed, &first.automodespeed,
          &first.skipmode, &first.jumpmode, &first.selectstop, &first.fullscreen,
          &first.heroinefacevisible, &first.cursorautomode, &first.designcursor, &first.screenfade,
          &first.bgmvolume, &first.sevolume, &first.voicevolume, &first.voicebgmcontrol})
        *field = value++;
    // Save writes the values as they are in memory: automodespeed 13 and the volumes 22 to 24 are
    // stored unchanged even though they lie outside the steps that Load maps them to.
    ASSERT_TRUE(first.Save(m_db));
    // Column positions are the format: id, version (written 0), then the fields in order.
    EXPECT_EQ(StoredRow(), "0,0,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,");

    Preference& second = Restart();
    ASSERT_TRUE(second.Load(m_db));
    EXPECT_EQ(second.lastsaveid, 10);
    // designcursor is not mapped to a step on Load, so 20 comes back unchanged.
    EXPECT_EQ(second.designcursor, 20);
    EXPECT_EQ(second.voicebgmcontrol, 25);
}

TEST_F(PreferenceTest, VoiceSwitchesRoundTripInTableOrder) {
    Preference& first = Restart();
    ASSERT_TRUE(first.LoadCharacterVoices(m_db));
    ASSERT_EQ(first.characterVoices.size(), 4u);
    EXPECT_EQ(first.GetCharacterVoiceName(0), Sjis("ミナ"));
    EXPECT_EQ(first.GetCharacterVoiceName(2), Sjis("ソウタ&カイ"));
    // The switch of the second row (index 1) was stored as 0.
    EXPECT_EQ(first.characterVoices[1]->play, 0);
    // Indexes outside 0 to size - 1 give an empty name instead of failing.
    for (const int index : {-1, 4}) EXPECT_EQ(first.GetCharacterVoiceName(index), "") << index;

    first.characterVoices[0]->play = 0;
    first.characterVoices[1]->play = 1;
    first.Reset();  // keeps the switches
    ASSERT_TRUE(first.SaveCharacterVoices(m_db));
    // The switches come back in table order, with the first two swapped from their loaded values.
    EXPECT_EQ(StoredVoices(), Sjis("ミナ=0;ユイ=1;ソウタ&カイ=1;Other=1;"));

    Exec(m_db, "DELETE FROM charactervoicedata");
    Preference& empty = Restart();
    // An empty table still loads successfully and leaves no switches.
    ASSERT_TRUE(empty.LoadCharacterVoices(m_db));
    EXPECT_TRUE(empty.characterVoices.empty());
    EXPECT_EQ(empty.GetCharacterVoiceName(0), "");
}

TEST_F(PreferenceTest, ResetRestoresOptionsButKeepsSaveIds) {
    Preference& preference = Restart();
    preference.messagespeed = 0;
    preference.bgmvolume = 6;
    preference.voicebgmcontrol = 0;
    preference.lastsaveid = 42;
    preference.lastquicksaveid = 150;
    // The defaults are messagespeed 2, bgmvolume 3 and voicebgmcontrol 1; the last save and
    // quick-save ids are not options and stay as they were.
    preference.Reset();
    EXPECT_EQ(preference.messagespeed, 2);
    EXPECT_EQ(preference.bgmvolume, 3);
    EXPECT_EQ(preference.voicebgmcontrol, 1);
    EXPECT_EQ(preference.lastsaveid, 42);
    EXPECT_EQ(preference.lastquicksaveid, 150);
}

TEST_F(PreferenceTest, VolumeStepsGiveTheirLevelsAndStayInsideTheTable) {
    const struct {
        int step;
        double level;
    } cases[] = {{0, 0.01}, {3, 0.61}, {4, 0.71}, {5, 0.81}, {6, 1.0}, {-3, 0.01}, {99, 1.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Preference::GetVolumeLevel(c.step), c.level);
}

// A damaged or hand-edited row: each volume and the auto-mode speed is read as the nearest
// step the options screen has, and that step is what the next store writes.
TEST_F(PreferenceTest, AStepOutsideTheScreensStepsIsReadAsTheNearestOne) {
    const struct {
        const char* stored;
        int volume;
        int autoSpeed;
    } cases[] = {
        {"999", 6, 2},
        {"7", 6, 2},
        {"-5", 0, 0},
        {"2.6", 3, 2},
        {"2.4", 2, 2},
        {"4", 4, 2},
        {"1", 1, 1},
        {"0", 0, 0},
        // -1 and 6 when cut to 32 bits.
        {"4294967295", 6, 2},
        {"-4294967290", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string value = c.stored;
        Exec(m_db, "UPDATE systemdata SET automodespeed = " + value + ", bgmvolume = " + value +
                       ", sevolume = " + value + ", voicevolume = " + value);
        Preference& preference = Restart();
        ASSERT_TRUE(preference.Load(m_db));
        EXPECT_EQ(preference.bgmvolume, c.volume);
        EXPECT_EQ(preference.sevolume, c.volume);
        EXPECT_EQ(preference.voicevolume, c.volume);
        EXPECT_EQ(preference.automodespeed, c.autoSpeed);
        // After Load has mapped the values, Save writes the mapped steps, so the damaged values do
        // not persist.
        ASSERT_TRUE(preference.Save(m_db));
        const auto stored =
            m_db.Prepare("SELECT automodespeed, bgmvolume, sevolume, voicevolume FROM systemdata");
        ASSERT_TRUE(stored && stored->Step());
        EXPECT_EQ(stored->ColumnInt(0), c.autoSpeed);
        for (int column = 1; column <= 3; ++column)
            EXPECT_EQ(stored->ColumnInt(column), c.volume) << column;
    }
}

TEST_F(PreferenceTest, SavingWithoutRowZeroReportsFailure) {
    Preference& preference = Restart();
    ASSERT_TRUE(preference.Load(m_db));
    Exec(m_db, "DELETE FROM systemdata");
    // Save updates row 0 and fails when that row is gone rather than creating a new one.
    EXPECT_FALSE(preference.Save(m_db));
}

TEST_F(PreferenceTest, AFailedLoadNeverStoresDefaultsOverTheOptions) {
    StartLog();
    Exec(m_db, "UPDATE systemdata SET messagespeed = 0, bgmvolume = 6");
    const std::string stored = StoredRow();
    // Never opened, so any query on it fails.
    SQLite::Connection broken;  // as a save database that could not be read
    Preference& preference = Restart();
    EXPECT_FALSE(preference.Load(broken));
    EXPECT_TRUE(Logged("preference deserialize error"));
    EXPECT_EQ(preference.messagespeed, 2);  // the defaults stay in memory
    // After the failed Load this Save is refused, so the stored messagespeed 0 and bgmvolume 6 are
    // not replaced by the in-memory defaults.
    EXPECT_FALSE(preference.Save(m_db));    // shutdown
    EXPECT_EQ(StoredRow(), stored);

    // A table of another shape is no options row either.
    SQLite::Connection stale;
    ASSERT_TRUE(stale.Open(":memory:"));
    Exec(stale,
         "CREATE TABLE systemdata (id, version, lastsaveid); INSERT INTO systemdata "
         "VALUES (0, 0, 5)");
    EXPECT_FALSE(Restart().Load(stale));
}

TEST_F(PreferenceTest, AnAbortedWriteLeavesTheStoredOptionsAndSwitchesUnchanged) {
    Preference& preference = Restart();
    ASSERT_TRUE(preference.Load(m_db));
    ASSERT_TRUE(preference.LoadCharacterVoices(m_db));
    const std::string row = StoredRow();
    const std::string voices = StoredVoices();
    // Every update of systemdata aborts, while in charactervoicedata only the row of the second
    // name aborts; the first row is updated before that failure in table order.
    Exec(m_db,
         "CREATE TRIGGER no_options BEFORE UPDATE ON systemdata "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
         "CREATE TRIGGER no_yui BEFORE UPDATE ON charactervoicedata WHEN old.name = 'ユイ' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");

    preference.messagespeed = 0;
    // Every switch is flipped, so any row that was written would show in the comparison below.
    for (const auto& voice : preference.characterVoices) voice->play = 1 - voice->play;
    EXPECT_FALSE(preference.Save(m_db));
    EXPECT_FALSE(preference.SaveCharacterVoices(m_db));
    EXPECT_EQ(StoredRow(), row);
    EXPECT_EQ(StoredVoices(), voices);  // the switch written before the failure is undone too
    // Depth 0 shows that both failed saves closed the transactions they opened.
    EXPECT_EQ(m_db.GetTransactionDepth(), 0);
}

}  // namespace
