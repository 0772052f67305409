// Reading and writing a variable collection as rows of (name, value), shared by the system
// and play variables.
#pragma once

#include <string>

#include "variable/VariableCollector.h"

namespace SQLite {
class PreparedStatement;
}

namespace Variable {

// Adds the (name, value) pair of every row of a query whose columns 0 and 1 are the name and
// the value. True when the query ran to its end, so that a partial read is never taken for
// the whole; a row whose name has no CP932 form is skipped with a log line.
bool ReadRows(SQLite::PreparedStatement& query, VariableCollector<int>& out);
bool ReadRows(SQLite::PreparedStatement& query, VariableCollector<std::string>& out);
// Adds every name of column 0 with `value`.
bool ReadNames(SQLite::PreparedStatement& query, int value, VariableCollector<int>& out);

// Runs the insert once per variable, binding the name to `nameParameter` and the value to
// the next parameter (other parameters keep their bindings). True when every row completed.
bool WriteRows(SQLite::PreparedStatement& insert, int nameParameter,
               const VariableCollector<int>& variables);
bool WriteRows(SQLite::PreparedStatement& insert, int nameParameter,
               const VariableCollector<std::string>& variables);

}  // namespace Variable
