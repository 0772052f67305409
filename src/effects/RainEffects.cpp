/*
 * A shared base owns rain-drop boards, moves each one by its velocity and sends it back once it
 * leaves the screen. Three registered effects seed that base differently. Rain keeps all its drops
 * falling and wrapping. The start variant runs three drops, which wait 60 updates above the screen
 * after each pass, and it ends when its frame count runs out. The run effect moves horizontal
 * streaks right and wraps them to the left. Every Initialize stops at the first picture that fails
 * to load and keeps the entries made so far.
 */
#include "effects/RainEffects.h"

#include <climits>

#include "drawing/TextureBoard.h"
#include "effects/ArgumentCheck.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "objects/ObjectManager.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

using Objects::TruncateToInt;
using Utility::RandomBelow;

const EffectRegistration<RainEffect> kRain(Utility::Utf8ToString("雨"));
const EffectRegistration<RainStartEffect> kRainStart(Utility::Utf8ToString("雨ふりはじめ"));
const EffectRegistration<RunEffect> kRun(Utility::Utf8ToString("疾走"));

struct DropKind {
    int width;
    int height;
    const char* image;  // UTF-8, under "Effect\"
};

// Kind 1 falls straight, kind 2 slants.
DropKind KindOf(int kind) {
    return kind == 2 ? DropKind{64, 128, "雨/rain03.png"} : DropKind{16, 128, "雨/rain02.png"};
}

constexpr std::uint32_t kDropColour = 0x88FFFFFF;  // corner alpha off: plain white
constexpr int kDropOpacity = 65;
constexpr float kFallSpeed = 35.0f;
constexpr float kSlantSpeed = -12.0f;
constexpr int kScreenHeight = 576;
constexpr int kRestartWidth = 1200;  // drops start again anywhere across this

constexpr int kStreakWidth = 256;
constexpr int kStreakHeight = 32;
constexpr float kStreakSpeed = 45.0f;
constexpr int kStreakOpacity = 200;
constexpr int kStreakWrapAfter = 1024;

}  // namespace

void DropEffect::Draw() {
    for (RainDrop& drop : m_drops) DrawBoard(drop.board.get());
}

bool DropEffect::AddRainDrop(int kind, int x, int y) {
    RainDrop drop;
    drop.board = MakeImageBoard(*this, Utility::Utf8ToString(KindOf(kind).image));
    if (!drop.board) return false;
    drop.x = x;
    drop.y = y;
    drop.dx = kind == 2 ? kSlantSpeed : 0.0f;
    drop.dy = kFallSpeed;
    drop.board->SetCornerColors(kDropColour, kDropColour, kDropColour, kDropColour, 0);
    SetBoardOpacity(drop.board.get(), kDropOpacity);
    drop.board->m_x = x;
    drop.board->m_y = y;
    m_drops.push_back(std::move(drop));
    return true;
}

bool DropEffect::FallPastBottom(RainDrop& drop, int kind) {
    const DropKind size = KindOf(kind);
    // Positions are kept as ints, so each step truncates the float sum. With dx -12, a slanted
    // drop at x 100 moves to 88.
    drop.x = TruncateToInt(static_cast<float>(drop.x) + drop.dx);
    drop.y = TruncateToInt(static_cast<float>(drop.y) + drop.dy);
    drop.board->m_x = drop.x - size.width / 2;
    drop.board->m_y = drop.y - size.height / 2;
    // For both kinds the limit is 576 - 64 = 512. A drop at y 490 moves to 525 and counts as past
    // the bottom.
    return drop.y > kScreenHeight - size.height / 2;
}

void DropEffect::RestartAtTop(RainDrop& drop, int kind) {
    // Only x and y change here. The board keeps its old place until the next FallPastBottom
    // centres it again.
    drop.x = RandomBelow(kRestartWidth);
    drop.y = -KindOf(kind).height / 2;
}

void RainEffect::Initialize() {
    m_layerIndex = m_position.empty() ? 16 : Objects::ObjectManager::LayerIndexFromName(m_position);
    m_kind = m_argument == Utility::Utf8ToString("斜め") ? 2 : 1;
    const int halfHeight = KindOf(m_kind).height / 2;
    for (int i = 0; i < kCount; ++i) {
        const int x = RandomBelow(kRestartWidth);
        // Drops start up to 1152 pixels above the top, which staggers their arrival instead of
        // bringing them in as one row.
        const int y = -halfHeight - RandomBelow(1152);
        if (!AddRainDrop(m_kind, x, y)) return;
    }
}

void RainEffect::Update() {
    for (RainDrop& drop : m_drops) {
        if (FallPastBottom(drop, m_kind)) RestartAtTop(drop, m_kind);
    }
}

void RainStartEffect::Initialize() {
    int milliseconds = 0;
    (void)ReadInRange(m_argument.empty() ? "1000" : m_argument, INT_MIN, INT_MAX, "", milliseconds);
    // Integer division drops anything below a whole second. 1500 ms gives 60 frames, while 999 ms
    // gives 0, so the first update already ends the effect.
    m_remainingFrames = milliseconds / 1000 * 60;
    for (int i = 0; i < kCount; ++i) {
        const int x = RandomBelow(512) + 256;
        const int y = -64 - RandomBelow(1152);
        if (!AddRainDrop(1, x, y)) return;
    }
}

void RainStartEffect::Update() {
    // The count runs down even while drops wait, and in the update that finishes, the drops are
    // still moved.
    if (--m_remainingFrames <= 0) m_state = kFinished;
    for (RainDrop& drop : m_drops) {
        // After a restart, a waiting drop counts its 60-update delay down while its position stays
        // above the screen, and then it falls again.
        if (drop.state == RainDrop::kWaiting) {
            if (--drop.delay <= 0) {
                drop.state = RainDrop::kMoving;
                drop.delay = 0;
            }
            continue;
        }
        // Drops are created in the moving state with no delay, so they fall from the first update.
        if (!FallPastBottom(drop, 1)) continue;
        RestartAtTop(drop, 1);
        drop.state = RainDrop::kWaiting;
        drop.delay = kRestartDelay;
    }
}

void RunEffect::Initialize() {
    const std::string image = Utility::Utf8ToString("疾走\\line32.png");
    for (int i = 0; i < kCount; ++i) {
        RainDrop streak;
        streak.x = RandomBelow(1024);
        streak.y = RandomBelow(512) + 32;
        streak.board = MakeSizedImageBoard(*this, kStreakWidth, kStreakHeight, image);
        if (!streak.board) return;
        streak.board->m_x = streak.x;
        streak.board->m_y = streak.y;
        streak.board->m_scale = 2.0f;
        streak.board->m_rotationZ = 0.0f;
        SetBoardOpacity(streak.board.get(), kStreakOpacity);
        streak.dx = kStreakSpeed;
        // With delay 0, each streak leaves the wait at its first update and moves from the second.
        streak.state = RainDrop::kWaiting;
        m_drops.push_back(std::move(streak));
    }
}

void RunEffect::Update() {
    for (RainDrop& streak : m_drops) {
        if (streak.state == RainDrop::kWaiting) {
            if (--streak.delay < 1) streak.state = RainDrop::kMoving;
            continue;
        }
        // dy stays 0, so a streak only moves right, 45 pixels per update.
        streak.x = TruncateToInt(static_cast<float>(streak.x) + streak.dx);
        streak.y = TruncateToInt(static_cast<float>(streak.y) + streak.dy);
        // Initialize put the board at the streak's own x and y. From the first move on, it is
        // centred, 128 pixels left and 16 pixels up of that point.
        streak.board->m_x = streak.x - kStreakWidth / 2;
        streak.board->m_y = streak.y - kStreakHeight / 2;
        // Past x 1024 the streak jumps to -256. Its board follows at the next move, which takes
        // the streak to -211.
        if (streak.x > kStreakWrapAfter) streak.x = -kStreakWidth;
    }
}

}  // namespace Effects
