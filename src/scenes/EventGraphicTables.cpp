/*
 * Answers the event-picture screens' questions from the game database's event-picture tables. Each
 * reader prepares one statement through PrepareForEvent, binds the event name (and the page where
 * needed), steps through the rows and copies columns into plain structs. An empty optional means
 * the question could not be asked, which callers can tell apart from an answer with no rows.
 * FindRegion works only on regions already read and never touches the database.
 */
#include "scenes/EventGraphicTables.h"

#include <memory>

#include "io/DataBaseManager.h"
#include "sqlite/PreparedStatement.h"
#include "variable/SystemVariableManager.h"

namespace Scenes::EventGraphicTables {
namespace {

constexpr const char* kAllSeenVariable = "all02";

std::unique_ptr<SQLite::PreparedStatement> Prepare(const char* sql) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    return databases ? databases->m_gameData.Prepare(sql) : nullptr;
}

// Null when there is no database manager, or when preparing the statement or binding the name to
// its first parameter fails; the caller binds any further parameters from the second on.
std::unique_ptr<SQLite::PreparedStatement> PrepareForEvent(const char* sql,
                                                           const std::string& eventName) {
    auto query = Prepare(sql);
    return query && query->BindText(1, eventName) ? std::move(query) : nullptr;
}

}  // namespace

std::optional<std::vector<Page>> ReadPages(const std::string& eventName) {
    const auto rows = PrepareForEvent(
        "select * from eventgraphicclick_info where eventname = ? order by display_order",
        eventName);
    if (!rows) return std::nullopt;
    std::vector<Page> pages;
    // Column 0 is not read; columns 1 to 7 are taken by position, so they must keep the table's
    // column order.
    while (rows->Step()) {
        Page page;
        rows->ColumnText(1, page.eventName);
        rows->ColumnText(2, page.imageFile);
        page.order = rows->ColumnInt(3);
        page.x = rows->ColumnInt(4);
        page.y = rows->ColumnInt(5);
        page.width = rows->ColumnInt(6);
        page.height = rows->ColumnInt(7);
        pages.push_back(std::move(page));
    }
    return pages;
}

std::optional<int> CountPages(const std::string& eventName) {
    // Distinct orders: an event whose images have orders 0, 0 and 1 has 2 pages, not 3.
    const auto count = PrepareForEvent(
        "SELECT count(distinct display_order) FROM eventgraphicclick_info where eventname = ?",
        eventName);
    if (!count) return std::nullopt;
    return count->Step() ? count->ColumnInt(0) : 0;
}

std::optional<std::vector<Region>> ReadRegions(const std::string& eventName, int page) {
    const auto rows = PrepareForEvent(
        "select * from eventgraphicclick_rect where event_name = ? and display_order = ?",
        eventName);
    // The event name is already bound as parameter 1, so the page goes to parameter 2.
    if (!rows || !rows->BindInt(2, page)) return std::nullopt;
    std::vector<Region> regions;
    while (rows->Step()) {
        Region region;
        rows->ColumnText(1, region.eventName);
        region.x = rows->ColumnInt(2);
        region.y = rows->ColumnInt(3);
        region.width = rows->ColumnInt(4);
        region.height = rows->ColumnInt(5);
        rows->ColumnText(6, region.sound);
        regions.push_back(std::move(region));
    }
    return regions;
}

// Overlapping regions resolve to the earliest in the vector. The pointer is into `regions` and
// stays valid only while that vector is not changed.
const Region* FindRegion(const std::vector<Region>& regions, int pointX, int pointY) {
    for (const Region& region : regions)
        if (region.Contains(pointX, pointY)) return &region;
    return nullptr;
}

std::optional<std::string> ReadImageFile(const std::string& eventName, int page) {
    const auto query = PrepareForEvent(
        "select imagefile from eventgraphicclick_info where eventname = ? and display_order = ?",
        eventName);
    if (!query || !query->BindInt(2, page)) return std::nullopt;
    std::string file;
    // Only the first row is read. With no ORDER BY, which of several images on one page comes
    // first depends on the database.
    if (query->Step()) query->ColumnText(0, file);
    return file;
}

bool IsEveryGalleryPictureSeen() {
    const auto query = Prepare("select event_name from special_eventgraphic");
    if (!query) return false;
    const Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    // The loop stops at the first unseen name, so the rest are not read.
    while (query->Step()) {
        std::string name;
        query->ColumnText(0, name);
        if (name != kAllSeenVariable && Variable::GetIntVariable(name, system) < 1) return false;
    }
    return true;
}

}  // namespace Scenes::EventGraphicTables
