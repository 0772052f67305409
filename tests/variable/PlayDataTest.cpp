/*
 * Tests PlayData, a save slot's row in the playdata table of an in-memory save database.
 * FormatSaveDate and ParseSaveDate convert between local time and a twelve-digit text date, and
 * Save stamps saveDate with that text. Save writes a slot id's row and Load reads it back by
 * column position. The fixture names the day and route flags in the settings and gives the day
 * variable the value 3, which must appear in the stored row.
 */
#include <gtest/gtest.h>

#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "variable/PlayData.h"
#include "variable/VariableManager.h"

namespace {

using TestSupport::Exec;
using TestSupport::Sjis;
using Variable::PlayData;

TEST(PlayDataDate, FormatsLocalTimeToTheMinute) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 3;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 59;
    // tm_mon counts from 0, so 6 prints as 07; seconds are dropped, leaving only minutes.
    EXPECT_EQ(PlayData::FormatSaveDate(local), "202407030905");
}

TEST(PlayDataDate, ParsesValidDatesAndRejectsOthersWithoutThrowing) {
    const struct {
        const char* text;
        // Only valid dates have a nonzero year, so year 0 marks a text that must be rejected.
        int year, month, day, hour, minute;  // year 0: rejected
    } cases[] = {
        {"202407030905", 2024, 7, 3, 9, 5},
        {"202402310000", 2024, 3, 2, 0, 0},  // 31 February passes and is normalised
        {"190001010000", 1900, 1, 1, 0, 0},
        {"189912312359", 0, 0, 0, 0, 0},
        {"202413010000", 0, 0, 0, 0, 0},
        {"202400010000", 0, 0, 0, 0, 0},
        {"202401320000", 0, 0, 0, 0, 0},
        {"202401012400", 0, 0, 0, 0, 0},
        {"202401010060", 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0},
        {"2024070309", 0, 0, 0, 0, 0},
        {"2024070309051", 0, 0, 0, 0, 0},
        {"2024-7030905", 0, 0, 0, 0, 0},
        {"20240703090x", 0, 0, 0, 0, 0},
    };
    // Accepted: exactly twelve digits with years from 1900. 2024 is a leap year, so 31 February is
    // two days past 29 February and becomes 2 March. Rejected: month 13 or 0, day 32, hour 24,
    // minute 60, 1899, the wrong length and any non-digit.
    for (const auto& c : cases) {
        const auto time = PlayData::ParseSaveDate(c.text);
        if (!c.year) {
            EXPECT_FALSE(time) << c.text;
            continue;
        }
        ASSERT_TRUE(time) << c.text;
        std::tm local{};
        // The parsed time_t is turned back into local fields, so ParseSaveDate must read the text
        // as local time.
        localtime_r(&*time, &local);
        EXPECT_EQ(local.tm_year + 1900, c.year) << c.text;
        EXPECT_EQ(local.tm_mon + 1, c.month) << c.text;
        EXPECT_EQ(local.tm_mday, c.day) << c.text;
        EXPECT_EQ(local.tm_hour, c.hour) << c.text;
        EXPECT_EQ(local.tm_min, c.minute) << c.text;
    }
}

class PlayDataTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_save.Open(":memory:"));
        Exec(m_save, TestSupport::kSaveSchema);
        m_settings.m_systemSetting.dayFlagName = Sjis("日数");
        m_settings.m_systemSetting.routeFlagName = Sjis("ルート");
        m_variables.intVariables.Add(Sjis("日数"), 3);
    }

    int Rows(int id) {
        const auto query = m_save.Prepare("SELECT count(*) FROM playdata WHERE id = ?");
        query->BindInt(1, id);
        // -1 means the count query returned no row at all, which differs from 0 matching rows.
        return query->Step() ? query->ColumnInt(0) : -1;
    }
    std::string StoredRow(int id) {
        const auto query = m_save.Prepare("SELECT * FROM playdata WHERE id = ?");
        query->BindInt(1, id);
        std::string row, text;
        if (query->Step())
            for (int c = 0; c < query->ColumnCount(); ++c)
                row += (query->ColumnText(c, text) ? text : "?") + "|";
        return row;
    }

    SQLite::Connection m_save;
    Variable::VariableManager m_variables;
    PlayData m_data;
};

TEST_F(PlayDataTest, EveryFieldRoundTripsByColumnPosition) {
    m_data.scriptName = Sjis("第一話_川辺");
    m_data.scriptLine = 120;
    m_data.reservedA = 1;
    m_data.reservedB = 2;
    m_data.familyName = Sjis("灯野");
    m_data.firstName = Sjis("ソウタ");
    m_data.reservedC = 3;
    m_data.reservedD = 4;
    m_data.eventGraphicName = "EV01";
    m_data.jumpOff = 1;
    m_data.ifResult = 1;
    m_data.clickableEventGraphic = 2;
    m_data.inSelectItem = 1;
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(m_data.Save(m_save, 5, Sjis("通常ウィンドウ")));
    ASSERT_TRUE(m_data.Save(m_save, 5, Sjis("通常ウィンドウ")));
    // A second Save to the same id replaces the row instead of adding one.
    EXPECT_EQ(Rows(5), 1);
    // The day comes from the play variable the settings name; a missing route gives 0.
    EXPECT_EQ(StoredRow(5), Sjis("5|0|第一話_川辺|120|") + m_data.saveDate +
                                Sjis("|1|2|灯野|ソウタ|3|4|EV01|1|1|3|0|通常ウィンドウ|2|1|"));
    const auto saved = PlayData::ParseSaveDate(m_data.saveDate);
    ASSERT_TRUE(saved);
    // The stamp is taken when Save runs; the two-minute window covers the cut seconds and a minute
    // boundary passing during the test.
    EXPECT_LE(std::abs(std::difftime(*saved, before)), 120.0);

    const std::string date = m_data.saveDate;
    // Reset, then set fields away from their saved values, so each check below proves that Load
    // wrote the field.
    m_data.Reset();
    m_data.clickableEventGraphic = 0;
    m_data.inSelectItem = 0;
    m_data.flagValues["day"] = 0;
    ASSERT_TRUE(m_data.Load(m_save, 5));
    EXPECT_EQ(m_data.scriptName, Sjis("第一話_川辺"));
    EXPECT_EQ(m_data.scriptLine, 120);
    EXPECT_EQ(m_data.saveDate, date);
    EXPECT_EQ(
        m_data.reservedA + m_data.reservedB * 10 + m_data.reservedC * 100 + m_data.reservedD * 1000,
        4321);
    EXPECT_EQ(m_data.firstName, Sjis("ソウタ"));
    EXPECT_EQ(m_data.eventGraphicName, "EV01");
    EXPECT_EQ(m_data.jumpOff + m_data.ifResult, 2);
    // The day flag comes back from the stored column even though it was set to 0 just before Load.
    EXPECT_EQ(m_data.flagValues["day"], 3);
    EXPECT_EQ(m_data.flagValues["route"], 0);
    EXPECT_EQ(m_data.sceneStrings["textboxname"], Sjis("通常ウィンドウ"));
    EXPECT_EQ(m_data.clickableEventGraphic, 2);
    EXPECT_EQ(m_data.inSelectItem, 1);
}

TEST_F(PlayDataTest, NamesStoredAsTypedAreCleanedAsTheNameFieldsCleanThem) {
    // The full-width at sign and the ASCII characters '<', '>' and '/' each become the two-byte
    // "・" shown in the expected value.
    EXPECT_EQ(PlayData::CleanName(Sjis("ソ＠<>/")), Sjis("ソ・・・・"));
    // A second byte followed by a first that together read as "＠" is no "＠".
    EXPECT_EQ(PlayData::CleanName("\x88\x81\x97\x40"), "\x88\x81\x97\x40");

    // An earlier build stored them as typed: put into a script line they would be markup.
    m_data.familyName = Sjis("＠灯//");
    m_data.firstName = Sjis("<3");
    ASSERT_TRUE(m_data.Save(m_save, 5, "dialogue"));
    // The names are stored as given and only cleaned on Load.
    ASSERT_TRUE(m_data.Load(m_save, 5));
    EXPECT_EQ(m_data.familyName, Sjis("・灯・・"));
    EXPECT_EQ(m_data.firstName, Sjis("・3"));
}

TEST_F(PlayDataTest, LoadingAMissingRowReportsItAndChangesNothing) {
    StartLog();
    m_data.scriptName = "keep";
    // A missing row makes Load fail, log the slot id and leave every field as it was.
    EXPECT_FALSE(m_data.Load(m_save, 5));
    EXPECT_TRUE(Logged("no playdata(5)"));
    EXPECT_EQ(m_data.scriptName, "keep");
}

TEST_F(PlayDataTest, AnAbortedSaveKeepsTheOldRow) {
    m_data.scriptName = "old";
    ASSERT_TRUE(m_data.Save(m_save, 9, ""));
    const std::string stored = StoredRow(9);
    // The trigger aborts every insert into playdata, so the second Save fails inside the database.
    Exec(m_save,
         "CREATE TRIGGER abort_save BEFORE INSERT ON playdata "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    m_data.scriptName = "new";
    StartLog();
    EXPECT_FALSE(m_data.Save(m_save, 9, ""));
    EXPECT_TRUE(Logged("playdata serialize error(9)"));
    // The failed Save leaves the earlier row for slot 9 in place.
    EXPECT_EQ(StoredRow(9), stored);
}

}  // namespace
