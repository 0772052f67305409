/*
 * Wraps one compiled SQLite statement: it binds parameters, steps through rows and reads columns,
 * and converts text between the engine's CP932 and the library's UTF-16. Each statement registers
 * itself with its connection when built and unregisters when finalised, so that closing the
 * connection can finalise any statements still alive. Every step passes its result to the
 * connection, which remembers a lock failure. MakeInsert builds an insert whose columns follow the
 * result labels of another query.
 */
#include "sqlite/PreparedStatement.h"

#include <sqlite3.h>

#include "debug/DebugManager.h"
#include "platform/text.h"
#include "sqlite/Connection.h"

namespace SQLite {

PreparedStatement::PreparedStatement(Connection& connection, sqlite3_stmt* handle)
    : m_connection(&connection), m_handle(handle) {
    // Registration lets Connection::FinalizeAll find this statement and finalise it if the
    // connection is closed first.
    m_connection->m_statements.insert(this);
}

PreparedStatement::~PreparedStatement() { Finalize(); }

void PreparedStatement::Finalize() {
    // Finalize can run twice, once from the connection's close and again from the destructor; the
    // null handle turns the second call into a no-op.
    if (!m_handle) return;
    // The result repeats the last step's error, if any; only a misuse is the finalisation's own.
    if (sqlite3_finalize(m_handle) == SQLITE_MISUSE)
        Debug::DebugManager::Log("sqlite3 statement finalize error\n");
    m_handle = nullptr;
    // The erase is what ends Connection::FinalizeAll's loop, which keeps taking the first
    // statement left in the set.
    m_connection->m_statements.erase(this);
}

bool PreparedStatement::BindText(int index, const std::string& value) {
    if (!m_handle) return false;
    // Unconvertible bytes are refused: storing an empty or cut text would lose data quietly.
    const auto wide = Platform::Cp932ToUtf16(value);
    if (!wide) return false;
    // The length is given in bytes, not characters: three UTF-16 units pass 6. SQLITE_TRANSIENT
    // makes the library copy the text, because `wide` is destroyed when this returns.
    return sqlite3_bind_text16(m_handle, index, wide->c_str(),
                               static_cast<int>(wide->size() * sizeof(char16_t)),
                               SQLITE_TRANSIENT) == SQLITE_OK;
}

bool PreparedStatement::BindInt(int index, int value) {
    return m_handle && sqlite3_bind_int(m_handle, index, value) == SQLITE_OK;
}

bool PreparedStatement::BindInt64(int index, std::int64_t value) {
    return m_handle && sqlite3_bind_int64(m_handle, index, value) == SQLITE_OK;
}

bool PreparedStatement::BindDouble(int index, double value) {
    return m_handle && sqlite3_bind_double(m_handle, index, value) == SQLITE_OK;
}

bool PreparedStatement::BindColumn(int index, const PreparedStatement& from, int column) {
    return m_handle && from.m_handle &&
           sqlite3_bind_value(m_handle, index, sqlite3_column_value(from.m_handle, column)) ==
               SQLITE_OK;
}

bool PreparedStatement::BindNull(int index) {
    return m_handle && sqlite3_bind_null(m_handle, index) == SQLITE_OK;
}

bool PreparedStatement::Step() {
    if (!m_handle) {
        m_lastResult = SQLITE_MISUSE;
        return false;
    }
    m_lastResult = sqlite3_step(m_handle);
    // Reporting every result lets the connection note a busy or locked failure for TakeBusy.
    if (m_connection) m_connection->NoteResult(m_lastResult);
    return m_lastResult == SQLITE_ROW;
}

// Success needs the first step to report done, so a statement that yields a row counts as a
// failure here.
bool PreparedStatement::Execute() { return !Step() && IsDone(); }

bool PreparedStatement::Reset() {
    if (!m_handle) return false;
    // The result of reset repeats the last step's error; the statement is rewound anyway.
    sqlite3_reset(m_handle);
    // Clearing the result makes IsDone false until the next step.
    m_lastResult = 0;
    return true;
}

bool PreparedStatement::ColumnText(int column, std::string& out) const {
    bool replaced = false;
    if (!ReadText(column, out, replaced)) return false;
    if (replaced)
        Debug::DebugManager::Log("database text with no CP932 form read as " + out + "\n");
    return true;
}

bool PreparedStatement::ColumnName(int column, std::string& out) const {
    bool replaced = false;
    return ReadText(column, out, replaced) && !replaced;
}

bool PreparedStatement::ReadText(int column, std::string& out, bool& replaced) const {
    out.clear();
    if (!m_handle) return false;
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(m_handle, column));
    // `out` was already cleared, so a null column succeeds with an empty string.
    if (!text) return true;
    // The byte count is halved into UTF-16 units (10 bytes give 5). It is read after the text
    // call, whose conversion it measures.
    const auto length =
        static_cast<std::size_t>(sqlite3_column_bytes16(m_handle, column)) / sizeof(char16_t);
    out = Platform::Utf16ToCp932Replacing(std::u16string_view(text, length), &replaced);
    return true;
}

int PreparedStatement::ColumnInt(int column) const {
    return m_handle ? sqlite3_column_int(m_handle, column) : 0;
}

std::int64_t PreparedStatement::ColumnInt64(int column) const {
    return m_handle ? sqlite3_column_int64(m_handle, column) : 0;
}

double PreparedStatement::ColumnDouble(int column) const {
    return m_handle ? sqlite3_column_double(m_handle, column) : 0.0;
}

bool PreparedStatement::ColumnIsNull(int column) const {
    return !m_handle || sqlite3_column_type(m_handle, column) == SQLITE_NULL;
}

int PreparedStatement::ColumnCount() const { return m_handle ? sqlite3_column_count(m_handle) : 0; }

std::string PreparedStatement::ColumnLabel(int column) const {
    const char* label = m_handle ? sqlite3_column_name(m_handle, column) : nullptr;
    return label ? label : "";
}

std::string MakeInsert(const std::string& table, const PreparedStatement& columns, int count) {
    std::string names;
    std::string values;
    for (int column = 0; column < count; ++column) {
        // Each label is wrapped in double quotes; with count 2 and labels a and b this gives
        // ("a","b") VALUES (?,?).
        names += (column ? ",\"" : "\"") + columns.ColumnLabel(column) + "\"";
        values += column ? ",?" : "?";
    }
    // The table name is inserted exactly as given, without quotes.
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")";
}

}  // namespace SQLite
