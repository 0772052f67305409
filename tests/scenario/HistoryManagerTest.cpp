/*
 * Checks that HistoryManager entries, numbered as snapshot ids from 500, keep their fields. It
 * also checks that entries are read back in pages from an index and are cleared together with the
 * snapshots through the callback given at construction. Writes from another thread are refused.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "scenario/HistoryManager.h"

namespace {

std::vector<std::string> Texts(const std::vector<Scenario::HistoryEntry>& entries) {
    std::vector<std::string> texts;
    for (const Scenario::HistoryEntry& entry : entries) texts.push_back(entry.text);
    return texts;
}

class HistoryManagerTest : public testing::Test {
protected:
    void Add(int count) {
        // Each entry's text is the count before it, so the texts "0", "1" and so on name their
        // positions.
        for (int i = 0; i < count; ++i)
            m_history.AddEntry(std::to_string(m_history.GetCount()), "", "", "s", 0);
    }
    std::vector<std::string> Page(int first) const {
        std::vector<Scenario::HistoryEntry> entries;
        const int count = m_history.ReadPage(first, entries);
        EXPECT_EQ(count, static_cast<int>(entries.size()));
        return Texts(entries);
    }

    int m_snapshotResets = 0;
    // The callback counts snapshot resets. m_snapshotResets is declared first, so it is set to 0
    // before m_history is built.
    Scenario::HistoryManager m_history{[this] { ++m_snapshotResets; }};
};

TEST_F(HistoryManagerTest, EntriesKeepTheirFieldsAndTheirSnapshotIds) {
    EXPECT_EQ(m_history.AddEntry("a\n\n\nb\nc", "v01", "%name%", "main", 12), 500);
    EXPECT_EQ(m_history.AddEntry("x\ty\n", "", "__sceneback__", "", 0), 501);
    // A page text may hold tabs and line feeds: the entry comes back whole.
    std::vector<Scenario::HistoryEntry> entries;
    ASSERT_EQ(m_history.ReadPage(0, entries), 2);
    EXPECT_EQ(entries[0].voice, "v01");
    EXPECT_EQ(entries[0].text, "a\n\nb\nc") << "one line feed of each pair";
    // "%name%" is read back as "__heroine__", while "__sceneback__" stays as given.
    EXPECT_EQ(entries[0].name, "__heroine__");
    EXPECT_EQ(entries[0].script, "main");
    EXPECT_EQ(entries[0].line, 12);
    EXPECT_EQ(entries[0].snapshotId, 500);
    EXPECT_EQ(entries[1].text, "x\ty\n");
    EXPECT_EQ(entries[1].name, "__sceneback__");
    EXPECT_EQ(entries[1].snapshotId, 501);
}

TEST_F(HistoryManagerTest, PagesOfFourFromTheIndex) {
    Add(3);
    EXPECT_EQ(Page(0), (std::vector<std::string>{"0", "1", "2"}));
    // With three entries only index 0 gives any. With six, index 2 gives the four entries 2 to 5
    // and index 3 gives none, as do negative and maximal indexes.
    EXPECT_EQ(Page(1), std::vector<std::string>{});
    Add(3);
    EXPECT_EQ(Page(2), (std::vector<std::string>{"2", "3", "4", "5"}));
    EXPECT_EQ(Page(3), std::vector<std::string>{});
    EXPECT_EQ(Page(-1), std::vector<std::string>{});
    EXPECT_EQ(Page(std::numeric_limits<int>::max()), std::vector<std::string>{});
}

TEST_F(HistoryManagerTest, ClearEmptiesEntriesAndSnapshotsTogether) {
    Add(3);
    m_history.Clear();
    EXPECT_EQ(m_snapshotResets, 1);
    EXPECT_EQ(m_history.GetCount(), 0);
    EXPECT_EQ(m_history.AddEntry("again", "", "", "s", 0), 500) << "numbered from 500 again";
}

TEST_F(HistoryManagerTest, AnotherThreadCannotWriteLines) {
    Add(1);
    int id = 0;
    std::thread([&] {
        id = m_history.AddEntry("late", "", "", "s", 0);
        m_history.Clear();
    }).join();
    // The other thread's AddEntry returns -1, and its Clear neither empties the entry nor calls
    // the callback.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(m_history.GetCount(), 1);
    EXPECT_EQ(m_snapshotResets, 0);
}

}  // namespace
