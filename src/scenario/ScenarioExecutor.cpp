/*
 * Runs the elements taken from the conductor's run queue through their registered commands and
 * keeps the list of delayed commands. Run lets the conductor see each element first, drops those
 * it does not replay, and then either delays an element or executes it at once. Each frame
 * UpdateWaitCommands moves the due commands out of the list and runs them; FlushWaitCommands runs
 * them all. The list is written to and read back from the waitingcommand table, ordered by
 * commandorder.
 */
#include "scenario/ScenarioExecutor.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "debug/DebugManager.h"
#include "platform/clock.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRules.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"
#include "setting/SettingManager.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

void LogWithId(const char* what, int id) {
    Debug::DebugManager::Log(std::string(what) + "(" + std::to_string(id) + ")");
}

// A stored delay is only trusted as far as it is a delay: nothing below 0 or past the int range.
std::int32_t ToDelay(std::int64_t stored) {
    // For example, a stored -5 becomes 0 and a stored 3000000000 becomes 2147483647.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(stored, 0, std::numeric_limits<std::int32_t>::max()));
}

// The leading decimal number of a text, as the C library reads it, kept inside the int range;
// 0 without one.
int LeadingNumber(const std::string& text) {
    // strtol reads only the leading digits, so "300ms" gives 300 and "abc" gives 0; the clamp
    // matters where long is wider than int.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(
        std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Shows where the script stands in the debug window.
void ShowScenarioPosition(int line) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // With the debug window off in the settings, nothing is shown.
    if (!settings || settings->m_systemSetting.debugWindow == 0) return;
    const Debug::DebugManager* debug = Debug::DebugManager::GetInstance();
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    if (debug && debug->GetDialog() && play)
        debug->GetDialog()->SetScenarioPosition(play->scriptName, line);
}

}  // namespace

int ScenarioExecutor::Run() {
    // Without a conductor there is no queue, so the play simply goes on.
    if (!m_conductor) return kPlaying;
    ElementCollector& queue = m_conductor->m_readAhead.GetRunQueue();
    int result = kPlaying;
    while (auto element = queue.Pop()) {
        // OnElement sees even the elements that are then not replayed, so the resume point is
        // still recorded on a voice-only line.
        m_conductor->OnElement(*element);
        if (!m_conductor->IsReplayed(*element)) continue;
        const int mode = m_conductor->m_mode;
        // Only the two skip modes count here; jumping is tested on its own below, and both of them
        // ignore delays.
        const bool skipping =
            mode == ScenarioConductor::kSkipRead || mode == ScenarioConductor::kSkipAll;
        const int delay = GetDelay(&*element);
        // Music inside a select-item block belongs to the jump that rebuilds the scene.
        if (m_conductor->m_inSelectItem != 0 && element->name == "bgm" &&
            mode != ScenarioConductor::kJump)
            continue;
        // For example, time="500" in the normal or auto mode runs the element 500 ms later; while
        // skipping or jumping it runs now.
        if (delay > 0 && !skipping && mode != ScenarioConductor::kJump) {
            AddWaitCommand(std::move(*element), delay);
            continue;
        }
        result = Execute(&*element);
        // The first wait code ends this run, and the rest of the queue stays for a later call.
        if (result != kPlaying) return result;
    }
    return result;
}

int ScenarioExecutor::Execute(const Element* element) {
    if (!element) return kPlaying;
    const CommandManager* commands = CommandManager::GetInstance();
    ScriptCommand* command = commands ? commands->GetCommand(element->name) : nullptr;
    // An unknown name neither stops the run nor shows a position.
    if (!command) return kPlaying;
    ShowScenarioPosition(element->line);
    return command->Execute(m_conductor ? m_conductor->m_scene : nullptr, element);
}

int ScenarioExecutor::GetDelay(const Element* element) {
    if (!element || element->name == "wait") return 0;
    const std::string time = element->GetAttribute("time");
    if (time.empty()) return 0;
    if (AcceptsTime(*element)) return LeadingNumber(time);
    Debug::DebugManager::Log(Utility::Utf8ToString("無効なtime指定です。(") + element->name +
                             ")\n");
    return 0;
}

bool ScenarioExecutor::AcceptsTime(const Element& element) {
    return Scenario::AcceptsTime(element.name);
}

void ScenarioExecutor::UpdateWaitCommands() {
    const std::uint32_t now = Platform::GetMilliseconds();
    // The due ones leave the list before any runs: a command may add or clear delayed ones.
    std::list<WaitCommand> due;
    for (auto command = m_waitCommands.begin(); command != m_waitCommands.end();) {
        const auto next = std::next(command);
        // The unsigned subtraction stays right across a clock wrap: a start of 4294967000 and a
        // now of 200 give 496.
        if (static_cast<std::int64_t>(now - command->start) >= command->delay)
            due.splice(due.end(), m_waitCommands, command);
        command = next;
    }
    ExecuteAll(due);
}

void ScenarioExecutor::FlushWaitCommands() {
    std::list<WaitCommand> all;
    // Commands that flushed commands add land in the emptied list and stay there for later.
    all.swap(m_waitCommands);
    ExecuteAll(all);
}

void ScenarioExecutor::ExecuteAll(std::list<WaitCommand>& commands) {
    for (const WaitCommand& command : commands) Execute(&command.element);
}

void ScenarioExecutor::AddWaitCommand(Element element, std::int32_t delay) {
    m_waitCommands.push_back({Platform::GetMilliseconds(), delay, std::move(element)});
}

bool ScenarioExecutor::SaveWaitingCommands(SQLite::Connection& connection, int id) {
    SQLite::Transaction transaction(connection);
    const auto insert = connection.Prepare(
        "INSERT INTO waitingcommand (playdata_id, commandorder, time, name, argument) VALUES "
        "(?,?,?,?,?)");
    // A failed prepare leaves written false, so nothing is inserted and the error is logged.
    bool written = insert != nullptr;
    // The order number keeps the list order, which the load restores with ORDER BY commandorder.
    int order = 0;
    for (const WaitCommand& command : m_waitCommands) {
        if (!written) break;
        written = insert->Reset() && insert->BindInt(1, id) && insert->BindInt(2, order++) &&
                  insert->BindInt64(3, command.delay) &&
                  insert->BindText(4, command.element.name) &&
                  insert->BindText(5, command.element.SerializeAttributes()) && insert->Execute();
    }
    // Any failed bind or insert, or a failed commit, gives false with a log line.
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
    // One timestamp serves every row, so all loaded delays start again at the moment of the load.
    const std::uint32_t now = Platform::GetMilliseconds();
    while (query->Step()) {
        WaitCommand command{now, ToDelay(query->ColumnInt64(0)), Element()};
        std::string argument;
        // An unreadable row is logged and skipped, and the rows after it are still read.
        if (!query->ColumnText(1, command.element.name) || !query->ColumnText(2, argument)) {
            LogWithId("scenario executor deserialize error", id);
            continue;
        }
        // A row without a name is no command: an earlier build kept the page's time in one.
        if (command.element.name.empty()) continue;
        command.element.ParseAttributes(argument);
        m_waitCommands.push_back(std::move(command));
    }
    // IsDone tells the end of the rows apart from a step that failed; on a failure the partial
    // list is dropped.
    if (query->IsDone()) return true;
    LogWithId("scenario executor deserialize error", id);
    m_waitCommands.clear();
    return false;
}

}  // namespace Scenario
