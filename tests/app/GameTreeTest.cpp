// The built game trees start the real executable: loose resources with Preference.xml, and
// archives with the byte-inverted pf.dat.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct GameRun {
    int exitCode = -1;
    std::string errors;
};

// Starts the game headless, lets it run for a while, then asks it to close as the desktop
// would (SIGTERM arrives as a quit request).
GameRun RunGame(const std::string& tree, const std::string& dataHome) {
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
    for (char** var = environ; *var; ++var) env.push_back(*var);
    std::string noLeakCheck = "ASAN_OPTIONS=detect_leaks=0";
    std::string saveHome = "XDG_DATA_HOME=" + dataHome;
    env.push_back(noLeakCheck.data());
    env.push_back(saveHome.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, game.c_str(), &actions, nullptr, argv, env.data()), 0) << game;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);

    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGTERM);
    GameRun run;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.errors.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

TEST(GameTree, BothResourceModesStartAndCloseCleanly) {
    const struct {
        const char* tree;
        const char* saveData;  // made on the first run from the template beside the game
    } trees[] = {{TESSEL_BUILD_DIR "/game", "savedata.tsed"},
                 {TESSEL_BUILD_DIR "/game-packed", "sd.dat"}};
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tessel-tree-" + std::to_string(getpid()));
    for (const auto& t : trees) {
        std::filesystem::remove_all(home);
        const GameRun run = RunGame(t.tree, home.string());
        EXPECT_EQ(run.exitCode, 0) << t.tree << "\n" << run.errors;
        EXPECT_EQ(run.errors, "") << t.tree << ": the settings must load without an error box";
        EXPECT_TRUE(std::filesystem::exists(home / "Tessel" / "Quenvale" / "1.0" / t.saveData))
            << t.tree;
    }
    std::filesystem::remove_all(home);
}

}  // namespace
