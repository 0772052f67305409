// The conductor's runner of script elements. An element may carry a "time" attribute: it then
// runs that many milliseconds later while the scenario goes on, as a delayed command kept
// here in the order it was added. The delayed commands travel with every save and backlog
// snapshot as rows of waitingcommand, each with its full delay, which starts again when the
// save is loaded. Main thread only.
#pragma once

#include <cstdint>
#include <list>

#include "scenario/Element.h"

namespace SQLite {
class Connection;
}

namespace Scenario {

class ScenarioExecutor {
public:
    struct WaitCommand {
        std::uint32_t start = 0;  // Platform::GetMilliseconds when the delay began
        std::int32_t delay = 0;   // milliseconds, as the script wrote it
        Element element;
    };

    virtual ~ScenarioExecutor() = default;

    // Appends a delayed command that starts now.
    void AddWaitCommand(Element element, std::int32_t delay);
    // Drops every delayed command without running it.
    void ClearWaitCommands() { m_waitCommands.clear(); }
    const std::list<WaitCommand>& GetWaitCommands() const { return m_waitCommands; }

    // One row per delayed command under the save id, all or none (inside the caller's
    // transaction when there is one).
    bool SaveWaitingCommands(SQLite::Connection& connection, int id);
    // Replaces the delayed commands by the id's rows, each delay starting now; false, with a
    // log line and an empty list, when the rows cannot be read: the commands of the play being
    // left never run in the loaded one.
    bool LoadWaitingCommands(SQLite::Connection& connection, int id);

private:
    std::list<WaitCommand> m_waitCommands;
};

}  // namespace Scenario
