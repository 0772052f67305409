/*
 * Starts a fade on each background of one layer, then waits for it. Initialize writes the starting
 * opacity, step and fade state into every Background found on the layer and records its serial.
 * The backgrounds then fade on their own: Update drops serials that are no longer in the scene,
 * and IsFinished reports true once every remaining one has reached no fade or has faded out to 0.
 * The play scene is looked up again on each call rather than kept.
 */
#include "effects/BackgroundFadeEffect.h"

#include "effects/EffectManager.h"
#include "effects/ShakeTarget.h"
#include "objects/Background.h"
#include "objects/ObjectManager.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace Effects {
namespace {

const EffectRegistration<BackgroundFadeEffect> kRegistration(
    "\x94\x77\x8c\x69\x83\x74\x83\x46\x81\x5b\x83\x68");  // 背景フェード

// The current scene when it is a play scene, else the scene it returns to when that is one.
Scenes::ScenarioScene* PlayScene() {
    const Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance();
    // With no scene manager or no current scene, Initialize starts nothing and IsFinished finds no
    // target standing.
    Scenes::Scene* current = scenes ? scenes->GetCurrentScene() : nullptr;
    if (!current) return nullptr;
    if (auto* play = dynamic_cast<Scenes::ScenarioScene*>(current)) return play;
    // When another scene is current, the play scene it returns to is used instead.
    return dynamic_cast<Scenes::ScenarioScene*>(current->m_returnScene);
}

struct Fade {
    int opacity;
    int step;
    int state;
};

Fade FadeFor(const std::string& argument) {
    if (argument == "in") return {0, 5, Objects::Background::kFadeIn};
    if (argument == "out") return {255, 5, Objects::Background::kFadeOutAndKeep};
    if (argument == "in_fast") return {0, 10, Objects::Background::kFadeIn};
    // Any other text, the empty argument included, fades out fast: opacity 255, step 10.
    return {255, 10, Objects::Background::kFadeOutAndKeep};
}

}  // namespace

int BackgroundFadeEffect::GetLayer() {
    return Objects::ObjectManager::LayerIndexFromName(m_position);
}

void BackgroundFadeEffect::Initialize() {
    m_targets.clear();
    Scenes::ScenarioScene* scene = PlayScene();
    if (!scene) return;
    std::list<Objects::Object*> list;
    scene->m_objectManager.GetLayerObjects(GetLayer(), list);
    const Fade fade = FadeFor(m_argument);
    for (Objects::Object* object : list) {
        auto* background = dynamic_cast<Objects::Background*>(object);
        if (!background) continue;
        background->m_opacity = fade.opacity;
        background->m_fadeStep = fade.step;
        background->m_fadeState = fade.state;
        m_targets.push_back(background->GetSerial());
    }
}

void BackgroundFadeEffect::Update() {
    const Scenes::ScenarioScene* scene = PlayScene();
    const Objects::ObjectManager* objects = scene ? &scene->m_objectManager : nullptr;
    m_targets.remove_if([objects](std::uint64_t target) { return !FindInScene(objects, target); });
}

bool BackgroundFadeEffect::IsFinished() {
    const Scenes::ScenarioScene* scene = PlayScene();
    for (std::uint64_t serial : m_targets) {
        // Only targets still standing are read.
        const auto* target = dynamic_cast<const Objects::Background*>(
            scene ? scene->m_objectManager.FindBySerial(serial) : nullptr);
        if (!target) continue;
        // A fade-out that keeps its background counts as done once its opacity reaches 0, though
        // its state stays kFadeOutAndKeep.
        const bool over =
            target->m_fadeState == Objects::Background::kFadeNone ||
            (target->m_fadeState == Objects::Background::kFadeOutAndKeep && target->m_opacity <= 0);
        if (!over) return false;
    }
    // With the list cleared, any later call returns true at once.
    m_targets.clear();
    return true;
}

}  // namespace Effects
