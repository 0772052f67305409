// Loading the settings file from the executable's folder: pf.dat before Preference.xml, and
// no decoded copy left in the temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <boost/archive/archive_exception.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "io/DecodeFile.h"
#include "io/FileManager.h"
#include "setting/SettingManager.h"
#include "setting/SettingTestDocument.h"

namespace {

namespace fs = std::filesystem;

class SettingLoadTest : public testing::Test {
protected:
    void SetUp() override {
        // Installed, and decoding, under a folder whose name has no CP932 form.
        m_root = fs::temp_directory_path() /
                 ("tessel-settings-" + std::to_string(getpid()) + "-caf\xc3\xa9");
        fs::remove_all(m_root);
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "tmp");
        // The decoded copy goes to $TMPDIR: a private one shows everything left behind.
        if (const char* old = std::getenv("TMPDIR")) m_oldTmpDir = old;
        setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
        m_files.emplace((m_root / "bin" / "quenvale").string());
    }
    void TearDown() override {
        m_files.reset();
        if (m_oldTmpDir)
            setenv("TMPDIR", m_oldTmpDir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(m_root);
    }

    // A settings document whose company name is `company`. Made before the test's own
    // manager exists: there is one at a time.
    static std::string Document(const std::string& company) {
        Setting::SettingManager source;
        source.m_systemSetting.companyName = company;
        source.m_systemSetting.gameFps = 60;
        return SettingTest::Write(source);
    }
    void Put(const char* name, std::string bytes, bool inverted) {
        if (inverted) IO::InvertBytes(bytes.data(), bytes.size());
        std::ofstream(m_root / "bin" / name, std::ios::binary) << bytes;
    }
    bool TemporaryFolderIsEmpty() const { return fs::is_empty(m_root / "tmp"); }

    fs::path m_root;
    std::optional<std::string> m_oldTmpDir;
    std::optional<IO::FileManager> m_files;
};

TEST_F(SettingLoadTest, PackedFileWinsOverThePlainOne) {
    Put("Preference.xml", Document("plain"), false);
    Put("pf.dat", Document("\x83\x5c\x83\x74\x83\x67"), true);  // "ソフト"
    Setting::SettingManager settings;
    settings.Load();
    EXPECT_EQ(settings.m_systemSetting.companyName, "\x83\x5c\x83\x74\x83\x67");
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(SettingLoadTest, PlainFileIsReadInPlace) {
    Put("Preference.xml", Document("plain"), false);
    Setting::SettingManager settings;
    settings.Load();
    EXPECT_EQ(settings.m_systemSetting.companyName, "plain");
    EXPECT_EQ(settings.m_systemSetting.gameFps, 60);
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(SettingLoadTest, FailedPackedReadLeavesNoDecodedCopy) {
    const std::string document = Document("packed");
    Put("pf.dat", document.substr(0, document.size() / 2), true);
    Setting::SettingManager settings;
    EXPECT_THROW(settings.Load(), boost::archive::archive_exception);
    EXPECT_EQ(settings.m_systemSetting.companyName, "packed");  // read before the cut
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(SettingLoadTest, MissingFileThrowsAnArchiveError) {
    Setting::SettingManager settings;
    try {
        settings.Load();
        FAIL() << "no exception";
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_EQ(e.code, boost::archive::archive_exception::input_stream_error);
        // The packed tree ships pf.dat, the loose one Preference.xml: either may be missing.
        EXPECT_TRUE(std::string(e.what()).starts_with("pf.dat, Preference.xml: neither is in "))
            << e.what();
    }
    EXPECT_EQ(settings.m_systemSetting.gameFps, 0);
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

// A damaged settings file is named with what is wrong and where, never with the system's
// last error ("No such file or directory" for a file that is there).
TEST_F(SettingLoadTest, ADamagedFileIsNamedWithItsParseError) {
    const std::string document = Document("plain");
    const std::size_t title = document.find("<Title>");
    ASSERT_NE(title, std::string::npos);
    const int line =
        1 + static_cast<int>(std::count(document.begin(), document.begin() + title, '\n'));
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"a tag that does not close", SettingTest::ReplaceFirst(document, "</Title>", "</Titel>"),
         "line " + std::to_string(line) + ", in the System record: "},
        {"a file cut short", document.substr(0, title),
         "line " + std::to_string(line) + ", in the System record: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("Preference.xml", c.bytes, false);
        Setting::SettingManager settings;
        try {
            settings.Load();
            ADD_FAILURE() << "no exception";
        } catch (const boost::archive::archive_exception& e) {
            const std::string message = e.what();
            EXPECT_TRUE(message.starts_with("Preference.xml: " + c.reason)) << message;
            EXPECT_EQ(message.find("No such file"), std::string::npos) << message;
        }
        EXPECT_EQ(settings.m_itemsRead, 0) << "the System record is cut";
    }
    Put("Preference.xml", document, false);
    Setting::SettingManager settings;
    settings.Load();
    EXPECT_EQ(settings.m_itemsRead, Setting::SettingManager::kItemCount);
}

// A scrambled settings file is told by the line of its decoded text, the only text anyone can
// read, and one cut before its switches still reads the packed tree it ships with.
TEST_F(SettingLoadTest, ACutPackedFileTellsItsDecodedLineAndRunsOnTheDefaults) {
    const std::string document = Document("packed");
    const std::size_t pack = document.find("<Pack>");
    ASSERT_NE(pack, std::string::npos);
    const int line =
        1 + static_cast<int>(std::count(document.begin(), document.begin() + pack, '\n'));
    Put("pf.dat", document.substr(0, pack), true);
    Setting::SettingManager settings;
    try {
        settings.Load();
        ADD_FAILURE() << "no exception";
    } catch (const boost::archive::archive_exception& e) {
        EXPECT_TRUE(
            std::string(e.what()).starts_with("pf.dat: line " + std::to_string(line) +
                                              " of its decoded text, in the System record: "))
            << e.what();
    }
    EXPECT_EQ(settings.m_systemSetting.companyName, "packed");  // read before the cut
    // The switches the cut left unread keep their defaults, whichever file was read.
    EXPECT_EQ(settings.m_systemSetting.pack, 0);
    EXPECT_EQ(settings.m_systemSetting.gameDataCrypt, 0);
    EXPECT_EQ(settings.m_systemSetting.saveDataCrypt, 0);
}

}  // namespace
