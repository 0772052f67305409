// The SQL of the object tables: one insert or one query per row kind, every value bound.
#include <string>

#include "debug/DebugManager.h"
#include "effects/Effect.h"
#include "io/ObjectDataStore.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"

namespace IO::ObjectDataStore {
namespace {

// There are 16 placeholders bound in order, with the colours at 13 to 16. The id column is left to
// SQLite and is returned afterwards as the last insert row id.
constexpr const char* kInsertObject =
    "INSERT INTO objectdata (playdata_id, layer, type, name, alpha, x, y, faceindex, cheekindex, "
    "cheekvisible, offsetx, offsety, colorlefttop, colorleftbottom, colorrighttop, "
    "colorrightbottom) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Ordered by row id: the layers are rebuilt in the order they were drawn.
constexpr const char* kSelectObjects =
    "SELECT layer, type, name, alpha, x, y, faceindex, cheekindex, cheekvisible, id, offsetx, "
    "offsety, colorlefttop, colorleftbottom, colorrighttop, colorrightbottom FROM objectdata "
    "WHERE playdata_id = ? ORDER BY id";
// objectdata_id is the row id returned by InsertObjectData, so the object row must be written
// before its accessory row.
constexpr const char* kInsertAccessory =
    "INSERT INTO accessorydata (playdata_id, objectdata_id, jumpfile, jumpblock, movex, movey, "
    "startx, starty) VALUES (?,?,?,?,?,?,?,?)";
// LoadAccessoryData steps once, so only the first matching row is used.
constexpr const char* kSelectAccessory =
    "SELECT jumpfile, jumpblock, movex, movey, startx, starty FROM accessorydata WHERE "
    "playdata_id = ? AND objectdata_id = ?";
// The column order differs from AnimationRow: animindex is bound 8th, after objectdata_id, and the
// colours start at 10.
constexpr const char* kInsertAnimation =
    "INSERT INTO animationdata (playdata_id, layer, name, visible, loop, play, objectdata_id, "
    "animindex, upper, colorlefttop, colorleftbottom, colorrighttop, colorrightbottom) VALUES "
    "(?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Ordering by rowid returns one object's animation rows in the order they were inserted.
constexpr const char* kSelectAnimations =
    "SELECT layer, name, visible, loop, play, animindex, upper, colorlefttop, colorleftbottom, "
    "colorrighttop, colorrightbottom FROM animationdata WHERE playdata_id = ? AND "
    "objectdata_id = ? ORDER BY rowid";
constexpr const char* kInsertEffect =
    "INSERT INTO effectdata (playdata_id, position, classname, argument) VALUES (?,?,?,?)";

// Builds messages such as "objectdata serialize error(3)", where the number is the playdata id.
void LogWithId(const char* what, std::int64_t id) {
    Debug::DebugManager::Log(std::string(what) + "(" + std::to_string(id) + ")");
}

// Colours go in as their unsigned value: 0xFFFFFFFF is 4294967295, never -1.
bool BindColors(SQLite::PreparedStatement& statement, int first, const Colors& colors) {
    // Binds four consecutive parameters starting at first (13 gives 13 to 16) and stops at the
    // first bind that fails.
    for (int i = 0; i < 4; ++i) {
        // Widening a uint32 to int64 zero-extends it, so 0xFFFFFFFF is stored as 4294967295.
        if (!statement.BindInt64(first + i, static_cast<std::int64_t>(colors[i]))) return false;
    }
    return true;
}

// The low 32 bits, so rows written as signed values by older saves read the same.
Colors ReadColors(const SQLite::PreparedStatement& statement, int first) {
    Colors colors{};
    for (int i = 0; i < 4; ++i)
        colors[i] = static_cast<std::uint32_t>(statement.ColumnInt64(first + i) & 0xFFFFFFFF);
    return colors;
}

}  // namespace

// Each call prepares a fresh statement. The && chain stops at the first failing bind, so Execute
// runs only when every value was bound.
std::int64_t InsertObjectData(const ObjectRow& row, SQLite::Connection& connection) {
    const auto insert = connection.Prepare(kInsertObject);
    const bool written = insert && insert->BindInt(1, row.playdataId) &&
                         insert->BindInt(2, row.layer) && insert->BindText(3, row.type) &&
                         insert->BindText(4, row.name) && insert->BindInt(5, row.alpha) &&
                         insert->BindInt(6, row.x) && insert->BindInt(7, row.y) &&
                         insert->BindInt(8, row.faceIndex) && insert->BindInt(9, row.cheekIndex) &&
                         insert->BindInt(10, row.cheekVisible) &&
                         insert->BindInt(11, row.offsetX) && insert->BindInt(12, row.offsetY) &&
                         BindColors(*insert, 13, row.colors) && insert->Execute();
    // 0 marks the failure for the caller, which can then drop the whole save.
    if (!written) {
        LogWithId("objectdata serialize error", row.playdataId);
        return 0;
    }
    // Read straight after Execute on the same connection, so it is this insert's id.
    // SaveAnimations and the accessory rows use it as objectDataId.
    return connection.GetLastInsertRowId();
}

std::int64_t SaveAnimations(const AnimationRow& row, SQLite::Connection& connection) {
    const auto insert = connection.Prepare(kInsertAnimation);
    const bool written = insert && insert->BindInt(1, row.playdataId) &&
                         insert->BindInt(2, row.layer) && insert->BindText(3, row.name) &&
                         insert->BindInt(4, row.visible) && insert->BindInt(5, row.loop) &&
                         insert->BindInt(6, row.play) && insert->BindInt64(7, row.objectDataId) &&
                         insert->BindInt(8, row.animIndex) && insert->BindInt(9, row.upper) &&
                         BindColors(*insert, 10, row.colors) && insert->Execute();
    if (!written) {
        LogWithId("animationdata serialize error", row.playdataId);
        return 0;
    }
    return connection.GetLastInsertRowId();
}

// This returns only success, since no other row points to an accessorydata row.
bool InsertAccessoryData(const AccessoryRow& row, int playdataId, std::int64_t objectDataId,
                         SQLite::Connection& connection) {
    const auto insert = connection.Prepare(kInsertAccessory);
    const bool written = insert && insert->BindInt(1, playdataId) &&
                         insert->BindInt64(2, objectDataId) && insert->BindText(3, row.jumpFile) &&
                         insert->BindText(4, row.jumpBlock) && insert->BindDouble(5, row.moveX) &&
                         insert->BindDouble(6, row.moveY) && insert->BindInt(7, row.startX) &&
                         insert->BindInt(8, row.startY) && insert->Execute();
    if (!written) LogWithId("accessorydata serialize error", playdataId);
    return written;
}

// The classname column is filled from the effect's m_name, and the position and argument come from
// the effect's getters.
bool InsertEffectData(int playdataId, const Effects::Effect& effect,
                      SQLite::Connection& connection) {
    const auto insert = connection.Prepare(kInsertEffect);
    const bool written = insert && insert->BindInt(1, playdataId) &&
                         insert->BindText(2, effect.GetPosition()) &&
                         insert->BindText(3, effect.m_name) &&
                         insert->BindText(4, effect.GetArgument()) && insert->Execute();
    if (!written) LogWithId("effectdata serialize error", playdataId);
    return written;
}

// Rows are appended without clearing out. first records the starting size: if out held 2 rows and
// the query yields 3, the size becomes 5 > 2, which returns true.
bool LoadObjects(SQLite::Connection& connection, int id, std::vector<ObjectRow>& out) {
    const auto query = connection.Prepare(kSelectObjects);
    if (!query || !query->BindInt(1, id)) {
        LogWithId("objectdata deserialize error", id);
        return false;
    }
    const std::size_t first = out.size();
    while (query->Step()) {
        ObjectRow row;
        // playdata_id is not selected; it is filled in from the parameter.
        row.playdataId = id;
        row.layer = query->ColumnInt(0);
        // A row whose type or name cannot be read is logged and skipped, and the later rows are
        // still read.
        if (!query->ColumnText(1, row.type) || !query->ColumnText(2, row.name)) {
            LogWithId("objectdata deserialize error", id);
            continue;
        }
        row.alpha = query->ColumnInt(3);
        row.x = query->ColumnInt(4);
        row.y = query->ColumnInt(5);
        row.faceIndex = query->ColumnInt(6);
        row.cheekIndex = query->ColumnInt(7);
        row.cheekVisible = query->ColumnInt(8);
        // This objectdata row id is the key for the object's animationdata and accessorydata rows.
        row.id = query->ColumnInt64(9);
        row.offsetX = query->ColumnInt(10);
        row.offsetY = query->ColumnInt(11);
        row.colors = ReadColors(*query, 12);
        out.push_back(std::move(row));
    }
    // Step returns false both at the end and on an error; IsDone tells them apart. Rows read
    // before an error are kept and counted.
    if (!query->IsDone()) LogWithId("objectdata deserialize error", id);
    return out.size() > first;
}

bool LoadAnimations(SQLite::Connection& connection, int playdataId, std::int64_t objectDataId,
                    std::vector<AnimationRow>& out) {
    const auto query = connection.Prepare(kSelectAnimations);
    if (!query || !query->BindInt(1, playdataId) || !query->BindInt64(2, objectDataId)) {
        LogWithId("animationdata deserialize error", playdataId);
        return false;
    }
    const std::size_t first = out.size();
    while (query->Step()) {
        AnimationRow row;
        row.playdataId = playdataId;
        // objectdata_id is not selected; it comes from the parameter, like the playdata id.
        row.objectDataId = objectDataId;
        row.layer = query->ColumnInt(0);
        query->ColumnText(1, row.name);  // informative only: rows select by index
        row.visible = query->ColumnInt(2);
        row.loop = query->ColumnInt(3);
        row.play = query->ColumnInt(4);
        row.animIndex = query->ColumnInt(5);
        row.upper = query->ColumnInt(6);
        row.colors = ReadColors(*query, 7);
        out.push_back(std::move(row));
    }
    if (!query->IsDone()) LogWithId("animationdata deserialize error", playdataId);
    return out.size() > first;
}

bool LoadAccessoryData(SQLite::Connection& connection, int playdataId, std::int64_t objectDataId,
                       AccessoryRow& out) {
    const auto query = connection.Prepare(kSelectAccessory);
    if (!query || !query->BindInt(1, playdataId) || !query->BindInt64(2, objectDataId)) {
        LogWithId("accessory deserialize error", playdataId);
        return false;
    }
    // No row is the expected case for an object without an accessory, so it returns without a log.
    if (!query->Step()) return false;
    AccessoryRow row;
    if (!query->ColumnText(0, row.jumpFile) || !query->ColumnText(1, row.jumpBlock)) {
        LogWithId("accessory deserialize error", playdataId);
        return false;
    }
    row.moveX = query->ColumnDouble(2);
    row.moveY = query->ColumnDouble(3);
    row.startX = query->ColumnInt(4);
    row.startY = query->ColumnInt(5);
    // out is assigned only here, so every failing path leaves it untouched.
    out = std::move(row);
    return true;
}

}  // namespace IO::ObjectDataStore
