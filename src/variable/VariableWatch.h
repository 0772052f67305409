// What the debug window's watched rows read of a variable manager's integers. The manager
// is looked up at every call, so the source stays safe while managers come and go.
#pragma once

#include "debug/DebugDlg.h"
#include "variable/VariableCollector.h"

namespace Variable {

template <typename Manager>
DebugDlg::VariableSource WatchIntVariables() {
    return {
        [] {
            const Manager* manager = Manager::GetInstance();
            return manager ? manager->intVariables.GetNames() : std::vector<std::string>();
        },
        [](const std::string& name) -> std::optional<int> {
            const Manager* manager = Manager::GetInstance();
            return manager ? manager->intVariables.Find(name) : std::nullopt;
        },
    };
}

}  // namespace Variable
