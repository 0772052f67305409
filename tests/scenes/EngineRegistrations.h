// What a started engine takes, given back: its scene manager takes the scene classes, the
// script commands and the effects registered before main. Every test that starts the engine
// holds one of these (the engine fixtures do), so that each test finds the registries as the
// first test of the process did, and leaves them so, whatever it registered or started.
#pragma once

#include "effects/EngineEffects.h"
#include "scenario/EngineCommands.h"
#include "scenes/SceneRegistry.h"
#include "utility/RegistryCopy.h"

namespace ScenesTest {

using EngineScenes = TestSupport::RegistryCopy<Scenes::SceneRegistry>;

// Environments given before main are set up before the first test.
inline testing::Environment* const kEngineScenes =
    testing::AddGlobalTestEnvironment(new EngineScenes);

class EngineRegistrations {
public:
    EngineRegistrations() { PutBack(); }
    ~EngineRegistrations() { PutBack(); }
    EngineRegistrations(const EngineRegistrations&) = delete;
    EngineRegistrations& operator=(const EngineRegistrations&) = delete;

private:
    static void PutBack() {
        EngineScenes::PutBack();
        ScenarioTest::EngineCommands::PutBack();
        EffectsTest::EngineEffects::PutBack();
    }
};

}  // namespace ScenesTest
