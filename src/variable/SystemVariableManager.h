// The variables that belong to the player's installation rather than to one saved game:
// unlock and seen flags of pictures, glossary words, sub-scenarios and music, ending flags,
// and a few strings such as the names entered last.
//
// Names and first values come from the game database on the first run; afterwards the
// variables live in the save database, loaded at start-up (with the names a game update added
// since) and stored at shutdown, when the title screen resumes, with every slot and quick save
// and for the script command "save". A store replaces both save tables
// in one transaction, and only once the variables were read whole, so a failed load never
// overwrites good stored data. Main thread only.
#pragma once

#include <string>

#include "utility/Singleton.h"
#include "variable/VariableCollector.h"

namespace SQLite {
class Connection;
}

namespace Variable {

class SystemVariableManager : public Utility::Singleton<SystemVariableManager> {
public:
    SystemVariableManager() = default;
    ~SystemVariableManager() override = default;

    // First run: the integer variables from the game database's systemvariable, plus one
    // variable of 0 per tip, gallery picture and sub-scenario; the strings from keyvalue.
    bool Initialize(SQLite::Connection& game);
    // Replaces the integer variables by the save database's and adds its strings.
    bool Load(SQLite::Connection& save);
    // Adds every variable the game database declares (as Initialize reads them) that the
    // collections lack, with its first value; present ones keep theirs. False when a table
    // could not be read (the others are still added).
    bool AddDeclared(SQLite::Connection& game);
    // Whether the collections hold what a database holds, so that a store may replace it.
    bool IsComplete() const { return m_complete; }
    // Replaces the save tables by the collections, whole or not at all.
    bool Save(SQLite::Connection& save);
    // Empties both save tables (inside the caller's transaction when there is one).
    bool Clear(SQLite::Connection& connection);

    // Changes a present integer variable; a seen state (above 1) of a scene-replay,
    // dictionary or sub-scenario flag is never lowered.
    void SetInt(const std::string& name, int value);
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key) const;

    bool AddTipsVariables(SQLite::Connection& game);
    bool AddEventGraphicVariables(SQLite::Connection& game);
    bool AddSubScenarioVariables(SQLite::Connection& game);

    VariableCollector<int> intVariables;  // first member, as in VariableManager
    VariableCollector<std::string> stringVariables;

private:
    bool AddNames(SQLite::Connection& game, const char* query);
    // What the game database declares beside its systemvariable table: the strings and one
    // variable per tip, gallery picture and sub-scenario, each added when missing.
    bool AddOtherDeclared(SQLite::Connection& game);

    // True once the collections hold what a database holds (seeded or loaded whole).
    bool m_complete = false;
};

}  // namespace Variable
