// Effects on a headless device: the objects fixture's game tree, an effect service whose table
// keeps every effect with a game, a play scene that is the current scene and the effects'
// owner, a manual clock stepped 16 ms per frame and a fixed random seed. WritePictures puts
// every animation and image the particle, rule-image, silhouette and eye effects show into
// the tree; without it each of them finds nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "io/DataBaseManager.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectsFixture.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "scenes/ScenarioScene.h"
#include "sqlite/DataBaseTestSupport.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace EffectsTest {

using TestSupport::Sjis;

// The script names this fixture knows, in UTF-8.
inline const std::vector<std::string>& ScriptNames() {
    static const std::vector<std::string> names{
        "キラキラ",       "桜",         "紙ふぶき",   "ポルターガイスト",   "常世",
        "攻撃ヒット殴る", "オーラ",     "キャラ上昇", "キャラ上昇アイコン", "トランジション",
        "波動",           "シルエット", "目を開く"};
    return names;
}

class ParticleEffectsFixture : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        // The engine's registrations go to this test's service and back for the next test.
        m_records = Effects::EffectRegistry::TakeRecords();
        for (const auto& [name, factory] : m_records)
            Effects::EffectRegistry::AppendRecord(name, factory);
        ASSERT_TRUE(m_databases.m_gameData.Open(":memory:"));
        std::string rows;
        for (const std::string& name : ScriptNames())
            rows += (rows.empty() ? "('" : ", ('") + name + "', 1, 0, 0)";
        TestSupport::Exec(m_databases.m_gameData,
                          "CREATE TABLE effect (name TEXT, issave INTEGER, isexchange INTEGER, "
                          "isskip INTEGER); INSERT INTO effect VALUES " +
                              rows + ";");
        m_effects.Initialize();
        Objects::ObjectManager::SetCurrent(&m_scene->m_objectManager);
        Utility::SeedRandom(20261211);
    }
    void TearDown() override {
        m_effects.RemoveAll();
        Objects::ObjectManager::SetCurrent(nullptr);
        m_scene.reset();
        (void)Effects::EffectRegistry::TakeRecords();
        for (const auto& [name, factory] : m_records)
            Effects::EffectRegistry::AppendRecord(name, factory);
        ObjectsFixture::TearDown();
    }

    // Every picture of the effects: sheets of two 64 x 64 cells (the hit burst's and the
    // aura's larger) at 100 ms a cell, and small images that the effects' boards stretch.
    void WritePictures() {
        for (const char* name :
             {"LoveUp01", "LoveUp02", "LoveCH01", "sakura_eff_01", "sakura_eff_02", "sakura_eff_04",
              "kami01", "kami02", "kami03", "GlowCL00"})
            WriteAnimation(name, 64, 2);
        WriteAnimation("attack_w", 128, 3, 300);
        WriteAnimation("aura", 256, 1);
        for (const char* file : {"キャラ上昇/CharaUpIcon_01.png", "波動/wave01.png",
                                 "波動/wave02.png", "目を開く/mewohirakuTop.png",
                                 "目を開く/mewohirakuBottom.png", "トランジション/picture.png"})
            WritePicture(std::string("Resource/Texture/Effect/") + file, 16, 16);
        WriteRule("rule", 16, 16, [](int x, int) { return x * 17; });
        for (const char* stem : {"heishi0", "ookami0", "murabito0"})
            for (int i = 1; i <= 6; ++i)
                WritePicture("Resource/Texture/Effect/シルエット/" + std::string(stem) +
                                 std::to_string(i) + ".png",
                             8, 8);
    }
    // A greyscale rule image of the transition folder whose red is red(x, y).
    template <typename Red>
    void WriteRule(const std::string& name, int width, int height, Red red) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] =
                    0xFF000000u | (static_cast<std::uint32_t>(red(x, y)) << 16);
        const auto file =
            m_folder.Path() / "Resource/Texture/Effect/トランジション" / (name + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(Platform::SavePng(file.string(), pixels.data(), width, height, width * 4));
    }
    void WriteAnimation(const std::string& name, int cell, int frames, int duration = 100) {
        WritePicture("Resource/Texture/Animation/" + name + ".png", cell * frames, cell);
        std::string description = "frames\nimage " + name + ".png\nsheet " +
                                  std::to_string(cell * frames) + " " + std::to_string(cell) +
                                  "\ncell " + std::to_string(cell) + " " + std::to_string(cell) +
                                  "\n";
        for (int i = 0; i < frames; ++i) description += "frame " + std::to_string(duration) + "\n";
        WriteCompiled("Resource/Texture/Animation/" + name + ".frm", description);
    }

    // Creates the effect as the effect command does (UTF-8 texts) and places it; null when it
    // is not placed.
    Effects::Effect* Start(const std::string& name, const std::string& position = "",
                           const std::string& argument = "") {
        return Effects::Effect::AddToScene(m_effects.Create(
            Sjis(name.c_str()), Sjis(position.c_str()), Sjis(argument.c_str()), m_scene.get()));
    }
    template <typename T>
    T* StartAs(const std::string& name, const std::string& position = "",
               const std::string& argument = "") {
        return dynamic_cast<T*>(Start(name, position, argument));
    }
    // One frame of the current scene as the play scene runs it: objects update (the clock
    // moves 16 ms first), finished effects go, the layers draw.
    void Frame(int count = 1) {
        Objects::ObjectManager& objects = *Objects::ObjectManager::GetCurrent();
        for (int i = 0; i < count; ++i) {
            m_clock.Advance(16);
            objects.Update();
            m_effects.RemoveFinished();
            BeginFrame();
            objects.Draw();
            EndFrame();
        }
    }
    // The frames after which the effect was gone, counting from the frame it was made in
    // (0: removed by that frame's removal of finished effects); -1 when still there.
    int FramesUntilGone(const Effects::Effect* effect, int limit) {
        if (!Present(effect)) return -1;
        m_effects.RemoveFinished();
        for (int frame = 0; frame <= limit; ++frame) {
            if (!Present(effect)) return frame;
            Frame();
        }
        return Present(effect) ? -1 : limit + 1;
    }
    bool Present(const Effects::Effect* effect) const {
        return effect && m_scene->m_objectManager.Contains(effect);
    }
    int EffectCount() const {
        int count = 0;
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
            std::list<Objects::Object*> objects;
            m_scene->m_objectManager.GetLayerObjects(layer, objects);
            for (Objects::Object* object : objects)
                count += dynamic_cast<Effects::Effect*>(object) != nullptr;
        }
        return count;
    }
    int LogLines() const {
        const std::string log = Log();
        return static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    }
    void ClearLog() { m_debug.GetDialog()->OnClear(); }

    Platform::ManualClock m_clock{1000};
    IO::DataBaseManager m_databases;
    Effects::EffectManager m_effects;
    std::unique_ptr<Scenes::ScenarioScene> m_scene = std::make_unique<Scenes::ScenarioScene>();

private:
    std::vector<Effects::EffectRegistry::Record> m_records;
};

}  // namespace EffectsTest
