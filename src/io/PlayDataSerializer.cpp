/*
 * Moves one save id's rows between SQLite databases and the scene. Deleting builds one statement
 * per table from the fixed table list. Copying re-inserts each table's rows under the new id and
 * remaps object row ids. Saving hands each layer object to the ObjectDataStore writer for its
 * kind. Operations that span tables run in a Transaction and return before its Commit on the first
 * failure; copying depends on the kSaveTables order, since object rows must be copied before the
 * rows that refer to them.
 */
#include "io/PlayDataSerializer.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "effects/Effect.h"
#include "io/ObjectDataStore.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "scenes/ScenarioScene.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"

namespace IO {
namespace {

// Bound to both ends of an inclusive range, so ids 100 through 200 are deleted.
constexpr int kFirstQuickSaveId = 100;
// One past the ring's last id: the range has always been deleted up to 200.
constexpr int kQuickSaveRangeEnd = 200;
// History rows are deleted by "id >= 500", with no upper bound.
constexpr int kFirstHistoryId = 500;

// The eight per-save tables with their save-id column, playdata first and objectdata before
// the rows that point to it.
constexpr std::array<std::array<const char*, 2>, 8> kSaveTables = {{
    {"playdata", "id"},
    {"playvariable", "playdata_id"},
    {"objectdata", "playdata_id"},
    {"accessorydata", "playdata_id"},
    {"animationdata", "playdata_id"},
    {"sounddata", "playdata_id"},
    {"effectdata", "playdata_id"},
    {"waitingcommand", "playdata_id"},
}};

// Object row ids of the source and their copies'.
using ObjectIds = std::map<std::int64_t, std::int64_t>;

// Binds one column of a row being copied: the save id replaced, an object's own row id left to
// the database, a part's object id turned into its copy's.
bool BindCopied(SQLite::PreparedStatement& insert, const SQLite::PreparedStatement& row, int column,
                const std::string& label, const char* key, int toId, const ObjectIds& objects) {
    // SQLite parameters count from 1 and result columns from 0, hence column + 1. The save-id test
    // comes first, so playdata's own "id" column, which is its key, gets toId rather than NULL.
    if (label == key) return insert.BindInt(column + 1, toId);
    // Any other "id" column is left NULL, so the database assigns a fresh row id.
    if (label == "id") return insert.BindNull(column + 1);
    // A part of object row 7, copied as row 42, is written with objectdata_id 42; an id with no
    // copy becomes NULL.
    if (label == "objectdata_id") {
        const auto copied = objects.find(row.ColumnInt64(column));
        return copied != objects.end() ? insert.BindInt64(column + 1, copied->second)
                                       : insert.BindNull(column + 1);
    }
    return insert.BindColumn(column + 1, row, column);
}

// One table's rows of `fromId`, in the order they were written.
bool CopyTable(SQLite::Connection& from, int fromId, SQLite::Connection& to, int toId,
               const char* table, const char* key, ObjectIds& objects) {
    // Table and key come only from kSaveTables, so they are pasted into the SQL while the id is
    // bound; ORDER BY rowid keeps insertion order.
    const auto rows = from.Prepare(std::string("SELECT * FROM ") + table + " WHERE " + key +
                                   " = ? ORDER BY rowid");
    if (!rows || !rows->BindInt(1, fromId)) return false;
    std::vector<std::string> labels;
    for (int column = 0; column < rows->ColumnCount(); ++column)
        labels.push_back(rows->ColumnLabel(column));
    // Prepared at the first row, since MakeInsert takes the row being read; a table with no rows
    // never prepares one.
    std::unique_ptr<SQLite::PreparedStatement> insert;
    const auto ownId = std::find(labels.begin(), labels.end(), "id");
    // Only objectdata rows are remembered, so that later tables can map their objectdata_id.
    const int idColumn = std::string_view(table) == "objectdata" && ownId != labels.end()
                             ? static_cast<int>(ownId - labels.begin())
                             : -1;
    while (rows->Step()) {
        if (!insert) insert = to.Prepare(SQLite::MakeInsert(table, *rows, rows->ColumnCount()));
        // Reset lets the one statement be reused for each row.
        if (!insert || !insert->Reset()) return false;
        for (int column = 0; column < static_cast<int>(labels.size()); ++column) {
            if (!BindCopied(*insert, *rows, column, labels[static_cast<std::size_t>(column)], key,
                            toId, objects))
                return false;
        }
        if (!insert->Execute()) return false;
        // Maps the source row id to the rowid just inserted.
        if (idColumn >= 0) objects[rows->ColumnInt64(idColumn)] = to.GetLastInsertRowId();
    }
    // Step stops both at the end and on an error; only a finished query counts as success.
    return rows->IsDone();
}

// One delete per table, `condition` of its save-id column after "where", inside one
// transaction: every table or none.
template <typename Condition, typename DeleteOne>
bool DeleteAll(SQLite::Connection& connection, Condition condition, DeleteOne deleteOne) {
    SQLite::Transaction transaction(connection);
    for (const auto& [table, key] : kSaveTables) {
        // For DeletePlayData this builds, for example, "delete from playvariable where playdata_id
        // = ?"; deleteOne binds the values.
        if (!deleteOne(std::string("delete from ") + table + " where " + condition(key)))
            return false;
    }
    return transaction.Commit();
}

// The first kind that matches; objects of no kind are kept only on the background layers.
bool SaveObject(SQLite::Connection& connection, int id, int layer, const Objects::Object& object) {
    namespace Store = ObjectDataStore;
    // The kinds are tried in this order and the first match wins, so an object of more than one
    // kind is saved as the earliest.
    if (const auto* character = dynamic_cast<const Objects::Character*>(&object))
        return Store::SaveCharacter(connection, id, layer, *character);
    if (const auto* accessory = dynamic_cast<const Controls::Accessory*>(&object))
        return Store::SaveAccessory(connection, id, layer, *accessory);
    if (const auto* background = dynamic_cast<const Objects::Background*>(&object))
        return Store::SaveBackground(connection, id, layer, *background);
    if (const auto* image = dynamic_cast<const Objects::EventImage*>(&object))
        return Store::SaveEventImage(connection, id, layer, *image);
    // Effects are stored without a layer.
    if (const auto* effect = dynamic_cast<const Effects::Effect*>(&object))
        return Store::SaveEffects(connection, id, *effect);
    // Objects of no kind on other layers are skipped and do not fail the save.
    if (layer <= 1) return Store::SaveGeneric(connection, id, layer, object);
    return true;
}

}  // namespace

bool PlayDataSerializer::ExecDeleteById(SQLite::Connection& connection, const std::string& sql,
                                        int id) {
    // This transaction nests inside DeleteAll's, which commits only after every table.
    SQLite::Transaction transaction(connection);
    const auto statement = connection.Prepare(sql);
    if (!statement) {
        Debug::DebugManager::Log("delete playdata error(" + sql + ")");
        return false;
    }
    // Short-circuits: a failed bind or execute returns before Commit.
    return statement->BindInt(1, id) && statement->Execute() && transaction.Commit();
}

bool PlayDataSerializer::ExecDeleteRange(SQLite::Connection& connection, const std::string& sql,
                                         int first, int last) {
    SQLite::Transaction transaction(connection);
    const auto statement = connection.Prepare(sql);
    if (!statement) {
        Debug::DebugManager::Log("delete playdata error(" + sql + ")");
        return false;
    }
    return statement->BindInt(1, first) && statement->BindInt(2, last) && statement->Execute() &&
           transaction.Commit();
}

bool PlayDataSerializer::DeletePlayData(SQLite::Connection& connection, int id) {
    return DeleteAll(
        connection, [](const std::string& key) { return key + " = ?"; },
        [&](const std::string& sql) { return ExecDeleteById(connection, sql, id); });
}

bool PlayDataSerializer::DeleteQuickSaveRange(SQLite::Connection& connection) {
    return DeleteAll(
        connection, [](const std::string& key) { return key + " >= ? and " + key + " <= ?"; },
        [&](const std::string& sql) {
            // Binds 100 and 200 to "key >= ? and key <= ?" in every table.
            return ExecDeleteRange(connection, sql, kFirstQuickSaveId, kQuickSaveRangeEnd);
        });
}

bool PlayDataSerializer::DeleteHistoryRange(SQLite::Connection& connection) {
    return DeleteAll(
        connection, [](const std::string& key) { return key + " >= ?"; },
        [&](const std::string& sql) { return ExecDeleteById(connection, sql, kFirstHistoryId); });
}

SaveState PlayDataSerializer::Exists(SQLite::Connection& connection, int id) {
    const auto query = connection.Prepare("select id from playdata where id = ? ");
    if (query && query->BindInt(1, id)) {
        // A row means present; no row with the query finished means empty; a failed prepare, bind
        // or step falls through to the logged error.
        if (query->Step()) return SaveState::kPresent;
        if (query->IsDone()) return SaveState::kEmpty;
    }
    Debug::DebugManager::Log("playdata query error(" + std::to_string(id) + ")");
    return SaveState::kError;
}

bool PlayDataSerializer::CopyPlayData(SQLite::Connection& from, int fromId, SQLite::Connection& to,
                                      int toId) {
    // Opened on `to`, so the copied rows are committed together, and a failure returns before
    // Commit.
    SQLite::Transaction transaction(to);
    // Shared across tables: filled while copying objectdata and read by the tables after it.
    ObjectIds objects;
    for (const auto& [table, key] : kSaveTables) {
        if (!CopyTable(from, fromId, to, toId, table, key, objects)) {
            Debug::DebugManager::Log(std::string("copy playdata error(") + table + ")");
            return false;
        }
    }
    return transaction.Commit();
}

bool PlayDataSerializer::SaveObjects(SQLite::Connection& connection, int id,
                                     Scenes::ScenarioScene& scene) {
    SQLite::Transaction transaction(connection);
    // Shakes and floats store their targets at rest and go on moving them afterwards.
    const Effects::StageAtRest atRest(scene.m_objectManager);
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
        const Objects::ObjectManager::Layer* list = scene.m_objectManager.GetLayer(layer);
        if (!list) continue;
        for (const auto& object : *list) {
            if (!SaveObject(connection, id, layer, *object)) return false;
        }
    }
    return transaction.Commit();
}

void PlayDataSerializer::LoadObjects(SQLite::Connection& connection, int id,
                                     Scenes::ScenarioScene& scene) {
    std::vector<ObjectDataStore::ObjectRow> rows;
    ObjectDataStore::LoadObjects(connection, id, rows);
    // Each row is rebuilt by the loader for its type string; rows of any other type are not
    // rebuilt here.
    for (const ObjectDataStore::ObjectRow& row : rows) {
        if (row.type == "character")
            ObjectDataStore::LoadCharacter(connection, row, scene);
        else if (row.type == "accessory")
            ObjectDataStore::LoadAccessory(connection, row, scene);
        else if (row.type == "background")
            ObjectDataStore::LoadBackground(row, scene);
        else if (row.type == "eventimage")
            ObjectDataStore::LoadEventImage(row, scene);
    }
}

}  // namespace IO
