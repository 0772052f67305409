/*
 * Builds a small play tree and drives the engine on it by hand. SetUp writes one colour sheet, a
 * button object per entry of kButtons, the "box" and "wait" layouts and three text-box
 * definitions. Play registers the scene classes and script commands, starts the engine, takes over
 * sound mixing and starts the script. Step, AwaitWindow, AwaitPage and PlaySound then move time
 * forward only when the test calls them. TearDown stops the engine before dropping the command
 * registrations.
 */
#include "scenes/PlayFixture.h"

#include <filesystem>
#include <thread>
#include <vector>

#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "platform/image.h"
#include "scenario/CommandManager.h"
#include "scenario/EngineCommands.h"
#include "scenario/LetterCommand.h"
#include "scenario/NameCommand.h"
#include "scenario/PBCommand.h"
#include "scenario/ScenarioTestText.h"
#include "scenario/TipsCommands.h"
#include "scenario/VoiceCommand.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "variable/PlayData.h"

namespace ScenesTest {
namespace {

// Returns a registry record whose factory builds a fresh Command on each call.
template <typename Command>
Scenario::CommandRegistry::Record Engine(const char* keyword) {
    return {keyword, []() -> std::unique_ptr<Scenario::ScriptCommand> {
                return std::make_unique<Command>();
            }};
}

// The object "box" and iconFile "wait" name the layouts box.tslay and wait.tslay that SetUp
// writes, so every definition made here finds its window picture and wait mark.
Setting::TextBoxSetting::TextBox Definition(const std::string& type) {
    Setting::TextBoxSetting::TextBox definition;
    definition.type = type;
    definition.font = {"IPAGothic", 22, 0xFFFFFFFF, 0xFF000000, 0xFF202020, 1, 0};
    definition.textPosition = {64, 436};
    definition.nameFont = {"IPAGothic", 20, 0xFFFFE080, 0xFF000000, 0xFF000000, 0, 0};
    definition.namePosition = {52, 384};
    definition.object = "box";
    definition.iconFile = "wait";
    return definition;
}

}  // namespace

PlayFixture::PlayFixture() = default;

PlayFixture::~PlayFixture() = default;

void PlayFixture::SetUp() {
    SceneFixture::SetUp();
    // 256 x 64 covers the button cells, which are four 16-pixel rows (normal, hover, pressed,
    // disabled) of 48-pixel cells.
    const std::vector<std::uint32_t> sheet(256 * 64, 0xFF405060);
    std::filesystem::create_directories(m_tree.Path() / "Resource/Texture/UI");
    ASSERT_TRUE(Platform::SavePng((m_tree.Path() / "Resource/Texture/UI/box.png").string(),
                                  sheet.data(), 256, 64, 256 * 4));
    std::string layout = "layout\nboard box_base 0 396 box.png 0 0 256 60\n";
    // Buttons start at x 300 and step 52: 300, 352, 404, and so on, each 48 wide. This matches
    // ButtonAt, whose point is the cell centre at x + 24 and y 558.
    int x = 300;
    for (const char* name : kButtons) {
        WriteCompiled(std::string("Resource/Object/UI/") + name + ".tsobj",
                      std::string("button\nname ") + name +
                          "\nimage box.png\nnormal 0 0 48 16\nhover 0 16 48 16\n"
                          "pressed 0 32 48 16\ndisabled 0 48 48 16\n");
        layout += "button " + std::to_string(x) + " 550 " + name + ".tsobj\n";
        x += 52;
    }
    WriteCompiled("Resource/Layout/box.tslay", layout);
    WriteCompiled("Resource/Layout/wait.tslay",
                  "layout\nboard wait_mark 980 520 box.png 0 0 16 16\n");
    for (const char* type : {"dialogue", "monologue", "history"})
        m_settings.m_textBoxSetting.textBox.push_back(Definition(type));
}

// The engine is stopped while the command registrations it took still exist; only after that are
// they released.
void PlayFixture::TearDown() {
    StopEngine();
    m_commands.reset();
    SceneFixture::TearDown();
}

// Scripts are read as CP932, so the test's UTF-8 text is converted before it is written.
void PlayFixture::WriteScript(const std::string& name, const std::string& utf8) {
    m_tree.Write("Resource/Scenario/" + name + ".ts", ScenarioTest::Sjis(utf8));
}

void PlayFixture::WriteListControls(const std::string& scrollbar, int range) {
    WriteCompiled("Resource/Object/UI/hb.tsobj",
                  "button\nname hb\nimage box.png\nnormal 0 0 40 16\nhover 0 16 40 16\n"
                  "pressed 0 32 40 16\ndisabled 0 48 40 16\n");
    WriteCompiled("Resource/Object/UI/sb.tsobj",
                  "scrollbar\nname " + scrollbar +
                      "\nimage box.png\norientation vertical\nmin 0\nmax " + std::to_string(range) +
                      "\ntrack 0 0 16 60\nthumb 16 0 16 32\ndrag 32 0 16 32\n");
}

// The folder digits are the first letter's place in the alphabet: "a001" gives 1, so
// Resource/Voice01/a001.ogg, and "k..." gives Voice11. A 3000 ms voice is 44100 * 3000 / 1000 =
// 132300 frames.
void PlayFixture::WriteVoice(const std::string& name, int ms) {
    const int frames = kSampleRate * ms / 1000;
    const char folder = static_cast<char>('0' + (std::toupper(name[0]) - 'A' + 1) / 10);
    const char unit = static_cast<char>('0' + (std::toupper(name[0]) - 'A' + 1) % 10);
    m_tree.Write(
        std::string("Resource/Voice") + folder + unit + "/" + name + ".ogg",
        AudioTest::EncodeOgg(AudioTest::Tone(frames, 1, kSampleRate, 440, 0.5), 1, kSampleRate));
}

// Both scene classes are registered on each call, so Play works whichever test ran before.
void PlayFixture::Play(const std::string& script, const std::string& sceneClass) {
    Scenes::RegisterSceneClass("ScenarioScene",
                               [] { return std::make_unique<Scenes::ScenarioScene>(); });
    Scenes::RegisterSceneClass("QuenvaleScenarioScene",
                               [] { return std::make_unique<Scenes::QuenvaleScenarioScene>(); });
    // Each engine takes the registrations it finds; a later one gets them afresh.
    m_commands.reset();
    m_commands = std::make_unique<ScenarioTest::ScopedCommands>(
        std::vector<std::string>{"se", "bgm", "mark"},
        std::vector<Scenario::CommandRegistry::Record>{
            Engine<Scenario::LetterCommand>("letter"), Engine<Scenario::NameCommand>("name"),
            Engine<Scenario::PBCommand>("pb"), Engine<Scenario::VoiceCommand>("voice"),
            Engine<Scenario::TipsCommand>("tips"), Engine<Scenario::TipsEndCommand>("/tips")});
    StartEngine(sceneClass);
    // Every engine command, also when an earlier engine of this process took the
    // registrations; the ones above stay first.
    ScenarioTest::EngineCommands::Initialize(*Scenario::CommandManager::GetInstance());
    // The test mixes the sound and ticks its timer itself.
    m_sound = HoldSound(kSampleRate);
    // The type check uses dynamic_cast, so any scene derived from ScenarioScene passes; the script
    // can start only after the scene has initialised.
    Step();  // the scene initialises
    ASSERT_NE(dynamic_cast<Scenes::ScenarioScene*>(Manager().GetCurrentScene()), nullptr);
    ASSERT_TRUE(Conductor().Start(script));
}

// The clock moves 10 ms before each frame, so timed behaviour sees the time pass within that
// frame.
void PlayFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_clock.Advance(kFrameMs);
        Frame();
    }
}

void PlayFixture::AwaitWindow() {
    // At most 100 steps of 10 ms, one second; the assert after the loop reports a window that
    // never showed.
    for (int i = 0; i < 100 && Box().m_state != Objects::TextBox::kShown; ++i) Step();
    ASSERT_EQ(Box().m_state, Objects::TextBox::kShown);
}

void PlayFixture::PlaySound(int ms) {
    // The buffer is interleaved stereo, and Render takes frames: 50 ms gives 2205 frames and 4410
    // samples.
    std::vector<std::int16_t> out(static_cast<std::size_t>(kSampleRate * ms / 1000) * 2);
    m_sound->Render(out.data(), static_cast<int>(out.size() / 2));
    // The timer tick runs on a thread of its own but is joined at once, so it is finished before
    // PlaySound returns.
    std::thread timer([] { Audio::SoundManager::GetInstance()->OnTimer(); });
    timer.join();
}

void PlayFixture::AwaitPage() {
    AwaitWindow();
    // At most 1000 steps, ten seconds of the test clock.
    for (int i = 0; i < 1000 && !Box().m_message.IsAllShown(); ++i) Step();
    ASSERT_TRUE(Box().m_message.IsAllShown());
}

Scenes::ScenarioScene& PlayFixture::Scene() {
    // The result is dereferenced unchecked, so this is only valid while the current scene is a
    // ScenarioScene.
    return *dynamic_cast<Scenes::ScenarioScene*>(Manager().GetCurrentScene());
}

Objects::TextBox& PlayFixture::Box() { return *Scene().GetCurrentTextBox(); }

int PlayFixture::PageLine() {
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    return play ? play->scriptLine : -1;
}

}  // namespace ScenesTest
