/*
 * Animates a firework made of two additive burst boards. Each burst opens, growing and dimming,
 * then fades, then pauses for a shared random hold. Once both bursts are done, Launch moves them
 * to a new random point with new colours and a bang plays. Step advances one burst's state and
 * Show copies its fields onto the board, so a burst without a board still keeps its timing.
 * Initialize loads the pictures and plays the first bang; the effect never finishes, and Finalize
 * releases the boards.
 */
#include "effects/FireWorksEffect.h"

#include <algorithm>
#include <string>

#include "audio/SoundManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/Random.h"

namespace Effects {
namespace {

const EffectRegistration<FireWorksEffect> kRegistration("\x89\xd4\x89\xce");  // 花火

constexpr const char* kBang = "se_04_033b";
constexpr int kBurstSize = 512;

// A burst whose picture could not be loaded keeps its timing, unseen.
void Show(FireWorksEffect::BurstBoard& burst) {
    Drawing::TextureBoard* board = burst.board.get();
    if (!board) return;
    board->m_x = burst.x;
    board->m_y = burst.y;
    board->m_scale = burst.scale;
    SetBoardOpacity(board, static_cast<int>(burst.opacity));
    SetBoardColor(board, burst.color);
}

}  // namespace

void FireWorksEffect::PlayBang() {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    // If loading fails the bang is skipped, and nothing else depends on it.
    if (sounds->Load(kBang, 1, false, true)) sounds->Play(kBang, false);
}

void FireWorksEffect::Initialize() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) {
        GiveUp("no board manager");
        return;
    }
    // Two of the three burst pictures: the first (fireworks_00, 64 x 256) never grows beyond
    // scale 0, so it is left out. A burst without its picture keeps its timing unseen, and
    // without either picture the bangs still go on.
    for (std::size_t i = 0; i < m_bursts.size(); ++i) {
        BurstBoard& burst = m_bursts[i];
        const std::string picture = EffectImagePath("\x89\xd4\x89\xce\\fireworks_0" +
                                                    std::to_string(i + 1) + ".png");  // 花火
        burst.board.reset(boards->CreateBoardWithImage(kBurstSize, kBurstSize, picture));
        if (burst.board)
            burst.board->m_blendMode = 1;
        else
            GoOnWithout("no picture " + picture);
        // Centres the 512-pixel board; for example, a game width of 1024 gives x = 512 - 256 =
        // 256.
        burst.x = GameWidth() / 2 - kBurstSize / 2;
        burst.y = GameHeight() / 2 - kBurstSize / 2;
        // Burst 0 starts at scale 0.05 and burst 1 at 0.10, so the second burst stays one step
        // larger while both grow by the same amount.
        burst.scale = 0.05f * static_cast<float>(i + 1);
        burst.opacity = 255.0f;
        burst.color = kColors[0];
        Show(burst);
    }
    PlayBang();
}

void FireWorksEffect::Step(BurstBoard& burst) {
    switch (burst.state) {
        case BurstBoard::kOpening:
            // Opening lowers opacity by 2 and raises scale by 0.05 each update. Against a
            // maximumScale of 1.0, burst 0 passes it after about 20 updates, and from Launch's 200
            // its opacity is then near 160.
            burst.opacity = std::max(burst.opacity - 2.0f, 0.0f);
            burst.scale += 0.05f;
            if (burst.scale > burst.maximumScale) burst.state = BurstBoard::kFading;
            break;
        case BurstBoard::kFading:
            // Fading: from about 160, the opacity falls by 4 each update and drops below 0 after
            // about 41 updates, while the burst keeps growing slowly.
            burst.scale += 0.005f;
            burst.opacity -= 4.0f;
            if (burst.opacity < 0.0f) {
                burst.opacity = 0.0f;
                burst.state = BurstBoard::kPausing;
            }
            break;
        case BurstBoard::kPausing:
            // The hold counts down to 0 and the next update marks the burst done, so a hold of h
            // pauses for h + 1 updates. The board is not touched while paused.
            if (burst.hold - 1 < 0)
                burst.state = BurstBoard::kDone;
            else
                --burst.hold;
            return;
        default:
            return;
    }
    Show(burst);
}

void FireWorksEffect::Launch() {
    const int x = Utility::RandomBelow(kBurstSize) - kBurstSize / 2 + 256;
    const int y = Utility::RandomBelow(288) - kBurstSize / 2 + 144;
    // Both bursts share one point, so the pair opens from a common origin.
    for (BurstBoard& burst : m_bursts) {
        burst.x = x;
        burst.y = y;
    }
    for (BurstBoard& burst : m_bursts) burst.color = kColors[Utility::RandomBelow(4)];
    // One hold for both bursts gives their pauses the same length; the pair relaunches only when
    // the later burst is done.
    const int hold = Utility::RandomBelow(30) + 90;
    for (std::size_t i = 0; i < m_bursts.size(); ++i) {
        BurstBoard& burst = m_bursts[i];
        // Relaunched bursts start at opacity 200, not the 255 used by the first pair.
        burst.opacity = 200.0f;
        burst.hold = hold;
        burst.scale = 0.05f * static_cast<float>(i + 1);
        burst.state = BurstBoard::kOpening;
        Show(burst);
    }
}

void FireWorksEffect::Update() {
    for (BurstBoard& burst : m_bursts) Step(burst);
    // A relaunch waits until every burst is done, and a bang follows each relaunch.
    if (std::all_of(m_bursts.begin(), m_bursts.end(),
                    [](const BurstBoard& burst) { return burst.state == BurstBoard::kDone; })) {
        Launch();
        PlayBang();
    }
}

void FireWorksEffect::Draw() {
    for (BurstBoard& burst : m_bursts) DrawBoard(burst.board.get());
}

void FireWorksEffect::Finalize() {
    // Only the boards are released; the burst states remain.
    for (BurstBoard& burst : m_bursts) burst.board.reset();
}

}  // namespace Effects
