/*
 * Extends the text box with affection tinting and a flash. LoadLayout clones the board of part
 * "box_u" once into m_flashBoard. SetAffection recolours the listed buttons and "box_u"; for a
 * flash it also resets the clone over "box_u" to full opacity and scale 1. Update then grows the
 * clone by 0.01 and fades it by 20 per frame until it is transparent, and Draw lays it over the
 * window.
 */
#include "objects/QuenvaleTextBox.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "objects/BoardObject.h"
#include "setting/SettingManager.h"

namespace Objects {
namespace {

constexpr const char* kAffectionPart = "box_u";
// The buttons the affection tints, in this order.
constexpr const char* kTintedButtons[] = {
    "tbD_WORDS", "tbD_HISTORY", "tbD_CONFIG", "tbD_LOAD",  "tbD_SAVE",  "tbU_x",
    "tbU_AUTO",  "tbU_JUMP",    "tbU_SKIP",   "tbU_QLOAD", "tbU_QSAVE",
};
// The channel the affection sound is loaded on.
constexpr int kEffectChannel = 1;

// Packs a clamped level into an opaque grey with equal channels: 192 gives 0xFFC0C0C0, and 300
// gives 0xFFFFFFFF.
std::uint32_t OpaqueGrey(int level) {
    const auto g = static_cast<std::uint32_t>(std::clamp(level, 0, 255));
    return 0xFF000000u | g << 16 | g << 8 | g;
}

void SetCorners(Object& object, std::uint32_t color) { object.m_colors.fill(color); }

}  // namespace

void QuenvaleTextBox::Finalize() {
    TextBox::Finalize();
    m_flashBoard.reset();
    m_flashActive = 0;
}

void QuenvaleTextBox::LoadLayout(const std::string& boxLayout, const std::string& clickWaitLayout) {
    TextBox::LoadLayout(boxLayout, clickWaitLayout);
    // Only the first layout that yields a clone makes it; later layouts keep that clone.
    if (m_flashBoard) return;
    auto* part = dynamic_cast<BoardObject*>(m_box.FindPart(kAffectionPart));
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!part || !part->m_quad || !boards) return;
    m_flashBoard.reset(boards->CloneBoard(part->m_quad.get()));
    if (!m_flashBoard) return;
    m_flashBoard->m_x = TruncateToInt(part->m_x);
    m_flashBoard->m_y = TruncateToInt(part->m_y);
    // The part's own picture, also when it is cut from inside a sheet.
    m_flashBoard->SetSourcePosition(part->m_board.u, part->m_board.v);
}

void QuenvaleTextBox::SetAffection(int percent, int flash, int withSound) {
    // Example: 50 percent gives the buttons grey 128 + 64 = 192 and "box_u" grey 127 (127.5
    // truncated). 100 percent gives 256 for the buttons, which is clamped to 255.
    const float share = static_cast<float>(percent) / 100.0f;
    const std::uint32_t buttonGrey = OpaqueGrey(128 + static_cast<int>(128.0f * share));
    for (const char* name : kTintedButtons) {
        Object* part = m_box.FindPart(name);
        // A missing part casts to null and is skipped; a part of both types gets both tints.
        if (auto* board = dynamic_cast<BoardObject*>(part)) SetCorners(*board, buttonGrey);
        if (auto* button = dynamic_cast<Controls::Button*>(part)) button->SetColor(buttonGrey);
    }
    const std::uint32_t partGrey = OpaqueGrey(static_cast<int>(255.0f * share));
    auto* affection = dynamic_cast<BoardObject*>(m_box.FindPart(kAffectionPart));
    if (affection) SetCorners(*affection, partGrey);

    // The tint above applies in every case; the flash runs only with flash 1 and an existing
    // clone.
    if (flash != 1 || !m_flashBoard) return;
    m_flashBoard->SetCornerColors(partGrey, partGrey, partGrey, partGrey, 0);
    // The clone is moved onto "box_u" again, in case the part has moved since LoadLayout.
    if (affection) {
        m_flashBoard->m_x = TruncateToInt(affection->m_x);
        m_flashBoard->m_y = TruncateToInt(affection->m_y);
    }
    if (m_flashBoard->m_quad) m_flashBoard->m_quad->m_opacity = 255;
    m_flashBoard->m_scale = 1.0f;
    m_flashScale = 1.0f;
    m_flashActive = 1;

    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    // Without the sound flag or a manager, the flash still runs silently.
    if (withSound != 1 || !settings || !sounds) return;
    const std::string& sound = settings->m_systemSetting.loveUpSe;
    if (sound.empty()) return;
    sounds->Load(sound, kEffectChannel, false, true);
    sounds->Play(sound, false);
}

void QuenvaleTextBox::Update() {
    TextBox::Update();
    // A lost board or quad ends the flash, so Draw skips it.
    if (m_flashActive == 0 || !m_flashBoard || !m_flashBoard->m_quad) {
        m_flashActive = 0;
        return;
    }
    // The scale set now was computed in the previous frame, so the first frame draws at 1.0, then
    // 1.01, 1.02 and so on.
    m_flashBoard->m_scale = m_flashScale;
    m_flashScale += kFlashScaleStep;
    // From 255 at 20 per frame the opacity is 15 after 12 frames and clamps to 0 on the 13th,
    // which ends the flash.
    const int opacity = std::max(m_flashBoard->m_quad->m_opacity - kFlashFadeStep, 0);
    m_flashBoard->m_quad->m_opacity = static_cast<std::uint8_t>(opacity);
    if (opacity == 0) m_flashActive = 0;
}

void QuenvaleTextBox::Draw() {
    TextBox::Draw();
    // At its own place, scaled about its centre: the flash does not move with the window.
    if (m_flashActive == 1 && m_flashBoard) m_flashBoard->Draw(nullptr);
}

}  // namespace Objects
