// The three databases the program keeps open for its whole run: the read-only game
// database shipped beside the executable, the player's save database in the save folder,
// and the in-memory history database that starts as a copy of the save database.
//
// The program creates no table. On the first run the save database is copied from the
// template beside the executable; the copy is made under a temporary name, checked, flushed
// to disk and only then given its real name, so a failed copy leaves nothing behind and is
// tried again on the next start. Main thread only.
#pragma once

#include <string>

#include "platform/system.h"
#include "setting/DialogueSetting.h"
#include "sqlite/Connection.h"
#include "utility/Singleton.h"

namespace IO {

// What became of the save database at the start. kFailed: there is none (the player has been
// told where and why), and the game goes on without one, storing nothing. kBusy and kUnreadable:
// the player has been told, the file is untouched, and the start must end: playing on would store
// the defaults over the player's data once the file is free. kReadOnly: it is open for reading
// only, in a folder the player may not write (the player has been told): its saves load, and
// nothing is stored.
enum class SaveDataResult { kOpen, kFailed, kBusy, kUnreadable, kReadOnly };

class DataBaseManager : public Utility::Singleton<DataBaseManager> {
public:
    DataBaseManager() = default;
    ~DataBaseManager() override;

    // The save database in the save folder (engine path), whose missing levels this creates.
    static std::string GetSaveDataPath();
    static std::string GetGameDataFileName();

    // Why CreateSaveData failed: the reason (the system's words where it gave them), and the
    // game's own file to blame (native), empty when the save folder is to blame.
    struct CreateFailure {
        std::string reason;
        std::string installedFile;
    };
    // Makes the save database at `path` from the template; false, with a log line and why,
    // when the template is missing or unusable, `path` already exists or the copy cannot be
    // written.
    bool CreateSaveData(const std::string& path, CreateFailure* failure = nullptr);
    // Opens the game database read-only. False, with a log line, when it is missing or cannot
    // be read; `fault` then gets what the player is told, naming the file (UTF-8).
    bool OpenGameData(std::string* fault = nullptr);
    // Opens the save database, first creating it from the template when it does not exist.
    // An existing one that fails the template's check or the library's integrity check is
    // kept beside it under a new name and made again from the template, and the player is
    // told. One that another program holds locked beyond the busy timeout, or that cannot
    // be opened (a file the player may not open, its name too long for the library, the
    // journal of a store cut short in a folder the player may not write, where it cannot be
    // rolled back), is left as it is and the player is told why. Another one in such a folder,
    // where no store could keep its journal, is opened for reading only, and the player is
    // told. One that cannot be made (a full disk, a folder the player may not write) is told
    // with its folder and the system's reason, or with the game's file to reinstall when the
    // template is missing or unusable, and only what happened is said.
    SaveDataResult OpenSaveData();
    // Adds to the save database the columns later versions store (sounddata's volume), which
    // rows written before read as null; true when they are there.
    bool UpgradeSaveData();
    // Tells the player about the save data at the start: one of the settings' texts (its "\\n"
    // as line breaks), the file or folder (native) and the system's reason when there is one.
    static void TellSaveData(const std::string Setting::DialogueSetting::Messages::*text,
                             const std::string& native, const std::string& reason,
                             Platform::MessageBoxIcon icon);
    // Opens the history database and copies the save database into it.
    bool OpenHistory();
    void CloseAll();

    SQLite::Connection m_saveData;
    SQLite::Connection m_gameData;
    SQLite::Connection m_history;
};

}  // namespace IO
