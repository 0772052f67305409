/*
 * Builds a small game tree in a scratch folder and brings the engine up on it the way the engine
 * view does, then drives it frame by frame from tests. SetUp writes both databases, the compiled
 * answer button and dialog layout, and the button texture. It then makes the file manager and
 * settings and finally calls StartDevices. StartEngine registers probe scene classes and creates
 * the scene manager, whose Initialize starts the services and the first scene. Frame, Click and
 * PressKey feed injected input through the input manager into the manager's update and draw. Each
 * ProbeScene writes a line per call into the fixture's shared m_lines and then defers to the base
 * Scene.
 */
#include "scenes/SceneFixture.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <list>

#include "../../tools/objc/ObjectCompiler.h"
#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "platform/image.h"
#include "platform/input.h"
#include "scenes/SceneRegistry.h"
#include "sqlite/Connection.h"
#include "sqlite/DataBaseTestSupport.h"

namespace ScenesTest {

// ---- ProbeScene ------------------------------------------------------------------------------

void ProbeScene::Initialize() {
    // The base runs first, so "init" is recorded only after the scene's own setup has happened.
    Scene::Initialize();
    Note("init");
}

void ProbeScene::Finalize() {
    // Recorded before the base tears the scene down, the mirror of Initialize.
    Note("final");
    Scene::Finalize();
}

void ProbeScene::Update() {
    Note("update");
    // std::exchange empties the hook before it runs, so it fires once, and an action that installs
    // a new m_onUpdate keeps that one for the next Update.
    if (auto action = std::exchange(m_onUpdate, nullptr)) action();
    Scene::Update();
}

void ProbeScene::OnDialogResult(const std::string& id, int result) {
    Note("answer " + id + " " + std::to_string(result));
    // Same one-shot rule as m_onUpdate; the line is written before the hook, so a hook's own lines
    // follow the "answer" line.
    if (auto action = std::exchange(m_onAnswer, nullptr)) action();
    Scene::OnDialogResult(id, result);
}

void ProbeScene::OnKeyDown(int key) {
    Note("key " + std::to_string(key));
    Scene::OnKeyDown(key);
}

void ProbeScene::OnLeftButtonDown(const Input::Point& position) {
    Input::InputManager* input = Input::InputManager::GetInstance();
    // A press that arrives while the shared availability flag is zero is logged as "withheld" and
    // never reaches the base handler.
    if (input->m_inputAvailable == 0) {
        Note("withheld");
        return;
    }
    // Clearing the shared flag consumes the press: any further left press seen before something
    // sets the flag again is withheld.
    input->m_inputAvailable = 0;
    Note("left");
    Scene::OnLeftButtonDown(position);
}

// ---- The tree --------------------------------------------------------------------------------

namespace {

// The systemvariable row 'flag' = 7 is the seed the lifetime tests expect on a first run; the
// other tables start empty for tests to fill.
constexpr const char* kGameSchema = R"(
CREATE TABLE bgm (name TEXT NOT NULL, file TEXT NOT NULL);
CREATE TABLE systemvoice (type INTEGER NOT NULL, voice TEXT NOT NULL);
CREATE TABLE parry_se (name TEXT NOT NULL);
CREATE TABLE systemvariable (name TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO systemvariable VALUES ('flag', 7);
CREATE TABLE keyvalue ("key" TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE playvariable (name TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL);
)";

// Yes and no share one button sheet: normal, hover, pressed and disabled side by side.
constexpr const char* kAnswerButton = R"(button
name answer
image answer.png
normal 0 0 100 40
hover 100 0 100 40
pressed 200 0 100 40
disabled 300 0 100 40
mode 拡大
)";
// Both buttons use the 100 x 40 frames of answer.tsobj, so their centres are 60+50, 400+20 = (110,
// 420) and (360+50, 420) = (410, 420), which are the header's kYesButton and kNoButton.
constexpr const char* kDialogLayout = R"(layout
button 60 400 answer.tsobj#adv_yes
button 360 400 answer.tsobj#adv_no
)";

// Opening creates the file when it is absent, and an existing one keeps its rows, so ExecGame can
// reuse this helper. An ASSERT failure returns only from this helper, not from the calling test.
void MakeDataBase(const std::filesystem::path& file, const std::string& sql) {
    std::filesystem::create_directories(file.parent_path());
    SQLite::Connection db;
    ASSERT_TRUE(db.Open(file.string()));
    TestSupport::Exec(db, sql);
}

}  // namespace

SceneFixture::SceneFixture() = default;

SceneFixture::~SceneFixture() = default;

void SceneFixture::SetUp() {
    // Per-user data such as the save database is kept under the tree's "share" folder, below the
    // company and product names set further down.
    setenv("XDG_DATA_HOME", (m_tree.Path() / "share").c_str(), 1);
    MakeDataBase(m_tree.Path() / "bin" / "gamedata.tsed", kGameSchema);
    MakeDataBase(m_tree.Path() / "bin" / "savedata.tsed", TestSupport::kSaveSchema);
    WriteCompiled("Resource/Object/UI/answer.tsobj", kAnswerButton);
    WriteCompiled("Resource/Layout/Dialog.tslay", kDialogLayout);
    // 400 x 40 pixels hold the four 100 x 40 frames kAnswerButton names, and the row stride is 400
    // pixels of 4 bytes.
    const std::vector<std::uint32_t> sheet(400 * 40, 0xFF808080);
    std::filesystem::create_directories(m_tree.Path() / "Resource/Texture/UI");
    ASSERT_TRUE(Platform::SavePng((m_tree.Path() / "Resource/Texture/UI/answer.png").string(),
                                  sheet.data(), 400, 40, 400 * 4));

    // Built only after the tree's files exist.
    m_files.emplace(m_tree.EnginePath() + "bin\\quenvale");
    Setting::SystemSetting& system = m_settings.m_systemSetting;
    system.window.size = {kWidth, kHeight};
    system.companyName = "Tessel";
    system.productName = "Scenes";
    system.version = 100;
    // No debug window: made after the game window's device, it upsets the GL driver of the
    // headless tests.
    system.debugWindow = 0;
    Setting::DialogueSetting& dialogue = m_settings.m_dialogueSetting;
    dialogue.object = "Dialog";
    dialogue.messages.title = "title?";
    dialogue.messages.end = "end?";
    dialogue.font.Name = "IPAGothic";
    dialogue.font.size = 20;

    // Devices come last, after the settings they read are filled in.
    StartDevices();
}

void SceneFixture::StartDevices() {
    m_window = Platform::Window::Create("scenes", kWidth, kHeight);
    ASSERT_TRUE(m_window);
    m_graphics = std::make_unique<Drawing::DirectXGraphics>();
    ASSERT_EQ(m_graphics->Initialize(m_window.get(), kWidth, kHeight), 1);
    m_input = std::make_unique<Input::InputManager>();
    ASSERT_TRUE(m_input->Initialize(m_window.get()));
    Platform::InjectFocus(*m_window, true);
    // The engine knows only the scene classes the test registers.
    (void)Scenes::SceneRegistry::TakeRecords();
}

void SceneFixture::WriteCompiled(const std::string& relative, const std::string& description) {
    std::string error;
    // On failure Compile leaves no bytes and writes its reason to `error`, which the assertion
    // prints.
    const auto bytes = Objc::Compiler().Compile(description, error);
    ASSERT_TRUE(bytes) << error;
    m_tree.Write(relative, *bytes);
}

void SceneFixture::TearDown() {
    // Teardown runs in reverse of creation: the engine first, then pending window events are
    // pumped, then input, graphics (released before it is destroyed), window and file manager, and
    // finally the environment variable.
    StopEngine();
    Platform::PumpEvents(0);
    m_input.reset();
    if (m_graphics) m_graphics->Release();
    m_graphics.reset();
    m_window.reset();
    m_files.reset();
    unsetenv("XDG_DATA_HOME");
}

void SceneFixture::StartEngine(const std::string& first, const std::vector<std::string>& more) {
    m_settings.m_systemSetting.startSceneName = first;
    // "A", "B" and "C" are always registered; names in `more` are added after them.
    std::vector<std::string> names{"A", "B", "C"};
    names.insert(names.end(), more.begin(), more.end());
    for (const std::string& name : names) {
        // The factory captures `name` by value, and every scene it makes writes into the fixture's
        // one m_lines.
        Scenes::RegisterSceneClass(
            name, [this, name] { return std::make_unique<ProbeScene>(m_lines, name); });
    }
    // Registration must come first, because Initialize makes the first scene from the start scene
    // name set above.
    m_manager = std::make_unique<Scenes::SceneManager>();
    m_manager->Initialize();
}

void SceneFixture::StopEngine() {
    // Does nothing when the engine was never started or a test already stopped it, so TearDown can
    // always call it.
    if (!m_manager) return;
    m_manager->Shutdown();
    m_manager.reset();
}

Platform::SoundDevice* SceneFixture::HoldSound(int sampleRate) {
    Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
    // The three channel levels are read before the device goes, because releasing and
    // re-initialising would lose them; they are restored after the new device is in.
    std::array<double, 3> levels{};
    for (int channel = 0; channel < 3; ++channel)
        levels[channel] = sounds.GetChannelVolume(channel);
    sounds.KillTimer();
    sounds.Clear();
    sounds.ReleaseDevice();
    std::unique_ptr<Platform::SoundDevice> device = Platform::SoundDevice::OpenOffline(sampleRate);
    Platform::SoundDevice* held = device.get();
    // The sound manager takes ownership; `held` stays valid only as long as the manager keeps this
    // device.
    sounds.Initialize(std::move(device), false);
    for (int channel = 0; channel < 3; ++channel) sounds.SetChannelVolume(channel, levels[channel]);
    // Only the top of the music stack is restarted, and only when a music manager exists.
    if (Audio::BgmManager* music = Audio::BgmManager::GetInstance()) music->PlayTop();
    return held;
}

void SceneFixture::Frame() {
    // Input is read before the update, so scenes act on this frame's injected events.
    m_input->Update();
    m_manager->Update();
    m_manager->Draw();
}

void SceneFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void SceneFixture::Click(const Input::Point& at, int button) {
    // The pointer moves before the press, so both the press frame and the release frame see it at
    // `at`.
    Platform::InjectPointer(*m_window, at.x, at.y);
    Platform::InjectButton(*m_window, button, true);
    Frame();
    Platform::InjectButton(*m_window, button, false);
    Frame();
}

void SceneFixture::PressKey(int key) {
    Platform::InjectKey(*m_window, key, true);
    Frame();
    Platform::InjectKey(*m_window, key, false);
    Frame();
}

// Hands back the lines and leaves m_lines empty for the next call.
Lines SceneFixture::Take() { return std::exchange(m_lines, {}); }

std::vector<int> SceneFixture::SnapshotOpacities() {
    std::list<Objects::Object*> objects;
    m_manager->GetSnapshotLayer().GetLayerObjects(Scenes::SceneManager::kSnapshotLayer, objects);
    std::vector<int> opacities;
    for (const Objects::Object* object : objects) opacities.push_back(object->m_opacity);
    return opacities;
}

void SceneFixture::ExecGame(const std::string& sql) {
    // Changes reach the engine only if it reads the game database afterwards, so this is used
    // before StartEngine.
    MakeDataBase(m_tree.Path() / "bin" / "gamedata.tsed", sql);
}

void SceneFixture::ExecSave(const std::string& sql) {
    // Runs on the engine's open save connection, so the engine must be running; without it the
    // assertion stops the helper.
    ASSERT_NE(IO::DataBaseManager::GetInstance(), nullptr);
    TestSupport::Exec(IO::DataBaseManager::GetInstance()->m_saveData, sql);
}

}  // namespace ScenesTest
