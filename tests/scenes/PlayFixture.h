// The whole engine on a small game tree with the play scene first: message windows "dialogue"
// and "monologue" (fading, with a row of buttons), scripts written by the test in CP932, the
// engine's text commands and probe commands for the rest, an offline sound device whose
// mixing and timer ticks the test drives, and a hand-stepped clock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "objects/TextBox.h"
#include "platform/clock.h"
#include "platform/sound.h"
#include "scenario/CommandProbe.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneFixture.h"

namespace ScenesTest {

class PlayFixture : public SceneFixture {
protected:
    // Where the window's buttons are: a row at y 550, 48 x 16 each, 52 apart from x 300.
    static constexpr const char* kButtons[] = {"tbU_AUTO",    "tbU_SKIP", "tbU_JUMP",
                                               "tbD_HISTORY", "tbU_x",    "tbD_SAVE"};
    // Three pages of one speaker; the second has a voice.
    static constexpr const char* kThreePages =
        "＠灯守\n"                 // 0
        "あいうえお\n"             // 1
        "<pb>\n"                   // 2
        "<voice name=\"a001\">\n"  // 3
        "＠灯守\n"                 // 4
        "かきく\n"                 // 5
        "<pb>\n"                   // 6
        "＠灯守\n"                 // 7
        "さしすせそたち\n"         // 8
        "<pb>\n";                  // 9
    static constexpr int kSampleRate = 44100;
    static constexpr std::uint32_t kFrameMs = 10;

    static Input::Point ButtonAt(int index) { return {300 + 52 * index + 24, 558}; }

    PlayFixture();
    ~PlayFixture() override;

    void SetUp() override;
    void TearDown() override;

    // Writes a script (UTF-8) into the tree.
    void WriteScript(const std::string& name, const std::string& utf8);
    // For list screens: a button object "hb.tsobj" (40 x 16 cells of box.png) and a vertical
    // scrollbar object "sb.tsobj" named `scrollbar`, its thumb running 0 to `range` pixels.
    void WriteListControls(const std::string& scrollbar, int range);
    // A voice file of a tone lasting `ms`, found under the voice's name.
    void WriteVoice(const std::string& name, int ms);
    // Starts the engine on the play scene class and the script on it.
    void Play(const std::string& script, const std::string& sceneClass = "ScenarioScene");
    // Frames `kFrameMs` apart on the clock.
    void Step(int frames = 1);
    // Steps until the current window is shown (at most a second).
    void AwaitWindow();
    // Steps until its whole page is shown, every letter faded in (at most ten seconds).
    void AwaitPage();
    // Mixes `ms` of sound, then one tick of the sound timer on a thread of its own.
    void PlaySound(int ms);

    Scenes::ScenarioScene& Scene();
    Scenario::ScenarioConductor& Conductor() { return Scene().m_conductor; }
    Objects::TextBox& Box();
    // The line the page shown resumes at (the play data's), -1 without play data.
    static int PageLine();
    // The page text the window holds, as CP932.
    const std::string& PageText() { return Box().m_message.m_text; }

    Platform::ManualClock m_clock{50000};
    Platform::SoundDevice* m_sound = nullptr;  // the sound manager's

private:
    std::unique_ptr<ScenarioTest::ScopedCommands> m_commands;
};

}  // namespace ScenesTest
