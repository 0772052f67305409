// "eventgraphic": shows a page of an event picture full-screen over the stage, marks it seen
// for the picture gallery and, when the page has clickable regions, offers the click window
// that opens the event-picture screen. The picture shown before it stays underneath on the
// lower event layer until the next one. Main thread only.
#pragma once

#include <string>

#include "scenario/ScriptCommand.h"

namespace Scenario {

class EventGraphicCommand : public ScriptCommand {
public:
    // "name" (required), "display" (required: the page, from 1), "button" ("off" keeps the
    // click window closed). Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // The image file of page `index` (from 0) of the event; empty when there is none.
    static std::string QueryImageFile(const std::string& eventName, int index);
    // Whether the page has clickable regions.
    static bool HasClickRects(const std::string& eventName, int index);
    // The current upper event picture moves to the lower layer under the new one, which fades
    // in; anything else on both event layers goes. Without a picture both layers are empty.
    static void ShowEventImage(Scenes::Scene* scene, const std::string& eventName, int index);
    // Once every gallery picture has been seen: the "all02" flag and its pop-up, once.
    static void CheckGalleryComplete();
};

}  // namespace Scenario
