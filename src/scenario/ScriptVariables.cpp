/*
 * Resolves a script variable name to the manager that holds it, trying the play variables before
 * the system variables, and reads or writes through that owner. A name held by both managers
 * always resolves to the play copy.
 */
#include "scenario/ScriptVariables.h"

#include <algorithm>
#include <limits>

#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace Scenario {

VariableOwner FindVariableOwner(const std::string& name) {
    // This order decides which copy wins: a play variable hides a system one of the same name.
    if (Variable::HasIntVariable(name, Variable::VariableManager::GetInstance()))
        return VariableOwner::Play;
    if (Variable::HasIntVariable(name, Variable::SystemVariableManager::GetInstance()))
        return VariableOwner::System;
    return VariableOwner::None;
}

std::optional<int> FindVariableValue(const std::string& name) {
    switch (FindVariableOwner(name)) {
        case VariableOwner::Play:
            return Variable::GetIntVariable(name, Variable::VariableManager::GetInstance());
        case VariableOwner::System:
            return Variable::GetIntVariable(name, Variable::SystemVariableManager::GetInstance());
        // None falls out of the switch and yields nullopt.
        case VariableOwner::None:
            break;
    }
    return std::nullopt;
}

// An owner of None, or a missing manager, writes nothing.
void SetVariableValue(VariableOwner owner, const std::string& name, int value) {
    if (owner == VariableOwner::Play) {
        if (Variable::VariableManager* play = Variable::VariableManager::GetInstance())
            play->SetInt(name, value);
    } else if (owner == VariableOwner::System) {
        if (Variable::SystemVariableManager* system =
                Variable::SystemVariableManager::GetInstance())
            system->SetInt(name, value);
    }
}

// Example: INT_MAX + 1, summed as int64, stays INT_MAX; -3000000000 becomes INT_MIN.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace Scenario
