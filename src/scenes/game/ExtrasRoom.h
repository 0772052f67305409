// What the extras rooms share: the sound of a chosen entry (the settings' Special.selectSe on
// the effect channel, cutting off whatever that channel played before) and the marks of list
// rows, which count as shown by their opacity as well as their visibility. Main thread only.
#pragma once

namespace Objects {
class Object;
}

namespace Scenes {

void PlaySelectSound();
// Visible at full opacity, or hidden at opacity 0; nothing without the part.
void ShowMark(Objects::Object* part, bool shown);

}  // namespace Scenes
