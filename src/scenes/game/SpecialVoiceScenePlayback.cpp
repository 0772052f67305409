// The voice room's playing side: a chosen line, its timed stand-image events, the stand image
// and the background of a set.
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/ResourceName.h"
#include "objects/Character.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "scenes/game/SpecialVoiceScene.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"

namespace Scenes {
namespace {

// Lines play on this channel. OnVoiceButton empties it before it checks the pressed button, so any
// press stops the line that is playing.
constexpr int kVoiceChannel = 2;
// This is the colour of every line title except the selected one.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Line buttons count from 1: "sp_voice_titlebase3" is the third line, m_voices[2].
constexpr const char* kVoiceButton = "sp_voice_titlebase";  // + "%d"

// Returns the folder path of the given kind, or an empty string when there is no file manager,
// which leaves the file name relative.
std::string FolderPath(IO::FileManager::Kind kind) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    return files ? files->GetPath(kind) : std::string();
}

// Names from the database become file names: none may climb out of its folder.
bool IsUsableName(const std::string& name) {
    // A refused name is logged, and the caller then loads nothing.
    if (IO::IsNameInsideFolder(name)) return true;
    Debug::DebugManager::Log("SpecialVoiceScene: file name refused: " + name + "\n");
    return false;
}

}  // namespace

// Starts the line of the pressed button. It marks that button held and colours its title, loads
// the line's events and runs the ones due at time 0, then loads and plays the sound with the stand
// image and the scene as gain listeners. A number outside 1..m_voices.size() only stops the
// playing line.
void SpecialVoiceScene::OnVoiceButton(Controls::Control* sender) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (sounds) sounds->UnloadChannel(kVoiceChannel);
    const int number = sender ? Utility::ReadNameNumber(sender->m_name, kVoiceButton) : -1;
    if (number < 1 || static_cast<std::size_t>(number) > m_voices.size()) return;

    m_voice = number - 1;
    // Only the chosen button stays held; every other button shows its normal picture.
    for (int n = 1; n <= m_voiceButtonCount; ++n)
        SetButtonHeld(Utility::FormatNameNumber(kVoiceButton, n), n == number);
    for (std::size_t i = 0; i < m_voiceTexts.size(); ++i)
        m_voiceTexts[i]->SetColor(static_cast<int>(i) == m_voice ? SelectedLineColor() : kWhite);

    const std::string name = m_voices[static_cast<std::size_t>(m_voice)].voiceName;
    LoadVoiceEvents(name);
    // Events at time 0, such as the line's starting stand image, run now instead of waiting for
    // the first gain notice.
    RunVoiceEvents(0);
    if (!sounds) return;
    sounds->UnloadChannel(kVoiceChannel);
    // If the load fails, nothing plays and m_voiceName keeps the previous line, but the events
    // just loaded stay pending.
    if (!sounds->Load(name, kVoiceChannel, false, true)) return;
    // The stand image listens so it can move its mouth; the scene listens so it can run the timed
    // events.
    if (m_standImage) sounds->AddGainListener(name, m_standImage.get());
    sounds->AddGainListener(name, this);
    sounds->Play(name, false);
    m_voiceName = name;
}

void SpecialVoiceScene::OnGain(std::uint16_t, std::int32_t position) {
    // The end notice's -1 reads as the latest time of all.
    RunVoiceEvents(static_cast<std::uint32_t>(position));
}

// ---- Events ----------------------------------------------------------------------------------

void SpecialVoiceScene::LoadVoiceEvents(const std::string& voiceName) {
    // Old events are dropped first, so a failed query or bind leaves the line with no events.
    ClearVoiceEvents();
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    const auto query = databases ? databases->m_gameData.Prepare(
                                       "select * from special_voice_character where voice_name = ?")
                                 : nullptr;
    if (!query || !query->BindText(1, voiceName)) return;
    // Rows are kept in the order the query returns them, and RunVoiceEvents walks them in that
    // order. Columns 1 to 5 are kind, time, layer, object and face.
    while (query->Step()) {
        VoiceEvent event;
        event.kind = query->ColumnInt(1);
        // The time is read as a 64-bit value and cut to 32-bit milliseconds.
        event.time = static_cast<std::uint32_t>(query->ColumnInt64(2));
        query->ColumnText(3, event.layerName);
        query->ColumnText(4, event.objectName);
        event.face = query->ColumnInt(5);
        m_events.push_back(std::move(event));
    }
}

void SpecialVoiceScene::ClearVoiceEvents() { m_events.clear(); }

void SpecialVoiceScene::RunVoiceEvents(std::uint32_t position) {
    // Without a stand image nothing runs, and every event stays pending for a later notice.
    if (!m_standImage) return;
    for (auto pending = m_events.begin(); pending != m_events.end();) {
        // An event that is not yet due stays in the list. At position 1500, events at 0 and 1000
        // run and one at 2000 waits. Due events run in list order, not time order.
        if (pending->time > position) {
            ++pending;
            continue;
        }
        // The event is moved out and erased before it runs, so the iterator stays valid and the
        // event cannot run twice.
        const VoiceEvent event = std::move(*pending);
        pending = m_events.erase(pending);
        switch (event.kind) {
            case kLoadStandImage:
                LoadCharacterObject(event.layerName, event.objectName);
                // Faces in the table count from 1 and SetFace counts from 0, so face 2 sets index
                // 1. A failed load leaves no stand image, which is why the pointer is checked.
                if (m_standImage) m_standImage->SetFace(event.face - 1);
                break;
            case kChangeFace:
                if (m_standImage) m_standImage->SetFace(event.face - 1);
                break;
            // Events of an unknown kind are dropped without effect.
            default:
                break;
        }
    }
}

// ---- Pictures --------------------------------------------------------------------------------

void SpecialVoiceScene::LoadBackground(const std::string& name) {
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    // A refused name or a failed load keeps the current background.
    if (!boards || !IsUsableName(name)) return;
    Objects::BoardPtr board(boards->CreateImageBoard(FolderPath(IO::FileManager::Texture) +
                                                     "Background\\" + name + ".png"));
    if (board) m_background = std::move(board);
}

void SpecialVoiceScene::LoadCharacterObject(const std::string& layerName,
                                            const std::string& objectName) {
    // The old stand image is released first, so a missing object leaves the set with no stand
    // image.
    ReleaseStandImage();
    std::unique_ptr<Objects::Object> loaded;
    if (IsUsableName(objectName))
        loaded = Objects::ObjectLoader().LoadObject(FolderPath(IO::FileManager::Object) +
                                                    "Character\\" + objectName + ".tsobj");
    // Anything that is not a Character, including a failed load, is logged and discarded.
    if (!dynamic_cast<Objects::Character*>(loaded.get())) {
        Debug::DebugManager::Log(Utility::Utf8ToString("キャラクターファイルが見つかりません:") +
                                 objectName + "\n");
        return;
    }
    m_standImage.reset(static_cast<Objects::Character*>(loaded.release()));
    // The stand image takes the position of the named layer but is not put on that layer.
    const Setting::SettingPoint place = Objects::ObjectManager::GetLayerPosition(
        Objects::ObjectManager::LayerIndexFromName(layerName));
    m_standImage->m_name = objectName;
    m_standImage->m_x = static_cast<float>(place.x);
    m_standImage->m_y = static_cast<float>(place.y);
    m_standImage->m_opacity = 255;
    m_standImage->m_visible = 1;
    m_standImage->EndFadeIn();  // shown at once, blinking
    if (auto* sounds = Audio::SoundManager::GetInstance()) {
        // The listeners are added for the line last started, so a stand image swapped by an event
        // keeps moving its mouth and the scene keeps receiving notices.
        sounds->AddGainListener(m_voiceName, m_standImage.get());
        sounds->AddGainListener(m_voiceName, this);
    }
}

void SpecialVoiceScene::ReleaseStandImage() {
    if (!m_standImage) return;
    if (auto* sounds = Audio::SoundManager::GetInstance())
        sounds->RemoveGainListener(m_standImage.get());
    m_standImage->Finalize();
    m_standImage.reset();
}

}  // namespace Scenes
