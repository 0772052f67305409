/*
 * Builds a script's path from the scenario folder and opens it as packed or loose, according to
 * the pack setting.
 */
#include "scenario/ScriptFile.h"

#include "io/FileManager.h"
#include "setting/SettingManager.h"

namespace Scenario {

std::string GetScriptPath(const std::string& scriptName) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // Example: "ch01" gives the scenario folder's path followed by "ch01.ts".
    return files ? files->GetPath(IO::FileManager::Scenario) + scriptName + ".ts" : std::string();
}

bool OpenScript(IO::StdioFileMediator& file, const std::string& scriptName) {
    // Closing first means a failed open never leaves the previous script open.
    file.Close();
    const std::string path = GetScriptPath(scriptName);
    if (path.empty()) return false;
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // Without settings the script is read as a loose file.
    const bool packed = settings && settings->m_systemSetting.pack == 2;
    if (file.Open(packed ? IO::StdioFileMediator::Packed : IO::StdioFileMediator::Loose, path))
        return true;
    file.Close();
    return false;
}

}  // namespace Scenario
