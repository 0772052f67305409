// The registry of event pictures, keyed by event name, that marks a picture as seen in the
// gallery's system variables when the scenario shows it. It starts empty; the scenario's
// image command reports every image it shows. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "utility/Singleton.h"

namespace GameData {

class EventGraphicManager : public Utility::Singleton<EventGraphicManager> {
public:
    // What the registry keeps of one picture of an event.
    struct Entry {
        virtual ~Entry() = default;
    };

    EventGraphicManager() = default;
    ~EventGraphicManager() override = default;

    void Register(const std::string& eventName, std::unique_ptr<Entry> entry);
    // For "<event>.png" of a registered event whose system variable is 0, sets it to 1.
    void MarkSeen(const std::string& imageName);
    void Clear() { m_events.clear(); }

private:
    std::map<std::string, std::vector<std::unique_ptr<Entry>>> m_events;
};

}  // namespace GameData
