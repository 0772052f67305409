// The music room of the extras: the game's tracks (table special_sound) as title buttons,
// played once each on the music channel with play, stop and pause buttons, a now-playing
// title and two mm:ss displays (length and position) drawn with digit images. A track that
// ends returns the room to stopped; nothing advances to another track. The menu music stops
// on entry and the music on top of the music stack starts again on leaving. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "input/IMouseListener.h"
#include "scenes/Scene.h"

namespace Scenes {

class SpecialSoundScene : public Scene {
public:
    static constexpr const char* kClassName = "SpecialSoundScene";
    static constexpr const char* kLayoutName = "SP_Sound";
    // Title buttons are this prefix and the track number from 1 as "%02d".
    static constexpr const char* kTitlePrefix = "sp_sound_title";
    static constexpr const char* kNowPlaying = "sp_sound_nowplay";
    static constexpr const char* kPlayButton = "sp_sound_play";
    static constexpr const char* kStopButton = "sp_sound_stop";
    static constexpr const char* kPauseButton = "sp_sound_pause";
    // Digit parts are these prefixes followed by their place value: 1 units, 10 tens, then
    // 100 and 1000 for the minutes of long tracks when the layout has them.
    static constexpr const char* kPositionMinutes = "sound_nowtime_min";
    static constexpr const char* kPositionSeconds = "sound_nowtime_sec";
    static constexpr const char* kLengthMinutes = "sound_time_min";
    static constexpr const char* kLengthSeconds = "sound_time_sec";
    enum PlayState : int { kNone = 0, kPlaying = 1, kStopped = 2, kPaused = 3 };

    struct Track {
        std::string name;  // the music file's name, without surrounding white space
        int titleU = 0;
        int titleV = 0;
        std::array<Input::Point, 4> points{};
    };

    static std::unique_ptr<Scene> Create();

    void Initialize() override;
    // Unloads the track and starts the music on top of the music stack again.
    void Finalize() override;
    // The layout, then the end of the track and the position display.
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;

    void LoadTracks();
    void CreateButtons();
    // Restarts the track unless paused, where it continues; nothing for an index out of range.
    void PlayTrack(int index);
    // Holds the state's button (play, stop or pause) and releases the other two.
    void SetPlayState(int state);
    // Holds the track button given, releasing every other title button.
    void SelectTrackButton(Controls::Control* button);
    void ShowTrackInfo();
    void UpdateTimeDisplay();
    void ResetDisplay();
    // A track the sound manager released at its end returns the room to stopped.
    void CheckTrackEnd();
    // A time in milliseconds as minutes and seconds on the digit parts of the two prefixes.
    void ShowTime(const char* minutePrefix, const char* secondPrefix, double milliseconds);

    void OnTrack(Controls::Control* sender);
    void OnPlayButton(Controls::Control* sender);
    void OnStopButton(Controls::Control* sender);
    void OnPauseButton(Controls::Control* sender);

    int m_playState = kNone;
    std::vector<Track> m_tracks;
    int m_currentTrack = -1;

private:
    // Unloads the music channel and loads the track to play once and be released at its end.
    void LoadTrack(int index);
    // The number's decimal digits, at least two, on the parts prefix + place value.
    void ShowDigits(const char* prefix, int value);
    std::string TitleButtonName(int index) const;
};

}  // namespace Scenes
