#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace
