/*
 * Holds the one debug window, opens it only while SystemSetting.debugWindow is on, and passes
 * frame-loop passes and log lines on to it.
 */
#include "debug/DebugManager.h"

#include "setting/SettingManager.h"

namespace Debug {
namespace {

bool DebugWindowSetting() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    return settings && settings->m_systemSetting.debugWindow != 0;
}

}  // namespace

DebugManager::DebugManager() = default;
DebugManager::~DebugManager() = default;

void DebugManager::OpenDialog(Platform::Window* owner, DebugDlg::VariableSource system,
                              DebugDlg::VariableSource play) {
    if (!DebugWindowSetting()) return;
    m_dialog = DebugDlg::Create(owner, std::move(system), std::move(play));
}

void DebugManager::OnIdle() {
    if (!m_dialog) return;
    // A closed window is destroyed here, on the next pass, rather than inside its own event
    // handler.
    if (m_dialog->IsClosed())
        m_dialog.reset();
    else
        m_dialog->OnIdle();
}

void DebugManager::Log(const std::string& text) {
    const DebugManager* manager = GetInstance();
    // The setting is read again on every call, so turning it off stops logging even while the
    // window stays open.
    if (manager && manager->m_dialog && !manager->m_dialog->IsClosed() && DebugWindowSetting())
        manager->m_dialog->AddLog(text);
}

}  // namespace Debug
