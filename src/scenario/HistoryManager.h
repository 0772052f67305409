// The message history of the current play: one entry per finished page, with its voice,
// speaker, script position and text. Entry k is followed by the backlog snapshot with id
// 500 + k in the in-memory history database, so the entries and the snapshots are emptied
// together or not at all. Lives in memory only. Main thread only: writes from another thread
// are refused.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenario/OwnerThread.h"
#include "utility/Singleton.h"

namespace Scenario {

struct HistoryEntry {
    std::string voice;
    std::string text;
    std::string name;  // "__heroine__" for the player's own lines
    int line = 0;
    std::string script;
    int snapshotId = 0;  // the backlog snapshot saved right after the entry
};

class HistoryManager : public Utility::Singleton<HistoryManager> {
public:
    static constexpr int kFirstSnapshotId = 500;
    static constexpr int kPageEntries = 4;

    // `deleteSnapshots` deletes every backlog snapshot (ids 500 and up) and sets the save
    // manager's next snapshot id back to 500; Clear calls it.
    explicit HistoryManager(std::function<void()> deleteSnapshots = {});
    ~HistoryManager() override = default;

    // Appends one entry and returns the id its snapshot must be saved under (-1, nothing
    // added, off the main thread). The text keeps one line feed of each pair; the speaker
    // "%name%" is stored as "__heroine__".
    int AddEntry(const std::string& text, const std::string& voice, const std::string& name,
                 const std::string& script, int line);
    // Appends four entries from `firstIndex` to `out` when four exist there, or every entry
    // when `firstIndex` is 0 and fewer exist; nothing otherwise. The number in `out`.
    int ReadPage(int firstIndex, std::vector<HistoryEntry>& out) const;
    // Deletes the snapshots, then the entries.
    void Clear();

    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<HistoryEntry> m_entries;
    std::function<void()> m_deleteSnapshots;
    OwnerThread m_owner;
};

}  // namespace Scenario
