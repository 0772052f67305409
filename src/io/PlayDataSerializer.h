// The rows of one save id across the eight per-save tables: deleting them (one id, the
// quick-save range or the history range) and saving and restoring the play scene's layer
// objects and effects. Every operation takes its connection and nests in the caller's
// transaction when there is one. Main thread only.
#pragma once

#include <string>

namespace SQLite {
class Connection;
}
namespace Scenes {
class ScenarioScene;
}

namespace IO {

// What a check found under a save id. A query that fails is an error, never "no save": the
// id's rows and picture are then left alone.
enum class SaveState { kEmpty, kPresent, kError };

class PlayDataSerializer {
public:
    virtual ~PlayDataSerializer() = default;

    // One delete statement with the id bound to its one parameter (or to both bounds of a
    // range), in a transaction of its own; a statement that does not compile is logged.
    bool ExecDeleteById(SQLite::Connection& connection, const std::string& sql, int id);
    bool ExecDeleteRange(SQLite::Connection& connection, const std::string& sql, int first,
                         int last);
    // Every row of the id, of the quick-save ids 100-200, or of the history ids from 500;
    // all tables or none.
    bool DeletePlayData(SQLite::Connection& connection, int id);
    bool DeleteQuickSaveRange(SQLite::Connection& connection);
    bool DeleteHistoryRange(SQLite::Connection& connection);
    // Whether the id has its playdata row; kError when the query fails (a locked database).
    SaveState Exists(SQLite::Connection& connection, int id);
    // Writes the rows of `fromId` in `from` under `toId` in `to` (which may be the same
    // connection), the objects' parts pointing to their copied objects; false when a row could
    // not be read or written. `toId` must hold no rows.
    bool CopyPlayData(SQLite::Connection& from, int fromId, SQLite::Connection& to, int toId);

    // The objects of layers 0 to 24 and the effects worth keeping, all rows or none.
    bool SaveObjects(SQLite::Connection& connection, int id, Scenes::ScenarioScene& scene);
    // Rebuilds the saved objects on the scene's layers through the script builders; a row
    // that cannot be rebuilt is skipped.
    void LoadObjects(SQLite::Connection& connection, int id, Scenes::ScenarioScene& scene);
};

}  // namespace IO
