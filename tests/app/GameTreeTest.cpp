// The built game trees start the real executable: loose resources with Preference.xml, and
// archives with the byte-inverted pf.dat. A quit request opens the quit question, which only
// the player answers; its "yes" is tested in process (tests/scenes).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct GameRun {
    bool endedCleanly = false;   // exited with status 0, by itself or soon after SIGTERM
    bool endedByItself = false;  // exited within its time, before any signal
    int exitStatus = -1;         // -1 when it did not exit
    std::string errors;
};

// A started game, its standard error read through a pipe.
struct GameProcess {
    pid_t pid = 0;
    int errors = -1;
    std::string errorsRead;  // by WaitToSay, before the end
};

// As whom a test starts the game: root may write any folder, so a folder the player may not
// write is tried as nobody.
enum class Player { kTester, kNobody };

// Starts the game headless with its own save folder home and runtime folder (the runtime
// folder is where the single-instance lock lives: a game left running by another test run
// must not make this one step aside).
GameProcess StartGame(const std::string& tree, const std::string& dataHome,
                      const std::string& runtimeFolder, std::vector<std::string> extraEnv,
                      Player player = Player::kTester) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string game = tree + "/bin/quenvale";
    std::vector<std::string> command;
    if (player == Player::kNobody && geteuid() == 0)
        command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    command.push_back(game);
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The engine's own leaks are the in-process tests' business; here the GL driver, unloaded
    // at exit before the leak check, would be reported from an unknown module.
    std::vector<char*> env;
    for (char** var = environ; *var; ++var) {
        const std::string_view entry(*var);
        const bool replaced = entry.starts_with("ASAN_OPTIONS=") ||
                              entry.starts_with("XDG_DATA_HOME=") ||
                              entry.starts_with("XDG_RUNTIME_DIR=");
        if (!replaced) env.push_back(*var);
    }
    std::string noLeakCheck = "ASAN_OPTIONS=detect_leaks=0";
    std::string saveHome = "XDG_DATA_HOME=" + dataHome;
    std::string runtime = "XDG_RUNTIME_DIR=" + runtimeFolder;
    std::filesystem::create_directories(dataHome);
    std::filesystem::create_directories(runtimeFolder);
    env.push_back(noLeakCheck.data());
    env.push_back(saveHome.data());
    env.push_back(runtime.data());
    for (std::string& var : extraEnv) env.push_back(var.data());
    env.push_back(nullptr);
    GameProcess process;
    EXPECT_EQ(posix_spawn(&process.pid, argv[0], &actions, nullptr, argv.data(), env.data()), 0)
        << argv[0];
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    process.errors = pipeFds[0];
    return process;
}

// Lets the game run for a while, then ends it as the system would: SIGTERM ends the game
// without a question, storing what a quit stores. A game that ends by itself within `runFor`
// is left to end; with `readyWhen`, the game also runs until that file exists (a busy machine
// starts it slowly, and a SIGTERM before its start-up would only kill it).
GameRun EndGame(const GameProcess& process,
                std::chrono::milliseconds runFor = std::chrono::milliseconds(1500),
                const std::filesystem::path& readyWhen = {}) {
    const pid_t pid = process.pid;
    int status = 0;
    const auto exitsWithin = [&](std::chrono::milliseconds limit, auto&& stopWaiting) {
        constexpr std::chrono::milliseconds kPoll(50);
        for (std::chrono::milliseconds waited(0); waited < limit && !stopWaiting();
             waited += kPoll) {
            if (waitpid(pid, &status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(kPoll);
        }
        return false;
    };
    const auto never = [] { return false; };
    GameRun run;
    bool exited = exitsWithin(runFor, never);
    run.endedByItself = exited;
    if (!exited && !readyWhen.empty())
        exited = exitsWithin(std::chrono::seconds(60),
                             [&] { return std::filesystem::exists(readyWhen); });
    if (!exited) {
        // The end stores what a quit stores; a busy machine may take long over it, so only
        // a game that is stuck is killed.
        kill(pid, SIGTERM);
        exited = exitsWithin(std::chrono::seconds(60), never);
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (exited && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    run.endedCleanly = run.exitStatus == 0;
    run.errors = process.errorsRead;
    char buffer[512];
    ssize_t n;
    while ((n = read(process.errors, buffer, sizeof buffer)) > 0) run.errors.append(buffer, n);
    close(process.errors);
    return run;
}

GameRun RunGame(const std::string& tree, const std::string& dataHome,
                std::vector<std::string> extraEnv = {},
                std::chrono::milliseconds runFor = std::chrono::milliseconds(1500),
                const std::filesystem::path& readyWhen = {}, Player player = Player::kTester) {
    return EndGame(StartGame(tree, dataHome, dataHome, std::move(extraEnv), player), runFor,
                   readyWhen);
}

// Reads the game's standard error until it holds `text` (headless, a message box is written
// there), for at most a minute however slowly a busy machine starts the game, or until the
// game is gone; true when it was said.
bool WaitToSay(GameProcess& process, const std::string& text) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (process.errorsRead.find(text) == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
        pollfd ready{process.errors, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(process.errors, buffer, sizeof buffer);
        if (n <= 0) break;
        process.errorsRead.append(buffer, static_cast<std::size_t>(n));
    }
    return process.errorsRead.find(text) != std::string::npos;
}

// A copy of a built game tree for a test to take files away from: hard links where the file
// system allows (the executable is large), so its files are removed, never changed.
std::filesystem::path CopyTree(const std::string& tree, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path copy =
        fs::path(TESSEL_BUILD_DIR) / "tree-copies" / (name + "-" + std::to_string(getpid()));
    fs::remove_all(copy);
    fs::create_directories(copy.parent_path());
    std::error_code linked;
    fs::copy(tree, copy, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
    if (linked) {
        fs::remove_all(copy);
        fs::copy(tree, copy, fs::copy_options::recursive);
    }
    return copy;
}

TEST(GameTree, BothResourceModesStartAndEndOnSigterm) {
    const struct {
        const char* tree;
        const char* saveData;  // made on the first run from the template beside the game
    } trees[] = {{TESSEL_BUILD_DIR "/game", "savedata.tsed"},
                 {TESSEL_BUILD_DIR "/game-packed", "sd.dat"}};
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tessel-tree-" + std::to_string(getpid()));
    for (const auto& t : trees) {
        std::filesystem::remove_all(home);
        const std::filesystem::path saveData = home / "Tessel" / "Quenvale" / "1.0" / t.saveData;
        const GameRun run =
            RunGame(t.tree, home.string(), {}, std::chrono::milliseconds(1500), saveData);
        EXPECT_TRUE(run.endedCleanly) << t.tree << "\n" << run.errors;
        EXPECT_EQ(run.errors, "") << t.tree << ": the settings must load without an error box";
        EXPECT_TRUE(std::filesystem::exists(saveData)) << t.tree;
    }
    std::filesystem::remove_all(home);
}

TEST(GameTree, WithoutAnOpenGl33ContextTheGameSaysSoAndFails) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tessel-nogl-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    // The driver then offers nothing above OpenGL 3.0. The game ends by itself, however
    // slowly a busy machine starts it.
    const GameRun run = RunGame(TESSEL_BUILD_DIR "/game", home.string(),
                                {"MESA_GL_VERSION_OVERRIDE=3.0"}, std::chrono::seconds(60));
    EXPECT_EQ(run.exitStatus, 1) << run.errors;
    // Headless, the message box is written to standard error.
    EXPECT_NE(run.errors.find("OpenGL 3.3"), std::string::npos) << run.errors;
    std::filesystem::remove_all(home);
}

// A save-folder lock that cannot be taken (here a folder stands where the lock file would be;
// a lock file left by a run as another user, a file system without locks) guards nothing: the
// start says so, with the system's reason, and the game plays on.
TEST(GameTree, ASaveFolderLockThatCannotBeTakenIsToldAndTheGameRuns) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tessel-unguarded-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    const std::filesystem::path folder = home / "Tessel" / "Quenvale" / "1.0";
    std::filesystem::create_directories(folder / "instance.lock");
    const GameRun run = RunGame(TESSEL_BUILD_DIR "/game", home.string(), {},
                                std::chrono::milliseconds(1500), folder / "savedata.tsed");
    EXPECT_FALSE(run.endedByItself) << run.errors;
    EXPECT_TRUE(run.endedCleanly) << run.errors;
    // Headless, the message box is written to standard error.
    EXPECT_NE(run.errors.find("instance.lock\n(Is a directory)"), std::string::npos) << run.errors;
    std::filesystem::remove_all(home);
}

// Two starts on one save folder, each with its own runtime folder (another session, a
// sandbox): the second leaves the save data to the first and ends, as a second instance
// does, so that neither stores its unlocks over the other's; told why when it cannot bring the
// first forward, as is a second start in the first's runtime folder.
TEST(GameTree, ASecondStartOnTheSameSaveDataEnds) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tessel-twice-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    const std::string tree = TESSEL_BUILD_DIR "/game";
    const std::filesystem::path saveData =
        home / "data" / "Tessel" / "Quenvale" / "1.0" / "savedata.tsed";
    const GameProcess first =
        StartGame(tree, (home / "data").string(), (home / "run1").string(), {});
    for (int i = 0; i < 1200 && !std::filesystem::exists(saveData); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(saveData));
    const GameProcess second =
        StartGame(tree, (home / "data").string(), (home / "run2").string(), {});
    // A later start ends by itself with status 0; `told` is what it says (empty: nothing).
    const auto endsSaying = [&](const GameProcess& later, const std::string& told) {
        const GameRun run = EndGame(later, std::chrono::seconds(60));
        EXPECT_TRUE(run.endedByItself) << run.errors;
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        if (!told.empty()) {
            EXPECT_NE(run.errors.find(told), std::string::npos) << run.errors;
        }
    };
    endsSaying(second, "");
    // A first game that cannot be reached (a full disk left its lock file empty): the later
    // start says why it ends (headless, its message box goes to standard error).
    std::filesystem::resize_file(saveData.parent_path() / "instance.lock", 0);
    endsSaying(StartGame(tree, (home / "data").string(), (home / "run3").string(), {}),
               "instance.lock\n(No data available)");
    // A later start in the first's runtime folder, whose socket a cleaner of the temporary
    // folder removed: it says why it ends too.
    for (const auto& entry : std::filesystem::directory_iterator(home / "run1"))
        if (entry.path().extension() == ".sock") std::filesystem::remove(entry.path());
    endsSaying(StartGame(tree, (home / "data").string(), (home / "run1").string(), {}),
               ".sock\n(No such file or directory)");
    const GameRun ran = EndGame(first, std::chrono::milliseconds(0));
    EXPECT_TRUE(ran.endedCleanly) << ran.errors;
    EXPECT_FALSE(ran.endedByItself) << "the first game ran on";
    std::filesystem::remove_all(home);
}

// A file of the install taken away from a copy of either tree, or cut short: the start names
// it in a box and says to reinstall, and the game plays on. The game database and the archives
// share the box, which says what the loss of each costs; the save database's template has its
// own, which says nothing will be stored and does not blame the player's save folder.
TEST(InstallTree, AMissingFileOfTheInstallIsToldAtStart) {
    namespace fs = std::filesystem;
    const std::string archiveText =
        "リソースファイルを読み込めないため、画像や音などの一部が欠けます。";
    const std::string gameDataText =
        "ゲームデータを読み込めないため、ゲームが正しく動きません。\n"
        "名前の初期値や音楽などが欠けます。\n";
    const std::string templateText = "セーブデータを作成できず";
    const struct {
        const char* tree;
        const char* file;       // relative to the tree
        std::size_t keptBytes;  // what is left of the file; 0: it is removed
        const std::string& text;
        const char* named;  // after the text; "@" stands for the copy's folder
    } cases[] = {
        {"game", "bin/gamedata.tsed", 0, gameDataText, "\ngamedata.tsed: missing from @/bin/"},
        {"game-packed", "bin/gd.dat", 0, gameDataText, "\ngd.dat: missing from @/bin/"},
        {"game-packed", "bin/gd.dat", 1000, gameDataText, "\ngd.dat: cannot be read"},
        {"game-packed", "Resource/Texture.pkd", 0, archiveText,
         "\nTexture.pkd: missing from @/Resource/"},
        {"game", "bin/savedata.tsed", 0, templateText, "\n@/bin/savedata.tsed\n(missing)"},
        {"game-packed", "bin/sd.dat", 0, templateText, "\n@/bin/sd.dat\n(missing)"},
    };
    const fs::path home =
        fs::temp_directory_path() / ("tessel-install-" + std::to_string(getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.keptBytes));
        fs::remove_all(home);
        const fs::path tree = CopyTree(std::string(TESSEL_BUILD_DIR "/") + c.tree, "install");
        std::string kept(c.keptBytes, '\0');
        if (c.keptBytes > 0) {
            std::ifstream in(tree / c.file, std::ios::binary);
            ASSERT_TRUE(in.read(kept.data(), static_cast<std::streamsize>(kept.size())));
        }
        // Removed before it is written anew: the copy's files may be links to the built tree's.
        ASSERT_TRUE(fs::remove(tree / c.file));
        if (c.keptBytes > 0) {
            std::ofstream out(tree / c.file, std::ios::binary);
            ASSERT_TRUE(out.write(kept.data(), static_cast<std::streamsize>(kept.size())));
        }
        std::string named = c.named;
        if (const auto at = named.find('@'); at != std::string::npos)
            named.replace(at, 1, tree.string());
        GameProcess game = StartGame(tree.string(), home.string(), home.string(), {});
        EXPECT_TRUE(WaitToSay(game, c.text)) << game.errorsRead;
        const GameRun run = EndGame(game);
        EXPECT_FALSE(run.endedByItself) << run.errors;
        EXPECT_TRUE(run.endedCleanly) << run.errors;
        EXPECT_NE(run.errors.find("ゲームを入れ直してください"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(named), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find("作成できなかった"), std::string::npos) << run.errors;
        fs::remove_all(tree);
    }
    fs::remove_all(home);
}

// Save data in a folder the player may not write: the start says so, and the game plays on
// with the saves read and nothing stored over them.
TEST(SaveFolderTree, AnUnwritableFolderHoldingSaveDataIsToldAndTheGamePlaysOn) {
    namespace fs = std::filesystem;
    const fs::path home =
        fs::temp_directory_path() / ("tessel-readonly-" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
    }
    const std::string tree = TESSEL_BUILD_DIR "/game";
    const fs::path folder = home / "Tessel" / "Quenvale" / "1.0";
    const fs::path saveData = folder / "savedata.tsed";
    const GameRun first = RunGame(tree, home.string(), {}, std::chrono::milliseconds(1500),
                                  saveData, Player::kNobody);
    ASSERT_TRUE(first.endedCleanly) << first.errors;
    ASSERT_TRUE(fs::exists(saveData));
    const auto bytes = [&] {
        std::ifstream in(saveData, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    GameProcess game = StartGame(tree, home.string(), home.string(), {}, Player::kNobody);
    EXPECT_TRUE(WaitToSay(game, "セーブデータのフォルダーに書き込めない")) << game.errorsRead;
    const GameRun run = EndGame(game);
    EXPECT_FALSE(run.endedByItself) << run.errors;
    EXPECT_TRUE(run.endedCleanly) << run.errors;
    EXPECT_NE(run.errors.find("ロードはできます"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("\n" + folder.string() + "/\n(Permission denied)"), std::string::npos)
        << run.errors;
    EXPECT_EQ(bytes(), before);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(home);
}

}  // namespace
