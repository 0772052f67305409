#include "debug/DebugManager.h"

namespace Debug {

void DebugManager::Log(const std::string& text) {
    // The debug window arrives with the settings; until then every line is dropped.
    (void)text;
}

}  // namespace Debug
