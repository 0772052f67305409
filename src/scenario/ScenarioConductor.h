// Runs one scenario on the play scene, which holds it by value and drives it once per frame:
// the script reader with its read-ahead worker and two queues, the executor with the delayed
// commands, the table of wait states and the choice lists. Each frame the due delayed
// commands run, then the current wait state is updated in the variant of the play mode; its
// result, the id of the next state, takes effect with Exit and Enter at once. Script
// commands return the same ids, so a command decides which wait follows it. The conductor
// draws an indicator layout for the auto, skip and jump modes.
//
// The play mode and the id of the current wait state are also read by the message windows,
// the accessories and the place caption; the message window writes the time its voice
// ended, from which the auto mode counts its delay. Main thread only, apart from the
// read-ahead worker (see ScenarioReadAhead).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "input/IMouseListener.h"
#include "objects/LayoutObject.h"
#include "scenario/ScenarioExecutor.h"
#include "scenario/ScenarioReadAhead.h"

namespace Objects {
class SelectObject;
}
namespace Scenes {
class ScenarioScene;
}

namespace Scenario {

class IScenarioState;

class ScenarioConductor {
public:
    enum Mode : std::int32_t {
        kNormal = 0,
        kAuto = 1,
        kSkipRead = 2,
        kSkipAll = 3,
        kJump = 4,
    };
    enum StateId : std::int32_t {
        kNoState = 0,
        kPlaying = 1,
        kKeyWait = 2,
        kTimeWait = 3,
        kSelect = 4,
        kTextWait = 5,
        kTextBoxWait = 6,
        kEffectWait = 7,
        kSceneWait = 8,
    };
    static constexpr const char* kDefaultSelectStyle = "normal";

    // Loads the three mode indicators named by the settings, makes the eight states and the
    // "normal" choice list.
    ScenarioConductor();
    // Stop: the worker is joined before anything it uses goes.
    virtual ~ScenarioConductor();
    ScenarioConductor(const ScenarioConductor&) = delete;
    ScenarioConductor& operator=(const ScenarioConductor&) = delete;

    // The first choice list of a style stays; a later one is dropped.
    void AddSelectObject(const std::string& style, std::unique_ptr<Objects::SelectObject> object);
    // The choice list of the current select style, or null.
    Objects::SelectObject* GetSelectObject() const;
    // The state of an id, or null (0 and unknown ids have none).
    IScenarioState* GetState(int id) const;

    // One frame: the due delayed commands, then the current state's step in the variant of
    // the mode; nothing while no state is current. One step a frame: a wait code returned in
    // the step takes effect from the next frame (the new state's Enter runs in this one).
    void Update();
    // The indicator of the mode, while the play scene is the current scene.
    void DrawModeIndicator();

    // Starts a script at its first line, the current window to be cleared at the first step,
    // outside any select-item block. False, with the reader's log line and the conductor
    // stopped (no state), when the script cannot be opened.
    bool Start(const std::string& scriptName);
    // The same from a line, keeping the clear request as it is.
    bool StartAt(const std::string& scriptName, int line);
    // Joins the worker, closes the script, empties both queues; no state, outside any
    // select-item block, if result 0. The mode, the current state's Exit and the delayed
    // commands are left alone.
    void Stop();
    // Stop, for a script that cannot go on (a jump or a choice to a missing target): the play
    // stays on its page, and saving and loading remain the player's ways on.
    void StopWhereItIs();
    bool IsStoppedWhereItIs() const { return m_stoppedWhereItIs; }
    // Swaps in the block read ahead and starts reading the next one.
    void StartParseThread();
    // Sees each element before it runs or is delayed. At the first element of a line that
    // begins the page's resume point (a speaker, "monologue" or "textboxtype" line, or the
    // first text of a page none of those opened), the play scene keeps the play as it stands
    // there, before the line's commands: saves and backlog entries of the page store that,
    // and their load runs the page's commands again from there. Not while jumping.
    void OnElement(const Element& element);
    // For a load that starts on the voice line before its page: of line `line` only the voice
    // runs, the other commands written there having run before the save. Until the next start.
    void ReplayOnlyVoiceOf(int line) { m_voiceOnlyLine = line; }
    // Whether the element is to run: all but the commands beside that voice.
    bool IsReplayed(const Element& element) const {
        return element.line != m_voiceOnlyLine || element.name == "voice";
    }

    // The play scene's input, handed to the current state.
    void ForwardLeftButtonDown(const Input::Point& position);
    void ForwardLeftButtonUp(const Input::Point& position);
    void ForwardRightButtonDown(const Input::Point& position);
    void ForwardRightButtonUp(const Input::Point& position);
    void ForwardWheel(int delta);
    void ForwardMouseMove(const Input::Point& position);
    void ForwardKeyDown(int key);
    void ForwardKeyUp(int key);

    // Skipping or jumping: waits end at once and nothing is shown slowly.
    bool IsSkipping() const { return m_mode >= kSkipRead && m_mode <= kJump; }

    std::int32_t m_mode = kNormal;
    std::int32_t m_stateId = kNoState;
    std::uint32_t m_waitStart = 0;  // milliseconds clock; 0 for none
    std::int32_t m_waitTime = 0;    // milliseconds; 0 for none
    std::string m_scenarioName;
    std::int32_t m_clearPending = 0;
    std::int32_t m_inSelectItem = 0;
    std::int32_t m_ifResult = 0;
    Scenes::ScenarioScene* m_scene = nullptr;
    // When the voice bound to the current page ended (milliseconds clock); the auto mode
    // counts its delay from here or from the wait start, whichever came later.
    std::uint32_t m_voiceEndTime = 0;
    // The script being read, with its read-ahead worker; joined before the conductor goes.
    ScenarioReadAhead m_readAhead;
    // The delayed commands, saved and restored with every play.
    ScenarioExecutor m_executor{this};
    std::map<int, std::unique_ptr<IScenarioState>> m_states;
    std::map<std::string, std::unique_ptr<Objects::SelectObject>> m_selectObjects;
    Objects::LayoutObject m_autoIndicator;
    Objects::LayoutObject m_skipIndicator;
    Objects::LayoutObject m_jumpIndicator;
    std::string m_selectStyle = kDefaultSelectStyle;

private:
    void CreateStates();
    // Whether the line whose first element was just taken opens the page's resume point; the
    // rest of the line is still queued (the reader queues whole lines).
    bool OpensResumePoint(const Element& first) const;
    // One step of a state in the variant of the mode, then the change of state it asks for.
    void Step(IScenarioState& state);
    // Ends a jump that went idle or stopped at a page: no choice lies ahead.
    void EndStrandedJump();
    // The script's name for the conductor, the play data and every message window, which
    // read marks, the history and skipping go by. Set here, on the main thread, and never by
    // the worker.
    void SetScenarioName(const std::string& scriptName);
    // The current state with the play scene, when there are both.
    template <typename Call>
    void Forward(Call call);

    bool m_stoppedWhereItIs = false;
    // The line whose first element OnElement saw last; -1 after a start.
    int m_startedLine = -1;
    // The voice line a load started on; -1 for none.
    int m_voiceOnlyLine = -1;
};

}  // namespace Scenario
