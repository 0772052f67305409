/*
 * Builds and runs one gallery thumbnail from a layout. Setup loads the layout, then reads the
 * unlock state from the event's system variable (for the complete entry, from the picture table),
 * sets the new mark, loads the thumbnail image and writes the picture number. CheckComplete must
 * run before LoadThumbnail and HitTest, because both read m_unlocked. A click writes the seen
 * value back to the same variable, which hides the new mark, and then fires the click event.
 */
#include "scenes/game/EventGraphicItem.h"

#include <cstdio>
#include <optional>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "input/MouseDecorater.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "scenario/StageCommandSupport.h"
#include "scenes/EventGraphicTables.h"
#include "sqlite/PreparedStatement.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {
namespace {

constexpr const char* kLogTag = "SpecialGraphicScene";
constexpr const char* kThumbnailFolder = "Event\\thumbnail\\";
// The digit cells (u, v) in the image of the number parts.
constexpr int kDigitCells[10][2] = {{80, 0},  {91, 0},  {102, 0},  {113, 0},  {124, 0},
                                    {80, 15}, {91, 15}, {102, 15}, {113, 15}, {124, 15}};
constexpr const char* kDigitParts[] = {"cg_no100", "cg_no10", "cg_no1"};

Variable::SystemVariableManager* System() { return Variable::SystemVariableManager::GetInstance(); }

// Whether every picture of the gallery (not the movies, not "complete") is unlocked; true
// when the table has none or cannot be read.
bool AreAllPicturesUnlocked() {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    // The query skips rows whose is_movie is 1 and the complete row itself. The loop stops at the
    // first name whose variable is still 0.
    const auto query = databases ? databases->m_gameData.Prepare(
                                       "SELECT event_name FROM special_eventgraphic where not "
                                       "is_movie = 1 and not event_name = 'complete'")
                                 : nullptr;
    if (!query) return true;
    while (query->Step()) {
        std::string name;
        query->ColumnText(0, name);
        if (Variable::GetIntVariable(name, System()) == 0) return false;
    }
    return true;
}

}  // namespace

void EventGraphicItem::Setup(int movie, const std::string& eventName, int number) {
    // Only movies 0 and 1 have layouts of their own. Any other movie number falls back to the
    // picture layout and, being a movie, gets no number.
    const bool ownMovieLayout = movie != 0 && (number == 0 || number == 1);
    Objects::LayoutLoader().Load(ownMovieLayout ? kMovieLayouts[number] : kPictureLayout, m_layout);
    m_visible = 1;
    m_opacity = 255;
    m_layout.m_visible = 1;
    m_layout.m_opacity = 255;
    m_movie = movie;
    m_eventName = eventName;
    CheckComplete();
    UpdateNewMarker();
    LoadThumbnail();
    m_name = eventName;
    if (movie == 0) SetNumber(number);
}

int EventGraphicItem::EventValue() const { return Variable::GetIntVariable(m_eventName, System()); }

void EventGraphicItem::CheckComplete() {
    // Any event other than complete, or a complete that is already set, takes its unlock state
    // straight from its variable.
    if (m_eventName != kCompleteEvent || EventValue() != 0) {
        m_unlocked = EventValue() != 0 ? 1 : 0;
        return;
    }
    // The first visit that finds every picture unlocked makes "complete" new.
    m_unlocked = AreAllPicturesUnlocked() ? 1 : 0;
    // Writing 1 here makes EventValue 1 at once, so UpdateNewMarker, which Setup calls next, shows
    // the new mark on this first visit.
    if (Variable::SystemVariableManager* system = System()) system->SetInt(m_eventName, m_unlocked);
}

void EventGraphicItem::UpdateNewMarker() {
    // Only the value 1 shows the mark. Both 0 and kSeen (2) hide it.
    if (Objects::Object* mark = m_layout.FindPart("new")) mark->m_visible = EventValue() == 1;
}

void EventGraphicItem::LoadThumbnail() {
    auto* thumbnail = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart("thumbnail"));
    if (!thumbnail) return;
    if (!m_unlocked) {
        thumbnail->m_visible = 0;
        return;
    }
    std::string image;
    // Movies and complete use <event>.png. Pictures take the image file of row 0 from the tables,
    // and show nothing when the tables have none.
    if (m_movie != 0 || m_eventName == kCompleteEvent) {
        image = m_eventName + ".png";
    } else if (std::optional<std::string> file =
                   EventGraphicTables::ReadImageFile(m_eventName, 0)) {
        image = *file;
    } else {
        return;
    }
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    if (!boards || !files || !Scenario::IsAcceptedFileName(kLogTag, image)) return;
    // The board takes the size of the thumbnail part's own board and is read from the thumbnail
    // subfolder of the texture path. reset replaces any quad the part held before.
    thumbnail->m_quad.reset(boards->CreateBoardWithImage(
        thumbnail->m_board.width, thumbnail->m_board.height,
        files->GetPath(IO::FileManager::Texture) + kThumbnailFolder + image));
}

void EventGraphicItem::SetNumber(int number) {
    char text[16];
    // The number is zero-padded to three digits. For example, 7 gives "007": cg_no100 and cg_no10
    // take cell (80, 0) and cg_no1 takes cell (102, 15). A number above 999 uses only its first
    // three characters.
    std::snprintf(text, sizeof text, "%03d", number);
    for (int i = 0; i < 3; ++i) {
        auto* digit = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kDigitParts[i]));
        const int value = text[i] - '0';
        // A digit part without a quad, or a character that is not a digit (such as the minus sign
        // of a negative number), is left as it was.
        if (!digit || !digit->m_quad || value < 0 || value > 9) continue;
        digit->m_quad->SetSourcePosition(kDigitCells[value][0], kDigitCells[value][1]);
    }
}

void EventGraphicItem::DrawWith(const Drawing::Matrix* parent) {
    // The item's position is copied to the layout on each draw, so moving the item moves its
    // layout.
    m_layout.m_x = m_x;
    m_layout.m_y = m_y;
    m_layout.DrawWith(parent);
}

bool EventGraphicItem::HitTest(int x, int y) {
    Objects::Object* base = m_layout.FindPart("base");
    if (!m_unlocked || !base) return false;
    // The hit box starts at the truncated item position and has the base part's width and height.
    // Left and top edges are inside; right and bottom edges are outside.
    const int left = Objects::TruncateToInt(m_x);
    const int top = Objects::TruncateToInt(m_y);
    return x >= left && x < left + base->GetWidth() && y >= top && y < top + base->GetHeight();
}

void EventGraphicItem::OnLeftButtonUp(const Input::Point& position) {
    if (!HitTest(position.x, position.y)) return;
    // kSeen is stored before UpdateNewMarker runs, so the new mark disappears on the same click.
    if (Variable::SystemVariableManager* system = System()) system->SetInt(m_eventName, kSeen);
    UpdateNewMarker();
    FireEvent(Controls::EventClick);
}

void EventGraphicItem::OnMouseMove(const Input::Point& position) {
    if (HitTest(position.x, position.y))
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
}

}  // namespace Scenes
