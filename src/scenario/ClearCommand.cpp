/*
 * Carries out the clear command's targets on the current scene's layers, the sound and effect
 * managers and the message history. Execute reads target, argument and fadetime, turns the fade
 * time into frames, reads the conductor's mode once, then hands off to one static helper per
 * target. The layer helpers go through ForEachInLayers and start a fade suited to each object's
 * type, finishing it at once while skipping or jumping. After any valid target FlushDeleted runs
 * on the current layers.
 */
#include "scenario/ClearCommand.h"

#include <list>

#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "effects/EffectManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRules.h"
#include "scenario/Element.h"
#include "scenario/HistoryManager.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "clear";
const CommandRegistration<ClearCommand> kRegistration(kKeyword);

constexpr int kMusicChannel = 0;
constexpr int kEffectChannel = 1;
constexpr int kVoiceChannel = 2;
constexpr int kBackgroundFallbackStep = 255;
constexpr int kCharacterFallbackStep = 10;
constexpr int kImageFallbackStep = 16;

bool IsSkipMode(int mode) { return mode == kSkipRead || mode == kSkipAll; }
// Jumping counts with skipping for pictures and accessories, but the sound stops test IsSkipMode
// alone, so while jumping music and effects fade instead of unloading.
bool IsSkipOrJump(int mode) { return IsSkipMode(mode) || mode == kJump; }

// The objects of the collected layers of the current scene, listed before any of them acts.
template <typename Action>
void ForEachInLayers(const std::string& argument, Action action) {
    Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent();
    if (!layers) return;
    for (const int layer : ClearCommand::CollectLayers(argument)) {
        std::list<Objects::Object*> objects;
        layers->GetLayerObjects(layer, objects);
        for (Objects::Object* object : objects) action(layer, *object);
    }
}

void FadeOutBackground(Objects::Background& background, int steps, int mode) {
    // The fade-out-and-delete state is set on both paths; skipping or jumping zeroes the opacity
    // and calls Update at once rather than waiting for the next frame.
    background.m_fadeState = Objects::Background::kFadeOutAndDelete;
    if (IsSkipOrJump(mode)) {
        background.m_opacity = 0;
        background.Update();
    } else {
        // Otherwise the per-frame step comes from FadeStep with the current opacity, the frame
        // count and a fallback of 255.
        background.m_fadeStep = FadeStep(background.m_opacity, steps, kBackgroundFallbackStep);
    }
}

void FadeOutCharacter(Objects::Character& character, int steps, int mode) {
    if (IsSkipOrJump(mode))
        character.StartFadeOut(0, 0);
    else
        character.StartFadeOut(1, FadeStep(character.m_opacity, steps, kCharacterFallbackStep));
}

void FadeOutEventImage(Objects::EventImage& image, int steps, int mode) {
    image.m_fadeState = Objects::EventImage::kFadeOut;
    // An image may have no quad: then the skip path only sets the step to 255 and the normal path
    // passes opacity 0 to FadeStep.
    Drawing::Vertex* quad = image.m_quad ? image.m_quad->m_quad.get() : nullptr;
    if (IsSkipOrJump(mode)) {
        if (quad) quad->m_opacity = 0;
        image.m_fadeStep = 255;
    } else {
        image.m_fadeStep = FadeStep(quad ? quad->m_opacity : 0, steps, kImageFallbackStep);
    }
}

}  // namespace

int ClearCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play || !element) return kPlaying;
    const std::string target = RequiredAttribute(element, "target", kKeyword);
    if (target.empty()) return kPlaying;
    const std::string argument = element->GetAttribute("argument");
    const int fadeTime = ScanInt(element->GetAttribute("fadetime"));
    const int steps = StepsFromFadeTime(fadeTime);
    // Every helper below gets this one mode, so a mode change during the command cannot split its
    // effects.
    const int mode = play->m_conductor.m_mode;
    Objects::TextBox* box = play->GetCurrentTextBox();

    if (target == "all") {
        // The whole stage goes first, then the current message window hides.
        ClearAll();
        if (box) box->HideNow();
    } else if (target == "object") {
        ClearObjects(argument, steps, mode);
    } else if (target == "accessory") {
        ClearAccessories(argument, steps, mode);
    } else if (target == "animation") {
        ClearAnimations(argument);
    } else if (target == "bgm") {
        StopBgm(mode, fadeTime);
    } else if (target == "se") {
        StopSe(mode, fadeTime, argument);
    } else if (target == "textbox") {
        if (box) {
            box->HideNow();
            // The player cannot open it again until the script does.
            box->m_inputHeld = 1;
            box->m_visible = 1;
        }
    } else if (target == "effect") {
        RemoveEffect(argument);
    } else if (target == "history") {
        if (HistoryManager* history = HistoryManager::GetInstance()) history->Clear();
    } else {
        LogCommand(kKeyword, "無効なtargetが指定されました。", target);
        // An unknown target returns before the flush below.
        return kPlaying;
    }
    // Runs for every valid target, including "all", where ClearAll has already flushed once before
    // releasing the layers.
    if (Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent())
        layers->FlushDeleted();
    return kPlaying;
}

int ClearCommand::StepsFromFadeTime(int fadeTime) {
    const int fps = GameFps();
    // Integer division: 1000 ms at 60 fps gives 16 frames; a frame rate of 0 or below gives 0
    // instead of dividing by zero.
    return fps > 0 ? fadeTime / fps : 0;
}

std::vector<int> ClearCommand::CollectLayers(const std::string& argument) {
    std::vector<int> layers;
    if (argument == "all") {
        // "all" yields 0 to kLayerCount − 1 in ascending order.
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
            layers.push_back(layer);
        return layers;
    }
    const int layer = Objects::ObjectManager::LayerIndexFromName(argument);
    // Only an index below kLayerCount is kept; a larger one gives no layers and is logged.
    if (layer < Objects::ObjectManager::kLayerCount)
        layers.push_back(layer);
    else
        LogCommand(kKeyword, "無効なpositionです。", argument);
    return layers;
}

void ClearCommand::ClearObjects(const std::string& argument, int steps, int mode) {
    ForEachInLayers(argument, [steps, mode](int layer, Objects::Object& object) {
        // The layer decides which type is tried; an object of another type in that layer is passed
        // over.
        if (IsBackgroundLayer(layer)) {
            if (auto* background = dynamic_cast<Objects::Background*>(&object))
                FadeOutBackground(*background, steps, mode);
        } else if (IsStandLayer(layer) || IsFaceLayer(layer)) {
            if (auto* character = dynamic_cast<Objects::Character*>(&object))
                FadeOutCharacter(*character, steps, mode);
        } else if (IsEventLayer(layer)) {
            if (auto* image = dynamic_cast<Objects::EventImage*>(&object))
                FadeOutEventImage(*image, steps, mode);
        }
    });
}

void ClearCommand::ClearAccessories(const std::string& argument, int steps, int mode) {
    ForEachInLayers(argument, [steps, mode](int, Objects::Object& object) {
        auto* accessory = dynamic_cast<Controls::Accessory*>(&object);
        if (!accessory) return;
        // Skipping or jumping hides the accessory at once with step 255; either way its mode
        // becomes fade-out-and-delete.
        if (IsSkipOrJump(mode)) {
            accessory->m_fadeStep = 255;
            accessory->m_opacity = 0;
        } else {
            accessory->m_fadeStep = FadeStep(accessory->m_opacity, steps, kImageFallbackStep);
        }
        accessory->m_fadeMode = Controls::Accessory::FadeOutAndDelete;
    });
}

void ClearCommand::ClearAnimations(const std::string& argument) {
    ForEachInLayers(argument, [](int, Objects::Object& object) {
        // A character is tried first; any other accessory has every part stopped and hidden.
        if (auto* character = dynamic_cast<Objects::Character*>(&object)) {
            character->StopAccessoryAnimations();
        } else if (auto* accessory = dynamic_cast<Controls::Accessory*>(&object)) {
            for (const auto& part : accessory->m_parts) {
                part->m_playMode = Objects::Animation::kStopped;
                part->m_visible = 0;
            }
        }
    });
}

void ClearCommand::StopBgm(int mode, int fadeTime) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    // Skip modes unload the music channel; every other mode fades it over fadeTime.
    if (IsSkipMode(mode))
        sounds->UnloadChannel(kMusicChannel);
    else
        sounds->FadeOutChannel(kMusicChannel, fadeTime);
}

void ClearCommand::StopSe(int mode, int fadeTime, const std::string& argument) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    if (IsSkipMode(mode)) {
        // An empty argument acts on the whole effect channel; otherwise only the sound of that
        // name.
        if (argument.empty())
            sounds->UnloadChannel(kEffectChannel);
        else
            sounds->Unload(argument);
    } else if (argument.empty()) {
        sounds->FadeOutChannel(kEffectChannel, fadeTime);
    } else {
        sounds->FadeOut(argument, fadeTime);
    }
}

void ClearCommand::RemoveEffect(const std::string& argument) {
    Effects::EffectManager* effects = Effects::EffectManager::GetInstance();
    if (!effects) return;
    // No argument removes every effect.
    if (argument.empty()) {
        effects->RemoveAll();
        return;
    }
    const Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent();
    // The name is looked up in the current layers; a missing object, or one that is not an effect,
    // removes nothing.
    if (auto* effect =
            dynamic_cast<Effects::Effect*>(layers ? layers->FindByName(argument) : nullptr))
        effects->Remove(effect);
}

void ClearCommand::ClearAll() {
    // Only the voice channel stops.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->UnloadChannel(kVoiceChannel);
    Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent();
    if (!layers) return;
    // Queued objects go first: the queue must not outlive what it points to.
    layers->FlushDeleted();
    // Layers from kFrontLayer up keep their objects.
    for (int layer = 0; layer < kFrontLayer; ++layer)
        if (Objects::ObjectManager::Layer* list = layers->GetLayer(layer))
            Objects::ObjectManager::ReleaseList(*list);
}

}  // namespace Scenario
