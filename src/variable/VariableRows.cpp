/*
 * Moves variable collections between SQLite rows and memory. ReadAll and WriteAll do the row loops
 * for either value type, picking the column read or parameter bind through the ReadValue and
 * BindValue overloads; the public ReadRows and WriteRows only pick the template. ReadNames gives
 * every name one value and reads no value column.
 */
#include "variable/VariableRows.h"

#include "debug/DebugManager.h"
#include "sqlite/PreparedStatement.h"

namespace Variable {
namespace {

bool ReadValue(const SQLite::PreparedStatement& query, int column, int& value) {
    // No failure can be detected for an integer column, so this overload always succeeds.
    value = query.ColumnInt(column);
    return true;
}

bool ReadValue(const SQLite::PreparedStatement& query, int column, std::string& value) {
    return query.ColumnText(column, value);
}

bool BindValue(SQLite::PreparedStatement& insert, int parameter, int value) {
    return insert.BindInt(parameter, value);
}

bool BindValue(SQLite::PreparedStatement& insert, int parameter, const std::string& value) {
    return insert.BindText(parameter, value);
}

// A name with no exact CP932 form could never be found again, nor written back as it was:
// its row is skipped with a log line, and the rest of the table loads.
bool ReadName(const SQLite::PreparedStatement& query, std::string& name) {
    if (query.ColumnName(0, name)) return true;
    Debug::DebugManager::Log("variable " + name + " skipped: its name has no CP932 form\n");
    return false;
}

template <typename T>
bool ReadAll(SQLite::PreparedStatement& query, VariableCollector<T>& out) {
    // The name is read before the value, so a skipped row never has its value read.
    while (query.Step()) {
        std::string name;
        T value{};
        if (!ReadName(query, name)) continue;
        if (!ReadValue(query, 1, value)) return false;
        // Add drops an empty or already present name, so the first row of a duplicated name wins.
        out.Add(name, value);
    }
    // Step returning false means either the end or an error; only IsDone tells them apart, so an
    // error partway returns false.
    return query.IsDone();
}

template <typename T>
bool WriteAll(SQLite::PreparedStatement& insert, int nameParameter,
              const VariableCollector<T>& variables) {
    // Rows are written in the map's byte-wise name order; an empty collection runs no insert and
    // returns true.
    for (const auto& [name, value] : variables.values) {
        // Reset comes first so the statement can run again after the previous Execute; bindings of
        // the other parameters are kept.
        if (!insert.Reset() || !insert.BindText(nameParameter, name) ||
            !BindValue(insert, nameParameter + 1, value) || !insert.Execute())
            return false;
    }
    return true;
}

}  // namespace

bool ReadRows(SQLite::PreparedStatement& query, VariableCollector<int>& out) {
    return ReadAll(query, out);
}

bool ReadRows(SQLite::PreparedStatement& query, VariableCollector<std::string>& out) {
    return ReadAll(query, out);
}

bool ReadNames(SQLite::PreparedStatement& query, int value, VariableCollector<int>& out) {
    while (query.Step()) {
        std::string name;
        // A name that cannot be read is skipped here too, and the rest of the query still loads.
        if (ReadName(query, name)) out.Add(name, value);
    }
    return query.IsDone();
}

bool WriteRows(SQLite::PreparedStatement& insert, int nameParameter,
               const VariableCollector<int>& variables) {
    return WriteAll(insert, nameParameter, variables);
}

bool WriteRows(SQLite::PreparedStatement& insert, int nameParameter,
               const VariableCollector<std::string>& variables) {
    return WriteAll(insert, nameParameter, variables);
}

}  // namespace Variable
