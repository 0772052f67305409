// What the game database says about event pictures, for the screens that show them: the
// pages of an event (eventgraphicclick_info), the click regions of a page
// (eventgraphicclick_rect) and whether every picture of the gallery (special_eventgraphic)
// has been seen. The event-picture screen of play, the "eventgraphic" command and the
// gallery's viewer all read them here. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Scenes::EventGraphicTables {

// One image of a page; a page may be made of several.
struct Page {
    std::string eventName;
    std::string imageFile;  // under the texture folder's "Event\"
    int order = 0;          // the page, from 0
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Region {
    std::string eventName;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string sound;  // a voice name

    // Left and top edges inside, right and bottom outside.
    bool Contains(int pointX, int pointY) const {
        return pointX >= x && pointX < x + width && pointY >= y && pointY < y + height;
    }
};

// The event's page images in page order; nothing when the statement cannot be prepared.
std::optional<std::vector<Page>> ReadPages(const std::string& eventName);
// How many pages the event has (0 without rows); nothing when it cannot be asked.
std::optional<int> CountPages(const std::string& eventName);
// The regions of one page in row order, however many; nothing when the statement cannot be
// prepared.
std::optional<std::vector<Region>> ReadRegions(const std::string& eventName, int page);
// The first region containing the point; null when none.
const Region* FindRegion(const std::vector<Region>& regions, int pointX, int pointY);
// The first image file of a page (empty without one); nothing when it cannot be asked.
std::optional<std::string> ReadImageFile(const std::string& eventName, int page);
// Whether every picture of the gallery other than "all02" has a system variable of at least
// 1 (true for an empty table); false when the table cannot be read.
bool IsEveryGalleryPictureSeen();

}  // namespace Scenes::EventGraphicTables
