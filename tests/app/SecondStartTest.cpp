// A second start while the game runs: it asks the running game to come forward and ends; when
// the running game cannot be reached, the player is told why rather than seeing nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/TesselApp.h"
#include "io/IoTestFiles.h"
#include "platform/system.h"

namespace {

class SecondStartTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) m_oldRuntime = runtime;
        // The lock lives in the runtime folder: a game running on this machine stays apart.
        setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
        Platform::SetMessageBoxHandler(
            [this](const std::string&, const std::string& text, Platform::MessageBoxIcon icon) {
                m_boxes.push_back(text);
                m_icons.push_back(icon);
            });
    }
    void TearDown() override {
        Platform::SetMessageBoxHandler({});
        if (m_oldRuntime)
            setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    // The running game's socket, beside its lock.
    std::filesystem::path Socket() const {
        for (const auto& entry : std::filesystem::directory_iterator(m_runtime.Path()))
            if (entry.path().extension() == ".sock") return entry.path();
        return {};
    }

    IoTest::TempFolder m_runtime;
    std::optional<std::string> m_oldRuntime;
    std::vector<std::string> m_boxes;
    std::vector<Platform::MessageBoxIcon> m_icons;
};

TEST_F(SecondStartTest, EndsAtOnceAndSaysWhyWhenTheRunningGameCannotBeReached) {
    const std::string name = std::string(CTesselApp::kGuid) + CTesselApp::kTitle;
    struct Case {
        const char* what;
        bool socketRemoved;  // as a cleaner of the temporary folder does; the lock file stays
        bool told;
    };
    for (const Case& c : {Case{"a running game that listens", false, false},
                          Case{"a running game whose socket was removed", true, true}}) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        m_icons.clear();
        const auto running = Platform::SingleInstance::Acquire(name, CTesselApp::kTitle);
        ASSERT_NE(running, nullptr);
        const std::filesystem::path socket = Socket();
        ASSERT_FALSE(socket.empty());
        if (c.socketRemoved) std::filesystem::remove(socket);

        CTesselApp second;
        EXPECT_FALSE(second.InitInstance());
        EXPECT_EQ(CTesselApp::GetMainFrame(), nullptr);
        EXPECT_EQ(second.ExitInstance(), 0);

        EXPECT_EQ(running->TakeRaiseRequests().size(), c.socketRemoved ? 0u : 1u);
        ASSERT_EQ(m_boxes.size(), c.told ? 1u : 0u);
        if (!c.told) continue;
        // Where it looked and the system's reason, after the application's own words.
        EXPECT_NE(m_boxes[0].find("すでに起動している"), std::string::npos) << m_boxes[0];
        EXPECT_NE(m_boxes[0].find(socket.string() + "\n(No such file or directory)"),
                  std::string::npos)
            << m_boxes[0];
        EXPECT_EQ(m_icons[0], Platform::MessageBoxIcon::Stop);
    }
}

}  // namespace
