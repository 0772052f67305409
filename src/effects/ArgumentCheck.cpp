#include "effects/ArgumentCheck.h"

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
    value = std::atoi(token.c_str());
    if (value >= low && value <= high) return true;
    LogArgumentError(message);
    return false;
}

void LogArgumentError(const char* message) {
    Debug::DebugManager::Log(Utility::Utf8ToString(message));
}

}  // namespace Effects
