// Web links: which addresses reach the browser starter and with what argument vector, and the
// real starter on a PATH holding a stand-in `xdg-open` that records its arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "io/IoTestFiles.h"
#include "platform/system.h"

namespace {

using Platform::LinkResult;

// Replaces the program starter with one that records each argument vector and reports success, so
// OpenLink can be checked without launching anything; TearDown sets an empty starter, the same
// call RealStarterTest uses to reach the real program.
class LinkTest : public testing::Test {
protected:
    void SetUp() override {
        Platform::SetProgramStarter([this](const std::vector<std::string>& arguments) {
            m_started.push_back(arguments);
            return true;
        });
    }
    void TearDown() override { Platform::SetProgramStarter({}); }

    std::vector<std::vector<std::string>> m_started;
};

TEST_F(LinkTest, OnlyWebAddressesAreHandedToXdgOpenAsOneArgument) {
    for (const std::string address :
         {"https://example.invalid/quenvale", "HTTP://example.invalid/a?b=1&c=$(id);x"}) {
        m_started.clear();
        EXPECT_EQ(Platform::OpenLink(address), LinkResult::Opened) << address;
        EXPECT_EQ(m_started, (std::vector<std::vector<std::string>>{{"xdg-open", address}}));
    }
    m_started.clear();
    // Refused: other schemes, empty input, a scheme with no host, a blank or line break inside, a
    // leading blank or dash, and the last entry, which holds raw bytes.
    for (const std::string address :
         {"file:///etc/passwd", "; rm -rf ~", "", "javascript:alert(1)", "http://", "https://a b",
          " https://a", "https://a\n; rm", "-https://a", "ftp://a", "https://\x83\x65"}) {
        EXPECT_EQ(Platform::OpenLink(address), LinkResult::Refused) << address;
    }
    // None of the refused addresses may have reached the starter.
    EXPECT_TRUE(m_started.empty()) << "a refused address started " << m_started.size();
}

class RealStarterTest : public testing::Test {
protected:
    // PATH becomes the empty temp folder, so the only xdg-open that can be found is the one the
    // test writes; the old value is kept and put back in TearDown.
    void SetUp() override {
        Platform::SetProgramStarter({});
        if (const char* path = std::getenv("PATH")) m_path = path;
        setenv("PATH", m_bin.Path().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_path.c_str(), 1); }

    IoTest::TempFolder m_bin;
    std::string m_path;
};

TEST_F(RealStarterTest, TheProgramGetsTheAddressVerbatimOrFailureIsReported) {
    // This runs before the script exists, so no program is found and OpenLink reports Failed.
    EXPECT_EQ(Platform::OpenLink("https://example.invalid/"), LinkResult::Failed)
        << "no xdg-open on PATH";

    const std::filesystem::path record = m_bin.Path() / "record";
    // The script writes the argument count and then each argument, each one followed by '|', into
    // a temporary file and then moves it into place, so the record appears whole; one argument
    // gives "1|address|".
    const std::filesystem::path script = m_bin.Write(
        "xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + record.string() +
                        ".tmp'\n/bin/mv '" + record.string() + ".tmp' '" + record.string() + "'\n");
    ::chmod(script.c_str(), 0755);
    const std::string address = "https://example.invalid/a;touch${IFS}pwned&b='c'";
    ASSERT_EQ(Platform::OpenLink(address), LinkResult::Opened);
    // The program is not waited for.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1|" + address + "|");
    // The ';' and ${IFS} in the address must not have been run by a shell, so no file named pwned
    // may exist.
    EXPECT_FALSE(std::filesystem::exists(m_bin.Path() / "pwned"));
}

}  // namespace
