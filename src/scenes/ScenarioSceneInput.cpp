// The play scene's input: an open tip box takes the next click, wheel turn or key to close;
// during a jump the pointer does nothing; a click or key during auto or skip only stops it.
// Everything else goes to the conductor's wait state, and the click window's buttons get
// the pointer while the window is visible. One click or key acts at most once a frame: the
// handlers test the input manager's flag and clear it when they consume the event.
#include <utility>

#include "input/InputManager.h"
#include "objects/TextBox.h"
#include "scenes/ScenarioScene.h"

namespace Scenes {
namespace {

using Conductor = Scenario::ScenarioConductor;

}  // namespace

bool ScenarioScene::IsInputAvailable() {
    const Input::InputManager* input = Input::InputManager::GetInstance();
    return !input || input->m_inputAvailable != 0;
}

void ScenarioScene::ConsumeInput() {
    if (Input::InputManager* input = Input::InputManager::GetInstance())
        input->m_inputAvailable = 0;
}

void ScenarioScene::OnLeftButtonDown(const Input::Point& position) {
    if (IsTipsBoxOpen() || m_conductor.m_mode == Conductor::kJump) return;
    m_pressStoppedMode = StopAutoSkip();
    if (IsInputAvailable()) m_conductor.ForwardLeftButtonDown(position);
    if (m_eventGraphicClick.m_visible == 1) m_eventGraphicClick.OnLeftButtonDown(position);
}

void ScenarioScene::OnLeftButtonUp(const Input::Point& position) {
    if (m_conductor.m_mode == Conductor::kJump) return;
    if (std::exchange(m_pressStoppedMode, false)) {
        ConsumeInput();
        return;
    }
    if (IsTipsBoxOpen()) m_tipsBox.Close();  // consumes the click
    if (!IsInputAvailable()) return;
    if (Objects::TextBox* box = GetCurrentTextBox()) {
        if (const Objects::TextBox::TipLink* link = box->HitTestTipLink(position)) {
            m_tipsBox.Show(link->word);
            ConsumeInput();
            return;
        }
    }
    ReopenTextWindow();
    if (!IsInputAvailable()) return;
    m_conductor.ForwardLeftButtonUp(position);
    if (!IsInputAvailable()) return;
    if (m_eventGraphicClick.m_visible == 1) m_eventGraphicClick.OnLeftButtonUp(position);
}

void ScenarioScene::OnRightButtonDown(const Input::Point& position) {
    if (IsTipsBoxOpen()) m_tipsBox.Close();
    if (m_conductor.m_mode == Conductor::kJump || !IsInputAvailable()) return;
    StopAutoSkip();
    if (!IsInputAvailable()) return;
    ToggleTextWindow();
    m_conductor.ForwardRightButtonDown(position);
}

void ScenarioScene::OnRightButtonUp(const Input::Point& position) {
    if (IsTipsBoxOpen()) return;
    if (m_windowEnabled != 0) {
        const Objects::TextBox* box = GetCurrentTextBox();
        if (box && box->m_name != "monologue" && box->m_name != "history") {
            CloseTextWindow();
            return;
        }
    }
    m_conductor.ForwardRightButtonUp(position);
}

void ScenarioScene::OnWheel(int delta) {
    if (IsTipsBoxOpen()) m_tipsBox.Close();
    if (IsInputAvailable()) m_conductor.ForwardWheel(delta);
}

void ScenarioScene::OnMouseMove(const Input::Point& position) {
    if (IsTipsBoxOpen() || m_conductor.m_mode == Conductor::kJump) return;
    m_conductor.ForwardMouseMove(position);
    if (m_eventGraphicClick.m_visible == 1) m_eventGraphicClick.OnMouseMove(position);
}

void ScenarioScene::OnKeyDown(int key) {
    if (IsTipsBoxOpen()) m_tipsBox.Close();
    StopAutoSkip();
    if (IsInputAvailable()) m_conductor.ForwardKeyDown(key);
}

void ScenarioScene::OnKeyUp(int key) {
    if (!IsTipsBoxOpen()) m_conductor.ForwardKeyUp(key);
}

// ---- Mode buttons and parts ------------------------------------------------------------------

bool ScenarioScene::StopAutoSkip() {
    const int state = m_conductor.m_stateId;
    if (state == Conductor::kSelect || state == Conductor::kSceneWait) return false;
    const int mode = m_conductor.m_mode;
    if (mode != Conductor::kAuto && mode != Conductor::kSkipRead && mode != Conductor::kSkipAll)
        return false;
    m_conductor.m_mode = Conductor::kNormal;
    ConsumeInput();
    ReleaseModeButtons();
    return true;
}

void ScenarioScene::ReleaseModeButtons() {
    if (Objects::TextBox* box = GetCurrentTextBox()) {
        box->ResetAutoButton();
        box->ResetSkipButton();
    }
    SetNormalPartsVisible(1);
    SetSkipPartsVisible(0);
    SetAutoPartsVisible(0);
}

void ScenarioScene::SetNormalPartsVisible(int flag) {
    for (auto& [name, box] : m_textBoxes) box->SetPartsVisible("_normal", flag);
}

void ScenarioScene::SetSkipPartsVisible(int flag) {
    for (auto& [name, box] : m_textBoxes) box->SetPartsVisible("_skip", flag);
}

void ScenarioScene::SetAutoPartsVisible(int flag) {
    for (auto& [name, box] : m_textBoxes) box->SetPartsVisible("_auto", flag);
}

}  // namespace Scenes
