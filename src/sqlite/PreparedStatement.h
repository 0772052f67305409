// One compiled statement of a SQLite::Connection.
//
// Text goes to the library as UTF-16 converted from CP932 and comes back the same way, so
// the databases hold Unicode text while the engine keeps CP932. Parameters are 1-based,
// columns 0-based. A statement whose connection was closed has no handle: every call on it
// then fails without touching the library.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace SQLite {

class Connection;

class PreparedStatement {
public:
    PreparedStatement(Connection& connection, sqlite3_stmt* handle);
    virtual ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // False when there is no handle, the text is not valid CP932 or the library refuses.
    bool BindText(int index, const std::string& value);
    bool BindInt(int index, int value);
    bool BindInt64(int index, std::int64_t value);
    bool BindDouble(int index, double value);
    // The value of `from`'s column on its current row, as it is stored (type and bytes kept);
    // `from` may belong to another connection.
    bool BindColumn(int index, const PreparedStatement& from, int column);
    bool BindNull(int index);

    // One step of a query: true exactly when it yields a row. After the false, IsDone tells
    // the end of the rows from a failure.
    bool Step();
    bool IsDone() const { return m_lastResult == kDone; }
    // The library's result of the last step (0 before the first and after a reset).
    int GetLastResult() const { return m_lastResult; }
    // Runs a statement that yields no rows (insert, update, delete): true when it completes.
    bool Execute();
    // Rewinds the statement for another run; the bindings stay.
    bool Reset();

    // A null column reads as an empty string; a character with no CP932 form reads as "?",
    // with a line in the debug log. False only when there is no handle.
    bool ColumnText(int column, std::string& out) const;
    // The same for a name that must find its row again: false, without a log line, when the
    // text has no exact CP932 form (`out` then holds it with its "?" for the caller's log).
    bool ColumnName(int column, std::string& out) const;
    int ColumnInt(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    // True for a null column (and without a handle).
    bool ColumnIsNull(int column) const;
    // Columns of the result rows (0 without a handle).
    int ColumnCount() const;
    // The column's name in the result (empty without a handle).
    std::string ColumnLabel(int column) const;

private:
    friend class Connection;
    static constexpr int kDone = 101;  // SQLITE_DONE

    // Finalises the handle and forgets it; a failure is logged.
    void Finalize();
    bool ReadText(int column, std::string& out, bool& replaced) const;

    Connection* m_connection;
    sqlite3_stmt* m_handle;
    int m_lastResult = 0;
};

// "INSERT INTO <table> (...) VALUES (?,...)" naming the first `count` result columns of
// `columns` as they are named there: the row fills them in that order, and columns beyond them
// keep their defaults.
std::string MakeInsert(const std::string& table, const PreparedStatement& columns, int count);

}  // namespace SQLite
