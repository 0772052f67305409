/*
 * Reads and writes the play record as one playdata row per save id. Save collects the day and
 * route flags from the play variables and the current local time. Inside a transaction, it deletes
 * the id's row and inserts a new one by binding 19 parameters in column order. Load reads the row
 * back by zero-based column index, so Save's parameter n is Load's column n-1. Both change the
 * object's fields only on success. The helpers format and parse the twelve-digit save date and
 * replace the name characters that scripts read as markup.
 */
#include "variable/PlayData.h"

#include <cstdio>

#include "debug/DebugManager.h"
#include "platform/text.h"
#include "scenario/Cp932.h"
#include "setting/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "variable/VariableManager.h"

namespace Variable {
namespace {

// Used both ways: Save binds parameters 1 to 19 and Load reads columns 0 to 18, and both refuse a
// table with fewer columns.
constexpr int kColumns = 19;
constexpr const char* kDay = "day";
constexpr const char* kRoute = "route";
constexpr const char* kTextBoxName = "textboxname";
// "＠", "/", "<" and ">", in the order CleanName replaces them.
constexpr std::string_view kNotInNames[] = {"\x81\x97", "/", "<", ">"};

// Writes "text(id)" and a newline to the debug log.
void LogWithId(const char* text, int id) {
    Debug::DebugManager::Log(std::string(text) + "(" + std::to_string(id) + ")\n");
}

// The insert of a record into the table's first kColumns columns, named as the table names
// them: the record fills them by position, and a column a later release added after them
// keeps its default instead of failing every save. Empty when the table has too few columns.
std::string MakeInsert(SQLite::Connection& connection) {
    // LIMIT 0 returns no rows; the statement is prepared only to learn the table's columns.
    const auto columns = connection.Prepare("SELECT * FROM playdata LIMIT 0");
    if (!columns || columns->ColumnCount() < kColumns) return {};
    return SQLite::MakeInsert("playdata", *columns, kColumns);
}

// The play variable named by a setting, 0 when there is none.
int GetFlag(const std::string& name) {
    return GetIntVariable(name, VariableManager::GetInstance());
}

// The integer of `length` ASCII digits at `text[start]`, or -1.
int ReadDigits(const std::string& text, std::size_t start, std::size_t length) {
    int value = 0;
    // The caller must keep start + length within the text; ParseSaveDate checks for twelve
    // characters first.
    for (std::size_t i = start; i < start + length; ++i) {
        // A single non-digit turns the whole field into -1, which every range test in
        // ParseSaveDate rejects.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

// Both maps start with their keys present; Reset leaves them as they are.
PlayData::PlayData()
    : flagValues{{kDay, 0}, {kRoute, 0}}, sceneStrings{{kTextBoxName, std::string()}} {}

void PlayData::Reset() {
    scriptName.clear();
    familyName.clear();
    firstName.clear();
    eventGraphicName.clear();
    saveDate.clear();
    scriptLine = 0;
    reservedA = reservedB = reservedC = reservedD = 0;
    jumpOff = 0;
    ifResult = 0;
}

std::string PlayData::FormatSaveDate(const std::tm& local) {
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets. A four-digit year gives
    // twelve characters, the only length ParseSaveDate accepts.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

std::optional<std::time_t> PlayData::ParseSaveDate(const std::string& text) {
    if (text.size() != 12) return std::nullopt;
    const int year = ReadDigits(text, 0, 4);
    const int month = ReadDigits(text, 4, 2);
    const int day = ReadDigits(text, 6, 2);
    const int hour = ReadDigits(text, 8, 2);
    const int minute = ReadDigits(text, 10, 2);
    if (year <= 1899 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;  // the system decides
    // mktime normalises out-of-range fields, so day 31 of a 30-day month becomes the first day of
    // the next month.
    const std::time_t time = std::mktime(&local);
    // mktime returns -1 when it cannot represent the time.
    if (time == static_cast<std::time_t>(-1)) return std::nullopt;
    return time;
}

std::string PlayData::CleanName(const std::string& name) {
    // By whole characters: a second byte may look like the start of "＠".
    std::string clean = name;
    for (const std::string_view mark : kNotInNames)
        Scenario::ReplaceWord(clean, mark, Platform::kCp932MiddleDot);
    return clean;
}

bool PlayData::DeleteRow(SQLite::Connection& connection, int id) {
    SQLite::Transaction transaction(connection);
    const auto erase = connection.Prepare("DELETE FROM playdata WHERE id = ?");
    // The && chain stops at the first failure, so Commit runs only after preparation, binding and
    // the delete have all succeeded.
    return erase && erase->BindInt(1, id) && erase->Execute() && transaction.Commit();
}

bool PlayData::Save(SQLite::Connection& connection, int id, const std::string& messageWindowName) {
    const Setting::SystemSetting& system = Setting::SettingManager::GetInstance()->m_systemSetting;
    // The flag names come from the system settings; GetFlag gives 0 when no such variable exists.
    const int day = GetFlag(system.dayFlagName);
    const int route = GetFlag(system.routeFlagName);
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    // When localtime fails, the row is stored with an empty date.
    const std::string date = local ? FormatSaveDate(*local) : std::string();

    SQLite::Transaction transaction(connection);
    const std::string sql = MakeInsert(connection);
    const auto insert = sql.empty() ? nullptr : connection.Prepare(sql);
    // The delete runs first, in this transaction, so the insert replaces the old row. Parameter 2
    // is always 0. The binds follow column order, not the order the fields are declared in. Any
    // false result skips the remaining binds, the insert and the commit.
    const bool saved =
        DeleteRow(connection, id) && insert && insert->BindInt(1, id) && insert->BindInt(2, 0) &&
        insert->BindText(3, scriptName) && insert->BindInt(4, scriptLine) &&
        insert->BindText(5, date) && insert->BindInt(6, reservedA) &&
        insert->BindInt(7, reservedB) && insert->BindText(8, familyName) &&
        insert->BindText(9, firstName) && insert->BindInt(10, reservedC) &&
        insert->BindInt(11, reservedD) && insert->BindText(12, eventGraphicName) &&
        insert->BindInt(13, jumpOff) && insert->BindInt(14, ifResult) && insert->BindInt(15, day) &&
        insert->BindInt(16, route) && insert->BindText(17, messageWindowName) &&
        insert->BindInt(18, clickableEventGraphic) && insert->BindInt(19, inSelectItem) &&
        insert->Execute() && transaction.Commit();
    if (!saved) {
        LogWithId("playdata serialize error", id);
        return false;
    }
    // Updated only after the commit, so a failed save leaves saveDate and the flags as they were.
    saveDate = date;
    flagValues[kDay] = day;
    flagValues[kRoute] = route;
    return true;
}

bool PlayData::Load(SQLite::Connection& connection, int id) {
    const auto query = connection.Prepare("SELECT * FROM playdata WHERE id = ?");
    if (!query || !query->BindInt(1, id) || query->ColumnCount() < kColumns) {
        LogWithId("playdata serialize error", id);
        return false;
    }
    if (!query->Step()) {
        // A false Step with IsDone true means the query finished without a row; otherwise reading
        // the row failed.
        LogWithId(query->IsDone() ? "no playdata" : "playdata deserialize error", id);
        return false;
    }
    // Texts first: one that cannot be read leaves the record as it was.
    std::string texts[6];
    // Zero-based text columns, matching Save's text parameters 3, 5, 8, 9, 12 and 17.
    constexpr int kTextColumns[6] = {2, 4, 7, 8, 11, 16};
    for (int i = 0; i < 6; ++i) {
        if (!query->ColumnText(kTextColumns[i], texts[i])) {
            LogWithId("playdata deserialize error", id);
            return false;
        }
    }
    scriptName = std::move(texts[0]);
    scriptLine = query->ColumnInt(3);
    saveDate = std::move(texts[1]);
    reservedA = query->ColumnInt(5);
    reservedB = query->ColumnInt(6);
    // Names are cleaned on the way in, so a name stored before cleaning cannot act as script
    // markup.
    familyName = CleanName(texts[2]);
    firstName = CleanName(texts[3]);
    reservedC = query->ColumnInt(9);
    reservedD = query->ColumnInt(10);
    eventGraphicName = std::move(texts[4]);
    jumpOff = query->ColumnInt(12);
    ifResult = query->ColumnInt(13);
    flagValues[kDay] = query->ColumnInt(14);
    flagValues[kRoute] = query->ColumnInt(15);
    // The message window name lands in sceneStrings, not in a field of its own.
    sceneStrings[kTextBoxName] = std::move(texts[5]);
    clickableEventGraphic = query->ColumnInt(17);
    inSelectItem = query->ColumnInt(18);
    return true;
}

}  // namespace Variable
