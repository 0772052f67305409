// Effects on a play scene under a headless device: the engine's effect registry, the pictures
// of every effect (or none), the stage files, and a frame driver that updates the effects of
// the scene, draws it and removes finished effects the way the scene manager does.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "objects/ObjectsFixture.h"
#include "objects/StageFiles.h"
#include "scenes/ScenarioScene.h"

namespace EffectsTest {

class EffectsFixture : public ObjectsTest::WithStageFiles<ObjectsTest::ObjectsFixture> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every picture the effects read, as patterns (UTF-8 paths under Texture/Effect/).
    void WriteEffectPictures();
    // Creates and places an effect by its script name (UTF-8); null when it was not placed.
    Effects::Effect* Start(const std::string& name, const std::string& position = "",
                           const std::string& argument = "");
    // One frame: every effect of the scene updated, the scene drawn when asked (drawing a
    // frame costs far more than updating it), finished effects removed.
    void Frame(bool draw = false);
    // The scene drawn into the screen and read back.
    std::vector<std::uint32_t> DrawScene();
    bool Holds(const Objects::Object* object) const {
        return m_scene->m_objectManager.Contains(object);
    }
    // For an object that may have been deleted meanwhile: a new one can take its address.
    bool HoldsSerial(std::uint64_t serial) const {
        return m_scene->m_objectManager.FindBySerial(serial) != nullptr;
    }
    // The debug log's lines that start with "<effect>", since the fixture was set up.
    int EffectLogLines() const;
    Objects::ObjectManager& Layers() { return m_scene->m_objectManager; }
    // A plain object of a kind the shakes move, placed on a layer at (x, y).
    template <typename T>
    T& Place(int layer, float x, float y, const std::string& name = "") {
        auto object = std::make_unique<T>();
        object->m_x = x;
        object->m_y = y;
        object->m_name = name;
        T& placed = *object;
        EXPECT_TRUE(Layers().AddObject(object.release(), layer));
        return placed;
    }
    // Deletes a placed object and makes a new one of its class at the same address, as the
    // allocator may well do for the next object made; the new one takes the old one's place
    // in the layer, at (x, y).
    template <typename T>
    static T& Remake(Objects::ObjectManager& layers, T& old, int layer, float x, float y) {
        layers.RemoveObject(&old, layer);
        old.Finalize();
        old.~T();
        T* made = new (&old) T();
        made->m_x = x;
        made->m_y = y;
        EXPECT_TRUE(layers.AddObject(made, layer));
        return *made;
    }
    template <typename T>
    T& Remake(T& old, int layer, float x, float y) {
        return Remake(Layers(), old, layer, x, y);
    }

    Effects::EffectManager m_effects;
    std::unique_ptr<Scenes::ScenarioScene> m_scene;

private:
    std::vector<Effects::EffectRegistry::Record> m_engineRecords;
    int m_logLinesBefore = 0;
};

}  // namespace EffectsTest
