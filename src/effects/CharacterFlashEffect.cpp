/*
 * Cuts a white silhouette of a character once and fades it in, then out. Initialize finds the
 * first character in the position's layer, builds the silhouette from white.png masked by the
 * character's composed picture, and reads the peak. Update fades it in with an ease-out
 * calculator, then restarts the calculator with ease-in to fade it out, and sets the finished flag
 * at zero.
 */
#include "effects/CharacterFlashEffect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

const EffectRegistration<CharacterFlashEffect> kRegistration(
    "\x83\x4c\x83\x83\x83\x89\x8c\xf5\x82\xe9");  // キャラ光る

// BGRA texels: the alpha is the fourth byte.
constexpr int kAlpha = 3;

// Returns the first object in layer order that is a Character; an empty or missing layer gives
// null.
Objects::Character* FirstCharacter(const Objects::ObjectManager* objects, int layer) {
    std::list<Objects::Object*> list;
    if (objects) objects->GetLayerObjects(layer, list);
    for (Objects::Object* object : list)
        if (auto* character = dynamic_cast<Objects::Character*>(object)) return character;
    return nullptr;
}

// Runs `use` on the texture's locked texels; nothing when it cannot be locked.
template <typename Use>
void WithTexels(Platform::GpuTexture* texture, Use use) {
    if (!texture) return;
    const Platform::GpuTexture::LockedRect locked = texture->Lock();
    // Unlock runs even when the lock gave no texels.
    if (locked.bits) use(locked.bits, locked.pitch);
    texture->Unlock();
}

}  // namespace

void CharacterFlashEffect::MakeSilhouette(Objects::Character& character) {
    const int width = character.GetWidth();
    const int height = character.GetHeight();
    const std::string picture = "\x83\x4c\x83\x83\x83\x89\x8c\xf5\x82\xe9\\white.png";
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    Objects::BoardPtr white(boards ? boards->CreateImageBoard(EffectImagePath(picture)) : nullptr);
    // Without white.png no silhouette is made, so Update and Draw do nothing from then on.
    if (!white) {
        GoOnWithout("no picture " + picture);
        return;
    }
    if (!character.m_composedQuad || width <= 0 || height <= 0) return;
    m_silhouette = MakePlainBoard(*this, width, height, 1);
    if (!m_silhouette) return;
    // The silhouette is placed once, where the character stands plus its offset, and does not
    // follow the character afterwards.
    m_silhouette->m_x =
        Objects::TruncateToInt(character.m_x) + Objects::TruncateToInt(character.m_offsetX);
    m_silhouette->m_y =
        Objects::TruncateToInt(character.m_offsetY) + Objects::TruncateToInt(character.m_y);
    SetBoardOpacity(m_silhouette.get(), 0);

    // The picture as it is drawn now, every part in place.
    character.Compose();
    Platform::GpuTexture* source = white->GetD3DTexture();
    Platform::GpuTexture* shape = character.m_composedQuad->GetD3DTexture();
    Platform::GpuTexture* target = m_silhouette->GetD3DTexture();
    if (!source || !shape || !target) return;
    // Every copy is clipped to all three textures: white.png may be smaller than the figure.
    const int columns =
        std::min({width, source->GetWidth(), shape->GetWidth(), target->GetWidth()});
    // Rows and columns are clipped to the smallest of the figure and the three textures, so no
    // copy reads or writes past any of them.
    const int rows =
        std::min({height, source->GetHeight(), shape->GetHeight(), target->GetHeight()});
    WithTexels(target, [&](std::uint8_t* out, int outPitch) {
        // Copies white.png row by row at 4 bytes a texel, going by each texture's own pitch.
        WithTexels(source, [&](const std::uint8_t* in, int inPitch) {
            for (int row = 0; row < rows; ++row)
                std::memcpy(out + row * outPitch, in + row * inPitch,
                            static_cast<std::size_t>(columns) * 4);
        });
        // Clears the alpha of every texel where the figure is fully transparent, which leaves
        // white only in the character's shape.
        WithTexels(shape, [&](const std::uint8_t* figure, int figurePitch) {
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    if (figure[row * figurePitch + column * 4 + kAlpha] == 0)
                        out[row * outPitch + column * 4 + kAlpha] = 0;
        });
    });
}

void CharacterFlashEffect::Initialize() {
    Objects::Character* character =
        FirstCharacter(SceneLayers(), Objects::ObjectManager::LayerIndexFromName(m_position));
    // Without a silhouette the glow draws nothing and never finishes, until a clear.
    if (character)
        MakeSilhouette(*character);
    else
        GoOnWithout("no character in the layer");
    int peak = 0;
    // An argument of "128" sets the peak to 128; a number outside 0..255 or text that is not a
    // number keeps the peak already set.
    if (std::sscanf(m_argument.c_str(), "%d", &peak) == 1 && peak >= 0 && peak <= 255)
        m_peak = peak;
    m_calculator.Initialize(Utility::IncrementCalculator::kEaseOut, static_cast<float>(m_peak), 60);
    m_phase = 1;
    m_step = 0;
}

void CharacterFlashEffect::Update() {
    if (m_finished || !m_silhouette) return;
    ++m_step;
    const int value = static_cast<int>(m_calculator.GetValue(m_step));
    if (m_phase == 1) {
        // In phase 1 the opacity follows the calculator until it reaches the peak, then the
        // ease-in calculator is set up over 10 steps and counted from 0 again.
        if (value < m_peak) {
            SetBoardOpacity(m_silhouette.get(), value);
        } else {
            m_calculator.Initialize(Utility::IncrementCalculator::kEaseIn,
                                    static_cast<float>(m_peak), 10);
            m_step = 0;
            m_phase = 2;
            SetBoardOpacity(m_silhouette.get(), m_peak);
        }
    } else if (m_peak - value > 0) {
        SetBoardOpacity(m_silhouette.get(), m_peak - value);
    } else {
        SetBoardOpacity(m_silhouette.get(), 0);
        m_finished = 1;
    }
}

void CharacterFlashEffect::Draw() { DrawBoard(m_silhouette.get()); }

}  // namespace Effects
