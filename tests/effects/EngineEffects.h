// The engine's effect registrations for tests that start an engine: a started effect manager
// takes the records, so a copy is kept from before the first test and put back on request.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "effects/EffectManager.h"

namespace EffectsTest {

class EngineEffects : public testing::Environment {
public:
    void SetUp() override {
        Copy() = Effects::EffectRegistry::TakeRecords();
        PutBack();
    }

    // The registry as before the first test; tests may register more after this.
    static void PutBack() {
        (void)Effects::EffectRegistry::TakeRecords();
        for (const auto& [name, factory] : Copy())
            Effects::EffectRegistry::AppendRecord(name, factory);
    }

private:
    static std::vector<Effects::EffectRegistry::Record>& Copy() {
        static std::vector<Effects::EffectRegistry::Record> records;
        return records;
    }
};

// Environments given before main are set up before the first test.
inline testing::Environment* const kEngineEffects =
    testing::AddGlobalTestEnvironment(new EngineEffects);

}  // namespace EffectsTest
