#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "effects/FloatingEffect.h"
#include "effects/ShakeEffect.h"
#include "io/SaveFixture.h"
#include "platform/clock.h"
#include "scenario/ScriptFile.h"
#include "sqlite/Transaction.h"
#include "variable/SystemVariableManager.h"

namespace {

namespace fs = std::filesystem;
using SaveTest::CountRows;
using SaveTest::DumpSave;
using TestSupport::Exec;

class SaveManagerTest : public SaveTest::SaveFixture {
protected:
    IO::SaveManager& Saves() { return m_world.m_saves; }
    void NewScene() { m_world.m_scene = std::make_unique<Scenes::ScenarioScene>(); }
    void WriteCurrentThumbnail(const std::string& bytes) {
        m_folder.Write(fs::relative(m_world.SaveFolder() / "thumbnail.tse", m_folder.Path()),
                       bytes);
    }
    bool SaveFolderHolds(const std::string& suffix) {
        for (const auto& entry : fs::directory_iterator(m_world.SaveFolder()))
            if (entry.path().string().ends_with(suffix)) return true;
        return false;
    }
};

TEST_F(SaveManagerTest, SavingTwiceToOneIdLeavesExactlyOneSetOfRows) {
    m_world.Populate(1);
    ASSERT_TRUE(Saves().Save(3, m_world.Scene()));
    ASSERT_TRUE(Saves().Save(3, m_world.Scene()));

    // Background, two characters, the accessory and the event picture; the characters' three
    // animations each and the accessory's two parts; one effect and one delayed command.
    const std::pair<const char*, int> expected[] = {
        {"playdata", 1},      {"playvariable", 2}, {"objectdata", 5},     {"accessorydata", 1},
        {"animationdata", 8}, {"effectdata", 1},   {"waitingcommand", 1},
    };
    for (const auto& [table, count] : expected) {
        const std::string key = std::string(table) == "playdata" ? "id" : "playdata_id";
        EXPECT_EQ(CountRows(m_world.Save(), table, key + " = 3"), count) << table;
    }
    EXPECT_EQ(CountRows(m_world.Save(), "objectdata"), 5);
    EXPECT_EQ(CountRows(m_world.Save(), "animationdata"), 8);
}

TEST_F(SaveManagerTest, AFailingWriterKeepsThePreviousSaveWholeAndReportsFailure) {
    const char* triggers[] = {
        "BEFORE INSERT ON waitingcommand", "BEFORE INSERT ON playdata",
        "BEFORE INSERT ON playvariable",   "BEFORE INSERT ON objectdata",
        "BEFORE INSERT ON accessorydata",  "BEFORE INSERT ON animationdata",
        "BEFORE INSERT ON effectdata",     "BEFORE DELETE ON objectdata",
    };
    int id = 0;
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        NewScene();
        m_world.Populate(1);
        WriteCurrentThumbnail("old picture");
        ASSERT_TRUE(Saves().Save(id, m_world.Scene()));
        const std::string before = DumpSave(m_world.Save(), id);
        m_world.m_options.lastsaveid = 99;

        Exec(m_world.Save(), std::string("CREATE TRIGGER fail ") + trigger +
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        m_world.Populate(2);
        WriteCurrentThumbnail("new picture");
        EXPECT_FALSE(Saves().Save(id, m_world.Scene()));
        Exec(m_world.Save(), "DROP TRIGGER fail;");

        EXPECT_EQ(DumpSave(m_world.Save(), id), before);
        EXPECT_EQ(IoTest::ReadBytes(m_world.ThumbnailFile(id)), "old picture");
        EXPECT_EQ(m_world.m_options.lastsaveid, 99);
        EXPECT_EQ(m_world.Save().GetTransactionDepth(), 0);
        EXPECT_EQ(Saves().ValidateSlot(id, m_world.Save()), IO::SaveState::kPresent);
        ++id;
    }
    EXPECT_TRUE(Logged("save error(0)"));
}

// Where a save or its checks can fail with an earlier save in the slot: the save is refused,
// a check that cannot run is an error and never "no save", nothing of the earlier save goes,
// and the play on screen stays as it is.
TEST_F(SaveManagerTest, FailuresNeverReplaceOrDeleteTheEarlierSave) {
    SQLite::Connection other;
    // The first save stages its picture under token 1, the ones that fail under token 2.
    const fs::path blocked = IO::SaveManager::GetStagedThumbnailPath(m_world.ThumbnailFile(0), 2);
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::function<void()> mend;
        IO::SaveState check;  // what the slot's check says meanwhile
    };
    const Case cases[] = {
        {"a database locked by another process",
         [&] {
             ASSERT_TRUE(
                 other.Open(*Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath())));
             ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
         },
         [&] { other.Close(); }, IO::SaveState::kError},
        {"a query that errors",
         [&] { Exec(m_world.Save(), "ALTER TABLE playdata RENAME TO kept;"); },
         [&] { Exec(m_world.Save(), "ALTER TABLE kept RENAME TO playdata;"); },
         IO::SaveState::kError},
        {"a picture that cannot be written", [&] { fs::create_directory(blocked); },
         [&] { fs::remove(blocked); }, IO::SaveState::kPresent},
    };
    m_world.Populate(1);
    WriteCurrentThumbnail("old picture");
    ASSERT_TRUE(Saves().Save(0, m_world.Scene()));
    const std::string before = DumpSave(m_world.Save(), 0);
    m_world.Populate(2);
    WriteCurrentThumbnail("new picture");
    const int entries = m_world.m_history.GetCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.fail();
        EXPECT_EQ(Saves().ValidateSlot(0, m_world.Save()), c.check);
        EXPECT_FALSE(Saves().Save(0, m_world.Scene()));
        if (c.check == IO::SaveState::kError) {
            EXPECT_FALSE(Saves().LoadSlot(0, m_world.Scene()));
            EXPECT_NE(m_world.Layers().FindByName("bg2.png"), nullptr) << "the play stays";
            EXPECT_EQ(m_world.m_history.GetCount(), entries);
        }
        c.mend();
        EXPECT_EQ(DumpSave(m_world.Save(), 0), before);
        EXPECT_EQ(IoTest::ReadBytes(m_world.ThumbnailFile(0)), "old picture");
        EXPECT_EQ(m_world.m_options.lastsaveid, 0);
        EXPECT_EQ(m_world.Save().GetTransactionDepth(), 0);
    }
    EXPECT_FALSE(SaveFolderHolds(".tmp"));
    EXPECT_TRUE(Logged("playdata query error(0)"));
    EXPECT_TRUE(Logged("thumbnail write error(0)"));
}

// A process killed between a save's commit and its picture's rename, or before the commit:
// the next start puts the staged picture in place exactly when the rows are the new ones,
// and clears every other temporary picture.
TEST_F(SaveManagerTest, TheNextStartMatchesEachSlotPictureToItsRows) {
    struct Case {
        const char* what;
        bool committed;
    };
    const Case cases[] = {{"killed after the commit", true}, {"killed before the commit", false}};
    m_world.Populate(1);
    WriteCurrentThumbnail("old picture");
    ASSERT_TRUE(Saves().Save(4, m_world.Scene()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = IoTest::ReadBytes(m_world.ThumbnailFile(4));
        m_world.Populate(c.committed ? 2 : 3);
        WriteCurrentThumbnail("new picture");
        std::string staged;
        {
            SQLite::Transaction transaction(m_world.Save());
            ASSERT_TRUE(Saves().StageThumbnail(4, m_world.Save(), staged));
            ASSERT_FALSE(staged.empty());
            if (c.committed) {
                ASSERT_TRUE(transaction.Commit());
            }
        }
        // Leftovers of frames and of earlier versions' saves.
        WriteCurrentThumbnail("frame");
        fs::copy_file(m_world.SaveFolder() / "thumbnail.tse",
                      m_world.SaveFolder() / "thumbnail.tse.tmp");
        fs::copy_file(m_world.SaveFolder() / "thumbnail.tse",
                      m_world.ThumbnailFile(5).string() + ".tmp");

        IO::SaveManager::SettleThumbnails(m_world.Save());
        EXPECT_EQ(IoTest::ReadBytes(m_world.ThumbnailFile(4)),
                  c.committed ? "new picture" : before);
        EXPECT_FALSE(SaveFolderHolds(".tmp"));
        if (c.committed) {
            // The picture found its rows: the next save of the slot stages under a new token.
            ASSERT_TRUE(Saves().Save(4, m_world.Scene()));
            EXPECT_EQ(IoTest::ReadBytes(m_world.ThumbnailFile(4)), "frame");
        }
    }
    // A database that cannot be read decides nothing: the staged picture stays.
    std::string staged;
    ASSERT_TRUE(Saves().StageThumbnail(6, m_world.Save(), staged));
    SQLite::Connection closed;
    IO::SaveManager::SettleThumbnails(closed);
    EXPECT_TRUE(fs::exists(staged));
}

// A picture whose rename failed after its rows committed waits for the next start, which puts
// it in place even after saves of other slots moved the token on (or keeps it staged for a
// later start while the rename still fails); a later save of its own slot makes it stale, and
// that save's picture stays.
TEST_F(SaveManagerTest, APictureLeftStagedByAFailedRenameEndsWithItsRows) {
    struct Case {
        const char* what;
        bool savedAgain;     // its slot saved again, with its picture put in place
        bool stillInTheWay;  // the rename fails again at the next start
        const char* picture;
    };
    const Case cases[] = {
        {"another slot saved after it", false, false, "slot 4, new"},
        {"its own slot saved again after it", true, false, "slot 4, newest"},
        {"its rename failing at the next start too", false, true, "slot 4, new"},
    };
    m_world.Populate(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCurrentThumbnail("slot 4, old");
        ASSERT_TRUE(Saves().Save(4, m_world.Scene()));
        // A folder where the picture goes: the rename fails, the committed save stands.
        fs::remove(m_world.ThumbnailFile(4));
        fs::create_directories(m_world.ThumbnailFile(4) / "in the way");
        WriteCurrentThumbnail("slot 4, new");
        ASSERT_TRUE(Saves().Save(4, m_world.Scene()));
        ASSERT_TRUE(SaveFolderHolds(".tmp"));
        if (!c.stillInTheWay) fs::remove_all(m_world.ThumbnailFile(4));
        if (c.savedAgain) {
            WriteCurrentThumbnail("slot 4, newest");
            ASSERT_TRUE(Saves().Save(4, m_world.Scene()));
        }
        WriteCurrentThumbnail("slot 5");
        ASSERT_TRUE(Saves().Save(5, m_world.Scene()));

        IO::SaveManager::SettleThumbnails(m_world.Save());
        if (c.stillInTheWay) {
            EXPECT_TRUE(SaveFolderHolds(".tmp")) << "kept for a later start";
            fs::remove_all(m_world.ThumbnailFile(4));
            IO::SaveManager::SettleThumbnails(m_world.Save());
        }
        EXPECT_EQ(IoTest::ReadBytes(m_world.ThumbnailFile(4)), c.picture);
        EXPECT_EQ(IoTest::ReadBytes(m_world.ThumbnailFile(5)), "slot 5");
        EXPECT_FALSE(SaveFolderHolds(".tmp"));
    }
}

// A save database from a later release, with a column this game does not know on one of the
// save tables: saves go on into it, as a new play and from a loaded one's resume point.
TEST_F(SaveManagerTest, ATableWithAColumnALaterReleaseAddedKeepsTakingSaves) {
    const char* const tables[] = {"playdata",      "playvariable", "objectdata", "accessorydata",
                                  "animationdata", "sounddata",    "effectdata", "waitingcommand"};
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        Exec(m_world.Save(),
             std::string("ALTER TABLE ") + table + " ADD COLUMN later INTEGER NOT NULL DEFAULT 7;");
        NewScene();
        m_world.Populate(3);
        ASSERT_TRUE(Saves().Save(3, m_world.Scene()));
        for (const int other : {4, 5}) {
            NewScene();
            m_world.Populate(other);
            ASSERT_TRUE(Saves().LoadSlot(3, m_world.Scene()));
            EXPECT_EQ(m_world.m_play.scriptName, "s3");
            EXPECT_EQ(m_world.m_variables.intVariables.values.at("route"), 3);
            // Saved again from the resume point the load kept.
            ASSERT_TRUE(Saves().Save(3, m_world.Scene()));
        }
        EXPECT_EQ(CountRows(m_world.Save(), table, "later = 7"), CountRows(m_world.Save(), table));
    }
}

// A save whose script is gone would load into a play that cannot go on: it is refused before
// anything of the running play goes.
TEST_F(SaveManagerTest, ASaveWhoseScriptIsGoneDoesNotLoad) {
    m_world.Populate(1);
    ASSERT_TRUE(Saves().Save(4, m_world.Scene()));
    fs::remove(*Platform::ToNativePath(Scenario::GetScriptPath("s1")));
    m_world.Populate(2);
    m_world.m_history.AddEntry("a", "", "", "s2", 1);
    EXPECT_EQ(Saves().PrepareLoad(4, m_world.Save()), IO::SaveState::kError);
    EXPECT_FALSE(Saves().LoadSlot(4, m_world.Scene()));
    EXPECT_NE(m_world.Layers().FindByName("bg2.png"), nullptr);
    EXPECT_EQ(m_world.m_play.scriptName, "s2");
    EXPECT_EQ(m_world.m_history.GetCount(), 1);
    EXPECT_EQ(Saves().ValidateSlot(4, m_world.Save()), IO::SaveState::kPresent) << "kept";
    EXPECT_TRUE(Logged("load error: no script s1(4)"));
}

TEST_F(SaveManagerTest, ASlotSaveCopiesTheThumbnailAfterTheRowsAndRemembersTheSlot) {
    m_world.Populate(1);
    WriteCurrentThumbnail("frame");
    ASSERT_TRUE(Saves().Save(10, m_world.Scene()));
    EXPECT_EQ(m_world.ThumbnailFile(10).filename(), "0a.tsei");
    EXPECT_EQ(IoTest::ReadBytes(m_world.ThumbnailFile(10)), "frame");
    EXPECT_EQ(m_world.m_options.lastsaveid, 10);
    EXPECT_FALSE(SaveFolderHolds(".tmp"));

    // Without a last frame the save still goes through and the old copy stays.
    fs::remove(m_world.SaveFolder() / "thumbnail.tse");
    EXPECT_TRUE(Saves().Save(10, m_world.Scene()));
    EXPECT_EQ(IoTest::ReadBytes(m_world.ThumbnailFile(10)), "frame");
}

TEST_F(SaveManagerTest, IdsOutsideTheSlotsAndQuickSavesAreRefused) {
    m_world.Populate(1);
    for (const int id : {-1, 200, 499, 500}) {
        EXPECT_FALSE(Saves().Save(id, m_world.Scene())) << id;
        EXPECT_EQ(CountRows(m_world.Save(), "playdata"), 0) << id;
    }
}

TEST_F(SaveManagerTest, QuickSavesGoRoundTheRing) {
    struct Case {
        int last;
        int savedAt;
        int next;
    };
    // Ids outside the ring come from a damaged options row: they must not overwrite a slot.
    const Case cases[] = {{0, 100, 101}, {100, 100, 101}, {150, 150, 151}, {199, 199, 100},
                          {5, 100, 101}, {350, 100, 101}, {-3, 100, 101}};
    m_world.Populate(1);
    WriteCurrentThumbnail("quick");
    for (const Case& c : cases) {
        m_world.m_options.lastquicksaveid = c.last;
        ASSERT_TRUE(Saves().QuickSave(m_world.Scene())) << c.last;
        EXPECT_EQ(CountRows(m_world.Save(), "playdata", "id = " + std::to_string(c.savedAt)), 1)
            << c.last;
        EXPECT_EQ(m_world.m_options.lastquicksaveid, c.next) << c.last;
        EXPECT_TRUE(fs::exists(m_world.ThumbnailFile(c.savedAt))) << c.last;
    }
    EXPECT_EQ(CountRows(m_world.Save(), "playdata", "id < 100"), 0);
    EXPECT_EQ(m_world.m_options.lastsaveid, 0);
}

TEST_F(SaveManagerTest, DeletingQuickSavesTakesIds100To200AndTheirPictures) {
    const char* tables[] = {"playvariable", "objectdata", "accessorydata", "animationdata",
                            "sounddata",    "effectdata", "waitingcommand"};
    for (const int id : {99, 100, 150, 200, 201}) {
        Exec(m_world.Save(), "INSERT INTO playdata (id) VALUES (" + std::to_string(id) + ");");
        for (const char* table : tables)
            Exec(m_world.Save(), std::string("INSERT INTO ") + table + " (playdata_id) VALUES (" +
                                     std::to_string(id) + ");");
    }
    for (const int id : {99, 100, 199})
        m_folder.Write(fs::relative(m_world.ThumbnailFile(id), m_folder.Path()), "x");

    ASSERT_TRUE(Saves().DeleteQuickSaves(m_world.Save()));
    EXPECT_EQ(CountRows(m_world.Save(), "playdata"), 2);
    EXPECT_EQ(CountRows(m_world.Save(), "playdata", "id IN (99, 201)"), 2);
    for (const char* table : tables) {
        EXPECT_EQ(CountRows(m_world.Save(), table), 2) << table;
        EXPECT_EQ(CountRows(m_world.Save(), table, "playdata_id IN (99, 201)"), 2) << table;
    }
    EXPECT_TRUE(fs::exists(m_world.ThumbnailFile(99)));
    EXPECT_FALSE(fs::exists(m_world.ThumbnailFile(100)));
    EXPECT_FALSE(fs::exists(m_world.ThumbnailFile(199)));
}

TEST_F(SaveManagerTest, ReturnPointsTakeTheirEntrysIdAndLoadingASlotStartsThemOver) {
    m_world.Populate(1);
    ASSERT_TRUE(Saves().Save(4, m_world.Scene()));
    const int first = m_world.m_history.AddEntry("a", "", "", "s1", 1);
    EXPECT_EQ(first, 500);
    ASSERT_TRUE(Saves().SaveHistory(first, m_world.Scene()));
    // An entry whose snapshot was never written must not shift the snapshots after it.
    m_world.m_history.AddEntry("b", "", "", "s1", 2);
    const int third = m_world.m_history.AddEntry("c", "", "", "s1", 3);
    ASSERT_TRUE(Saves().SaveHistory(third, m_world.Scene()));
    EXPECT_EQ(CountRows(m_world.History(), "playdata", "id IN (500, 502)"), 2);
    EXPECT_EQ(CountRows(m_world.Save(), "playdata", "id >= 500"), 0);
    EXPECT_EQ(Saves().GetNextHistoryId(), 503);
    EXPECT_EQ(Saves().ValidateSlot(502, m_world.History()), IO::SaveState::kPresent);
    EXPECT_EQ(Saves().ValidateSlot(501, m_world.History()), IO::SaveState::kEmpty);
    EXPECT_FALSE(Saves().SaveHistory(4, m_world.Scene())) << "a slot id is no return point";

    EXPECT_TRUE(Saves().LoadSlot(4, m_world.Scene()));
    // The loaded page's resume point (id 499) is no return point.
    EXPECT_EQ(CountRows(m_world.History(), "playdata", "id >= 500"), 0);
    EXPECT_EQ(CountRows(m_world.History(), "objectdata", "playdata_id >= 500"), 0);
    EXPECT_EQ(m_world.m_history.GetCount(), 0);
    EXPECT_EQ(Saves().GetNextHistoryId(), 500);
    ASSERT_TRUE(
        Saves().SaveHistory(m_world.m_history.AddEntry("d", "", "", "s1", 4), m_world.Scene()));
    EXPECT_EQ(CountRows(m_world.History(), "playdata", "id = 500"), 1);
}

TEST_F(SaveManagerTest, LoadBringsBackTheRecordTheVariablesAndTheDelayedCommands) {
    Platform::ManualClock clock(1000);
    m_world.Populate(7);
    m_world.m_play.familyName = TestSupport::Sjis("綾瀬");
    clock.Advance(3);
    ASSERT_TRUE(Saves().Save(5, m_world.Scene()));

    NewScene();
    m_world.m_play.familyName.clear();
    m_world.m_play.scriptLine = 0;
    m_world.m_variables.intVariables.Set("route", 0);
    m_world.AddBackground("other.png", 1);

    ASSERT_TRUE(Saves().LoadSlot(5, m_world.Scene()));
    EXPECT_EQ(m_world.m_play.familyName, TestSupport::Sjis("綾瀬"));
    EXPECT_EQ(m_world.m_play.scriptLine, 7);
    int route = 0;
    m_world.m_variables.intVariables.Get("route", route);
    EXPECT_EQ(route, 7);
    const auto& waiting = m_world.Scene().m_conductor.m_executor.GetWaitCommands();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting.front().delay, 7) << "the delay as written";
    EXPECT_EQ(waiting.front().element.GetAttribute("name"), TestSupport::Sjis("鐘"));
    // The play that was on screen is gone; nothing of it is mixed into the loaded one.
    EXPECT_EQ(m_world.Layers().FindByName("other.png"), nullptr);
}

// Unlocks are stored with the save, in its transaction: a kill right after it keeps them.
TEST_F(SaveManagerTest, ASaveStoresTheSystemVariablesWithIt) {
    Variable::SystemVariableManager system;
    ASSERT_TRUE(system.Load(m_world.Save()));
    system.intVariables.Add("ED_true", 1);
    m_world.Populate(1);
    ASSERT_TRUE(Saves().Save(3, m_world.Scene()));
    system.SetInt("ED_true", 2);
    ASSERT_TRUE(Saves().QuickSave(m_world.Scene()));
    m_world.Save().Close();  // as after a kill: only what was committed is in the file
    m_world.OpenSave();
    EXPECT_EQ(CountRows(m_world.Save(), "systemvariable", "name = 'ED_true' AND value = 2"), 1);
    EXPECT_EQ(CountRows(m_world.Save(), "playdata", "id IN (3, 100)"), 2);
}

// A play variable a game update added is there, at its default, after loading an older save.
TEST_F(SaveManagerTest, ALoadAddsThePlayVariablesTheSaveLacks) {
    Exec(m_world.m_databases.m_gameData,
         "CREATE TABLE playvariable (name TEXT, value INTEGER);"
         "INSERT INTO playvariable VALUES ('route', 0), ('added', 5);");
    m_world.Populate(4);
    ASSERT_TRUE(Saves().Save(3, m_world.Scene()));
    m_world.m_variables.intVariables.Clear();
    ASSERT_TRUE(Saves().LoadSlot(3, m_world.Scene()));
    EXPECT_EQ(m_world.m_variables.intVariables.Find("route"), 4) << "the save's own value";
    EXPECT_EQ(m_world.m_variables.intVariables.Find("added"), 5);
}

TEST_F(SaveManagerTest, LoadingAnEmptySlotLeavesThePlayAlone) {
    m_world.Populate(1);
    EXPECT_EQ(m_world.m_history.AddEntry("a", "", "", "s1", 1), 500);
    EXPECT_FALSE(Saves().LoadSlot(42, m_world.Scene()));
    EXPECT_FALSE(Saves().Load(42, m_world.Save(), m_world.Scene()));
    EXPECT_NE(m_world.Layers().FindByName("bg1.png"), nullptr);
    EXPECT_EQ(m_world.m_history.GetCount(), 1);
    EXPECT_EQ(m_world.Scene().m_conductor.m_executor.GetWaitCommands().size(), 1u);
}

TEST_F(SaveManagerTest, AMissingThumbnailKeepsTheSaveAndAMissingRecordClearsTheRest) {
    m_world.Populate(1);
    WriteCurrentThumbnail("frame");
    ASSERT_TRUE(Saves().Save(10, m_world.Scene()));
    ASSERT_TRUE(Saves().Save(11, m_world.Scene()));

    const std::string saved = DumpSave(m_world.Save(), 10);
    fs::remove(m_world.ThumbnailFile(10));
    EXPECT_EQ(Saves().ValidateSlot(10, m_world.Save()), IO::SaveState::kPresent);
    EXPECT_EQ(DumpSave(m_world.Save(), 10), saved);

    // Rows without their playdata row never load: they go, with the picture.
    Exec(m_world.Save(), "DELETE FROM playdata WHERE id = 11;");
    EXPECT_EQ(Saves().ValidateSlot(11, m_world.Save()), IO::SaveState::kEmpty);
    for (const char* table : {"objectdata", "animationdata", "accessorydata", "effectdata",
                              "playvariable", "waitingcommand"})
        EXPECT_EQ(CountRows(m_world.Save(), table, "playdata_id = 11"), 0) << table;
    EXPECT_FALSE(fs::exists(m_world.ThumbnailFile(11)));
    EXPECT_EQ(DumpSave(m_world.Save(), 10), saved);
}

// What floats or shakes is stored where it rests, and moves on where it was once saved.
TEST_F(SaveManagerTest, ASaveStoresWhatEffectsMoveAtItsPlaceOfRest) {
    m_settings.m_positionSetting.characterLeft = {256, 0};  // 立ち絵左 floats about it
    Objects::Character& mina = m_world.AddCharacter("mina", 5, 0, 0);
    Objects::Character& yui = m_world.AddCharacter("yui", 6, 0, 0);
    yui.m_x = 700;
    const auto start = [&](std::unique_ptr<Effects::Effect> effect, const char* position) {
        effect->m_position = TestSupport::Sjis(position);
        effect->m_owner = &m_world.Scene();
        effect->Initialize();
        return &m_world.Add(std::move(effect), 0);
    };
    Effects::Effect* floating = start(std::make_unique<Effects::FloatingEffect>(), "立ち絵左");
    Effects::Effect* shake = start(std::make_unique<Effects::ShakeEffect>(), "立ち絵右");
    for (int frame = 0; frame < 30; ++frame) floating->Update();
    shake->Update();
    const std::pair<float, float> floated{mina.m_x, mina.m_y};
    ASSERT_NE(floated, std::make_pair(256.0f, 0.0f));
    ASSERT_EQ(yui.m_x, 690.0f);

    ASSERT_TRUE(Saves().Save(3, m_world.Scene()));
    const auto query = m_world.Save().Prepare(
        "SELECT name, x, y FROM objectdata WHERE playdata_id = 3 ORDER BY rowid");
    ASSERT_TRUE(query);
    std::string stored;
    while (query->Step()) {
        std::string name;
        query->ColumnText(0, name);
        stored += name + " " + std::to_string(query->ColumnInt(1)) + "," +
                  std::to_string(query->ColumnInt(2)) + ";";
    }
    EXPECT_EQ(stored, "mina 256,0;yui 700,0;");
    EXPECT_EQ(std::make_pair(mina.m_x, mina.m_y), floated);
    EXPECT_EQ(yui.m_x, 690.0f);
}

}  // namespace
