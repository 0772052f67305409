// Where scripts live: the scenario folder's name + ".ts", read from the packed archives when
// SystemSetting.pack is 2 and as a loose file otherwise. Shared by everything that reads a
// script by name, so that all of them see the same file.
#pragma once

#include <string>

#include "io/StdioFileMediator.h"

namespace Scenario {

// The engine path of a script; empty without a file manager.
std::string GetScriptPath(const std::string& scriptName);
// Opens the script in `file` at its first line; false, with nothing open, when it cannot be
// opened. Logs nothing: callers decide whether a missing script is worth a line.
bool OpenScript(IO::StdioFileMediator& file, const std::string& scriptName);

}  // namespace Scenario
