/*
 * These tests cover IO::FileManager's folder lookup: folders derived from the executable path
 * given to the constructor, the range of kinds GetPath accepts, and the save and temporary folders
 * taken from XDG_DATA_HOME and TMPDIR. The fixed cases build a manager from an engine-style path
 * and compare the exact string GetPath returns. The save tests point XDG_DATA_HOME at a fresh
 * folder, set company, product, version and disk name in the SettingManager, and check both the
 * returned string and the folders created on disk. Refusals are reported through the platform
 * message box handler, which one test replaces so it can count them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "io/FileManager.h"
#include "platform/files.h"
#include "platform/system.h"
#include "setting/SettingManager.h"

namespace {

struct FolderCase {
    const char* executable;
    int kind;
    const char* folder;
};

// A doubled separator collapses, so "\\game\\bin\\\\quenvale" still gives "/game/" as the root.
TEST(FileManager, FoldersByKindHangOffTheParentOfTheExecutableFolder) {
    // The system part stays native ("/"); the names below it are engine names ("\\").
    const FolderCase cases[] = {
        {"\\game\\bin\\quenvale", IO::FileManager::Root, "/game/"},
        {"\\game\\bin\\quenvale", IO::FileManager::Resource, "/game/Resource\\"},
        {"\\game\\bin\\quenvale", IO::FileManager::Movie, "/game/Resource\\Movie\\"},
        {"\\game\\bin\\quenvale", IO::FileManager::Layout, "/game/Resource\\Layout\\"},
        {"\\game\\bin\\quenvale", IO::FileManager::Module, "/game/Module\\"},
        {"\\game\\bin\\quenvale", IO::FileManager::Executable, "/game/bin/"},
        {"\\game\\bin\\\\quenvale", IO::FileManager::Root, "/game/"},
        // An executable in the top folder: the root is the file system's root.
        {"\\quenvale", IO::FileManager::Root, "/"},
        {"\\quenvale", IO::FileManager::Resource, "/Resource\\"},
        // "ソ" ends in 0x5C: its second byte is no separator.
        {"\\\x83\x5c\\bin\\quenvale", IO::FileManager::Root, "/\xe3\x82\xbd/"},
        // "é" has no CP932 form: the install folder keeps its own bytes.
        {"/caf\xc3\xa9/bin/quenvale", IO::FileManager::Texture, "/caf\xc3\xa9/Resource\\Texture\\"},
        {"/caf\xc3\xa9/bin/quenvale", IO::FileManager::Executable, "/caf\xc3\xa9/bin/"},
    };
    for (const FolderCase& c : cases) {
        IO::FileManager files(c.executable);
        EXPECT_EQ(files.GetPath(c.kind), c.folder) << c.executable << " kind " << c.kind;
    }
}

TEST(FileManager, KindsOutsideTheTableThrow) {
    IO::FileManager files("\\game\\bin\\quenvale");
    // Both a kind above the table and a negative kind throw invalid_argument instead of returning
    // a path.
    EXPECT_THROW(files.GetPath(12), std::invalid_argument);
    EXPECT_THROW(files.GetPath(-1), std::invalid_argument);
}

TEST(FileManager, RunningExecutableGivesAnAbsoluteRoot) {
    // With no argument the manager takes the running executable. Only the shape of the root is
    // checked, because the install location is not fixed.
    IO::FileManager files;
    const std::string root = files.GetPath(IO::FileManager::Root);
    ASSERT_FALSE(root.empty());
    EXPECT_EQ(root.front(), '/');
    EXPECT_EQ(root.back(), '/');
}

class SaveFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes apart, and remove_all first clears
        // anything an earlier run left behind.
        m_home =
            std::filesystem::temp_directory_path() / ("tessel-save-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_home);
        // A data folder that does not exist yet, as on a fresh account.
        setenv("XDG_DATA_HOME", (m_home / "share").c_str(), 1);
        m_settings.m_systemSetting.companyName = "Tessel";
        m_settings.m_systemSetting.productName = "Quenvale";
    }
    void TearDown() override {
        // Unsetting the variable keeps this test's data folder from reaching later tests.
        unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(m_home);
    }

    std::filesystem::path m_home;
    Setting::SettingManager m_settings;
    IO::FileManager m_files{"\\game\\bin\\quenvale"};
};

TEST_F(SaveFolderTest, VersionLevelAndOptionalDiskName) {
    const struct {
        int version;
        const char* disk;
        const char* tail;
    } cases[] = {{100, "", "Tessel/Quenvale/1.0"},
                 {105, "", "Tessel/Quenvale/1.1"},
                 {99, "", "Tessel/Quenvale/1.0"},
                 {120, "Disk1", "Tessel/Quenvale/1.2/Disk1"}};
    // The version maps to major.minor with the units digit dropped: 105 gives 1.1, 120 gives 1.2,
    // and 99 gives 1.0 just like 100. A non-empty disk name adds one more level.
    for (const auto& c : cases) {
        m_settings.m_systemSetting.version = c.version;
        m_settings.m_systemSetting.diskName = c.disk;
        const std::string folder = m_files.GetPath(IO::FileManager::Save);
        const std::filesystem::path expected = m_home / "share" / c.tail;
        // GetPath returns an engine path, so ToNativePath turns it back into the system form
        // before comparing. The is_directory check shows that GetPath created every level.
        EXPECT_EQ(*Platform::ToNativePath(folder), expected.string() + "/");
        EXPECT_TRUE(std::filesystem::is_directory(expected)) << expected;
    }
}

TEST_F(SaveFolderTest, DataAndTemporaryFoldersNamedOutsideCp932AreKeptAndBadOnesRefused) {
    m_settings.m_systemSetting.version = 100;
    std::vector<std::string> told;
    // Message box texts are collected instead of shown, so the test can count how often a refusal
    // is reported.
    Platform::SetMessageBoxHandler([&](const std::string&, const std::string& text,
                                       Platform::MessageBoxIcon) { told.push_back(text); });
    // The é has no CP932 form, and the folder must still be used exactly as named.
    const std::filesystem::path jose = m_home / "jos\xc3\xa9";
    setenv("XDG_DATA_HOME", (jose / "share").c_str(), 1);
    setenv("TMPDIR", (jose / "tmp").c_str(), 1);
    const std::string folder = m_files.GetPath(IO::FileManager::Save);
    EXPECT_EQ(*Platform::ToNativePath(folder + "savedata.tsed"),
              (jose / "share" / "Tessel" / "Quenvale" / "1.0" / "savedata.tsed").string());
    EXPECT_TRUE(std::filesystem::is_directory(jose / "share" / "Tessel" / "Quenvale" / "1.0"));
    EXPECT_EQ(m_files.GetPath(IO::FileManager::Temporary), (jose / "tmp").string() + "/");
    EXPECT_TRUE(told.empty());

    // A "\\" in a system folder would split it: refused, told once, never the current folder.
    setenv("XDG_DATA_HOME", (m_home / "a\\b").c_str(), 1);
    setenv("TMPDIR", (m_home / "a\\b").c_str(), 1);
    EXPECT_EQ(m_files.GetPath(IO::FileManager::Save), "");
    EXPECT_EQ(m_files.GetPath(IO::FileManager::Temporary), "");
    EXPECT_FALSE(std::filesystem::exists(m_home / "a\\b"));
    // Appending a file name to the empty result gives a name that ToNativePath does not convert.
    EXPECT_FALSE(Platform::ToNativePath(m_files.GetPath(IO::FileManager::Save) + "savedata.tsed"));
    EXPECT_EQ(told.size(), 1u);
    // The handler is reset because the lambda captures told by reference, and told goes out of
    // scope when the test ends.
    Platform::SetMessageBoxHandler(nullptr);
    // TearDown unsets XDG_DATA_HOME but not TMPDIR, so TMPDIR is unset here.
    unsetenv("TMPDIR");
}

TEST_F(SaveFolderTest, RecreatesLevelsDeletedBetweenCalls) {
    m_settings.m_systemSetting.version = 100;
    m_files.GetSaveFolder();
    // Deleting the tree after the first call shows that GetSaveFolder creates the missing levels
    // again on a later call, not only the first time.
    std::filesystem::remove_all(m_home / "share" / "Tessel");
    m_files.GetSaveFolder();
    EXPECT_TRUE(std::filesystem::is_directory(m_home / "share" / "Tessel" / "Quenvale" / "1.0"));
}

}  // namespace
