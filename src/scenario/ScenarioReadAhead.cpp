#include "scenario/ScenarioReadAhead.h"

#include <system_error>

#include "debug/DebugManager.h"

namespace Scenario {

bool ScenarioReadAhead::Start(const std::string& scriptName, int line) {
    Stop();
    if (!m_parser.Open(scriptName)) return false;
    m_parser.SkipToLine(line);
    m_parser.ParseBlock(m_fillQueue);
    StartParseThread();
    return true;
}

void ScenarioReadAhead::StartParseThread() {
    Join();
    if (m_runQueue.IsEmpty()) {
        m_runQueue.Swap(m_fillQueue);
    } else {
        // Called early: the new block goes after what is still to run.
        while (auto element = m_fillQueue.Pop()) m_runQueue.Push(std::move(*element));
    }
    if (!m_parser.IsOpen()) return;
    try {
        m_thread = std::thread([this] { m_parser.ParseBlock(m_fillQueue); });
    } catch (const std::system_error&) {
        // No thread to be had: read the block now rather than stall the script.
        m_parser.ParseBlock(m_fillQueue);
    }
}

void ScenarioReadAhead::Stop() {
    Join();
    m_parser.Close();
    m_fillQueue.Clear();
    m_runQueue.Clear();
}

void ScenarioReadAhead::Join() {
    if (m_thread.joinable()) m_thread.join();
    // The worker cannot log: what went wrong is reported here, on the main thread.
    for (const std::string& notice : m_parser.TakeNotices()) Debug::DebugManager::Log(notice);
}

}  // namespace Scenario
