// The play variables: the integers of one play-through (affection, route, day, story flags)
// that travel with its saves.
//
// Every name and its starting value come from the game database's playvariable table; a
// save stores them under its id in the save database (or, for a backlog return point, in
// the history database), and loading a save replaces them by the stored rows. A variable
// whose name holds "フォト" is mirrored into the system variable of the same name with "S"
// after that word, so a picture seen in one play-through stays unlocked. Main thread only.
#pragma once

#include <string>

#include "utility/Singleton.h"
#include "variable/VariableCollector.h"

namespace SQLite {
class Connection;
}

namespace Variable {

class VariableManager : public Utility::Singleton<VariableManager> {
public:
    VariableManager() = default;
    ~VariableManager() override = default;

    // Every variable back to its default; empty, with a log line, when the game database
    // cannot be read.
    bool Initialize(SQLite::Connection& game);
    // Changes a present variable; mirrors photo names into the system variables.
    void SetInt(const std::string& name, int value);

    // Replaces the id's rows by the collection, whole or not at all (inside the caller's
    // transaction when there is one).
    bool Save(SQLite::Connection& connection, int id);
    bool Delete(SQLite::Connection& connection, int id);
    // Replaces the collection by the id's rows; on failure the collection stays as it was.
    bool Load(SQLite::Connection& connection, int id);
    // Adds every variable of the game database's defaults that the collection lacks (one a
    // game update added after the save was made), with its default; false, with a log line,
    // when the defaults cannot be read.
    bool AddDeclared(SQLite::Connection& game);

    VariableCollector<int> intVariables;  // first member, as in SystemVariableManager
};

}  // namespace Variable
