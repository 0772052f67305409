// The engine's one diagnostic output: every subsystem reports failures and traces here.
// Lines are kept only while the debug window is on; otherwise they are dropped at once.
#pragma once

#include <string>

#include "utility/Singleton.h"

namespace Debug {

class DebugManager : public Utility::Singleton<DebugManager> {
public:
    DebugManager() = default;

    // Appends one line to the debug window; dropped when there is no manager or window.
    static void Log(const std::string& text);
};

}  // namespace Debug
