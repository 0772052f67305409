// Read marks: which pages of which scripts the player has read, across plays and runs.
//
// A page is named by its script and the 0-based number of the raw script line that opened
// it: a line beginning, at its first byte, with one of the prefixes ("＠", "<monologue",
// "<mobilephone" and "<" + each item of SystemSetting.alreadyReadTextDelimiter). A script's
// page lines are registered unread when it is first opened; turning a page marks it read.
// The marks live in the save database's alreadyreaddata table. Main thread only: writes from
// another thread are refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scenario/OwnerThread.h"
#include "utility/Singleton.h"

namespace SQLite {
class Connection;
}

namespace Scenario {

class AlreadyReadTextManager : public Utility::Singleton<AlreadyReadTextManager> {
public:
    AlreadyReadTextManager() = default;
    ~AlreadyReadTextManager() override = default;

    // The fixed prefixes, then "<" + each item of the setting split at ", ".
    void SetTextPrefixes(const std::string& delimiterSetting);
    // Registers the page lines of a script that is not registered yet; a script that cannot
    // be opened stays unregistered, so a later call tries again.
    void ScanScript(const std::string& scriptName);
    // Marks a registered line read; any other line is left alone.
    void MarkRead(const std::string& scriptName, int line);
    // True only for a registered line marked read.
    bool IsRead(const std::string& scriptName, int line) const;
    // The last registered line at or before `line` (the script scanned first), or -1: the
    // read mark of a page resumed at `line`, for a page that no page line opens marks the
    // line of the page before it.
    int FindPageLine(const std::string& scriptName, int line);
    // Scans the script, then stores the value's low byte for a registered line.
    void SetState(const std::string& scriptName, int line, int value);
    void Clear();

    // Clear, then every row of alreadyreaddata through SetState: rows of scripts or lines
    // that are no longer pages are dropped. False, with a log line, when the table cannot be
    // read.
    bool Load(SQLite::Connection& connection);
    // Replaces the table by every registered line, read or not, in one transaction; on
    // failure the table is left as it was and the marks stay, to be written by a later store.
    // Refused after a load that failed, so that the marks it could not read are kept.
    bool Save(SQLite::Connection& connection);
    bool DeleteAll(SQLite::Connection& connection);
    // Inserts every registered line: scripts in name order, lines ascending; stops at the
    // first failure.
    bool InsertMarks(SQLite::Connection& connection);

    const std::vector<std::string>& GetPrefixes() const { return m_prefixes; }

private:
    bool IsPageLine(const std::string& line) const;

    std::map<std::string, std::map<int, std::uint8_t>> m_marks;
    std::vector<std::string> m_prefixes;
    bool m_loadFailed = false;  // the last load did not read the table whole
    OwnerThread m_owner;
};

}  // namespace Scenario
