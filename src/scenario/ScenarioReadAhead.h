// The reader with its read-ahead worker and its two queues: the executor drains the run
// queue while the worker reads the next block into the fill queue. The play scene's
// conductor holds one and drives it from the main thread.
//
// One worker at a time: it is joined before the next one starts and before anything else
// touches the reader or the fill queue, and the queues change roles only on the main thread
// after the join. While it runs, the worker alone uses the reader and the fill queue; the
// main thread alone uses the run queue. No lock is needed.
#pragma once

#include <string>
#include <thread>

#include "scenario/ElementCollector.h"
#include "scenario/ScenarioParser.h"

namespace Scenario {

class ScenarioReadAhead {
public:
    ScenarioReadAhead() = default;
    virtual ~ScenarioReadAhead() { Stop(); }
    ScenarioReadAhead(const ScenarioReadAhead&) = delete;
    ScenarioReadAhead& operator=(const ScenarioReadAhead&) = delete;

    // Stops, opens the script, skips to `line`, reads the first block on this thread and
    // starts the worker on the second. False, with one log line and everything stopped,
    // when the script cannot be opened.
    bool Start(const std::string& scriptName, int line = 0);
    // Joins the worker, moves its block into the run queue and starts the next worker.
    // No worker starts once the script has ended, so calling this every frame at the end of
    // a script costs nothing.
    void StartParseThread();
    // Joins the worker, closes the script and empties both queues.
    void Stop();

    // Main thread only.
    ElementCollector& GetRunQueue() { return m_runQueue; }
    const ElementCollector& GetRunQueue() const { return m_runQueue; }
    // Whether a worker was started and not yet joined.
    bool IsWorkerStarted() const { return m_thread.joinable(); }
    // Whether more blocks may come: a worker is reading one, or the script is still open.
    // The worker is asked first: while it runs, the reader is its alone.
    bool IsReading() const { return m_thread.joinable() || m_parser.IsOpen(); }

private:
    void Join();

    ScenarioParser m_parser;
    ElementCollector m_fillQueue;
    ElementCollector m_runQueue;
    std::thread m_thread;
};

}  // namespace Scenario
