/*
 * The sound room: it loads the track list from special_sound, turns each title button into a
 * polygon button, and binds play, stop and pause. The music channel is stopped on entry and
 * unloaded on leave, after which the top BGM plays again. m_currentTrack and m_playState drive the
 * rest: a title click loads and resumes a track, play reloads it unless it is paused, and stop or
 * the track's end resets the display. Every frame Update checks whether the track is still loaded
 * and redraws the position digits, each digit being a board whose source cell moves along a strip.
 */
#include "scenes/game/SpecialSoundScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(SpecialSoundScene::kClassName, &SpecialSoundScene::Create);

constexpr int kMusicChannel = 0;
// Place values of the digit parts: units, tens, and for the minutes of long tracks hundreds
// and thousands.
constexpr int kPlaces[] = {1, 10, 100, 1000};

// SetPlayState holds the entry at state - 1, so the order here follows the state values.
const char* const kStateButtons[] = {SpecialSoundScene::kPlayButton, SpecialSoundScene::kStopButton,
                                     SpecialSoundScene::kPauseButton};

Audio::SoundManager* Sounds() { return Audio::SoundManager::GetInstance(); }

// A default SettingPoint when there is no settings manager.
Setting::SettingPoint Cell(Setting::SettingPoint Setting::SpecialSetting::*which) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    return settings ? settings->m_specialSetting.*which : Setting::SettingPoint{};
}

void ReleaseButton(Controls::Button& button) {
    // The state goes back to normal only for a button that was held, so a hovered button that was
    // not held keeps its state.
    if (button.m_held != 0) button.m_state = Controls::Button::StateNormal;
    button.m_held = 0;
}

}  // namespace

std::unique_ptr<Scene> SpecialSoundScene::Create() { return std::make_unique<SpecialSoundScene>(); }

// ---- Life cycle ------------------------------------------------------------------------------

void SpecialSoundScene::Initialize() {
    Scene::Initialize();
    LoadShownLayout(kLayoutName);
    BindSystemButtons();
    LoadTracks();
    CreateButtons();
    // Whatever plays on the music channel stops before any track is chosen.
    if (Audio::SoundManager* sounds = Sounds()) sounds->StopChannel(kMusicChannel);
    ResetDisplay();
    SetPlayState(kStopped);
    // -1 means no track is chosen; CheckTrackEnd and the time display do nothing while it holds.
    m_currentTrack = -1;
}

void SpecialSoundScene::LoadTracks() {
    m_tracks.clear();
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return;
    const auto query =
        databases->m_gameData.Prepare("select * from special_sound order by [index]");
    // Column 0 is only used for the order; then come the file name (column 1, spaces trimmed), the
    // title cell (2, 3) and four points (columns 4 to 11).
    while (query && query->Step()) {
        Track& track = m_tracks.emplace_back();
        query->ColumnText(1, track.name);
        track.name = std::string(Utility::TrimSpace(track.name));
        track.titleU = query->ColumnInt(2);
        track.titleV = query->ColumnInt(3);
        for (int i = 0; i < 4; ++i)
            track.points[i] = {query->ColumnInt(4 + 2 * i), query->ColumnInt(5 + 2 * i)};
    }
}

void SpecialSoundScene::CreateButtons() {
    const auto bind = [this](const std::string& name,
                             void (SpecialSoundScene::*handler)(Controls::Control*)) {
        auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(name));
        if (!button) return static_cast<Controls::Button*>(nullptr);
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
        return button;
    };
    // Title i is the layout part TitleButtonName(i); it gets its row's polygon only if that part
    // exists and is a Button.
    for (int i = 0; i < static_cast<int>(m_tracks.size()); ++i) {
        if (Controls::Button* title = bind(TitleButtonName(i), &SpecialSoundScene::OnTrack))
            title->m_hitRegion =
                std::make_unique<Controls::PolygonRegion>(m_tracks[i].points.data(), 4);
    }
    bind(kPlayButton, &SpecialSoundScene::OnPlayButton);
    bind(kStopButton, &SpecialSoundScene::OnStopButton);
    bind(kPauseButton, &SpecialSoundScene::OnPauseButton);
}

void SpecialSoundScene::Finalize() {
    Scene::Finalize();
    m_tracks.clear();
    // The channel is unloaded before the top music is restarted.
    if (Audio::SoundManager* sounds = Sounds()) sounds->UnloadChannel(kMusicChannel);
    if (Audio::BgmManager* music = Audio::BgmManager::GetInstance()) music->PlayTop();
}

void SpecialSoundScene::Update() {
    m_layout.Update();
    // The end check comes first, so a track that has finished is reset before any position is
    // drawn.
    CheckTrackEnd();
    UpdateTimeDisplay();
}

void SpecialSoundScene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    m_objectManager.Draw();
}

// ---- Playing ---------------------------------------------------------------------------------

std::string SpecialSoundScene::TitleButtonName(int index) const {
    // Index 0 gets the number 1, which is why OnTrack subtracts 1 from the number it reads.
    return Utility::AppendTwoDigits(kTitlePrefix, index + 1);
}

void SpecialSoundScene::LoadTrack(int index) {
    Audio::SoundManager* sounds = Sounds();
    if (!sounds) return;
    // The previous track is unloaded before the new one is loaded on the same channel.
    sounds->UnloadChannel(kMusicChannel);
    // Without its loop points the track plays to the end of its file, once.
    sounds->Load(m_tracks[index].name, kMusicChannel, true, true);
}

void SpecialSoundScene::OnTrack(Controls::Control* sender) {
    // A null sender falls back to the first track; any index outside the list is rejected.
    const int index = sender ? Utility::ReadNameNumber(sender->m_name, kTitlePrefix) - 1 : 0;
    if (index < 0 || index >= static_cast<int>(m_tracks.size())) return;
    const Track& track = m_tracks[index];
    if (auto* title = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kNowPlaying));
        title && title->m_quad)
        title->m_quad->SetSourcePosition(track.titleU, track.titleV);
    // Set before LoadTrack and ShowTrackInfo, since ShowTrackInfo reads the length of
    // m_currentTrack.
    m_currentTrack = index;
    SelectTrackButton(sender);
    LoadTrack(index);
    SetPlayState(kPlaying);
    if (Audio::SoundManager* sounds = Sounds()) sounds->ResumeChannel(kMusicChannel, true);
    ShowTrackInfo();
}

void SpecialSoundScene::OnPlayButton(Controls::Control* /*sender*/) {
    // With no track chosen (-1), PlayTrack returns at once.
    PlayTrack(m_currentTrack);
    SetPlayState(kPlaying);
}

void SpecialSoundScene::PlayTrack(int index) {
    if (index < 0 || index >= static_cast<int>(m_tracks.size())) return;
    // A paused track is resumed where it stopped; in any other state it is loaded again first.
    if (m_playState != kPaused) LoadTrack(index);
    SetPlayState(kPlaying);
    if (Audio::SoundManager* sounds = Sounds()) sounds->ResumeChannel(kMusicChannel, true);
    ShowTrackInfo();
}

void SpecialSoundScene::OnStopButton(Controls::Control* /*sender*/) {
    if (Audio::SoundManager* sounds = Sounds()) sounds->StopChannel(kMusicChannel);
    ResetDisplay();
    SetPlayState(kStopped);
    m_currentTrack = -1;
    SelectTrackButton(nullptr);
}

void SpecialSoundScene::OnPauseButton(Controls::Control* /*sender*/) {
    // m_currentTrack is kept, so a later play resumes this track instead of loading it again.
    if (Audio::SoundManager* sounds = Sounds()) sounds->PauseChannel(kMusicChannel);
    SetPlayState(kPaused);
}

void SpecialSoundScene::SetPlayState(int state) {
    for (const char* name : kStateButtons)
        if (auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(name)))
            ReleaseButton(*button);
    m_playState = state;
    // Every state button is released first; a state outside kPlaying to kPaused leaves all three
    // released.
    if (state < kPlaying || state > kPaused) return;
    if (auto* held = dynamic_cast<Controls::Button*>(m_layout.FindPart(kStateButtons[state - 1])))
        held->m_held = 1;
}

void SpecialSoundScene::SelectTrackButton(Controls::Control* selected) {
    for (int i = 0; i < static_cast<int>(m_tracks.size()); ++i)
        if (auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(TitleButtonName(i))))
            ReleaseButton(*button);
    // A null selection leaves every title released.
    if (auto* button = dynamic_cast<Controls::Button*>(selected)) button->m_held = 1;
}

void SpecialSoundScene::CheckTrackEnd() {
    if (m_currentTrack < 0 || m_playState != kPlaying) return;
    Audio::SoundManager* sounds = Sounds();
    // A track counts as ended once the sound manager no longer reports its name as loaded, or when
    // there is no sound manager.
    if (sounds && sounds->IsLoaded(m_tracks[m_currentTrack].name)) return;
    ResetDisplay();
    SetPlayState(kStopped);
    m_currentTrack = -1;
}

// ---- Time display ----------------------------------------------------------------------------

void SpecialSoundScene::ShowTrackInfo() {
    Audio::SoundManager* sounds = Sounds();
    if (m_currentTrack < 0 || !sounds) return;
    ShowTime(kLengthMinutes, kLengthSeconds, sounds->GetLength(m_tracks[m_currentTrack].name));
}

void SpecialSoundScene::UpdateTimeDisplay() {
    Audio::SoundManager* sounds = Sounds();
    if (m_currentTrack < 0 || m_playState != kPlaying || !sounds) return;
    const std::string& name = m_tracks[m_currentTrack].name;
    const double position = sounds->GetPosition(name);
    // A zero position leaves the digits as they are; any other position is capped at the track's
    // length.
    if (position == 0) return;
    ShowTime(kPositionMinutes, kPositionSeconds, std::min(position, sounds->GetLength(name)));
}

void SpecialSoundScene::ResetDisplay() {
    if (auto* title = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kNowPlaying));
        title && title->m_quad) {
        // The title board goes back to the configured cell, and both times to 0:00.
        const Setting::SettingPoint cell = Cell(&Setting::SpecialSetting::soundTitleUV);
        title->m_quad->SetSourcePosition(cell.x, cell.y);
    }
    ShowTime(kLengthMinutes, kLengthSeconds, 0);
    ShowTime(kPositionMinutes, kPositionSeconds, 0);
}

void SpecialSoundScene::ShowTime(const char* minutePrefix, const char* secondPrefix,
                                 double milliseconds) {
    // A length the sound cannot have (negative, not a number, beyond an int) reads 0.
    const double seconds = std::trunc(milliseconds / 1000);
    const int whole = seconds >= 0 && seconds < 2147483647.0 ? static_cast<int>(seconds) : 0;
    ShowDigits(minutePrefix, whole / 60);
    ShowDigits(secondPrefix, whole % 60);
}

void SpecialSoundScene::ShowDigits(const char* prefix, int value) {
    // "%02d" without a width limit: a track of 100 minutes or more keeps every digit.
    const std::string text = Utility::AppendTwoDigits("", value);
    const int length = static_cast<int>(text.size());
    // The digit d is drawn from the cell d board widths to the right of this zero cell.
    const Setting::SettingPoint zero = Cell(&Setting::SpecialSetting::soundNumberUV);
    // Place 0 is the units: for "123", place 0 shows '3' and place 2 shows '1', while place 3 is
    // hidden. The parts are named from the prefix and the place value.
    for (int place = 0; place < static_cast<int>(std::size(kPlaces)); ++place) {
        auto* part = dynamic_cast<Objects::BoardObject*>(
            m_layout.FindPart(Utility::FormatNameNumber(prefix, kPlaces[place])));
        if (!part) continue;
        // Places above the two always shown appear only when the number reaches them.
        part->m_visible = place < length ? 1 : 0;
        if (place < length && part->m_quad)
            part->m_quad->SetSourcePosition(
                zero.x + (text[length - 1 - place] - '0') * part->GetWidth(), zero.y);
    }
}

}  // namespace Scenes
