/*
 * These tests cover IO::FileLoader reading strings, ints and pairs from loose files written into a
 * scratch folder, the rules for opening a path, and which source each pack mode consults. Each
 * test writes raw bytes through Loose, opens the engine path it returns, and then checks two
 * things: the value each read returns and what its target holds afterwards. A failed read must
 * leave the target as it was. The pack mode is changed through the fixture's SettingManager before
 * a loader opens anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "io/FileLoader.h"
#include "io/IoTestFiles.h"
#include "io/PackedFileManager.h"
#include "setting/SettingManager.h"

namespace {

class FileLoaderTest : public testing::Test {
protected:
    // A loose file at Object\<name> in pack 0.
    std::string Loose(const std::string& name, const std::string& bytes) {
        m_folder.Write("Object/" + name, bytes);
        // The file is written through the file system with "/", but the path handed back uses the
        // engine's "\\" separator below the folder, which is the form Open takes.
        return m_folder.EnginePath() + "Object\\" + name;
    }

    // Each test gets its own scratch folder, which is removed when the fixture is destroyed.
    IoTest::TempFolder m_folder;
    Setting::SettingManager m_settings;
};

TEST_F(FileLoaderTest, StringsKeepTheTargetUnlessTextFollows) {
    const struct {
        const char* what;
        std::string bytes;
        bool sound;
        const char* text;  // after reading into "kept"
    } cases[] = {
        {"three letters", std::string("\x03\0\0\0ABC", 7), true, "ABC"},
        {"count 0", std::string("\0\0\0\0", 4), true, "kept"},
        {"count -1", "\xff\xff\xff\xff", true, "kept"},
        {"count 5, 3 bytes", std::string("\x05\0\0\0ABC", 7), false, "kept"},
        {"count past 2 GiB", std::string("\xff\xff\xff\x7f", 4), false, "kept"},
        {"cut count", std::string("\x03\0", 2), false, "kept"},
        {"zero byte inside", std::string("\x03\0\0\0A\0B", 7), true, "A"},
        // 日本 in UTF-8 reads as 日本 in CP932.
        {"Japanese", std::string("\x06\0\0\0\xe6\x97\xa5\xe6\x9c\xac", 10), true,
         "\x93\xfa\x96\x7b"},
        // U+1F600 has no CP932 form; C3 alone is no UTF-8. Each becomes one "?".
        {"unmappable",
         std::string("\x09\0\0\0\xf0\x9f\x98\x80"
                     "A\xc3"
                     "B\xe3\x82",
                     13),
         true, "?A?B?"},
    };
    // Each case rewrites the same file and uses a fresh loader, so no read position carries over
    // from the case before.
    for (const auto& c : cases) {
        IO::FileLoader loader;
        ASSERT_TRUE(loader.Open(Loose("string", c.bytes))) << c.what;
        // Starting from "kept" shows whether a read touched the target. Count 0 and count -1 both
        // succeed and leave it unchanged, while a count of 5 with only 3 bytes behind it fails and
        // also leaves it unchanged.
        std::string text = "kept";
        EXPECT_EQ(loader.ReadString(text), c.sound) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST_F(FileLoaderTest, IntsAndPairsStopAtTheEnd) {
    // -2, then the pair (1, 2), then a pair whose second half is cut short.
    const std::string bytes("\xfe\xff\xff\xff\x01\0\0\0\x02\0\0\0\x03\0\0\0\x04\0", 18);
    IO::FileLoader loader;
    ASSERT_TRUE(loader.Open(Loose("numbers", bytes)));
    std::int32_t value = 0;
    ASSERT_TRUE(loader.ReadInt(value));
    EXPECT_EQ(value, -2);
    IO::IntPair pair;
    ASSERT_TRUE(loader.ReadPair(pair));
    EXPECT_EQ(pair.first, 1);
    EXPECT_EQ(pair.second, 2);
    // Six bytes are too few for a pair, so the pair keeps (1, 2) instead of taking the first half
    // alone. The ReadInt after it still fails, so the failed pair leaves no readable int behind.
    EXPECT_FALSE(loader.ReadPair(pair));
    EXPECT_EQ(pair.first, 1);
    EXPECT_EQ(pair.second, 2);
    EXPECT_FALSE(loader.ReadInt(value));
    EXPECT_EQ(value, -2);
}

TEST_F(FileLoaderTest, EmptyPathKeepsTheOpenFile) {
    IO::FileLoader loader;
    ASSERT_TRUE(loader.Open(Loose("one", std::string("\x07\0\0\0", 4))));
    // The empty path is refused without dropping the file already open, so the next read still
    // returns 7.
    EXPECT_FALSE(loader.Open(""));
    std::int32_t value = 0;
    ASSERT_TRUE(loader.ReadInt(value));
    EXPECT_EQ(value, 7);

    // Unlike the empty path, a missing file leaves the loader with nothing open, so the following
    // read fails.
    EXPECT_FALSE(loader.Open(m_folder.EnginePath() + "Object\\missing"));
    EXPECT_FALSE(loader.ReadInt(value));
}

TEST_F(FileLoaderTest, PackedModesReadOnlyTheArchive) {
    m_folder.Write("Object/packed", std::string("\x02\0\0\0OK", 6));
    // The archive is built after "packed" is written and before "looseonly", so "looseonly" exists
    // only on disk.
    IoTest::Pack(m_folder, "Object", "object.pkd");
    m_folder.Write("Object/looseonly", std::string("\x02\0\0\0NO", 6));
    IO::PackedFileManager manager;
    manager.Open(m_folder.EnginePath());

    for (int pack : {1, 2}) {
        m_settings.m_systemSetting.pack = pack;
        IO::FileLoader loader;
        EXPECT_FALSE(loader.Open(m_folder.EnginePath() + "Object\\looseonly")) << pack;
        // The case and separators differ from the written name, yet the archive lookup finds the
        // file in both pack modes 1 and 2.
        ASSERT_TRUE(loader.Open(m_folder.EnginePath() + "OBJECT\\Packed")) << pack;
        std::string text;
        ASSERT_TRUE(loader.ReadString(text));
        EXPECT_EQ(text, "OK");
    }
    // With pack 0 the archive is never asked, even for a file it holds.
    std::filesystem::remove(m_folder.Path() / "Object" / "packed");
    // The loose copy is removed first, so a successful open here could only have come from the
    // archive.
    m_settings.m_systemSetting.pack = 0;
    IO::FileLoader loader;
    EXPECT_FALSE(loader.Open(m_folder.EnginePath() + "Object\\packed"));
}

}  // namespace
