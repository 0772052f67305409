#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include "io/DataBaseManager.h"
#include "io/DecodeFile.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::Exec;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string bytes, bool invert) {
    if (invert) IO::InvertBytes(bytes.data(), bytes.size());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A database file made from SQL, then written plain or inverted under `name`.
void MakeDataBase(const fs::path& path, const std::string& sql, bool invert) {
    const fs::path plain = path.string() + ".src";
    fs::remove(plain);
    {
        SQLite::Connection db;
        ASSERT_TRUE(db.Open(plain.string()));
        Exec(db, sql);
    }
    WriteBytes(path, ReadBytes(plain), invert);
    fs::remove(plain);
}

int CountRows(SQLite::Connection& db, const char* table, const char* where = "1") {
    const auto query = db.Prepare(std::string("SELECT count(*) FROM ") + table + " WHERE " + where);
    return query && query->Step() ? query->ColumnInt(0) : -1;
}

class DataBaseManagerTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() / ("tessel-db-" + std::to_string(getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_bin = m_root / "game" / "bin");
        fs::create_directories(m_root / "tmp");
        setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
        m_settings.m_systemSetting.companyName = "Tessel";
        m_settings.m_systemSetting.productName = "Quenvale";
        m_settings.m_systemSetting.version = 100;
        m_files.emplace(*Platform::FromNativePath((m_bin / "quenvale").string()));
        m_save = m_root / "share" / "Tessel" / "Quenvale" / "1.0";
    }
    void TearDown() override {
        m_manager.reset();
        m_files.reset();
        unsetenv("XDG_DATA_HOME");
        unsetenv("TMPDIR");
        fs::remove_all(m_root);
    }

    IO::DataBaseManager& Manager() {
        if (!m_manager) m_manager.emplace();
        return *m_manager;
    }
    // A fresh manager, as at the next start of the program.
    IO::DataBaseManager& Restart() {
        m_manager.reset();
        return Manager();
    }
    void MakeTemplate(const std::string& sql, bool crypt) {
        MakeDataBase(m_bin / (crypt ? "sd.dat" : "savedata.tsed"), sql, crypt);
    }
    void MakeGameData(bool crypt) {
        MakeDataBase(m_bin / (crypt ? "gd.dat" : "gamedata.tsed"),
                     "CREATE TABLE bgm (name TEXT, file TEXT);"
                     "INSERT INTO bgm VALUES ('日常', 'bgm02');",
                     crypt);
    }
    // Files of a folder whose names end in `suffix`.
    static int CountFiles(const fs::path& folder, const std::string& suffix = "") {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().string().ends_with(suffix)) ++count;
        return count;
    }

    fs::path m_root, m_bin, m_save;
    std::optional<IO::FileManager> m_files;
    std::optional<IO::DataBaseManager> m_manager;
};

TEST_F(DataBaseManagerTest, MissingGameDataIsReportedAndNotCreated) {
    StartLog();
    for (const int crypt : {0, 1}) {
        m_settings.m_systemSetting.gameDataCrypt = crypt;
        EXPECT_FALSE(Restart().OpenGameData()) << crypt;
        EXPECT_FALSE(Manager().m_gameData.IsOpen());
        EXPECT_FALSE(fs::exists(m_bin / "gamedata.tsed"));
        EXPECT_EQ(CountFiles(m_root / "tmp"), 0);
    }
    EXPECT_TRUE(Logged("open game db error"));

    // A file that is no database is reported at the open, not at every later statement.
    WriteBytes(m_bin / "gamedata.tsed", std::string(4096, 'x'), false);
    m_settings.m_systemSetting.gameDataCrypt = 0;
    EXPECT_FALSE(Restart().OpenGameData());
}

TEST_F(DataBaseManagerTest, GameDataOpensReadOnlyPlainOrDecoded) {
    for (const int crypt : {0, 1}) {
        m_settings.m_systemSetting.gameDataCrypt = crypt;
        MakeGameData(crypt != 0);
        const fs::path shipped = m_bin / (crypt ? "gd.dat" : "gamedata.tsed");
        const std::string before = ReadBytes(shipped);

        IO::DataBaseManager& manager = Restart();
        ASSERT_TRUE(manager.OpenGameData()) << crypt;
        EXPECT_EQ(CountRows(manager.m_gameData, "bgm"), 1);
        EXPECT_FALSE(manager.m_gameData.Execute("DELETE FROM bgm"));
        EXPECT_EQ(ReadBytes(shipped), before);
        // The decoded copy is gone at once; the open connection still reads it.
        EXPECT_EQ(CountFiles(m_root / "tmp"), 0);
        EXPECT_EQ(CountRows(manager.m_gameData, "bgm"), 1);
    }
}

TEST_F(DataBaseManagerTest, FirstRunCopiesTheTemplateOnceInPlainAndCryptModes) {
    for (const int crypt : {0, 1}) {
        m_settings.m_systemSetting.saveDataCrypt = crypt;
        MakeTemplate(TestSupport::kSaveSchema, crypt != 0);
        const std::string path = IO::DataBaseManager::GetSaveDataPath();
        const fs::path native = *Platform::ToNativePath(path);
        EXPECT_EQ(native.filename(), crypt ? "sd.dat" : "savedata.tsed");
        ASSERT_FALSE(fs::exists(native));

        IO::DataBaseManager& manager = Restart();
        ASSERT_EQ(manager.OpenSaveData(), IO::SaveDataResult::kOpen) << crypt;
        // The save folder's copy is always plain, and nothing temporary stays beside it.
        EXPECT_EQ(ReadBytes(native).substr(0, 15), "SQLite format 3");
        EXPECT_EQ(CountFiles(m_save, ".cpt") + CountFiles(m_save, ".part"), 0);
        Exec(manager.m_saveData, "UPDATE systemdata SET messagespeed = 0");

        // The next start opens it as it is, even when the template changed.
        MakeTemplate(std::string(TestSupport::kSaveSchema) + "UPDATE systemdata SET id = 1;",
                     crypt != 0);
        IO::DataBaseManager& next = Restart();
        ASSERT_EQ(next.OpenSaveData(), IO::SaveDataResult::kOpen);
        const auto query = next.m_saveData.Prepare("SELECT messagespeed FROM systemdata");
        ASSERT_TRUE(query->Step());
        EXPECT_EQ(query->ColumnInt(0), 0);
        Restart();
        fs::remove(native);
    }
}

TEST_F(DataBaseManagerTest, ABrokenTemplateLeavesNoSaveDataAndIsRetriedNextStart) {
    StartLog();
    const struct {
        const char* what;
        const char* sql;  // null: no template at all
        bool garbage;
    } cases[] = {
        {"missing", nullptr, false},
        {"stale: a table short",
         "CREATE TABLE systemdata (id INTEGER PRIMARY KEY);"
         "INSERT INTO systemdata VALUES (0);",
         false},
        {"no options row", "", false},
        {"not a database", nullptr, true},
    };
    for (const int crypt : {0, 1}) {
        m_settings.m_systemSetting.saveDataCrypt = crypt;
        const fs::path native = *Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
        for (const auto& c : cases) {
            fs::remove(m_bin / "savedata.tsed");
            fs::remove(m_bin / "sd.dat");
            if (c.garbage)
                WriteBytes(m_bin / (crypt ? "sd.dat" : "savedata.tsed"), std::string(8192, '\x5a'),
                           crypt != 0);
            if (c.sql) {
                std::string sql = TestSupport::kSaveSchema;
                if (*c.sql)
                    sql = c.sql;
                else
                    sql += "DELETE FROM systemdata;";
                MakeTemplate(sql, crypt != 0);
            }
            EXPECT_EQ(Restart().OpenSaveData(), IO::SaveDataResult::kFailed)
                << c.what << " crypt " << crypt;
            EXPECT_FALSE(Manager().m_saveData.IsOpen());
            EXPECT_FALSE(fs::exists(native)) << c.what;
            EXPECT_EQ(CountFiles(m_save), 0) << c.what;
        }
        // Mended template: the next start makes the save database after all.
        MakeTemplate(TestSupport::kSaveSchema, crypt != 0);
        EXPECT_EQ(Restart().OpenSaveData(), IO::SaveDataResult::kOpen);
        Restart();
        fs::remove(native);
    }
    EXPECT_TRUE(Logged("create save db error"));
    EXPECT_TRUE(Logged("open save db error"));
}

TEST_F(DataBaseManagerTest, AnExistingSaveDataIsNeverReplaced) {
    MakeTemplate(TestSupport::kSaveSchema, false);
    const std::string path = IO::DataBaseManager::GetSaveDataPath();
    WriteBytes(*Platform::ToNativePath(path), "player data", false);
    EXPECT_FALSE(Manager().CreateSaveData(path));
    EXPECT_EQ(ReadBytes(*Platform::ToNativePath(path)), "player data");
}

// The save database as the start finds it: what the player is told, whether the file is kept
// aside (and a new one made), and that a busy or readable file is never renamed or changed.
TEST_F(DataBaseManagerTest, TheStartTellsWhatBecameOfTheSaveData) {
    MakeTemplate(TestSupport::kSaveSchema, false);
    std::vector<std::string> told;
    Platform::SetMessageBoxHandler([&](const std::string&, const std::string& text,
                                       Platform::MessageBoxIcon) { told.push_back(text); });
    const fs::path native = *Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
    const std::string sound = ReadBytes(m_bin / "savedata.tsed");
    // The template with a few saves, and one page of their table overwritten.
    std::string damagedPage;
    {
        const fs::path made = m_root / "made.tsed";
        fs::copy_file(m_bin / "savedata.tsed", made);
        SQLite::Connection db;
        ASSERT_TRUE(db.Open(made.string()));
        Exec(db, "INSERT INTO playdata (id, savedate) VALUES (0, 'a'), (1, 'b'), (2, 'c');");
        const auto root = db.Prepare(
            "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
            "WHERE name = 'playdata'");
        ASSERT_TRUE(root && root->Step());
        const std::size_t at =
            static_cast<std::size_t>(root->ColumnInt(0) - 1) * root->ColumnInt(1);
        db.Close();
        damagedPage = ReadBytes(made);
        ASSERT_GT(damagedPage.size(), at + 512);
        std::fill_n(damagedPage.begin() + static_cast<std::ptrdiff_t>(at), 512, '\x5a');
    }
    const fs::path foreign = m_root / "foreign.tsed";
    MakeDataBase(foreign, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x');", false);
    // Held by another connection for a while, then let go; returns once the lock is taken.
    const auto holdFor = [&](int milliseconds) {
        std::promise<void> locked;
        std::future<void> taken = locked.get_future();
        std::thread holder([&native, milliseconds, &locked] {
            SQLite::Connection other;
            const bool held = other.Open(native.string()) && other.Execute("BEGIN EXCLUSIVE;");
            locked.set_value();
            if (held) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        });
        taken.wait();
        return holder;
    };
    const std::string busyText = Utility::Utf8ToString("使用中");
    const std::string damagedText = Utility::Utf8ToString("壊れていた");

    struct Case {
        const char* what;
        std::function<void()> make;  // leaves the save folder as the start finds it
        int holdMs;                  // how long another connection holds the file locked
        IO::SaveDataResult result;
        std::string toldPart;  // in the one message box, or empty for none
        bool keptAside;
        bool untouched;  // the file is as it was, under its name
    };
    const Case cases[] = {
        {"busy for 6 s", [&] { WriteBytes(native, sound, false); }, 6000, IO::SaveDataResult::kBusy,
         busyText, false, true},
        {"busy for a moment", [&] { WriteBytes(native, sound, false); }, 500,
         IO::SaveDataResult::kOpen, "", false, true},
        {"one damaged table page", [&] { WriteBytes(native, damagedPage, false); }, 0,
         IO::SaveDataResult::kOpen, damagedText, true, false},
        {"a foreign database", [&] { fs::copy_file(foreign, native); }, 0,
         IO::SaveDataResult::kOpen, damagedText, true, false},
        {"not a database", [&] { WriteBytes(native, std::string(8192, '\x5a'), false); }, 0,
         IO::SaveDataResult::kOpen, damagedText, true, false},
        {"a folder in its place", [&] { fs::create_directory(native); }, 0,
         IO::SaveDataResult::kUnreadable, "\n" + native.string() + "\n(Is a directory)", false,
         true},
        {"a missing file", [] {}, 0, IO::SaveDataResult::kOpen, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        fs::remove_all(m_save);
        fs::create_directories(m_save);
        c.make();
        const std::string before = fs::is_regular_file(native) ? ReadBytes(native) : "";
        told.clear();
        std::thread holder;
        if (c.holdMs > 0) holder = holdFor(c.holdMs);
        IO::DataBaseManager& manager = Manager();
        EXPECT_EQ(manager.OpenSaveData(), c.result);
        if (holder.joinable()) holder.join();

        int kept = 0;
        for (const auto& entry : fs::directory_iterator(m_save)) {
            if (entry.path().filename().string().starts_with("savedata.tsed.damaged-")) {
                ++kept;
                EXPECT_EQ(ReadBytes(entry.path()), before) << "kept as it was";
            }
        }
        EXPECT_EQ(kept, c.keptAside ? 1 : 0);
        if (c.untouched) {
            EXPECT_EQ(fs::is_directory(native) ? "" : ReadBytes(native), before);
            if (c.result != IO::SaveDataResult::kOpen) {
                EXPECT_FALSE(manager.m_saveData.IsOpen()) << "nothing of it is used";
            }
        }
        if (c.result == IO::SaveDataResult::kOpen) {
            EXPECT_TRUE(manager.m_saveData.Execute("UPDATE systemdata SET messagespeed = 0"));
            EXPECT_EQ(manager.m_saveData.GetChanges(), 1) << "stores work";
        }
        if (c.toldPart.empty()) {
            EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told[0]);
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(c.toldPart), std::string::npos) << told[0];
            // Engine text is CP932; the box converts it, and all of it must come through.
            EXPECT_TRUE(Platform::Cp932ToUtf8(told[0]).has_value());
            if (c.keptAside) {
                EXPECT_NE(told[0].find("savedata.tsed.damaged-"), std::string::npos);
            }
        }
    }
    Platform::SetMessageBoxHandler(nullptr);
}

// A file the player may not open is left as it is and named with the system's reason. Under
// root, which may open any file, there is nothing to test.
TEST_F(DataBaseManagerTest, ASaveDataThePlayerMayNotOpenIsNamedWithTheReason) {
    MakeTemplate(TestSupport::kSaveSchema, false);
    const fs::path native = *Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
    fs::copy_file(m_bin / "savedata.tsed", native);
    fs::permissions(native, fs::perms::none);
    if (access(native.c_str(), R_OK | W_OK) == 0) GTEST_SKIP() << "permissions do not apply";
    std::vector<std::string> told;
    Platform::SetMessageBoxHandler([&](const std::string&, const std::string& text,
                                       Platform::MessageBoxIcon) { told.push_back(text); });
    EXPECT_EQ(Manager().OpenSaveData(), IO::SaveDataResult::kUnreadable);
    Platform::SetMessageBoxHandler(nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(native.string() + "\n(Permission denied)"), std::string::npos)
        << told[0];
    EXPECT_EQ(CountFiles(m_save), 1);
    fs::permissions(native, fs::perms::owner_all);
}

TEST_F(DataBaseManagerTest, HistoryStartsAsACopyOfTheSaveData) {
    MakeTemplate(
        std::string(TestSupport::kSaveSchema) + "INSERT INTO playvariable VALUES (3, '好感度', 5);",
        false);
    IO::DataBaseManager& manager = Manager();
    ASSERT_EQ(manager.OpenSaveData(), IO::SaveDataResult::kOpen);
    ASSERT_TRUE(manager.OpenHistory());
    EXPECT_EQ(CountRows(manager.m_history, "playvariable"), 1);
    EXPECT_EQ(CountRows(manager.m_history, "systemdata"), 1);
    // Snapshots written to the history stay out of the save database.
    Exec(manager.m_history, "INSERT INTO playvariable VALUES (500, 'x', 1)");
    EXPECT_EQ(CountRows(manager.m_saveData, "playvariable"), 1);

    manager.CloseAll();
    EXPECT_FALSE(manager.m_saveData.IsOpen());
    EXPECT_FALSE(manager.m_history.IsOpen());
    // Without a save database the history cannot be a copy of it.
    StartLog();
    EXPECT_FALSE(manager.OpenHistory());
    EXPECT_TRUE(Logged("backup error."));
}

// A save database made before sounds kept their volume gets the column; its rows read null.
TEST_F(DataBaseManagerTest, AnOlderSaveDataGetsTheSoundVolumeColumnOnce) {
    std::string older = TestSupport::kSaveSchema;
    const std::string column = ", volume);";
    older.replace(older.find(column), column.size(), ");");
    MakeTemplate(older + "INSERT INTO sounddata VALUES (3, 'bgm01', 0, 1, 0);", false);
    IO::DataBaseManager& manager = Manager();
    ASSERT_EQ(manager.OpenSaveData(), IO::SaveDataResult::kOpen);
    ASSERT_TRUE(manager.UpgradeSaveData());
    ASSERT_TRUE(manager.UpgradeSaveData());  // a second start finds it there
    EXPECT_EQ(CountRows(manager.m_saveData, "sounddata", "volume IS NULL"), 1);
    ASSERT_TRUE(manager.OpenHistory());
    EXPECT_EQ(CountRows(manager.m_history, "sounddata", "volume IS NULL"), 1);
}

}  // namespace
