/*
 * Keeps the integer and string variables that outlive a single play, as two collections filled
 * from a game database and stored in a save database. Initialize replaces the integers with the
 * game's declared ones, while AddDeclared merges those into the current set. Both then add the
 * optional key-value strings and the names listed in the tips, event-picture and sub-scenario
 * tables. Load replaces the integers and merges the strings from a save, and Save clears both save
 * tables and rewrites them. m_complete, set by Initialize or a whole Load and cleared when a Load
 * starts, is what lets Save run.
 */
#include "variable/SystemVariableManager.h"

#include <array>

#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "utility/TextConversion.h"
#include "variable/VariableRows.h"

namespace Variable {
namespace {

constexpr const char* kInitializeError = "system_variable initialize error\n";
constexpr const char* kDeserializeError = "system_variable deserialize error\n";
constexpr const char* kSerializeError = "system_variable serialize error\n";
// The integer variables a game database declares, with their first values.
constexpr const char* kDeclaredQuery = "SELECT name, value FROM systemvariable";

// Words of the flags whose seen state must stay, in the order they are tested.
const std::array<std::string, 3>& GetKeptWords() {
    // A function-local static: the words are converted once, on the first call, into the encoding
    // that variable names use.
    static const std::array<std::string, 3> words = {
        Utility::Utf8ToString("シーン回想"),
        Utility::Utf8ToString("辞書"),
        Utility::Utf8ToString("サブシナリオ"),
    };
    return words;
}

// Adds the (name, value) rows of `sql`; false when it cannot be prepared or fails midway.
template <typename T>
bool ReadTable(SQLite::Connection& connection, const char* sql, VariableCollector<T>& out) {
    const auto query = connection.Prepare(sql);
    return query && ReadRows(*query, out);
}

template <typename T>
bool WriteTable(SQLite::Connection& connection, const char* sql,
                const VariableCollector<T>& variables) {
    const auto insert = connection.Prepare(sql);
    return insert && WriteRows(*insert, 1, variables);
}

}  // namespace

bool SystemVariableManager::Initialize(SQLite::Connection& game) {
    VariableCollector<int> seeded;
    // The rows are read into a local collection, so a failed read leaves intVariables and
    // m_complete unchanged.
    if (!ReadTable(game, kDeclaredQuery, seeded)) {
        Debug::DebugManager::Log(kInitializeError);
        return false;
    }
    intVariables = std::move(seeded);
    // Set before the extra tables are read, so a failure there still returns false but leaves Save
    // allowed.
    m_complete = true;
    return AddOtherDeclared(game);
}

bool SystemVariableManager::AddDeclared(SQLite::Connection& game) {
    VariableCollector<int> declared;
    const bool read = ReadTable(game, kDeclaredQuery, declared);
    if (!read) Debug::DebugManager::Log(kInitializeError);
    // Merged entry by entry instead of replacing the collection, so variables already present
    // stay.
    for (const auto& [name, value] : declared.values) intVariables.Add(name, value);
    // Runs even when the declared read failed, so the other tables are still added.
    const bool others = AddOtherDeclared(game);
    return read && others;
}

bool SystemVariableManager::AddOtherDeclared(SQLite::Connection& game) {
    // The string table is optional in a game database.
    VariableCollector<std::string> strings;
    // A failed read here is ignored and not logged.
    if (ReadTable(game, "SELECT key, value FROM keyvalue", strings))
        for (const auto& [key, value] : strings.values) stringVariables.Add(key, value);

    // Each of the three runs into its own variable, so one failure does not skip the others; each
    // logs its own failure.
    const bool tips = AddTipsVariables(game);
    const bool pictures = AddEventGraphicVariables(game);
    const bool replays = AddSubScenarioVariables(game);
    return tips && pictures && replays;
}

bool SystemVariableManager::AddNames(SQLite::Connection& game, const char* sql) {
    const auto query = game.Prepare(sql);
    // The names from column 0 of the query are added to the integer variables.
    if (query && ReadNames(*query, 0, intVariables)) return true;
    Debug::DebugManager::Log(kInitializeError);
    return false;
}

bool SystemVariableManager::AddTipsVariables(SQLite::Connection& game) {
    return AddNames(game, "SELECT variablename FROM tips");
}

bool SystemVariableManager::AddEventGraphicVariables(SQLite::Connection& game) {
    return AddNames(game, "SELECT event_name FROM special_eventgraphic");
}

bool SystemVariableManager::AddSubScenarioVariables(SQLite::Connection& game) {
    return AddNames(game, "SELECT flag_name FROM special_subscenario_item");
}

bool SystemVariableManager::Load(SQLite::Connection& save) {
    // Until both tables are read whole, nothing may be stored back over them.
    m_complete = false;
    VariableCollector<int> loaded;
    VariableCollector<std::string> strings;
    // Both tables are read into locals first: on failure the collections stay as they were, but
    // m_complete stays false, so Save refuses until a later load succeeds.
    if (!ReadTable(save, "SELECT name, value FROM systemvariable", loaded) ||
        !ReadTable(save, "SELECT key, value FROM keyvalue", strings)) {
        Debug::DebugManager::Log(kDeserializeError);
        return false;
    }
    intVariables = std::move(loaded);
    // Integers are replaced while strings are merged, so string keys missing from the save keep
    // their values.
    for (const auto& [key, value] : strings.values) stringVariables.Add(key, value);
    m_complete = true;
    return true;
}

bool SystemVariableManager::Clear(SQLite::Connection& connection) {
    SQLite::Transaction transaction(connection);
    const auto ints = connection.Prepare("DELETE FROM systemvariable");
    const auto strings = connection.Prepare("DELETE FROM keyvalue");
    // Both statements are prepared before either runs, and the commit follows only when both
    // deletes succeed.
    return ints && strings && ints->Execute() && strings->Execute() && transaction.Commit();
}

bool SystemVariableManager::Save(SQLite::Connection& save) {
    if (!m_complete) {
        Debug::DebugManager::Log("system_variable serialize skipped: nothing was loaded\n");
        return false;
    }
    SQLite::Transaction transaction(save);
    // Clear opens its own Transaction inside this one. The inserts follow the deletes, so the
    // tables hold only the current collections, and any failure skips the outer commit.
    if (Clear(save) &&
        WriteTable(save, "INSERT INTO systemvariable (name, value) VALUES (?, ?)", intVariables) &&
        WriteTable(save, "INSERT INTO keyvalue (key, value) VALUES (?, ?)", stringVariables) &&
        transaction.Commit())
        return true;
    Debug::DebugManager::Log(kSerializeError);
    return false;
}

void SystemVariableManager::SetInt(const std::string& name, int value) {
    for (const std::string& word : GetKeptWords()) {
        if (Utility::FindText(name, word) == std::string::npos) continue;
        // Example: for a name holding a kept word, a current value of 2 with a new value of 0
        // stays 2, while a current value of 1 becomes 0. Only the first kept word found in the
        // name is tested before the break.
        if (GetIntVariable(name, this) > 1) return;
        break;
    }
    intVariables.Set(name, value);
}

void SystemVariableManager::SetString(const std::string& key, const std::string& value) {
    stringVariables.Set(key, value);
}

std::string SystemVariableManager::GetString(const std::string& key) const {
    // A missing key gives an empty string.
    return stringVariables.Find(key).value_or(std::string());
}

}  // namespace Variable
