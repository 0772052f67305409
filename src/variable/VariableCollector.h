// A name-keyed collection of variables, and the look-ups that work on either variable
// manager (system or play), both of which hold their integers in `intVariables`.
//
// Names are CP932 strings; the map orders them byte-wise, which for CP932 is the order of
// the multibyte comparison. A name is never empty, and adding never overwrites.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Variable {

template <typename T>
class VariableCollector {
public:
    bool Exists(const std::string& name) const { return !name.empty() && values.contains(name); }

    // Inserts a new name; false, with nothing changed, for an empty or present name.
    bool Add(const std::string& name, const T& value) {
        return !name.empty() && values.emplace(name, value).second;
    }

    // Changes a present name; false for an absent one.
    bool Set(const std::string& name, const T& value) {
        const auto it = values.find(name);
        if (it == values.end()) return false;
        it->second = value;
        return true;
    }

    // Writes the value of a present name into `value`; leaves it alone for an absent one.
    void Get(const std::string& name, T& value) const {
        if (const auto it = values.find(name); it != values.end()) value = it->second;
    }

    std::optional<T> Find(const std::string& name) const {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<T>(it->second);
    }

    std::vector<std::string> GetNames() const {
        std::vector<std::string> names;
        names.reserve(values.size());
        for (const auto& entry : values) names.push_back(entry.first);
        return names;
    }

    void Clear() { values.clear(); }

    std::map<std::string, T> values;
};

// Whether the manager (null counts as empty) has the integer variable.
template <typename Manager>
bool HasIntVariable(const std::string& name, const Manager* manager) {
    return manager && manager->intVariables.Exists(name);
}

// The integer variable's value, 0 when it or the manager is absent.
template <typename Manager>
int GetIntVariable(const std::string& name, const Manager* manager) {
    int value = 0;
    if (manager) manager->intVariables.Get(name, value);
    return value;
}

}  // namespace Variable
