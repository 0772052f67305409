// The small argument language of the effects that take several values: values separated by
// ";", trimmed, with runs of separators counting as one, numbers read as atoi reads them. A
// value out of range is reported in the debug log with the effect's own message.
#pragma once

#include <string>
#include <vector>

namespace Effects {

std::vector<std::string> SplitArguments(const std::string& argument);

// The number `token` starts with (0 when none, as atoi reads it; held at the int range's ends)
// into `value`; false, with the UTF-8 message logged, when it is outside low..high.
bool ReadInRange(const std::string& token, int low, int high, const char* message, int& value);

// Logs a UTF-8 message as the debug log's line.
void LogArgumentError(const char* message);

}  // namespace Effects
