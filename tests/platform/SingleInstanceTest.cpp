#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"

namespace {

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
    ASSERT_TRUE(first->HoldFolder(folder.string(), "Title A"));

    // Another name stands for another runtime folder: only the held folder brings them
    // together.
    const auto startElsewhere = [&] {
        const pid_t child = fork();
        if (child == 0) {
            auto second = Platform::SingleInstance::Acquire(name + "-b", "Title A");
            _exit(second && !second->HoldFolder(folder.string(), "Title A") ? 0 : 1);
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

}  // namespace
