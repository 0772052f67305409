// A name registry as the first test of the process found it. Registrations are made before
// main and whatever reads a registry takes them (a started engine does), so a copy is kept
// from before the first test and put back on request.
#pragma once

#include <gtest/gtest.h>

#include <vector>

namespace TestSupport {

template <typename Registry>
class RegistryCopy : public testing::Environment {
public:
    void SetUp() override {
        Copy() = Registry::TakeRecords();
        PutBack();
    }

    // The registry as before the first test; tests may register more after this.
    static void PutBack() {
        (void)Registry::TakeRecords();
        for (const auto& [name, factory] : Copy()) Registry::AppendRecord(name, factory);
    }

private:
    static std::vector<typename Registry::Record>& Copy() {
        static std::vector<typename Registry::Record> records;
        return records;
    }
};

}  // namespace TestSupport
