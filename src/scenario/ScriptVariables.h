// How scripts name integer variables: a name is looked up in the play variables first, then
// in the system variables. Both managers only change names they already hold, so nothing a
// script writes can add a row that a later load would not read back. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Scenario {

// Which manager holds a script's variable name.
enum class VariableOwner { None, Play, System };

VariableOwner FindVariableOwner(const std::string& name);
// The value of the play or else the system variable; none when neither holds the name.
std::optional<int> FindVariableValue(const std::string& name);
// Stores into the manager that holds the name; nothing for VariableOwner::None.
void SetVariableValue(VariableOwner owner, const std::string& name, int value);

// A sum kept inside the int range, for values a script adds up.
int ClampToInt(std::int64_t value);

}  // namespace Scenario
