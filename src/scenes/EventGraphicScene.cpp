/*
 * Shows one page of an event picture, built from the rows that EventGraphicTables returns for the
 * event. Setup loads the layout, reads every row and the page count, makes the close button call
 * Back, and shows the first requested page. ShowPage makes a board for each image row of the page,
 * reads that page's click regions, works out up to three scroll positions and starts at the centre
 * one. m_scrollPositions, m_scrollIndex and m_axis are shared by ShowPage, which sets them, and
 * FindRegion, which uses them to turn a screen point into page coordinates. In click mode, a click
 * on a region plays that region's sound on the voice channel.
 */
#include "scenes/EventGraphicScene.h"

#include <algorithm>
#include <memory>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "objects/LayoutLoader.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    EventGraphicScene::kClassName, [] { return std::make_unique<EventGraphicScene>(); });

// Log lines name the screen by its layout.
constexpr const char* kLogTag = "EventGraphicScene";
// Hidden in click mode; the close button is shown.
constexpr const char* kViewButtons[] = {"sp_graphic_click_icon", "sp_graphic_click_up",
                                        "sp_graphic_click_down", "sp_graphic_click_left",
                                        "sp_graphic_click_right"};

// A rectangle whose right and bottom are exclusive: right is x plus width.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

}  // namespace

// ReadInfoRows must run before ShowPage, because ShowPage refuses every page while m_pageCount is
// still 0.
void EventGraphicScene::Setup(const std::string& eventName, int display) {
    SetDefaultView();
    Objects::LayoutLoader().Load(kLayout, m_layout);
    m_layout.m_visible = 1;
    m_layout.m_opacity = 255;
    BindSystemButtons();
    ReadInfoRows(eventName);
    if (auto* close = dynamic_cast<Controls::Button*>(m_layout.FindPart(kCloseButton))) {
        close->m_mode = Controls::Button::kEnlargeMode;
        close->AddHandler(Controls::EventClick, Controls::MakeHandler<Scene>(this, &Scene::Back));
    }
    ShowPage(display);
}

void EventGraphicScene::ReadInfoRows(const std::string& eventName) {
    // When the tables return nothing, the rows are empty and the count is 0, so ShowPage returns
    // at once for any page.
    m_infoRows = EventGraphicTables::ReadPages(eventName).value_or(std::vector<InfoRow>{});
    m_pageCount = EventGraphicTables::CountPages(eventName).value_or(0);
}

void EventGraphicScene::ShowPage(int page) {
    // A page out of range leaves the current page and its images as they are.
    if (page < 0 || page >= m_pageCount) return;
    m_images.clear();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // Takes the event name from the last row of the page. It stays empty when the page has no
    // rows, and it is then passed to ReadRegions as it is.
    std::string eventName;
    for (const InfoRow& row : m_infoRows) {
        if (row.order != page) continue;
        eventName = row.eventName;
        // A row whose file name is refused still sets eventName, but no board is made for it.
        if (!Scenario::IsAcceptedFileName(kLogTag, row.imageFile) || !boards || !files) continue;
        Image image{Objects::BoardPtr(boards->CreateBoardWithImage(
                        row.width, row.height,
                        files->GetPath(IO::FileManager::Texture) + "Event\\" + row.imageFile)),
                    row.x, row.y};
        // An image that fails to load is dropped; the others keep their own positions.
        if (!image.board || !image.board->m_quad) continue;
        image.board->SetSourcePosition(0, 0);
        m_images.push_back(std::move(image));
    }
    m_page = page;
    ReadRegions(eventName, page);
    ComputeScroll();
    ShowButtonsForMode();
    // Each page opens at the centre position, index 1.
    m_scrollIndex = 1;
    const Offset centre = m_scrollPositions[1];
    // The offset moves only along the axis that scrolls; kFits gives {0, 0}.
    m_offset = m_axis == kWide   ? Offset{centre.x, 0}
               : m_axis == kTall ? Offset{0, centre.y}
                                 : Offset{};
}

void EventGraphicScene::ReadRegions(const std::string& eventName, int page) {
    m_regions.clear();
    auto rows = EventGraphicTables::ReadRegions(eventName, page);
    if (!rows) return;
    // A region reaching beyond the page's images is most likely an author's slip: a line for
    // the author, and the region answers where the rows put it.
    Box picture{};
    // The first row of the page seeds the box. A page with no rows keeps {0, 0, 0, 0}, so every
    // region on it is logged.
    bool first = true;
    for (const InfoRow& row : m_infoRows) {
        if (row.order != page) continue;
        const Box box{row.x, row.y, row.x + row.width, row.y + row.height};
        picture =
            first ? box
                  : Box{std::min(picture.left, box.left), std::min(picture.top, box.top),
                        std::max(picture.right, box.right), std::max(picture.bottom, box.bottom)};
        first = false;
    }
    for (const ClickRegion& region : *rows) {
        // For example, with a box from 0 to 1600 across, a region at x = 1500 with width 200 ends
        // at 1700 and is logged.
        if (region.x < picture.left || region.y < picture.top ||
            region.x + region.width > picture.right || region.y + region.height > picture.bottom)
            Scenario::LogCommand(kLogTag, "クリック領域が画像の外にあります。", region.sound);
    }
    // Regions are kept whether or not they were logged.
    m_regions = std::move(*rows);
}

// For example, with a 1024 x 576 window and images spanning x 0 to 1600 and y 0 to 576, left and
// top stay 0. The positions are then {0, 0}, {-288, 0} and {-576, 0}, and the axis is kWide. Index
// 0 shows the left edge, 1 the centre and 2 the right edge.
void EventGraphicScene::ComputeScroll() {
    if (m_images.empty()) return;
    if (m_images.size() == 1) {
        // A single image is never scrolled, whatever its size.
        m_axis = kFits;
        m_scrollIndex = 1;
        std::fill(std::begin(m_scrollPositions), std::end(m_scrollPositions), Offset{});
        return;
    }
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // Without settings the window counts as 0 x 0, so any image with a positive width makes the
    // page kWide.
    const int width = settings ? settings->m_systemSetting.window.size.width : 0;
    const int height = settings ? settings->m_systemSetting.window.size.height : 0;
    int right = m_images.front().x;
    int bottom = m_images.front().y;
    // left and top start at 0, so they can only go negative, which happens only for images placed
    // above or left of the origin.
    int left = 0;
    int top = 0;
    for (const Image& image : m_images) {
        right = std::max(right, image.x + image.board->m_quad->m_width);
        bottom = std::max(bottom, image.y + image.board->m_quad->m_height);
        left = std::min(left, image.x);
        top = std::min(top, image.y);
    }
    m_scrollPositions[0] = {left, top};
    m_scrollPositions[1] = {(right - width - left) / -2, (bottom - height - top) / -2};
    m_scrollPositions[2] = {width - right, height - bottom};
    // Width is tested first, so a page that is both too wide and too tall scrolls only across.
    m_axis = width < right ? kWide : height < bottom ? kTall : kFits;
}

void EventGraphicScene::SetMode(int mode) {
    // Setting the current mode again returns early, so a sound that is playing goes on.
    if (mode == m_mode) return;
    m_mode = mode;
    ShowButtonsForMode();
    // Any change of mode stops the region sound.
    StopSound();
}

void EventGraphicScene::ShowButtonsForMode() {
    // The close button is shown in every mode.
    if (Objects::Object* close = m_layout.FindPart(kCloseButton)) close->m_visible = 1;
    for (const char* name : kViewButtons)
        if (Objects::Object* part = m_layout.FindPart(name))
            part->m_visible = m_mode == kClickMode ? 0 : 1;
}

void EventGraphicScene::StopSound() {
    // The name is cleared after unloading, so a second call does nothing.
    if (m_playingSound.empty()) return;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->Unload(m_playingSound);
    m_playingSound.clear();
}

void EventGraphicScene::Update() {
    for (Image& image : m_images) {
        // Board positions are recomputed every frame from each row's position plus m_offset, so a
        // change to the offset shows on the next Update.
        image.board->m_x = image.x + m_offset.x;
        image.board->m_y = image.y + m_offset.y;
    }
    m_layout.Update();
}

void EventGraphicScene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    // The images are drawn before the layout, so the buttons appear on top of them.
    for (Image& image : m_images) image.board->Draw();
    m_layout.Draw();
}

const EventGraphicScene::ClickRegion* EventGraphicScene::FindRegion(
    const Input::Point& position) const {
    // Only the scrolling axis is shifted, which turns the screen point into the page's own
    // coordinates before the table lookup.
    const Offset scroll = m_scrollPositions[m_scrollIndex];
    const int shiftX = m_axis == kWide ? scroll.x : 0;
    const int shiftY = m_axis == kTall ? scroll.y : 0;
    return EventGraphicTables::FindRegion(m_regions, position.x - shiftX, position.y - shiftY);
}

bool EventGraphicScene::IsOverButton(const Input::Point& position) const {
    // The close button counts as well. A button only blocks the click when it is visible, so
    // hidden view buttons do not.
    std::vector<const char*> names(std::begin(kViewButtons), std::end(kViewButtons));
    names.push_back(kCloseButton);
    for (const char* name : names) {
        auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(name));
        if (button && button->m_visible == 1 && button->HitTest(position.x, position.y))
            return true;
    }
    return false;
}

void EventGraphicScene::OnLeftButtonUp(const Input::Point& position) {
    m_layout.OnLeftButtonUp(position);
    // A click on a visible button never reaches a region beneath it, and clicks outside click mode
    // are ignored.
    if (IsOverButton(position) || m_mode != kClickMode) return;
    const ClickRegion* region = FindRegion(position);
    if (!region) return;
    // Any earlier sound is stopped first, so clicking the same region again restarts its sound.
    StopSound();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->Load(region->sound, kVoiceChannel, false, true);
        sounds->Play(region->sound, false);
    }
    // Kept so that StopSound can unload this sound on a mode change, on the next click or in
    // Finalize.
    m_playingSound = region->sound;
}

void EventGraphicScene::OnMouseMove(const Input::Point& position) {
    m_layout.OnMouseMove(position);
    // The hand cursor is requested only in click mode, and only over a region.
    if (m_mode == kClickMode && FindRegion(position))
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
}

void EventGraphicScene::Finalize() {
    Scene::Finalize();
    m_infoRows.clear();
    m_regions.clear();
    m_images.clear();
    StopSound();
}

}  // namespace Scenes
