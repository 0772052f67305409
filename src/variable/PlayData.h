// The header record of the play in progress: the running script and where it resumes, the
// player's names, the event picture on screen, a few scenario flags and the date of the
// last save. Stored as one row of playdata per save id, read and written by column
// position (19 columns). Main thread only.
#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "utility/Singleton.h"

namespace SQLite {
class Connection;
}

namespace Variable {

class PlayData : public Utility::Singleton<PlayData> {
public:
    PlayData();
    ~PlayData() override = default;

    // Empties the names and the date and zeroes the positions and flags; the clickable
    // picture, the select-item flag and both maps stay.
    void Reset();

    // "%04d%02d%02d%02d%02d": year, month, day, hour, minute of a local time.
    static std::string FormatSaveDate(const std::tm& local);
    // The calendar time of a stored save date as local time, the system normalising days
    // past the month's end; null for anything but twelve digits with year above 1899,
    // month 1-12, day 1-31, hour 0-23 and minute 0-59.
    static std::optional<std::time_t> ParseSaveDate(const std::string& text);

    // A player's name as a script line may hold it: every "＠", "/", "<" and ">", in that
    // order, replaced by "・", so that it makes no speaker, comment or tag.
    static std::string CleanName(const std::string& name);

    bool DeleteRow(SQLite::Connection& connection, int id);
    // Replaces the id's row, whole or not at all (inside the caller's transaction when there
    // is one), dated now. `messageWindowName` is the play scene's current message window.
    bool Save(SQLite::Connection& connection, int id, const std::string& messageWindowName);
    // Replaces the fields by the id's row, the names cleaned as the name fields clean them
    // (older saves kept them as typed); false, with a log line and nothing changed, when
    // there is none.
    bool Load(SQLite::Connection& connection, int id);

    std::string scriptName;
    int scriptLine = 0;
    // Reserved integers: 0 after a reset, carried through save and load as they are. Some
    // older saves hold a camera view in A, B and C; nothing reads it.
    int reservedB = 0;
    std::string familyName;
    std::string firstName;
    int reservedA = 0;
    std::string eventGraphicName;
    int clickableEventGraphic = 0;
    int jumpOff = 0;
    int ifResult = 0;
    int reservedC = 0;
    int reservedD = 0;
    std::string saveDate;
    std::map<std::string, int> flagValues;            // "day", "route"
    std::map<std::string, std::string> sceneStrings;  // "textboxname"
    int inSelectItem = 0;
};

}  // namespace Variable
