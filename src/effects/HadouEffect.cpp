/*
 * Spawns rings at the screen centre that grow until they are larger than the screen. It reads an
 * interval, a speed and a repeat count from three arguments. Initialize checks them and leaves the
 * effect finished on any error. Update grows the rings, adds one when the interval has passed and
 * the count allows, and removes oversized rings. It finishes once every ring has been made and
 * removed.
 */
#include "effects/HadouEffect.h"

#include <algorithm>
#include <cstdio>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/ArgumentCheck.h"
#include "effects/EffectManager.h"
#include "effects/EffectResources.h"
#include "objects/Object.h"
#include "platform/clock.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<HadouEffect> kRegistration(Utility::Utf8ToString("波動"));

constexpr int kRingSize = 100;

struct Size {
    int width = 0;
    int height = 0;
};

// Effects draw in game coordinates; in full screen the back buffer is the desktop's size.
Size GameSize() {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    return graphics ? Size{graphics->GetGameWidth(), graphics->GetGameHeight()} : Size{};
}

}  // namespace

void HadouEffect::Initialize() {
    // The effect stays finished unless all three arguments pass, so any bad argument ends it
    // without rings.
    m_finished = true;
    const std::vector<std::string> tokens = SplitArguments(m_argument);
    if (tokens.size() != 3) {
        LogArgumentError("波動：引数の数が不正です");
        return;
    }
    int interval = 0;
    int speed = 0;
    if (!ReadInRange(tokens[0], 100, 5000, "波動：間隔100～5000(ms)の間で指定してください。",
                     interval))
        return;
    m_interval = static_cast<std::uint32_t>(interval);
    if (!ReadInRange(tokens[1], 1, 1000, "波動：速度は1～1000の間で指定してください。", speed))
        return;
    // Speed 1000 adds 1.0 to the scale each update, and speed 1 adds 0.001.
    m_growth = static_cast<float>(speed) / 1000.0f;
    if (!ReadInRange(tokens[2], 1, 100, "波動：繰り返し回数は1～100の間で指定してください。",
                     m_repeatCount))
        return;
    m_finished = false;
}

bool HadouEffect::AddRing() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) return false;
    char file[16];
    // The rings alternate between pictures: ring 0 gets wave01.png and ring 1 gets wave02.png.
    std::snprintf(file, sizeof file, "wave%02d.png", m_ringsMade % 2 + 1);
    Objects::BoardPtr ring(
        boards->CreateBoardWithImage(kRingSize, kRingSize, EffectImageFolder("波動") + file));
    if (!ring) return false;
    const Size screen = GameSize();
    ring->m_x = screen.width / 2 - kRingSize / 2;
    ring->m_y = screen.height / 2 - kRingSize / 2;
    ring->m_scale = 1.0f;
    SetBoardOpacity(ring.get(), 255);
    m_rings.push_back(std::move(ring));
    return true;
}

void HadouEffect::Update() {
    if (m_finished) return;
    for (const auto& ring : m_rings) ring->m_scale += m_growth;

    const std::uint32_t now = Platform::GetMilliseconds();
    // The unsigned subtraction keeps the interval check correct across a wrap of the millisecond
    // counter.
    if (now - m_lastRing > m_interval && m_ringsMade < m_repeatCount) {
        if (!AddRing()) {
            GiveUp("no ring image");
            return;
        }
        ++m_ringsMade;
        m_lastRing = now;
    }

    const Size screen = GameSize();
    std::erase_if(m_rings, [&screen](const Objects::BoardPtr& ring) {
        // A ring is removed only when both sides exceed three halves of the screen. On a 1280 by
        // 720 screen, a 100-pixel ring needs a scale above 19.2, which at growth 0.1 from 1.0
        // takes about 183 updates.
        return Objects::TruncateToInt(static_cast<float>(ring->GetWidth()) * ring->m_scale) >
                   3 * (screen.width / 2) &&
               Objects::TruncateToInt(static_cast<float>(ring->GetHeight()) * ring->m_scale) >
                   3 * (screen.height / 2);
    });
    // An empty list alone is not enough, since rings may still be due.
    if (m_rings.empty() && m_ringsMade >= m_repeatCount) m_finished = true;
}

void HadouEffect::Draw() {
    for (const auto& ring : m_rings) ring->Draw();
}

}  // namespace Effects
