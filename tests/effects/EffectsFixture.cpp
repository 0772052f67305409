/*
 * Prepares and drives effect tests. SetUp writes the stage files, leaves the engine's effect
 * registrations in place while keeping a copy, initializes the manager without an effect table,
 * and makes a new scenario scene current. TearDown undoes these steps in reverse. Start converts
 * UTF-8 script names to the engine's encoding and places the created effect. Frame updates every
 * effect, may draw, then removes finished ones, and EffectLogLines counts only effect lines added
 * after SetUp.
 */
#include "effects/EffectsFixture.h"

#include <list>
#include <sstream>

#include "sqlite/DataBaseTestSupport.h"

namespace EffectsTest {

void EffectsFixture::SetUp() {
    WithStageFiles::SetUp();
    WriteStageFiles();
    // The manager takes the records; they go back for the next test of the process.
    m_engineRecords = Effects::EffectRegistry::TakeRecords();
    // Put straight back, so tests see the engine's effects; the kept copy restores them in
    // TearDown after anything a test registered.
    for (const auto& [name, factory] : m_engineRecords)
        Effects::EffectRegistry::AppendRecord(name, factory);
    m_effects.Initialize();  // logs that there is no effect table
    // A baseline, so the no-table line logged just above is not counted by EffectLogLines.
    m_logLinesBefore = EffectLogLines();
    m_scene = std::make_unique<Scenes::ScenarioScene>();
    Objects::ObjectManager::SetCurrent(&m_scene->m_objectManager);
}

void EffectsFixture::TearDown() {
    // Released while the scene still exists, and the current pointer is cleared only after the
    // scene is gone.
    m_scene->m_objectManager.Release();
    m_scene.reset();
    Objects::ObjectManager::SetCurrent(nullptr);
    (void)Effects::EffectRegistry::TakeRecords();
    for (const auto& [name, factory] : m_engineRecords)
        Effects::EffectRegistry::AppendRecord(name, factory);
    WithStageFiles::TearDown();
}

void EffectsFixture::WriteEffectPictures() {
    struct Picture {
        const char* path;
        int width;
        int height;
    };
    static const Picture kPictures[] = {
        {"毒/poison.png", 64, 64},           {"赤く点滅/effect_red.png", 512, 288},
        {"回想/Kaisou_base.png", 512, 288},  {"回想/Kaisou_waku.png", 512, 288},
        {"キャラ光る/white.png", 128, 128},  {"花火/fireworks_01.png", 512, 512},
        {"花火/fireworks_02.png", 512, 512}, {"血痕/blood1.png", 64, 64},
        {"血痕/blood2.png", 32, 32},         {"集中線/speed01.png", 512, 288},
        {"集中線/speed02.png", 512, 288},    {"集中線/speed03.png", 512, 288},
        {"空光る/shining01.png", 64, 64},    {"空光る/shining02.png", 64, 64},
        {"空光る/shining03.png", 64, 64},    {"変身/metamor01.png", 64, 64},
        {"変身/metamor02.png", 64, 64},      {"土煙/tyuge01.png", 32, 32},
        {"土煙/tyuge02.png", 32, 32},        {"黒煙/kyuge01.png", 32, 32},
        {"黒煙/kyuge02.png", 32, 32},        {"湯気/yuge01.png", 32, 32},
        {"湯気/yuge02.png", 32, 32},
    };
    for (const Picture& picture : kPictures)
        WritePicture(std::string("Resource/Texture/Effect/") + picture.path, picture.width,
                     picture.height);
    for (int i = 1; i <= 13; ++i) {
        std::ostringstream path;
        // Zero-padded to two digits: i = 3 gives light03.png, i = 12 gives light12.png.
        path << "Resource/Texture/Effect/光の柱/light" << (i < 10 ? "0" : "") << i << ".png";
        WritePicture(path.str(), 16, 16, i);
    }
    for (int i = 1; i <= 4; ++i)
        WritePicture("Resource/Texture/Effect/雷/lightning0" + std::to_string(i) + ".png", 16, 16);
}

Effects::Effect* EffectsFixture::Start(const std::string& name, const std::string& position,
                                       const std::string& argument) {
    return Effects::Effect::AddToScene(
        m_effects.Create(TestSupport::Sjis(name.c_str()), TestSupport::Sjis(position.c_str()),
                         TestSupport::Sjis(argument.c_str()), m_scene.get()));
}

void EffectsFixture::Frame(bool draw) {
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
        std::list<Objects::Object*> objects;
        Layers().GetLayerObjects(layer, objects);
        // Walks a list of the layer's objects gathered before any Update runs, and skips objects
        // that are not effects.
        for (Objects::Object* object : objects)
            if (auto* effect = dynamic_cast<Effects::Effect*>(object)) effect->Update();
    }
    if (draw) {
        BeginFrame();
        Layers().Draw();
        EndFrame();
    }
    // Runs after drawing, so an effect that finishes this frame is still drawn once.
    m_effects.RemoveFinished();
}

std::vector<std::uint32_t> EffectsFixture::DrawScene() {
    BeginFrame();
    Layers().Draw();
    EndFrame();
    return ReadFrame();
}

int EffectsFixture::EffectLogLines() const {
    std::istringstream log(Log());
    int lines = 0;
    // rfind with position 0 tests only for a line starting with "<effect>", and the SetUp baseline
    // is taken off the count.
    for (std::string line; std::getline(log, line);) lines += line.rfind("<effect>", 0) == 0;
    return lines - m_logLinesBefore;
}

}  // namespace EffectsTest
