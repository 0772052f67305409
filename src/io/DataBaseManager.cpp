#include "io/DataBaseManager.h"

#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <optional>

#include "debug/DebugManager.h"
#include "io/DecodeFile.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"

namespace IO {
namespace {

constexpr const char* kGameDataName = "gamedata.tsed";
constexpr const char* kGameDataCryptName = "gd.dat";
constexpr const char* kSaveDataName = "savedata.tsed";
constexpr const char* kSaveDataCryptName = "sd.dat";
constexpr const char* kCryptSuffix = ".cpt";
constexpr const char* kPartialSuffix = ".part";
constexpr const char* kTempPrefix = "Tsl";
constexpr const char* kJournalSuffix = "-journal";

// Every table a save database must hold; a template without one of them is stale.
constexpr const char* kSaveTables[] = {
    "systemdata",    "charactervoicedata", "systemvariable", "keyvalue",   "alreadyreaddata",
    "playdata",      "playvariable",       "sounddata",      "objectdata", "accessorydata",
    "animationdata", "effectdata",         "waitingcommand",
};

const Setting::SystemSetting& GetSystemSetting() {
    return Setting::SettingManager::GetInstance()->m_systemSetting;
}

std::string GetExecutableFolder() {
    return FileManager::GetInstance()->GetPath(FileManager::Executable);
}

// The integrity check's share of the start: a save database of a few megabytes takes a
// fraction of it, and a check cut short counts as passed.
constexpr int kIntegrityBudgetMs = 2000;

enum class Usability { kUsable, kDamaged, kBusy };

// Whether a database can serve as the save database: it holds every table and the options
// row, and its pages pass the library's check. A failure because the file is locked
// elsewhere says nothing about its content.
Usability CheckSaveData(SQLite::Connection& connection) {
    connection.TakeBusy();
    const auto failed = [&connection](const std::string& what) {
        if (connection.TakeBusy()) return Usability::kBusy;
        Debug::DebugManager::Log("save db " + what + "\n");
        return Usability::kDamaged;
    };
    for (const char* table : kSaveTables)
        if (!connection.HasTable(table)) return failed(std::string("lacks table ") + table);
    const auto options = connection.Prepare("SELECT id FROM systemdata WHERE id = 0");
    if (!options || !options->Step()) return failed("lacks the options row");
    switch (connection.CheckIntegrity(kIntegrityBudgetMs)) {
        case SQLite::Connection::Integrity::kSound:
            break;
        case SQLite::Connection::Integrity::kUnfinished:
            Debug::DebugManager::Log("save db integrity check cut short\n");
            break;
        case SQLite::Connection::Integrity::kBusy:
            return Usability::kBusy;
        case SQLite::Connection::Integrity::kDamaged:
            return failed("fails the integrity check");
    }
    return Usability::kUsable;
}

// Why the library cannot keep a database at this path, or empty: it measures the name with
// its journal's suffix against its limit, and fails the open or the first store beyond it.
std::string LibraryPathError(const std::string& native) {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs &&
        native.size() + std::strlen(kJournalSuffix) >= static_cast<std::size_t>(vfs->mxPathname))
        return Platform::GetNameTooLongError();
    return {};
}

// Whether a copy of the template (`source`, native) can serve as the save database; when not,
// why. Only a copy that opens and fails the check blames the template.
bool CheckCopy(const std::string& copy, const std::string& source,
               DataBaseManager::CreateFailure& failure) {
    SQLite::Connection connection;
    if (!connection.Open(copy, SQLite::Connection::Access::ReadOnly))
        failure = {"cannot be opened", {}};
    else if (CheckSaveData(connection) != Usability::kUsable)
        failure = {"not a save database", source};
    else
        return true;
    return false;
}

// Moves an unusable save database (with the journals the library keeps beside it) to a new
// name in its folder, so that nothing the player had is lost; that name (engine), or empty.
std::string SetAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", std::localtime(&now));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string kept =
            path + stamp + (attempt ? "-" + std::to_string(attempt) : std::string());
        const auto from = Platform::ToNativePath(path);
        const auto to = Platform::ToNativePath(kept);
        if (!from || !to) return {};
        if (Platform::FileExists(*to)) continue;
        if (!Platform::ReplaceFile(*from, *to)) return {};
        for (const char* journal : {kJournalSuffix, "-wal", "-shm"})
            if (Platform::FileExists(*from + journal))
                Platform::ReplaceFile(*from + journal, *to + journal);
        return kept;
    }
    return {};
}

// The folder of an engine path, with its "\\" or "/" at the end.
std::string SaveFolderOf(const std::string& path) {
    return path.substr(0, path.find_last_of("\\/") + 1);
}

// Makes the save folder's missing levels; false, with the system's reason, when they cannot
// be made.
bool CreateSaveFolder(const std::string& path, std::string& reason) {
    const auto folder = Platform::ToNativePath(SaveFolderOf(path));
    if (!folder) {
        reason = "no folder name";
        return false;
    }
    if (Platform::CreateFolders(*folder)) return true;
    reason = Platform::GetLastFileError();
    // The first level that is no folder is where it failed; the save folder itself is named
    // beside the reason anyway.
    for (std::size_t end = folder->find('/', 1); end + 1 < folder->size();
         end = folder->find('/', end + 1)) {
        if (Platform::FolderExists(folder->substr(0, end))) continue;
        reason = folder->substr(0, end) + ": " + reason;
        break;
    }
    return false;
}

// The decoded copy of a scrambled file beside the executable, written to `target` (engine).
bool DecodeCopy(const std::string& scrambled, const std::string& target) {
    const auto from = Platform::ToNativePath(scrambled);
    const auto copy = Platform::ToNativePath(target + kCryptSuffix);
    if (!from || !copy) return false;
    const bool decoded = Platform::CopyFile(*from, *copy) && DecodeFile(target);
    Platform::DeleteFile(*copy);
    return decoded;
}

}  // namespace

DataBaseManager::~DataBaseManager() { CloseAll(); }

void DataBaseManager::TellSaveData(const std::string Setting::DialogueSetting::Messages::*text,
                                   const std::string& native, const std::string& reason,
                                   Platform::MessageBoxIcon icon) {
    const Setting::DialogueSetting::Messages& messages =
        Setting::SettingManager::GetInstance()->m_dialogueSetting.messages;
    std::string utf8 = Platform::Cp932ToUtf8(messages.*text).value_or(std::string());
    for (std::size_t at = utf8.find("\\n"); at != std::string::npos; at = utf8.find("\\n", at))
        utf8.replace(at, 2, "\n");
    utf8 += "\n" + native;
    if (!reason.empty()) utf8 += "\n(" + reason + ")";
    // The file's name as it is, letters CP932 lacks among them.
    const std::string& title = GetSystemSetting().window.title;
    Platform::ShowMessageBoxUtf8(Platform::Cp932ToUtf8(title).value_or(std::string()), utf8, icon);
}

std::string DataBaseManager::GetSaveDataPath() {
    return FileManager::GetInstance()->GetPath(FileManager::Save) +
           (GetSystemSetting().saveDataCrypt ? kSaveDataCryptName : kSaveDataName);
}

std::string DataBaseManager::GetGameDataFileName() { return kGameDataName; }

bool DataBaseManager::CreateSaveData(const std::string& path, CreateFailure* failure) {
    const bool crypt = GetSystemSetting().saveDataCrypt != 0;
    const std::string source = GetExecutableFolder() + (crypt ? kSaveDataCryptName : kSaveDataName);
    const std::string partial = path + kPartialSuffix;
    const auto nativeSource = Platform::ToNativePath(source);
    const auto nativeTarget = Platform::ToNativePath(path);
    const auto nativePartial = Platform::ToNativePath(partial);
    const auto fail = [&](const CreateFailure& why) {
        const std::string blamed = why.installedFile.empty() ? path : why.installedFile;
        Debug::DebugManager::Log("create save db error: " + blamed + ": " + why.reason + "\n");
        if (failure) *failure = why;
        return false;
    };
    if (!nativeSource || !nativeTarget || !nativePartial) return fail({"no file name", {}});
    if (Platform::FileExists(*nativeTarget)) return fail({"exists", {}});
    // The game's own template: the player's folder is not to blame for it.
    if (!Platform::FileExists(*nativeSource)) return fail({"missing", *nativeSource});
    if (const std::string tooLong = LibraryPathError(*nativeTarget); !tooLong.empty())
        return fail({tooLong, {}});

    Platform::DeleteFile(*nativePartial);  // left by an interrupted earlier run
    CreateFailure why;
    if (!(crypt ? DecodeCopy(source, partial)
                : Platform::CopyFile(*nativeSource, *nativePartial))) {
        why.reason = Platform::GetLastFileError();
    } else if (CheckCopy(*nativePartial, *nativeSource, why)) {
        if (Platform::ReplaceFile(*nativePartial, *nativeTarget)) return true;
        why.reason = Platform::GetLastFileError();
    }
    Platform::DeleteFile(*nativePartial);
    if (why.reason.empty()) why.reason = "cannot be written";
    return fail(why);
}

bool DataBaseManager::OpenGameData(std::string* fault) {
    const std::string folder = GetExecutableFolder();
    const bool crypt = GetSystemSetting().gameDataCrypt != 0;
    const std::string shipped = folder + (crypt ? kGameDataCryptName : kGameDataName);
    std::optional<std::string> file;
    std::optional<std::string> decoded;  // the temporary plain copy, native
    if (crypt) {
        decoded = Platform::CreateTempFile(kTempPrefix);
        if (decoded && DecodeCopy(shipped, *decoded)) file = decoded;
    } else {
        file = Platform::ToNativePath(shipped);
    }

    bool opened = file && m_gameData.Open(*file, SQLite::Connection::Access::ReadOnly);
    if (opened) {
        // The library opens any file lazily: read the schema now so that a damaged or empty
        // file is reported here rather than by every later statement.
        const auto schema = m_gameData.Prepare("SELECT count(*) FROM sqlite_master");
        opened = schema && schema->Step() && schema->ColumnInt(0) > 0;
        if (!opened) m_gameData.Close();
    }
    // An open file stays readable after its name is gone, so the copy goes at once.
    if (decoded) Platform::DeleteFile(*decoded);
    if (opened) return true;
    Debug::DebugManager::Log("open game db error\n");
    // A file of the install, told as a missing archive is.
    if (fault) {
        const std::string name = crypt ? kGameDataCryptName : kGameDataName;
        const std::string nativeFolder = Platform::ToNativePath(folder).value_or(folder);
        *fault = Platform::FileExists(nativeFolder + name)
                     ? name + ": cannot be read"
                     : name + ": missing from " + nativeFolder;
    }
    return false;
}

SaveDataResult DataBaseManager::OpenSaveData() {
    const std::string path = GetSaveDataPath();
    const auto native = Platform::ToNativePath(path);
    std::optional<std::string> keptAside;  // where a damaged one was put, native
    if (native && (Platform::FileExists(*native) || Platform::FolderExists(*native))) {
        // Every store writes its journal beside the file: in a folder the player may not
        // write, none would be kept, so the saves are only read, and a file there only needs
        // to be readable (another user's, left by a start as that user). A journal left there
        // by a store cut short must be rolled back first, which needs the folder: until then
        // the file cannot be read.
        const std::string folder = SaveFolderOf(*native);
        const std::string unwritable = Platform::GetFolderWriteError(folder);
        // A file the player may not open (or a folder in its place) is no damage: nothing of
        // it is moved, and the player learns what stands in the way.
        std::string reason = unwritable.empty() ? Platform::GetReadWriteError(*native)
                                                : Platform::GetReadError(*native);
        if (reason.empty()) reason = LibraryPathError(*native);
        const std::string journal = *native + kJournalSuffix;
        if (reason.empty() && !unwritable.empty() && Platform::FileExists(journal))
            reason = journal + ": " + unwritable;
        // Read-write where it can be, so that a journal left by a crash in the middle of a
        // store is rolled back before the check rather than taken for damage.
        const auto access = unwritable.empty() ? SQLite::Connection::Access::ReadWrite
                                               : SQLite::Connection::Access::ReadOnly;
        if (reason.empty() && !m_saveData.Open(*native, access)) reason = "cannot be opened";
        if (!reason.empty()) {
            Debug::DebugManager::Log("open save db error: " + *native + ": " + reason + "\n");
            TellSaveData(&Setting::DialogueSetting::Messages::saveDataUnreadable, *native, reason,
                         Platform::MessageBoxIcon::Stop);
            return SaveDataResult::kUnreadable;
        }
        switch (CheckSaveData(m_saveData)) {
            case Usability::kUsable:
                if (unwritable.empty()) return SaveDataResult::kOpen;
                Debug::DebugManager::Log("save db read only: " + folder + ": " + unwritable + "\n");
                TellSaveData(&Setting::DialogueSetting::Messages::saveDataFolderUnwritable, folder,
                             unwritable, Platform::MessageBoxIcon::Warning);
                return SaveDataResult::kReadOnly;
            case Usability::kBusy:
                // In use by another program (a second copy of the game, a backup tool): it is
                // the player's data, whole as far as anyone knows.
                m_saveData.Close();
                Debug::DebugManager::Log("open save db error: " + path + " is in use\n");
                TellSaveData(&Setting::DialogueSetting::Messages::saveDataBusy, *native, {},
                             Platform::MessageBoxIcon::Stop);
                return SaveDataResult::kBusy;
            case Usability::kDamaged:
                break;
        }
        m_saveData.Close();
        const std::string kept = SetAside(path);
        if (kept.empty()) {
            const std::string reason = Platform::GetLastFileError();
            Debug::DebugManager::Log("open save db error: " + path + " is damaged\n");
            TellSaveData(&Setting::DialogueSetting::Messages::saveDataDamagedUncreatable, *native,
                         reason, Platform::MessageBoxIcon::Warning);
            return SaveDataResult::kFailed;
        }
        Debug::DebugManager::Log("save db damaged: kept as " + kept + "\n");
        keptAside = Platform::ToNativePath(kept).value_or(kept);
    }
    // Never with create: a save database that vanished must not come back empty.
    CreateFailure failure;
    if (native && CreateSaveFolder(path, failure.reason) && CreateSaveData(path, &failure) &&
        m_saveData.Open(*native, SQLite::Connection::Access::ReadWrite)) {
        if (keptAside)
            TellSaveData(&Setting::DialogueSetting::Messages::saveDataDamaged, *keptAside, {},
                         Platform::MessageBoxIcon::Warning);
        return SaveDataResult::kOpen;
    }
    Debug::DebugManager::Log("open save db error\n");
    // The game plays on, storing nothing: the player learns where and why, or which file of
    // the install to put back.
    if (keptAside)
        TellSaveData(&Setting::DialogueSetting::Messages::saveDataDamagedUncreatable, *keptAside,
                     failure.installedFile.empty() ? failure.reason
                                                   : failure.installedFile + ": " + failure.reason,
                     Platform::MessageBoxIcon::Warning);
    else if (!failure.installedFile.empty())
        TellSaveData(&Setting::DialogueSetting::Messages::saveDataTemplateUnusable,
                     failure.installedFile, failure.reason, Platform::MessageBoxIcon::Warning);
    else
        TellSaveData(&Setting::DialogueSetting::Messages::saveDataUncreatable,
                     Platform::ToNativePath(SaveFolderOf(path)).value_or(path), failure.reason,
                     Platform::MessageBoxIcon::Warning);
    return SaveDataResult::kFailed;
}

bool DataBaseManager::UpgradeSaveData() {
    const auto present = m_saveData.Prepare(
        "SELECT count(*) FROM pragma_table_info('sounddata') WHERE name = 'volume'");
    if (!present || !present->Step()) {
        Debug::DebugManager::Log("save db upgrade error\n");
        return false;
    }
    if (present->ColumnInt(0) > 0) return true;
    const auto add = m_saveData.Prepare("ALTER TABLE sounddata ADD COLUMN volume REAL");
    if (add && add->Execute()) return true;
    Debug::DebugManager::Log("save db upgrade error\n");
    return false;
}

bool DataBaseManager::OpenHistory() {
    if (!m_history.Open(":memory:")) {
        Debug::DebugManager::Log("open history db error\n");
        return false;
    }
    int result = SQLITE_ERROR;
    if (m_saveData.IsOpen()) {
        if (sqlite3_backup* backup = sqlite3_backup_init(m_history.GetHandle(), "main",
                                                         m_saveData.GetHandle(), "main")) {
            sqlite3_backup_step(backup, -1);
            result = sqlite3_backup_finish(backup);
        }
    }
    if (result != SQLITE_OK) {
        Debug::DebugManager::Log("backup error.\n");
        return false;
    }
    return true;
}

void DataBaseManager::CloseAll() {
    m_gameData.Close();
    m_saveData.Close();
    m_history.Close();
}

}  // namespace IO
