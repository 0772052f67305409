/*
 * Drives scenario playback through a map of states keyed by wait code. Each frame Update calls the
 * current state's update method for the play mode and switches to the code it returns, calling
 * Exit on the old state and then Enter on the new one. Start, StartAt and Stop control the
 * read-ahead reader and reset the fields of each run. OnElement records a resume point on lines
 * that open a page. Input goes to the current state and, when the script was stopped where it is,
 * to its window. The select objects are kept by style, and the mode indicators are loaded from the
 * system settings.
 */
#include "scenario/ScenarioConductor.h"

#include "objects/LayoutLoader.h"
#include "objects/SelectObject.h"
#include "objects/TextBox.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandRules.h"
#include "scenario/EffectWaitState.h"
#include "scenario/KeyWaitState.h"
#include "scenario/PlayingState.h"
#include "scenario/ScenarioState.h"
#include "scenario/SceneWaitState.h"
#include "scenario/SelectState.h"
#include "scenario/TextBoxWaitState.h"
#include "scenario/TextWaitState.h"
#include "scenario/TimeWaitState.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

// Full opacity and reset accessories after loading, so the indicator starts fully drawn.
void LoadIndicator(Objects::LayoutObject& indicator, const std::string& layoutName) {
    Objects::LayoutLoader().Load(layoutName, indicator);
    indicator.m_opacity = 255;
    indicator.ResetAccessories();
}

// A script stopped where it is (such as by a jump to a missing block) has no state, but its
// window still takes the mouse, so that its save and load buttons can be pressed.
Objects::TextBox* StoppedWindow(const ScenarioConductor& conductor) {
    return conductor.m_stateId == ScenarioConductor::kNoState && conductor.IsStoppedWhereItIs() &&
                   conductor.m_scene
               ? BoxInputState::InputBox(*conductor.m_scene)
               : nullptr;
}

}  // namespace

// Without a settings manager the indicators are not loaded, but the states and the default select
// object are still created.
ScenarioConductor::ScenarioConductor() {
    if (const Setting::SettingManager* settings = Setting::SettingManager::GetInstance()) {
        const Setting::SystemSetting& system = settings->m_systemSetting;
        LoadIndicator(m_autoIndicator, system.autoMode);
        LoadIndicator(m_skipIndicator, system.skipMode);
        LoadIndicator(m_jumpIndicator, system.jumpMode);
    }
    CreateStates();
    AddSelectObject(kDefaultSelectStyle, std::make_unique<Objects::SelectObject>());
}

// The reader is stopped before the indicators and select objects are finalized.
ScenarioConductor::~ScenarioConductor() {
    Stop();
    m_autoIndicator.Finalize();
    m_skipIndicator.Finalize();
    m_jumpIndicator.Finalize();
    for (auto& [style, object] : m_selectObjects) object->Finalize();
}

void ScenarioConductor::CreateStates() {
    m_states.emplace(kPlaying, std::make_unique<PlayingState>());
    m_states.emplace(kKeyWait, std::make_unique<KeyWaitState>());
    m_states.emplace(kTimeWait, std::make_unique<TimeWaitState>());
    m_states.emplace(kSelect, std::make_unique<SelectState>());
    m_states.emplace(kTextWait, std::make_unique<TextWaitState>());
    m_states.emplace(kTextBoxWait, std::make_unique<TextBoxWaitState>());
    m_states.emplace(kEffectWait, std::make_unique<EffectWaitState>());
    m_states.emplace(kSceneWait, std::make_unique<SceneWaitState>());
}

void ScenarioConductor::AddSelectObject(const std::string& style,
                                        std::unique_ptr<Objects::SelectObject> object) {
    // A null object or a style already present is ignored; a refused object is destroyed with its
    // unique_ptr without being initialized.
    if (!object || m_selectObjects.contains(style)) return;
    object->Initialize();
    m_selectObjects.emplace(style, std::move(object));
}

Objects::SelectObject* ScenarioConductor::GetSelectObject() const {
    const auto found = m_selectObjects.find(m_selectStyle);
    // A style with no object gives null, so callers must check the result.
    return found != m_selectObjects.end() ? found->second.get() : nullptr;
}

IScenarioState* ScenarioConductor::GetState(int id) const {
    const auto found = m_states.find(id);
    // An id with no entry, such as kNoState, gives null, so no state runs for it.
    return found != m_states.end() ? found->second.get() : nullptr;
}

// ---- Frame -----------------------------------------------------------------------------------

void ScenarioConductor::Update() {
    IScenarioState* state = GetState(m_stateId);
    // With no state or no scene nothing runs, but a jump left with nothing to do is still ended.
    if (!state || !m_scene) {
        EndStrandedJump();
        return;
    }
    m_executor.UpdateWaitCommands();
    Step(*state);
    EndStrandedJump();
}

void ScenarioConductor::Step(IScenarioState& state) {
    Scenes::ScenarioScene& scene = *m_scene;
    int result = kNoState;
    // Auto uses UpdateAuto; both skip modes and jump use UpdateSkip, with jump drawing its own
    // indicator; normal mode uses Update.
    if (m_mode == kAuto) {
        m_autoIndicator.Update();
        result = state.UpdateAuto(scene);
    } else if (m_mode == kSkipRead || m_mode == kSkipAll) {
        m_skipIndicator.Update();
        result = state.UpdateSkip(scene);
    } else if (m_mode == kJump) {
        m_jumpIndicator.Update();
        result = state.UpdateSkip(scene);
    } else {
        result = state.Update(scene);
    }
    // A command of the step may have changed the id itself: compare with what it is now.
    if (result != m_stateId) {
        if (IScenarioState* leaving = GetState(m_stateId)) leaving->Exit(scene);
        if (IScenarioState* entering = GetState(result)) entering->Enter(scene);
        // When the script runs out, PlayingState returns kNoState: PlayingState's Exit runs, no
        // Enter runs because there is no state for that id, and from the next frame Update only
        // checks for a stranded jump.
        m_stateId = result;
    }
}

void ScenarioConductor::EndStrandedJump() {
    // A jump runs to the next choice; with none ahead it would leave the player in front of
    // a black screen that ignores every click.
    if (m_mode != kJump || !m_scene || (GetState(m_stateId) && m_stateId != kTextWait)) return;
    m_scene->EndJump();
    m_mode = kNormal;
}

void ScenarioConductor::DrawModeIndicator() {
    if (m_mode == kNormal) return;
    const Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance();
    // Not while a screen is pushed over the play scene.
    if (!scenes || !dynamic_cast<Scenes::ScenarioScene*>(scenes->GetCurrentScene())) return;
    if (m_mode == kAuto)
        m_autoIndicator.Draw();
    else if (m_mode == kJump)
        m_jumpIndicator.Draw();
    else if (m_mode == kSkipRead || m_mode == kSkipAll)
        m_skipIndicator.Draw();
}

// ---- Starting and stopping -------------------------------------------------------------------

bool ScenarioConductor::Start(const std::string& scriptName) {
    if (!StartAt(scriptName, 0)) return false;
    // A fresh start also has the window cleared and leaves any select-item block; StartAt on its
    // own, as used for a resumed line, does neither.
    m_clearPending = 1;
    m_inSelectItem = 0;
    return true;
}

bool ScenarioConductor::StartAt(const std::string& scriptName, int line) {
    // Stopping first means a start that fails leaves the conductor in kNoState.
    Stop();
    // The reader has logged a script it cannot open; the conductor stays stopped, rather
    // than playing an empty queue for ever.
    if (!m_readAhead.Start(scriptName, line)) return false;
    // This is compared before SetScenarioName overwrites the stored name.
    const bool otherScript = scriptName != m_scenarioName;
    SetScenarioName(scriptName);
    // The windows' read mark is a line of the script they played: in another script it would
    // name some other page. Until a line opens a page, it is the opening line before the start,
    // as on a load.
    if (otherScript && m_scene) {
        AlreadyReadTextManager* marks = AlreadyReadTextManager::GetInstance();
        // Without the read-mark manager every window's mark becomes -1.
        const int mark = marks ? marks->FindPageLine(scriptName, line) : -1;
        for (auto& [name, box] : m_scene->m_textBoxes) box->m_line = mark;
    }
    // The playing state is set without calling its Enter, which does nothing.
    m_stateId = kPlaying;
    return true;
}

void ScenarioConductor::Stop() {
    m_readAhead.Stop();
    // Reset to -1 so that the first element of the next run is never taken for a line already
    // started.
    m_startedLine = -1;
    m_voiceOnlyLine = -1;
    m_stateId = kNoState;
    m_inSelectItem = 0;
    m_ifResult = 0;
    m_stoppedWhereItIs = false;
}

void ScenarioConductor::StopWhereItIs() {
    Stop();
    m_stoppedWhereItIs = true;
}

void ScenarioConductor::StartParseThread() { m_readAhead.StartParseThread(); }

void ScenarioConductor::OnElement(const Element& element) {
    // Only the first element of each line is looked at; the later elements of that line return
    // here.
    if (element.line == m_startedLine) return;
    m_startedLine = element.line;
    // No resume points are recorded while jumping.
    if (m_scene && m_mode != kJump && OpensResumePoint(element))
        m_scene->RecordResumePoint(element.line);
}

bool ScenarioConductor::OpensResumePoint(const Element& first) const {
    const Objects::TextBox* box = m_scene ? m_scene->GetCurrentTextBox() : nullptr;
    const bool pageOpen = box && box->m_pageLineSet != 0;
    const ElementCollector& queue = m_readAhead.GetRunQueue();
    const Element* element = &first;
    // Looks at the first element, then at queued elements by peeking, while they are on the same
    // line. A "letter" opens a page only when the current window has no page line set, and a
    // speaker line sets one.
    for (std::size_t next = 0; element && element->line == first.line;
         element = queue.Peek(next++)) {
        if (OpensPage(element->name) || (element->name == "letter" && !pageOpen)) return true;
    }
    return false;
}

void ScenarioConductor::SetScenarioName(const std::string& scriptName) {
    m_scenarioName = scriptName;
    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) play->scriptName = scriptName;
    if (!m_scene) return;
    // Every window gets the script name, not only the current one.
    for (auto& [name, box] : m_scene->m_textBoxes) box->m_scriptName = scriptName;
}

// ---- Input -----------------------------------------------------------------------------------

template <typename Call>
void ScenarioConductor::Forward(Call call) {
    IScenarioState* state = GetState(m_stateId);
    // Input is dropped when there is no state or no scene.
    if (state && m_scene) call(*state, *m_scene);
}

void ScenarioConductor::ForwardLeftButtonDown(const Input::Point& position) {
    // A stopped window is only found in kNoState, where Forward finds no state, so exactly one of
    // the two calls acts on the press.
    if (Objects::TextBox* window = StoppedWindow(*this)) window->m_box.OnLeftButtonDown(position);
    Forward([&](IScenarioState& state, auto& scene) { state.OnLeftButtonDown(scene, position); });
}

void ScenarioConductor::ForwardLeftButtonUp(const Input::Point& position) {
    if (Objects::TextBox* window = StoppedWindow(*this)) window->m_box.OnLeftButtonUp(position);
    Forward([&](IScenarioState& state, auto& scene) { state.OnLeftButtonUp(scene, position); });
}

// Right buttons, the wheel and keys have no stopped-window path, so they are ignored after
// StopWhereItIs.
void ScenarioConductor::ForwardRightButtonDown(const Input::Point& position) {
    Forward([&](IScenarioState& state, auto& scene) { state.OnRightButtonDown(scene, position); });
}

void ScenarioConductor::ForwardRightButtonUp(const Input::Point& position) {
    Forward([&](IScenarioState& state, auto& scene) { state.OnRightButtonUp(scene, position); });
}

void ScenarioConductor::ForwardWheel(int delta) {
    Forward([&](IScenarioState& state, auto& scene) { state.OnWheel(scene, delta); });
}

void ScenarioConductor::ForwardMouseMove(const Input::Point& position) {
    if (Objects::TextBox* window = StoppedWindow(*this)) window->m_box.OnMouseMove(position);
    Forward([&](IScenarioState& state, auto& scene) { state.OnMouseMove(scene, position); });
}

void ScenarioConductor::ForwardKeyDown(int key) {
    Forward([&](IScenarioState& state, auto& scene) { state.OnKeyDown(scene, key); });
}

void ScenarioConductor::ForwardKeyUp(int key) {
    Forward([&](IScenarioState& state, auto& scene) { state.OnKeyUp(scene, key); });
}

}  // namespace Scenario
