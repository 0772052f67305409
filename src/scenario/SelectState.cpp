#include "scenario/SelectState.h"

#include "objects/SelectObject.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {

void SelectState::Enter(Scenes::ScenarioScene& scene) {
    m_selectObject = scene.m_conductor.GetSelectObject();
}

void SelectState::Exit(Scenes::ScenarioScene&) {
    if (m_selectObject) m_selectObject->Finalize();
}

int SelectState::Update(Scenes::ScenarioScene&) {
    if (m_selectObject) m_selectObject->Update();
    return kSelect;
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

void SelectState::OnKeyDown(Scenes::ScenarioScene&, int key) {
    if (m_selectObject) m_selectObject->OnKeyDown(key);
}

}  // namespace Scenario
