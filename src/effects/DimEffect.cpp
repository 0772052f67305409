/*
 * Runs the dim shade as a small state machine. Initialize leaves the effect idle without an owner,
 * or, for the off argument, switches an already running shade off. Otherwise it builds a plain
 * board taller than the game picture, gives its corners the shade chosen by CornersFor and starts
 * the fade-in. Update then walks FadingIn, On, TurningOff and Off, the last marking the effect
 * finished.
 */
#include "effects/DimEffect.h"

#include <array>
#include <cstdint>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<DimEffect> kRegistration(Utility::Utf8ToString("薄暗く"));

constexpr std::uint32_t kDark = 0xFF000000;
constexpr std::uint32_t kLight = 0x64000000;
constexpr int kPeak = 200;
constexpr int kFrames = 40;

// Corner colours in the order top-left, bottom-left, top-right, bottom-right.
using Corners = std::array<std::uint32_t, 4>;

// Names are kept as UTF-8 and converted before each comparison, to match the encoding of
// m_argument. Unmatched or empty text gives the even shade.
Corners CornersFor(const std::string& argument) {
    struct Shade {
        const char* name;  // UTF-8
        Corners corners;
    };
    static const Shade kShades[] = {
        {"上下", {kDark, kLight, kDark, kLight}},
        {"下上", {kLight, kDark, kLight, kDark}},
        {"左右", {kDark, kDark, kLight, kLight}},
        {"右左", {kLight, kLight, kDark, kDark}},
    };
    for (const Shade& shade : kShades)
        if (argument == Utility::Utf8ToString(shade.name)) return shade.corners;
    return {kDark, kDark, kDark, kDark};
}

}  // namespace

void DimEffect::Initialize() {
    // Without a scene, and as the "off" instance, the dim holds nothing and stays, invisible,
    // until a clear.
    if (!m_owner) {
        GoOnWithout("no scene");
        return;
    }
    // The off instance dims nothing: it resets the running shade's counter, so that shade fades
    // out over 40 updates, and with none running nothing happens. The off instance itself keeps
    // state None and has no board.
    if (OverlaySwitch::IsOffArgument(*this)) {
        if (DimEffect* running = OverlaySwitch::FindRunning<DimEffect>(*this, m_owner, 16)) {
            running->m_counter = 0;
            running->m_state = OverlayState::TurningOff;
        }
        return;
    }
    // Two rows taller than the game picture, so the bottom row is covered too.
    m_board = MakePlainBoard(*this, 1024, 578);
    // Without a board the state stays None, so Update does nothing.
    if (!m_board) return;
    SetBoardOpacity(m_board.get(), 0);
    const Corners corners = CornersFor(m_argument);
    m_board->SetCornerColors(corners[0], corners[1], corners[2], corners[3], 1);
    m_state = OverlayState::FadingIn;
}

void DimEffect::Update() {
    switch (m_state) {
        case OverlayState::None:
            break;
        case OverlayState::FadingIn:
            // The counter is raised before the test, so opacity is written only for counters 1 to
            // 39: 1 gives 200*1/40 = 5, 20 gives 100 and 39 gives 195. At 40 the counter resets to
            // 0 and the guard skips the write, leaving 195 as the on opacity.
            if (++m_counter >= kFrames) {
                m_counter = 0;
                m_state = OverlayState::On;
            }
            if (m_counter != 0) SetBoardOpacity(m_board.get(), m_counter * kPeak / kFrames);
            break;
        case OverlayState::On:
            break;
        case OverlayState::TurningOff:
            // The mirror of the fade-in: counter 1 writes 195 and 39 writes 5, and the Off state
            // then finishes the effect on the next update.
            if (++m_counter >= kFrames) {
                m_counter = 0;
                m_state = OverlayState::Off;
            }
            if (m_counter != 0) SetBoardOpacity(m_board.get(), kPeak - m_counter * kPeak / kFrames);
            break;
        case OverlayState::Off:
            m_finished = true;
            break;
    }
}

void DimEffect::Draw() { DrawBoard(m_board.get()); }

}  // namespace Effects
