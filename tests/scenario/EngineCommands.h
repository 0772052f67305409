// The engine's script commands for tests that run scripts through them. The registrations
// are made before main, and whatever reads the registry takes them (a started scene
// manager does), so a copy is kept from before the first test: a test makes its commands
// from the copy and leaves the registry as the copy has it.
#pragma once

#include "scenario/CommandManager.h"
#include "utility/RegistryCopy.h"

namespace ScenarioTest {

class EngineCommands : public TestSupport::RegistryCopy<Scenario::CommandRegistry> {
public:
    // Fills a command manager with one command of every registered keyword.
    static void Initialize(Scenario::CommandManager& commands) {
        PutBack();
        commands.Initialize();
        PutBack();
    }
};

// Environments given before main are set up before the first test.
inline testing::Environment* const kEngineCommands =
    testing::AddGlobalTestEnvironment(new EngineCommands);

}  // namespace ScenarioTest
