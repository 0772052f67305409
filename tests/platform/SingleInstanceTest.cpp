#include <grp.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/system.h"

namespace {

using Held = Platform::SingleInstance::FolderHold::Outcome;

TEST(SingleInstance, ALaterStartIsRefusedAndAsksTheFirstToRaise) {
    const std::string name = "tessel-test-" + std::to_string(getpid());
    auto first = Platform::SingleInstance::Acquire(name, "Title A");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->TakeRaiseRequests().empty());

    // A second process, as a second start of the game would be.
    const pid_t child = fork();
    if (child == 0) _exit(Platform::SingleInstance::Acquire(name, "Title A") ? 1 : 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second instance got the lock";

    EXPECT_EQ(first->TakeRaiseRequests(), std::vector<std::string>{"Title A"});
    EXPECT_TRUE(first->TakeRaiseRequests().empty());

    // Once the first ends, the name is free again.
    first.reset();
    EXPECT_NE(Platform::SingleInstance::Acquire(name, "Title A"), nullptr);
}

// Two starts with different runtime folders meet at the folder they both hold (the save data):
// the later one is refused there and asks the first to come forward.
TEST(SingleInstance, AFolderIsHeldByOneInstanceWhateverItsName) {
    const std::string name = "tessel-test-folder-" + std::to_string(getpid());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / (name + "-save");
    std::filesystem::create_directories(folder);
    auto first = Platform::SingleInstance::Acquire(name + "-a", "Title A");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->HoldFolder(folder.string(), "Title A").outcome, Held::kHeld);

    // Another name stands for another runtime folder: only the held folder brings them
    // together.
    const auto startElsewhere = [&] {
        const pid_t child = fork();
        if (child == 0) {
            auto second = Platform::SingleInstance::Acquire(name + "-b", "Title A");
            _exit(second && second->HoldFolder(folder.string(), "Title A").outcome ==
                                Held::kHeldElsewhere
                      ? 0
                      : 1);
        }
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(startElsewhere()) << "the second start held the folder too";
    EXPECT_EQ(first->TakeRaiseRequests(), std::vector<std::string>{"Title A"});

    // Once the first ends, the folder is free again.
    first.reset();
    EXPECT_FALSE(startElsewhere());
    std::filesystem::remove_all(folder);
}

// Makes every flock of this process fail as on a file system without locks.
bool FailLocks() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A folder lock that cannot be taken (a lock file left by a run as root, a file system without
// locks) leaves the folder unguarded and says why, rather than passing for another game; and a
// held folder whose holder cannot be reached (its lock file left empty by a full disk) says why
// the start cannot bring it forward. Each start is a child process, as a second start would be.
TEST(SingleInstance, AFolderLockThatCannotBeTakenSaysWhy) {
    namespace fs = std::filesystem;
    const std::string name = "tessel-test-unheld-" + std::to_string(getpid());
    const fs::path folder = fs::temp_directory_path() / (name + "-save");
    const fs::path lockFile = folder / Platform::SingleInstance::kFolderLockName;
    std::unique_ptr<Platform::SingleInstance> first;
    struct Case {
        const char* what;
        std::function<void()> make;  // the folder and the first game as the start finds them
        bool unprivileged;           // the start runs as nobody when the test runs as root
        bool withoutLocks;
        Held outcome;
        std::string reason;
    };
    const Case cases[] = {
        {"a lock file left by a run as root",
         [&] {
             std::ofstream(lockFile).put('x');
             fs::permissions(lockFile, fs::perms::none);
         },
         true, false, Held::kUnguarded, "Permission denied"},
        {"a file system without locks", [] {}, false, true, Held::kUnguarded, "No locks available"},
        {"a running game whose lock file a full disk left empty",
         [&] {
             first = Platform::SingleInstance::Acquire(name + "-a", "Title A");
             ASSERT_EQ(first->HoldFolder(folder.string(), "Title A").outcome, Held::kHeld);
             fs::resize_file(lockFile, 0);
         },
         false, false, Held::kHeldElsewhere, "No data available"},
        {"a running game that listens",
         [&] {
             first = Platform::SingleInstance::Acquire(name + "-a", "Title A");
             ASSERT_EQ(first->HoldFolder(folder.string(), "Title A").outcome, Held::kHeld);
         },
         false, false, Held::kHeldElsewhere, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            constexpr uid_t kNobody = 65534;
            std::string result;
            if (c.unprivileged && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
                result = "!cannot become nobody";
            else if (c.withoutLocks && !FailLocks())
                result = "!cannot make locks fail";
            else if (const auto second = Platform::SingleInstance::Acquire(name + "-b", "Title A");
                     !second)
                result = "!the runtime lock was taken for another game's";
            else {
                const auto hold = second->HoldFolder(folder.string(), "Title A");
                result = std::to_string(static_cast<int>(hold.outcome)) + "|" + hold.reason;
            }
            (void)!write(fds[1], result.data(), result.size());
            _exit(0);
        }
        close(fds[1]);
        std::string result;
        char buffer[256];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(result, std::to_string(static_cast<int>(c.outcome)) + "|" + c.reason);
        if (first) {
            const auto raised = first->TakeRaiseRequests();
            EXPECT_EQ(raised.size(), c.reason.empty() ? 1u : 0u);
            first.reset();
        }
    }
    fs::remove_all(folder);
}

}  // namespace
