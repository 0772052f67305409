// Name registries: scene classes, script commands and effects make themselves known by name
// during static initialisation, before any service exists, and the service that owns each
// kind takes the records once at start-up.
//
// The records stay in the process: a registration appends (name, factory) in registration
// order; `TakeRecords` hands them over in that order and empties the registry, so they are
// read exactly once. When a name is registered twice, the first registration wins
// (`FirstOfEachName`); for commands the later factory is never called.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Utility {

// `Kind` tells registries apart (scene classes, commands, effects); `Factory` is what each
// record carries.
template <typename Kind, typename Factory>
class NameRegistry {
public:
    using Record = std::pair<std::string, Factory>;

    // Runs from static initialisers: the storage is a function-local static, so it exists
    // whichever translation unit registers first.
    static void AppendRecord(std::string name, Factory factory) {
        Records().emplace_back(std::move(name), std::move(factory));
    }

    // Every record, in registration order; the registry is empty afterwards.
    static std::vector<Record> TakeRecords() { return std::exchange(Records(), {}); }

private:
    static std::vector<Record>& Records() {
        static std::vector<Record> records;
        return records;
    }
};

// The records without the later ones of a name already seen, in order.
template <typename Record>
std::vector<Record> FirstOfEachName(std::vector<Record> records) {
    std::set<std::string> seen;
    std::vector<Record> first;
    for (Record& record : records)
        if (seen.insert(record.first).second) first.push_back(std::move(record));
    return first;
}

}  // namespace Utility
