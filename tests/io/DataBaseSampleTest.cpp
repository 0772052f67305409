// The sample game's databases against what the engine asks of them: every statement of the
// system compiles on them, the tables read by column position keep their positions, and
// the stores of this folder load and store on them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gamedata/TipsManager.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace {

using TestSupport::Exec;
using TestSupport::Sjis;

// Reads the whole script in binary from the sample/db folder under the source tree; a missing file
// yields an empty string, which SetUp rejects before any SQL runs.
std::string ReadSampleSql(const char* name) {
    const auto path = std::filesystem::path(TESSEL_SOURCE_DIR) / "sample" / "db" / name;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One table's expected shape: how many columns SELECT * returns, and for chosen zero-based
// positions the column name expected there.
struct Layout {
    const char* table;
    int columns;                                     // 0: not fixed
    std::vector<std::pair<int, const char*>> named;  // position, column
};

// Each test builds both databases afresh in memory from the sample scripts, so every test starts
// from the first-run state and nothing it stores reaches the files under sample/db.
class DataBaseSampleTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        // Pairs each connection with its script; an empty script, a failed open or failing SQL is
        // a fatal failure in SetUp, so the test body does not run against a half-built database.
        for (auto [connection, file] :
             {std::pair{&m_game, "gamedata.sql"}, std::pair{&m_save, "savedata.sql"}}) {
            const std::string sql = ReadSampleSql(file);
            ASSERT_FALSE(sql.empty()) << file;
            ASSERT_TRUE(connection->Open(":memory:"));
            Exec(*connection, sql);
        }
    }

    // Prepare returning null means the statement does not compile on this schema, for example a
    // missing table or column. The statements are only compiled, never stepped, so their
    // parameters stay unbound. Failures are non-fatal, so one run reports every bad statement.
    static void ExpectCompiles(SQLite::Connection& db, const std::vector<const char*>& sql) {
        for (const char* statement : sql) EXPECT_NE(db.Prepare(statement), nullptr) << statement;
    }

    static void ExpectLayouts(SQLite::Connection& db, const std::vector<Layout>& layouts) {
        for (const Layout& layout : layouts) {
            const auto query = db.Prepare(std::string("SELECT * FROM ") + layout.table);
            ASSERT_NE(query, nullptr) << layout.table;
            // A count of 0 skips this check, so extra columns are allowed while the listed
            // positions stay pinned. For example eventgraphicclick_rect may grow but must keep "x"
            // at 2 and "height" at 5.
            if (layout.columns) EXPECT_EQ(query->ColumnCount(), layout.columns) << layout.table;
            for (const auto& [position, column] : layout.named) {
                // Prepared once for each named position; parameter 1 takes the table name as text
                // and parameter 2 the position.
                const auto info = db.Prepare("SELECT name FROM pragma_table_info(?) WHERE cid = ?");
                std::string name;
                // The chain stops at the first call that fails. A position beyond the table's last
                // column gives no row, so Step fails and the ASSERT returns from ExpectLayouts,
                // skipping any layouts listed after this one.
                ASSERT_TRUE(info->BindText(1, layout.table) && info->BindInt(2, position) &&
                            info->Step() && info->ColumnText(0, name));
                EXPECT_EQ(name, column) << layout.table << " column " << position;
            }
        }
    }

    // Built from gamedata.sql; it is only read in these tests.
    SQLite::Connection m_game;
    SQLite::Connection m_save;
};

// Every statement here is a read, so the game database only needs each named table and column to
// exist. Their spelling and spacing are kept as written, for example the trailing space and the
// bracketed [order] column.
TEST_F(DataBaseSampleTest, GameDataHoldsEveryTableTheSystemReads) {
    ExpectCompiles(
        m_game,
        {
            "select * from bgm",
            "SELECT kanatype, kana, word, explain, variablename FROM tips",
            "select * from tips where kanatype = ? order by kana",
            "select count(*) from tips where kanatype = ?",
            "SELECT name, value FROM systemvariable",
            "SELECT key, value from keyvalue",
            "select variablename from tips",
            "select event_name from special_eventgraphic",
            "SELECT flag_name FROM special_subscenario_item",
            "SELECT name, value FROM playvariable",
            "select name, issave, isexchange, isskip from effect",
            "select * from parry_se",
            "select * from systemvoice",
            "SELECT voice FROM systemvoice where type = 6 order by random() limit 1",
            "select u, v from saveload_uv where is_quick_load = ? and type = ? order by [order]",
            "SELECT u, v FROM history WHERE name = ?",
            "SELECT * FROM andon where bgname = ?",
            "select * from eventgraphicclick_info where eventname = ? order by display_order",
            "SELECT count(distinct display_order) FROM eventgraphicclick_info where eventname = ?",
            "select imagefile from eventgraphicclick_info where eventname = ? and display_order = "
            "?",
            "select * from eventgraphicclick_rect where event_name = ? and display_order = ?",
            "select count(*) from eventgraphicclick_rect where event_name = ? and display_order = "
            "?",
            "select * from special_menu",
            "select * from special_information",
            "select (count(*)-1) / 10 from special_eventgraphic",
            "select * from special_eventgraphic order by [order] limit 0, 10 ",
            "SELECT event_name FROM special_eventgraphic where not is_movie = 1 and not "
            "event_name = 'complete'",
            "select * from special_sound order by [index]",
            "SELECT open_flags from special_voice_vol where character_id = ? and vol_id = ?",
            "select * from special_voice_vol where character_id = ? order by vol_id",
            "select * from special_voice_menu where character_id = ? and vol_id = ?",
            "select * from special_voice_character where voice_name = ?",
            "select * from special_subscenario_item where type = ?",
        });
    // These tables are read by column position, so only the listed positions are pinned. A table
    // with a count also keeps its width; andon, for example, needs exactly 12 columns with bgname
    // first.
    ExpectLayouts(
        m_game,
        {
            {"bgm", 0, {{0, "name"}, {1, "file"}}},
            {"tips",
             7,
             {{1, "kanatype"}, {2, "kana"}, {3, "word"}, {4, "explain"}, {5, "variablename"}}},
            {"parry_se", 0, {}},
            {"systemvoice", 2, {{0, "type"}, {1, "voice"}}},
            {"andon", 12, {{0, "bgname"}}},
            {"eventgraphicclick_info",
             8,
             {{1, "eventname"}, {2, "imagefile"}, {3, "display_order"}}},
            {"eventgraphicclick_rect",
             0,
             {{1, "event_name"}, {2, "x"}, {5, "height"}, {6, "sound"}}},
            {"special_menu", 23, {{1, "button"}, {2, "target"}, {3, "x1"}}},
            {"special_information", 10, {{0, "button"}, {1, "target"}, {2, "x1"}}},
            {"special_eventgraphic", 0, {{0, "event_name"}, {1, "is_movie"}}},
            {"special_sound", 12, {{1, "name"}, {2, "u"}, {3, "v"}, {4, "x1"}}},
            {"special_voice_vol", 7, {{2, "background"}, {5, "open_flags"}, {6, "face"}}},
            {"special_voice_menu", 5, {{3, "voice_name"}, {4, "title"}}},
            {"special_voice_character", 6, {{1, "kind"}, {2, "time"}, {5, "face"}}},
            {"special_subscenario_item", 0, {{0, "number"}, {1, "title"}, {2, "flag_name"}}},
        });
}

// The save database must take every write and read the system makes, including the full-row INSERT
// into playdata.
TEST_F(DataBaseSampleTest, SaveDataHoldsEveryTableTheSystemWrites) {
    ExpectCompiles(
        m_save,
        {
            "SELECT * FROM systemdata WHERE id = 0",
            "SELECT play, name FROM charactervoicedata",
            "UPDATE charactervoicedata SET play = ? WHERE name = ?",
            "INSERT INTO systemvariable (name, value) VALUES (?, ?)",
            "INSERT INTO keyvalue (key, value) VALUES (?, ?)",
            "select name from systemvariable where name like '%ED%'",
            "select scriptfile, scriptline, value from alreadyreaddata",
            "insert into alreadyreaddata (scriptfile, scriptline, value) values (?,?,?)",
            "INSERT INTO playdata VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            "SELECT savedate, day, route FROM playdata WHERE id = ? ",
            "SELECT count(id) FROM playdata WHERE id >= ? and id < ? ",
            "select id from playdata where id = ? ",
            "INSERT INTO playvariable (playdata_id, name, value) VALUES (?, ?, ?)",
            "INSERT INTO sounddata (playdata_id, filename, type, loop, is_pause) VALUES (?, ?, ?, "
            "?, "
            "?)",
            "SELECT filename, type, loop, is_pause FROM sounddata WHERE playdata_id = ?",
            "INSERT INTO objectdata (playdata_id, layer, type, name, alpha, x, y, faceindex, "
            "cheekindex, cheekvisible, offsetx, offsety, colorlefttop, colorleftbottom, "
            "colorrighttop, colorrightbottom) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            "SELECT layer, type, name, alpha, x, y, faceindex, cheekindex, cheekvisible, id, "
            "offsetx, offsety, colorlefttop, colorleftbottom, colorrighttop, colorrightbottom FROM "
            "objectdata WHERE playdata_id = ?",
            "INSERT INTO accessorydata (playdata_id, objectdata_id, jumpfile, jumpblock, movex, "
            "movey, startx, starty) VALUES (?,?,?,?,?,?,?,?)",
            "SELECT jumpfile, jumpblock, movex, movey, startx, starty FROM accessorydata WHERE "
            "playdata_id = ? AND objectdata_id = ?",
            "INSERT INTO animationdata (playdata_id, layer, name, visible, loop, play, "
            "objectdata_id, animindex, upper, colorlefttop, colorleftbottom, colorrighttop, "
            "colorrightbottom) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            "SELECT layer, name, visible, loop, play, animindex, upper, colorlefttop, "
            "colorleftbottom, colorrighttop, colorrightbottom FROM animationdata WHERE playdata_id "
            "= ? AND objectdata_id = ?",
            "INSERT INTO effectdata (playdata_id, position, classname, argument) VALUES (?,?,?,?)",
            "SELECT position, classname, argument FROM effectdata WHERE playdata_id = ?",
            "INSERT INTO waitingcommand (playdata_id, commandorder, time, name, argument) VALUES "
            "(?,?,?,?,?)",
            "SELECT time, name, argument FROM waitingcommand WHERE playdata_id = ? ORDER BY "
            "commandorder",
        });
    // Covers the range delete for each table that belongs to a save slot. playdata is keyed by its
    // own id and the others by playdata_id, giving for example "delete from playvariable where
    // playdata_id >= ? and playdata_id <= ?".
    for (const char* table : {"playdata", "playvariable", "objectdata", "accessorydata",
                              "animationdata", "sounddata", "effectdata", "waitingcommand"}) {
        const std::string key = std::string(table) == "playdata" ? "id" : "playdata_id";
        // The temporary string lives until the end of this full expression, so the pointer from
        // c_str stays valid through the ExpectCompiles call.
        ExpectCompiles(m_save, {(std::string("delete from ") + table + " where " + key +
                                 " >= ? and " + key + " <= ?")
                                    .c_str()});
    }
    // playdata's width of 19 matches the 19 placeholders of the INSERT INTO playdata compiled
    // above. savedate, day and route are pinned because they are the columns that the slot-summary
    // SELECT names.
    ExpectLayouts(m_save,
                  {
                      {"systemdata",
                       18,
                       {{0, "id"},
                        {1, "version"},
                        {2, "lastsaveid"},
                        {3, "lastquicksaveid"},
                        {4, "messagespeed"},
                        {13, "screenfade"},
                        {17, "voicebgmcontrol"}}},
                      {"playdata", 19, {{0, "id"}, {4, "savedate"}, {14, "day"}, {15, "route"}}},
                  });
}

// Runs each store's round trip on the first-run databases. The system variable manager is
// initialised from game data before the play variables, because the check after SetInt reads
// through it.
TEST_F(DataBaseSampleTest, TheStoresWorkOnTheSampleFirstRun) {
    Variable::SystemVariableManager system;
    ASSERT_TRUE(system.Initialize(m_game));
    EXPECT_TRUE(Variable::HasIntVariable(Sjis("辞書_灯籠流し"), &system));
    EXPECT_TRUE(Variable::HasIntVariable("EV01", &system));
    EXPECT_TRUE(Variable::HasIntVariable(Sjis("サブシナリオ01"), &system));
    // Save then Load on the same connection, so a written row that its reader cannot take back
    // fails here.
    ASSERT_TRUE(system.Save(m_save));
    ASSERT_TRUE(system.Load(m_save));

    Variable::Preference preference;
    ASSERT_TRUE(preference.Load(m_save));
    ASSERT_TRUE(preference.LoadCharacterVoices(m_save));
    // The last of the loaded character voices is expected to be named "Other".
    EXPECT_EQ(preference.GetCharacterVoiceName(preference.characterVoices.size() - 1), "Other");
    ASSERT_TRUE(preference.Save(m_save));
    ASSERT_TRUE(preference.SaveCharacterVoices(m_save));

    Variable::VariableManager variables;
    ASSERT_TRUE(variables.Initialize(m_game));
    // After the play variable フォト1 is set, the test expects the system variable フォトS1 to read 1,
    // so this checks the tie between the two managers on the sample tables.
    variables.SetInt(Sjis("フォト1"), 1);
    EXPECT_EQ(Variable::GetIntVariable(Sjis("フォトS1"), &system), 1);
    ASSERT_TRUE(variables.Save(m_save, 0));

    // The day and route flag names come from the settings and are set before Save. After slot 0 is
    // loaded back, flagValues["day"] is expected to hold 1.
    m_settings.m_systemSetting.dayFlagName = Sjis("日数");
    m_settings.m_systemSetting.routeFlagName = Sjis("ルート");
    Variable::PlayData play;
    ASSERT_TRUE(play.Save(m_save, 0, ""));
    ASSERT_TRUE(play.Load(m_save, 0));
    EXPECT_EQ(play.flagValues["day"], 1);

    // Tips load from game data; Find returns null for a word the tips table lacks, so this checks
    // a sample entry survived the load.
    GameData::TipsManager tips;
    ASSERT_TRUE(tips.Load(m_game));
    EXPECT_NE(tips.Find(Sjis("辞書_行灯")), nullptr);
}

}  // namespace
