/*
 * Keeps one play-through's variables in `intVariables`: Initialize and AddDeclared fill them from
 * the game database's playvariable table through ReadDefaults, while Save, Delete and Load move
 * them to and from the same table of a save connection under a `playdata_id`. Save calls Delete
 * first, so the rows under an id are exactly the collection. SetInt is the one path that also
 * touches SystemVariableManager.
 */
#include "variable/VariableManager.h"

#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableRows.h"

namespace Variable {
namespace {

// Formats as text then the id in brackets, e.g. "variable delete error" and 7 give "variable
// delete error(7)".
void LogWithId(const char* text, int id) {
    Debug::DebugManager::Log(std::string(text) + "(" + std::to_string(id) + ")\n");
}

// False when the statement cannot be prepared or the rows are not read to their end; rows read
// before a failure stay in `defaults`.
bool ReadDefaults(SQLite::Connection& game, VariableCollector<int>& defaults) {
    const auto query = game.Prepare("SELECT name, value FROM playvariable");
    return query && ReadRows(*query, defaults);
}

}  // namespace

bool VariableManager::Initialize(SQLite::Connection& game) {
    VariableCollector<int> defaults;
    // Partly read defaults are dropped here, so a failed read leaves the collection empty rather
    // than half filled.
    const bool read = ReadDefaults(game, defaults);
    // A new game never keeps the previous game's values, even without its defaults.
    intVariables = read ? std::move(defaults) : VariableCollector<int>();
    if (!read) Debug::DebugManager::Log("variable initialize error\n");
    return read;
}

// The play variable's Set result is ignored, so a photo name is mirrored even when the play
// collection lacks it; the system manager then changes only a name it holds.
void VariableManager::SetInt(const std::string& name, int value) {
    intVariables.Set(name, value);
    const std::string systemName = Utility::ToSystemPhotoName(name);
    // An empty converted name means the variable is not a photo variable.
    if (systemName.empty()) return;
    if (SystemVariableManager* system = SystemVariableManager::GetInstance())
        system->SetInt(systemName, value);
}

bool VariableManager::Delete(SQLite::Connection& connection, int id) {
    SQLite::Transaction transaction(connection);
    const auto erase = connection.Prepare("DELETE FROM playvariable WHERE playdata_id = ?");
    if (erase && erase->BindInt(1, id) && erase->Execute() && transaction.Commit()) return true;
    LogWithId("variable delete error", id);
    return false;
}

bool VariableManager::Save(SQLite::Connection& connection, int id) {
    SQLite::Transaction transaction(connection);
    if (!Delete(connection, id)) return false;
    const auto insert =
        connection.Prepare("INSERT INTO playvariable (playdata_id, name, value) VALUES (?, ?, ?)");
    if (insert && insert->BindInt(1, id) && WriteRows(*insert, 2, intVariables) &&
        transaction.Commit())
        return true;
    LogWithId("variable serialize error", id);
    return false;
}

// Rows go into a local collection first, so a failed read leaves the current values in place; a
// row skipped for its name does not count as a failure.
bool VariableManager::Load(SQLite::Connection& connection, int id) {
    VariableCollector<int> loaded;
    const auto query =
        connection.Prepare("SELECT name, value FROM playvariable WHERE playdata_id = ?");
    if (!query || !query->BindInt(1, id) || !ReadRows(*query, loaded)) {
        LogWithId("variable deserialize error", id);
        return false;
    }
    intVariables = std::move(loaded);
    return true;
}

bool VariableManager::AddDeclared(SQLite::Connection& game) {
    VariableCollector<int> defaults;
    const bool read = ReadDefaults(game, defaults);
    if (!read) Debug::DebugManager::Log("variable initialize error\n");
    // Add never overwrites, so present variables keep their values; after a failed read, the
    // defaults read before the failure are still added.
    for (const auto& [name, value] : defaults.values) intVariables.Add(name, value);
    return read;
}

}  // namespace Variable
