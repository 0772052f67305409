#include "scenes/ScenarioScene.h"

#include "io/StdioFileMediator.h"
#include "objects/TextBox.h"
#include "scenario/ScriptFile.h"
#include "variable/PlayData.h"

namespace Scenes {

ScenarioScene::ScenarioScene() { m_conductor.m_scene = this; }

ScenarioScene::~ScenarioScene() = default;

void ScenarioScene::Finalize() {
    m_conductor.m_readAhead.Stop();
    for (auto& [name, box] : m_textBoxes) box->Finalize();
    m_textBoxes.clear();
    Scene::Finalize();
}

Objects::TextBox* ScenarioScene::GetCurrentTextBox() const {
    const auto found = m_textBoxes.find(m_currentTextBoxName);
    return found != m_textBoxes.end() ? found->second.get() : nullptr;
}

std::string ScenarioScene::GetCurrentTextBoxName() const {
    const Objects::TextBox* box = GetCurrentTextBox();
    return box ? box->m_name : std::string();
}

void ScenarioScene::ResetPlayState() {
    m_conductor.m_stateId = Scenario::ScenarioConductor::kNoState;
    for (auto& [name, box] : m_textBoxes) box->Clear();
    m_conductor.m_clearPending = 0;
    m_conductor.m_mode = Scenario::ScenarioConductor::kNormal;
}

int ScenarioScene::GetResumeLine(const std::string& scriptName, int line) {
    if (line <= 0) return line;
    IO::StdioFileMediator file;
    if (!Scenario::OpenScript(file, scriptName)) return line;
    std::string text;
    for (int read = 0; read < line; ++read) {
        if (!file.ReadString(text)) return line;  // the script is shorter than the saved line
    }
    return text.starts_with("<voice") ? line - 1 : line;
}

void ScenarioScene::ResumeFromPlayData() {
    m_movableCamera.Reset();
    m_movableCamera.UpdateMove();
    m_movableCamera.UpdateZoom();
    m_conductor.m_readAhead.Stop();
    m_conductor.m_stateId = Scenario::ScenarioConductor::kNoState;
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    if (!play) return;
    const int line = GetResumeLine(play->scriptName, play->scriptLine);
    if (!m_conductor.m_readAhead.Start(play->scriptName, line)) return;
    m_conductor.m_scenarioName = play->scriptName;
    m_conductor.m_stateId = Scenario::ScenarioConductor::kPlaying;
}

}  // namespace Scenes
