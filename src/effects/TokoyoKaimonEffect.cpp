/*
 * Plays the gate movie centred at the top of the screen, then replaces it with two still pictures
 * made by the helper below. Initialize opens the movie and makes both stills at opacity 0. Update
 * advances the movie and sets m_movieDone once the stream ends, or at once for "nomovie"; from
 * then on it raises the first still to full opacity and breathes the second. Draw shows either the
 * movie or the stills, so the switch happens within one frame, and Finalize releases all three.
 */
#include "effects/TokoyoKaimonEffect.h"

#include <algorithm>
#include <cmath>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "io/FileManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<TokoyoKaimonEffect> kRegistration(Utility::Utf8ToString("常世開門"));

constexpr int kCentre = 512;

// A still picture centred across the screen at the gate's top, hidden until the movie ends.
Objects::BoardPtr MakeStill(Effect& effect, int number) {
    Objects::BoardPtr still = MakeImageBoard(
        effect, Utility::Utf8ToString("常世開門\\last0") + std::to_string(number) + ".png");
    if (!still) return nullptr;
    SetBoardOpacity(still.get(), 0);
    // Centred on x = 512: a 300-pixel-wide picture lands at x 362.
    still->m_x = kCentre - still->GetWidth() / 2;
    still->m_y = TokoyoKaimonEffect::kTop;
    return still;
}

}  // namespace

void TokoyoKaimonEffect::Initialize() {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // Without a file manager the path is just the name "tokoya".
    m_movie.Open((files ? files->GetPath(IO::FileManager::Movie) : std::string()) + "tokoya", 1);
    m_movie.m_x = static_cast<float>(kCentre - m_movie.GetWidth() / 2);
    m_movie.m_y = kTop;
    // The quad is null when the movie could not be opened, and the check further down relies on
    // that; when present it takes the board's position in whole pixels.
    if (m_movie.m_quad) {
        m_movie.m_quad->m_x = static_cast<int>(m_movie.m_x);
        m_movie.m_quad->m_y = kTop;
    }
    m_still1 = MakeStill(*this, 1);
    m_still2 = MakeStill(*this, 2);
    // The stills are made before this return, so "nomovie" has something to show.
    if (m_argument == "nomovie") {
        m_movieDone = true;
        return;
    }
    // Without its movie the gate would wait for an end that never comes, showing nothing.
    if (!m_movie.m_quad) {
        GiveUp("no movie tokoya");
        return;
    }
    m_movie.m_loop = 0;
    // Run starts the streaming; Update polls for its end.
    m_movie.m_renderer.Run();
}

void TokoyoKaimonEffect::Update() {
    m_movie.Update();
    if (!m_movieDone && m_movie.m_renderer.IsEndOfStream()) m_movieDone = true;
    if (!m_movieDone) return;
    SetBoardOpacity(m_still1.get(), 255);
    // |cos(t/100)| swings between 0 and 1, so the second still's opacity moves between 102 and
    // 153, with a full swing about every 314 frames (π·100); at counter 0 it is 153.
    const float swing = 51.0f * std::fabs(std::cos(static_cast<float>(m_counter) / 100.0f));
    SetBoardOpacity(m_still2.get(), 102 + std::min(static_cast<int>(swing), 255));
    ++m_counter;
}

void TokoyoKaimonEffect::Draw() {
    if (!m_movieDone) {
        m_movie.Draw();
        return;
    }
    // Only the first still decides whether anything is drawn after the movie.
    if (!m_still1) return;
    DrawBoard(m_still1.get());
    DrawBoard(m_still2.get());
}

void TokoyoKaimonEffect::Finalize() {
    m_movie.Finalize();
    m_still1.reset();
    m_still2.reset();
}

}  // namespace Effects
