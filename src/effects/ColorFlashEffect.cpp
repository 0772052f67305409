/*
 * Registers three flash effects and runs each as one board whose opacity climbs and then falls.
 * Initialize asks the virtual MakeBoard for a board at opacity 0 and sets the rising phase. Each
 * Update takes the subclass's step set from GetSteps and moves the opacity one step, and Draw
 * draws the board.
 */
#include "effects/ColorFlashEffect.h"

#include <array>
#include <cstdio>
#include <utility>

#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<ColorFlashEffect> kColor(
    "\x89\xe6\x96\xca\x90\x46\x83\x74\x83\x89\x83\x62\x83\x56\x83\x85");  // 画面色フラッシュ
const EffectRegistration<WhiteFlashEffect> kWhite(
    "\x89\xe6\x96\xca\x83\x74\x83\x89\x83\x62\x83\x56\x83\x85\x94\x92");  // 画面フラッシュ白
const EffectRegistration<PoisonEffect> kPoison("\x93\xc5");               // 毒

// OR-ed into every parsed colour, so the result is always fully opaque.
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kWhiteColor = 0xFFFFFFFFu;

// 赤 緑 青 黄 紫 水 黒 白
const std::array<std::pair<const char*, std::uint32_t>, 8> kColorNames{{
    {"\x90\xd4", 0xFFFF0000u},
    {"\x97\xce", 0xFF00FF00u},
    {"\x90\xc2", 0xFF0000FFu},
    {"\x89\xa9", 0xFFFFFF00u},
    {"\x8e\x87", 0xFFFF00FFu},
    {"\x90\x85", 0xFF00FFFFu},
    {"\x8d\x95", 0xFF000000u},
    {"\x94\x92", 0xFFFFFFFFu},
}};

}  // namespace

std::uint32_t ColorFlashEffect::ColorFromArgument(const std::string& argument) {
    if (argument.empty()) return kWhiteColor;
    // Six bytes are read as hexadecimal: text that sscanf cannot start reading gives opaque black,
    // and partly readable text keeps what was read, so "12zzzz" gives 0xFF000012; the table names
    // are two bytes long, so a six-byte argument never reaches them.
    if (argument.size() == 6) {
        unsigned int rgb = 0;
        if (std::sscanf(argument.c_str(), "%x", &rgb) != 1) rgb = 0;
        // Only the three colour bytes: "-00001" must not turn into another alpha.
        return kOpaque | (rgb & 0x00FFFFFFu);
    }
    // Exact byte comparison against the table; any other text falls back to white.
    for (const auto& [name, color] : kColorNames)
        if (argument == name) return color;
    return kWhiteColor;
}

Objects::BoardPtr ColorFlashEffect::MakeScreenBoard(std::uint32_t color) {
    // The board starts invisible, so the first Update begins the rise from 0.
    Objects::BoardPtr board = MakePlainBoard(*this, GameWidth(), GameHeight());
    SetBoardColor(board.get(), color);
    SetBoardOpacity(board.get(), 0);
    return board;
}

Objects::BoardPtr ColorFlashEffect::MakeBoard() {
    return MakeScreenBoard(ColorFromArgument(m_argument));
}

Objects::BoardPtr WhiteFlashEffect::MakeBoard() { return MakeScreenBoard(kWhiteColor); }

Objects::BoardPtr PoisonEffect::MakeBoard() {
    return MakeImageBoard(*this, "\x93\xc5\\poison.png");  // 毒\poison.png
}

void ColorFlashEffect::Initialize() {
    m_board = MakeBoard();
    m_phase = kRising;
}

void ColorFlashEffect::Update() {
    if (!m_board) return;
    const Steps steps = GetSteps();
    const int opacity = BoardOpacity(m_board.get());
    // With the default steps the rise goes 0, 80, 160, 240 and then snaps to 255, since 240 is not
    // below 176; the fall goes 175, 95, 15 and then drops to 0, finishing after eight updates. The
    // poison steps take 26 updates each way.
    if (m_phase == kRising) {
        if (opacity < steps.riseBelow) {
            SetBoardOpacity(m_board.get(), opacity + steps.riseStep);
        } else {
            SetBoardOpacity(m_board.get(), 255);
            m_phase = kFalling;
        }
    } else if (m_phase == kFalling) {
        if (opacity > steps.fallAbove) {
            SetBoardOpacity(m_board.get(), opacity - steps.fallStep);
        } else {
            SetBoardOpacity(m_board.get(), 0);
            m_phase = kDone;
        }
    }
}

void ColorFlashEffect::Draw() { DrawBoard(m_board.get()); }

}  // namespace Effects
