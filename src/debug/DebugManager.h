// The engine's one diagnostic output: every subsystem reports failures and traces here.
//
// Lines are kept only while the setting "debugWindow" is on and the debug window exists;
// otherwise they are dropped at once (one test per call). There is no log file and no
// console output. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "debug/DebugDlg.h"
#include "utility/Singleton.h"

namespace Platform {
class Window;
}

namespace Debug {

class DebugManager : public Utility::Singleton<DebugManager> {
public:
    DebugManager();
    ~DebugManager() override;

    // Opens the window beside `owner` when SystemSetting.debugWindow is on.
    void OpenDialog(Platform::Window* owner, DebugDlg::VariableSource system = {},
                    DebugDlg::VariableSource play = {});
    // The window, or null when there is none (setting off, or closed by the user).
    DebugDlg* GetDialog() const { return m_dialog.get(); }
    void CloseDialog() { m_dialog.reset(); }
    // Frame-loop pass: lets the window refresh and redraw, and forgets it once closed.
    void OnIdle();

    // Appends one line to the debug window; dropped without a manager, window or setting.
    static void Log(const std::string& text);

private:
    std::unique_ptr<DebugDlg> m_dialog;
};

}  // namespace Debug
