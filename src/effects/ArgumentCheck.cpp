#include "effects/ArgumentCheck.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "debug/DebugManager.h"
#include "utility/TextConversion.h"

namespace Effects {

std::vector<std::string> SplitArguments(const std::string& argument) {
    std::vector<std::string> tokens;
    Utility::SplitString(tokens, argument, ";");
    return tokens;
}

bool ReadInRange(const std::string& token, int low, int high, const char* message, int& value) {
    // atoi's reading, with values past the int range held at its ends instead of undefined.
    const long read = std::strtol(token.c_str(), nullptr, 10);
    value = static_cast<int>(std::clamp<long>(read, INT_MIN, INT_MAX));
    if (value >= low && value <= high) return true;
    LogArgumentError(message);
    return false;
}

void LogArgumentError(const char* message) {
    Debug::DebugManager::Log(Utility::Utf8ToString(message));
}

}  // namespace Effects
