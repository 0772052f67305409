// Sends every character of one layer out, as a scene does before it shows the layer's next
// character.
#pragma once

namespace Objects {

class ObjectManager;

// Every character of the layer that is not already leaving starts leaving: fading out by 10
// per update, or, with `atOnce`, gone when the call returns. Then the manager's deletion
// queue is flushed.
void ExitCharacters(ObjectManager& manager, int layer, bool atOnce);

}  // namespace Objects
