// The conductor's runner of script elements: each element goes to the command registered
// under its name, with the conductor's play scene. An element may carry a "time" attribute:
// it then runs that many milliseconds later while the scenario goes on, as a delayed command
// kept here in the order it was added; they all run at once when the page ends. The delayed
// commands travel with every save and backlog snapshot as rows of waitingcommand, each with
// its delay as the script wrote it, which starts again in full when the save is loaded. A save
// is taken at its page's resume point, before the page's own commands, which the load runs
// again: each of them is delayed once, from the load. Main thread only.
#pragma once

#include <cstdint>
#include <list>

#include "scenario/Element.h"

namespace SQLite {
class Connection;
}

namespace Scenario {

class ScenarioConductor;

class ScenarioExecutor {
public:
    struct WaitCommand {
        std::uint32_t start = 0;  // Platform::GetMilliseconds when the delay began
        std::int32_t delay = 0;   // milliseconds, as the script wrote it
        Element element;
    };

    // `conductor` gives the run queue, the play mode and the scene; without one Run finds
    // nothing to run and commands get no scene.
    explicit ScenarioExecutor(ScenarioConductor* conductor = nullptr) : m_conductor(conductor) {}
    virtual ~ScenarioExecutor() = default;
    ScenarioExecutor(const ScenarioExecutor&) = delete;
    ScenarioExecutor& operator=(const ScenarioExecutor&) = delete;

    // Runs the run queue's elements up to and including the first whose command asks for a
    // wait, and returns that wait code (1, playing, when the queue runs dry). Elements with a
    // delay become delayed commands instead; skipping ignores delays, jumping runs delayed
    // commands at once.
    int Run();
    // Runs one element through its command now; 1 for none or an unknown name.
    int Execute(const Element* element);
    // The element's "time" in milliseconds; 0 for none, for "wait" (whose time is its own)
    // and, with a log line, for a command that cannot be delayed.
    static int GetDelay(const Element* element);
    static bool AcceptsTime(const Element& element);

    // Runs the delayed commands that are due, in the order they were added; their wait codes
    // are ignored.
    void UpdateWaitCommands();
    // Runs every delayed command now, then none is left.
    void FlushWaitCommands();
    // Appends a delayed command that starts now.
    void AddWaitCommand(Element element, std::int32_t delay);
    // Drops every delayed command without running it.
    void ClearWaitCommands() { m_waitCommands.clear(); }
    const std::list<WaitCommand>& GetWaitCommands() const { return m_waitCommands; }
    std::list<WaitCommand>& GetWaitCommands() { return m_waitCommands; }

    // One row per delayed command under the save id, with its delay as written, all or none
    // (inside the caller's transaction when there is one).
    bool SaveWaitingCommands(SQLite::Connection& connection, int id);
    // Replaces the delayed commands by the id's rows, each delay starting now; false, with a
    // log line and an empty list, when the rows cannot be read: the commands of the play being
    // left never run in the loaded one.
    bool LoadWaitingCommands(SQLite::Connection& connection, int id);

private:
    // Executes the commands of `commands` in order.
    void ExecuteAll(std::list<WaitCommand>& commands);

    ScenarioConductor* m_conductor;
    std::list<WaitCommand> m_waitCommands;
};

}  // namespace Scenario
