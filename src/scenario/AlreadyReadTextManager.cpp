/*
 * Keeps, for each script file, a map from the line number of every page line to a one-byte mark (0
 * unread, 1 read). ScanScript fills a script's map once, with zero marks, for each line that
 * starts with one of the prefixes. Marking and setting only change lines that are already in that
 * map. Load feeds database rows through SetState, and Save replaces the whole table inside a
 * transaction. Changes are made only while m_owner is current. The prefixes must be set before a
 * script is scanned, because a scanned script is never scanned again.
 */
#include "scenario/AlreadyReadTextManager.h"

#include <iterator>
#include <limits>

#include "debug/DebugManager.h"
#include "io/StdioFileMediator.h"
#include "scenario/ScriptFile.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "utility/TextConversion.h"

namespace Scenario {

// Replaces the prefix list on each call. For example, "ruby, voice" splits at ", ": the first item
// is "ruby", the rest is "voice", which has no further separator. This adds "<ruby" and "<voice"
// after the three built-in prefixes. A trailing ", " leaves an empty item, which is skipped.
void AlreadyReadTextManager::SetTextPrefixes(const std::string& delimiterSetting) {
    m_prefixes = {"\x81\x97", "<monologue", "<mobilephone"};  // "＠"
    std::string_view rest = delimiterSetting;
    while (!rest.empty()) {
        const std::size_t split = Utility::FindText(rest, ", ");
        // An empty item would make every tag line a page.
        if (const std::string_view item = rest.substr(0, split); !item.empty())
            m_prefixes.push_back("<" + std::string(item));
        rest = split == rest.npos ? std::string_view() : rest.substr(split + 2);
    }
}

void AlreadyReadTextManager::ScanScript(const std::string& scriptName) {
    // A script already in m_marks keeps the map it got the first time, even if the prefixes change
    // later.
    if (!m_owner.IsCurrent() || m_marks.contains(scriptName)) return;
    IO::StdioFileMediator file;
    if (!OpenScript(file, scriptName)) return;
    std::map<int, std::uint8_t> lines;
    std::string line;
    // Lines are counted from 0, the same numbering that MarkRead, IsRead and FindPageLine use.
    for (int number = 0; file.ReadString(line); ++number)
        if (IsPageLine(line)) lines.emplace(number, 0);
    m_marks.emplace(scriptName, std::move(lines));
}

// MarkRead does not scan. A script that has not been scanned, or a line that is not a page line,
// is left unmarked.
void AlreadyReadTextManager::MarkRead(const std::string& scriptName, int line) {
    if (!m_owner.IsCurrent()) return;
    if (const auto script = m_marks.find(scriptName); script != m_marks.end())
        if (const auto mark = script->second.find(line); mark != script->second.end())
            mark->second = 1;
}

bool AlreadyReadTextManager::IsRead(const std::string& scriptName, int line) const {
    const auto script = m_marks.find(scriptName);
    if (script == m_marks.end()) return false;
    const auto mark = script->second.find(line);
    return mark != script->second.end() && mark->second == 1;
}

int AlreadyReadTextManager::FindPageLine(const std::string& scriptName, int line) {
    ScanScript(scriptName);
    const auto script = m_marks.find(scriptName);
    if (script == m_marks.end()) return -1;
    auto after = script->second.upper_bound(line);
    return after == script->second.begin() ? -1 : std::prev(after)->first;
}

// Unlike MarkRead, this scans first, so Load can restore marks for scripts not visited yet. Only
// the low byte is stored, so 257 becomes 1.
void AlreadyReadTextManager::SetState(const std::string& scriptName, int line, int value) {
    if (!m_owner.IsCurrent()) return;
    ScanScript(scriptName);
    if (const auto script = m_marks.find(scriptName); script != m_marks.end())
        if (const auto mark = script->second.find(line); mark != script->second.end())
            mark->second = static_cast<std::uint8_t>(value & 0xFF);
}

void AlreadyReadTextManager::Clear() {
    if (!m_owner.IsCurrent()) return;
    m_marks.clear();
}

// Rows that have no text name or a line outside 0..INT_MAX are skipped. Rows for a line that is no
// longer a page line are dropped by SetState, so the next Save does not write them back.
bool AlreadyReadTextManager::Load(SQLite::Connection& connection) {
    Clear();
    // Until the table is read whole, nothing may be stored back over it.
    m_loadFailed = true;
    const auto select =
        connection.Prepare("select scriptfile, scriptline, value from alreadyreaddata");
    if (!select) {
        Debug::DebugManager::Log("alreadyreaddata load error\n");
        return false;
    }
    std::string scriptName;
    while (select->Step()) {
        const std::int64_t line = select->ColumnInt64(1);
        if (!select->ColumnText(0, scriptName) || line < 0 ||
            line > std::numeric_limits<int>::max())
            continue;
        SetState(scriptName, static_cast<int>(line), select->ColumnInt(2));
    }
    // If stepping stopped on an error rather than at the end, m_loadFailed stays true, and Save
    // then refuses to run.
    m_loadFailed = !select->IsDone();
    return !m_loadFailed;
}

// The table is emptied and refilled in one transaction. Commit is reached only when the delete and
// every insert have succeeded.
bool AlreadyReadTextManager::Save(SQLite::Connection& connection) {
    if (m_loadFailed) {
        Debug::DebugManager::Log("alreadyreaddata save skipped: the marks were not loaded\n");
        return false;
    }
    SQLite::Transaction transaction(connection);
    return transaction.IsActive() && DeleteAll(connection) && InsertMarks(connection) &&
           transaction.Commit();
}

bool AlreadyReadTextManager::DeleteAll(SQLite::Connection& connection) {
    const auto remove = connection.Prepare("delete from alreadyreaddata");
    return remove && remove->Execute();
}

// Every scanned page line is written, unread ones with 0 too. The statement is reset before each
// row is bound and run again, and the first failure stops the loop.
bool AlreadyReadTextManager::InsertMarks(SQLite::Connection& connection) {
    const auto insert = connection.Prepare(
        "insert into alreadyreaddata (scriptfile, scriptline, value) values (?,?,?)");
    if (!insert) return false;
    for (const auto& [scriptName, lines] : m_marks) {
        for (const auto& [line, value] : lines) {
            if (!insert->Reset() || !insert->BindText(1, scriptName) ||
                !insert->BindInt64(2, line) || !insert->BindInt(3, value) || !insert->Execute())
                return false;
        }
    }
    return true;
}

bool AlreadyReadTextManager::IsPageLine(const std::string& line) const {
    for (const std::string& prefix : m_prefixes)
        if (line.starts_with(prefix)) return true;
    return false;
}

}  // namespace Scenario
