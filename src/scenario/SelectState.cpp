/*
 * Runs the choice state over the play scene's collected case items. Enter hands their texts and
 * enabled flags to the conductor's select object and opens the default window; Update feeds that
 * object until it reports done; ApplyChoice then turns its focus into a restart of the script.
 * ApplyChoice runs Exit itself, which gives the mode buttons back and clears the PlayData jumpOff
 * flag that Enter set. Mouse input goes to the window's base handling first and then to the list,
 * while keys go to the list alone.
 */
#include "scenario/SelectState.h"

#include <string>
#include <vector>

#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "objects/QuenvaleTextBox.h"
#include "objects/SelectObject.h"
#include "scenario/BlockSearcher.h"
#include "scenario/ScenarioConductor.h"
#include "scenario/ScriptVariables.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/VariableManager.h"

namespace Scenario {
namespace {

// The three buttons that Update turns off on every frame and that Exit turns back on.
constexpr const char* kModeButtons[] = {Scenes::ScenarioScene::kSkipButton,
                                        Scenes::ScenarioScene::kAutoButton,
                                        Scenes::ScenarioScene::kJumpButton};

// A null window, or a window without the named button, is passed over silently, so callers need
// not check either.
void SetButtonEnabled(Objects::TextBox* box, const char* name, int enabled) {
    if (!box) return;
    if (Controls::Button* button = box->FindButton(name)) button->m_enabled = enabled;
}

// Enter sets this to 1 and Exit sets it to 0; without PlayData nothing is written.
void SetJumpUsed(int used) {
    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) play->jumpOff = used;
}

// The variable's value plus the points, stored in it and in the target affection; the
// game's window shows it. A name the play variables do not hold stores nothing.
void AddAffection(Scenes::ScenarioScene& scene, const Scenes::ScenarioScene::CaseItem& item) {
    Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    // The sum is taken in 64 bits and clamped, so a stored value near the int limit plus its
    // points stops at the limit instead of wrapping.
    const int value = ClampToInt(
        static_cast<std::int64_t>(Variable::GetIntVariable(item.name, variables)) + item.point);
    if (variables) {
        variables->SetInt(item.name, value);
        variables->SetInt(Utility::Utf8ToString(SelectState::kTargetAffection), value);
    }
    // The new value is shown only when the current window is a QuenvaleTextBox.
    if (auto* box = dynamic_cast<Objects::QuenvaleTextBox*>(scene.GetCurrentTextBox()))
        box->SetAffection(value, 1, 1);
}

}  // namespace

void SelectState::Enter(Scenes::ScenarioScene& scene) {
    std::vector<std::string> texts;
    std::vector<int> enabled;
    // Each choice becomes its value, or "value;argument" when it has an argument: value "Go" with
    // argument "2" gives "Go;2". The enabled list stays parallel to texts, index for index.
    for (const Scenes::ScenarioScene::CaseItem& item : scene.m_caseItems) {
        texts.push_back(item.argument.empty() ? item.value : item.value + ";" + item.argument);
        enabled.push_back(item.enabled);
    }
    m_selectObject = scene.m_conductor.GetSelectObject();
    if (m_selectObject) m_selectObject->Show(texts, static_cast<int>(texts.size()), enabled);
    // The list always uses the default window, whichever window the script used last.
    scene.m_currentTextBoxName = Scenes::ScenarioScene::kDefaultTextBoxName;
    Objects::TextBox* box = scene.GetCurrentTextBox();
    // A window that is already opening or shown is left alone, so it is not sent back into its
    // opening state.
    if (box && box->m_state != Objects::TextBox::kOpening &&
        box->m_state != Objects::TextBox::kShown)
        box->ChangeState(Objects::TextBox::kOpening);
    SetJumpUsed(1);
}

void SelectState::Exit(Scenes::ScenarioScene& scene) {
    if (m_selectObject) m_selectObject->Finalize();
    scene.ClearCaseItems();
    Objects::TextBox* box = scene.GetCurrentTextBox();
    // Skip and auto always come back on; jump follows the preference's jumpmode and stays off when
    // there is no Preference.
    SetButtonEnabled(box, Scenes::ScenarioScene::kSkipButton, 1);
    SetButtonEnabled(box, Scenes::ScenarioScene::kAutoButton, 1);
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    SetButtonEnabled(box, Scenes::ScenarioScene::kJumpButton,
                     preference ? preference->jumpmode : 0);
    SetJumpUsed(0);
}

int SelectState::Update(Scenes::ScenarioScene& scene) {
    // This runs on every frame, so the buttons stay off for as long as the list is open.
    for (const char* name : kModeButtons) SetButtonEnabled(scene.GetCurrentTextBox(), name, 0);
    // Without a select object there is nothing to wait for: ApplyChoice sees focus -1 and takes
    // the nothing-chosen path at once.
    if (!m_selectObject) {
        ApplyChoice(scene);
        return kPlaying;
    }
    m_selectObject->Update();
    if (!m_selectObject->IsDone()) return kSelect;
    ApplyChoice(scene);
    return kPlaying;
}

void SelectState::ApplyChoice(Scenes::ScenarioScene& scene) {
    ScenarioConductor& conductor = scene.m_conductor;
    Variable::PlayData* play = Variable::PlayData::GetInstance();
    // The script name is a copy, so it still names the scenario after Exit and StartAt have run.
    const std::string script = conductor.m_scenarioName;
    const int index = m_selectObject ? m_selectObject->m_focus : -1;
    // A list with no enabled choice closes with nothing chosen: the script goes on after it.
    if (index < 0 || index >= static_cast<int>(scene.m_caseItems.size())) {
        Debug::DebugManager::Log("select: nothing chosen (" + std::to_string(index) + ")\n");
        if (Objects::TextBox* box = scene.GetCurrentTextBox()) box->Clear();
        Exit(scene);
        if (play) play->inSelectItem = 0;
        return;
    }
    const Scenes::ScenarioScene::CaseItem item = scene.m_caseItems[static_cast<std::size_t>(index)];
    int line = 0;
    // The block is looked up as a label of kind "block" in the current script; Search returns 0
    // when it does not find it and otherwise sets line. An empty block skips the search and leaves
    // line at 0.
    if (!item.block.empty() && BlockSearcher().Search(script, item.block, line, "block", 0) == 0) {
        // As a jump to a missing label: the scenario stops where it is, the game stays.
        LogCommand("select", "ジャンプ先が見つかりません。", script + " " + item.block);
        if (Objects::TextBox* box = scene.GetCurrentTextBox()) box->Clear();
        Exit(scene);
        conductor.StopWhereItIs();
        if (play) play->inSelectItem = 0;
        return;
    }
    // Points are added only when the item names a variable; otherwise the variables and the
    // window's display stay as they are.
    if (!item.name.empty()) AddAffection(scene, item);
    if (Objects::TextBox* box = scene.GetCurrentTextBox()) box->Clear();
    scene.ClearCaseItems();
    Exit(scene);
    conductor.StartAt(script, line);
    // The conductor compares its step's result with this id, so that the change to Playing
    // still runs this state's Exit and Playing's Enter.
    conductor.m_stateId = kSelect;
    // PlayData gets the same script and line as the conductor, so its record matches where play
    // now runs.
    if (play) {
        play->scriptName = script;
        play->scriptLine = line;
        play->inSelectItem = 0;
    }
    // The choice and its points are made: a save from here on resumes after them.
    scene.RecordResumePoint(line);
}

void SelectState::Draw(Scenes::ScenarioScene&) {
    if (m_selectObject) m_selectObject->Draw();
}

void SelectState::OnLeftButtonDown(Scenes::ScenarioScene& scene, const Input::Point& position) {
    BoxInputState::OnLeftButtonDown(scene, position);
    if (m_selectObject) m_selectObject->OnLeftButtonDown(position);
}

void SelectState::OnLeftButtonUp(Scenes::ScenarioScene& scene, const Input::Point& position) {
    BoxInputState::OnLeftButtonUp(scene, position);
    if (m_selectObject) m_selectObject->OnLeftButtonUp(position);
}

void SelectState::OnMouseMove(Scenes::ScenarioScene& scene, const Input::Point& position) {
    BoxInputState::OnMouseMove(scene, position);
    if (m_selectObject) m_selectObject->OnMouseMove(position);
}

// Keys skip BoxInputState and go only to the list.
void SelectState::OnKeyDown(Scenes::ScenarioScene&, int key) {
    if (m_selectObject) m_selectObject->OnKeyDown(key);
}

}  // namespace Scenario
