#include "scenes/PlayDataParts.h"

#include "audio/SoundManager.h"
#include "drawing/TextureBoardManager.h"
#include "input/MouseDecorater.h"
#include "objects/BoardObject.h"
#include "setting/SettingManager.h"

namespace Scenes {
namespace {

constexpr int kSaveSoundChannel = 1;

constexpr SaveRow::DateParts kDateParts = {
    "save_box01_y1000",   "save_box01_year100", "save_box01_year10", "save_box01_year1",
    "save_box01_month10", "save_box01_month1",  "save_box01_day10",  "save_box01_day1",
    "save_box01_hour10",  "save_box01_hour1",   "save_box01_min10",  "save_box01_min1",
};
constexpr SaveRow::NumberParts kNumberParts = {"save_box01_no100", "save_box01_no10",
                                               "save_box01_no1"};

void PlaySaveSound() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!settings || !sounds) return;
    const std::string& name = settings->m_systemSetting.saveLoadSe;
    if (sounds->Load(name, kSaveSoundChannel, false, true)) sounds->Play(name, false);
}

}  // namespace

void PlayDataParts::Initialize() {
    LoadLayoutAndCells(kLayoutName, 0);
    m_routeCells.Load(0, SaveLoadUVData::kRoute);
    Refresh();
}

void PlayDataParts::Refresh() {
    ShowDate(m_saveTime, kDateParts);
    ShowNumber(m_slotId + 1, kNumberParts);
    ShowNewMark(m_new);
    ShowThumbnail();
    ShowRoute();
    ShowAvailability();
}

void PlayDataParts::ShowThumbnail() {
    auto* part = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kThumbnail));
    if (!part) return;
    if (m_thumbnailPath.empty()) {
        part->m_visible = 0;
        return;
    }
    // The old picture goes first: boards share a texture by path, and the file may have been
    // rewritten by a save since.
    part->m_quad.reset();
    if (Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance())
        part->m_quad.reset(boards->CreateBoardWithLooseImage(
            part->m_board.width, part->m_board.height, m_thumbnailPath));
    // Without its file the save still loads; the part then shows nothing: a blank picture.
    part->m_visible = 1;
}

void PlayDataParts::ShowRoute() {
    const auto& cells = m_routeCells.m_cells;
    if (cells.empty()) return;
    int index = m_route - 1;
    if (index < 0 || index >= static_cast<int>(cells.size()) || !HoldsSave())
        index = static_cast<int>(cells.size()) - 1;
    ShowCell(kRouteIcon, cells[static_cast<std::size_t>(index)]);
}

void PlayDataParts::OnLeftButtonUp(const Input::Point& position) {
    if (m_visible != 1 || !IsInside(position)) return;
    // In load mode an empty slot answers silently; the screen then does nothing with it.
    if (HoldsSave() || m_loadMode == 0) PlaySaveSound();
    FireEvent(Controls::EventClick);
}

void PlayDataParts::OnMouseMove(const Input::Point& position) {
    if (m_visible != 1 || (m_loadMode != 0 && !HoldsSave())) return;
    if (IsInside(position)) Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
}

}  // namespace Scenes
