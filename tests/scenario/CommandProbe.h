// Script commands for the conductor and play-scene tests: a probe that records each run (its
// keyword, attributes, the clock and the line) and returns the wait code of its "code"
// attribute, and a scope that puts such commands ahead of the engine's registrations (the
// first registration of a keyword wins) and hands the engine's back for later tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/ScriptCommand.h"

namespace ScenarioTest {

struct ProbeRun {
    std::string keyword;
    std::string attributes;  // the attribute text form
    std::uint32_t time = 0;
    int line = 0;
};

// Every probe run since the last Clear, in order.
inline std::vector<ProbeRun>& ProbeRuns() {
    static std::vector<ProbeRun> runs;
    return runs;
}

class ProbeCommand : public Scenario::ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Scenario::Element* element) override {
        if (!element) return Scenario::kPlaying;
        ProbeRuns().push_back({element->name, element->SerializeAttributes(),
                               Platform::GetMilliseconds(), element->line});
        if (OnRun()) OnRun()(scene, *element);
        const std::string code = element->GetAttribute("code");
        return code.empty() ? Scenario::kPlaying : std::stoi(code);
    }

    // Runs inside every probe run, after it is recorded; tests set and clear it.
    static std::function<void(Scenes::Scene*, const Scenario::Element&)>& OnRun() {
        static std::function<void(Scenes::Scene*, const Scenario::Element&)> action;
        return action;
    }
};

// While alive, the registry gives the keywords' probes (or the given factories) first.
class ScopedCommands {
public:
    explicit ScopedCommands(const std::vector<std::string>& probeKeywords,
                            const std::vector<Scenario::CommandRegistry::Record>& first = {})
        : m_engine(Scenario::CommandRegistry::TakeRecords()) {
        for (const std::string& keyword : probeKeywords)
            Scenario::CommandRegistry::AppendRecord(
                keyword, []() -> std::unique_ptr<Scenario::ScriptCommand> {
                    return std::make_unique<ProbeCommand>();
                });
        for (const auto& [keyword, factory] : first)
            Scenario::CommandRegistry::AppendRecord(keyword, factory);
        Restore();
        ProbeRuns().clear();
        ProbeCommand::OnRun() = nullptr;
    }
    ~ScopedCommands() {
        (void)Scenario::CommandRegistry::TakeRecords();
        Restore();
        ProbeCommand::OnRun() = nullptr;
    }
    ScopedCommands(const ScopedCommands&) = delete;
    ScopedCommands& operator=(const ScopedCommands&) = delete;

private:
    void Restore() {
        for (const auto& [keyword, factory] : m_engine)
            Scenario::CommandRegistry::AppendRecord(keyword, factory);
    }

    std::vector<Scenario::CommandRegistry::Record> m_engine;
};

// The keywords of the probe runs, in order.
inline std::vector<std::string> ProbeKeywords() {
    std::vector<std::string> keywords;
    for (const ProbeRun& run : ProbeRuns()) keywords.push_back(run.keyword);
    return keywords;
}

}  // namespace ScenarioTest
