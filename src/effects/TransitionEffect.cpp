/*
 * Parses the five-part argument, loads the image into a board that has a texture of its own, and
 * hands that texture with the rule image to the transition calculator, which then rewrites it step
 * by step. Any failure in Initialize leaves m_finished true, so the effect ends at its first
 * check; it turns false only after both the board and the calculator are ready. Update runs one
 * calculator step per frame until a step reports nothing left, and Draw shows the board in
 * whatever state it is.
 */
#include "effects/TransitionEffect.h"

#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/ArgumentCheck.h"
#include "effects/EffectManager.h"
#include "effects/EffectResources.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<TransitionEffect> kRegistration(Utility::Utf8ToString("トランジション"));

constexpr char kFolder[] = "トランジション";

}  // namespace

void TransitionEffect::Initialize() {
    // Set first, so that each early return below leaves the effect finished.
    m_finished = true;
    const std::vector<std::string> tokens = SplitArguments(m_argument);
    // Tokens 0 and 1 are names, 2 and 3 are numbers and 4 is the mode; any other count stops here.
    if (tokens.size() != 5) {
        LogArgumentError("トランジション：引数の数が不正です");
        return;
    }
    int speed = 0;
    int threshold = 0;
    // The second range check runs only when the first passes, so one bad value gives one message.
    if (!ReadInRange(tokens[2], 1, 100, "トランジション：速度は1～100の間で指定してください。",
                     speed) ||
        !ReadInRange(tokens[3], 1, 128, "トランジション：閾値は1～128の間で指定してください。",
                     threshold))
        return;
    if (tokens[4] != "Show" && tokens[4] != "Hide") {
        LogArgumentError("トランジション：モードの指定が不正です。");
        return;
    }
    if (!MakeBoard(EffectImageFolder(kFolder) + tokens[0] + ".png")) {
        GiveUp("no image " + tokens[0]);
        return;
    }
    // The calculator takes the rule's path inside the texture folder. Without the rule the
    // picture would show whole for a frame before the first step found nothing to do.
    if (!m_calculator.Setup(m_board->GetD3DTexture(),
                            "Effect\\" + Utility::Utf8ToString(kFolder) + "\\" + tokens[1] + ".png",
                            speed, threshold, tokens[4] == "Show" ? 1 : 0)) {
        // Dropping the board keeps Draw from showing the untouched picture after giving up.
        m_board.reset();
        GiveUp("no rule image " + tokens[1]);
        return;
    }
    // The board is at full opacity; what shows is left to the alpha the calculator writes.
    SetBoardOpacity(m_board.get(), 255);
    m_finished = false;
}

bool TransitionEffect::MakeBoard(const std::string& path) {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) return false;
    Drawing::Texture own;
    if (!own.Load(path)) return false;
    const int width = own.GetWidth();
    const int height = own.GetHeight();
    // Board and source both take the loaded texture's size, so the whole image is shown unscaled.
    m_board.reset(
        boards->CreateBoardForTexture(width, height, width, height, own.GetSharedD3DTexture()));
    return m_board != nullptr;
}

void TransitionEffect::Update() {
    // Once finished, the calculator is not stepped again.
    if (!m_finished && !m_calculator.Step()) m_finished = true;
}

void TransitionEffect::Draw() {
    if (m_board) m_board->Draw();
}

}  // namespace Effects
