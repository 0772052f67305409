// The yes/no dialog and the notices: opening one, handing its answer to the current scene, the
// quit question a close asks, and the input an open dialog takes from the scene.
#include <string_view>
#include <utility>

#include "app/MainFrame.h"
#include "app/TesselApp.h"
#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "objects/Dialog.h"
#include "platform/system.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"

namespace Scenes {

std::string SceneManager::WithLineBreaks(std::string text, std::string_view lineBreak) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos;
         at = text.find("\\n", at + lineBreak.size()))
        text.replace(at, 2, lineBreak);
    return text;
}

void SceneManager::ShowDialog(const std::string& id, const std::string& text) {
    OpenDialog(id, text, false);
}

void SceneManager::ShowNotice(const std::string& id, const std::string& text) {
    OpenDialog(id, text, true);
}

void SceneManager::OpenDialog(const std::string& id, const std::string& text, bool notice) {
    CloseDialog();  // dropped unanswered
    m_dialog = std::make_unique<Objects::Dialog>();
    m_dialogText = WithLineBreaks(text, "\n");
    Objects::Dialog& dialog = *m_dialog;
    if (notice)
        dialog.ShowNotice(id, WithLineBreaks(text, "<br>"));
    else
        dialog.Show(id, WithLineBreaks(text, "<br>"));
    // Declining over the title screen rebuilds the title.
    if (Scene* title = m_currentScene; title && title->m_className == kTitleSceneName) {
        dialog.m_returnToTitle = [this, title] {
            if (m_currentScene == title) GoToTitleScene(title);
        };
    }
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    const Setting::SystemSetting* system = settings ? &settings->m_systemSetting : nullptr;
    if (system && !system->dialogSe.empty() && m_soundManager) {
        m_soundManager->Load(system->dialogSe, 1, false, true);
        m_soundManager->Play(system->dialogSe, false);
    }
}

void SceneManager::CloseDialog() {
    if (!m_dialog) return;
    m_dialog->m_result = Objects::Dialog::kOpen;
    m_dialog->Finalize();
    m_dialog.reset();
}

void SceneManager::UpdateDialog() {
    if (m_dialog->m_result == Objects::Dialog::kOpen && !m_dialog->m_waiting &&
        !m_dialog->HasItsButtons())
        AskInSystemBox();
    m_dialog->Update();
    HandDialogAnswer();
}

void SceneManager::AskInSystemBox() {
    Objects::Dialog& dialog = *m_dialog;
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    Debug::DebugManager::Log("dialog(" + dialog.m_identifier + "): layout \"" +
                             (settings ? settings->m_dialogueSetting.object : std::string()) +
                             "\" lacks its buttons; asked in the system's box\n");
    const std::string title = settings ? settings->m_systemSetting.window.title : std::string();
    if (dialog.m_notice) {
        // Closed by the system's end, the notice is still unread: the end tells it.
        if (Platform::ShowMessageBox(title, m_dialogText, Platform::MessageBoxIcon::Warning))
            dialog.Choose(Objects::Dialog::kYes);
        return;
    }
    const bool yes = Platform::AskYesNo(title, m_dialogText, Platform::MessageBoxIcon::Information);
    dialog.Choose(yes ? Objects::Dialog::kYes : Objects::Dialog::kNo);
}

void SceneManager::HandDialogAnswer() {
    if (!m_dialog || m_dialog->m_result == Objects::Dialog::kOpen) return;
    const std::string id = m_dialog->m_identifier;
    const int result = m_dialog->m_result;
    // Taken out before the answer goes out: however the handler ends, it is heard once.
    std::unique_ptr<Objects::Dialog> answered = std::move(m_dialog);
    answered->Finalize();
    answered.reset();
    if (m_currentScene) m_currentScene->OnDialogResult(id, result);
    // A question the handler asks under another id stays open; one under the same id is
    // taken for the question just answered and closes with it.
    if (m_dialog && m_dialog->m_identifier == id) CloseDialog();
    if (m_quitWaiting && !m_dialog) AskQuit();
}

void SceneManager::RequestQuit() { m_quitRequested = true; }

void SceneManager::AskQuit() {
    if (m_dialog && (m_dialog->Settle() || m_dialog->m_notice)) {
        m_quitWaiting = true;
        HandDialogAnswer();
        return;
    }
    m_quitWaiting = false;
    // The answer just handed on may have been a yes to quitting.
    const CMainFrame* frame = CTesselApp::GetMainFrame();
    if (m_currentScene && !(frame && frame->m_closeAllowed)) m_currentScene->ConfirmQuit(nullptr);
}

// ---- Input -----------------------------------------------------------------------------------

namespace {

// The open dialog, else the current scene, else nobody.
template <typename Call>
void RouteMouse(Objects::Dialog* dialog, Scene* scene, Call call) {
    if (dialog)
        call(static_cast<Input::IMouseListener&>(*dialog));
    else if (scene)
        call(static_cast<Input::IMouseListener&>(*scene));
}

}  // namespace

void SceneManager::OnLeftButtonDown(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnLeftButtonDown(position); });
}

void SceneManager::OnLeftButtonUp(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnLeftButtonUp(position); });
}

void SceneManager::OnRightButtonDown(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnRightButtonDown(position); });
}

void SceneManager::OnRightButtonUp(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnRightButtonUp(position); });
}

void SceneManager::OnWheel(int delta) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnWheel(delta); });
}

void SceneManager::OnMouseMove(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnMouseMove(position); });
}

void SceneManager::OnKeyDown(int key) {
    if (m_currentScene) m_currentScene->OnKeyDown(key);
}

void SceneManager::OnKeyUp(int key) {
    if (m_currentScene) m_currentScene->OnKeyUp(key);
}

}  // namespace Scenes
