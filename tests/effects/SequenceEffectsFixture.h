// Effects under a headless device: the objects fixture, a current scene, an effect manager
// holding the engine's registrations, layer anchors, and the pictures of the sequence and
// board-table effects written small into the scratch game tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectManager.h"
#include "objects/ObjectManager.h"
#include "objects/ObjectsFixture.h"

namespace EffectsTest {

class SequenceEffectsFixture : public ObjectsTest::ObjectsFixture {
protected:
    static constexpr int kPictureSide = 32;

    void SetUp() override;
    void TearDown() override;

    // Writes every picture the effects read, each kPictureSide square.
    void WriteEffectPictures();
    // A configured, initialised effect (names in UTF-8); fails the test for an unknown name.
    std::unique_ptr<Effects::Effect> Make(const char* name, const char* position = "",
                                          const char* argument = "");
    // The effect made and placed on its layer of the current scene.
    Effects::Effect* Place(const char* name, const char* position = "", const char* argument = "");
    static void Run(Effects::Effect& effect, int updates) {
        for (int i = 0; i < updates; ++i) effect.Update();
    }

    Objects::ObjectManager m_scene;
    Effects::EffectManager m_manager;

private:
    std::vector<Effects::EffectRegistry::Record> m_engineRecords;
};

}  // namespace EffectsTest
