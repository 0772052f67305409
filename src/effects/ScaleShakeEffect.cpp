/*
 * Drives the current play scene's camera. Update zooms it in at the first update that finds a
 * camera, and Finalize animates it back using the same second argument as that zoom, 4 when fast
 * and 8 otherwise.
 */
#include "effects/ScaleShakeEffect.h"

#include "effects/EffectManager.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace Effects {
namespace {

const EffectRegistration<ScaleShakeEffect> kRegistration("\x91\x4f\x97\x68\x82\xea");  // 前揺れ

}  // namespace

Drawing::MovableCamera* ScaleShakeEffect::PlayCamera() {
    const Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance();
    // Any other scene, or no scene manager, yields null, and the effect leaves the camera alone.
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scenes ? scenes->GetCurrentScene() : nullptr);
    return play ? &play->m_movableCamera : nullptr;
}

void ScaleShakeEffect::Initialize() {
    m_speed = m_argument == "fast" ? 1 : 0;
    m_counter = 0;
}

void ScaleShakeEffect::Update() {
    Drawing::MovableCamera* camera = PlayCamera();
    if (!camera) return;
    // The counter advances only while a camera is found, so IsFinished waits for 11 such updates.
    if (++m_counter == 1) {
        if (m_speed == 1)
            camera->ZoomTo(1.07f, 4);
        else
            camera->ZoomTo(1.23f, 8);
    }
}

void ScaleShakeEffect::Finalize() {
    if (Drawing::MovableCamera* camera = PlayCamera()) camera->ResetAnimated(m_speed == 1 ? 4 : 8);
}

}  // namespace Effects
