// The speaker command "name": the element the line parser makes of a speaker line (a line
// that begins with "＠"), whose "value" is the rest of the line. Main thread only.
#pragma once

#include <string>

#include "scenario/ScriptCommand.h"

namespace Scenario {

class NameCommand : public ScriptCommand {
public:
    // The speaker as the reader leaves it on a speaker line: the player's given name is put
    // in here.
    static constexpr const char* kPlayerName = "%name%";

    // Opens the current window when it is closing or hidden, shows the speaker with the
    // player's name in place of "%name%" and makes the speaker line the page's line, where
    // a resumed game starts. Nothing while jumping. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // Every "%name%" of the text replaced by `playerName` in one pass from the left: the name
    // is inserted as plain letters and never searched again, so a name that holds "%name%"
    // itself, "<", "//" or "＠" shows as written.
    static std::string ReplacePlayerName(const std::string& text, const std::string& playerName);
};

}  // namespace Scenario
