/*
 * Builds the smoke effect's cuts from one table and steps each cut according to its state. Build
 * turns each row into a cut: the "white" row becomes a blank board of the game size that flashes,
 * mog_01 rows become rotated puffs handled by the shared shown-cut step at opacity 200, and the
 * other rows become drifting layers. Step then runs a small state machine for each cut: a waiting
 * state counts down its delay, then the flash and drift states change the opacity (and, for
 * drifts, the x position), each counting down its duration.
 */
#include "effects/SmokeEffect.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectArguments.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<SmokeEffect> kRegistration(Utility::Utf8ToString("煙"));

struct Row {
    const char* image;  // "white": a plain board of the game size
    int x;
    int y;
    int delay;
    int duration;
    float scale;
    float rotation;  // handed to the board as it stands
};

// The puffs start one or two updates apart and live shorter as they grow; the last starts at 14
// and lasts 5 at eight times its size. The two drift layers start 1024 apart (256 and -768), which
// is the wrap width.
constexpr std::array<Row, 11> kRows{{
    {"mog_01.png", 450, 576, 0, 24, 1.0f, 0.0f},
    {"mog_01.png", 450, 576, 1, 21, 2.0f, 30.0f},
    {"mog_01.png", 450, 526, 3, 18, 3.0f, 60.0f},
    {"mog_01.png", 450, 476, 5, 14, 4.0f, 90.0f},
    {"mog_01.png", 430, 426, 8, 10, 5.0f, 120.0f},
    {"mog_01.png", 450, 376, 10, 8, 6.0f, 150.0f},
    {"mog_01.png", 420, 326, 12, 4, 7.0f, 180.0f},
    {"mog_01.png", 450, 276, 14, 5, 8.0f, 210.0f},
    {"white", 0, 0, 11, 60, 1.0f, 0.0f},
    {"mog_02.png", 256, 0, 29, 110, 2.0f, 0.0f},
    {"mog_02.png", -768, 0, 29, 110, 2.0f, 0.0f},
}};

constexpr int kPuffOpacity = 200;
constexpr int kDriftOpacity = 200;
constexpr int kScreenWidth = 1024;  // the drift wraps at the screen coordinates' width

}  // namespace

void SmokeEffect::Build() {
    const std::string folder = EffectTexturePath("Effect\\煙\\");
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    for (const Row& row : kRows) {
        // The white row has no file; it gets a board of the game's width and height instead, or no
        // board when either singleton is missing.
        if (std::strcmp(row.image, "white") == 0) {
            Drawing::TextureBoard* board =
                boards && graphics
                    ? boards->CreateBoard(graphics->GetGameWidth(), graphics->GetGameHeight(), 0)
                    : nullptr;
            // Corner alpha off: drawn white at the cut's opacity.
            if (board) board->SetCornerColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0);
            AddCut(board, "a white board of the game size", row.x, row.y, row.scale, 0, row.delay,
                   row.duration, EffectCut::kFlashWaiting);
            continue;
        }
        const std::string path = folder + row.image;
        Drawing::TextureBoard* board = boards ? boards->CreateImageBoard(path) : nullptr;
        // Only mog_01 rows take their rotation and the ordinary waiting state; every other picture
        // drifts.
        const bool puff = std::strcmp(row.image, "mog_01.png") == 0;
        if (board && puff) board->m_rotationZ = row.rotation;
        AddCut(board, path, row.x, row.y, row.scale, 0, row.delay, row.duration,
               puff ? EffectCut::kWaiting : EffectCut::kDriftWaiting);
    }
}

void SmokeEffect::Step(EffectCut& cut) {
    switch (cut.m_state) {
        case EffectCut::kWaiting:
        case EffectCut::kShowing:
            StepShownCut(cut, kPuffOpacity);
            return;
        case EffectCut::kFlashWaiting:
            // With a delay of n, the cut waits n steps and switches state on step n + 1; a delay
            // of 0 switches on the first step.
            if (cut.m_delay >= 1) {
                --cut.m_delay;
                return;
            }
            cut.m_state = EffectCut::kFlashing;
            // The flash starts from 0 so that the kFlashing step can ramp it up.
            cut.m_opacity = 0.0f;
            cut.SetOpacity(0);
            return;
        case EffectCut::kDriftWaiting:
            if (cut.m_delay >= 1) {
                --cut.m_delay;
                return;
            }
            cut.m_state = EffectCut::kDrifting;
            // Drifting layers appear at 200 at once and reuse m_delay as a hold of kDriftDelay
            // (400 updates) before their duration starts to count down.
            cut.m_opacity = static_cast<float>(kDriftOpacity);
            cut.SetOpacity(kDriftOpacity);
            cut.m_delay = kDriftDelay;
            return;
        // Starting from 0, 30 per step gives 240 after eight steps and is capped at 255 on the
        // ninth.
        case EffectCut::kFlashing:
            // Up by 30 a frame to full white while more than 49 frames remain, then down by 5.
            cut.m_opacity = cut.m_duration > 49 ? std::min(cut.m_opacity + 30.0f, 255.0f)
                                                : std::max(cut.m_opacity - 5.0f, 0.0f);
            cut.SetOpacity(static_cast<int>(cut.m_opacity));
            CountDownDuration(cut);
            return;
        case EffectCut::kDrifting:
            // x moves one pixel per step, and past 1024 it jumps back by 1024 (1025 becomes 1), so
            // the layer that starts at -768 reaches 256 after 1024 steps.
            if (++cut.m_x > kScreenWidth) cut.m_x -= kScreenWidth;
            if (cut.m_board) {
                cut.m_board->m_x = cut.m_x;
                cut.m_board->m_y = cut.m_y;
            }
            // During the hold the layer keeps drifting, but neither its opacity nor its duration
            // changes.
            if (cut.m_delay >= 1) {
                --cut.m_delay;
                return;
            }
            // Once fewer than 50 frames remain, the opacity drops by 4 per step and stops at 0.
            if (cut.m_duration < 50) {
                cut.m_opacity = std::max(cut.m_opacity - 4.0f, 0.0f);
                cut.SetOpacity(static_cast<int>(cut.m_opacity));
            }
            CountDownDuration(cut);
            return;
        default:
            return;  // ended
    }
}

}  // namespace Effects
