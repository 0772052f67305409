#include "scenario/ScenarioExecutor.h"

#include <algorithm>
#include <limits>
#include <string>

#include "debug/DebugManager.h"
#include "platform/clock.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"

namespace Scenario {
namespace {

void LogWithId(const char* what, int id) {
    Debug::DebugManager::Log(std::string(what) + "(" + std::to_string(id) + ")");
}

// A stored delay is only trusted as far as it is a delay: nothing below 0 or past the int range.
std::int32_t ToDelay(std::int64_t stored) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(stored, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void ScenarioExecutor::AddWaitCommand(Element element, std::int32_t delay) {
    m_waitCommands.push_back({Platform::GetMilliseconds(), delay, std::move(element)});
}

bool ScenarioExecutor::SaveWaitingCommands(SQLite::Connection& connection, int id) {
    SQLite::Transaction transaction(connection);
    const auto insert = connection.Prepare(
        "INSERT INTO waitingcommand (playdata_id, commandorder, time, name, argument) VALUES "
        "(?,?,?,?,?)");
    bool written = insert != nullptr;
    int order = 0;
    for (const WaitCommand& command : m_waitCommands) {
        if (!written) break;
        written = insert->Reset() && insert->BindInt(1, id) && insert->BindInt(2, order++) &&
                  insert->BindInt64(3, command.delay) &&
                  insert->BindText(4, command.element.name) &&
                  insert->BindText(5, command.element.SerializeAttributes()) && insert->Execute();
    }
    if (written && transaction.Commit()) return true;
    LogWithId("scenario executor serialize error", id);
    return false;
}

bool ScenarioExecutor::LoadWaitingCommands(SQLite::Connection& connection, int id) {
    const auto query = connection.Prepare(
        "SELECT time, name, argument FROM waitingcommand WHERE playdata_id = ? ORDER BY "
        "commandorder");
    m_waitCommands.clear();
    if (!query || !query->BindInt(1, id)) {
        LogWithId("scenario executor deserialize error", id);
        return false;
    }
    const std::uint32_t now = Platform::GetMilliseconds();
    while (query->Step()) {
        WaitCommand command{now, ToDelay(query->ColumnInt64(0)), Element()};
        std::string argument;
        if (!query->ColumnText(1, command.element.name) || !query->ColumnText(2, argument)) {
            LogWithId("scenario executor deserialize error", id);
            continue;
        }
        command.element.ParseAttributes(argument);
        m_waitCommands.push_back(std::move(command));
    }
    if (query->IsDone()) return true;
    LogWithId("scenario executor deserialize error", id);
    m_waitCommands.clear();
    return false;
}

}  // namespace Scenario
