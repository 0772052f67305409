/*
 * Shows an event's pictures page by page, with the voices and sounds tied to regions of each page.
 * Open sets the view, loads and binds the layout, reads the event's page records and page count,
 * binds the page and click buttons, and shows page 0. ShowPage loads the page's picture from the
 * texture folder's Event subfolder along with its click regions, and returns to the opening scene
 * once the pages run out. The click button enters click mode, which stops the music; while it
 * lasts, clicks on a region play its sound on the voice channel. Right click or Back leave click
 * mode and replay the top music.
 */
#include "scenes/game/SpecialEventGraphicViewScene.h"

#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "scenario/StageCommandSupport.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    SpecialEventGraphicViewScene::kClassName, SpecialEventGraphicViewScene::Create);

constexpr const char* kLogTag = "SpecialEventGraphicViewScene";

// The hit polygons of the layout's round buttons, in screen pixels.
struct PolygonButton {
    const char* name;
    Input::Point points[4];
};
constexpr PolygonButton kPolygonButtons[] = {
    {"!_cgclick", {{912, 460}, {976, 460}, {976, 488}, {912, 488}}},
    {"!_title", {{954, 505}, {1015, 505}, {1015, 527}, {954, 527}}},
    {"!_back", {{925, 541}, {962, 541}, {962, 569}, {925, 569}}},
    {"!_quit", {{870, 503}, {930, 503}, {930, 530}, {870, 530}}},
};

// Null when the part is missing or is not a button.
Controls::Button* FindButton(const Objects::LayoutObject& layout, const char* name) {
    return dynamic_cast<Controls::Button*>(layout.FindPart(name));
}

void StopChannel(int channel) {
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->StopChannel(channel);
}

}  // namespace

std::unique_ptr<Scene> SpecialEventGraphicViewScene::Create() {
    return std::make_unique<SpecialEventGraphicViewScene>();
}

void SpecialEventGraphicViewScene::Open(const std::string& eventName) {
    // The steps run in order: the buttons need the layout, and ShowPage(0) needs the pages and the
    // page count.
    SetDefaultView();
    LoadShownLayout(kLayoutName);
    BindSystemButtons();
    LoadPages(eventName);
    CreateButtons();
    ShowPage(0);
}

void SpecialEventGraphicViewScene::Finalize() {
    Scene::Finalize();
    ClearPages();
    ClearClickRects();
    m_image.reset();
}

// ---- Pages -----------------------------------------------------------------------------------

void SpecialEventGraphicViewScene::LoadPages(const std::string& eventName) {
    // When reading fails, the pages and count are left as they were. The count is set only when
    // CountPages gives one, so it can differ from the number of records.
    auto pages = EventGraphicTables::ReadPages(eventName);
    if (!pages) return;
    m_pages = std::move(*pages);
    if (const auto count = EventGraphicTables::CountPages(eventName)) m_pageCount = *count;
}

void SpecialEventGraphicViewScene::LoadClickRects(const std::string& eventName, int page) {
    if (auto rects = EventGraphicTables::ReadRegions(eventName, page))
        m_clickRects = std::move(*rects);
}

// The old picture is dropped first, so a refused name or a failed load leaves the page without a
// picture.
void SpecialEventGraphicViewScene::LoadImage(const std::string& imageFile) {
    m_image.reset();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    if (!boards || !files || !Scenario::IsAcceptedFileName(kLogTag, imageFile)) return;
    m_image.reset(
        boards->CreateImageBoard(files->GetPath(IO::FileManager::Texture) + "Event\\" + imageFile));
}

void SpecialEventGraphicViewScene::ShowPage(int page) {
    // With 3 pages, ShowPage(3) leaves the viewer, and with a count of 0 the first ShowPage does.
    if (page >= m_pageCount) {
        // Before the push there is nothing to go back to: the viewer stays as it is.
        if (SceneManager* scenes = SceneManager::GetInstance(); scenes && m_returnScene)
            scenes->ReturnFromScene(this);
        return;
    }
    m_image.reset();
    std::string eventName;
    // Every record with this order loads in turn, so the last match decides the picture and the
    // event name. With no match there is no picture and the event name stays empty.
    for (const Page& record : m_pages) {
        if (record.order != page) continue;
        LoadImage(record.imageFile);
        eventName = record.eventName;
    }
    m_page = page;
    LoadClickRects(eventName, page);
    UpdatePageButtons();
}

void SpecialEventGraphicViewScene::UpdatePageButtons() {
    // With 3 pages, page 0 hides Back and page 2 hides Next.
    if (Objects::Object* back = m_layout.FindPart(kBackButton)) back->m_visible = m_page != 0;
    if (Objects::Object* next = m_layout.FindPart(kNextButton))
        next->m_visible = m_pageCount != m_page + 1;
}

void SpecialEventGraphicViewScene::OnBackButton(Controls::Control*) {
    if (m_page == 0) return;
    // The voice is stopped so that the previous page's voice does not go on over the new page.
    StopChannel(kVoiceChannel);
    ShowPage(m_page - 1);
    UpdatePageButtons();
}

void SpecialEventGraphicViewScene::OnNextButton(Controls::Control*) {
    if (m_pageCount == m_page + 1) return;
    StopChannel(kVoiceChannel);
    ShowPage(m_page + 1);
    UpdatePageButtons();
}

// ---- Buttons and click mode ------------------------------------------------------------------

void SpecialEventGraphicViewScene::CreateButtons() {
    const auto bind = [this](const char* name,
                             void (SpecialEventGraphicViewScene::*handler)(Controls::Control*)) {
        // Buttons missing from the layout are skipped.
        Controls::Button* button = FindButton(m_layout, name);
        if (!button) return;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
    };
    bind(kBackButton, &SpecialEventGraphicViewScene::OnBackButton);
    bind(kNextButton, &SpecialEventGraphicViewScene::OnNextButton);
    if (Controls::Button* click = FindButton(m_layout, kClickButton)) {
        // The click button is shown by `m_clickButtonShown` and gets its handler only when shown.
        click->m_visible = m_clickButtonShown;
        if (m_clickButtonShown) bind(kClickButton, &SpecialEventGraphicViewScene::OnCgClickButton);
    }
    for (const PolygonButton& polygon : kPolygonButtons)
        if (Controls::Button* button = FindButton(m_layout, polygon.name))
            button->m_hitRegion = std::make_unique<Controls::PolygonRegion>(polygon.points, 4);
}

void SpecialEventGraphicViewScene::OnCgClickButton(Controls::Control*) {
    // A second click while in click mode does nothing; the button is also disabled until click
    // mode ends.
    if (m_clickMode) return;
    m_clickMode = 1;
    if (Controls::Button* click = FindButton(m_layout, kClickButton)) click->m_enabled = 0;
    StopChannel(kMusicChannel);
}

void SpecialEventGraphicViewScene::LeaveClickMode() {
    m_clickMode = 0;
    if (Controls::Button* click = FindButton(m_layout, kClickButton)) click->m_enabled = 1;
    // The music that entering click mode stopped is started again with PlayTop.
    if (Audio::BgmManager* music = Audio::BgmManager::GetInstance()) music->PlayTop();
}

void SpecialEventGraphicViewScene::Back(Controls::Control* sender) {
    // In click mode, Back only leaves that mode; the viewer itself stays.
    if (m_clickMode) {
        LeaveClickMode();
        return;
    }
    StopChannel(kVoiceChannel);
    Scene::Back(sender);
}

const SpecialEventGraphicViewScene::ClickRect* SpecialEventGraphicViewScene::HitClickRect(
    const Input::Point& position) const {
    return EventGraphicTables::FindRegion(m_clickRects, position.x, position.y);
}

// ---- Input and drawing -----------------------------------------------------------------------

void SpecialEventGraphicViewScene::OnLeftButtonUp(const Input::Point& position) {
    if (m_clickMode) {
        if (const ClickRect* rect = HitClickRect(position)) {
            if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
                // The voice channel is unloaded before the new sound is loaded, so that the last
                // region's sound is cut off.
                sounds->UnloadChannel(kVoiceChannel);
                sounds->Load(rect->sound, kVoiceChannel, false, true);
                sounds->Play(rect->sound, false);
            }
        }
    }
    // The click still goes to the scene afterwards, so the layout's buttons keep working in click
    // mode.
    Scene::OnLeftButtonUp(position);
}

void SpecialEventGraphicViewScene::OnRightButtonUp(const Input::Point& position) {
    // In click mode the right click is used up here and the scene never sees it.
    if (m_clickMode) {
        LeaveClickMode();
        return;
    }
    Scene::OnRightButtonUp(position);
}

void SpecialEventGraphicViewScene::OnMouseMove(const Input::Point& position) {
    Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);
    // Hand is requested after Arrow whenever the pointer is over a region in click mode.
    if (m_clickMode && HitClickRect(position))
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    Scene::OnMouseMove(position);
}

void SpecialEventGraphicViewScene::DrawScene(Platform::GpuDevice* device) {
    // The camera first, so that the picture is drawn in this scene's view from the first frame.
    ApplyCamera(m_camera, device);
    // The picture is drawn under the layout.
    if (m_image) m_image->Draw();
    m_layout.Draw();
}

}  // namespace Scenes
