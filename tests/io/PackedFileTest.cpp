/*
 * Tests the packed-archive reader and its manager against archives built from loose files in a
 * temporary folder. The fixture writes loose files, packs two of their folders into archives and
 * adds an archive that cannot open. The tests then open a manager on that folder and read entries
 * back through Lookup. They cover path normalisation, the faults reported on open and shown by
 * Tell, reads from several threads, and how PackedFile treats cut or corrupted indexes. Those
 * indexes are made by editing a real archive's index in plain form and inverting it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "io/DecodeFile.h"
#include "io/IoTestFiles.h"
#include "io/LittleEndian.h"
#include "io/PackedFile.h"
#include "io/PackedFileManager.h"
#include "platform/system.h"

namespace {

// Copies exactly `length` bytes, so zero bytes inside an entry stay part of the string.
std::string ToString(const std::unique_ptr<unsigned char[]>& buffer, std::size_t length) {
    return {reinterpret_cast<const char*>(buffer.get()), length};
}

// Reads through the manager; "(none)" when nothing is found, after checking that the outputs
// were left as they were.
std::string Lookup(const IO::PackedFileManager& manager, const std::string& path) {
    // The output pointer starts empty and the length at 77, a value no failed read should write,
    // so the checks below notice any output a failing read changed.
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t length = 77;
    if (manager.ReadFile(path, buffer, length)) return ToString(buffer, length);
    EXPECT_EQ(buffer, nullptr) << path;
    EXPECT_EQ(length, 77u) << path;
    return "(none)";
}

// Only ASCII letters change; multibyte path bytes pass unchanged, so the result differs from the
// input in case alone.
std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

class PackedArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        // Sizes around the 8-byte words of the inversion, a Japanese folder, upper-case names.
        for (std::size_t size : {0, 1, 7, 8, 13, 1000}) {
            std::string bytes(size, '\0');
            // The step of 37 makes each byte differ from its neighbour, so a shifted or wrongly
            // inverted word shows up in the comparison; size 0 gives an empty entry.
            for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
            m_files["Texture/Sizes/S" + std::to_string(size) + ".bin"] = bytes;
        }
        m_files["Texture/BG/Bg01.PNG"] = "background";
        m_files["Texture/\xe8\x83\x8c\xe6\x99\xaf/\xe3\x82\xbd.txt"] = "so";  // 背景/ソ.txt
        m_files["Scenario/Main.txt"] = "line\r\n";
        // Loose copies stay on disk so each entry can be compared with the file it was packed
        // from.
        for (const auto& [name, bytes] : m_files) m_folder.Write(name, bytes);
        // Not in m_files: Movie gets no archive, so lookups below it must fail even though the
        // loose file exists.
        m_folder.Write("Movie/op.mpg", "movie");
        IoTest::Pack(m_folder, "Texture", "TEXTURE.PKD");  // the extension in any case
        IoTest::Pack(m_folder, "Scenario", "scenario.pkd");
        // Four bytes that cannot hold a usable index, so this archive is reported as a fault on
        // open.
        m_folder.Write("broken.pkd", "\xff\xff\xff\xff");
        m_root = m_folder.EnginePath();
    }

    IoTest::TempFolder m_folder;
    std::map<std::string, std::string> m_files;  // UTF-8 path below the folder -> bytes
    std::string m_root;
};

TEST_F(PackedArchiveTest, EntriesReadBackAsTheLooseFilesTheyWerePackedFrom) {
    const auto workingFolder = std::filesystem::current_path();
    IO::PackedFileManager manager;
    manager.Open(m_root);
    // Opening must leave the process working folder as it was.
    EXPECT_EQ(std::filesystem::current_path(), workingFolder);

    for (const auto& [name, bytes] : m_files) {
        // Converts the UTF-8 name to the engine's spelling, which the manager's keys use.
        std::string path = *Platform::FromNativePath(name);
        EXPECT_EQ(Lookup(manager, m_root + path), IoTest::ReadBytes(m_folder.Path() / name))
            << name;
        EXPECT_EQ(Lookup(manager, m_root + path), bytes) << name;
    }
}

TEST_F(PackedArchiveTest, LookUpNormalisesCaseAndSeparatorsButNotTheRoot) {
    IO::PackedFileManager manager;
    // A lookup before Open must find nothing rather than fail in another way.
    EXPECT_EQ(Lookup(manager, m_root + "Texture\\BG\\Bg01.PNG"), "(none)");  // not opened yet
    manager.Open(m_root);

    const struct {
        std::string path;
        const char* found;
    } cases[] = {
        {m_root + "TEXTURE\\bg\\BG01.png", "background"},
        {m_root + "\\\\Texture\\BG\\Bg01.PNG", "background"},
        {"texture\\bg\\bg01.png", "background"},
        {"Texture/BG/Bg01.PNG", "background"},
        // 背景\ソ.txt in CP932: the second byte of "ソ" is 5C.
        {m_root + "Texture\\\x94\x77\x8c\x69\\\x83\x5c.TXT", "so"},
        {m_root + "Movie\\op.mpg", "(none)"},  // a folder with no archive
        {m_root + "Texture\\missing.png", "(none)"},
        {"Texture\\missing.png", "(none)"},  // its folder's archive is open
        {m_root + "broken\\anything", "(none)"},
        {"Bg01.PNG", "(none)"},
        {"\\texture\\bg\\bg01.png", "(none)"},
        // The root spelt in another case is not removed, and its first folder is no key.
        {UpperCase(m_root) + "Texture\\BG\\Bg01.PNG", "(none)"},
        {"", "(none)"},
    };
    // The root is stripped only when spelt exactly as opened; after that, case, either separator
    // and doubled leading separators do not matter. A bare leading separator without the root is
    // not stripped, and a CP932 second byte of 5C is not read as a separator.
    for (const auto& c : cases) EXPECT_EQ(Lookup(manager, c.path), c.found) << c.path;

    // An entry is there only where a read finds it: an open archive of its folder is not enough.
    for (const auto& c : cases)
        EXPECT_EQ(manager.HasArchive(c.path), std::string(c.found) != "(none)") << c.path;
    EXPECT_FALSE(manager.HasArchive("broken\\a.png"));  // kept, with no entries

    // After CloseAll, both HasArchive and reads behave as before Open.
    manager.CloseAll();
    EXPECT_FALSE(manager.HasArchive("Texture\\BG\\Bg01.PNG"));
    EXPECT_EQ(Lookup(manager, m_root + "Texture\\BG\\Bg01.PNG"), "(none)");
}

// Opening a folder that does not exist leaves the manager with no archives, so every lookup fails.
TEST_F(PackedArchiveTest, MissingFolderHoldsNoArchives) {
    IO::PackedFileManager manager;
    manager.Open(m_root + "Nowhere\\");
    EXPECT_FALSE(manager.HasArchive("Texture\\BG\\Bg01.PNG"));
    EXPECT_EQ(Lookup(manager, "Texture\\BG\\Bg01.PNG"), "(none)");
}

// The player hears at start of every archive not taken whole and of every one that the
// engine reads pictures, sounds and object and layout files only from, named as on disk.
TEST_F(PackedArchiveTest, ArchivesNotTakenWholeOrMissingAreTold) {
    const std::string texture = IoTest::ReadBytes(m_folder.Path() / "TEXTURE.PKD");
    // Dropping the last byte cuts off the entry that lies at the archive's end. The fixture packed
    // 8 entries into it: six size files, Bg01.PNG and ソ.txt, hence "1 of its 8".
    m_folder.Write("TEXTURE.PKD", texture.substr(0, texture.size() - 1));
    IO::PackedFileManager manager;
    // Open returns one text per fault. Scenario's archive is whole and Movie holds no archive, so
    // neither adds a line, which the exact count checks.
    const std::vector<std::string> faults = manager.Open(m_root);
    const std::vector<std::string> starts = {
        "TEXTURE.PKD: 1 of its 8 entries lie past its end (the file is cut short)",
        "broken.pkd: ", "Sound.pkd: missing from ", "Object.pkd: missing from ",
        "Layout.pkd: missing from "};
    ASSERT_EQ(faults.size(), starts.size()) << testing::PrintToString(faults);
    for (const std::string& start : starts)
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [&](const std::string& f) { return f.starts_with(start); }))
            << start << " in " << testing::PrintToString(faults);
    // Entries that still lie inside the cut archive remain readable.
    EXPECT_EQ(Lookup(manager, "Texture/BG/Bg01.PNG"), "background") << "what is whole is read";

    // Missing archives cost pictures and sounds; a missing game database costs what it holds,
    // which the box says first.
    std::vector<std::string> boxes;
    // Captures each message box's text instead of showing it; it is reset after the last Tell.
    Platform::SetMessageBoxHandler([&](const std::string&, const std::string& text,
                                       Platform::MessageBoxIcon) { boxes.push_back(text); });
    const std::string gameData = "gd.dat: missing from /game/bin/";
    const std::string gameDataLead =
        "ゲームデータを読み込めないため、ゲームが正しく動きません。\n"
        "名前の初期値や音楽などが欠けます。";
    // Each case gives the opening text the box must have: archive faults alone, a game database
    // fault alone, or both, where the database text leads and the archive line follows it.
    const struct {
        std::string gameData;
        std::vector<std::string> archives;
        std::string starts;
    } cases[] = {
        {"", faults, "リソースファイルを読み込めないため、画像や音などの一部が欠けます。\n"},
        {gameData, {}, gameDataLead + "\n"},
        {gameData, faults, gameDataLead + "画像や音などの一部も欠けます。\n"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        IO::PackedFileManager::Tell(c.gameData, c.archives);
        EXPECT_EQ(boxes.size(), 1u);
        // Skips the rest of the case so front() is never called on an empty list.
        if (boxes.empty()) continue;
        const std::string& box = boxes.front();
        EXPECT_TRUE(box.starts_with(c.starts)) << box;
        // The reinstall request appears on a line of its own in every box.
        EXPECT_NE(box.find("\nゲームを入れ直してください。"), std::string::npos) << box;
        // Each fault must appear on its own line below the opening text.
        if (!c.gameData.empty()) EXPECT_NE(box.find("\n" + c.gameData), std::string::npos);
        for (const std::string& fault : c.archives)
            EXPECT_NE(box.find("\n" + fault), std::string::npos) << box;
    }
    boxes.clear();
    // With no faults at all, Tell must show no box.
    IO::PackedFileManager::Tell("", {});
    Platform::SetMessageBoxHandler({});
    EXPECT_TRUE(boxes.empty()) << "none when all is whole";

    // Whole archives of every such folder: nothing to tell.
    m_folder.Write("TEXTURE.PKD", texture);
    // Removing broken.pkd and packing Sound, Object and Layout leaves every reported folder whole,
    // so reopening the same manager reports nothing.
    std::filesystem::remove(m_folder.Path() / "broken.pkd");
    for (const char* top : {"Sound", "Object", "Layout"}) {
        m_folder.Write(std::string(top) + "/a.txt", "a");
        IoTest::Pack(m_folder, top, std::string(top) + ".pkd");
    }
    EXPECT_EQ(manager.Open(m_root), std::vector<std::string>{});
}

TEST_F(PackedArchiveTest, ThreadsReadOneArchiveAtOnce) {
    IO::PackedFileManager manager;
    manager.Open(m_root);
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> readers;
    // 4 threads each read the 9 fixture entries 20 times, 720 reads in all, on one manager; a
    // failed read and wrong bytes both count as a mismatch.
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int round = 0; round < 20; ++round) {
                for (const auto& [name, bytes] : m_files) {
                    std::unique_ptr<unsigned char[]> buffer;
                    std::size_t length = 0;
                    if (!manager.ReadFile(*Platform::FromNativePath(name), buffer, length) ||
                        ToString(buffer, length) != bytes)
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(mismatches, 0);
}

// A file that shrinks after its index was read: the read comes up short and fails.
TEST_F(PackedArchiveTest, ShortEntryReadFails) {
    const auto archive = m_folder.Path() / "TEXTURE.PKD";
    IO::PackedFile file;
    ASSERT_TRUE(file.Open(archive.string()));
    // The index is ordered by name, so this is the entry whose name sorts last.
    const auto& last = std::prev(file.GetIndex().end())->second;
    // A nonzero size means cutting one byte from its end really shortens this entry.
    ASSERT_GT(last.m_size, 0u);
    // The file now ends one byte before this entry does, while the index read at Open still lists
    // the entry in full.
    std::filesystem::resize_file(archive, last.GetPosition() + last.m_size - 1);

    std::unique_ptr<unsigned char[]> buffer;
    std::size_t length = 77;
    EXPECT_FALSE(file.Read(last.m_name, buffer, length));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 77u);
}

// --- Malformed archives -------------------------------------------------------------------

// The base archive holds a/one ("first") and a/two ("second"). Its plain index: the count
// at 0, then the records at 4 and 25, each name length | name | size | low | high.
constexpr std::size_t kRecord1 = 4;
constexpr std::size_t kRecord2 = 25;
// Offsets inside one record: a 4-byte name length, the 5-byte name, then the 4-byte size, low and
// high position words. Each record is 4 + 5 + 12 = 21 bytes, so the second one starts at 4 + 21 =
// 25.
constexpr std::size_t kNameLength = 0, kName = 4, kSize = 9, kLow = 13, kHigh = 17;

// The archive starts with the index length as a 32-bit little-endian value, followed by the
// inverted index. The index is un-inverted, edited, inverted again and spliced back at the same
// place; the length prefix is left unchanged.
std::string EditIndex(std::string archive, const std::function<void(std::string&)>& edit) {
    const std::uint32_t length = IO::LoadU32(reinterpret_cast<unsigned char*>(archive.data()));
    std::string index = archive.substr(4, length);
    IO::InvertBytes(index.data(), index.size());
    edit(index);
    IO::InvertBytes(index.data(), index.size());
    return archive.replace(4, length, index);
}

// Takes the string by value and returns the changed copy, so cases can be built from `base`
// without altering it.
std::string SetU32(std::string bytes, std::size_t offset, std::uint32_t value) {
    IO::StoreU32(reinterpret_cast<unsigned char*>(bytes.data()) + offset, value);
    return bytes;
}

std::string SetIndexU32(const std::string& archive, std::size_t offset, std::uint32_t value) {
    return EditIndex(archive, [&](std::string& index) { index = SetU32(index, offset, value); });
}

TEST(PackedFile, MalformedIndexesOpenWithoutEntriesOrSkipTheBadRecord) {
    IoTest::TempFolder folder;
    folder.Write("a/one", "first");
    folder.Write("a/two", "second");
    IoTest::Pack(folder, "a", "base.pkd");
    const std::string base = IoTest::ReadBytes(folder.Path() / "base.pkd");
    // A count of 4 bytes plus two 21-byte records gives 46.
    ASSERT_EQ(IO::LoadU32(reinterpret_cast<const unsigned char*>(base.data())), 46u);
    const auto size = static_cast<std::uint32_t>(base.size());

    // Faults in the index itself make Open fail with no entries. A record whose data lies outside
    // the file is dropped, and the others are kept. For example, a second name length of 6 ends
    // the name at byte 35, so its three words would need 47 bytes of a 46-byte index.
    const struct {
        const char* what;
        std::string bytes;
        bool opens;
        std::vector<std::string> entries;
    } cases[] = {
        {"intact", base, true, {"a/one", "a/two"}},
        {"no records", std::string("\x04\0\0\0\xff\xff\xff\xff", 8), true, {}},
        {"empty file", "", false, {}},
        {"cut inside the index length", base.substr(0, 2), false, {}},
        {"cut inside the index", base.substr(0, 4 + 45), false, {}},
        {"index length past the end", SetU32(base, 0, 0xFFFFFFFF), false, {}},
        {"index too short for a count", SetU32(base, 0, 2), false, {}},
        {"count far too large", SetIndexU32(base, 0, 0x7FFFFFFF), false, {}},
        {"count one too large", SetIndexU32(base, 0, 3), false, {}},
        {"name length huge", SetIndexU32(base, kRecord1 + kNameLength, 0xFFFFFFF0), false, {}},
        {"name length -1", SetIndexU32(base, kRecord2 + kNameLength, 0xFFFFFFFF), false, {}},
        {"name one byte past the index", SetIndexU32(base, kRecord2 + kNameLength, 6), false, {}},
        {"entry past the end", SetIndexU32(base, kRecord2 + kSize, size), true, {"a/one"}},
        {"position past the end", SetIndexU32(base, kRecord2 + kLow, size + 1), true, {"a/one"}},
        {"position overflowing",
         SetIndexU32(SetIndexU32(base, kRecord2 + kLow, 0xFFFFFFFF), kRecord2 + kHigh, 0xFFFFFFFF),
         true,
         {"a/one"}},
        {"high word set", SetIndexU32(base, kRecord2 + kHigh, 1), true, {"a/one"}},
        {"last entry cut short", base.substr(0, base.size() - 1), true, {"a/one"}},
        {"a name twice: the first stays",
         EditIndex(base, [](std::string& index) { index.replace(kRecord2 + kName, 5, "a/one"); }),
         true,
         {"a/one"}},
    };
    const std::map<std::string, std::string> contents = {{"a/one", "first"}, {"a/two", "second"}};
    for (const auto& c : cases) {
        // Each case overwrites the same file and opens it with a fresh PackedFile.
        const auto path = folder.Write("case.pkd", c.bytes);
        IO::PackedFile file;
        EXPECT_EQ(file.Open(path.string()), c.opens) << c.what;
        std::vector<std::string> names;
        for (const auto& [name, element] : file.GetIndex()) names.push_back(name);
        EXPECT_EQ(names, c.entries) << c.what;
        for (const std::string& name : c.entries) {
            std::unique_ptr<unsigned char[]> buffer;
            std::size_t length = 0;
            // Stops the test here, because comparing the contents of an entry that could not be
            // read would tell nothing.
            ASSERT_TRUE(file.Read(name, buffer, length)) << c.what;
            EXPECT_EQ(ToString(buffer, length), contents.at(name)) << c.what;
        }
    }
}

}  // namespace
