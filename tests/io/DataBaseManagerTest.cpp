#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "io/DataBaseManager.h"
#include "io/DecodeFile.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "platform/system.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"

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
    // A fresh manager over an empty save folder that `make` then fills.
    void FreshStart(const std::function<void()>& make) {
        Restart();
        fs::remove_all(m_save);
        fs::create_directories(m_save);
        make();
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
    const auto named = [](int crypt) { return std::string(crypt ? "gd.dat" : "gamedata.tsed"); };
    for (const int crypt : {0, 1}) {
        m_settings.m_systemSetting.gameDataCrypt = crypt;
        std::string fault;
        EXPECT_FALSE(Restart().OpenGameData(&fault)) << crypt;
        EXPECT_EQ(fault, named(crypt) + ": missing from " + m_bin.string() + "/");
        EXPECT_FALSE(Manager().m_gameData.IsOpen());
        EXPECT_FALSE(fs::exists(m_bin / "gamedata.tsed"));
        EXPECT_EQ(CountFiles(m_root / "tmp"), 0);
    }
    EXPECT_TRUE(Logged("open game db error"));

    // A file that is no database, or a database cut short, is reported at the open, not at
    // every later statement, and as there but unreadable, not as missing.
    WriteBytes(m_bin / "gamedata.tsed", std::string(4096, 'x'), false);
    MakeGameData(true);
    fs::resize_file(m_bin / "gd.dat", 1000);
    for (const int crypt : {0, 1}) {
        m_settings.m_systemSetting.gameDataCrypt = crypt;
        std::string fault;
        EXPECT_FALSE(Restart().OpenGameData(&fault)) << crypt;
        EXPECT_EQ(fault, named(crypt) + ": cannot be read");
    }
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

// The template is the game's own: the player is told to reinstall it, and the save folder,
// which is not to blame, is not named.
TEST_F(DataBaseManagerTest, ABrokenTemplateLeavesNoSaveDataAndIsRetriedNextStart) {
    StartLog();
    std::vector<std::string> told;
    Platform::SetMessageBoxHandler([&](const std::string&, const std::string& text,
                                       Platform::MessageBoxIcon) { told.push_back(text); });
    const struct {
        const char* what;
        const char* sql;  // null: no template at all
        bool garbage;
        const char* reason;
    } cases[] = {
        {"missing", nullptr, false, "missing"},
        {"stale: a table short",
         "CREATE TABLE systemdata (id INTEGER PRIMARY KEY);"
         "INSERT INTO systemdata VALUES (0);",
         false, "not a save database"},
        {"no options row", "", false, "not a save database"},
        {"not a database", nullptr, true, "not a save database"},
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
            told.clear();
            EXPECT_EQ(Restart().OpenSaveData(), IO::SaveDataResult::kFailed)
                << c.what << " crypt " << crypt;
            const fs::path shipped = m_bin / (crypt ? "sd.dat" : "savedata.tsed");
            ASSERT_EQ(told.size(), 1u) << c.what;
            EXPECT_NE(told[0].find("ゲームを入れ直してください"), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("\n" + shipped.string() + "\n(" + c.reason + ")"),
                      std::string::npos)
                << told[0];
            EXPECT_EQ(told[0].find(native.parent_path().string()), std::string::npos) << told[0];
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
    Platform::SetMessageBoxHandler(nullptr);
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
    // Held by another connection until `release` is set, or for a moment when it is negative;
    // returns once the lock is taken.
    const auto hold = [&](std::shared_future<void> release, int momentMs) {
        std::promise<void> locked;
        std::future<void> taken = locked.get_future();
        std::thread holder([&native, release, momentMs, &locked] {
            SQLite::Connection other;
            const bool held = other.Open(native.string()) && other.Execute("BEGIN EXCLUSIVE;");
            locked.set_value();
            if (!held) return;
            if (momentMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(momentMs));
            else
                release.wait();
        });
        taken.wait();
        return holder;
    };
    const std::string busyText = "使用中";
    const std::string damagedText = "壊れていた";

    struct Case {
        const char* what;
        std::function<void()> make;  // leaves the save folder as the start finds it
        // Another connection holds the file locked: -1 until the start has answered (which
        // waits only a moment for it), a number for that many milliseconds of the game's
        // own wait, 0 not at all.
        int holdMs;
        IO::SaveDataResult result;
        std::string toldPart;  // in the one message box, or empty for none
        bool keptAside;
        bool untouched;  // the file is as it was, under its name
    };
    const Case cases[] = {
        {"busy beyond the wait", [&] { WriteBytes(native, sound, false); }, -1,
         IO::SaveDataResult::kBusy, busyText, false, true},
        {"busy for a moment", [&] { WriteBytes(native, sound, false); }, 300,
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
        FreshStart(c.make);
        const std::string before = fs::is_regular_file(native) ? ReadBytes(native) : "";
        told.clear();
        std::optional<TestSupport::ShortBusyTimeout> shortWait;
        if (c.holdMs < 0) shortWait.emplace();
        std::promise<void> release;
        std::thread holder;
        if (c.holdMs != 0) holder = hold(release.get_future().share(), c.holdMs);
        IO::DataBaseManager& manager = Manager();
        EXPECT_EQ(manager.OpenSaveData(), c.result);
        release.set_value();
        if (holder.joinable()) holder.join();
        shortWait.reset();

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
            // The box's text is UTF-8, the file's name in it as it is.
            EXPECT_NE(told[0].find(native.string()), std::string::npos) << told[0];
            if (c.keptAside) {
                EXPECT_NE(told[0].find("savedata.tsed.damaged-"), std::string::npos);
            }
        }
    }
    Platform::SetMessageBoxHandler(nullptr);
}

// How a child process is held back from what the test process may do.
struct ChildLimits {
    bool unprivileged = false;             // runs as nobody when the test runs as root
    rlim_t fileSizeLimit = RLIM_INFINITY;  // no file it writes grows beyond this
};

// Runs `body` in a child process under the limits and returns what it returned; what the
// child could not set up is returned as "!" and a reason.
std::string InChild(const ChildLimits& limits, const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "!pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string result;
        const rlimit size{limits.fileSizeLimit, limits.fileSizeLimit};
        // Root may write anything: the child becomes nobody (its group first, while it may).
        constexpr uid_t kNobody = 65534;
        if (limits.unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            result = "!cannot become nobody";
        else if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &size) != 0)
            result = "!cannot limit file sizes";
        else
            result = body();
        (void)!write(fds[1], result.data(), result.size());
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "!the child failed";
}

// Save data the start cannot use, store to or make, in a child process as the player would meet
// it (another user's folder, a full disk): the result, the one message box, and what is left in
// the save folder. Nothing is said that did not happen.
TEST_F(DataBaseManagerTest, SaveDataThatCannotBeOpenedOrMadeIsToldWithTheSystemsReason) {
    MakeTemplate(TestSupport::kSaveSchema, false);
    ASSERT_GT(fs::file_size(m_bin / "savedata.tsed"), 4096u);
    const fs::path native = *Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
    const std::string damagedText = "壊れていましたが、新しく作り直せない";
    const std::string uncreatableText = "セーブデータを作成できない";
    const std::string unreadableText = "セーブデータを開けない";
    const std::string unwritableFolderText = "セーブデータのフォルダーに書き込めない";
    // No folder can have so long a name: nothing is made there.
    const fs::path longHome = m_root / std::string(300, 'x');
    // Folders of names the system takes, holding a file name longer than the database library
    // takes.
    const fs::path longerHome =
        m_root / std::string(200, 'y') / std::string(200, 'z') / std::string(100, 'w');
    // A file where a folder should be, named with a letter CP932 lacks.
    const fs::path plainFile = m_root / "jos\xc3\xa9";

    struct Case {
        const char* what;
        std::function<void()> make;  // the save folder as the start finds it
        ChildLimits limits;
        std::string dataHome;  // empty: the fixture's
        IO::SaveDataResult result;
        std::string toldText;
        std::string toldTail;  // the file or folder named, and the reason
        std::vector<std::string> leftInFolder;
    };
    const std::string folder = native.parent_path().string();
    const auto unwritableFolder = [&] {
        using fs::perms;
        fs::permissions(m_save, perms::owner_read | perms::owner_exec | perms::group_read |
                                    perms::group_exec | perms::others_read | perms::others_exec);
    };
    // Save data holding one save, as the player left it.
    const auto savedOnce = [&] {
        fs::copy_file(m_bin / "savedata.tsed", native);
        SQLite::Connection db;
        ASSERT_TRUE(db.Open(native.string()));
        Exec(db, "INSERT INTO playdata (id, savedate) VALUES (0, 'a');");
    };
    const fs::path journal = native.string() + "-journal";
    const Case cases[] = {
        {"a file the player may not open",
         [&] {
             fs::copy_file(m_bin / "savedata.tsed", native);
             fs::permissions(native, fs::perms::none);
         },
         {.unprivileged = true},
         "",
         IO::SaveDataResult::kUnreadable,
         unreadableText,
         "\n" + native.string() + "\n(Permission denied)",
         {"savedata.tsed"}},
        {"a folder the player may not write",
         [&] { unwritableFolder(); },
         {.unprivileged = true},
         "",
         IO::SaveDataResult::kFailed,
         uncreatableText,
         "\n" + folder + "/\n(Permission denied)",
         {}},
        {"save data in a folder the player may not write",
         [&] {
             savedOnce();
             // The file is the player's; only the folder is not.
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(native.c_str(), 65534, 65534), 0);
             }
             unwritableFolder();
         },
         {.unprivileged = true},
         "",
         IO::SaveDataResult::kReadOnly,
         unwritableFolderText,
         "\n" + folder + "/\n(Permission denied)",
         {"savedata.tsed"}},
        {"another user's save data, in that user's folder",
         [&] {
             savedOnce();
             // Another user's, or the player's own made read-only: it may only be read.
             fs::permissions(
                 native, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             unwritableFolder();
         },
         {.unprivileged = true},
         "",
         IO::SaveDataResult::kReadOnly,
         unwritableFolderText,
         "\n" + folder + "/\n(Permission denied)",
         {"savedata.tsed"}},
        {"save data with a store cut short, in a folder the player may not write",
         [&] {
             // The file and its journal as a store that did not finish left them.
             const fs::path live = m_root / "live.tsed";
             fs::copy_file(m_bin / "savedata.tsed", live);
             SQLite::Connection db;
             ASSERT_TRUE(db.Open(live.string()));
             Exec(db,
                  "PRAGMA cache_size = 1; BEGIN; CREATE TABLE filler (x);"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
                  "INSERT INTO filler SELECT randomblob(500) FROM n;");
             ASSERT_TRUE(fs::exists(live.string() + "-journal"));
             fs::copy_file(live, native);
             fs::copy_file(live.string() + "-journal", journal);
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(native.c_str(), 65534, 65534), 0);
                 ASSERT_EQ(chown(journal.c_str(), 65534, 65534), 0);
             }
             unwritableFolder();
         },
         {.unprivileged = true},
         "",
         IO::SaveDataResult::kUnreadable,
         unreadableText,
         "\n" + native.string() + "\n(" + journal.string() + ": Permission denied)",
         {"savedata.tsed", "savedata.tsed-journal"}},
        {"a disk that fills during the copy",
         [] {},
         {.fileSizeLimit = 4096},
         "",
         IO::SaveDataResult::kFailed,
         uncreatableText,
         "\n" + folder + "/\n(File too large)",
         {}},
        {"a data path too long",
         [] {},
         {},
         longHome.string(),
         IO::SaveDataResult::kFailed,
         uncreatableText,
         "\n(" + longHome.string() + ": File name too long)",
         {}},
        {"a data path too long for the database library",
         [] {},
         {},
         longerHome.string(),
         IO::SaveDataResult::kFailed,
         uncreatableText,
         "\n" + longerHome.string() + "/Tessel/Quenvale/1.0/\n(File name too long)",
         {}},
        {"a data folder below a file",
         [&] { WriteBytes(plainFile, "not a folder", false); },
         {},
         (plainFile / "share").string(),
         IO::SaveDataResult::kFailed,
         uncreatableText,
         "\n(" + plainFile.string() + ": Not a directory)",
         {}},
        {"a damaged file on a full disk",
         [&] { WriteBytes(native, std::string(8192, '\x5a'), false); },
         {.fileSizeLimit = 4096},
         "",
         IO::SaveDataResult::kFailed,
         damagedText,
         "\n(File too large)",
         {"savedata.tsed.damaged-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshStart(c.make);
        if (!c.dataHome.empty()) setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        const std::string outcome = InChild(c.limits, [&] {
            std::string told;
            Platform::SetMessageBoxHandler([&](const std::string&, const std::string& text,
                                               Platform::MessageBoxIcon) { told += text + "|"; });
            const IO::SaveDataResult result = Manager().OpenSaveData();
            SQLite::Connection& save = Manager().m_saveData;
            // Open: whether its saves are read, and whether a store would be kept.
            const std::string open = !save.IsOpen() ? "closed"
                                     : CountRows(save, "playdata") == 1 &&
                                             !save.Execute("UPDATE systemdata SET messagespeed = 0")
                                         ? "read"
                                         : "stored";
            return std::to_string(static_cast<int>(result)) + open + "|" + told;
        });
        setenv("XDG_DATA_HOME", (m_root / "share").c_str(), 1);
        ASSERT_FALSE(outcome.starts_with("!")) << outcome;
        const std::size_t bar = outcome.find('|');
        // Save data in a folder the player may not write is read, and nothing is stored.
        const bool read = c.result == IO::SaveDataResult::kReadOnly;
        EXPECT_EQ(outcome.substr(0, bar),
                  std::to_string(static_cast<int>(c.result)) + (read ? "read" : "closed"));
        const std::string told = outcome.substr(bar + 1);
        EXPECT_NE(told.find(c.toldText), std::string::npos) << told;
        EXPECT_NE(told.find(c.toldTail + "|"), std::string::npos) << told;
        EXPECT_EQ(std::count(told.begin(), told.end(), '|'), 1) << "one box: " << told;
        EXPECT_EQ(told.find("作り直しました"), std::string::npos);
        std::vector<std::string> left;
        fs::permissions(m_save, fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(m_save)) {
            const std::string name = entry.path().filename().string();
            left.push_back(name.starts_with("savedata.tsed.damaged-") ? "savedata.tsed.damaged-"
                                                                      : name);
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.leftInFolder);
        if (fs::exists(native)) fs::permissions(native, fs::perms::owner_all);
    }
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
