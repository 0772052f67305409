#include "io/SaveManager.h"

#include <ctime>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "io/ObjectDataStore.h"
#include "platform/files.h"
#include "scenario/HistoryManager.h"
#include "scenes/ScenarioScene.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace IO {
namespace {

void LogWithId(const std::string& what, int id) {
    Debug::DebugManager::Log(what + "(" + std::to_string(id) + ")");
}

bool IsQuickSaveId(int id) {
    return id >= SaveManager::kFirstQuickSaveId && id <= SaveManager::kLastQuickSaveId;
}

// Ids with a thumbnail file: the slots and the quick saves.
bool HasThumbnail(int id) { return id >= 0 && id <= SaveManager::kLastQuickSaveId; }

// The script of the id's save, as PlayData::Load reads it (column 2 of its row).
bool ReadScriptName(SQLite::Connection& connection, int id, std::string& script) {
    const auto query = connection.Prepare("SELECT * FROM playdata WHERE id = ?");
    return query && query->BindInt(1, id) && query->Step() && query->ColumnCount() > 2 &&
           query->ColumnText(2, script);
}

void DeleteThumbnail(int id) {
    if (const auto native = Platform::ToNativePath(SaveManager::GetThumbnailPath(id)))
        Platform::DeleteFile(*native);
}

}  // namespace

bool SaveManager::WriteTables(SQLite::Connection& connection, int id,
                              Scenes::ScenarioScene& scene) {
    Variable::PlayData* play = Variable::PlayData::GetInstance();
    Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    if (!play || !variables) return false;
    SQLite::Transaction transaction(connection);
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!m_serializer.DeletePlayData(connection, id) ||
        !scene.m_conductor.m_executor.SaveWaitingCommands(connection, id) ||
        !play->Save(connection, id, scene.GetCurrentTextBoxName()) ||
        !variables->Save(connection, id) || (sounds && !sounds->SaveState(connection, id)))
        return false;
    return m_serializer.SaveObjects(connection, id, scene) && transaction.Commit();
}

bool SaveManager::RecordResumePoint(Scenes::ScenarioScene& scene, int line) {
    DataBaseManager* databases = DataBaseManager::GetInstance();
    Variable::PlayData* play = Variable::PlayData::GetInstance();
    m_resumeScript.clear();
    if (!databases || !play || !databases->m_history.IsOpen()) return false;
    // The line's own command puts it into the play data as it runs; the kept row has it now.
    const int running = play->scriptLine;
    play->scriptLine = line;
    const bool kept = WriteTables(databases->m_history, kResumePointId, scene);
    play->scriptLine = running;
    if (!kept) {
        LogWithId("resume point save error", line);
        return false;
    }
    m_resumeScript = play->scriptName;
    m_resumeLine = line;
    return true;
}

bool SaveManager::HasResumePoint() const {
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    return play && !m_resumeScript.empty() && play->scriptName == m_resumeScript &&
           play->scriptLine == m_resumeLine;
}

bool SaveManager::WritePlay(SQLite::Connection& connection, int id, Scenes::ScenarioScene& scene) {
    DataBaseManager* databases = DataBaseManager::GetInstance();
    if (!databases || !HasResumePoint()) return WriteTables(connection, id, scene);
    const std::time_t clock = std::time(nullptr);
    const std::tm* local = std::localtime(&clock);
    SQLite::Transaction transaction(connection);
    const auto date = connection.Prepare("UPDATE playdata SET savedate = ? WHERE id = ?");
    return m_serializer.DeletePlayData(connection, id) &&
           m_serializer.CopyPlayData(databases->m_history, kResumePointId, connection, id) &&
           date && date->BindText(1, local ? Variable::PlayData::FormatSaveDate(*local) : "") &&
           date->BindInt(2, id) && date->Execute() && transaction.Commit();
}

bool SaveManager::Save(int id, Scenes::ScenarioScene& scene) {
    DataBaseManager* databases = DataBaseManager::GetInstance();
    if (!databases || !HasThumbnail(id)) {
        LogWithId("save error", id);
        return false;
    }
    SQLite::Connection& connection = databases->m_saveData;
    std::string staged;
    {
        // The picture is written before the rows commit, so that one that cannot be written
        // (a full disk) fails the save while the previous rows and picture still stand.
        SQLite::Transaction transaction(connection);
        // The unlocks go with the save, so that a crash after it cannot lose them.
        Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
        if (!WritePlay(connection, id, scene) ||
            (system && system->IsComplete() && !system->Save(connection)) ||
            !StageThumbnail(id, connection, staged) || !transaction.Commit()) {
            DropThumbnail(staged);
            LogWithId("save error", id);
            return false;
        }
    }
    // The rows are durable; a picture that cannot be put in place now is at the next start.
    PlaceThumbnail(id, staged);
    DropOlderThumbnails(id, staged);
    UpdateLastIds(id);
    return true;
}

bool SaveManager::QuickSave(Scenes::ScenarioScene& scene) {
    const Variable::Preference* options = Variable::Preference::GetInstance();
    // The stored id is only trusted inside the ring: anything else would overwrite a slot.
    const int last = options ? options->lastquicksaveid : 0;
    return Save(IsQuickSaveId(last) ? last : kFirstQuickSaveId, scene);
}

void SaveManager::UpdateLastIds(int id) {
    Variable::Preference* options = Variable::Preference::GetInstance();
    if (!options) return;
    if (id < kSlotCount)
        options->lastsaveid = id;
    else
        options->lastquicksaveid = id < kLastQuickSaveId ? id + 1 : kFirstQuickSaveId;
}

bool SaveManager::SaveHistory(int id, Scenes::ScenarioScene& scene) {
    DataBaseManager* databases = DataBaseManager::GetInstance();
    if (id < kFirstHistoryId) {
        LogWithId("history save error", id);
        return false;
    }
    // The history hands out the ids: a snapshot stored under a count of its own drifts from
    // its entry as soon as one entry is added without a snapshot.
    m_nextHistoryId = id + 1;
    if (databases && WritePlay(databases->m_history, id, scene)) return true;
    LogWithId("history save error", id);
    return false;
}

bool SaveManager::Load(int id, SQLite::Connection& connection, Scenes::ScenarioScene& scene) {
    // Read before anything of the running play goes: a save that cannot be read back leaves
    // the play as it was.
    if (PrepareLoad(id, connection) != SaveState::kPresent) return false;
    scene.ResetPlayState();
    scene.m_objectManager.Clear();
    scene.m_conductor.m_executor.LoadWaitingCommands(connection, id);
    // Leaving the running state may touch the play data (a wait clears its jump switch).
    const bool loaded = Variable::PlayData::GetInstance()->Load(connection, id);
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        for (int channel = 0; channel < 3; ++channel) sounds->UnloadChannel(channel);
        sounds->RestoreState(id, connection);
    }
    m_serializer.LoadObjects(connection, id, scene);
    ObjectDataStore::LoadEffects(connection, id, scene);
    scene.ResumeFromPlayData();
    // The play now stands where its page begins: a save made before the page runs again
    // stores it as it was loaded.
    if (const Variable::PlayData* play = Variable::PlayData::GetInstance())
        RecordResumePoint(scene, play->scriptLine);
    return loaded;
}

bool SaveManager::LoadSlot(int id, Scenes::ScenarioScene& scene) {
    DataBaseManager* databases = DataBaseManager::GetInstance();
    // Nothing of the running play goes before the save is known to be there and to read back.
    if (!databases || PrepareLoad(id, databases->m_saveData) != SaveState::kPresent) return false;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) sounds->Clear();
    DeleteHistoryRows(databases->m_history);
    ResetHistoryId();
    if (Scenario::HistoryManager* history = Scenario::HistoryManager::GetInstance())
        history->Clear();
    return Load(id, databases->m_saveData, scene);
}

bool SaveManager::ReadPlayRecords(int id, SQLite::Connection& connection) {
    Variable::PlayData* play = Variable::PlayData::GetInstance();
    Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    if (!play || !variables) return false;
    // Each read changes nothing when it fails; the variables are put back when the play data
    // fails after them.
    Variable::VariableCollector<int> running = variables->intVariables;
    if (!variables->Load(connection, id)) return false;
    // Variables a game update added since the save was made start at their defaults.
    if (DataBaseManager* databases = DataBaseManager::GetInstance())
        variables->AddDeclared(databases->m_gameData);
    if (play->Load(connection, id)) return true;
    variables->intVariables = std::move(running);
    return false;
}

SaveState SaveManager::PrepareLoad(int id, SQLite::Connection& connection) {
    const SaveState state = m_serializer.Exists(connection, id);
    if (state != SaveState::kPresent) {
        if (state == SaveState::kEmpty) LogWithId("no save", id);
        return state;
    }
    // A play whose script is gone could not go on: loading it would only strand the player.
    std::string script;
    if (!ReadScriptName(connection, id, script)) {
        LogWithId("playdata deserialize error", id);
        return SaveState::kError;
    }
    if (!Scenes::ScenarioScene::CanResume(script)) {
        LogWithId("load error: no script " + script, id);
        return SaveState::kError;
    }
    return ReadPlayRecords(id, connection) ? SaveState::kPresent : SaveState::kError;
}

SaveState SaveManager::ValidateSlot(int id, SQLite::Connection& connection) {
    const SaveState state = m_serializer.Exists(connection, id);
    if (state != SaveState::kEmpty) return state;
    // Whatever is left of an id without its playdata row can never load.
    m_serializer.DeletePlayData(connection, id);
    if (HasThumbnail(id)) DeleteThumbnail(id);
    return state;
}

bool SaveManager::DeleteQuickSaves(SQLite::Connection& connection) {
    if (!m_serializer.DeleteQuickSaveRange(connection)) return false;
    for (int id = kFirstQuickSaveId; id <= kLastQuickSaveId; ++id) DeleteThumbnail(id);
    return true;
}

bool SaveManager::DeleteHistoryRows(SQLite::Connection& connection) {
    // The resume point (below the range) stays: a script that empties the backlog goes on
    // with its page.
    return m_serializer.DeleteHistoryRange(connection);
}

}  // namespace IO
