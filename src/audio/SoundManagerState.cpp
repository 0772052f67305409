// The sound manager's part of a saved game: the music and the looping sound effects in the
// table sounddata (playdata_id, filename, type, loop, is_pause, volume). The volume is the
// level a script gave the sound, null while it plays at its channel's (and in rows written
// before it was kept). Voices and one-shot sound effects are never saved.
#include <optional>
#include <string>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"

namespace Audio {
namespace {

bool BindLevel(SQLite::PreparedStatement& insert, int index, std::optional<double> level) {
    return level ? insert.BindDouble(index, *level) : insert.BindNull(index);
}

}  // namespace

bool SoundManager::SaveState(SQLite::Connection& connection, int saveId) {
    // The old rows go and the new ones come in one transaction: a failure keeps the old.
    SQLite::Transaction transaction(connection);
    if (!transaction.IsActive()) return false;
    const auto remove = connection.Prepare("DELETE FROM sounddata WHERE playdata_id = ?");
    if (!remove || !remove->BindInt(1, saveId) || !remove->Execute()) return false;
    const auto insert = connection.Prepare(
        "INSERT INTO sounddata (playdata_id, filename, type, loop, is_pause, volume) VALUES (?, ?, "
        "?, ?, ?, ?)");
    if (!insert) return false;
    std::lock_guard lock(m_lock);
    for (const auto& [name, sound] : sounds) {
        const int channel = sound->GetChannel();
        const bool kept = channel == 0 || (channel == 1 && sound->IsLooping());
        if (!kept || sound->GetState() == Sound::FadingOut) continue;
        const bool written = insert->Reset() && insert->BindInt(1, saveId) &&
                             insert->BindText(2, name) && insert->BindInt(3, channel) &&
                             insert->BindInt(4, sound->IsLooping() ? 1 : 0) &&
                             insert->BindInt(5, sound->IsPaused() ? 1 : 0) &&
                             BindLevel(*insert, 6, sound->GetScriptLevel()) && insert->Execute();
        if (!written) return false;
    }
    return transaction.Commit();
}

void SoundManager::RestoreState(int saveId, SQLite::Connection& connection) {
    Clear();
    const auto select = connection.Prepare(
        "SELECT filename, type, loop, is_pause, volume FROM sounddata WHERE playdata_id = ?");
    if (!select || !select->BindInt(1, saveId)) {
        Debug::DebugManager::Log("sound deserialize error(" + std::to_string(saveId) + ")");
        return;
    }
    bool musicPaused = false;
    while (select->Step()) {
        std::string name;
        select->ColumnText(0, name);
        const int channel = select->ColumnInt(1);
        if (Load(name, channel, false, true)) {
            {
                std::lock_guard lock(m_lock);
                FindSound(name)->SetLooping(select->ColumnInt(2) != 0);
            }
            // Only a level a script could have given; anything else plays at the channel's.
            if (!select->ColumnIsNull(4)) {
                const double level = select->ColumnDouble(4);
                if (level >= 0.0 && level <= 1.0)
                    SetVolume(name, level);
                else
                    Debug::DebugManager::Log("sounddata: volume " + std::to_string(level) + " of " +
                                             name +
                                             " is not a level; played at its "
                                             "channel's\n");
            }
        }
        if (channel == 0 && select->ColumnInt(3) != 0) musicPaused = true;
    }
    if (musicPaused)
        PauseChannel(0);
    else
        ResumeChannel(0, false);
    ResumeChannel(1, false);
}

}  // namespace Audio
