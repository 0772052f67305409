// The engine's script commands for tests that run scripts through them. The registrations
// are made before main, and whatever reads the registry takes them (a started scene
// manager does), so a copy is kept from before the first test: a test makes its commands
// from the copy and leaves the registry as the copy has it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "scenario/CommandManager.h"

namespace ScenarioTest {

class EngineCommands : public testing::Environment {
public:
    using Records = std::vector<Scenario::CommandRegistry::Record>;

    void SetUp() override {
        Copy() = Scenario::CommandRegistry::TakeRecords();
        PutBack();
    }

    // Fills a command manager with one command of every registered keyword.
    static void Initialize(Scenario::CommandManager& commands) {
        PutBack();
        commands.Initialize();
        PutBack();
    }

    // The registry as before the first test.
    static void PutBack() {
        (void)Scenario::CommandRegistry::TakeRecords();
        for (const auto& [keyword, factory] : Copy())
            Scenario::CommandRegistry::AppendRecord(keyword, factory);
    }

private:
    static Records& Copy() {
        static Records records;
        return records;
    }
};

// Environments given before main are set up before the first test.
inline testing::Environment* const kEngineCommands =
    testing::AddGlobalTestEnvironment(new EngineCommands);

}  // namespace ScenarioTest
