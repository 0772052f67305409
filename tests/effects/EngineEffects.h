// The engine's effect registrations for tests that start an engine: a started effect manager
// takes the records, so a copy is kept from before the first test and put back on request.
#pragma once

#include "effects/EffectManager.h"
#include "utility/RegistryCopy.h"

namespace EffectsTest {

using EngineEffects = TestSupport::RegistryCopy<Effects::EffectRegistry>;

// Environments given before main are set up before the first test.
inline testing::Environment* const kEngineEffects =
    testing::AddGlobalTestEnvironment(new EngineEffects);

}  // namespace EffectsTest
