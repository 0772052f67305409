/*
 * Three effects that copy the pictures of one layer's image objects. ぼかし lays eight faint copies,
 * read one step shifted around each image, and fades them in and later out. 夢世界改 adds a fog
 * picture that fades along with them. 爆発 lays eight additive copies stepped to the right, shakes
 * the image, then fades. LayerCopyEffect holds the copies, the layer and an image's serial, and
 * each Update steps m_state, setting m_finished once the state is Off.
 */
#include "effects/BlurFamilyEffects.h"

#include <list>
#include <typeinfo>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "effects/ShakeTarget.h"
#include "objects/BoardObject.h"
#include "objects/ObjectManager.h"
#include "scenes/Scene.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<BlurEffect> kBlur(Utility::Utf8ToString("ぼかし"));
const EffectRegistration<DreamFogExEffect> kDreamFog(Utility::Utf8ToString("夢世界改"));
const EffectRegistration<ExplosionEffect> kExplosion(Utility::Utf8ToString("爆発"));

// Fade lengths: the blur's copies reach 40 in 40 updates; the explosion's reach 100 at 5 a
// step, then fade from 68 by 2 a step after a 15-update shake.
constexpr int kBlurPeak = 40;
constexpr int kBlurFrames = 40;
constexpr int kFogPeak = 255;
constexpr int kBlastStep = 5;
constexpr int kBlastPeak = 100;
constexpr int kShakeEnd = 15;
constexpr int kBlastFadeEnd = 50;

}  // namespace

// ---- Shared ---------------------------------------------------------------------------------

bool LayerCopyEffect::CopyLayerImages(bool additive, bool moveBoard) {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) {
        GiveUp("no board manager");
        return false;
    }
    std::list<Objects::Object*> objects;
    m_owner->m_objectManager.GetLayerObjects(m_layer, objects);
    for (Objects::Object* object : objects) {
        auto* image = dynamic_cast<Objects::BoardObject*>(object);
        if (!image) continue;
        // The serial is overwritten for each image, so m_target ends as the last image on the
        // layer, the only one the explosion moves.
        m_target = image->GetSerial();
        for (const Offset& offset : m_offsets) {
            // Each image gets one copy per offset, so the blur's eight offsets over two images
            // make sixteen copies.
            Objects::BoardPtr copy(boards->CloneBoard(image->m_quad.get()));
            if (!copy) {
                // A failed clone gives up the whole effect, and the copies made so far stay in
                // m_copies.
                GiveUp("no picture " + image->m_imageName);
                return false;
            }
            copy->m_blendMode = additive ? 1 : 0;
            SetBoardOpacity(copy.get(), 0);
            if (moveBoard) {
                // The board's position is the offset itself, not the image's position plus it.
                copy->m_x = offset.x;
                copy->m_y = offset.y;
            } else {
                // Here the offset moves where the picture is read from, at twice its value: offset
                // (-1, 1) reads from (-2, 2).
                copy->SetSourcePosition(2 * offset.x, 2 * offset.y);
            }
            m_copies.push_back(std::move(copy));
        }
    }
    return true;
}

void LayerCopyEffect::SetCopiesOpacity(int opacity) {
    for (const Objects::BoardPtr& copy : m_copies) SetBoardOpacity(copy.get(), opacity);
}

void LayerCopyEffect::Draw() {
    for (const Objects::BoardPtr& copy : m_copies) DrawBoard(copy.get());
}

void LayerCopyEffect::Finalize() {
    m_copies.clear();
    m_target = 0;
}

// ---- ぼかし ---------------------------------------------------------------------------------

void BlurEffect::Initialize() {
    m_layer = Objects::ObjectManager::LayerIndexFromName(m_position);
    if (!m_owner) {
        GiveUp("no scene");
        return;
    }
    // An "off" argument builds no copies; it only turns off a running blur of the same layer.
    if (OverlaySwitch::IsOffArgument(*this)) {
        BlurEffect* running = OverlaySwitch::FindRunning<BlurEffect>(*this, m_owner, m_layer);
        // The dream fog is a blur too; only the same class is switched.
        if (running && typeid(*running) == typeid(*this)) running->TurnOff();
        return;
    }
    m_offsets = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    CopyLayerImages(false, false);
    m_state = OverlayState::FadingIn;
}

void BlurEffect::Update() {
    switch (m_state) {
        case OverlayState::None:
        case OverlayState::On:
            break;
        case OverlayState::FadingIn:
            // Updates 1 to 39 use the counter as the opacity; the 40th resets the counter, sets
            // the peak of 40 and turns the state On.
            if (++m_counter > kBlurFrames - 1) {
                m_counter = 0;
                m_state = OverlayState::On;
                SetCopiesOpacity(kBlurPeak);
            } else {
                SetCopiesOpacity(m_counter);
            }
            FadeOverlayIn();
            break;
        case OverlayState::TurningOff:
            StepFadeOut(
                m_counter, m_state, [](int counter) { return kBlurPeak - counter; },
                [this](int opacity) {
                    SetCopiesOpacity(opacity);
                    FadeOverlayOut();
                });
            break;
        case OverlayState::Off:
            m_finished = true;
            break;
    }
}

void BlurEffect::Draw() {
    // Outside On, the copies are drawn one by one and m_picture is released; while On, they are
    // handed together to m_picture.
    if (m_state != OverlayState::On) {
        m_picture.Release();
        LayerCopyEffect::Draw();
        return;
    }
    std::vector<Drawing::TextureBoard*> copies;
    copies.reserve(m_copies.size());
    for (const Objects::BoardPtr& copy : m_copies) copies.push_back(copy.get());
    m_picture.Draw(copies);
}

void BlurEffect::Finalize() {
    m_picture.Release();
    LayerCopyEffect::Finalize();
}

// ---- 夢世界改 -------------------------------------------------------------------------------

void DreamFogExEffect::Initialize() {
    BlurEffect::Initialize();
    // Nothing to lay the fog over (or the "off" instance): the effect ends without it.
    if (m_copies.empty() || HasGivenUp()) return;
    m_overlay = MakeImageBoard(*this, Utility::Utf8ToString("夢世界改\\yumesekai.png"));
    // The fog starts hidden and is brightened by FadeOverlayIn along with the copies.
    SetBoardOpacity(m_overlay.get(), 0);
}

void DreamFogExEffect::FadeOverlayIn() {
    // A counter of 20 gives 20 * 255 / 40 = 127; at 0, on the update that turns the state On, the
    // opacity is left as it was.
    if (m_counter != 0) SetBoardOpacity(m_overlay.get(), m_counter * kFogPeak / kBlurFrames);
}

void DreamFogExEffect::FadeOverlayOut() {
    if (m_counter != 0)
        SetBoardOpacity(m_overlay.get(), kFogPeak - m_counter * kFogPeak / kBlurFrames);
}

void DreamFogExEffect::Draw() {
    BlurEffect::Draw();
    // The fog is drawn after the copies, over them.
    DrawBoard(m_overlay.get());
}

void DreamFogExEffect::Finalize() {
    BlurEffect::Finalize();
    m_overlay.reset();
}

// ---- 爆発 -----------------------------------------------------------------------------------

void ExplosionEffect::Initialize() {
    m_layer = Objects::ObjectManager::LayerIndexFromName(m_position);
    if (!m_owner) {
        GiveUp("no scene");
        return;
    }
    m_offsets.clear();
    // The offsets run from (1, 0) to (8, 0), and each one is used directly as a copy's board
    // position.
    for (int x = 1; x <= 8; ++x) m_offsets.push_back({x, 0});
    CopyLayerImages(true, true);
    m_state = OverlayState::FadingIn;
}

void ExplosionEffect::MoveTarget(float x, float y) {
    // A set or clear may have deleted the image since the last update.
    Objects::Object* target = FindInLayer(&m_owner->m_objectManager, m_layer, m_target);
    if (!target) return;
    target->m_x = x;
    target->m_y = y;
}

void ExplosionEffect::Update() {
    switch (m_state) {
        case OverlayState::None:
            break;
        case OverlayState::FadingIn:
            ++m_counter;
            // The copies rise 5, 10, ..., 95 over 19 updates, and take 100 on the 20th, when the
            // counter reaches 20.
            if (m_counter * kBlastStep >= kBlastPeak) {
                m_counter = 0;
                m_state = OverlayState::On;
                SetCopiesOpacity(kBlastPeak);
            } else {
                SetCopiesOpacity(m_counter * kBlastStep);
            }
            break;
        case OverlayState::On:  // the shake
            // The counter is not reset here, so the fade-out continues counting from 15, and its
            // opacity of (50 - counter) * 2 reaches 0 at counter 50.
            if (++m_counter >= kShakeEnd) {
                m_state = OverlayState::TurningOff;
            } else {
                // For a non-negative random number each coordinate lies in -5..5; y takes its
                // number before x.
                const int y = Utility::Random() % 11 - 5;
                const int x = Utility::Random() % 11 - 5;
                MoveTarget(static_cast<float>(x), static_cast<float>(y));
            }
            break;
        case OverlayState::TurningOff:
            StepFadeOut(
                m_counter, m_state, [](int counter) { return (kBlastFadeEnd - counter) * 2; },
                [this](int opacity) {
                    SetCopiesOpacity(opacity);
                    // Each fade step puts the image back at (0, 0), the point the shake moved it
                    // around.
                    MoveTarget(0, 0);
                });
            break;
        case OverlayState::Off:
            m_finished = true;
            break;
    }
}

}  // namespace Effects
