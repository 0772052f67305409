#include "variable/Preference.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "scenes/SceneManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "utility/TextConversion.h"

namespace Variable {
namespace {

constexpr std::array<double, 7> kVolumeLevels = {0.01, 0.21, 0.41, 0.61, 0.71, 0.81, 1.0};
constexpr int kLastVolumeStep = static_cast<int>(kVolumeLevels.size()) - 1;
constexpr int kSystemDataColumns = 18;  // id, version, then the sixteen stored fields

// A stored field with the highest step the options screen offers for it (steps start at 0),
// or 0 for a field taken as it is stored.
struct StoredField {
    int Preference::*field;
    int lastStep = 0;
};

// The stored fields in the order of systemdata's columns 2 to 17.
constexpr StoredField kStoredFields[] = {
    {&Preference::lastsaveid},
    {&Preference::lastquicksaveid},
    {&Preference::messagespeed},
    {&Preference::automodespeed, 2},
    {&Preference::skipmode},
    {&Preference::jumpmode},
    {&Preference::selectstop},
    {&Preference::fullscreen},
    {&Preference::heroinefacevisible},
    {&Preference::cursorautomode},
    {&Preference::designcursor},
    {&Preference::screenfade},
    {&Preference::bgmvolume, kLastVolumeStep},
    {&Preference::sevolume, kLastVolumeStep},
    {&Preference::voicevolume, kLastVolumeStep},
    {&Preference::voicebgmcontrol},
};

// A stepped option read as the nearest step the options screen has, whatever a damaged or
// hand-edited row holds (out of range, or a real number between two steps), so that play, the
// screen and what the screen stores agree. Read as a real number: a 64-bit integer cut to 32
// bits would turn a large value into a small or negative one.
int NearestStep(const SQLite::PreparedStatement& query, int column, int lastStep) {
    const double value = std::clamp(query.ColumnDouble(column), 0.0, static_cast<double>(lastStep));
    return static_cast<int>(std::lround(value));
}

}  // namespace

Preference::Preference()
    : hasMeiryoFont(Utility::IsFontInstalled(Utility::Utf8ToString("メイリオ")) ? 1 : 0) {
    Reset();
}

bool Preference::Load(SQLite::Connection& save) {
    const auto query = save.Prepare("SELECT * FROM systemdata WHERE id = 0");
    // A table of another shape would read zeros for the columns it lacks.
    if (!query || !query->Step() || query->ColumnCount() < kSystemDataColumns) {
        Debug::DebugManager::Log("preference deserialize error\n");
        return false;
    }
    int column = 2;
    for (const StoredField& stored : kStoredFields) {
        this->*stored.field = stored.lastStep > 0 ? NearestStep(*query, column, stored.lastStep)
                                                  : query->ColumnInt(column);
        ++column;
    }
    m_loaded = true;
    return true;
}

bool Preference::LoadCharacterVoices(SQLite::Connection& save) {
    const auto query = save.Prepare("SELECT play, name FROM charactervoicedata");
    std::vector<std::unique_ptr<CharacterVoice>> voices;
    bool read = query != nullptr;
    while (read && query->Step()) {
        auto voice = std::make_unique<CharacterVoice>();
        voice->play = query->ColumnInt(0);
        read = query->ColumnText(1, voice->name);
        voices.push_back(std::move(voice));
    }
    if (!read || !query->IsDone()) {
        Debug::DebugManager::Log("deserialize charactervoice error\n");
        return false;
    }
    characterVoices = std::move(voices);
    return true;
}

bool Preference::Save(SQLite::Connection& save) {
    if (!m_loaded) {
        Debug::DebugManager::Log("preference serialize error: the options were never loaded\n");
        return false;
    }
    SQLite::Transaction transaction(save);
    const auto update = save.Prepare(
        "UPDATE systemdata SET version = ?, lastsaveid = ?, lastquicksaveid = ?, "
        "messagespeed = ?, automodespeed = ?, skipmode = ?, jumpmode = ?, selectstop = ?, "
        "fullscreen = ?, heroinefacevisible = ?, cursorautomode = ?, designcursor = ?, "
        "screenfade = ?, bgmvolume = ?, sevolume = ?, voicevolume = ?, voicebgmcontrol = ? "
        "WHERE id = 0");
    bool bound = update && update->BindInt(1, 0);
    int parameter = 2;
    for (const StoredField& stored : kStoredFields)
        bound = bound && update->BindInt(parameter++, this->*stored.field);
    // Without row 0 the update changes nothing: that is a failure, not a save.
    if (bound && update->Execute() && save.GetChanges() == 1 && transaction.Commit()) return true;
    Debug::DebugManager::Log("preference serialize error\n");
    return false;
}

bool Preference::SaveCharacterVoices(SQLite::Connection& save) {
    SQLite::Transaction transaction(save);
    const auto update = save.Prepare("UPDATE charactervoicedata SET play = ? WHERE name = ?");
    bool written = update != nullptr;
    for (const auto& voice : characterVoices) {
        written = written && update->Reset() && update->BindInt(1, voice->play) &&
                  update->BindText(2, voice->name) && update->Execute();
    }
    if (written && transaction.Commit()) return true;
    Debug::DebugManager::Log("serialize charactervoice error\n");
    return false;
}

void Preference::Reset() {
    messagespeed = 2;
    automodespeed = 1;
    skipmode = 0;
    jumpmode = 1;
    selectstop = 1;
    fullscreen = 0;
    heroinefacevisible = 1;
    cursorautomode = 0;
    designcursor = 0;
    screenfade = 1;
    bgmvolume = 3;
    sevolume = 3;
    voicevolume = 3;
    voicebgmcontrol = 1;
}

std::string Preference::GetCharacterVoiceName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= characterVoices.size()) return {};
    return characterVoices[index]->name;
}

void Preference::ApplyVolumes() const {
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->SetChannelVolume(0, GetVolumeLevel(bgmvolume));
        sounds->SetChannelVolume(1, GetVolumeLevel(sevolume));
        sounds->SetChannelVolume(2, GetVolumeLevel(voicevolume));
    }
    if (Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance())
        scenes->m_deviceReady = 0;
}

double Preference::GetVolumeLevel(int step) {
    return kVolumeLevels[std::clamp(step, 0, static_cast<int>(kVolumeLevels.size()) - 1)];
}

}  // namespace Variable
