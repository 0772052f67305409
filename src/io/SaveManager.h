// Saves and restores a play under an integer id: the pending delayed commands, the play-data
// record, the play variables, the playing sounds, the play scene's objects and effects and,
// for slots and quick saves, a thumbnail picture and the system variables.
//
//   ids 0-99     slots of the save screen          save database       thumbnail shown
//   ids 100-199  the quick-save ring               save database       thumbnail kept
//   id 499       the running page's resume point   history database    none
//   ids 500 up   backlog return points             history database    none
//
// A load runs its page's commands again from the page's resume line, so a save stores the
// play as it stood at the start of that line (RecordResumePoint keeps it under the id
// kResumePointId of the history database; a save copies it): the page's commands then take
// effect once, its delayed commands among them. A play that has no resume point kept for its
// line is stored as it stands.
//
// A save is one transaction: the old rows of the id go and the new ones come whole, or the
// previous save stays as it was. The thumbnail is written beside its place before the commit
// and put in place after it, so a picture that cannot be written fails the save and a
// half-copied one never replaces a good one. A slot whose picture is missing still loads and
// shows a blank picture. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "io/PlayDataSerializer.h"
#include "utility/Singleton.h"

namespace SQLite {
class Connection;
}
namespace Scenes {
class ScenarioScene;
}

namespace IO {

class SaveManager : public Utility::Singleton<SaveManager> {
public:
    static constexpr int kSlotCount = 100;
    static constexpr int kFirstQuickSaveId = 100;
    static constexpr int kLastQuickSaveId = 199;
    static constexpr int kFirstHistoryId = 500;
    static constexpr int kResumePointId = 499;

    SaveManager() = default;
    ~SaveManager() override = default;

    // Writes the play of `scene` under `id` in the save database with its thumbnail, then the
    // last-used ids; false, with the previous save of the id and its picture intact, when any
    // table or the picture cannot be written.
    bool Save(int id, Scenes::ScenarioScene& scene);
    // Save under the option lastquicksaveid (100 when it is not a quick-save id).
    bool QuickSave(Scenes::ScenarioScene& scene);
    // The backlog return point of the history entry whose snapshot id is `id`, in the history
    // database; the next history id follows it.
    bool SaveHistory(int id, Scenes::ScenarioScene& scene);
    // Keeps the play of `scene` as the resume point of line `line` of the running script; a
    // later one replaces it. False, and none kept, when it cannot be written.
    bool RecordResumePoint(Scenes::ScenarioScene& scene, int line);
    // Replaces the play of `scene` by the id's save; false, the scene untouched, when
    // PrepareLoad does not find it ready.
    bool Load(int id, SQLite::Connection& connection, Scenes::ScenarioScene& scene);
    // Everything of a load that can fail, before anything of the running play goes: the id
    // holds a save, its script exists, and its variables and play data are read over the
    // running ones (both, or neither). kPresent when the load can go on; kError, with a log
    // line, for a query that fails, records that do not read or a script that is gone.
    SaveState PrepareLoad(int id, SQLite::Connection& connection);
    // Load of a slot or quick save: the sounds, the message history and every return point
    // go first, once the save is known to read back.
    bool LoadSlot(int id, Scenes::ScenarioScene& scene);
    // Whether the id holds a save; an id without its playdata row has whatever rows and
    // thumbnail are left of it removed. A query that fails removes nothing (kError).
    SaveState ValidateSlot(int id, SQLite::Connection& connection);
    bool DeleteQuickSaves(SQLite::Connection& connection);
    // The backlog snapshots (ids from kFirstHistoryId); the resume point stays.
    bool DeleteHistoryRows(SQLite::Connection& connection);
    // For a play that is over: a later save stores the play as it stands.
    void ForgetResumePoint() { m_resumeScript.clear(); }

    // Keeps the last drawn frame, at the settings' thumbnail size, as "thumbnail.tse"; false,
    // the previous picture kept, when there is no frame to take.
    bool CreateThumbnail();
    // Copies "thumbnail.tse" to the id's picture in two steps. StageThumbnail writes it beside
    // the picture under the next token and sets the database's user version to that token
    // inside the caller's transaction (`staged` stays empty without a source, which is no
    // failure); PlaceThumbnail renames it over the picture once the rows are committed, and
    // DropThumbnail deletes it when they are not.
    bool StageThumbnail(int id, SQLite::Connection& connection, std::string& staged);
    bool PlaceThumbnail(int id, const std::string& staged);
    static void DropThumbnail(const std::string& staged);
    // Deletes the id's staged pictures other than `staged`, once a newer save of the id has
    // committed: an older one left by a failed rename is no longer the id's picture.
    static void DropOlderThumbnails(int id, const std::string& staged);
    // At the start: of the staged pictures of each id in the range, the one with the highest
    // token not above the database's user version (its rows committed, and no later save of
    // the id placed its own) is put in place, and the others are deleted; with the whole
    // range, the other temporary pictures of the save folder go too. Nothing happens when the
    // database cannot be read.
    static void SettleThumbnails(SQLite::Connection& connection, int firstId = 0,
                                 int lastId = kLastQuickSaveId);
    // The id's picture, "%02x.tsei" in the save folder, its staged copy under a token, and
    // the last frame's picture.
    static std::string GetThumbnailPath(int id);
    static std::string GetStagedThumbnailPath(const std::string& nativePicture, int token);
    static std::string GetCurrentThumbnailPath();

    int GetNextHistoryId() const { return m_nextHistoryId; }
    void ResetHistoryId() { m_nextHistoryId = kFirstHistoryId; }

private:
    // The writers of one save inside the caller's transaction; true when every table is whole.
    bool WriteTables(SQLite::Connection& connection, int id, Scenes::ScenarioScene& scene);
    // The save of the id: the kept resume point when it is the play's, else WriteTables.
    bool WritePlay(SQLite::Connection& connection, int id, Scenes::ScenarioScene& scene);
    // Whether the kept resume point is the one the play data resume at.
    bool HasResumePoint() const;
    void UpdateLastIds(int id);
    static std::string FormatThumbnailName(int id);
    // Reads the id's variables and play data over the running ones: both, or neither and false.
    bool ReadPlayRecords(int id, SQLite::Connection& connection);

    int m_nextHistoryId = kFirstHistoryId;
    PlayDataSerializer m_serializer;
    // The script and line of the kept resume point (empty script: none).
    std::string m_resumeScript;
    int m_resumeLine = 0;
};

}  // namespace IO
