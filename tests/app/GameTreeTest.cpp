// The built game trees start the real executable: loose resources with Preference.xml, and
// archives with the byte-inverted pf.dat. A quit request opens the quit question, which only
// the player answers; its "yes" is tested in process (tests/scenes).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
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
};

// Starts the game headless with its own save folder home and runtime folder (the runtime
// folder is where the single-instance lock lives: a game left running by another test run
// must not make this one step aside).
GameProcess StartGame(const std::string& tree, const std::string& dataHome,
                      const std::string& runtimeFolder, std::vector<std::string> extraEnv) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const std::string game = tree + "/bin/quenvale";
    char* argv[] = {const_cast<char*>(game.c_str()), nullptr};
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
    EXPECT_EQ(posix_spawn(&process.pid, game.c_str(), &actions, nullptr, argv, env.data()), 0)
        << game;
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
        kill(pid, SIGTERM);
        exited = exitsWithin(std::chrono::milliseconds(5000), never);
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (exited && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    run.endedCleanly = run.exitStatus == 0;
    char buffer[512];
    ssize_t n;
    while ((n = read(process.errors, buffer, sizeof buffer)) > 0) run.errors.append(buffer, n);
    close(process.errors);
    return run;
}

GameRun RunGame(const std::string& tree, const std::string& dataHome,
                std::vector<std::string> extraEnv = {},
                std::chrono::milliseconds runFor = std::chrono::milliseconds(1500),
                const std::filesystem::path& readyWhen = {}) {
    return EndGame(StartGame(tree, dataHome, dataHome, std::move(extraEnv)), runFor, readyWhen);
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

}  // namespace
