/*
 * Checks that a line reader returns the same lines and reaches the same end position whether it
 * opens a loose file on disk or the matching entry in a packed archive, and that each mode sees
 * only its own source. SetUp writes one loose file per table case and packs the Scenario folder.
 * It then writes a loose-only file after packing, and packs Other before deleting that folder's
 * loose copy, so each of those two files exists in just one source. The manager is opened on the
 * folder after both archives are written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/IoTestFiles.h"
#include "io/PackedFileManager.h"
#include "io/StdioFileMediator.h"

namespace {

// The raw bytes of one file and the lines ReadString must return for it, with line ends stripped
// and no extra empty line after a final line end.
struct LineCase {
    std::string bytes;
    std::vector<std::string> lines;
};

// One table for both modes: a loose file and the archive entry packed from it must read
// as the same lines.
const LineCase kLineCases[] = {
    {"a\nb\r\ncd", {"a", "b", "cd"}},
    {"x\r\ny\r\n", {"x", "y"}},
    {"", {}},
    {"abc\r\r\n", {"abc"}},
    {"\r\n", {""}},
    // The end of the data: a last line of one byte, and a last empty line.
    {"a\nb", {"a", "b"}},
    {"a\n\n", {"a", ""}},
    {"\n", {""}},
    // A zero byte cuts its line; the next line is read as usual.
    {std::string("a\0b\nc", 5), {"a", "c"}},
    // CP932 text is returned as it is: "ソ" ends in 5C.
    {"\x83\x5c\x83\x41\r\n", {"\x83\x5c\x83\x41"}},
};

class StdioFileMediatorTest : public testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < std::size(kLineCases); ++i)
            m_folder.Write("Scenario/case" + std::to_string(i) + ".txt", kLineCases[i].bytes);
        // Packed before looseonly.txt is written, so the archive lacks that file while the folder
        // has it.
        IoTest::Pack(m_folder, "Scenario", "scenario.pkd");
        m_folder.Write("Scenario/looseonly.txt", "loose\n");
        m_folder.Write("Other/packedonly.txt", "packed\n");
        IoTest::Pack(m_folder, "Other", "other.pkd");
        // Removing the loose copy after packing leaves packedonly.txt only inside other.pkd.
        std::filesystem::remove(m_folder.Path() / "Other" / "packedonly.txt");
        m_manager.Open(m_folder.EnginePath());
    }

    // Joins the folder's engine path with a backslash-separated relative path such as
    // Scenario\case0.txt.
    std::string Path(const std::string& relative) const { return m_folder.EnginePath() + relative; }

    IoTest::TempFolder m_folder;
    IO::PackedFileManager m_manager;
};

// Each case is read twice in each mode. After the last line the position must equal the whole byte
// count, including bytes cut off after a zero byte and any trailing line end.
TEST_F(StdioFileMediatorTest, BothModesReadTheSameLines) {
    for (int mode : {IO::StdioFileMediator::Loose, IO::StdioFileMediator::Packed}) {
        for (std::size_t i = 0; i < std::size(kLineCases); ++i) {
            const LineCase& c = kLineCases[i];
            const std::string path = Path("Scenario\\case" + std::to_string(i) + ".txt");
            IO::StdioFileMediator file;
            ASSERT_TRUE(file.Open(mode, path)) << mode << " " << path;
            ASSERT_TRUE(file.IsOpen());
            file.SeekToBegin();
            // SeekToBegin right after Open leaves the position at zero.
            EXPECT_EQ(file.GetPosition(), 0u);

            for (int pass = 0; pass < 2; ++pass) {  // again after SeekToBegin
                std::vector<std::string> lines;
                for (std::string line; file.ReadString(line);) lines.push_back(line);
                EXPECT_EQ(lines, c.lines) << "mode " << mode << " case " << i;
                EXPECT_EQ(file.GetPosition(), c.bytes.size()) << "mode " << mode << " case " << i;
                file.SeekToBegin();
            }
        }
    }
}

// A failed Open must leave IsOpen false and make ReadString return false without writing its out
// argument; a folder path and the Closed mode fail the same way as a missing file.
TEST_F(StdioFileMediatorTest, EachModeReadsOnlyItsOwnSource) {
    const struct {
        int mode;
        const char* path;
        bool opens;
    } cases[] = {
        {IO::StdioFileMediator::Loose, "Scenario\\looseonly.txt", true},
        {IO::StdioFileMediator::Packed, "Scenario\\looseonly.txt", false},
        {IO::StdioFileMediator::Packed, "Other\\packedonly.txt", true},
        {IO::StdioFileMediator::Loose, "Other\\packedonly.txt", false},
        {IO::StdioFileMediator::Loose, "Scenario", false},  // a folder
        {IO::StdioFileMediator::Closed, "Scenario\\looseonly.txt", false},
    };
    for (const auto& c : cases) {
        IO::StdioFileMediator file;
        EXPECT_EQ(file.Open(c.mode, Path(c.path)), c.opens) << c.mode << " " << c.path;
        EXPECT_EQ(file.IsOpen(), c.opens);
        // The sentinel shows whether a failed read wrote to the string.
        std::string line = "kept";
        EXPECT_EQ(file.ReadString(line), c.opens);
        if (!c.opens) {
            EXPECT_EQ(line, "kept");
        }
    }
}

// Opening an already open mediator replaces its source and resets the position; Close leaves
// position zero and makes later reads fail.
TEST_F(StdioFileMediatorTest, CloseAndReopenSwitchTheSource) {
    IO::StdioFileMediator file;
    std::string line;
    ASSERT_TRUE(file.Open(IO::StdioFileMediator::Packed, Path("Other\\packedonly.txt")));
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "packed");
    // "packed\n" is 7 bytes, so the position includes the line end that was consumed.
    EXPECT_EQ(file.GetPosition(), 7u);

    ASSERT_TRUE(file.Open(IO::StdioFileMediator::Loose, Path("Scenario\\looseonly.txt")));
    EXPECT_EQ(file.GetPosition(), 0u);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "loose");

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_FALSE(file.ReadString(line));
}

}  // namespace
