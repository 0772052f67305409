// The title menu. It ends the play that led back to it (quick saves, backlog snapshots and the
// play variables go), greets the player with a random title voice whenever it becomes current,
// and offers start, load, options, extras and quit. A pressed button shows its check mark and
// the screen opens once the mark has played, with the button's voice; the extras stay disabled
// until an ending has been reached, and two minutes without a press bring back the opening
// movie, which leads to a new title.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "scenes/Scene.h"

namespace Controls {
class Accessory;
}

namespace Scenes {

class TitleScene : public Scene {
public:
    static constexpr const char* kClassName = "TitleScene";
    static constexpr const char* kLayoutName = "title";
    static constexpr const char* kStartButton = "title_Start";
    static constexpr const char* kLoadButton = "title_Load";
    static constexpr const char* kConfigButton = "title_Config";
    static constexpr const char* kSpecialButton = "title_Special";
    static constexpr const char* kGameEndButton = "title_GameEnd";
    static constexpr const char* kCheckFormat = "title_check_%d";
    static constexpr const char* kNameEntryScene = "NameEntryScene";
    static constexpr const char* kSaveLoadScene = "SaveLoadScene";
    // The ending flags are the integer system variables whose names begin with this, exactly
    // as the game database names them.
    static constexpr const char* kEndingPrefix = "ED_";
    static constexpr int kGreetingVoice = 1;
    static constexpr std::uint32_t kIdleMs = 120000;
    static constexpr int kIdleMusicFadeMs = 2000;
    enum State : std::int32_t { kIdle = 0, kPressed = 1 };

    struct Target {
        std::string sceneClass;
        int voiceType = 0;
    };

    // Ends the last play, loads the layout and binds the buttons; the extras only after an
    // ending.
    void Initialize() override;
    void Finalize() override;
    // Opens the pressed button's screen once its check mark has played; the idle movie.
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    // The greeting, the idle timer from now, the system variables stored.
    void Resume() override;
    // Buttons answer only while nothing is being acknowledged.
    void OnLeftButtonUp(const Input::Point& position) override;

    void OnButton(Controls::Control* sender);

    // The table systemvoice of the game database, once.
    void LoadSystemVoices();
    // One voice of the type at random on the voice channel; nothing without one.
    void PlaySystemVoice(int type);
    // Whether any ending flag is above 0.
    static bool QueryEndingFlags();

    std::map<std::string, Target> m_targets;
    std::multimap<int, std::string> m_voices;
    std::string m_currentVoice;
    std::string m_pressedButton;  // empty once acted on
    std::int32_t m_state = kIdle;
    std::uint32_t m_idleStart = 0;
    Controls::Accessory* m_pressedAccessory = nullptr;  // a layout part, not owned

private:
    // Ends the play that led back here.
    static void ResetPlay();
    void BindButtons();
    void OpenTarget();
    void StartIdleMovie();
    Controls::Accessory* FindCheckMark(int index) const;
};

}  // namespace Scenes
