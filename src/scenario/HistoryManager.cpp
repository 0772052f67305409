/*
 * Keeps the play's message history as a vector of entries, each tagged with the id of the backlog
 * snapshot that follows it. AddEntry derives that id from the current count, so ids run 500, 501,
 * … in entry order as long as entries are only appended and are cleared together with the
 * snapshots. Clear runs the snapshot-deleting callback before it empties the vector. Both writers
 * return at once off the owner thread, while ReadPage only reads.
 */
#include "scenario/HistoryManager.h"

#include <cstdint>

#include "scenario/Cp932.h"

namespace Scenario {
namespace {

// One left-to-right pass of "\n\n" -> "\n": three line feeds keep two.
std::string ReduceLineFeeds(const std::string& text) {
    std::string reduced;
    reduced.reserve(text.size());
    // Steps by whole characters, so a line-feed pair is matched only at a character start;
    // "a\n\n\nb" becomes "a\n\nb": the first pair collapses and the third feed is copied alone.
    for (std::size_t pos = 0; pos < text.size();) {
        if (HasWordAt(text, pos, "\n\n")) {
            reduced += '\n';
            pos += 2;
            continue;
        }
        const std::size_t length = CharLengthAt(text, pos);
        reduced.append(text, pos, length);
        pos += length;
    }
    return reduced;
}

}  // namespace

HistoryManager::HistoryManager(std::function<void()> deleteSnapshots)
    : m_deleteSnapshots(std::move(deleteSnapshots)) {}

int HistoryManager::AddEntry(const std::string& text, const std::string& voice,
                             const std::string& name, const std::string& script, int line) {
    if (!m_owner.IsCurrent()) return -1;
    // The id is taken before the push: with three entries held, the new one is entry 3 and gets
    // 503.
    const int snapshotId = kFirstSnapshotId + GetCount();
    m_entries.push_back({voice, ReduceLineFeeds(text), name == "%name%" ? "__heroine__" : name,
                         line, script, snapshotId});
    return snapshotId;
}

int HistoryManager::ReadPage(int firstIndex, std::vector<HistoryEntry>& out) const {
    const std::int64_t first = firstIndex;
    const std::int64_t count = GetCount();
    // When a page would run past the end, asked becomes the whole count, which fits only from
    // index 0. With 2 entries, index 0 gives both; with 6, index 4 asks for 6 and gets 0. 64-bit
    // arithmetic keeps first + 4 from overflowing.
    const std::int64_t asked = first + kPageEntries > count ? count : kPageEntries;
    if (first < 0 || first + asked > count) return 0;
    out.insert(out.end(), m_entries.begin() + firstIndex, m_entries.begin() + firstIndex + asked);
    // This is the size of out, so it counts anything the caller had already put there.
    return static_cast<int>(out.size());
}

void HistoryManager::Clear() {
    if (!m_owner.IsCurrent()) return;
    // Snapshots go first. An empty callback skips only that step, and the entries are still
    // cleared.
    if (m_deleteSnapshots) m_deleteSnapshots();
    m_entries.clear();
}

}  // namespace Scenario
