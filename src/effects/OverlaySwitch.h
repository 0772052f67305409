// Switchable overlays stay on screen until the script starts the same effect again with the
// argument "off". That second instance builds nothing: it finds the running one by its script
// name in a search layer and tells it to fade out, then ends at once (unless its class says
// otherwise). Each "off" switches one overlay still running, never an earlier "off" nor an
// overlay an earlier "off" switched. An "off" made again by a load switches nothing: what it
// switched was left out of the save, and the overlays restored before it are those still on.
#pragma once

#include <string>

#include "effects/Effect.h"
#include "objects/ObjectManager.h"
#include "scenes/Scene.h"

namespace Effects {

// The life of a state-driven overlay. A save leaves out the switchable ones in TurningOff and
// Off, so a save made while they fade does not bring them back.
enum class OverlayState {
    None = 0,  // nothing built: the "off" instance, or one without an owner scene
    FadingIn = 1,
    On = 2,          // holds
    TurningOff = 3,  // fading out
    Off = 4,         // the next update finishes it
};

// One update of an overlay fading out: the counter moves on and, while `opacityAt` of it is
// above 0, `show` lays that opacity; at 0 the overlay turns Off, which its next update ends.
template <class OpacityAt, class Show>
void StepFadeOut(int& counter, OverlayState& state, OpacityAt opacityAt, Show show) {
    const int opacity = opacityAt(++counter);
    if (opacity > 0) {
        show(opacity);
        return;
    }
    counter = 0;
    state = OverlayState::Off;
}

class OverlaySwitch {
public:
    static bool IsOffArgument(const Effect& effect) { return effect.m_argument == "off"; }

    // The overlay the "off" instance `off` switches: the last effect of its name in `layer`
    // of `scene`'s objects that is a T still running, neither an "off" instance, nor one
    // already switching off, nor one that has ended. Those stay in the layer a while (the
    // dim's "off" until a clear), and the last object of the name alone would often be one of
    // them: a second "off" would then leave an earlier overlay on for good. None for an "off"
    // made again by a load.
    template <class T>
    static T* FindRunning(const Effect& off, Scenes::Scene* scene, int layer) {
        const Objects::ObjectManager::Layer* objects =
            scene && !off.m_restored ? scene->m_objectManager.GetLayer(layer) : nullptr;
        if (!objects) return nullptr;
        for (auto held = objects->rbegin(); held != objects->rend(); ++held) {
            auto* effect = dynamic_cast<T*>(held->get());
            if (effect && effect->m_name == off.m_name && IsRunning(*effect)) return effect;
        }
        return nullptr;
    }

private:
    static bool IsRunning(Effect& effect) {
        return !IsOffArgument(effect) && !effect.IsSwitchedOff() && !effect.HasGivenUp() &&
               !effect.IsFinished();
    }
};

}  // namespace Effects
