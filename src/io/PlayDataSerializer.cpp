#include "io/PlayDataSerializer.h"

#include <array>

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

constexpr int kFirstQuickSaveId = 100;
// One past the ring's last id: the range has always been deleted up to 200.
constexpr int kQuickSaveRangeEnd = 200;
constexpr int kFirstHistoryId = 500;

// The eight per-save tables, playdata first.
constexpr std::array<const char*, 8> kDeleteById = {
    "delete from playdata where id = ?",
    "delete from playvariable where playdata_id = ?",
    "delete from objectdata where playdata_id = ?",
    "delete from accessorydata where playdata_id = ?",
    "delete from animationdata where playdata_id = ?",
    "delete from sounddata where playdata_id = ?",
    "delete from effectdata where playdata_id = ?",
    "delete from waitingcommand where playdata_id = ?",
};
constexpr std::array<const char*, 8> kDeleteRange = {
    "delete from playdata where id >= ? and id <= ?",
    "delete from playvariable where playdata_id >= ? and playdata_id <= ?",
    "delete from objectdata where playdata_id >= ? and playdata_id <= ?",
    "delete from accessorydata where playdata_id >= ? and playdata_id <= ?",
    "delete from animationdata where playdata_id >= ? and playdata_id <= ?",
    "delete from sounddata where playdata_id >= ? and playdata_id <= ?",
    "delete from effectdata where playdata_id >= ? and playdata_id <= ?",
    "delete from waitingcommand where playdata_id >= ? and playdata_id <= ?",
};
constexpr std::array<const char*, 8> kDeleteFrom = {
    "delete from playdata where id >= ?",
    "delete from playvariable where playdata_id >= ?",
    "delete from objectdata where playdata_id >= ?",
    "delete from accessorydata where playdata_id >= ?",
    "delete from animationdata where playdata_id >= ?",
    "delete from sounddata where playdata_id >= ?",
    "delete from effectdata where playdata_id >= ?",
    "delete from waitingcommand where playdata_id >= ?",
};

// Runs `deleteOne` for each statement inside one transaction: every table or none.
template <typename DeleteOne>
bool DeleteAll(SQLite::Connection& connection, const std::array<const char*, 8>& statements,
               DeleteOne deleteOne) {
    SQLite::Transaction transaction(connection);
    for (const char* sql : statements) {
        if (!deleteOne(sql)) return false;
    }
    return transaction.Commit();
}

// The first kind that matches; objects of no kind are kept only on the background layers.
bool SaveObject(SQLite::Connection& connection, int id, int layer, const Objects::Object& object) {
    namespace Store = ObjectDataStore;
    if (const auto* character = dynamic_cast<const Objects::Character*>(&object))
        return Store::SaveCharacter(connection, id, layer, *character);
    if (const auto* accessory = dynamic_cast<const Controls::Accessory*>(&object))
        return Store::SaveAccessory(connection, id, layer, *accessory);
    if (const auto* background = dynamic_cast<const Objects::Background*>(&object))
        return Store::SaveBackground(connection, id, layer, *background);
    if (const auto* image = dynamic_cast<const Objects::EventImage*>(&object))
        return Store::SaveEventImage(connection, id, layer, *image);
    if (const auto* effect = dynamic_cast<const Effects::Effect*>(&object))
        return Store::SaveEffects(connection, id, *effect);
    if (layer <= 1) return Store::SaveGeneric(connection, id, layer, object);
    return true;
}

}  // namespace

bool PlayDataSerializer::ExecDeleteById(SQLite::Connection& connection, const std::string& sql,
                                        int id) {
    SQLite::Transaction transaction(connection);
    const auto statement = connection.Prepare(sql);
    if (!statement) {
        Debug::DebugManager::Log("delete playdata error(" + sql + ")");
        return false;
    }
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
    return DeleteAll(connection, kDeleteById,
                     [&](const char* sql) { return ExecDeleteById(connection, sql, id); });
}

bool PlayDataSerializer::DeleteQuickSaveRange(SQLite::Connection& connection) {
    return DeleteAll(connection, kDeleteRange, [&](const char* sql) {
        return ExecDeleteRange(connection, sql, kFirstQuickSaveId, kQuickSaveRangeEnd);
    });
}

bool PlayDataSerializer::DeleteHistoryRange(SQLite::Connection& connection) {
    return DeleteAll(connection, kDeleteFrom, [&](const char* sql) {
        return ExecDeleteById(connection, sql, kFirstHistoryId);
    });
}

SaveState PlayDataSerializer::Exists(SQLite::Connection& connection, int id) {
    const auto query = connection.Prepare("select id from playdata where id = ? ");
    if (query && query->BindInt(1, id)) {
        if (query->Step()) return SaveState::kPresent;
        if (query->IsDone()) return SaveState::kEmpty;
    }
    Debug::DebugManager::Log("playdata query error(" + std::to_string(id) + ")");
    return SaveState::kError;
}

bool PlayDataSerializer::SaveObjects(SQLite::Connection& connection, int id,
                                     Scenes::ScenarioScene& scene) {
    SQLite::Transaction transaction(connection);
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
