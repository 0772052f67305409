/*
 * Builds three figures, A, B and C, of one named kind. Each gets a board that is placed and made
 * transparent. The figures then fade in one after another in the order A, C, B: each figure that
 * is fully shown holds and passes the fade on to the next. After B has held for 30 updates, every
 * figure turns idle and all three stay at full opacity. A figure without a board passes through
 * the same states unseen.
 */
#include "effects/SilhouetteEffect.h"

#include <algorithm>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"
#include "effects/EffectResources.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<SilhouetteEffect> kRegistration(Utility::Utf8ToString("シルエット"));

struct Kind {
    const char* name;  // UTF-8; null for the default kind
    int width;
    int height;
    std::array<const char*, 3> images;  // figures A, B, C
};

constexpr std::array<Kind, 4> kKinds{{
    {"猫兵士", 512, 1024, {"heishi01.png", "heishi02.png", "heishi03.png"}},
    {"兵士", 512, 1024, {"heishi04.png", "heishi05.png", "heishi06.png"}},
    {"狼", 512, 512, {"ookami01.png", "ookami02.png", "ookami03.png"}},
    {"村人", 512, 512, {"murabito01.png", "murabito02.png", "murabito03.png"}},
}};

constexpr int kFadeStep = 5;

}  // namespace

int SilhouetteEffect::KindFromName(const std::string& name) {
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind)
        if (name == Utility::Utf8ToString(kKinds[kind].name)) return static_cast<int>(kind);
    // An unknown name falls back to the first kind in the table.
    return 0;
}

void SilhouetteEffect::Initialize() {
    // Without a kind there are no figures; the effect stays, drawing nothing, until a clear.
    if (m_argument.empty()) {
        GoOnWithout("no figure kind");
        return;
    }
    m_kind = KindFromName(m_argument);
    const Kind& kind = kKinds[static_cast<std::size_t>(m_kind)];
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const std::string folder = EffectImageFolder("シルエット");
    // Kinds 1024 high stand at y 0. Kinds 512 high stand at y 64, which puts their bottom edge at
    // 576.
    const int y = std::max(576 - kind.height, 0);
    // For width 512 the figures stand at x 0, 256 and 512, so B overlaps both of the others.
    const int xs[] = {0, 512 - kind.width / 2, 512};
    const int counters[] = {180, 60, 60};
    for (int i = kA; i <= kC; ++i) {
        auto figure = std::make_unique<SilhouetteFigure>();
        figure->x = xs[i];
        figure->y = y;
        figure->counter = counters[i];
        figure->state = i == kA ? SilhouetteFigure::kFadingIn : SilhouetteFigure::kIdle;
        const std::string path = folder + kind.images[static_cast<std::size_t>(i)];
        // Without a board manager, no figure gets a board, and each one is reported as a missing
        // picture.
        if (boards)
            figure->board.reset(boards->CreateBoardWithImage(kind.width, kind.height, path));
        if (Drawing::TextureBoard* board = figure->board.get()) {
            board->m_x = figure->x;
            board->m_y = figure->y;
            board->m_scale = figure->scale;
            board->m_rotationZ = figure->rotation;
            SetBoardOpacity(board, 0);
        } else {
            GoOnWithout("no picture " + path);  // the figure runs its course unseen
        }
        m_figures[static_cast<std::size_t>(i)] = std::move(figure);
    }
}

void SilhouetteEffect::Finalize() {
    for (auto& figure : m_figures) figure.reset();
}

void SilhouetteEffect::FadeInAndPass(SilhouetteFigure& figure, SilhouetteFigure* next) {
    if (figure.state == SilhouetteFigure::kFadingIn) {
        figure.opacity += kFadeStep;
        // From 0, 51 steps reach exactly 255, which is not above it, so A and C clamp and hold on
        // their 52nd step.
        if (figure.opacity > 255) {
            figure.opacity = 255;
            figure.counter = 60;
            figure.state = SilhouetteFigure::kHolding;
            // The next figure is switched to fading in before its own turn in the same Update. C,
            // which follows A, and B, which follows C, therefore gain their first 5 in that same
            // update.
            if (next) next->state = SilhouetteFigure::kFadingIn;
        }
    }
    if (figure.board) figure.board->m_scale = figure.scale;
    SetBoardOpacity(figure.board.get(), figure.opacity);
}

void SilhouetteEffect::Update() {
    // All three or none (without a kind); a figure may lack its board.
    if (!m_figures[kA] || !m_figures[kB] || !m_figures[kC]) return;
    SilhouetteFigure& a = *m_figures[kA];
    SilhouetteFigure& b = *m_figures[kB];
    SilhouetteFigure& c = *m_figures[kC];
    FadeInAndPass(a, &c);
    FadeInAndPass(c, &b);
    if (b.state == SilhouetteFigure::kFadingIn) {
        b.opacity += kFadeStep;
        // B tests with >= instead, so it holds after 51 steps.
        if (b.opacity >= 255) {
            b.opacity = 255;
            b.counter = 30;
            b.state = SilhouetteFigure::kHolding;
        }
    } else if (b.state == SilhouetteFigure::kHolding) {
        // B's hold of 30 updates ends the sequence. Idle figures are no longer faded, so they keep
        // their full opacity.
        if (--b.counter <= 0)
            for (auto& figure : m_figures) figure->state = SilhouetteFigure::kIdle;
    }
    SetBoardOpacity(b.board.get(), b.opacity);
}

void SilhouetteEffect::Draw() {
    for (const auto& figure : m_figures)
        if (figure) DrawBoard(figure->board.get());
}

}  // namespace Effects
