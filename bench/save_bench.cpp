// Saving and loading a busy play scene: two backgrounds, six characters with five animations
// each, four accessories, an event picture, three effects, eight delayed commands and sixty
// play variables, in a save database file made from the sample game's SQL. The scratch game
// tree holds the object files and pictures the load rebuilds the scene from.
//
//   SDL_VIDEODRIVER=offscreen bench_save
//
// Goals: a slot save with its thumbnail copy under 15 ms, a slot load (pictures decoded
// again, the script reopened) under 50 ms. The thumbnail made from the frame is timed apart:
// it runs once when the save screen opens.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BenchContent.h"
#include "controls/Accessory.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/SaveManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/window.h"
#include "scenario/AccessoryCommand.h"
#include "scenario/HistoryManager.h"
#include "scenario/SetCommand.h"
#include "scenes/ScenarioScene.h"
#include "setting/SettingManager.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace {

namespace fs = std::filesystem;

// The one slot that every benchmark here saves to and loads from; BM_LoadSlot saves it once before
// timing, so the loads always find data there.
constexpr int kSlot = 12;

// A still overlay that the effect table keeps with saves.
class HazeEffect : public Effects::Effect {
public:
    void Initialize() override {}
    void Finalize() override {}
    void Update() override {}
    void Draw() override {}
    // Does nothing per frame and never reports itself finished; the layer it reports is 2.
    bool IsFinished() override { return false; }
    int GetLayer() override { return 2; }
};

// Builds the text of character object c<index>: one base cut from cast.png (512x512), two faces,
// eyes, cheek and mouth, then two back and three front animations of two parts each, the five
// animations a character carries.
std::string CharacterFile(int index) {
    std::string text = "character\nname c" + std::to_string(index) +
                       "\nimage cast.png\nanchor 128 0\nbase 0 0 256 512\n"
                       "face normal 64 24\nframe 256 0 64 64\nface smile 64 24\nframe 320 0 64 64\n"
                       "eyes normal 88 84\nframe 256 128 40 12\nframe 296 128 40 12\n"
                       "cheek blush 80 112\nframe 256 208 48 8\n"
                       "mouth normal 108 124\nframe 256 176 20 8\nframe 276 176 20 8\n";
    for (int i = 0; i < 2; ++i)
        text += "back glow" + std::to_string(i) +
                " 96 0\npart 10 256 256 32 32\npart 10 288 256 32 32\n";
    for (int i = 0; i < 3; ++i)
        text += "front spark" + std::to_string(i) +
                " 20 20\npart 6 384 256 16 16\npart 6 400 256 16 16\n";
    return text;
}

// Reads the whole file as bytes; a missing file gives an empty string, and it is then the
// database's Execute that decides whether that counts as success.
std::string ReadSql(const char* name) {
    std::ifstream in(fs::path(TESSEL_SAMPLE_DIR) / "db" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the pictures and object files the load rebuilds the scene from; the chain of && stops at
// the first failed write and MakeTree returns false.
bool MakeTree(const fs::path& root) {
    const fs::path resource = root / "Resource";
    bool made =
        Bench::Picture(resource / "Texture" / "Character" / "cast.png", 512, 512) &&
        Bench::Picture(resource / "Texture" / "Accessory" / "lamp.png", 128, 64) &&
        Bench::Picture(resource / "Texture" / "Background" / "sky.png", 1024, 576) &&
        Bench::Picture(resource / "Texture" / "Background" / "town.png", 1024, 576) &&
        Bench::Picture(resource / "Texture" / "Event" / "ev01.png", 1024, 576) &&
        Bench::WriteObject(resource / "Object" / "Accessory" / "lamp.tsobj",
                           "accessory\nname lamp\nimage lamp.png\nanchor 32 -32\nboard 0 0 64 64\n"
                           "animation flame 24 -10\npart 4 64 0 16 16\npart 4 80 0 16 16\n"
                           "animation glint 4 4\npart 4 96 0 16 16\n");
    for (int i = 0; i < 6; ++i)
        made = made && Bench::WriteObject(
                           resource / "Object" / "Character" / ("c" + std::to_string(i) + ".tsobj"),
                           CharacterFile(i));
    // The ofstream below does not make folders, so the Scenario folder is made first.
    fs::create_directories(resource / "Scenario");
    std::ofstream script(resource / "Scenario" / "bench.ts", std::ios::binary);
    // Forty lines of text, each followed by a page break: eighty lines in all, so the saved
    // scriptLine of 10 falls inside the script.
    for (int line = 0; line < 40; ++line) script << "text line " << line << "\n<pb>\n";
    return made;
}

// Every service a save and a load use, around one busy play scene.
struct Fixture {
    // Members start in declaration order, so root is set before files reads it. The body then sets
    // up settings, window, device and databases, and ready is true only if each step succeeded.
    explicit Fixture(const fs::path& scratch)
        : root(scratch), files(*Platform::FromNativePath((root / "bin" / "game").string())) {
        // Points XDG_DATA_HOME into the scratch tree before the save data path is asked for below;
        // the destructor unsets it.
        setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
        Setting::SystemSetting& system = settings.m_systemSetting;
        system.companyName = "Tessel";
        system.productName = "Bench";
        system.version = 100;
        system.save.thumnailSize = {160, 90};
        window = Platform::Window::Create("bench", 1024, 576);
        // ready needs both a window and an Initialize that returns exactly 1.
        ready = window && graphics.Initialize(window.get(), 1024, 576) == 1;
        boards = std::make_unique<Drawing::TextureBoardManager>();

        const std::string savePath =
            *Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
        // Each step runs only if all before it succeeded. The sample's savedata.sql builds both
        // the save file and an in-memory history database, and the in-memory game data holds a
        // single effect row, haze, with issave set to 1.
        ready = ready && databases.m_saveData.Open(savePath) &&
                databases.m_saveData.Execute(ReadSql("savedata.sql").c_str()) &&
                databases.m_history.Open(":memory:") &&
                databases.m_history.Execute(ReadSql("savedata.sql").c_str()) &&
                databases.m_gameData.Open(":memory:") &&
                databases.m_gameData.Execute(
                    "CREATE TABLE effect (name TEXT, issave INTEGER, isexchange INTEGER, "
                    "isskip INTEGER); INSERT INTO effect VALUES ('haze', 1, 0, 0);");
        // Each fixture's manager takes the registrations made so far, once.
        Effects::RegisterEffectFactory("haze", []() -> std::unique_ptr<Effects::Effect> {
            return std::make_unique<HazeEffect>();
        });
        effects.Initialize();
        // Sixty integer variables, flag0 to flag59, holding 0 to 59, give the save that many
        // variables to write.
        for (int i = 0; i < 60; ++i) variables.intVariables.Add("flag" + std::to_string(i), i);
        play.scriptName = "bench";
        play.scriptLine = 10;
        // Effects stand on the current scene's layers.
        Objects::ObjectManager::SetCurrent(&scene->m_objectManager);
        // With && first, Populate is skipped once anything earlier has failed.
        ready = ready && Populate();
    }
    // Clears the current object manager before the scene that owns it is destroyed. The scene goes
    // before the board manager, and the databases close after both.
    ~Fixture() {
        Objects::ObjectManager::SetCurrent(nullptr);
        scene.reset();
        boards.reset();
        databases.CloseAll();
        unsetenv("XDG_DATA_HOME");
    }

    // Fills the scene's layers: backgrounds on 0 and 1, characters c0 to c5 given 3 to 8, four
    // lamps on 19, the event picture given 15, and three haze effects. It returns false if any
    // counted creation failed.
    bool Populate() {
        Objects::ObjectManager* layers = &scene->m_objectManager;
        bool made = Scenario::SetCommand::CreateBackground("sky.png", 0, 0, 0, layers, 255) &&
                    Scenario::SetCommand::CreateBackground("town.png", 1, 0, 0, layers, 255);
        for (int i = 0; i < 6; ++i) {
            Objects::Character* character = Scenario::SetCommand::CreateCharacter(
                layers, "c" + std::to_string(i), 3 + i, scene.get(), 1);
            made = made && character;
            // Restarts each character's first front animation.
            if (character) character->m_frontAnimations[0]->Restart();
        }
        for (int i = 0; i < 4; ++i)
            made = made && Scenario::AccessoryCommand::CreateAccessory(layers, scene.get(), "lamp",
                                                                       19, true, 100 * i, true, 40,
                                                                       1.0f, 0.0f, "", "");
        Scenario::SetCommand::CreateEventImage("ev01.png", 15, scene.get(), layers);
        for (int i = 0; i < 3; ++i)
            made = made && Effects::Effect::AddToScene(effects.Create("haze", "", "", scene.get()));
        // Eight delayed se commands, bell0 to bell7, each with a time of 500, are left waiting in
        // the executor for the save to record.
        for (int i = 0; i < 8; ++i) {
            Scenario::Element element("se", i);
            element.SetAttribute("name", "bell" + std::to_string(i));
            element.SetAttribute("time", "500");
            scene->m_conductor.m_executor.AddWaitCommand(element, 500);
        }
        return made;
    }

    fs::path root;
    Setting::SettingManager settings;
    IO::FileManager files;
    std::unique_ptr<Platform::Window> window;
    Drawing::DirectXGraphics graphics;
    std::unique_ptr<Drawing::TextureBoardManager> boards;
    IO::DataBaseManager databases;
    Effects::EffectManager effects;
    Variable::PlayData play;
    Variable::VariableManager variables;
    Variable::Preference preference;
    Scenario::HistoryManager history;
    IO::SaveManager saves;
    // Made while the members are set up, before the constructor body runs, so SetCurrent and
    // Populate have a scene to use.
    std::unique_ptr<Scenes::ScenarioScene> scene = std::make_unique<Scenes::ScenarioScene>();
    bool ready = false;
};

// The process id in the name keeps runs that happen at the same time from sharing a tree.
fs::path Scratch() {
    return fs::temp_directory_path() / ("tessel-save-bench-" + std::to_string(::getpid()));
}

// Runs `body` with a fixture on a fresh scratch tree; skips when the tree or device is missing.
template <typename Body>
void WithFixture(benchmark::State& state, Body body) {
    const fs::path root = Scratch();
    // Clears whatever an earlier run left, so MakeTree always starts from an empty folder.
    fs::remove_all(root);
    if (!MakeTree(root)) {
        state.SkipWithError("cannot write the scratch tree");
        return;
    }
    {
        // The fixture lives in its own block, so it is destroyed (databases closed, XDG_DATA_HOME
        // unset) before the tree is removed below.
        Fixture f(root);
        if (f.ready)
            body(f);
        else
            state.SkipWithError("no graphics device or database");
    }
    fs::remove_all(root);
}

void BM_SaveSlot(benchmark::State& state) {
    WithFixture(state, [&](Fixture& f) {
        // The thumbnail is made once, outside the timed loop, as it is made once when the save
        // screen opens.
        f.saves.CreateThumbnail();
        bool saved = true;
        // Save is called on the left of &&, so every iteration still saves after a failure, and
        // saved stays false once any save fails.
        for (auto _ : state) saved = f.saves.Save(kSlot, *f.scene) && saved;
        if (!saved) state.SkipWithError("a save failed");
    });
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_LoadSlot(benchmark::State& state) {
    WithFixture(state, [&](Fixture& f) {
        // One untimed save first, so the slot holds data for every load.
        bool loaded = f.saves.Save(kSlot, *f.scene);
        for (auto _ : state) loaded = f.saves.LoadSlot(kSlot, *f.scene) && loaded;
        // Counts the objects on layers 3 and 19 after the last load, so a load that rebuilt less
        // than Populate made shows as a smaller number.
        state.counters["objects"] =
            static_cast<double>(f.scene->m_objectManager.GetLayer(3)->size() +
                                f.scene->m_objectManager.GetLayer(19)->size());
        if (!loaded) state.SkipWithError("a load failed");
    });
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond);

void BM_CreateThumbnail(benchmark::State& state) {
    WithFixture(state, [&](Fixture& f) {
        bool made = true;
        // Every iteration makes a thumbnail; made stays false once any attempt fails.
        for (auto _ : state) made = f.saves.CreateThumbnail() && made;
        if (!made) state.SkipWithError("no thumbnail");
    });
}
BENCHMARK(BM_CreateThumbnail)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the three registered benchmarks and honours the library's command-line
// filters.
BENCHMARK_MAIN();
